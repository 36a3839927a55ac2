/*
 * Reads the builder's raw sources into plain containers: frequency and word lists, a thesaurus
 * .dat file, dictd dictionaries (English–Norwegian and Nynorsk–Bokmål) and tab-separated tables,
 * including the folder of written articles. Every file is read in binary, one line at a time, with
 * a trailing carriage return dropped. Latin-1 inputs are converted to UTF-8 as they are read. A
 * file that cannot be opened reads as nothing, so callers get empty results rather than errors.
 * The dictd readers walk the index and cut each entry out of the whole data file.
 */
#include "sources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace lumora::lexicon {
namespace {

std::string read_file(const std::string& path) {
  // A stream that fails to open yields an empty string here rather than an error.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<std::string> read_lines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    // getline already drops '\n'; removing '\r' lets files with CRLF line ends read the same.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  return lines;
}

// dictd's index numbers: base64 digits, most significant first.
std::uint64_t dictd_number(const std::string& s) {
  static const std::string digits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  // Example: "BA" gives 1 * 64 + 0 = 64. Any character outside the alphabet makes the whole number
  // 0.
  std::uint64_t v = 0;
  for (char c : s) {
    auto p = digits.find(c);
    if (p == std::string::npos) return 0;
    v = v * 64 + p;
  }
  return v;
}

// The entries of a dictd file in index order, skipping the database's own "00database" notes.
std::vector<std::string> dictd_entries(const std::string& dict, const std::string& index) {
  std::string data = read_file(dict);
  std::vector<std::string> out;
  for (const auto& line : read_lines(index)) {
    auto cells = split(line, '\t');
    // Lines with fewer than three cells are skipped, as are headwords starting with "00database"
    // or "00-".
    if (cells.size() < 3 || cells[0].rfind("00database", 0) == 0 || cells[0].rfind("00-", 0) == 0)
      continue;
    auto off = dictd_number(cells[1]);
    auto len = dictd_number(cells[2]);
    // An entry whose offset plus length runs past the end of the data is dropped.
    if (off + len > data.size()) continue;
    out.push_back(data.substr(off, len));
  }
  return out;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// "2. hjem, heim" -> "hjem, heim"; "hus 2." -> "hus" and true (a new sense starts after it).
std::string strip_sense_numbers(std::string line, bool& trailing_number) {
  line = trim_ascii(line);
  // Examples: "2. hjem, heim": one leading digit, then '.', gives "hjem, heim". "hus 2.": digits
  // back from the final '.' start after a space, so trailing_number is set and "hus" is returned.
  // "v." is kept, since no digit precedes the dot. "3." alone becomes "" through the leading
  // strip.
  std::size_t i = 0;
  while (i < line.size() && is_digit(line[i])) ++i;
  if (i > 0 && i < line.size() && line[i] == '.') line = trim_ascii(line.substr(i + 1));
  trailing_number = false;
  // A line that is only "3." has lost its translation.
  if (!line.empty() && line.back() == '.') {
    std::size_t j = line.size() - 1;
    std::size_t k = j;
    while (k > 0 && is_digit(line[k - 1])) --k;
    if (k < j && (k == 0 || line[k - 1] == ' ')) {
      trailing_number = true;
      line = trim_ascii(line.substr(0, k));
    }
  }
  return line;
}

}  // namespace

std::string latin1_to_utf8(const std::string& s) {
  std::string out;
  out.reserve(s.size() + 8);
  // Each byte of 0x80 or above becomes two UTF-8 bytes, e.g. Latin-1 0xE5 (å) becomes 0xC3 0xA5.
  // Bytes below 0x80 are copied unchanged.
  for (unsigned char c : s) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // Empty fields are kept: "a\t\tb" gives three cells, and "" gives one empty cell.
  while (true) {
    auto p = s.find(sep, start);
    if (p == std::string::npos) {
      out.push_back(s.substr(start));
      return out;
    }
    out.push_back(s.substr(start, p - start));
    start = p + 1;
  }
}

std::string trim_ascii(const std::string& s) {
  std::size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r' || s[a] == '\n')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r' || s[b - 1] == '\n')) --b;
  return s.substr(a, b - a);
}

