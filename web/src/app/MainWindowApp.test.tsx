import { act, fireEvent, render, renderHook, screen, waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { ACCESSIBILITY_HINT } from '../hints';
import { useAppSettings } from '../settings/useAppSettings';
import { installFakeBridge, type FakeBridge } from '../test/fakeBridge';
import { MainWindowApp } from './MainWindowApp';

const examOff = { active: false, sebDetected: false, manualLock: false, networkTerminated: false, statusLabel: 'x' };
const liveState = (enabled: boolean, trusted = true) => ({ enabled, trusted, currentWord: '', replaceChars: 0, activeIndex: null, seq: 1 });

function desktop(extra: FakeBridge['answers'] = {}) {
  return installFakeBridge({
    get_exam_status: () => examOff,
    get_autostart_status: () => true,
    toggle_live_typing: (a) => liveState(a.enabled as boolean),
    get_speech_playback_state: () => ({ active: false, paused: false }),
    predict_words: () => [],
    lookup_word: (a) => ({ word: a.word, language: 'nob', crossRefs: [], definition: 'forklaring', wordClass: 'substantiv' }),
    ...extra,
  });
}

async function settle() {
  await act(async () => {
    await new Promise((r) => setTimeout(r, 0));
  });
}

const NO_DEVICE = 'Fant ingen lydenhet, så opplesingen kan ikke høres. Koble til høyttaler eller hodetelefoner, og prøv igjen.';

const ownCalls = (fake: FakeBridge) => fake.calls.filter((c) => c.name !== 'get_speech_playback_state');

describe('main window start', () => {
  it('sends the start requests in order, then the layout', async () => {
    localStorage.setItem('lumora-live-typing', 'true');
    const fake = desktop();
    render(<MainWindowApp />);
    await settle();
    const calls = ownCalls(fake);
    expect(calls.slice(0, 3)).toEqual([
      { name: 'get_exam_status', args: {} },
      { name: 'get_autostart_status', args: {} },
      { name: 'toggle_live_typing', args: { enabled: true } },
    ]);
    expect(calls.some((c) => c.name === 'hide_window')).toBe(false);
    expect(fake.named('set_pill_mode')).toContainEqual({
      compact: true,
      dropdownOpen: false,
      micro: false,
      suggestionCount: 0,
      tooltipOpen: false,
      alwaysOnTopFull: true,
    });
  });

  it.each([
    [{}, 'compact'],
    [{ 'lumora-startup-mode': 'logo' }, 'micro'],
    [{ 'lumora-startup-mode': 'logo', 'lumora-current-mode': 'full' }, 'full'],
    [{ 'lumora-startup-mode': 'full' }, 'full'],
  ])('opens %j in the %s layout', async (stored, layout) => {
    for (const [k, v] of Object.entries(stored)) localStorage.setItem(k, v);
    desktop();
    const { container } = render(<MainWindowApp />);
    await settle();
    expect(container.querySelector('[data-layout]')?.getAttribute('data-layout')).toBe(layout);
  });

  it('opens the full layout in a browser', async () => {
    const { container } = render(<MainWindowApp />);
    await settle();
    expect(container.querySelector('[data-layout]')?.getAttribute('data-layout')).toBe('full');
    expect(screen.queryByRole('button', { name: 'Lukk verktøylinje' })).toBeNull();
  });
});

describe('start mode "tray"', () => {
  it('hides at start, opens settings from the tray, and Escape closes them before hiding', async () => {
    localStorage.setItem('lumora-startup-mode', 'tray');
    const fake = desktop();
    render(<MainWindowApp />);
    await settle();
    expect(fake.named('hide_window')).toHaveLength(1);
    expect(fake.named('set_pill_mode')).toHaveLength(0);

    act(() => fake.emit('lumora://open-settings'));
    act(() => fake.emit('lumora://open-settings'));
    await settle();
    expect(screen.getByRole('region', { name: 'Lumora Innstillinger' })).toBeInTheDocument();
    expect(fake.named('set_pill_mode').at(-1)).toMatchObject({ compact: false, micro: false });

    fireEvent.keyDown(window, { key: 'Escape' });
    await settle();
    expect(screen.queryByRole('region', { name: 'Lumora Innstillinger' })).toBeNull();
    expect(fake.named('hide_window')).toHaveLength(1);

    // With the help dialog open, Escape leaves the window alone.
    fireEvent.click(screen.getByRole('button', { name: 'Åpne hjelp' }));
    await settle();
    fireEvent.keyDown(window, { key: 'Escape' });
    await settle();
    expect(fake.named('hide_window')).toHaveLength(1);
    fireEvent.click(screen.getByRole('button', { name: 'Lukk hjelpemeny' }));
    fireEvent.keyDown(window, { key: 'Escape' });
    await settle();
    expect(fake.named('hide_window')).toHaveLength(2);
  });
});

describe('native events', () => {
  it.each([
    ['nb', 'nob', 'BM'],
    ['nn', 'nno', 'NN'],
    ['all', 'all', 'BM+NN'],
  ])('set-language %j sets the variant filter', async (code, stored, label) => {
    localStorage.setItem('lumora-current-mode', 'full');
    const fake = desktop();
    render(<MainWindowApp />);
    await settle();
    act(() => fake.emit('lumora://set-language', code));
    expect(localStorage.getItem('lumora-no-variant')).toBe(stored);
    expect(screen.getByRole('button', { name: new RegExp(`^Valgt ordbokspråk: ${label.replace('+', '\\+')}\\.`) })).toBeInTheDocument();
  });

  it('set-language with a foreign code leaves the filter alone', async () => {
    localStorage.setItem('lumora-current-mode', 'full');
    const fake = desktop();
    render(<MainWindowApp />);
    await settle();
    act(() => fake.emit('lumora://set-language', 'de'));
    expect(localStorage.getItem('lumora-no-variant')).toBeNull();
    expect(screen.getByRole('button', { name: /^Valgt ordbokspråk: Tysk\./ })).toBeInTheDocument();
  });

  it('turns to the compact layout, always on top, when Safe Exam Browser appears', async () => {
    localStorage.setItem('lumora-current-mode', 'full');
    localStorage.setItem('lumora-always-on-top-full', 'false');
    let exam = examOff;
    const fake = desktop({ get_exam_status: () => exam });
    render(<MainWindowApp />);
    await settle();
    exam = { ...examOff, active: true, sebDetected: true };
    act(() => fake.emit('lumora-reopen-activate'));
    await settle();
    expect(fake.named('set_pill_mode').at(-1)).toMatchObject({ compact: true, micro: false, alwaysOnTopFull: true });
    // Closing the toolbar now shrinks to the logo instead of hiding.
    fireEvent.click(screen.getByRole('button', { name: 'Lukk verktøylinje' }));
    await settle();
    expect(fake.named('hide_window')).toHaveLength(0);
    expect(fake.named('set_pill_mode').at(-1)).toMatchObject({ compact: true, micro: true });
  });
});

describe('open-word request from the caret popup', () => {
  const request = (value: string) =>
    act(() => window.dispatchEvent(new StorageEvent('storage', { key: 'lumora-open-word-req', newValue: value })));

  it('opens the word in the full layout, in all languages when none is given', async () => {
    const fake = desktop();
    render(<MainWindowApp />);
    await settle();
    request(JSON.stringify({ word: 'kjole', ts: 1 }));
    await settle();
    expect(fake.named('lookup_word')).toContainEqual({ word: 'kjole', language: 'all' });
    expect(screen.getByRole('searchbox', { name: 'Søk i ordbok' })).toHaveValue('kjole');
    expect(fake.named('set_pill_mode').at(-1)).toMatchObject({ compact: false, micro: false });
  });

  it('ignores a request without a word or that does not parse', async () => {
    const fake = desktop();
    render(<MainWindowApp />);
    await settle();
    request(JSON.stringify({ lang: 'nob', ts: 2 }));
    request('{oops');
    await settle();
    expect(fake.named('lookup_word')).toHaveLength(0);
  });
});

describe('settings store', () => {
  it('drops the active foreign language when it leaves the enabled list', () => {
    const { result } = renderHook(() => useAppSettings());
    act(() => result.current.setActiveForeignLang('de'));
    act(() => result.current.toggleForeignLang('de'));
    expect(result.current.activeForeignLang).toBe('no');
    expect(JSON.parse(localStorage.getItem('lumora-enabled-langs-v3')!)).toEqual(['en', 'es', 'fr']);
    act(() => result.current.toggleForeignLang('de'));
    act(() => result.current.toggleForeignLang('pt'));
    expect(result.current.enabledForeignLangs).toEqual(['en', 'es', 'fr', 'de', 'pt']);
  });

  it('goes back to Norwegian when a Norwegian variant is chosen', () => {
    const { result } = renderHook(() => useAppSettings());
    act(() => result.current.setActiveForeignLang('de'));
    act(() => result.current.setVariant('nno'));
    expect(result.current.activeForeignLang).toBe('no');
    expect(result.current.languageFilter).toBe('nno');
    expect(localStorage.getItem('lumora-no-variant')).toBe('nno');
  });

  it('asks for the permission when live typing is not trusted, and hides the popup when switched off', async () => {
    const fake = installFakeBridge({ toggle_live_typing: (a) => liveState(a.enabled as boolean, false) });
    const { result } = renderHook(() => useAppSettings());
    await act(() => result.current.setLiveTypingEnabled(true));
    expect(localStorage.getItem('lumora-live-typing')).toBe('true');
    expect(fake.named('refresh_accessibility_permission')).toHaveLength(1);
    await act(() => result.current.setLiveTypingEnabled(false));
    expect(fake.named('update_caret_popup')).toEqual([{ visible: false, count: 0 }]);
  });

  it('stores the speech rate and keeps it where running requests read it', () => {
    const { result } = renderHook(() => useAppSettings());
    act(() => result.current.setSpeechRate(1.35));
    expect(result.current.speechRateRef.current).toBe(1.35);
    expect(localStorage.getItem('lumora-speech-rate')).toBe('1.35');
  });
});

describe('toolbar in the compact layout', () => {
  it('shows a read-selection failure in the tooltip and asks the window to make room', async () => {
    const fake = desktop({ speak_selected_text: () => Promise.reject('Ingen tekst er markert') });
    render(<MainWindowApp />);
    await settle();
    fireEvent.mouseDown(screen.getByRole('button', { name: 'Les markert tekst' }), { button: 0 });
    await settle();
    expect(screen.getByRole('tooltip')).toHaveTextContent('Ingen tekst er markert');
    await waitFor(() => expect(fake.named('set_pill_mode').at(-1)).toMatchObject({ compact: true, tooltipOpen: true }));
  });
});

describe('reading the selection', () => {
  it.each([
    ['a long text shows its first 120 characters', () => ` ${'a'.repeat(130)} `, `«${'a'.repeat(120)}»`, 0],
    ['a blank answer shows what to check on Linux', () => '  ', `«${ACCESSIBILITY_HINT}»`, 1],
  ])('%s', async (_name, answer, shown, refreshes) => {
    localStorage.setItem('lumora-current-mode', 'full');
    const fake = desktop({ speak_selected_text: answer, get_speech_playback_state: () => ({ active: true, paused: false }) });
    render(<MainWindowApp />);
    await settle();
    fireEvent.mouseDown(screen.getByRole('button', { name: 'Les markert tekst' }), { button: 0 });
    await settle();
    expect(screen.getByRole('status')).toHaveTextContent(`Leser opp: ${shown}`);
    expect(fake.named('refresh_accessibility_permission')).toHaveLength(refreshes);
  });

  it.each([
    ['a failed capture', 'Feil ved henting av markert tekst: Ingen tekst er markert'],
    ['no sound device', NO_DEVICE],
  ])('after %s shows the reason in the tooltip, never after "Leser opp"', async (_name, error) => {
    localStorage.setItem('lumora-current-mode', 'full');
    desktop({ speak_selected_text: () => Promise.reject(error) });
    render(<MainWindowApp />);
    await settle();
    fireEvent.mouseDown(screen.getByRole('button', { name: 'Les markert tekst' }), { button: 0 });
    await settle();
    expect(screen.getByRole('tooltip')).toHaveTextContent(error);
    expect(screen.queryByRole('status')).toBeNull();
  });

  it('names no other platform in the hint nor in the close button', async () => {
    expect(ACCESSIBILITY_HINT).toMatch(/X11/);
    desktop();
    render(<MainWindowApp />);
    await settle();
    const close = screen.getByRole('button', { name: 'Lukk verktøylinje' }).getAttribute('title');
    for (const text of [ACCESSIBILITY_HINT, close]) expect(text).not.toMatch(/System Settings|Privacy|macOS|Windows|Cmd|menylinje/);
  });
});

describe('the "Leser opp" line', () => {
  async function speakSearchWord(word: string) {
    fireEvent.change(screen.getByRole('searchbox', { name: 'Søk i ordbok' }), { target: { value: word } });
    await settle();
    fireEvent.click(screen.getByRole('button', { name: 'Les opp søkeordet' }));
    await settle();
  }

  it('says there is no sound device and shows nothing as being read', async () => {
    localStorage.setItem('lumora-current-mode', 'full');
    const fake = desktop({ speak_text: () => Promise.reject(NO_DEVICE) });
    render(<MainWindowApp />);
    await settle();
    await speakSearchWord('skole');
    expect(fake.named('speak_text')).toEqual([{ text: 'skole', rate: 1, lang: 'no' }]);
    expect(screen.getByRole('tooltip')).toHaveTextContent(NO_DEVICE);
    expect(screen.queryByRole('status')).toBeNull();
  });

  it('goes when nothing plays any more, and the save button still has the read text', async () => {
    vi.useFakeTimers();
    try {
      localStorage.setItem('lumora-current-mode', 'full');
      let playing = true;
      const fake = desktop({ get_speech_playback_state: () => ({ active: playing, paused: false }), save_speech_to_file: () => 'lyd.m4a' });
      render(<MainWindowApp />);
      await act(() => vi.advanceTimersByTimeAsync(10));
      fireEvent.change(screen.getByRole('searchbox', { name: 'Søk i ordbok' }), { target: { value: 'skole' } });
      fireEvent.click(screen.getByRole('button', { name: 'Les opp søkeordet' }));
      await act(() => vi.advanceTimersByTimeAsync(1000));
      expect(screen.getByRole('status')).toHaveTextContent('Leser opp: «skole»');

      playing = false;
      await act(() => vi.advanceTimersByTimeAsync(500));
      expect(screen.queryByRole('status')).toBeNull();
      fireEvent.change(screen.getByRole('searchbox', { name: 'Søk i ordbok' }), { target: { value: 'bok' } });
      fireEvent.mouseDown(screen.getByRole('button', { name: 'Lagre opplesning som lydfil' }), { button: 0 });
      await act(() => vi.advanceTimersByTimeAsync(10));
      expect(fake.named('save_speech_to_file')).toEqual([{ text: 'skole', rate: 1, lang: 'no' }]);
    } finally {
      vi.useRealTimers();
    }
  });
});

describe('status tooltip', () => {
  it('is gone 5.5 seconds after it appeared, or at the next press', async () => {
    vi.useFakeTimers();
    try {
      desktop({ speak_selected_text: () => Promise.reject('Ingen tekst er markert') });
      render(<MainWindowApp />);
      await act(() => vi.advanceTimersByTimeAsync(10));
      const read = screen.getByRole('button', { name: 'Les markert tekst' });
      fireEvent.mouseDown(read, { button: 0 });
      await act(() => vi.advanceTimersByTimeAsync(10));
      expect(screen.getByRole('tooltip')).toBeInTheDocument();
      await act(() => vi.advanceTimersByTimeAsync(5400));
      expect(screen.getByRole('tooltip')).toBeInTheDocument();
      await act(() => vi.advanceTimersByTimeAsync(200));
      expect(screen.queryByRole('tooltip')).toBeNull();

      fireEvent.mouseDown(read, { button: 0 });
      await act(() => vi.advanceTimersByTimeAsync(10));
      expect(screen.getByRole('tooltip')).toBeInTheDocument();
      fireEvent.mouseDown(screen.getByRole('button', { name: 'Åpne hjelp' }), { button: 0 });
      expect(screen.queryByRole('tooltip')).toBeNull();
    } finally {
      vi.useRealTimers();
    }
  });
});
