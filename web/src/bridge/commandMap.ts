// Every command of the desktop program: its name, the arguments its router reads and the answer
// it gives. The native router suite checks that the names here are exactly the router's, so a
// command renamed or added on one side fails there instead of reaching the page as a bare string.

import type {
  BilingualEntry,
  DictationStartResult,
  ExamStatus,
  LexiconEntry,
  LiveTypingState,
  PiiScrubResult,
  PredictionItem,
  SpeechPlaybackState,
  UpdateStatus,
  VoicePack,
} from '../types';

type None = Record<string, never>;
type Speech = { rate?: number; lang?: string };
type Lexicon = { language?: string };

/** `void`: the command answers null, which nobody reads. */
export interface NativeCommands {
  quit_app: { args: None; result: void };
  speak_text: { args: { text: string } & Speech; result: void };
  lookup_word: { args: { word: string } & Lexicon; result: LexiconEntry | null };
  stop_speech: { args: None; result: void };
  hide_window: { args: None; result: void };
  predict_words: { args: { query: string } & Lexicon; result: PredictionItem[] };
  set_pill_mode: {
    args: {
      compact: boolean;
      dropdownOpen?: boolean;
      micro?: boolean;
      suggestionCount?: number;
      tooltipOpen?: boolean;
      alwaysOnTopFull?: boolean;
      visibleButtons?: number;
    };
    result: void;
  };
  set_autostart: { args: { enable: boolean }; result: boolean };
  stop_dictation: { args: { lang?: string }; result: string };
  search_fulltext: { args: { query: string } & Lexicon; result: PredictionItem[] };
  speak_clipboard: { args: Speech; result: string };
  get_exam_status: { args: None; result: ExamStatus };
  get_voice_packs: { args: None; result: VoicePack[] };
  start_dictation: { args: None; result: DictationStartResult };
  lookup_bilingual: { args: { query: string; targetLang: string }; result: BilingualEntry[] };
  toggle_exam_mode: { args: { enable: boolean; pin: string }; result: ExamStatus };
  scrub_pii_preview: { args: { text: string }; result: PiiScrubResult };
  get_update_status: { args: None; result: UpdateStatus };
  open_external_url: { args: { url: string }; result: boolean };
  start_window_drag: { args: None; result: void };
  toggle_live_typing: { args: { enabled: boolean }; result: LiveTypingState };
  update_caret_popup: { args: { visible: boolean; count: number; words?: string[]; compact?: boolean }; result: void };
  speak_selected_text: { args: Speech; result: string };
  toggle_pause_speech: { args: None; result: boolean };
  save_speech_to_file: { args: { text: string } & Speech; result: string };
  get_autostart_status: { args: None; result: boolean };
  prepare_foreign_voice: { args: { lang: string }; result: void };
  download_neural_voice: { args: { lang: string }; result: VoicePack[] };
  check_for_updates_now: { args: None; result: UpdateStatus };
  get_live_typing_state: { args: None; result: LiveTypingState };
  set_caret_popup_pinned: { args: { pinned: boolean; x?: number | null; y?: number | null }; result: void };
  get_caret_popup_pinned: { args: None; result: boolean };
  apply_staged_update_now: { args: None; result: boolean };
  get_speech_playback_state: { args: None; result: SpeechPlaybackState };
  insert_word_into_active_app: { args: { word: string }; result: boolean };
  refresh_accessibility_permission: { args: None; result: boolean };
}

export type CommandName = keyof NativeCommands;
export type CommandArgs<K extends CommandName> = NativeCommands[K]['args'];
export type CommandResult<K extends CommandName> = NativeCommands[K]['result'];
