/*
 * Merges the per-language bilingual TSV files into the existing rows round-robin, dropping
 * repeated pairs and rewriting each conjugation JSON array as "label=form[=transliteration]" text.
 * It also fills missing English pronunciations from dictionary entries, preferring one of the
 * row's word class.
 */
#include "bilingual.h"

#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <utility>

namespace lumora::lexicon {

const std::vector<std::string> kWrittenBilingualLanguages = {
    "en", "de", "es", "fr", "ar", "uk", "ru", "th", "tr", "pl", "so", "fa", "vi", "ku", "ti", "lt", "it", "pt"};

void append_written_bilingual(std::vector<TsvRow>& rows, const std::string& folder) {
  std::vector<std::pair<std::string, std::vector<TsvRow>>> per_lang;
  for (const auto& lang : kWrittenBilingualLanguages) {
    auto file = read_tsv(folder + "/" + lang + ".tsv");
    if (!file.empty()) per_lang.emplace_back(lang, std::move(file));
  }
  std::set<std::string> seen;
  for (const auto& r : rows) seen.insert(r.at("source_word") + "\t" + r.at("target_lang") + "\t" + r.at("translation"));
  // Round i takes row i from each file in list order; with en holding three rows and de one, the
  // order is en0, de0, en1, en2. The first round with no row left ends the loop.
  for (std::size_t i = 0;; ++i) {
    bool any = false;
    for (auto& [lang, file] : per_lang) {
      if (i >= file.size()) continue;
      any = true;
      TsvRow row = file[i];
      row["source_lang"] = "no";
      row["target_lang"] = lang;
      // Rows already present and earlier rows win; the key joins word, language and translation
      // with tabs.
      if (!seen.insert(row["source_word"] + "\t" + lang + "\t" + row["translation"]).second) continue;
      // The table reader takes "label=form=pronunciation" rows split by " | ".
      std::string table;
      // Parsing runs with exceptions off, so invalid JSON or a non-array leaves the column empty.
      auto parsed = nlohmann::json::parse(row["conjugations"], nullptr, false);
      if (parsed.is_array()) {
        for (const auto& item : parsed) {
          // Items without a string label and form are dropped; transliteration is an optional
          // third part.
          if (!item.is_object() || !item.contains("label") || !item.contains("form")) continue;
          if (!item["label"].is_string() || !item["form"].is_string()) continue;
          if (!table.empty()) table += " | ";
          table += item["label"].get<std::string>() + "=" + item["form"].get<std::string>();
          if (item.contains("transliteration") && item["transliteration"].is_string())
            table += "=" + item["transliteration"].get<std::string>();
        }
      }
      row["conjugations"] = table;
      rows.push_back(std::move(row));
    }
    if (!any) break;
  }
}

void fill_english_pronunciations(std::vector<BilingualRow>& rows, const std::vector<EnglishEntry>& english,
                                 const std::function<std::string(const std::string&)>& class_of) {
  // English word -> (Norwegian class, pronunciation) in dictionary order.
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> ipa;
  for (const auto& e : english)
    if (!e.ipa.empty()) ipa[e.english].emplace_back(class_of(e.pos), e.ipa);
  for (auto& b : rows) {
    if (b.target_lang != "en" || b.source_lang != "no" || !b.transliteration.empty()) continue;
    auto it = ipa.find(b.translation);
    if (it == ipa.end()) continue;
    // "verb (sterkt / uregelrett)" and "substantiv (m)" are a verb and a noun.
    std::string cls = b.word_class.substr(0, b.word_class.find(' '));
    // The first entry is the fallback; the first entry of the row's class replaces it.
    b.transliteration = it->second.front().second;
    for (const auto& [c, p] : it->second)
      if (c == cls) {
        b.transliteration = p;
        break;
      }
  }
}

}  // namespace lumora::lexicon
