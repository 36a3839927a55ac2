// One wrapper per native command. Each asks detectDesktopApp first; in a plain browser it answers
// from the page itself. Most wrappers swallow a failed command and answer a fallback (askHost); the
// few whose callers show the error (reading the selection, dictation, saving audio, applying an
// update) pass the rejection on.

import { APP_VERSION, DOWNLOAD_PAGE_URL } from '../config';
import { lookupCustomWord } from '../custom/customWords';
import {
  crossReferences,
  lookupBilingualLocal,
  lookupLocal,
  parallelReferences,
  predictLocal,
  searchFulltextLocal,
} from '../engine';
import { KEYS, parseFlagOn, readStored, writeStored } from '../settings/storage';
import type {
  BilingualEntry,
  CrossRef,
  DictationStartResult,
  ExamStatus,
  LexiconEntry,
  LiveTypingState,
  LocalLexiconEntry,
  PredictionItem,
  SpeechPlaybackState,
  UpdateStatus,
  VoicePack,
} from '../types';
import {
  browserSpeechState,
  cancelBrowserSpeech,
  speakWithBrowser,
  startBrowserDictation,
  stopBrowserDictation,
  toggleBrowserPause,
} from './browserSpeech';
import {
  serviceBilingual,
  serviceLookup,
  servicePredict,
  serviceReadAloud,
  serviceSpeak,
  serviceStop,
} from './localService';
import type { CommandArgs, CommandName, CommandResult } from './commandMap';
import { invokeNative, detectDesktopApp, errorText, isUnknownCommand } from './native';

/**
 * Asks the host for a command; a failed command, or a page outside the desktop program, answers
 * the fallback instead. Wrappers whose browser answer differs from their failure answer check
 * detectDesktopApp themselves first. A name the host does not know is a fault of the page, not a
 * failure to paper over: it rejects, and the development build prints it.
 */
async function askHost<K extends CommandName, F = CommandResult<K>>(
  name: K,
  args: CommandArgs<K> | undefined,
  fallback: (err?: unknown) => F | Promise<F>,
): Promise<CommandResult<K> | F> {
  if (!detectDesktopApp()) return fallback();
  try {
    return await invokeNative(name, args);
  } catch (err) {
    if (isUnknownCommand(err, name)) {
      const fault = new Error(`Ukjent kommando: ${name}`);
      if (import.meta.env.DEV) console.error('[askHost]', fault);
      throw fault;
    }
    return fallback(err);
  }
}

/** askHost for commands that answer a flag: anything but true counts as false. */
type FlagCommand = { [K in CommandName]: CommandResult<K> extends boolean ? K : never }[CommandName];

async function askHostFlag<K extends FlagCommand>(
  name: K,
  args: CommandArgs<K> | undefined,
  fallback: () => boolean,
): Promise<boolean> {
  return (await askHost(name, args, fallback)) === true;
}

// --- lexicon ---

export async function predictWords(query: string, language = 'all'): Promise<PredictionItem[]> {
  if (!detectDesktopApp()) return (await servicePredict(query, language)) ?? predictLocal(query, language);
  return askHost('predict_words', { query, language }, () => predictLocal(query, language));
}

export async function searchFulltext(query: string, language = 'all'): Promise<PredictionItem[]> {
  return askHost('search_fulltext', { query, language }, () => searchFulltextLocal(query, language));
}

type Refs = (word: string, language: string) => CrossRef[] | Promise<CrossRef[]>;

async function withCrossRefs(
  entry: LocalLexiconEntry & Partial<Pick<LexiconEntry, 'crossRefs'>>,
  refs: Refs = crossReferences,
): Promise<LexiconEntry> {
  if (Array.isArray(entry.crossRefs) && entry.crossRefs.length > 0) return { ...entry, crossRefs: entry.crossRefs };
  return { ...entry, crossRefs: await refs(entry.word, entry.language) };
}

