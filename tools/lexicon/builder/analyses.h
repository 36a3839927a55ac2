#pragma once
// The forms a morphological generator can produce, read as (lemma, word class, tag, form).

#include <optional>
#include <string>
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

}  // namespace lumora::lexicon
