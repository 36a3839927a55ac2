// Injected at document start in desktop mode: stands in for the host's bridge, records every
// call and lets the test emit native events. Answers follow the program's command table.
(() => {
  const calls = [];
  const listeners = {};
  // A test may seed answers before the page starts: window.__FAKE_SEED__ = { name: { value } | { error } }.
  const overrides = Object.assign({}, window.__FAKE_SEED__ || {});
  const words = [
    { word: 'skole', language: 'nob', wordClass: 'substantiv', definition: 'sted der barn og unge får undervisning', matchReason: 'Lydlikhet', score: 9.5 },
    { word: 'kjole', language: 'nob', wordClass: 'substantiv', definition: 'plagg for kvinner og jenter', matchReason: 'Lydlikhet', score: 9 },
    { word: 'skolen', language: 'nob', wordClass: 'substantiv', definition: 'bestemt form av skole', matchReason: 'Prefiks', score: 8 },
    { word: 'skule', language: 'nno', wordClass: 'substantiv', definition: 'nynorsk form av skole', matchReason: 'Eksakt lyd', score: 7.5 },
    { word: 'skolegård', language: 'nob', wordClass: 'substantiv', definition: 'plassen utenfor skolen', matchReason: 'Prefiks', score: 7 },
  ];
  const entry = (word) => ({
    id: 1, word, normWord: word, phoneticKey: word.toUpperCase(), language: 'nob', wordClass: 'substantiv',
    gender: 'm', frequencyRank: 120, definition: 'sted der barn og unge får undervisning\ninstitusjon for opplæring',
    examples: [], synonyms: [], antonyms: [], crossRefs: [], dyslexiaNote: null, inflections: [],
  });
  const liveTyping = (enabled) => ({ enabled, trusted: true, currentWord: '', replaceChars: 0, activeIndex: null, seq: 1 });
  const defaults = {
    get_exam_status: () => ({ active: false, sebDetected: false, manualLock: false, networkTerminated: false, statusLabel: 'Skolehverdagsmodus' }),
    get_autostart_status: () => false,
    toggle_live_typing: (a) => liveTyping(!!a.enabled),
    get_live_typing_state: () => liveTyping(false),
    get_speech_playback_state: () => ({ active: false, paused: false }),
    predict_words: (a) => (String(a.query).trim().length >= 2 ? words : []),
    lookup_word: (a) => entry(String(a.word)),
    lookup_bilingual: () => [],
    search_fulltext: () => [],
    speak_selected_text: () => 'Dette er markert tekst',
    toggle_pause_speech: () => false,
    refresh_accessibility_permission: () => true,
    insert_word_into_active_app: () => true,
    open_external_url: () => true,
  };
  const nullAnswers = ['speak_text', 'stop_speech', 'hide_window', 'set_pill_mode', 'start_window_drag', 'update_caret_popup',
    'set_caret_popup_pinned', 'prepare_foreign_voice', 'quit_app'];
  const bridge = Object.freeze({
    windowLabel: location.search.includes('caret=1') ? 'caret-popup' : 'main',
    invoke(name, args) {
      const copy = JSON.parse(JSON.stringify(args ?? {}));
      calls.push({ name, args: copy, t: Date.now() });
      if (name in overrides) {
        const o = overrides[name];
        return o.error !== undefined ? Promise.reject(o.error) : Promise.resolve(o.value);
      }
      if (defaults[name]) return Promise.resolve(defaults[name](copy));
      if (nullAnswers.includes(name)) return Promise.resolve(null);
      // Unanswered here, it fails the way a command of the program can fail; the page's typed
      // command map already rules out a name the program does not have.
      return Promise.reject(`Testverten svarer ikke på ${name}`);
    },
    listen(event, cb) {
      (listeners[event] ??= []).push(cb);
      return () => {
        listeners[event] = (listeners[event] ?? []).filter((f) => f !== cb);
      };
    },
  });
  Object.defineProperty(window, '__LUMORA_BRIDGE__', { value: bridge, writable: false, configurable: false });
  window.__fake = {
    calls,
    emit(event, payload) {
      for (const cb of listeners[event] ?? []) cb(payload === undefined ? null : payload);
    },
    answer(name, value) {
      overrides[name] = { value };
    },
    fail(name, error) {
      overrides[name] = { error };
    },
  };
})();