/** Callers that pass no exam flag count as exam mode, so personal words are skipped. */
export async function lookupWord(word: string, language = 'all', examActive = true): Promise<LexiconEntry | null> {
  const custom = lookupCustomWord(word, examActive);
  if (custom) return withCrossRefs(custom);
  // A failed or empty answer leaves it to the page's engine.
  const entry = await askHost('lookup_word', { word, language }, () => null);
  // The program has already looked for the other standard's headword in its own lexicon, of
  // which the embedded one is a part; only the parallel-form table is added, so an answered
  // lookup never loads the embedded lexicon.
  if (entry) return withCrossRefs(entry, parallelReferences);
  const local = await lookupLocal(word, language);
  if (local) return withCrossRefs(local);
  // The desktop program serves no local service on its own origin, so only a browser asks it.
  if (!detectDesktopApp()) {
    const served = await serviceLookup(word, language);
    if (served) return withCrossRefs(served);
  }
  return null;
}

export async function lookupBilingual(query: string, targetLang = 'all'): Promise<BilingualEntry[]> {
  if (!detectDesktopApp()) return (await serviceBilingual(query, targetLang)) ?? lookupBilingualLocal(query, targetLang);
  return askHost('lookup_bilingual', { query, targetLang }, () => lookupBilingualLocal(query, targetLang));
}

// --- speech ---

async function speakInBrowser(text: string, rate: number, lang: string): Promise<void> {
  if (await serviceSpeak(text, rate, lang)) return;
  speakWithBrowser(text, rate, lang);
}

/**
 * Speaks the text. Answers null, or on the desktop the program's error text (no sound device,
 * no voice) once the browser's ways of speaking have been tried after it, so the caller can say
 * why nothing is heard. Never rejects.
 */
export async function speakText(text: string, rate = 0.95, lang = 'no'): Promise<string | null> {
  if (text.trim() === '') return null;
  if (!detectDesktopApp()) {
    await speakInBrowser(text, rate, lang);
    return null;
  }
  try {
    await invokeNative('speak_text', { text, rate, lang });
    return null;
  } catch (err) {
    await speakInBrowser(text, rate, lang);
    return errorText(err, 'Kunne ikke lese opp teksten.');
  }
}

/** Reads the selected text aloud and answers it. A native failure reaches the caller. */
export async function speakSelectedText(rate = 0.95, lang = 'no'): Promise<string> {
  if (detectDesktopApp()) {
    return await invokeNative('speak_selected_text', { rate, lang });
  }
  const served = await serviceReadAloud('selection', rate, lang);
  if (served !== null) return served;
  const selected = (window.getSelection?.()?.toString() ?? '').trim();
  if (selected !== '') {
    await speakText(selected, rate, lang);
    return selected;
  }
  return speakClipboard(rate, lang);
}

/** Reads the clipboard aloud and answers its text. A native failure reaches the caller. */
export async function speakClipboard(rate = 0.95, lang = 'no'): Promise<string> {
  if (detectDesktopApp()) {
    return await invokeNative('speak_clipboard', { rate, lang });
  }
  const served = await serviceReadAloud('clipboard', rate, lang);
  if (served !== null) return served;
  let text = '';
  try {
    text = ((await navigator.clipboard?.readText?.()) ?? '').trim();
  } catch {
    return '';
  }
  if (text !== '') await speakText(text, rate, lang);
  return text;
}

export async function stopSpeech(): Promise<void> {
  await askHost('stop_speech', undefined, async () => {
    await serviceStop();
    cancelBrowserSpeech();
  });
}

export async function getSpeechPlaybackState(): Promise<SpeechPlaybackState> {
  return askHost('get_speech_playback_state', undefined, browserSpeechState);
}

export async function togglePauseSpeech(): Promise<boolean> {
  if (!detectDesktopApp()) return toggleBrowserPause();
  return askHostFlag('toggle_pause_speech', undefined, () => false);
}

