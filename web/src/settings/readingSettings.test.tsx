import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { chooseVoice, speechLocale } from '../bridge/browserSpeech';
import { installFakeBridge } from '../test/fakeBridge';
import { BrowserVoicePicker } from './BrowserVoicePicker';
import { currentScheme, toggleColorScheme } from './colorSchemeToggle';
import { nextFontScale, ReadingSettingsPanel } from './ReadingSettingsPanel';
import { DEFAULT_VOICE_PACKS, isPresetChosen, SPEECH_RATE_PRESETS, VOICE_TEST_SENTENCES } from './speechTables';
import { VoicePackList, VOICE_LIST_POLL_MS } from './VoicePackList';
import type { VoicePack } from '../types';

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe('voice pack table', () => {
  it('matches the desktop program’s own table row for row', () => {
    const source = readFileSync(join(__dirname, '..', '..', '..', 'src', 'tts', 'voices.cpp'), 'utf8');
    const rows = [...source.matchAll(/\{"([a-z]{2})", "([^"]+)", "([^"]+)", (\d+),/g)].map((m) => ({
      lang: m[1],
      label: m[2],
      modelName: m[3],
      sizeMb: Number(m[4]),
    }));
    expect(rows).toHaveLength(17);
    expect(DEFAULT_VOICE_PACKS.map(({ lang, label, modelName, sizeMb }) => ({ lang, label, modelName, sizeMb }))).toEqual(
      rows,
    );
    expect(DEFAULT_VOICE_PACKS.filter((p) => p.installed).map((p) => p.lang)).toEqual(['no']);
    for (const p of DEFAULT_VOICE_PACKS) expect(VOICE_TEST_SENTENCES[p.lang]).toBeTruthy();
  });
});

describe('rate presets and text size', () => {
  it.each([
    [1.02, 'Normal (100%)'],
    [1.05, null],
    [0.61, 'Rolig (65%)'],
    [1.68, 'Hurtig (165%)'],
  ])('rate %s shows %s as chosen', (rate, label) => {
    const chosen = SPEECH_RATE_PRESETS.filter((p) => isPresetChosen(rate, p.rate)).map((p) => p.label);
    expect(chosen).toEqual(label ? [label] : []);
  });
  it.each([
    [100, 115],
    [115, 130],
    [130, 100],
    [120, 100],
  ])('text size %s steps to %s', (from, to) => expect(nextFontScale(from)).toBe(to));
});

describe('light / dark', () => {
  it.each([
    [null, true, 'dark'],
    [null, false, 'light'],
    ['dark', false, 'dark'],
    ['light', true, 'light'],
    ['blue', true, 'light'],
  ] as const)('stored %s, system dark %s: %s', (stored, systemDark, scheme) => {
    expect(currentScheme(stored, systemDark)).toBe(scheme);
  });
  it('stores light when nothing is stored and the system is dark', () => {
    vi.stubGlobal('matchMedia', (q: string) => ({ matches: q.includes('dark') }));
    const meta = document.createElement('meta');
    meta.name = 'color-scheme';
    meta.content = 'light dark';
    document.head.appendChild(meta);
    toggleColorScheme();
    expect(localStorage.getItem('color-scheme')).toBe('light');
    expect(meta.content).toBe('light');
    toggleColorScheme();
    expect(localStorage.getItem('color-scheme')).toBe('dark');
    meta.remove();
  });
});

describe('browser voices', () => {
  const voice = (name: string, lang: string, extra: Partial<SpeechSynthesisVoice> = {}) =>
    ({ name, lang, voiceURI: `uri:${name}`, default: false, localService: true, ...extra }) as SpeechSynthesisVoice;

  it('ranks natural over Google and eSpeak last, and maps the locales', () => {
    const voices = [voice('eSpeak Norsk', 'nb-NO'), voice('Google norsk', 'nb-NO'), voice('Hedda Natural', 'nb-NO')];
    expect(chooseVoice(voices, 'nb-NO', null)?.name).toBe('Hedda Natural');
    expect(chooseVoice([voice('eSpeak Norsk', 'nb-NO'), voice('Other', 'en-US')], 'nb-NO', null)?.name).toBe(
      'eSpeak Norsk',
    );
    expect(chooseVoice(voices, 'nb-NO', 'uri:Google norsk')?.name).toBe('Google norsk');
    expect(speechLocale('ku')).toBe('tr-TR');
    expect(speechLocale('ti')).toBe('en-US');
  });

  it('lists the device’s voices in two groups and stores the choice', () => {
    const voices = [
      voice('Alice', 'en-US', { default: true }),
      voice('Nora', 'nb-NO', { default: true }),
      voice('Jon', 'nn-NO'),
    ];
    const listeners = new Set<() => void>();
    vi.stubGlobal('speechSynthesis', {
      getVoices: () => voices,
      addEventListener: (_: string, cb: () => void) => listeners.add(cb),
      removeEventListener: (_: string, cb: () => void) => listeners.delete(cb),
    });
    const onTestVoice = vi.fn();
    render(<BrowserVoicePicker onTestVoice={onTestVoice} />);
    const select = screen.getByLabelText('Aktiv stemme for opplesing:') as HTMLSelectElement;
    expect(select.value).toBe('uri:Nora');
    expect(localStorage.getItem('lumora-pwa-voice-uri')).toBeNull();
    const groups = select.querySelectorAll('optgroup');
    expect([...groups[0].querySelectorAll('option')].map((o) => o.textContent)).toEqual([
      'Nora (nb-NO) [Standard]',
      'Jon (nn-NO)',
    ]);
    expect([...groups[1].querySelectorAll('option')].map((o) => o.textContent)).toEqual(['Alice (en-US)']);
    fireEvent.change(select, { target: { value: 'uri:Jon' } });
    expect(localStorage.getItem('lumora-pwa-voice-uri')).toBe('uri:Jon');
    fireEvent.change(select, { target: { value: '' } });
    expect(localStorage.getItem('lumora-pwa-voice-uri')).toBeNull();
    // A voice list that changes is read again.
    voices.push(voice('Finn', 'nb-NO'));
    act(() => listeners.forEach((cb) => cb()));
    expect(screen.getByText('Finn (nb-NO)')).toBeInTheDocument();
    fireEvent.click(screen.getByText('Prøvelytt'));
    expect(onTestVoice).toHaveBeenCalledWith('Hei! Dette er en test av valgt nettleserstemme i Lumora.', 'no');
  });
});

describe('voice pack list', () => {
  const installed = (lang: string): VoicePack[] =>
    DEFAULT_VOICE_PACKS.map((p) => (p.lang === lang || p.lang === 'no' ? { ...p, installed: true } : p));

  it('fetches one pack at a time and shows the outcome', async () => {
    let finish: (v: VoicePack[]) => void = () => {};
    const fake = installFakeBridge({
      get_voice_packs: () => DEFAULT_VOICE_PACKS,
      download_neural_voice: () => new Promise<VoicePack[]>((resolve) => (finish = resolve)),
    });
    const onTestVoice = vi.fn();
    render(<VoicePackList onTestVoice={onTestVoice} />);
    const row = (lang: string) => within(document.querySelector(`li[data-lang="${lang}"]`) as HTMLElement);
    expect(row('no').getByText('Klar')).toBeInTheDocument();
    expect(row('uk').getByText('OS-stemme aktiv • 28 MB nevral pakke')).toBeInTheDocument();

    fireEvent.click(row('uk').getByText('Hent'));
    await act(async () => {});
    expect(fake.named('download_neural_voice')).toEqual([{ lang: 'uk' }]);
    expect(row('uk').getByText('Henter...')).toBeDisabled();
    expect(row('en').getByText('Hent')).toBeDisabled();
    await act(async () => finish(installed('uk')));
    expect(row('uk').getByText('Klar')).toBeInTheDocument();
    expect(row('uk').getByText('Nevral ONNX installert (Offline)')).toBeInTheDocument();
    expect(row('en').getByText('Hent')).toBeEnabled();
    expect(
      screen.getByText('Nevral Piper ONNX-stemme for UK ble lastet ned og lagret lokalt for 100 % offline bruk!'),
    ).toBeInTheDocument();

    fake.answers.download_neural_voice = () => Promise.reject('Nedlasting av nevral ONNX-stemme ble avbrutt.');
    fireEvent.click(row('de').getByText('Hent'));
    await act(async () => {});
    expect(screen.getByRole('status')).toHaveTextContent('Nedlasting av nevral ONNX-stemme ble avbrutt.');
    expect(row('de').getByText('Hent')).toBeEnabled();

    fireEvent.click(row('th').getByTitle('Prøvelytt Thai (Achara Neural)'));
    expect(onTestVoice).toHaveBeenCalledWith('สวัสดี! นี่คือเสียงภาษาไทย', 'th');
  });

  it('asks for the list at once and every four seconds while shown', async () => {
    vi.useFakeTimers();
    let answer: VoicePack[] = DEFAULT_VOICE_PACKS.slice();
    const fake = installFakeBridge({ get_voice_packs: () => answer });
    const { unmount } = render(<VoicePackList onTestVoice={() => {}} />);
    await act(async () => {});
    expect(fake.named('get_voice_packs')).toHaveLength(1);
    answer = installed('fr');
    await act(async () => vi.advanceTimersByTime(VOICE_LIST_POLL_MS));
    expect(fake.named('get_voice_packs')).toHaveLength(2);
    expect(within(document.querySelector('li[data-lang="fr"]') as HTMLElement).getByText('Klar')).toBeInTheDocument();
    fake.answers.get_voice_packs = () => Promise.reject('borte');
    await act(async () => vi.advanceTimersByTime(VOICE_LIST_POLL_MS));
    expect(within(document.querySelector('li[data-lang="fr"]') as HTMLElement).getByText('Klar')).toBeInTheDocument();
    unmount();
    await act(async () => vi.advanceTimersByTime(3 * VOICE_LIST_POLL_MS));
    expect(fake.named('get_voice_packs')).toHaveLength(3);
  });
});

describe('reading settings panel', () => {
  const props = () => ({
    speechRate: 1.35,
    onChangeSpeechRate: vi.fn(),
    onTestVoice: vi.fn(),
    fontProfile: 'hyperlegible' as const,
    onChangeFontProfile: vi.fn(),
    fontScale: 115,
    onChangeFontScale: vi.fn(),
    examActive: false,
  });

  it('shows the rate, sets presets, fonts and size, and tests the voice', () => {
    installFakeBridge({ get_voice_packs: () => DEFAULT_VOICE_PACKS });
    const p = props();
    render(<ReadingSettingsPanel {...p} />);
    expect(screen.getByText('Lesehastighet for tale (135 %):')).toBeInTheDocument();
    expect(screen.getByText('Rask (135%)')).toHaveAttribute('aria-pressed', 'true');
    expect(screen.getByText('Normal (100%)')).toHaveAttribute('aria-pressed', 'false');
    fireEvent.click(screen.getByText('Rolig (65%)'));
    expect(p.onChangeSpeechRate).toHaveBeenCalledWith(0.65);
    fireEvent.click(screen.getByText('Test stemme'));
    expect(p.onTestVoice).toHaveBeenCalledWith('Hei! Dette er en test av valgt lesehastighet i Lumora.', 'no');
    fireEvent.click(screen.getByText('OpenDyslexic (Ekstra bokstavavstand)'));
    expect(p.onChangeFontProfile).toHaveBeenCalledWith('dyslexic');
    fireEvent.click(screen.getByText('Tekst: 115 %'));
    expect(p.onChangeFontScale).toHaveBeenCalledWith(130);
    expect(screen.getByText(/Nevrale Stemmepakker/)).toBeInTheDocument();
    expect(screen.queryByText('Nettleserstemme på Chromebook / iPad')).toBeNull();
  });

  it('offers the browser’s voices in browser mode', () => {
    render(<ReadingSettingsPanel {...props()} />);
    expect(screen.getByText('Nettleserstemme på Chromebook / iPad')).toBeInTheDocument();
    expect(screen.queryByText(/Nevrale Stemmepakker/)).toBeNull();
  });
});
