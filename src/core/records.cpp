/*
 * Writes each answer record as one JSON object whose keys are its fields' names in camelCase, in
 * declaration order. Each function opens an object, writes a key and then its value for every
 * field, and closes the object. Nested lists and records go through the vector template and the
 * per-record overloads in records.h. Optional text goes through opt_string, and numbers through
 * i64, u64 or f32 according to their field types.
 */
#include "records.h"

namespace lumora {

void write_json(JsonWriter& w, const PredictionItem& v) {
  w.begin_object();
  w.key("word"); w.string(v.word);
  w.key("language"); w.string(v.language);
  w.key("wordClass"); w.string(v.word_class);
  w.key("definition"); w.string(v.definition);
  w.key("matchReason"); w.string(v.match_reason);
  // score is a float, so it is written with f32 rather than an integer writer.
  w.key("score"); w.f32(v.score);
  w.end_object();
}

void write_json(JsonWriter& w, const InflectionItem& v) {
  w.begin_object();
  w.key("form"); w.string(v.form);
  w.key("tag"); w.string(v.tag);
  w.end_object();
}

void write_json(JsonWriter& w, const CrossRef& v) {
  w.begin_object();
  w.key("word"); w.string(v.word);
  w.key("language"); w.string(v.language);
  w.key("note"); w.opt_string(v.note);
  w.end_object();
}

void write_json(JsonWriter& w, const LexiconEntry& v) {
  w.begin_object();
  // id and frequencyRank are signed 64-bit values and go through i64.
  w.key("id"); w.i64(v.id);
  w.key("word"); w.string(v.word);
  w.key("normWord"); w.string(v.norm_word);
  w.key("phoneticKey"); w.string(v.phonetic_key);
  w.key("language"); w.string(v.language);
  w.key("wordClass"); w.string(v.word_class);
  w.key("gender"); w.opt_string(v.gender);
  w.key("frequencyRank"); w.i64(v.frequency_rank);
  w.key("definition"); w.string(v.definition);
  // Each list of strings becomes a JSON array of strings.
  w.key("examples"); w.string_list(v.examples);
  w.key("synonyms"); w.string_list(v.synonyms);
  w.key("antonyms"); w.string_list(v.antonyms);
  // The vector template writes an array, calling the CrossRef overload above once per item.
  w.key("crossRefs"); write_json(w, v.cross_refs);
  w.key("dyslexiaNote"); w.opt_string(v.dyslexia_note);
  // Each InflectionItem becomes an object with form and tag.
  w.key("inflections"); write_json(w, v.inflections);
  w.end_object();
}

void write_json(JsonWriter& w, const ForeignConjugationItem& v) {
  w.begin_object();
  w.key("label"); w.string(v.label);
  w.key("form"); w.string(v.form);
  w.key("transliteration"); w.opt_string(v.transliteration);
  w.end_object();
}

void write_json(JsonWriter& w, const BilingualEntry& v) {
  w.begin_object();
  w.key("sourceWord"); w.string(v.source_word);
  w.key("sourceLang"); w.string(v.source_lang);
  w.key("targetLang"); w.string(v.target_lang);
  w.key("translation"); w.string(v.translation);
  w.key("transliteration"); w.opt_string(v.transliteration);
  w.key("wordClass"); w.opt_string(v.word_class);
  w.key("exampleSource"); w.opt_string(v.example_source);
  w.key("exampleTarget"); w.opt_string(v.example_target);
  w.key("usageNote"); w.opt_string(v.usage_note);
  // Each item is written by the ForeignConjugationItem overload; an empty vector still yields an
  // array.
  w.key("conjugations"); write_json(w, v.conjugations);
  w.end_object();
}

void write_json(JsonWriter& w, const PiiScrubResult& v) {
  w.begin_object();
  w.key("sanitizedText"); w.string(v.sanitized_text);
  // The three counters are unsigned 64-bit and go through u64.
  w.key("redactedFnrCount"); w.u64(v.redacted_fnr_count);
  w.key("redactedEmailCount"); w.u64(v.redacted_email_count);
  w.key("redactedPhoneCount"); w.u64(v.redacted_phone_count);
  w.key("gdprCompliant"); w.boolean(v.gdpr_compliant);
  w.end_object();
}

void write_json(JsonWriter& w, const VoicePack& v) {
  w.begin_object();
  w.key("lang"); w.string(v.lang);
  w.key("label"); w.string(v.label);
  w.key("modelName"); w.string(v.model_name);
  // The 32-bit size_mb is widened for u64.
  w.key("sizeMb"); w.u64(v.size_mb);
  w.key("installed"); w.boolean(v.installed);
  w.key("engineLabel"); w.string(v.engine_label);
  w.end_object();
}

void write_json(JsonWriter& w, const DictationStartResult& v) {
  w.begin_object();
  w.key("recording"); w.boolean(v.recording);
  w.key("modelReady"); w.boolean(v.model_ready);
  w.key("installingFirstTime"); w.boolean(v.installing_first_time);
  w.key("message"); w.string(v.message);
  w.end_object();
}

void write_json(JsonWriter& w, const SpeechPlaybackState& v) {
  w.begin_object();
  w.key("active"); w.boolean(v.active);
  w.key("paused"); w.boolean(v.paused);
  w.end_object();
}

void write_json(JsonWriter& w, const LiveTypingState& v) {
  w.begin_object();
  w.key("enabled"); w.boolean(v.enabled);
  w.key("trusted"); w.boolean(v.trusted);
  w.key("currentWord"); w.string(v.current_word);
  w.key("replaceChars"); w.u64(v.replace_chars);
  // active_index is an optional number, so it uses opt_u64 rather than u64.
  w.key("activeIndex"); w.opt_u64(v.active_index);
  // seq is written after activeIndex, matching field order.
  w.key("seq"); w.u64(v.seq);
  w.end_object();
}

void write_json(JsonWriter& w, const ExamStatus& v) {
  w.begin_object();
  w.key("active"); w.boolean(v.active);
  w.key("sebDetected"); w.boolean(v.seb_detected);
  w.key("manualLock"); w.boolean(v.manual_lock);
  w.key("networkTerminated"); w.boolean(v.network_terminated);
  // statusLabel is plain text, always present as a string.
  w.key("statusLabel"); w.string(v.status_label);
  w.end_object();
}

void write_json(JsonWriter& w, const UpdateStatus& v) {
  w.begin_object();
  w.key("currentVersion"); w.string(v.current_version);
  w.key("latestVersion"); w.string(v.latest_version);
  w.key("updateAvailable"); w.boolean(v.update_available);
  w.key("readyToInstall"); w.boolean(v.ready_to_install);
  // The three optional fields go through opt_string; currentVersion and latestVersion are always
  // strings.
  w.key("stagedVersion"); w.opt_string(v.staged_version);
  w.key("releaseNotes"); w.opt_string(v.release_notes);
  w.key("downloadUrl"); w.opt_string(v.download_url);
  // isPortable is the last key, as it is the last field.
  w.key("isPortable"); w.boolean(v.is_portable);
  w.end_object();
}

}  // namespace lumora
