/*
 * Removes readings and misfiled spellings named in drop lists. `read_drop_lists` turns the
 * `readings*` and `links*` TSV files of a folder into sets of tab-joined keys. `keep_readings`
 * checks each headword against those keys and against imperatives of written verbs, giving a
 * parallel keep flag. `drop_links` then erases matching forms in place.
 */
#include "junk.h"

#include <algorithm>
#include <filesystem>
#include <unordered_set>

#include "core/unicode.h"
#include "sources.h"

namespace lumora::lexicon {

namespace {

// Tab-joined language, word and class: the layout the `written` set in `keep_readings` uses too,
// so lookups on either side must build keys the same way.
std::string key(const std::string& a, const std::string& b, const std::string& c) { return a + "\t" + b + "\t" + c; }

std::string language_of(TsvRow& r) {
  const std::string& l = r["language"];
  // An empty or absent language column counts as Bokmål ("nob").
  return l.empty() ? "nob" : l;
}

}  // namespace

DropLists read_drop_lists(const std::string& dir) {
  DropLists out;
  if (!std::filesystem::is_directory(dir)) return out;
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().extension() == ".tsv") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    const std::string name = path.filename().string();
    // `rfind(prefix, 0) == 0` is a prefix test; a file named neither `links…` nor `readings…` is
    // skipped.
    const bool links = name.rfind("links", 0) == 0;
    if (!links && name.rfind("readings", 0) != 0) continue;
    for (auto& r : read_tsv(path.string())) {
      // Only the form is lower-cased; headword and class stay as written and so must match the
      // headword exactly.
      if (links && !r["form"].empty() && !r["headword"].empty())
        out.links.insert(key(language_of(r), unicode::to_lower(r["form"]), r["headword"]) + "\t" + r["word_class"]);
      else if (!links && !r["word"].empty() && !r["word_class"].empty())
        out.readings.insert(key(language_of(r), r["word"], r["word_class"]));
    }
  }
  return out;
}

std::vector<bool> keep_readings(const std::vector<Headword>& words, const DropLists& lists,
                                const std::set<std::string>& written) {
  // Imperatives of written verbs, per standard.
  std::unordered_set<std::string> imperatives;
  for (const auto& h : words) {
    // Only verbs with a written article supply imperatives.
    if (h.word_class != "verb" || !written.count(key(h.language, h.word, h.word_class))) continue;
    for (const auto& f : h.forms)
      if (f.tag == "imp" || f.what == "imperativ") imperatives.insert(h.language + "\t" + unicode::to_lower(f.form));
  }
  std::vector<bool> keep(words.size(), true);
  for (std::size_t i = 0; i < words.size(); ++i) {
    const Headword& h = words[i];
    const std::string k = key(h.language, h.word, h.word_class);
    // A written reading is skipped before either drop rule, so it stays even when a list names it.
    if (written.count(k)) continue;
    if (lists.readings.count(k)) keep[i] = false;
    else if (h.word_class == "substantiv" && h.gender.empty() && imperatives.count(h.language + "\t" + h.word))
      keep[i] = false;
  }
  return keep;
}

std::size_t drop_links(std::vector<Headword>& words, const DropLists& lists) {
  std::size_t dropped = 0;
  for (auto& h : words) {
    const std::string tail = "\t" + h.word + "\t" + h.word_class;
    auto& forms = h.forms;
    for (auto it = forms.begin(); it != forms.end();) {
      if (lists.links.count(h.language + "\t" + unicode::to_lower(it->form) + tail)) {
        // `erase` returns the next element, so the iterator advances only in the else branch.
        it = forms.erase(it);
        ++dropped;
      } else {
        ++it;
      }
    }
  }
  return dropped;
}

}  // namespace lumora::lexicon
