#include "app/restart_state.h"

#include <sstream>

#include "core/unicode.h"
#include "app/windows.h"

namespace lumora {

namespace fs = std::filesystem;

void restore_window_after_update(const std::shared_ptr<Window>& main, const fs::path& app_data_dir,
                                 bool seb_detected) {
  const fs::path path = auto_restart_state_path(app_data_dir);
  std::error_code ec;
  (void)fs::status(path, ec);
  bool hidden = false, minimized = false, micro = false;
  if (!ec && fs::exists(path, ec)) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    if (in) ss << in.rdbuf();
    const std::string text = ss.str();
    // Text only; an unreadable file or one that is no UTF-8 counts as no file at all.
    if (in && !in.bad() && unicode::encode(unicode::decode(text)) == text) {
      // Read by exact substrings, like its writer writes them; anything else counts as false.
      hidden = text.find("\"was_hidden\":true") != std::string::npos;
      minimized = text.find("\"was_minimized\":true") != std::string::npos;
      micro = text.find("\"was_micro\":true") != std::string::npos;
    }
    fs::remove(path, ec);
  }

  if (!seb_detected && main) {
    if (hidden || minimized) {
      MAIN_WINDOW_HIDDEN.store(true);
      remember_main_window(main);
      (void)main->hide();
      return;
    }
    if (micro) (void)main->set_size(64, 64);
  }
  remember_main_window(main);
  if (seb_detected && main) {
    // The exam browser came up meanwhile: show the window and let the page re-read exam mode.
    MAIN_WINDOW_HIDDEN.store(false);
    (void)main->show();
    (void)main->set_focus();
    (void)main->emit("lumora-reopen-activate", "null");
  }
}

}  // namespace lumora
