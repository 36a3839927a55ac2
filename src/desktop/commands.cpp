#include "desktop/commands.h"

#include "core/pending.h"

namespace lumora::desktop {

Status set_pill_mode(App&, const std::shared_ptr<Window>&, const PillModeRequest&) { return not_yet_available(); }
Status update_caret_popup(App&, bool, std::uint64_t, const std::optional<std::vector<std::string>>&,
                          std::optional<bool>) {
  return not_yet_available();
}
Status set_caret_popup_pinned(App&, bool, std::optional<double>, std::optional<double>) {
  return not_yet_available();
}
bool insert_word_into_active_app(const std::string&) { return true; }
Result<std::string> read_clipboard_text() { return not_yet_available(); }

}  // namespace lumora::desktop
