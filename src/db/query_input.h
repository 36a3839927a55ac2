#pragma once
// What a lexicon command takes as its query. A search box needs a few hundred characters at
// most; anything longer is pasted text, which no lookup can use and which would hold the
// command thread for seconds. A NUL cannot reach SQLite's text functions intact.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lumora::db {

// Characters (code points) of the trimmed query; the page's search box holds no more.
inline constexpr std::size_t kMaxQueryChars = 200;

inline constexpr const char* kQueryTooLongText = "Søket er for langt: skriv høyst 200 tegn.";
inline constexpr const char* kQueryBadCharText = "Søket inneholder et tegn som ikke kan brukes i et ordbokssøk.";

// The message about a query that the lexicon commands do not take; none when it is fine.
std::optional<std::string> query_input_error(std::string_view query);

}  // namespace lumora::db
