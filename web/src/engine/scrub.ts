// Removes personal data from a text before it is stored as a personal word. The rules are the
// native scrubber's, character for character: Norwegian names and addresses have æ, ø and å.

import type { PiiScrubResult } from '../types';

// What stays in a piece's core: letters and numerals of any script, and the at sign.
const CORE = '\\p{Alphabetic}\\p{Nd}\\p{Nl}\\p{No}@';
const EDGE = new RegExp(`^[^${CORE}]+|[^${CORE}]+$`, 'gu');
// Unicode White_Space, as the native side splits (JavaScript's \s differs in U+0085 and U+FEFF).
const WHITE_SPACE = /\p{White_Space}+/u;

/**
 * Replaces whole white-space pieces: an e-mail address (a core with "@" and "."), an 11-digit
 * national identity number and an 8-digit phone number (ASCII digits and "+" only). The piece's
 * own punctuation goes with it; the pieces are joined again with single spaces.
 */
export function scrubPersonalData(text: string): PiiScrubResult {
  let redactedFnrCount = 0;
  let redactedEmailCount = 0;
  let redactedPhoneCount = 0;
  const pieces = text.split(WHITE_SPACE).filter((p) => p !== '');
  const out = pieces.map((piece) => {
    const core = piece.replace(EDGE, '');
    const digits = core.replace(/[^0-9]/g, '').length;
    if (core.includes('@') && core.includes('.')) {
      redactedEmailCount++;
      return '[E-POST SLADDET]';
    }
    if (digits === 11) {
      redactedFnrCount++;
      return '[FØDSELSNUMMER SLADDET]';
    }
    if (digits === 8 && /^[0-9+]+$/.test(core)) {
      redactedPhoneCount++;
      return '[TELEFON SLADDET]';
    }
    return piece;
  });
  return {
    sanitizedText: out.join(' '),
    redactedFnrCount,
    redactedEmailCount,
    redactedPhoneCount,
    gdprCompliant: true,
  };
}
