/*
 * Loads every "--"-separated block of an AT&T table into its own state list, with symbols interned
 * into shared ids. It then walks only the block with the most states, depth first on an explicit
 * frame stack, and passes each accepting path's joined input and output text to the callback.
 */
#include "att.h"

#include <fstream>
#include <unordered_map>
#include <vector>

namespace lumora::lexicon {
namespace {

struct Arc {
  std::uint32_t target;
  std::uint32_t in;   // symbol ids; 0 is epsilon
  std::uint32_t out;
};

struct Section {
  std::vector<std::vector<Arc>> arcs;
  std::vector<bool> final_state;
};

class Symbols {
 public:
  // Id 0 is reserved for epsilon, whose name is the empty string, so appending it adds nothing.
  Symbols() { names_.emplace_back(); }
  std::uint32_t id(std::string_view s) {
    if (s == "ε") return 0;
    auto it = ids_.find(std::string(s));
    if (it != ids_.end()) return it->second;
    auto n = static_cast<std::uint32_t>(names_.size());
    names_.emplace_back(s);
    ids_.emplace(names_.back(), n);
    return n;
  }
  const std::string& name(std::uint32_t id) const { return names_[id]; }
  std::size_t size() const { return names_.size(); }

 private:
  std::vector<std::string> names_;
  std::unordered_map<std::string, std::uint32_t> ids_;
};

// Keeps arcs and final_state the same length, covering every state number seen so far.
void grow(Section& s, std::uint32_t state) {
  if (s.arcs.size() <= state) {
    s.arcs.resize(state + 1);
    s.final_state.resize(state + 1, false);
  }
}

}  // namespace

bool for_each_path(const std::string& att_file, const std::unordered_set<std::string>& skip,
                   std::size_t max_symbols,
                   const std::function<void(std::string_view, std::string_view)>& visit) {
  std::ifstream in(att_file, std::ios::binary);
  if (!in) return false;
  Symbols symbols;
  // Lines before the first "--" go to this first section.
  std::vector<Section> sections(1);
  std::string line;
  std::vector<std::string_view> fields;
  while (std::getline(in, line)) {
    if (line == "--") {
      sections.emplace_back();
      continue;
    }
    fields.clear();
    std::size_t start = 0;
    // Using <= also yields the field after a trailing tab, and an empty line gives one empty
    // field.
    while (start <= line.size()) {
      auto tab = line.find('\t', start);
      if (tab == std::string::npos) tab = line.size();
      fields.emplace_back(line.data() + start, tab - start);
      start = tab + 1;
    }
    Section& s = sections.back();
    // Four or more fields are an arc (from, to, input, output; anything further is ignored); a
    // lone number marks a final state.
    if (fields.size() >= 4) {
      auto from = static_cast<std::uint32_t>(std::stoul(std::string(fields[0])));
      auto to = static_cast<std::uint32_t>(std::stoul(std::string(fields[1])));
      grow(s, std::max(from, to));
      s.arcs[from].push_back({to, symbols.id(fields[2]), symbols.id(fields[3])});
    } else if (!fields.empty() && !fields[0].empty()) {
      auto st = static_cast<std::uint32_t>(std::stoul(std::string(fields[0])));
      grow(s, st);
      s.final_state[st] = true;
    }
  }

  std::vector<bool> skipped(symbols.size(), false);
  // Epsilon is never skipped, since the loop starts at id 1.
  for (std::uint32_t i = 1; i < symbols.size(); ++i) skipped[i] = skip.count(symbols.name(i)) > 0;

  // The dictionary proper is the largest section; the others are pattern recognisers
  // (initials, numbers, prefixed abbreviations) whose paths are open-ended.
  const Section* largest = &sections.front();
  // On a tie the earlier section is kept.
  for (const Section& s : sections)
    if (s.arcs.size() > largest->arcs.size()) largest = &s;
  {
    const Section& s = *largest;
    std::vector<bool> on_path(s.arcs.size(), false);
    // Explicit stack of (state, next arc index); the strings grow and shrink with it.
    struct Frame {
      std::uint32_t state;
      std::size_t next;
      std::size_t in_len;
      std::size_t out_len;
    };
    std::vector<Frame> stack;
    std::string in_text, out_text;
    stack.push_back({0, 0, 0, 0});
    on_path[0] = true;
    // An accepting start state yields the empty path.
    if (s.final_state[0]) visit(in_text, out_text);
    while (!stack.empty()) {
      Frame& f = stack.back();
      const auto& arcs = s.arcs[f.state];
      // The stack size is the number of arcs taken plus one, so with max_symbols 3 a frame reached
      // by three arcs is still visited but not expanded; epsilon arcs count too.
      if (f.next >= arcs.size() || stack.size() > max_symbols) {
        on_path[f.state] = false;
        stack.pop_back();
        if (!stack.empty()) {
          in_text.resize(stack.back().in_len);
          out_text.resize(stack.back().out_len);
        }
        continue;
      }
      const Arc& a = arcs[f.next++];
      // Cuts cycles: the target stays marked only until its frame is popped, so it may be reached
      // again along another branch.
      if (skipped[a.in] || on_path[a.target]) continue;
      in_text.resize(f.in_len);
      out_text.resize(f.out_len);
      if (a.in) in_text += symbols.name(a.in);
      if (a.out) out_text += symbols.name(a.out);
      on_path[a.target] = true;
      stack.push_back({a.target, 0, in_text.size(), out_text.size()});
      if (s.final_state[a.target]) visit(in_text, out_text);
    }
  }
  return true;
}

}  // namespace lumora::lexicon
