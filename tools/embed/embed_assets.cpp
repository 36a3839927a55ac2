// Build-time tool: turns a built page folder into a C++ source with the page's files,
// each Brotli-compressed, identical bodies stored once, with the content type and, for HTML
// files, the SHA-256 hash sources of their inline scripts for the content security policy.
//
//   lumora-embed-assets SOURCE_DIR OUTPUT.cpp FUNCTION_NAME

#include <brotli/encode.h>
#include <glib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool ends_with(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string content_type(const std::string& path, const std::string& body) {
  static const std::vector<std::pair<std::string, std::string>> kByExtension = {
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".webmanifest", "application/manifest+json"},
      {".map", "application/json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},
      {".webp", "image/webp"},
      {".ico", "image/x-icon"},
      {".woff2", "font/woff2"},
      {".woff", "font/woff"},
      {".ttf", "font/ttf"},
      {".otf", "font/otf"},
      {".txt", "text/plain; charset=utf-8"},
      {".wasm", "application/wasm"},
  };
  std::string lower = path;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const auto& [ext, type] : kByExtension)
    if (ends_with(lower, ext)) return type;
  // No known extension: look at the content.
  if (body.rfind("\x89PNG", 0) == 0) return "image/png";
  if (body.rfind("<!doctype html", 0) == 0 || body.rfind("<!DOCTYPE html", 0) == 0) return "text/html; charset=utf-8";
  return "application/octet-stream";
}

bool is_text(const std::string& type) {
  return type.rfind("text/", 0) == 0 || type.find("json") != std::string::npos || type == "image/svg+xml";
}

std::string lower_copy(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// The bodies of the <script> elements without a src attribute, exactly as written.
std::vector<std::string> inline_scripts(const std::string& html) {
  std::vector<std::string> out;
  const std::string lower = lower_copy(html);
  std::size_t pos = 0;
  while ((pos = lower.find("<script", pos)) != std::string::npos) {
    const std::size_t tag_end = lower.find('>', pos);
    if (tag_end == std::string::npos) break;
    const std::string attrs = lower.substr(pos + 7, tag_end - pos - 7);
    const std::size_t close = lower.find("</script", tag_end);
    if (close == std::string::npos) break;
    const bool has_src = attrs.find(" src=") != std::string::npos || attrs.find("\tsrc=") != std::string::npos ||
                         attrs.find("\nsrc=") != std::string::npos;
    if (!has_src) out.push_back(html.substr(tag_end + 1, close - tag_end - 1));
    pos = close + 8;
  }
  return out;
}

std::string sha256_base64(const std::string& text) {
  GChecksum* sum = g_checksum_new(G_CHECKSUM_SHA256);
  g_checksum_update(sum, reinterpret_cast<const guchar*>(text.data()), text.size());
  guint8 digest[32];
  gsize len = sizeof digest;
  g_checksum_get_digest(sum, digest, &len);
  g_checksum_free(sum);
  gchar* b64 = g_base64_encode(digest, len);
  std::string out = b64;
  g_free(b64);
  return out;
}

std::string compress(const std::string& body, bool text) {
  std::string out(BrotliEncoderMaxCompressedSize(body.size()) + 16, '\0');
  size_t out_size = out.size();
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, text ? BROTLI_MODE_TEXT : BROTLI_MODE_GENERIC,
                             body.size(), reinterpret_cast<const uint8_t*>(body.data()), &out_size,
                             reinterpret_cast<uint8_t*>(out.data()))) {
    throw std::runtime_error("Brotli-komprimering feilet");
  }
  out.resize(out_size);
  return out;
}

// A C++ string literal of arbitrary bytes, in lines of moderate length.
void write_literal(std::ostream& o, const std::string& bytes) {
  o << "\"";
  int col = 0;
  for (unsigned char c : bytes) {
    if (col > 100) {
      o << "\"\n\"";
      col = 0;
    }
    if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\' && c != '?') {
      o << c;
      col += 1;
    } else {
      // Octal escapes take at most three digits, so a following digit cannot join them.
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      o << buf;
      col += 4;
    }
  }
  o << "\"";
}

std::string cpp_string(const std::string& s) {
  std::ostringstream o;
  write_literal(o, s);
  return o.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "bruk: lumora-embed-assets KILDEMAPPE UT.cpp FUNKSJONSNAVN\n";
    return 2;
  }
  const fs::path root = argv[1];
  const fs::path output = argv[2];
  const std::string function = argv[3];
  try {
    std::vector<std::string> paths;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
      if (e.is_regular_file()) paths.push_back("/" + fs::relative(e.path(), root).generic_string());
    }
    std::sort(paths.begin(), paths.end());
    if (paths.empty()) throw std::runtime_error("ingen filer i " + root.string());

    std::map<std::string, std::size_t> body_index;  // raw body -> stored body number
    std::vector<std::string> stored;
    std::vector<std::size_t> raw_sizes;
    std::ostringstream entries;
    for (const auto& path : paths) {
      const std::string body = read_file(root / fs::path(path.substr(1)));
      const std::string type = content_type(path, body);
      auto [it, fresh] = body_index.emplace(body, stored.size());
      if (fresh) {
        stored.push_back(compress(body, is_text(type)));
        raw_sizes.push_back(body.size());
      }
      std::string hashes;
      if (type.rfind("text/html", 0) == 0) {
        for (const auto& script : inline_scripts(body)) {
          if (!hashes.empty()) hashes += ' ';
          hashes += "'sha256-" + sha256_base64(script) + "'";
        }
      }
      entries << "  {" << cpp_string(path) << ", " << cpp_string(type) << ", kBody" << it->second << ", sizeof kBody"
              << it->second << " - 1, " << raw_sizes[it->second] << "u, " << cpp_string(hashes) << "},\n";
    }

    const fs::path tmp = output.string() + ".tmp";
    {
      std::ofstream o(tmp, std::ios::binary);
      o << "// Generated at build time from the page's build output. Do not edit.\n"
        << "#include \"platform/linux/host/assets.h\"\n\nnamespace {\n\n";
      for (std::size_t i = 0; i < stored.size(); ++i) {
        o << "const char kBody" << i << "[] =\n";
        write_literal(o, stored[i]);
        o << ";\n\n";
      }
      o << "const lumora::host::EmbeddedAsset kEntries[] = {\n" << entries.str() << "};\n\n}  // namespace\n\n"
        << "namespace lumora::host {\n\nconst EmbeddedAssets& " << function << "() {\n"
        << "  static const EmbeddedAssets table{kEntries, sizeof kEntries / sizeof kEntries[0]};\n"
        << "  return table;\n}\n\n}  // namespace lumora::host\n";
      if (!o) throw std::runtime_error("kunne ikke skrive " + tmp.string());
    }
    fs::rename(tmp, output);
    std::cout << "lumora-embed-assets: " << paths.size() << " filer, " << stored.size() << " lagrede innhold\n";
  } catch (const std::exception& e) {
    std::cerr << "lumora-embed-assets: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