std::vector<FrequencyEntry> read_frequency_list(const std::string& path) {
  std::vector<FrequencyEntry> out;
  for (const auto& line : read_lines(path)) {
    // The count follows the last space, so a form may itself contain spaces: "i dag 120" gives
    // form "i dag" and count 120. A non-numeric count reads as 0.
    auto sp = line.rfind(' ');
    if (sp == std::string::npos || sp == 0) continue;
    FrequencyEntry e;
    e.form = line.substr(0, sp);
    e.count = std::strtoull(line.c_str() + sp + 1, nullptr, 10);
    out.push_back(std::move(e));
  }
  return out;
}

std::set<std::string> read_word_list(const std::string& path) {
  std::set<std::string> out;
  for (const auto& line : read_lines(path)) {
    auto w = trim_ascii(line);
    // The word list is assumed to be Latin-1. Duplicates merge and the set comes back sorted.
    if (!w.empty()) out.insert(latin1_to_utf8(w));
  }
  return out;
}

std::map<std::string, std::vector<std::vector<std::string>>> read_thesaurus_meanings(const std::string& dat_path) {
  std::map<std::string, std::vector<std::vector<std::string>>> out;
  auto lines = read_lines(dat_path);
  if (lines.empty()) return out;
  // The first line names the encoding. If it mentions "8859", every later line is converted from
  // Latin-1.
  bool latin1 = lines[0].find("8859") != std::string::npos;
  std::size_t i = 1;
  while (i < lines.size()) {
    auto head = split(latin1 ? latin1_to_utf8(lines[i]) : lines[i], '|');
    ++i;
    if (head.size() < 2) continue;
    // A head line "word|n" is followed by n meaning lines. Reading stops early at the end of the
    // file.
    std::size_t meanings = std::strtoul(head[1].c_str(), nullptr, 10);
    // The entry is created even when no meaning yields synonyms. A headword that repeats gets its
    // meanings appended.
    auto& entry = out[head[0]];
    for (std::size_t m = 0; m < meanings && i < lines.size(); ++m, ++i) {
      auto cells = split(latin1 ? latin1_to_utf8(lines[i]) : lines[i], '|');
      std::vector<std::string> syns;
      // The first cell of each meaning line is skipped. Synonyms equal to the headword, and
      // repeats within the meaning, are dropped.
      for (std::size_t c = 1; c < cells.size(); ++c) {
        auto s = trim_ascii(cells[c]);
        if (s.empty() || s == head[0]) continue;
        if (std::find(syns.begin(), syns.end(), s) == syns.end()) syns.push_back(s);
      }
      if (!syns.empty()) entry.push_back(std::move(syns));
    }
  }
  return out;
}

std::map<std::string, std::vector<std::string>> read_thesaurus(const std::string& dat_path) {
  std::map<std::string, std::vector<std::string>> out;
  // Flattens the meanings in order, keeping the first occurrence of each synonym across all of
  // them.
  for (const auto& [word, meanings] : read_thesaurus_meanings(dat_path)) {
    auto& syns = out[word];
    for (const auto& m : meanings)
      for (const auto& s : m)
        if (std::find(syns.begin(), syns.end(), s) == syns.end()) syns.push_back(s);
  }
  return out;
}

