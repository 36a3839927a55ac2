#pragma once
// The forms a morphological generator can produce, read as (lemma, word class, tag, form).

#include <optional>
#include <string_view>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace lumora::lexicon {

struct GeneratedForm {
  std::string lemma;
  std::string word_class;  // Norwegian class name ("substantiv", "verb", ...)
  std::string gender;      // nouns: "m", "f", "n"; else ""
  std::string name_kind;   // proper nouns: "top", "ant", "cog", "org", "al"
  std::string tag;         // inflection code, or "" for a known form outside the table
  std::string what;        // for tag "": what the form is ("imperativ", "objektsform")
  std::string form;
};

// Reads the `lt-print` dump of a generator (analysis on the input side, word on the output
// side). False when the file cannot be read.
bool read_generator(const std::string& att_file, std::vector<GeneratedForm>& out);

// One reading (input side "lemma<tag>...") of the spelling `form`; nullopt for a reading that
// is no dictionary form.
std::optional<GeneratedForm> parse_analysis(std::string_view reading, std::string_view form);

// Reads the output of the analyser run on one word a line ("^form/reading/reading$"). Readings
// of compounds and guesses are left out. False when the file cannot be read.
bool read_analyser_output(const std::string& file, std::vector<GeneratedForm>& out);

// The analyser's readings of one spelling beyond the forms of known headwords, from the same
// output run with compound analysis: a compound read as first part + last part
// ("hund<n>…<cmp>+møkk<n><m><sg><ind>"), or the spelling read as a lemma of its own.
struct WordReading {
  std::string head;       // first part's lemma; "" for a word read whole
  GeneratedForm last;     // the whole word's reading, or the last part's
};
// Readings of compounds of exactly two parts and whole-word readings whose lemma is the
// spelling itself or one of `lemmas`, by spelling. Participles and guesses are left out.
// False when the file cannot be read.
bool read_word_readings(const std::string& file, std::unordered_map<std::string, std::vector<WordReading>>& out,
                        const std::unordered_set<std::string>& lemmas = {});

// The word classes the analyser gives each of `spellings` read whole (not as a compound),
// participles as adjectives. A spelling the analyser reads only as a compound or not at all
// is missing. False when the file cannot be read.
bool read_whole_word_classes(const std::string& file, const std::unordered_set<std::string>& spellings,
                             std::unordered_map<std::string, std::unordered_set<std::string>>& out);

}  // namespace lumora::lexicon
