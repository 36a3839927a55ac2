/*
 * Tests host-side rules that need no real window system: which URLs count as the app's own origin,
 * which window a close request hides, the tray menu with its live-typing texts, where tray menu
 * events go, and how embedded assets are found and unpacked. TrayApp extends the fake host so that
 * the TraySpec given to build_tray, and the texts the tray later receives, can be read back after
 * menu events. The asset tests use the probe page's table and compare its bodies with the fixture
 * files under LUMORA_HOST_FIXTURE. They compute inline-script hashes with GLib in the same form
 * the table stores.
 */
#include <glib.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "desktop/commands.h"
#include "app/tray.h"
#include "app/windows.h"
#include "platform/fake/fake_host.h"
#include "platform/linux/host/assets.h"

namespace lumora::host {
const EmbeddedAssets& probe_page_assets();
}

namespace lumora {
namespace {

// Only the lower-case lumora scheme with host localhost, or with no host at all, is accepted; a
// port, query, fragment or user part may be present. Any other host, scheme, upper-case form or
// relative string is refused. on_caret_popup_navigation must give the same answer for each URL.
TEST(AppOrigin, AcceptsExactlyTheFormsThisHostServes) {
  const std::pair<const char*, bool> cases[] = {
      {"lumora://localhost/index.html", true},
      {"lumora://localhost/index.html?caret=1#x", true},
      {"lumora://localhost:8080/assets/a.js", true},
      {"lumora:///index.html", true},
      {"lumora:index.html", true},
      {"lumora://user@localhost/index.html", true},
      {"lumora://evil.example/index.html", false},
      {"lumora://localhost.evil.example/", false},
      {"lumora://LOCALHOST/", false},
      {"LUMORA://localhost/", false},
      {"https://lumora.localhost/index.html", false},
      {"http://localhost/index.html", false},
      {"https://example.org/", false},
      {"about:blank", false},
      {"file:///etc/passwd", false},
      {"index.html", false},
      {"", false},
  };
  for (const auto& [url, expected] : cases) {
    EXPECT_EQ(is_app_origin_url(url), expected) << url;
    EXPECT_EQ(on_caret_popup_navigation(url), expected) << url;
  }
}

// MAIN_WINDOW_HIDDEN is process-wide, so it is reset before and after the test to keep other tests
// independent. For the popup the call returns false and leaves the window visible and the flag
// unset; for the main window it hides the window, sets the flag and returns true.
TEST(CloseRequest, HidesOnlyTheMainWindow) {
  fake::FakeWindow main("main"), popup("caret-popup");
  MAIN_WINDOW_HIDDEN = false;
  EXPECT_FALSE(hide_main_window_on_close(popup));
  EXPECT_FALSE(MAIN_WINDOW_HIDDEN.load());
  EXPECT_TRUE(popup.visible);
  EXPECT_TRUE(hide_main_window_on_close(main));
  EXPECT_TRUE(MAIN_WINDOW_HIDDEN.load());
  EXPECT_FALSE(main.visible);
  MAIN_WINDOW_HIDDEN = false;
}

// A host whose tray remembers its tooltip and item texts.
class TrayApp : public fake::FakeApp {
 public:
  // Stores the last text set on it, so label changes made by menu events can be read back.
  struct Item : MenuItem {
    std::string text;
    Status set_text(std::string_view t) override {
      text = t;
      return ok_status();
    }
  };
  struct Tray : TrayIcon {
    std::string tooltip;
    std::map<std::string, std::shared_ptr<Item>> items;
    Status set_tooltip(std::string_view t) override {
      tooltip = t;
      return ok_status();
    }
    // Looks the id up in the map filled from the menu; an unknown id gives null.
    std::shared_ptr<MenuItem> menu_item(std::string_view id) override {
      auto it = items.find(std::string(id));
      return it == items.end() ? nullptr : it->second;
    }
  };
  // Keeps the spec, including its on_menu_event callback, and makes one Item per entry that is not
  // a separator. It walks submenus recursively, so nested entries such as the language items can
  // be reached by id.
  Result<std::shared_ptr<TrayIcon>> create_tray(TraySpec s) override {
    desc = std::move(s);
    tray = std::make_shared<Tray>();
    tray->tooltip = desc.tooltip;
    // Held in a std::function so the lambda can call itself; it captures by reference and is used
    // only within this call.
    std::function<void(const std::vector<MenuEntry>&)> add = [&](const std::vector<MenuEntry>& entries) {
      for (const auto& e : entries) {
        if (e.separator) continue;
        auto item = std::make_shared<Item>();
        item->text = e.text;
        tray->items[e.id] = item;
        add(e.children);
      }
    };
    add(desc.menu);
    return std::shared_ptr<TrayIcon>(tray);
  }
  // Answers only for the id the tray was created with.
  std::shared_ptr<TrayIcon> tray_by_id(std::string_view id) override {
    return id == desc.id ? tray : nullptr;
  }
  TraySpec desc;
  std::shared_ptr<Tray> tray;
};

// Flattens a menu into text: "id=text" for an item, "---" for a separator, children in brackets,
// and each entry ended by ";". For example, a submenu with one child reads "lang_menu=Aktivt
// språk[lang_nb=Bokmål;];".
std::string describe(const std::vector<MenuEntry>& entries) {
  std::string out;
  for (const auto& e : entries) {
    out += e.separator ? std::string("---") : e.id + "=" + e.text;
    if (!e.children.empty()) out += "[" + describe(e.children) + "]";
    out += ";";
  }
  return out;
}

// Live typing is global, so it is switched off first and the texts start at AV. Each toggle
// through the menu callback updates the tooltip and the item text and sends the new state to the
// main window as an event, so two toggles leave two events, true then false.
TEST(Tray, MenuTooltipAndLiveTypingTexts) {
  desktop::toggle_live_typing(false);
  SubsystemState live;
  TrayApp app;
  ASSERT_TRUE(build_tray(app, live));
  EXPECT_EQ(app.desc.id, "main-tray");
  EXPECT_TRUE(app.desc.menu_on_left_click);
  EXPECT_EQ(describe(app.desc.menu),
            "open=Vis Lumora;---;lang_menu=Aktivt språk[lang_nb=Bokmål;lang_nn=Nynorsk;lang_en=Engelsk;"
            "lang_de=Tysk;lang_fr=Fransk;lang_es=Spansk;];toggle_typing=Skrivestøtte: AV;"
            "speak_selection=Les opp markert tekst;stop_speech=Stopp opplesing;---;"
            "settings=Innstillinger...;quit=Avslutt Lumora;");
  EXPECT_EQ(app.tray->tooltip, "Lumora – Skrivestøtte: AV");

  // The main window is added only after build_tray, so the callback must find windows at the time
  // of the event.
  auto main = app.add_window("main");
  app.desc.on_menu_event("toggle_typing");
  EXPECT_EQ(app.tray->tooltip, "Lumora – Skrivestøtte: PÅ");
  EXPECT_EQ(app.tray->items["toggle_typing"]->text, "Skrivestøtte: PÅ");
  EXPECT_TRUE(desktop::get_live_typing_state().enabled);
  app.desc.on_menu_event("toggle_typing");
  EXPECT_EQ(app.tray->tooltip, "Lumora – Skrivestøtte: AV");
  EXPECT_EQ(app.tray->items["toggle_typing"]->text, "Skrivestøtte: AV");
  ASSERT_EQ(main->events.size(), 2u);
  EXPECT_EQ(main->events[0], std::make_pair(std::string("lumora://live-typing-toggled"), std::string("true")));
  EXPECT_EQ(main->events[1], std::make_pair(std::string("lumora://live-typing-toggled"), std::string("false")));
}

// Each id maps to the events the main window must receive. An unknown language such as lang_xx
// falls back to nb, while open and unknown ids send nothing. The popup never receives an event.
// Only open and settings make the hidden main window visible, through show, unminimize and
// set_focus in that order.
TEST(Tray, MenuEventsReachOnlyTheMainWindow) {
  const std::pair<const char*, std::vector<std::pair<std::string, std::string>>> cases[] = {
      {"settings", {{"lumora://open-settings", "null"}}},
      {"stop_speech", {{"lumora://speech-stopped", "null"}}},
      {"speak_selection", {{"lumora://speak-selection", "null"}}},
      {"lang_nb", {{"lumora://set-language", "\"nb\""}}},
      {"lang_nn", {{"lumora://set-language", "\"nn\""}}},
      {"lang_en", {{"lumora://set-language", "\"en\""}}},
      {"lang_de", {{"lumora://set-language", "\"de\""}}},
      {"lang_fr", {{"lumora://set-language", "\"fr\""}}},
      {"lang_es", {{"lumora://set-language", "\"es\""}}},
      {"lang_xx", {{"lumora://set-language", "\"nb\""}}},
      {"open", {}},
      {"something_else", {}},
  };
  SubsystemState live;
  for (const auto& [id, expected] : cases) {
    // A new TrayApp for each case, so events and ops do not add up across cases.
    TrayApp app;
    auto main = app.add_window("main");
    auto popup = app.add_window("caret-popup");
    main->visible = false;
    on_tray_menu_event(app, live, id);
    EXPECT_EQ(main->events, expected) << id;
    EXPECT_TRUE(popup->events.empty()) << id;
    const bool shows = std::string(id) == "open" || std::string(id) == "settings";
    EXPECT_EQ(main->visible, shows) << id;
    if (shows) {
      EXPECT_EQ(main->ops, (std::vector<std::string>{"show", "unminimize", "set_focus"})) << id;
    }
  }
  // Without a main window nothing is sent and nothing fails.
  TrayApp app;
  auto popup = app.add_window("caret-popup");
  on_tray_menu_event(app, live, "speak_selection");
  on_tray_menu_event(app, live, "settings");
  // The popup gets nothing even when no main window exists to receive the event.
  EXPECT_TRUE(popup->events.empty());
}

// Reads a fixture file whole in binary mode; a file that cannot be opened gives an empty string.
std::string read_fixture(const std::string& rel) {
  std::ifstream in(std::string(LUMORA_HOST_FIXTURE) + rel, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Builds a policy source of the form 'sha256-<base64>'. GLib returns the digest as 64 hex
// characters, so each pair is parsed back into one of the 32 bytes before base64 encoding.
std::string sha256_source(const std::string& text) {
  gchar* hex = g_compute_checksum_for_string(G_CHECKSUM_SHA256, text.c_str(), text.size());
  guint8 digest[32];
  for (int i = 0; i < 32; ++i) digest[i] = static_cast<guint8>(std::stoi(std::string(hex + 2 * i, 2), nullptr, 16));
  g_free(hex);
  gchar* b64 = g_base64_encode(digest, sizeof digest);
  std::string out = std::string("'sha256-") + b64 + "'";
  g_free(b64);
  return out;
}

// Lookup takes only exact paths with a leading slash: the root, an empty path, a path without the
// slash, a dotted path and a different case all miss. The policy places the page's inline-script
// hash after 'self' in script-src.
TEST(EmbeddedAssets, ServedByExactPathWithTypesAndPolicy) {
  const auto& table = host::probe_page_assets();
  const auto* index = host::find_asset(table, "/index.html");
  ASSERT_NE(index, nullptr);
  EXPECT_STREQ(index->content_type, "text/html; charset=utf-8");
  EXPECT_EQ(host::unpack_asset(*index).value(), read_fixture("/index.html"));
  // The one inline script's hash, from its exact text.
  EXPECT_EQ(std::string(index->script_hashes), sha256_source("window.__inlineRan = true;"));
  EXPECT_EQ(host::content_security_policy(*index),
            "default-src 'self'; script-src 'self' " + sha256_source("window.__inlineRan = true;") +
                "; style-src 'self' 'unsafe-inline'; font-src 'self' data:; img-src 'self' data:; connect-src 'self'");

  const auto* probe = host::find_asset(table, "/assets/probe.js");
  ASSERT_NE(probe, nullptr);
  EXPECT_STREQ(probe->content_type, "text/javascript; charset=utf-8");
  // A file with no inline script stores an empty hash list.
  EXPECT_STREQ(probe->script_hashes, "");
  EXPECT_STREQ(host::find_asset(table, "/icon-192.png")->content_type, "image/png");

  for (const char* missing : {"/", "", "index.html", "/assets/../index.html", "/INDEX.HTML", "/nothing.js"})
    EXPECT_EQ(host::find_asset(table, missing), nullptr) << missing;
}

// Two paths with identical content share one body pointer, while a different file has its own.
TEST(EmbeddedAssets, IdenticalBodiesAreStoredOnce) {
  const auto& table = host::probe_page_assets();
  const auto* a = host::find_asset(table, "/icon-192.png");
  const auto* b = host::find_asset(table, "/assets/logo-Ab12.png");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->body, b->body);
  EXPECT_EQ(host::unpack_asset(*a).value(), read_fixture("/icon-192.png"));
  EXPECT_NE(host::find_asset(table, "/frame.html")->body, a->body);
}

TEST(EmbeddedAssets, DamagedBodyIsNotServed) {
  const char junk[] = "\x01\x02\x03not brotli";
  // The body is not valid Brotli data, so unpack_asset must yield no value.
  const host::EmbeddedAsset broken{"/x.js", "text/javascript", junk, sizeof junk - 1, 100, ""};
  EXPECT_FALSE(host::unpack_asset(broken).has_value());
}

}  // namespace
}  // namespace lumora
