// Browser mode: the speech synthesis voices of this device, with the chosen one stored.

import { useEffect, useState } from 'react';
import { KEYS, readStored, writeStored } from './storage';
import { BROWSER_VOICE_TEST_SENTENCE } from './speechTables';

function synthesis(): SpeechSynthesis | null {
  return typeof window !== 'undefined' && 'speechSynthesis' in window ? window.speechSynthesis : null;
}

const isNorwegian = (v: SpeechSynthesisVoice) => /^(no|nb|nn)/i.test(v.lang);

function forgetStoredVoice(): void {
  try {
    window.localStorage.removeItem(KEYS.pwaVoiceUri);
  } catch {
    // a blocked storage keeps nothing anyway
  }
}

export function BrowserVoicePicker({ onTestVoice }: { onTestVoice(text: string, lang: string): void }) {
  const [voices, setVoices] = useState<SpeechSynthesisVoice[]>([]);
  const [stored, setStored] = useState<string | null>(() => readStored(KEYS.pwaVoiceUri));

  useEffect(() => {
    const synth = synthesis();
    if (!synth) return;
    const read = () => setVoices([...synth.getVoices()]);
    read();
    synth.addEventListener?.('voiceschanged', read);
    return () => synth.removeEventListener?.('voiceschanged', read);
  }, []);

  // Without a stored choice the first Norwegian voice is shown as chosen (not stored).
  const shownValue = stored ?? voices.find((v) => /^(nb|no)/i.test(v.lang))?.voiceURI ?? '';
  const norwegian = voices.filter(isNorwegian);
  const others = voices.filter((v) => !isNorwegian(v));

  const choose = (uri: string) => {
    if (uri === '') {
      forgetStoredVoice();
      setStored(null);
    } else {
      writeStored(KEYS.pwaVoiceUri, uri);
      setStored(uri);
    }
  };

  return (
    <section aria-label="Nettleserstemme" className="flex flex-col gap-2">
      <div className="flex flex-wrap items-center gap-3">
        <div className="min-w-0 flex-1">
          <h4 className="font-semibold">Nettleserstemme på Chromebook / iPad</h4>
          <p className="text-xs text-text-secondary">
            Velg blant tilgjengelige talesyntese-stemmer installert på denne enheten.
          </p>
        </div>
        <button
          type="button"
          className="rounded-lg border border-border-subtle px-3 py-1.5 text-sm"
          onClick={() => onTestVoice(BROWSER_VOICE_TEST_SENTENCE, 'no')}
        >
          Prøvelytt
        </button>
      </div>
      <label className="flex flex-col gap-1 text-sm">
        Aktiv stemme for opplesing:
        <select
          value={shownValue}
          onChange={(e) => choose(e.target.value)}
          className="rounded-lg border border-border-subtle bg-surface-elevated p-1.5"
        >
          <option value="">Automatisk valg (anbefalt beste stemme)</option>
          <optgroup label="Norske stemmer funnet på enheten">
            {norwegian.map((v) => (
              <option key={v.voiceURI} value={v.voiceURI}>
                {`${v.name} (${v.lang})${v.default ? ' [Standard]' : ''}`}
              </option>
            ))}
          </optgroup>
          <optgroup label="Andre tilgjengelige stemmer">
            {others.map((v) => (
              <option key={v.voiceURI} value={v.voiceURI}>
                {`${v.name} (${v.lang})`}
              </option>
            ))}
          </optgroup>
        </select>
      </label>
      <div className="rounded-xl border border-border-subtle p-2 text-xs">
        <strong>Tips for bedre stemme på Chromebook:</strong> Chromebook-innstillinger → Tilgjengelighet →
        Tekst-til-tale → «Google Norsk (bokmål)» er den naturlige norske stemmen.
      </div>
    </section>
  );
}
