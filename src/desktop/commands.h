#pragma once
// Desktop integration as the router and the setup sequence call it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "desktop/flags.h"
#include "core/host.h"
#include "core/records.h"
#include "core/result.h"
#include "desktop/insertion.h"

namespace lumora::desktop {

struct PillModeRequest {
  bool compact = false;
  std::optional<bool> dropdown_open;
  std::optional<bool> micro;
  std::optional<std::uint64_t> suggestion_count;
  std::optional<bool> tooltip_open;
  std::optional<bool> always_on_top_full;
  std::optional<std::uint64_t> visible_buttons;
};

void start_input_hook_thread();

LiveTypingState toggle_live_typing(bool enabled);
LiveTypingState get_live_typing_state();
Status set_pill_mode(App& app, const std::shared_ptr<Window>& calling, const PillModeRequest& request);
Status update_caret_popup(App& app, bool visible, std::uint64_t count,
                          const std::optional<std::vector<std::string>>& words,
                          std::optional<bool> compact);
Status set_caret_popup_pinned(App& app, bool pinned, std::optional<double> x, std::optional<double> y);
// Runs on a blocking worker.
bool insert_word_into_active_app(const std::string& word);

}  // namespace lumora::desktop
