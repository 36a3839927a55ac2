#include "spellcheck/spelling_branch.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

#include "core/unicode.h"

namespace lumora::spellcheck {

namespace {

// File layout, all numbers 32-bit little-endian:
//   header: "LUMTRIE\0", format version, lexicon stamp, nodes, edges, terms, ids
//   nodes + 1 x {first edge, term or kNoTerm}   (the last entry closes the edge ranges)
//   edges     x {code point, child node}        (sorted by code point within a node)
//   terms + 1 x {first id, best rank}           (the last entry closes the id ranges)
//   ids       x lemma id
// Nodes lie in depth-first order, so one walk reads neighbouring pages, and every child comes
// after its parent. The stamp is also written into the lexicon (its user_version), so a trie
// is used only beside the lexicon it was built from.
constexpr char kMagic[8] = {'L', 'U', 'M', 'T', 'R', 'I', 'E', '\0'};
constexpr std::uint32_t kFormatVersion = 2;
constexpr std::size_t kHeader = 32;
constexpr std::uint32_t kNoTerm = 0xFFFFFFFFu;
// Longer queries are no typos of a word; their rows would not fit the distance table either.
constexpr std::size_t kMaxQuery = 64;
// The deepest node a walk enters: the longest query plus the largest bound.
constexpr std::size_t kMaxDepth = kMaxQuery + 2;
// Nodes one walk may visit. A walk of the shipped trie visits a few thousand; a damaged file
// whose nodes share children could make the number explode, so the walk stops here.
constexpr std::size_t kMaxVisits = 200000;

// The lexicon's user_version, at byte 60 of an SQLite file (big-endian).
constexpr std::size_t kSqliteHeader = 100;
constexpr std::size_t kUserVersionAt = 60;

std::uint32_t read32(const unsigned char* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

void put32(std::string& out, std::uint32_t v) {
  char b[4];
  std::memcpy(b, &v, 4);
  out.append(b, 4);
}

struct Word {
  std::u32string text;
  std::vector<std::uint32_t> ids;
  std::uint32_t best_rank = 0xFFFFFFFFu;
};

struct Builder {
  const std::vector<Word>& words;
  std::vector<std::uint32_t> node_edge, node_term;
  std::vector<std::uint32_t> edge_cp, edge_child;

  // Builds the node for words[begin, end), which share their first `depth` characters.
  std::uint32_t build(std::size_t begin, std::size_t end, std::size_t depth) {
    const auto node = static_cast<std::uint32_t>(node_edge.size());
    node_edge.push_back(static_cast<std::uint32_t>(edge_cp.size()));
    node_term.push_back(kNoTerm);
    std::size_t i = begin;
    if (i < end && words[i].text.size() == depth) node_term[node] = static_cast<std::uint32_t>(i++);
    // Reserve this node's edges together, then fill in each child as it is built.
    std::vector<std::pair<std::size_t, std::size_t>> groups;
    while (i < end) {
      std::size_t j = i + 1;
      while (j < end && words[j].text[depth] == words[i].text[depth]) ++j;
      groups.emplace_back(i, j);
      i = j;
    }
    const std::size_t first = edge_cp.size();
    for (const auto& [b, e] : groups) {
      (void)e;
      edge_cp.push_back(words[b].text[depth]);
      edge_child.push_back(0);
    }
    for (std::size_t g = 0; g < groups.size(); ++g)
      edge_child[first + g] = build(groups[g].first, groups[g].second, depth + 1);
    return node;
  }
};

// FNV-1a over the trie's body: the same words, ids and ranks give the same stamp. Never 0,
// the user_version of a lexicon that no trie was built for.
std::uint32_t content_stamp(std::string_view body) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : body) h = (h ^ c) * 16777619u;
  return h == 0 ? 1 : h;
}

bool stamp_lexicon(sqlite3* db, std::uint32_t stamp, std::string& error) {
  // PRAGMA takes no bound parameters; the number is ours, not outside text.
  const std::string sql = "PRAGMA user_version = " + std::to_string(static_cast<std::int32_t>(stamp));
  char* msg = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg) == SQLITE_OK) return true;
  error = msg ? msg : "user_version";
  sqlite3_free(msg);
  return false;
}

// Opens `path` for reading only if it is a regular file: a FIFO would block the open, and a
// device or folder is no file of ours. -1 with `why` set otherwise.
int open_regular(const std::filesystem::path& path, struct stat& st, std::string& why) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    why = errno == ENOENT || errno == ENOTDIR ? "finnes ikke" : std::string("kan ikke leses: ") + std::strerror(errno);
    return -1;
  }
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    why = "er ikke en vanlig fil";
    return -1;
  }
  return fd;
}

}  // namespace