std::vector<EnglishEntry> read_english_norwegian(const std::string& dict, const std::string& index) {
  std::vector<EnglishEntry> out;
  for (const auto& text : dictd_entries(dict, index)) {
    auto lines = split(text, '\n');
    while (!lines.empty() && trim_ascii(lines.back()).empty()) lines.pop_back();
    if (lines.size() < 2) continue;
    EnglishEntry e;
    // Header: "house //haʊs// //hʌʊs// <n>"
    std::string head = lines[0];
    // For "house //haʊs// //hʌʊs// <n>", pos becomes "n" and head becomes "house //haʊs//
    // //hʌʊs//".
    auto lt = head.rfind(" <");
    if (lt != std::string::npos && head.back() == '>') {
      e.pos = head.substr(lt + 2, head.size() - lt - 3);
      head = head.substr(0, lt);
    }
    auto slash = head.find(" /");
    if (slash != std::string::npos) {
      std::string prons = head.substr(slash + 1);
      head = head.substr(0, slash);
      // a skips the leading slashes and b stops at the next one, so only the first pronunciation
      // ("haʊs") is kept.
      std::size_t a = prons.find_first_not_of('/');
      if (a != std::string::npos) {
        std::size_t b = prons.find('/', a);
        e.ipa = trim_ascii(prons.substr(a, b == std::string::npos ? std::string::npos : b - a));
      }
    }
    e.english = trim_ascii(head);
    // Then translation lines and English gloss lines alternate.
    bool expect_translation = true;
    for (std::size_t i = 1; i < lines.size(); ++i) {
      if (!expect_translation) {
        expect_translation = true;
        continue;
      }
      bool trailing = false;
      std::string t = strip_sense_numbers(lines[i], trailing);
      for (auto& w : split(t, ',')) {
        auto x = trim_ascii(w);
        if (x.empty()) continue;
        bool seen = false;
        for (const auto& y : e.norwegian) seen = seen || y == x;
        if (!seen) e.norwegian.push_back(x);
      }
      expect_translation = false;
      (void)trailing;  // the next line is then the gloss of the new, untranslated sense
    }
    if (!e.english.empty() && !e.norwegian.empty()) out.push_back(std::move(e));
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> read_nynorsk_bokmal(const std::string& dict,
                                                                     const std::string& index) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& text : dictd_entries(dict, index)) {
    auto lines = split(text, '\n');
    if (lines.size() < 2) continue;
    auto nn = trim_ascii(lines[0]);
    // Every comma-separated word on every later line pairs with the first line's headword.
    // Repeated pairs are not removed.
    for (std::size_t i = 1; i < lines.size(); ++i) {
      for (auto& w : split(lines[i], ',')) {
        auto nb = trim_ascii(w);
        if (!nn.empty() && !nb.empty()) out.emplace_back(nn, nb);
      }
    }
  }
  return out;
}

std::vector<TsvRow> read_tsv(const std::string& path) {
  std::vector<TsvRow> rows;
  std::vector<std::string> header;
  for (const auto& line : read_lines(path)) {
    if (line.empty() || line[0] == '#') continue;
    auto cells = split(line, '\t');
    // The first non-empty, non-'#' line is the header. Missing trailing cells become "", and cells
    // beyond the header are ignored.
    if (header.empty()) {
      header = cells;
      continue;
    }
    TsvRow row;
    for (std::size_t i = 0; i < header.size(); ++i) row[header[i]] = i < cells.size() ? cells[i] : "";
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<std::string> split_list(const std::string& s, const std::string& sep) {
  std::vector<std::string> out;
  if (trim_ascii(s).empty()) return out;
  std::size_t start = 0;
  while (true) {
    // The separator may be several characters. Items are trimmed and empty ones dropped: "x |  |
    // y" with " | " gives "x" and "y".
    auto p = s.find(sep, start);
    auto item = trim_ascii(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
    if (!item.empty()) out.push_back(item);
    if (p == std::string::npos) break;
    start = p + sep.size();
  }
  return out;
}

std::vector<TsvRow> read_written_articles(const std::string& folder, const std::string& language) {
  std::vector<std::string> files;
  std::error_code ec;
  // A missing folder sets `ec` instead of throwing, so the result is empty.
  for (const auto& e : std::filesystem::directory_iterator(folder, ec))
    if (e.path().extension() == ".tsv") files.push_back(e.path().string());
  std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
    // Named words first, then the bands from the top of the frequency list, then the later ones.
    auto rank = [](const std::string& f) {
      auto name = std::filesystem::path(f).filename().string();
      return name.rfind("named", 0) == 0 ? 0 : name.rfind("band", 0) == 0 ? 1 : 2;
    };
    // Files named "named…" come first, then "band…", then the rest, each group ordered by path.
    // The earliest file wins a duplicate word and class pair.
    return std::make_pair(rank(a), a) < std::make_pair(rank(b), b);
  });
  std::vector<TsvRow> out;
  std::set<std::string> seen;
  for (const auto& f : files) {
    for (auto row : read_tsv(f)) {
      const std::string word = row["word"], cls = row["word_class"];
      if (word.empty() || cls.empty() || row["definition"].empty()) continue;
      if (!seen.insert(word + "\t" + cls).second) continue;
      std::string numbered;
      int n = 0;
      // " | "-separated senses become numbered lines: "a | b" becomes "1. a\n2. b".
      for (const auto& sense : split_list(row["definition"], " | ")) {
        if (sense.empty()) continue;
        if (n) numbered += "\n";
        numbered += std::to_string(++n) + ". " + sense;
      }
      row["definition"] = numbered;
      row["language"] = language;
      out.push_back(std::move(row));
    }
  }
  return out;
}

}  // namespace lumora::lexicon
