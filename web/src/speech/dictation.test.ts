import { afterEach, describe, expect, it, vi } from 'vitest';
import { startDictation, stopDictation } from '../bridge/commands';
import { installFakeBridge } from '../test/fakeBridge';
import { deliverDictation } from './dictation';

afterEach(() => vi.unstubAllGlobals());

describe('browser dictation', () => {
  it('collects the first alternative of every result and answers it at the stop', async () => {
    const made: { lang: string; continuous: boolean; interimResults: boolean; stopped: boolean; emit(r: string[]): void }[] = [];
    class FakeRecognition {
      lang = '';
      continuous = false;
      interimResults = false;
      stopped = false;
      onresult: ((e: unknown) => void) | null = null;
      constructor() {
        made.push(this);
      }
      start() {}
      stop() {
        this.stopped = true;
      }
      emit(results: string[]) {
        this.onresult?.({ results: results.map((t) => [{ transcript: t }]) });
      }
    }
    vi.stubGlobal('webkitSpeechRecognition', FakeRecognition);
    const started = await startDictation('all');
    expect(started).toEqual({
      recording: true,
      modelReady: true,
      installingFirstTime: false,
      message: 'Lytter... Snakk nå og klikk mikrofonen igjen når du er ferdig.',
    });
    expect(made[0]).toMatchObject({ lang: 'nb-NO', continuous: true, interimResults: true });
    made[0].emit([' hei', 'på deg ']);
    expect(await stopDictation()).toBe('hei på deg');
    expect(made[0].stopped).toBe(true);
    await startDictation('de');
    expect(made[1].lang).toBe('de');
    expect(await stopDictation()).toBe('');
  });

  it('says so when the browser cannot listen', async () => {
    await expect(startDictation()).rejects.toThrow(new Error('Nettleseren støtter ikke talegjenkjenning.'));
  });

  it.each([
    ['desktop, full layout', true, false, [], ['hei']],
    ['desktop, compact layout', true, true, [], []],
    ['browser, full layout', false, false, ['hei'], ['hei']],
    ['browser, compact layout', false, true, ['hei'], []],
  ])('delivers a transcript once: %s', (_name, desktop, compact, inserted, searched) => {
    if (desktop) installFakeBridge();
    const insert = vi.fn();
    const search = vi.fn();
    deliverDictation('hei', { insert, search, compact });
    expect(insert.mock.calls.map((c) => c[0])).toEqual(inserted);
    expect(search.mock.calls.map((c) => c[0])).toEqual(searched);
  });
});
