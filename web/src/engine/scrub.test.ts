// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { readSharedCases } from '../test/sharedCases';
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
const cases = readSharedCases<ScrubCase>('personal_data_cases.json');

describe('scrubPersonalData', () => {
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