export async function prepareForeignVoice(lang: string): Promise<void> {
  if (!detectDesktopApp() || lang === '' || lang === 'no' || lang === 'all') return;
  // A voice that cannot be prepared is fetched when it is first used.
  await askHost('prepare_foreign_voice', { lang }, () => {});
}

export async function startDictation(lang = 'no'): Promise<DictationStartResult> {
  if (detectDesktopApp()) {
    return await invokeNative('start_dictation');
  }
  return startBrowserDictation(lang);
}

export async function stopDictation(lang = 'no'): Promise<string> {
  if (detectDesktopApp()) {
    return await invokeNative('stop_dictation', { lang });
  }
  return stopBrowserDictation();
}

export async function saveSpeechToFile(text: string, rate = 1, lang = 'no'): Promise<string> {
  if (detectDesktopApp()) {
    return await invokeNative('save_speech_to_file', { text, rate, lang });
  }
  throw new Error('Lagring av WAV-fil krever skrivebordsappen.');
}

/** The native voice packs, or null when there is none (browser mode, a failed command). */
export async function getVoicePacks(): Promise<VoicePack[] | null> {
  const packs = await askHost('get_voice_packs', undefined, () => null);
  return Array.isArray(packs) ? packs : null;
}

/** Answers the new list; a failure reaches the caller, which shows it. */
export async function downloadNeuralVoice(lang: string): Promise<VoicePack[]> {
  if (!detectDesktopApp()) throw new Error('Nedlasting av stemmepakker krever skrivebordsappen.');
  return await invokeNative('download_neural_voice', { lang });
}

// --- live typing and the caret popup ---

export async function getLiveTypingState(): Promise<LiveTypingState | null> {
  return askHost('get_live_typing_state', undefined, () => null);
}

export async function toggleLiveTyping(enabled: boolean): Promise<LiveTypingState | null> {
  return askHost('toggle_live_typing', { enabled }, () => null);
}

/** Types the word into the active program; in a browser it goes to the clipboard. */
export async function insertWordIntoActiveApp(word: string): Promise<boolean> {
  if (detectDesktopApp()) return askHostFlag('insert_word_into_active_app', { word }, () => false);
  try {
    if (!navigator.clipboard?.writeText) return false;
    await navigator.clipboard.writeText(word);
    return true;
  } catch {
    return false;
  }
}

export async function refreshAccessibilityPermission(): Promise<boolean> {
  if (!detectDesktopApp()) return true;
  return askHostFlag('refresh_accessibility_permission', undefined, () => false);
}

export type CaretPopupUpdate = CommandArgs<'update_caret_popup'>;

export async function updateCaretPopup({ visible, count, words, compact }: CaretPopupUpdate): Promise<void> {
  // On failure the popup keeps what it shows.
  await askHost('update_caret_popup', { visible, count, words, compact }, () => {});
}

export async function setCaretPopupPinned(pinned: boolean): Promise<void> {
  await askHost('set_caret_popup_pinned', { pinned }, () => {});
}

// --- windows ---

export type PillWindowMode = CommandArgs<'set_pill_mode'>;

export async function setPillWindowMode({
  compact,
  dropdownOpen = false,
  micro = false,
  suggestionCount = 0,
  tooltipOpen = false,
  alwaysOnTopFull = true,
  visibleButtons,
}: PillWindowMode): Promise<void> {
  await askHost(
    'set_pill_mode',
    { compact, dropdownOpen, micro, suggestionCount, tooltipOpen, alwaysOnTopFull, visibleButtons },
    (err) => {
      if (err !== undefined) console.error('[setPillWindowMode] Error:', err);
    },
  );
}

export async function hideWindow(): Promise<void> {
  await askHost('hide_window', undefined, () => {});
}

export async function startWindowDrag(): Promise<void> {
  await askHost('start_window_drag', undefined, () => {});
}

export async function quitApp(): Promise<void> {
  if (!detectDesktopApp()) {
    window.close();
    return;
  }
  await askHost('quit_app', undefined, () => {});
}

