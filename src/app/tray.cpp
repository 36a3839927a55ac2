#include "app/tray.h"

#include <atomic>
#include <mutex>

#include "desktop/commands.h"
#include "app/windows.h"
#include "tts/commands.h"

namespace lumora {

namespace {

std::once_flag g_item_once;
std::shared_ptr<MenuItem>* g_toggle_item = nullptr;  // set once, never freed
std::atomic<bool> g_item_set{false};

const char* on_off(bool on) { return on ? "PÅ" : "AV"; }

MenuEntry item(const char* id, std::string text) { return MenuEntry{id, std::move(text), false, {}}; }
MenuEntry separator() { return MenuEntry{"", "", true, {}}; }

MenuEntry language_submenu() {
  MenuEntry m = item("lang_menu", "Aktivt språk");
  m.children = {item("lang_nb", "Bokmål"), item("lang_nn", "Nynorsk"), item("lang_en", "Engelsk"),
                item("lang_de", "Tysk"),   item("lang_fr", "Fransk"),  item("lang_es", "Spansk")};
  return m;
}

// Events go only to the main window, and only when it exists; a failed send is dropped.
void emit_to_main(App& app, std::string_view event, std::string payload) {
  if (auto main = app.get_window(kMainLabel)) (void)main->emit(event, std::move(payload));
}

std::string language_of(const std::string& id) {
  static const char* const kCodes[] = {"nb", "nn", "en", "de", "fr", "es"};
  for (const char* code : kCodes)
    if (id == std::string("lang_") + code) return code;
  return "nb";
}

}  // namespace

std::shared_ptr<MenuItem> toggle_typing_menu_item() {
  if (!g_item_set.load(std::memory_order_acquire)) return nullptr;
  return *g_toggle_item;
}

std::string toggle_typing_text(bool enabled) { return std::string("Skrivestøtte: ") + on_off(enabled); }
std::string tray_tooltip(bool enabled) { return std::string("Lumora – Skrivestøtte: ") + on_off(enabled); }

std::vector<MenuEntry> tray_menu(bool enabled) {
  return {item("open", "Vis Lumora"),
          separator(),
          language_submenu(),
          item("toggle_typing", toggle_typing_text(enabled)),
          item("speak_selection", "Les opp markert tekst"),
          item("stop_speech", "Stopp opplesing"),
          separator(),
          item("settings", "Innstillinger..."),
          item("quit", "Avslutt Lumora")};
}

Status build_tray(App& app, SubsystemState& live) {
  const bool enabled = desktop::get_live_typing_state().enabled;
  TraySpec desc;
  desc.id = kTrayId;
  desc.tooltip = tray_tooltip(enabled);
  desc.menu = tray_menu(enabled);
  desc.menu_on_left_click = true;
  desc.on_menu_event = [&app, &live](const std::string& id) { on_tray_menu_event(app, live, id); };
  auto tray = app.create_tray(std::move(desc));
  if (!tray) return Err{tray.error()};
  if (auto toggle = tray.value()->menu_item("toggle_typing")) {
    std::call_once(g_item_once, [&] {
      g_toggle_item = new std::shared_ptr<MenuItem>(toggle);
      g_item_set.store(true, std::memory_order_release);
    });
  }
  return ok_status();
}

void update_tray_live_typing(App& app, bool enabled) {
  if (auto tray = app.tray_by_id(kTrayId)) (void)tray->set_tooltip(tray_tooltip(enabled));
  if (auto toggle = toggle_typing_menu_item()) (void)toggle->set_text(toggle_typing_text(enabled));
}

void on_tray_menu_event(App& app, SubsystemState& live, const std::string& id) {
  if (id == "open") {
    show_main_window(app);
  } else if (id == "quit") {
    app.exit_process(0);
  } else if (id == "settings") {
    show_main_window(app);
    emit_to_main(app, "lumora://open-settings", "null");
  } else if (id == "stop_speech") {
    (void)tts::stop_speech(live.speech);
    emit_to_main(app, "lumora://speech-stopped", "null");
  } else if (id == "toggle_typing") {
    const bool next = !desktop::get_live_typing_state().enabled;
    desktop::toggle_live_typing(next);
    update_tray_live_typing(app, next);
    emit_to_main(app, "lumora://live-typing-toggled", next ? "true" : "false");
  } else if (id == "speak_selection") {
    emit_to_main(app, "lumora://speak-selection", "null");
  } else if (id.rfind("lang_", 0) == 0) {
    emit_to_main(app, "lumora://set-language", "\"" + language_of(id) + "\"");
  }
}

}  // namespace lumora