std::optional<std::uint32_t> lexicon_stamp(const std::filesystem::path& lexicon) {
  struct stat st {};
  std::string why;
  const int fd = open_regular(lexicon, st, why);
  if (fd < 0) return std::nullopt;
  unsigned char h[kSqliteHeader];
  const ssize_t n = ::pread(fd, h, sizeof h, 0);
  ::close(fd);
  if (n != static_cast<ssize_t>(sizeof h) || std::memcmp(h, "SQLite format 3", 16) != 0) return std::nullopt;
  const unsigned char* v = h + kUserVersionAt;
  return (std::uint32_t{v[0]} << 24) | (std::uint32_t{v[1]} << 16) | (std::uint32_t{v[2]} << 8) | std::uint32_t{v[3]};
}

std::filesystem::path spelling_index_path(const std::filesystem::path& lexicon) {
  auto p = lexicon;
  p.replace_extension(".trie");
  return p;
}

bool write_spelling_index(sqlite3* db, const std::filesystem::path& out, std::string& error) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT id, word, frequency_rank FROM lemmata", -1, &s, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    return false;
  }
  std::map<std::u32string, Word> by_text;
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    if (sqlite3_column_type(s, 0) != SQLITE_INTEGER || sqlite3_column_type(s, 1) != SQLITE_TEXT) continue;
    const auto id = sqlite3_column_int64(s, 0);
    if (id < 0 || id > 0xFFFFFFFFll) continue;
    const std::string word(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)),
                           static_cast<std::size_t>(sqlite3_column_bytes(s, 1)));
    auto text = unicode::decode(unicode::to_lower(word));
    if (text.empty() || text.size() > kMaxQuery + 2) continue;
    const auto rank = sqlite3_column_type(s, 2) == SQLITE_INTEGER
                          ? static_cast<std::uint32_t>(std::clamp<sqlite3_int64>(sqlite3_column_int64(s, 2), 0, 0xFFFFFFFEll))
                          : 0xFFFFFFFEu;
    Word& w = by_text[text];
    if (w.text.empty()) w.text = std::move(text);
    w.ids.push_back(static_cast<std::uint32_t>(id));
    w.best_rank = std::min(w.best_rank, rank);
  }
  const bool ok = rc == SQLITE_DONE;
  if (!ok) error = sqlite3_errmsg(db);
  sqlite3_finalize(s);
  if (!ok) return false;

  std::vector<Word> words;
  words.reserve(by_text.size());
  for (auto& [k, w] : by_text) words.push_back(std::move(w));
  // The root stands for the empty word, which no headword is.
  Builder b{words, {}, {}, {}, {}};
  b.build(0, words.size(), 0);

  std::string bytes(kHeader, '\0');
  std::uint32_t id_count = 0;
  for (const auto& w : words) id_count += static_cast<std::uint32_t>(w.ids.size());
  for (std::size_t i = 0; i < b.node_edge.size(); ++i) {
    put32(bytes, b.node_edge[i]);
    put32(bytes, b.node_term[i]);
  }
  put32(bytes, static_cast<std::uint32_t>(b.edge_cp.size()));
  put32(bytes, kNoTerm);
  for (std::size_t i = 0; i < b.edge_cp.size(); ++i) {
    put32(bytes, b.edge_cp[i]);
    put32(bytes, b.edge_child[i]);
  }
  std::uint32_t next_id = 0;
  for (const auto& w : words) {
    put32(bytes, next_id);
    put32(bytes, w.best_rank);
    next_id += static_cast<std::uint32_t>(w.ids.size());
  }
  put32(bytes, next_id);
  put32(bytes, 0);
  for (const auto& w : words)
    for (auto id : w.ids) put32(bytes, id);

  const std::uint32_t stamp = content_stamp(std::string_view(bytes).substr(kHeader));
  std::string header(kMagic, sizeof kMagic);
  put32(header, kFormatVersion);
  put32(header, stamp);
  put32(header, static_cast<std::uint32_t>(b.node_edge.size()));
  put32(header, static_cast<std::uint32_t>(b.edge_cp.size()));
  put32(header, static_cast<std::uint32_t>(words.size()));
  put32(header, id_count);
  bytes.replace(0, kHeader, header);
  if (!stamp_lexicon(db, stamp, error)) return false;

  auto tmp = out;
  tmp += ".tmp";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) {
    error = "kan ikke skrive " + tmp.string();
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  const bool closed = std::fclose(f) == 0;
  std::error_code ec;
  if (!written || !closed) {
    std::filesystem::remove(tmp, ec);
    error = "kan ikke skrive " + tmp.string();
    return false;
  }
  std::filesystem::rename(tmp, out, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  return true;
}

SpellingIndex::~SpellingIndex() {
  if (data_) munmap(const_cast<unsigned char*>(data_), size_);
}

OpenedIndex SpellingIndex::open(const std::filesystem::path& path, std::optional<std::uint32_t> lexicon_stamp) {
  OpenedIndex out;
  struct stat st {};
  const int fd = open_regular(path, st, out.problem);
  if (fd < 0) return out;
  if (st.st_size < static_cast<off_t>(kHeader)) {
    ::close(fd);
    out.problem = "er for kort til å være et stavetre";
    return out;
  }
  const auto size = static_cast<std::size_t>(st.st_size);
  void* m = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (m == MAP_FAILED) {
    out.problem = std::string("kan ikke leses: ") + std::strerror(errno);
    return out;
  }
  std::unique_ptr<SpellingIndex> ix(new SpellingIndex());
  ix->data_ = static_cast<const unsigned char*>(m);
  ix->size_ = size;
  const unsigned char* p = ix->data_;
  if (std::memcmp(p, "LUMTRIE1", 8) == 0) {  // the first format, without version or stamp
    out.problem = "har formatversjon 1, ventet " + std::to_string(kFormatVersion);
    return out;
  }
  if (std::memcmp(p, kMagic, sizeof kMagic) != 0) {
    out.problem = "er ikke et stavetre";
    return out;
  }
  if (const auto version = read32(p + 8); version != kFormatVersion) {
    out.problem = "har formatversjon " + std::to_string(version) + ", ventet " + std::to_string(kFormatVersion);
    return out;
  }
  if (lexicon_stamp && read32(p + 12) != *lexicon_stamp) {
    out.problem = "er bygd for en annen ordbok";
    return out;
  }
  ix->nodes_ = read32(p + 16);
  ix->edges_ = read32(p + 20);
  ix->terms_ = read32(p + 24);
  ix->ids_ = read32(p + 28);
  const std::uint64_t want = kHeader + 8ull * (ix->nodes_ + 1ull) + 8ull * ix->edges_ + 8ull * (ix->terms_ + 1ull) +
                             4ull * ix->ids_;
  if (want != size || ix->nodes_ == 0) {
    out.problem = "er skadet: størrelsen stemmer ikke med innholdet";
    return out;
  }
  ix->node_at_ = p + kHeader;
  ix->edge_at_ = ix->node_at_ + 8ull * (ix->nodes_ + 1ull);
  ix->term_at_ = ix->edge_at_ + 8ull * ix->edges_;
  ix->id_at_ = ix->term_at_ + 8ull * (ix->terms_ + 1ull);
  // The closing entries end the last ranges exactly where the tables end.
  if (read32(ix->node_at_ + 8ull * ix->nodes_) != ix->edges_ || read32(ix->term_at_ + 8ull * ix->terms_) != ix->ids_) {
    out.problem = "er skadet: tabellene slutter feil";
    return out;
  }
  out.index = std::move(ix);
  return out;
}

std::size_t SpellingIndex::resident_bytes() const {
  const long page = sysconf(_SC_PAGESIZE);
  if (page <= 0 || !data_) return 0;
  std::vector<unsigned char> pages((size_ + static_cast<std::size_t>(page) - 1) / static_cast<std::size_t>(page));
  if (mincore(const_cast<unsigned char*>(data_), size_, pages.data()) != 0) return 0;
  std::size_t in = 0;
  for (auto p : pages) in += p & 1;
  return in * static_cast<std::size_t>(page);
}

struct TrieWalk {
  const SpellingIndex& ix;
  std::u32string_view q;
  std::uint32_t bound;
  std::vector<std::vector<std::uint8_t>> rows;
  std::vector<char32_t> path;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> found;  // (distance, term)

  std::size_t visits = 0;

  // Only edges that keep the file's own order are followed: code points rising within a node,
  // each child after its parent. So no path can come back to a node, and no node can hold the
  // same character twice.
  void children(std::uint32_t node, std::size_t depth) {
    if (node >= ix.nodes_) return;
    const std::uint32_t begin = read32(ix.node_at_ + 8ull * node);
    const std::uint32_t end = read32(ix.node_at_ + 8ull * (node + 1ull));
    if (begin > end || end > ix.edges_) return;
    char32_t previous = 0;
    for (std::uint32_t e = begin; e < end; ++e) {
      const char32_t c = read32(ix.edge_at_ + 8ull * e);
      const std::uint32_t child = read32(ix.edge_at_ + 8ull * e + 4);
      if ((e > begin && c <= previous) || child <= node) return;
      previous = c;
      visit(child, depth + 1, c);
    }
  }

  // The node at `depth`, reached by character `c`.
  void visit(std::uint32_t node, std::size_t depth, char32_t c) {
    if (node >= ix.nodes_ || depth > q.size() + bound || depth > kMaxDepth || ++visits > kMaxVisits) return;
    const std::size_t m = q.size();
    if (rows.size() <= depth) rows.resize(depth + 1, std::vector<std::uint8_t>(m + 1));
    if (path.size() < depth) path.resize(depth);
    path[depth - 1] = c;
    auto& row = rows[depth];
    const auto& up = rows[depth - 1];
    row[0] = static_cast<std::uint8_t>(std::min<std::size_t>(depth, 255));
    std::uint8_t best = row[0];
    for (std::size_t j = 1; j <= m; ++j) {
      const std::uint8_t cost = q[j - 1] == c ? 0 : 1;
      std::uint8_t v = std::min<std::uint8_t>(up[j] + 1, row[j - 1] + 1);
      v = std::min<std::uint8_t>(v, up[j - 1] + cost);
      if (depth >= 2 && j >= 2 && q[j - 1] == path[depth - 2] && q[j - 2] == c)
        v = std::min<std::uint8_t>(v, rows[depth - 2][j - 2] + 1);
      row[j] = v;
      best = std::min(best, v);
    }
    const std::uint32_t term = read32(ix.node_at_ + 8ull * node + 4);
    if (term != kNoTerm && term < ix.terms_ && row[m] <= bound) found.emplace_back(row[m], term);
    if (best <= bound) children(node, depth);
  }
};

std::vector<SpellingHit> SpellingIndex::near(std::u32string_view query, std::uint32_t bound, std::size_t cap) const {
  std::vector<SpellingHit> out;
  if (query.empty() || query.size() > kMaxQuery || cap == 0) return out;
  TrieWalk w{*this, query, bound, {}, {}, {}, 0};
  w.rows.assign(1, std::vector<std::uint8_t>(query.size() + 1));
  for (std::size_t j = 0; j <= query.size(); ++j) w.rows[0][j] = static_cast<std::uint8_t>(j);
  w.children(0, 0);
  auto rank_of = [&](std::uint32_t term) { return read32(term_at_ + 8ull * term + 4); };
  std::sort(w.found.begin(), w.found.end(), [&](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    const auto ra = rank_of(a.second), rb = rank_of(b.second);
    return ra != rb ? ra < rb : a.second < b.second;
  });
  for (const auto& [dist, term] : w.found) {
    if (out.size() == cap) break;
    const std::uint32_t begin = read32(term_at_ + 8ull * term);
    const std::uint32_t end = read32(term_at_ + 8ull * (term + 1ull));
    if (begin > end || end > ids_) continue;
    SpellingHit h{dist, rank_of(term), {}};
    for (std::uint32_t i = begin; i < end; ++i) h.ids.push_back(read32(id_at_ + 4ull * i));
    out.push_back(std::move(h));
  }
  return out;
}

const SpellingIndex* shared_spelling_index(const std::filesystem::path& lexicon) {
  // Mapped once for the process: the file is read-only and the rows it names are checked
  // against the lexicon by the cascade anyway. A trie that is missing or refused stays so for
  // the process, like the lexicon's own path, and is reported once.
  static std::mutex mu;
  static std::map<std::string, std::unique_ptr<SpellingIndex>> mapped;
  const std::string key = spelling_index_path(lexicon).string();
  std::lock_guard lock(mu);
  auto it = mapped.find(key);
  if (it != mapped.end()) return it->second.get();
  auto opened = SpellingIndex::open(key, lexicon_stamp(lexicon).value_or(0));
  if (!opened.index) {
    std::fprintf(stderr, "Stavetreet %s %s; ordforslag uten stavegrenen.\n", key.c_str(), opened.problem.c_str());
    std::fflush(stderr);
  }
  return mapped.emplace(key, std::move(opened.index)).first->second.get();
}

std::vector<SpellingHit> spelling_candidates(const SpellingIndex& index, std::string_view lowered_query,
                                             std::size_t cap) {
  const auto q = unicode::decode(lowered_query);
  if (q.size() < 3) return {};
  auto hits = index.near(q, 1, cap);
  if (q.size() >= 5 && hits.empty()) hits = index.near(q, 2, cap);
  return hits;
}

}  // namespace lumora::spellcheck
