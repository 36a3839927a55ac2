// The tables of cases under tests/shared, which the native suites read as well, so that the
// page and the program are held to the same answers.
import { readFileSync } from 'node:fs';

/** The cases of one table, each with a `why` that says what it shows. */
export function readSharedCases<T extends { why: string }>(file: string): T[] {
  const cases = JSON.parse(readFileSync(new URL(`../../../tests/shared/${file}`, import.meta.url), 'utf8')) as T[];
  if (cases.length === 0) throw new Error(`tests/shared/${file} holds no cases`);
  return cases;
}
