// The desktop program's neural voice packs: installed state refreshed every 4 s while shown,
// a test button per pack and the download of a missing one.

import { Volume2 } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { downloadNeuralVoice, getVoicePacks } from '../bridge/commands';
import { errorText } from '../bridge/native';
import { LanguageFlag } from '../toolbar/LanguageFlag';
import type { VoicePack } from '../types';
import { usePoll } from '../usePoll';
import { DEFAULT_VOICE_PACKS, VOICE_TEST_SENTENCES } from './speechTables';

export const VOICE_LIST_POLL_MS = 4000;

export function VoicePackList({ onTestVoice }: { onTestVoice(text: string, lang: string): void }) {
  const [packs, setPacks] = useState<readonly VoicePack[]>(DEFAULT_VOICE_PACKS);
  const [downloading, setDownloading] = useState<string | null>(null);
  const [message, setMessage] = useState('');
  const shown = useRef(true);

  useEffect(() => {
    shown.current = true;
    return () => {
      shown.current = false;
    };
  }, []);
  usePoll(async (running) => {
    const answer = await getVoicePacks();
    if (running() && answer) setPacks(answer);
  }, VOICE_LIST_POLL_MS);

  const fetchPack = async (lang: string) => {
    setMessage('');
    setDownloading(lang);
    try {
      const answer = await downloadNeuralVoice(lang);
      if (!shown.current) return;
      setPacks(answer);
      setMessage(
        `Nevral Piper ONNX-stemme for ${lang.toUpperCase()} ble lastet ned og lagret lokalt for 100 % offline bruk!`,
      );
    } catch (err) {
      if (shown.current) setMessage(errorText(err, 'Kunne ikke hente stemmepakken.'));
    } finally {
      if (shown.current) setDownloading(null);
    }
  };

  return (
    <section aria-label="Nevrale stemmepakker" className="flex flex-col gap-2">
      <h4 className="font-semibold">
        Nevrale Stemmepakker (Piper ONNX – Lastes ned ved behov når språket tas i bruk):
      </h4>
      <p className="text-xs text-text-secondary">Norsk er innebygd • Øvrige lagres lokalt ved valg</p>
      <ul className="grid grid-cols-1 gap-2 md:grid-cols-2">
        {packs.map((p) => (
          <li
            key={p.lang}
            data-lang={p.lang}
            className={`flex items-center gap-2 rounded-xl border p-2 ${
              p.installed ? 'border-brand' : 'border-border-subtle'
            }`}
          >
            <LanguageFlag code={p.lang} />
            <div className="min-w-0 flex-1">
              <div className="truncate font-semibold">{p.label}</div>
              <div className="text-xs text-text-secondary">
                {p.installed ? 'Nevral ONNX installert (Offline)' : `OS-stemme aktiv • ${p.sizeMb} MB nevral pakke`}
              </div>
            </div>
            <button
              type="button"
              aria-label={`Prøvelytt ${p.label}`}
              title={`Prøvelytt ${p.label}`}
              className="rounded-lg border border-border-subtle p-1.5"
              onClick={() => onTestVoice(VOICE_TEST_SENTENCES[p.lang] ?? p.label, p.lang)}
            >
              <Volume2 size={16} aria-hidden />
            </button>
            {p.installed ? (
              <span className="rounded-full bg-brand px-2 py-0.5 text-xs font-bold text-white">Klar</span>
            ) : (
              <button
                type="button"
                disabled={downloading !== null}
                className="rounded-lg border border-border-subtle px-2 py-1 text-xs font-semibold disabled:opacity-50"
                onClick={() => void fetchPack(p.lang)}
              >
                {downloading === p.lang ? 'Henter...' : 'Hent'}
              </button>
            )}
          </li>
        ))}
      </ul>
      {message !== '' && (
        <p role="status" className="text-sm">
          {message}
        </p>
      )}
    </section>
  );
}
