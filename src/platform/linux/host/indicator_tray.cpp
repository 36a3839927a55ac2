/*
 * Builds the tray icon as an Ayatana app indicator with a GTK menu, and writes out the picture it
 * shows. make_indicator_tray creates an IndicatorTray and has it build its menu and indicator,
 * giving back the error instead of a tray when that fails. Labelled menu entries are kept by id so
 * the program can relabel them later, each change run through on_main. Activating a leaf entry
 * passes the id stored on its widget to the spec's menu callback. write_tray_icon picks an icon
 * from the embedded assets and returns the directory holding lumora.png, the file build looks for.
 */
#include "platform/linux/host/indicator_tray.h"

#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/paths.h"
#include "platform/linux/host/main_loop.h"

#include <gtk/gtk.h>
#include <libayatana-appindicator/app-indicator.h>

namespace lumora::host {

namespace {

class IndicatorMenuItem : public MenuItem {
 public:
  IndicatorMenuItem(App& app, GtkWidget* item) : app_(app), item_(item) {}
  Status set_text(std::string_view text) override {
    std::string t(text);
    // The text is copied into t so the lambda owns it rather than the caller's view.
    return on_main(app_, [this, t]() -> Status {
      gtk_menu_item_set_label(GTK_MENU_ITEM(item_), t.c_str());
      return ok_status();
    });
  }

 private:
  App& app_;
  GtkWidget* item_;
};

class IndicatorTray : public TrayIcon {
 public:
  IndicatorTray(App& app, TraySpec desc) : app_(app), spec_(std::move(desc)) {}

  Status set_tooltip(std::string_view text) override {
    std::string t(text);
    return on_main(app_, [this, t]() -> Status {
      // Tray hosts show the indicator's title as its tooltip.
      app_indicator_set_title(indicator_, t.c_str());
      return ok_status();
    });
  }
  // Only labelled entries are recorded; separators and unknown ids give null.
  std::shared_ptr<MenuItem> menu_item(std::string_view id) override {
    auto it = items_.find(std::string(id));
    return it == items_.end() ? nullptr : it->second;
  }

  Status build(const std::filesystem::path& icon_dir) {
    menu_ = gtk_menu_new();
    add_entries(GTK_MENU_SHELL(menu_), spec_.menu);
    gtk_widget_show_all(menu_);
    // The icon goes by its absolute path: both the D-Bus item and the status-icon fallback
    // take a file name, and no icon-theme search path is handed over (the fallback read past
    // the end of such a path list).
    const std::string icon = icon_dir.empty() ? "accessories-dictionary" : (icon_dir / "lumora.png").string();
    // An empty icon_dir, which write_tray_icon returns on any failure, falls back to a themed icon
    // name instead of a file.
    indicator_ = app_indicator_new(spec_.id.c_str(), icon.c_str(), APP_INDICATOR_CATEGORY_APPLICATION_STATUS);
    if (!indicator_) return Err{"Kunne ikke lage ikonet i systemstatusfeltet"};
    app_indicator_set_title(indicator_, spec_.tooltip.c_str());
    app_indicator_set_menu(indicator_, GTK_MENU(menu_));
    app_indicator_set_status(indicator_, APP_INDICATOR_STATUS_ACTIVE);
    return ok_status();
  }

 private:
  static void on_activate(GtkMenuItem* item, gpointer data) {
    auto* self = static_cast<IndicatorTray*>(data);
    // The id is the string attached in add_entries; it is freed together with the widget.
    const char* id = static_cast<const char*>(g_object_get_data(G_OBJECT(item), "lumora-id"));
    if (id && self->spec_.on_menu_event) self->spec_.on_menu_event(id);
  }

  // Recursive: an entry with children gets a submenu and no activate handler, so only leaves
  // report clicks, though its id is still recorded. A repeated id replaces the earlier entry in
  // items_.
  void add_entries(GtkMenuShell* shell, const std::vector<MenuEntry>& entries) {
    for (const auto& e : entries) {
      GtkWidget* w = nullptr;
      if (e.separator) {
        w = gtk_separator_menu_item_new();
      } else {
        w = gtk_menu_item_new_with_label(e.text.c_str());
        g_object_set_data_full(G_OBJECT(w), "lumora-id", g_strdup(e.id.c_str()), g_free);
        if (!e.children.empty()) {
          GtkWidget* sub = gtk_menu_new();
          add_entries(GTK_MENU_SHELL(sub), e.children);
          gtk_menu_item_set_submenu(GTK_MENU_ITEM(w), sub);
        } else {
          g_signal_connect(w, "activate", G_CALLBACK(on_activate), this);
        }
        items_[e.id] = std::make_shared<IndicatorMenuItem>(app_, w);
      }
      gtk_menu_shell_append(shell, w);
    }
  }

  App& app_;
  TraySpec spec_;
  GtkWidget* menu_ = nullptr;
  AppIndicator* indicator_ = nullptr;
  std::map<std::string, std::shared_ptr<MenuItem>> items_;
};

}  // namespace

Result<std::shared_ptr<TrayIcon>> make_indicator_tray(App& app, TraySpec spec, const std::filesystem::path& icon_dir) {
  auto tray = std::make_shared<IndicatorTray>(app, std::move(spec));
  if (auto ok = tray->build(icon_dir); !ok) return Err{ok.error()};
  return std::shared_ptr<TrayIcon>(tray);
}

std::filesystem::path write_tray_icon(const EmbeddedAssets& assets) {
  // The tray wants an icon file; take the page's app icon.
  const EmbeddedAsset* icon = nullptr;
  // Fixed names are tried in order and the first found wins, so /icon-192.png beats /icon-512.png.
  for (const char* p : {"/icon-192.png", "/lumora-logo.png", "/icon-512.png"})
    if (!icon) icon = find_asset(assets, p);
  // The page build names its logo by content hash: /assets/lumora-logo-<hash>.png.
  for (std::size_t i = 0; !icon && i < assets.count; ++i) {
    const std::string_view p = assets.entries[i].path;
    // The size check keeps substr in range, e.g. "/assets/lumora-logo-abc.png" matches on its last
    // four characters.
    if (p.find("/lumora-logo") != std::string_view::npos && p.size() > 4 && p.substr(p.size() - 4) == ".png")
      icon = &assets.entries[i];
  }
  auto dir = paths::private_temp_dir();
  // An empty path tells the caller there is no icon file.
  if (!icon || !dir) return {};
  auto body = unpack_asset(*icon);
  if (!body) return {};
  const auto icon_dir = dir.value() / "icons";
  std::error_code ec;
  // A failed create is not checked here; it shows up as the stream failing below.
  std::filesystem::create_directories(icon_dir, ec);
  std::ofstream out(icon_dir / "lumora.png", std::ios::binary | std::ios::trunc);
  out << *body;
  if (!out) return {};
  // The same picture is every window's icon.
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  // The same bytes are decoded for the window icon; a decode failure leaves it unset but still
  // returns icon_dir.
  if (gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(body->data()), body->size(), nullptr) &&
      gdk_pixbuf_loader_close(loader, nullptr)) {
    if (GdkPixbuf* pix = gdk_pixbuf_loader_get_pixbuf(loader)) gtk_window_set_default_icon(pix);
  }
  g_object_unref(loader);
  return icon_dir;
}

}  // namespace lumora::host
