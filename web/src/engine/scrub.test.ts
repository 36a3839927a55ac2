// @vitest-environment node
import { readFileSync } from 'node:fs';
import { describe, expect, it } from 'vitest';
import { scrubPersonalData } from './scrub';

interface ScrubCase {
  text: string;
  sanitized: string;
  fnr: number;
  email: number;
  phone: number;
  why: string;
}

// The cases the native scrubber is held to as well: one rule set for both.
const cases = JSON.parse(
  readFileSync(new URL('../../../tests/shared/personal_data_cases.json', import.meta.url), 'utf8'),
) as ScrubCase[];

describe('scrubPersonalData', () => {
  it('has the shared cases', () => expect(cases.length).toBeGreaterThan(0));

  it.each(cases.map((c) => [JSON.stringify(c.text), c] as const))('%s', (_, c) => {
    expect(scrubPersonalData(c.text), c.why).toEqual({
      sanitizedText: c.sanitized,
      redactedFnrCount: c.fnr,
      redactedEmailCount: c.email,
      redactedPhoneCount: c.phone,
      gdprCompliant: true,
    });
  });
});
