#pragma once
// Paths through a letter transducer in the text form that `lt-print` writes (AT&T tables,
// one section per sub-transducer, sections separated by "--").

#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace lumora::lexicon {

// Calls `visit(input, output)` for every accepting path of the largest section (the
// dictionary; the small ones recognise open-ended patterns such as initials), in a fixed order
// (transitions in file order, depth first). Paths that would take a transition whose input
// symbol is in `skip` are not followed; a state already on the current path is not entered
// again (the few looping sub-transducers, such as the ones for initials, are cut there), and
// paths longer than `max_symbols` are dropped. Returns false when the file cannot be read.
bool for_each_path(const std::string& att_file, const std::unordered_set<std::string>& skip,
                   std::size_t max_symbols,
                   const std::function<void(std::string_view input, std::string_view output)>& visit);

}  // namespace lumora::lexicon
