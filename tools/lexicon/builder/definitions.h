#pragma once
// Composed definitions for the headwords that have no written article: plain Bokmål built from
// what the data knows (the parts of a compound and the meaning of its last part, the English
// translation, synonyms of the same word class, the other standard's spelling), never only the
// word class.

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace lumora::lexicon {

// Said when the data knows nothing but the word class.
inline constexpr const char* kNoExplanation = "Ordet står i ordlista, men har ingen forklaring ennå.";

// The word classes a spelling has as a headword of one standard.
using ClassesOf = std::function<const std::set<std::string>*(const std::string& word)>;

// The thesaurus meanings that belong to `word_class`: each meaning goes to the class, among
// the ones `word` has, that most of its one-word synonyms have (a meaning no synonym tells
// about goes to the word's only content class, or nowhere). Within a meaning, a one-word
// synonym known only in other classes is left out. At most `max` synonyms, single words or
// two-word phrases without the thesaurus's bracketed remarks.
std::vector<std::string> class_synonyms(const std::string& word, const std::string& word_class,
                                        const std::vector<std::vector<std::string>>& meanings,
                                        const ClassesOf& classes_of, std::size_t max);

struct CompoundParts {
  std::string head, tail;
};

// The shortest last part of `word` that is a headword of the same class, with a first part of
// at least three letters that is a headword of a content class itself (or is one followed by
// the joining "s" or "e"). A noun in -ing/-ning/-sel or a participle in -ende whose verb is a
// headword is a derivation and gets no parts. `is_headword(word, cls)` answers for the word's own standard.
// `is_verb(word)` answers whether a verb of that spelling is a headword at all.
// "skap" and "bar" after a word that is no noun end a derivation ("djervskap", "stillbar"),
// not a compound of a cupboard or a bar.
bool derivation_suffix(const std::string& tail, bool head_is_noun);

std::optional<CompoundParts> compound_parts(const std::string& word, const std::string& word_class,
                                            const std::function<bool(const std::string&, const std::string&)>& is_headword,
                                            const std::function<bool(const std::string&)>& is_verb);

struct ArticleFacts {
  std::string word_class;
  std::string gender;        // "hankjønn", ... or ""
  std::string name_kind;     // "stedsnavn", ... or ""
  std::optional<CompoundParts> parts;
  std::vector<std::string> english;
  std::vector<std::string> synonyms;
  std::string other_label;   // "Nynorsk" / "Bokmål"
  std::vector<std::string> other_forms;
};

// "1. substantiv, hankjønn. Sammensatt av «hus» og «vegg». Engelsk: … . Liknende ord:
// … . Nynorsk: … ." — or, with nothing known beyond the class, the class and kNoExplanation.
std::string compose_definition(const ArticleFacts& facts);

}  // namespace lumora::lexicon
