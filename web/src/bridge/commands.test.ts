import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeBridge, rejectWith } from '../test/fakeBridge';
import * as engine from '../engine';
import { saveCustomWord } from '../custom/customWords';
import {
  BUILT_IN_EXAM_STATUS,
  FALLBACK_UPDATE_STATUS,
  getAutostartStatus,
  getExamStatus,
  getUpdateStatus,
  insertWordIntoActiveApp,
  lookupBilingual,
  lookupWord,
  openExternalUrl,
  predictWords,
  prepareForeignVoice,
  saveSpeechToFile,
  setAutostart,
  setPillWindowMode,
  speakSelectedText,
  speakText,
  stopDictation,
  togglePauseSpeech,
  updateCaretPopup,
} from './commands';
import { detectDesktopApp, invokeNative } from './native';

function jsonResponse(body: unknown, init: { status?: number; type?: string } = {}) {
  return new Response(JSON.stringify(body), {
    status: init.status ?? 200,
    headers: { 'content-type': init.type ?? 'application/json' },
  });
}

afterEach(() => vi.unstubAllGlobals());

describe('native bridge', () => {
  it('detects the desktop afresh at each call', () => {
    expect(detectDesktopApp()).toBe(false);
    installFakeBridge();
    expect(detectDesktopApp()).toBe(true);
  });

  it('leaves undefined arguments out', async () => {
    const fake = installFakeBridge();
    await invokeNative('set_caret_popup_pinned', { pinned: true, x: undefined, y: null });
    expect(fake.calls[0]).toEqual({ name: 'set_caret_popup_pinned', args: { pinned: true, y: null } });
  });

  it.each([
    ['a plain text', 'Ugyldig protokoll'],
    ['an object with a message', { message: 'Ugyldig protokoll' }],
    ['an Error', new Error('Ugyldig protokoll')],
  ])('turns a rejection with %s into an Error with its text', async (_name, rejection) => {
    installFakeBridge({ stop_dictation: () => Promise.reject(rejection) });
    await expect(invokeNative('stop_dictation', {})).rejects.toThrow(new Error('Ugyldig protokoll'));
  });

  it('rejects with an Error outside the desktop program', async () => {
    await expect(invokeNative('quit_app')).rejects.toThrow(new Error('Skrivebordsappen er ikke tilgjengelig'));
  });
});