// --- autostart ---

export async function getAutostartStatus(): Promise<boolean> {
  if (!detectDesktopApp()) return parseFlagOn(readStored(KEYS.autostart));
  return askHostFlag('get_autostart_status', undefined, () => false);
}

/** Answers the new state; the mirror key is written first, on the desktop too. */
export async function setAutostart(enable: boolean): Promise<boolean> {
  writeStored(KEYS.autostart, enable ? 'true' : 'false');
  return askHostFlag('set_autostart', { enable }, () => enable);
}

// --- exam mode and updates ---

export const BUILT_IN_EXAM_STATUS: Readonly<ExamStatus> = Object.freeze({
  active: true,
  sebDetected: false,
  manualLock: true,
  // Nothing here refuses the network (the page asks its own origin in browser mode), so the
  // built-in status makes no such claim.
  networkTerminated: false,
  statusLabel: 'Eksamensmodus aktiv: Kun godkjent lokal ordbok og talesyntese',
});

export async function getExamStatus(): Promise<ExamStatus> {
  return askHost('get_exam_status', undefined, () => ({ ...BUILT_IN_EXAM_STATUS }));
}

export const FALLBACK_UPDATE_STATUS: Readonly<UpdateStatus> = Object.freeze({
  currentVersion: APP_VERSION,
  latestVersion: APP_VERSION,
  updateAvailable: false,
  readyToInstall: false,
  stagedVersion: null,
  releaseNotes: null,
  downloadUrl: null,
  isPortable: false,
});

/** Browser mode: the version file on the page's own origin. */
async function versionFileStatus(): Promise<UpdateStatus> {
  try {
    const response = await fetch(`/lumora/version.json?t=${Date.now()}`, { cache: 'no-store' });
    if (!response.ok) return { ...FALLBACK_UPDATE_STATUS };
    const doc: unknown = await response.json();
    const fields = doc && typeof doc === 'object' ? (doc as Record<string, unknown>) : {};
    const version = typeof fields.version === 'string' && fields.version !== '' ? fields.version : APP_VERSION;
    return {
      currentVersion: version,
      latestVersion: version,
      updateAvailable: false,
      readyToInstall: false,
      stagedVersion: null,
      releaseNotes: typeof fields.notes === 'string' ? fields.notes : null,
      downloadUrl: DOWNLOAD_PAGE_URL,
      isPortable: false,
    };
  } catch {
    return { ...FALLBACK_UPDATE_STATUS };
  }
}

/** Both update commands answer the same way: a browser reads the version file, a failure the built-in status. */
async function updateStatusCommand(name: 'get_update_status' | 'check_for_updates_now'): Promise<UpdateStatus> {
  if (!detectDesktopApp()) return versionFileStatus();
  return askHost(name, undefined, () => ({ ...FALLBACK_UPDATE_STATUS }));
}

export const getUpdateStatus = (): Promise<UpdateStatus> => updateStatusCommand('get_update_status');

/** Never fails towards its caller. */
export const checkForUpdatesNow = (): Promise<UpdateStatus> => updateStatusCommand('check_for_updates_now');

/** True when the installer was started. A native failure reaches the caller. */
export async function applyStagedUpdateNow(): Promise<boolean> {
  if (!detectDesktopApp()) return false;
  return (await invokeNative('apply_staged_update_now')) === true;
}

// --- links ---

/** Opens only http and https addresses, in a new browsing context without a back reference. */
function openInBrowser(url: string): boolean {
  let parsed: URL;
  try {
    parsed = new URL(url.trim());
  } catch {
    return false;
  }
  if (parsed.protocol !== 'http:' && parsed.protocol !== 'https:') return false;
  window.open(parsed.href, '_blank', 'noopener,noreferrer');
  return true;
}

export async function openExternalUrl(url: string): Promise<boolean> {
  return askHostFlag('open_external_url', { url }, () => openInBrowser(url));
}
