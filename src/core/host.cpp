/*
 * Builds the texts for failed answers and unknown commands, and decides whether a URL belongs to
 * the program's own origin. url_origin splits an absolute URL into a scheme and a host as views
 * into the given text, and is_app_origin_url compares these with the application scheme.
 */
#include "core/host.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>

#include "core/call.h"
#include "core/json_writer.h"

namespace lumora {

void exit_now(int code) {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  std::_Exit(code);
}

Answer Answer::failure(std::string_view text) { return {false, json_quote(text)}; }

std::string command_not_found_text(std::string_view name) {
  std::string t = "Command ";
  t.append(name);
  t.append(" not found");
  return t;
}

namespace {

// The scheme and host of an absolute URL as a browser engine writes it; nullopt when the
// text has no scheme. The host is empty when the URL has no authority.
struct UrlOrigin {
  std::string_view scheme;
  std::string_view host;
};

// The scheme must start with a letter and go on with letters, digits, '+', '-' or '.'; a colon at
// position 0, or no colon at all, means there is no scheme.
std::optional<UrlOrigin> url_origin(std::string_view url) {
  const auto colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  const std::string_view scheme = url.substr(0, colon);
  for (std::size_t i = 0; i < scheme.size(); ++i) {
    const char c = scheme[i];
    const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    if (!(alpha || (i > 0 && other))) return std::nullopt;
  }
  std::string_view rest = url.substr(colon + 1);
  if (rest.substr(0, 2) != "//") return UrlOrigin{scheme, {}};
  rest.remove_prefix(2);
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  std::string_view host = authority;
  // A bracketed IPv6 host keeps its brackets and ignores the colons inside them; for example
  // [::1]:8080 gives [::1].
  if (!host.empty() && host.front() == '[') {
    host = host.substr(0, host.find(']') == std::string_view::npos ? host.size() : host.find(']') + 1);
  } else if (auto port = host.find(':'); port != std::string_view::npos) {
    host = host.substr(0, port);
  }
  return UrlOrigin{scheme, host};
}

}  // namespace

bool is_app_origin_url(std::string_view url) {
  const auto origin = url_origin(url);
  if (!origin) return false;
  return origin->scheme == kAppScheme && (origin->host.empty() || origin->host == "localhost");
}

}  // namespace lumora