describe('wrappers on the desktop', () => {
  it('send the specified arguments with their defaults', async () => {
    const fake = installFakeBridge({ predict_words: () => [] });
    await predictWords('sjole');
    await speakText('hei');
    await setPillWindowMode({ compact: true });
    await updateCaretPopup({ visible: false, count: 0 });
    await stopDictation();
    await prepareForeignVoice('de');
    expect(fake.calls).toEqual([
      { name: 'predict_words', args: { query: 'sjole', language: 'all' } },
      { name: 'speak_text', args: { text: 'hei', rate: 0.95, lang: 'no' } },
      {
        name: 'set_pill_mode',
        args: { compact: true, dropdownOpen: false, micro: false, suggestionCount: 0, tooltipOpen: false, alwaysOnTopFull: true },
      },
      { name: 'update_caret_popup', args: { visible: false, count: 0 } },
      { name: 'stop_dictation', args: { lang: 'no' } },
      { name: 'prepare_foreign_voice', args: { lang: 'de' } },
    ]);
  });

  it('never prepare a voice for Norwegian or all languages, nor speak a blank text', async () => {
    const fake = installFakeBridge();
    for (const lang of ['', 'no', 'all']) await prepareForeignVoice(lang);
    await speakText('   ');
    expect(fake.calls).toEqual([]);
  });

  it('swallow failures with their fallbacks', async () => {
    const fail = rejectWith('Kunne ikke låse tilstand');
    installFakeBridge({
      predict_words: fail,
      get_exam_status: fail,
      get_update_status: fail,
      toggle_pause_speech: fail,
      insert_word_into_active_app: fail,
      get_autostart_status: fail,
      set_autostart: fail,
      lookup_bilingual: fail,
      lookup_word: fail,
    });
    const local = vi.spyOn(engine, 'predictLocal');
    const predicted = await predictWords('sk', 'nno');
    expect(local).toHaveBeenCalledWith('sk', 'nno');
    expect(predicted).toEqual(await engine.predictLocal('sk', 'nno'));
    expect(await getExamStatus()).toEqual(BUILT_IN_EXAM_STATUS);
    // Exam mode, but nothing here refuses the network, so nothing claims it.
    expect(BUILT_IN_EXAM_STATUS).toMatchObject({ active: true, manualLock: true, networkTerminated: false });
    expect(BUILT_IN_EXAM_STATUS.statusLabel).not.toContain('nettverk');
    const version = readFileSync(join(__dirname, '..', '..', '..', 'VERSION'), 'utf8').trim();
    expect(await getUpdateStatus()).toEqual({ ...FALLBACK_UPDATE_STATUS, currentVersion: version, latestVersion: version });
    expect(await togglePauseSpeech()).toBe(false);
    expect(await insertWordIntoActiveApp('ord')).toBe(false);
    expect(await getAutostartStatus()).toBe(false);
    expect(await setAutostart(true)).toBe(true);
    expect(await lookupBilingual('skole')).toEqual(await engine.lookupBilingualLocal('skole', 'all'));
    expect(await lookupWord('skole')).toMatchObject({ word: 'skole', language: 'nob' });
  });

  it('reject a command name the host does not know instead of answering the fallback', async () => {
    installFakeBridge({
      predict_words: rejectWith('Command predict_words not found'),
      get_exam_status: rejectWith('Command get_exam_status not found'),
      // The text of another command's name is an ordinary failure here.
      lookup_word: rejectWith('Command predict_words not found'),
    });
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const local = vi.spyOn(engine, 'predictLocal');
    await expect(predictWords('sk', 'nno')).rejects.toThrow('Ukjent kommando: predict_words');
    expect(local).not.toHaveBeenCalled();
    await expect(getExamStatus()).rejects.toThrow('Ukjent kommando: get_exam_status');
    expect(error).toHaveBeenCalledWith('[askHost]', new Error('Ukjent kommando: get_exam_status'));
    expect(await lookupWord('skole')).toMatchObject({ word: 'skole', language: 'nob' });
  });

  it('pass on the errors their callers show', async () => {
    installFakeBridge({
      speak_selected_text: rejectWith('Ingen tekst er markert'),
      save_speech_to_file: rejectWith('Kunne ikke skrive filen'),
    });
    await expect(speakSelectedText()).rejects.toThrow(new Error('Ingen tekst er markert'));
    await expect(saveSpeechToFile('tekst')).rejects.toThrow(new Error('Kunne ikke skrive filen'));
  });

  it('answer why nothing is heard when speaking fails, after trying the browser voice', async () => {
    const noDevice = 'Fant ingen lydenhet, så opplesingen kan ikke høres.';
    installFakeBridge({ speak_text: rejectWith(noDevice) });
    const speak = vi.fn();
    vi.stubGlobal('speechSynthesis', { speak, cancel: vi.fn(), getVoices: () => [], speaking: false, paused: false });
    vi.stubGlobal(
      'SpeechSynthesisUtterance',
      class {
        constructor(public text: string) {}
      },
    );
    expect(await speakText('Hei der')).toBe(noDevice);
    expect(speak).toHaveBeenCalledWith(expect.objectContaining({ text: 'Hei der' }));
    installFakeBridge();
    expect(await speakText('Hei der')).toBeNull();
  });

  it('print a failed layout request to the console', async () => {
    installFakeBridge({ set_pill_mode: rejectWith('window gone') });
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    await setPillWindowMode({ compact: false });
    expect(error).toHaveBeenCalledWith('[setPillWindowMode] Error:', new Error('window gone'));
  });

  it('write the autostart mirror before asking the program', async () => {
    let mirrorAtCall: string | null = null;
    installFakeBridge({
      set_autostart: () => {
        mirrorAtCall = localStorage.getItem('lumora-autostart');
        return false;
      },
    });
    expect(await setAutostart(true)).toBe(false);
    expect(mirrorAtCall).toBe('true');
  });

  it('keep a found entry and add the parallel forms to its missing cross references, without the embedded lexicon', async () => {
    installFakeBridge({ lookup_word: (a) => ({ word: a.word, language: 'nob', crossRefs: [] }) });
    const engineCalls = (['crossReferences', 'lookupLocal', 'predictLocal', 'lookupBilingualLocal', 'searchFulltextLocal'] as const).map(
      (name) => vi.spyOn(engine, name),
    );
    expect((await lookupWord('ikke', 'nob', false))?.crossRefs).toEqual([{ word: 'ikkje', language: 'nno', note: 'Nynorsk parallellform' }]);
    expect((await lookupWord('skole', 'nob', false))?.crossRefs).toEqual([]);
    for (const spy of engineCalls) expect(spy).not.toHaveBeenCalled();
  });

  it('ask the embedded lexicon when the program finds no entry', async () => {
    installFakeBridge({ lookup_word: () => null });
    const entry = await lookupWord('Skolen', 'nob', false);
    expect(entry).toMatchObject({ word: 'skole', language: 'nob' });
    expect(entry?.crossRefs).toEqual(await engine.crossReferences('skole', 'nob'));
  });

  it('answer a personal word before the program, with cross references, but not in exam mode', async () => {
    const fake = installFakeBridge({ lookup_word: () => ({ word: 'skole', language: 'nob', crossRefs: [{ word: 'x', language: 'nno', note: null }] }) });
    const refs = vi.spyOn(engine, 'crossReferences').mockResolvedValue([{ word: 'skule', language: 'nno', note: null }]);
    saveCustomWord({ word: 'skole', language: 'nob', definition: 'min egen forklaring' });
    const own = await lookupWord('Skole', 'all', false);
    expect(own).toMatchObject({ id: -100, definition: 'min egen forklaring', antonyms: [] });
    expect(own?.crossRefs).toEqual([{ word: 'skule', language: 'nno', note: null }]);
    expect(fake.named('lookup_word')).toEqual([]);
    expect((await lookupWord('skole'))?.id).not.toBe(-100);
    expect(fake.named('lookup_word')).toHaveLength(1);
    refs.mockRestore();
  });

  it('never ask the local service for an entry on the desktop', async () => {
    installFakeBridge({ lookup_word: () => null });
    const local = vi.spyOn(engine, 'lookupLocal').mockResolvedValue(null);
    const fetch = vi.fn(async () => jsonResponse({ word: 'skole' }));
    vi.stubGlobal('fetch', fetch);
    expect(await lookupWord('skole', 'all', false)).toBeNull();
    expect(fetch).not.toHaveBeenCalled();
    local.mockRestore();
  });
});

