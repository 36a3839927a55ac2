/*
 * Declares the records that command bodies answer with and the functions that write them as JSON.
 * Each record has a write_json overload defined in records.cpp. The templates here extend these to
 * vectors, written as arrays of their items, and to optionals, written as the value or null.
 * to_json runs any of them through a fresh JsonWriter and returns its text, so a new record type
 * needs its own write_json overload before to_json, a vector or an optional of it will compile.
 */
#pragma once
// The records that commands answer with. Keys, order and null rules are fixed here; each
// record's write_json writes exactly its keys, in declaration order.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json_writer.h"

namespace lumora {

struct PredictionItem {
  std::string word;
  std::string language;
  std::string word_class;
  std::string definition;
  std::string match_reason;
  // Written with f32 under the key score.
  float score = 0.0f;
};

struct InflectionItem {
  std::string form;
  std::string tag;
};

struct CrossRef {
  std::string word;
  std::string language;
  std::optional<std::string> note;
};

struct LexiconEntry {
  // id and frequency_rank default to 0 and are written as signed 64-bit numbers.
  std::int64_t id = 0;
  std::string word;
  std::string norm_word;
  std::string phonetic_key;
  std::string language;
  std::string word_class;
  // gender and dyslexia_note are optional and go through opt_string.
  std::optional<std::string> gender;
  std::int64_t frequency_rank = 0;
  std::string definition;
  std::vector<std::string> examples;
  std::vector<std::string> synonyms;
  std::vector<std::string> antonyms;
  // Each CrossRef becomes a nested object holding word, language and note.
  std::vector<CrossRef> cross_refs;
  std::optional<std::string> dyslexia_note;
  std::vector<InflectionItem> inflections;
};

struct ForeignConjugationItem {
  std::string label;
  std::string form;
  std::optional<std::string> transliteration;
};

struct BilingualEntry {
  std::string source_word;
  std::string source_lang;
  std::string target_lang;
  std::string translation;
  // The five optional fields go through opt_string; conjugations is always written as an array.
  std::optional<std::string> transliteration;
  std::optional<std::string> word_class;
  std::optional<std::string> example_source;
  std::optional<std::string> example_target;
  std::optional<std::string> usage_note;
  std::vector<ForeignConjugationItem> conjugations;
};

struct PiiScrubResult {
  std::string sanitized_text;
  // These counters are unsigned 64-bit and written with u64.
  std::uint64_t redacted_fnr_count = 0;
  std::uint64_t redacted_email_count = 0;
  std::uint64_t redacted_phone_count = 0;
  bool gdpr_compliant = false;
};

struct VoicePack {
  std::string lang;
  std::string label;
  std::string model_name;
  // 32-bit here, but widened to u64 when written.
  std::uint32_t size_mb = 0;
  bool installed = false;
  std::string engine_label;
};

struct DictationStartResult {
  bool recording = false;
  bool model_ready = false;
  bool installing_first_time = false;
  std::string message;
};

struct SpeechPlaybackState {
  bool active = false;
  bool paused = false;
};

struct LiveTypingState {
  bool enabled = false;
  bool trusted = false;
  std::string current_word;
  std::uint64_t replace_chars = 0;
  // Optional, so it is written with opt_u64.
  std::optional<std::uint64_t> active_index;
  std::uint64_t seq = 0;
};

struct ExamStatus {
  bool active = false;
  bool seb_detected = false;
  bool manual_lock = false;
  bool network_terminated = false;
  std::string status_label;
};

struct UpdateStatus {
  std::string current_version;
  std::string latest_version;
  bool update_available = false;
  bool ready_to_install = false;
  // The three optional texts are written with opt_string.
  std::optional<std::string> staged_version;
  std::optional<std::string> release_notes;
  std::optional<std::string> download_url;
  bool is_portable = false;
};

void write_json(JsonWriter& w, const PredictionItem& v);
void write_json(JsonWriter& w, const InflectionItem& v);
void write_json(JsonWriter& w, const CrossRef& v);
void write_json(JsonWriter& w, const LexiconEntry& v);
void write_json(JsonWriter& w, const ForeignConjugationItem& v);
void write_json(JsonWriter& w, const BilingualEntry& v);
void write_json(JsonWriter& w, const PiiScrubResult& v);
void write_json(JsonWriter& w, const VoicePack& v);
void write_json(JsonWriter& w, const DictationStartResult& v);
void write_json(JsonWriter& w, const SpeechPlaybackState& v);
void write_json(JsonWriter& w, const LiveTypingState& v);
void write_json(JsonWriter& w, const ExamStatus& v);
void write_json(JsonWriter& w, const UpdateStatus& v);

// Plain values a command can answer with.
inline void write_json(JsonWriter& w, bool v) { w.boolean(v); }
// Writes the string as a JSON string.
inline void write_json(JsonWriter& w, const std::string& v) { w.string(v); }

// An array holding each item in order, each written by its own overload; this covers vectors of
// records and of strings.
template <class T>
void write_json(JsonWriter& w, const std::vector<T>& items) {
  w.begin_array();
  for (const auto& item : items) write_json(w, item);
  w.end_array();
}

// An absent value becomes JSON null, and a present one is written as the value itself, so an
// optional record becomes either an object or null.
template <class T>
void write_json(JsonWriter& w, const std::optional<T>& v) {
  if (v) {
    write_json(w, *v);
  } else {
    w.null();
  }
}

// Builds the whole JSON text for one value and hands back the writer's buffer.
template <class T>
std::string to_json(const T& v) {
  JsonWriter w;
  write_json(w, v);
  return w.take();
}

}  // namespace lumora
