// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { scrubPersonalData } from './scrub';

describe('scrubPersonalData', () => {
  it.each([
    // text, sanitized, [fnr, email, phone]
    ['Ring 12345678, takk', 'Ring [TELEFON SLADDET] takk', [0, 0, 1]],
    ['Skriv til ola@skole.no.', 'Skriv til [E-POST SLADDET]', [0, 1, 0]],
    ['+4712345678 er norsk', '+4712345678 er norsk', [0, 0, 0]],
    ['+12345678', '[TELEFON SLADDET]', [0, 0, 1]],
    ['nr (01020312345)', 'nr [FØDSELSNUMMER SLADDET]', [1, 0, 0]],
    ['010203 12345', '010203 12345', [0, 0, 0]],
    ['1234-5678', '1234-5678', [0, 0, 0]],
    ['ola@skole uten punktum', 'ola@skole uten punktum', [0, 0, 0]],
    ['  a \n\t b  ', 'a b', [0, 0, 0]],
    ['', '', [0, 0, 0]],
    ['a@b.no 12345678 01020312345 a@b.no', '[E-POST SLADDET] [TELEFON SLADDET] [FØDSELSNUMMER SLADDET] [E-POST SLADDET]', [1, 2, 1]],
  ] as const)('%j', (text, sanitized, [fnr, email, phone]) => {
    expect(scrubPersonalData(text)).toEqual({
      sanitizedText: sanitized,
      redactedFnrCount: fnr,
      redactedEmailCount: email,
      redactedPhoneCount: phone,
      gdprCompliant: true,
    });
  });
});