describe('link fallback', () => {
  it.each([
    ['https://example.org/a', true, 'https://example.org/a'],
    ['  http://example.org  ', true, 'http://example.org/'],
    ['javascript:alert(1)', false, null],
    ['file:///etc/passwd', false, null],
    ['mailto:a@b.no', false, null],
    ['not a url', false, null],
  ])('%j opens %j', async (url, opened, href) => {
    installFakeBridge({ open_external_url: rejectWith('Ugyldig protokoll') });
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    expect(await openExternalUrl(url)).toBe(opened);
    if (href) expect(open).toHaveBeenCalledWith(href, '_blank', 'noopener,noreferrer');
    else expect(open).not.toHaveBeenCalled();
  });
});

describe('wrappers in a browser', () => {
  it('take predictions from the local service only when it has some', async () => {
    const items = [{ word: 'skole', language: 'nob', wordClass: 'substantiv', definition: '', matchReason: 'Eksakt', score: 1 }];
    const fetchMock = vi.fn(async (_url: string) => jsonResponse(items));
    vi.stubGlobal('fetch', fetchMock);
    expect(await predictWords('sjo le', 'nob')).toEqual(items);
    expect(fetchMock.mock.calls[0][0]).toBe('/__lumora_os?action=predict&q=sjo%20le&lang=nob');

    const local = vi.spyOn(engine, 'predictLocal');
    fetchMock.mockImplementation(async (_url: string) => jsonResponse([]));
    const predicted = await predictWords('x');
    expect(local).toHaveBeenCalledTimes(1);
    expect(predicted).toEqual(await engine.predictLocal('x', 'all'));
  });

  it('accept an empty bilingual answer but fall back when the service is missing', async () => {
    const local = vi.spyOn(engine, 'lookupBilingualLocal');
    vi.stubGlobal('fetch', vi.fn(async () => jsonResponse([])));
    expect(await lookupBilingual('skole')).toEqual([]);
    expect(local).not.toHaveBeenCalled();
    vi.stubGlobal('fetch', vi.fn(async () => new Response('nope', { status: 404 })));
    await lookupBilingual('skole');
    expect(local).toHaveBeenCalledWith('skole', 'all');
  });

  it('speak with the browser when the service answers something else than JSON', async () => {
    vi.stubGlobal('fetch', vi.fn(async () => new Response('<html>', { headers: { 'content-type': 'text/html' } })));
    const speak = vi.fn();
    const cancel = vi.fn();
    vi.stubGlobal('speechSynthesis', { speak, cancel, getVoices: () => [], speaking: false, paused: false });
    vi.stubGlobal(
      'SpeechSynthesisUtterance',
      class {
        lang = '';
        rate = 1;
        voice: unknown = null;
        constructor(public text: string) {}
      },
    );
    await speakText('Hei der', 1.35, 'ku');
    expect(cancel).toHaveBeenCalled();
    expect(speak).toHaveBeenCalledWith(expect.objectContaining({ text: 'Hei der', lang: 'tr-TR', rate: 1.35 }));
  });

  it('answer from the page itself', async () => {
    vi.stubGlobal('fetch', vi.fn(async () => Promise.reject(new TypeError('offline'))));
    expect(await getExamStatus()).toEqual(BUILT_IN_EXAM_STATUS);
    // Exam mode, but nothing here refuses the network, so nothing claims it.
    expect(BUILT_IN_EXAM_STATUS).toMatchObject({ active: true, manualLock: true, networkTerminated: false });
    expect(BUILT_IN_EXAM_STATUS.statusLabel).not.toContain('nettverk');
    expect(await getUpdateStatus()).toEqual(FALLBACK_UPDATE_STATUS);
    await expect(saveSpeechToFile('tekst')).rejects.toThrow(new Error('Lagring av WAV-fil krever skrivebordsappen.'));
    localStorage.setItem('lumora-autostart', 'true');
    expect(await getAutostartStatus()).toBe(true);
    expect(await setAutostart(false)).toBe(false);
    expect(localStorage.getItem('lumora-autostart')).toBe('false');
  });

  it('read the version file for the update status', async () => {
    vi.stubGlobal('fetch', vi.fn(async () => jsonResponse({ version: '1.3.0', notes: 'Nytt' })));
    expect(await getUpdateStatus()).toEqual({
      currentVersion: '1.3.0',
      latestVersion: '1.3.0',
      updateAvailable: false,
      readyToInstall: false,
      stagedVersion: null,
      releaseNotes: 'Nytt',
      downloadUrl: expect.stringMatching(/^https:\/\/.+\/lumora\/$/),
      isPortable: false,
    });
  });
});
