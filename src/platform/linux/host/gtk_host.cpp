#include "platform/linux/host/gtk_host.h"

// The program's own headers come before the X11 ones: Xlib defines Status (and more) as
// macros that would otherwise rewrite their declarations.
#include "desktop/input_hooks.h"
#include "core/json_writer.h"
#include "core/paths.h"
#include "core/process.h"
#include "platform/linux/host/bridge_script.h"
#include "platform/linux/host/single_instance.h"

#include <gdk/gdkx.h>
#include <X11/keysym.h>
#include <gtk/gtk.h>
#include <libayatana-appindicator/app-indicator.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>
#include <webkit2/webkit2.h>
#undef Status

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <iostream>
#include <map>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

namespace lumora::host {

namespace {

constexpr const char* kOrigin = "lumora://localhost/";

class GtkHostApp;

std::thread::id g_main_thread;
bool on_main_thread() { return std::this_thread::get_id() == g_main_thread; }

// Runs fn on the event-loop thread and waits for its result when called from elsewhere.
template <class Fn>
auto on_main(App& app, Fn fn) -> decltype(fn()) {
  if (on_main_thread()) return fn();
  auto task = std::make_shared<std::packaged_task<decltype(fn())()>>(std::move(fn));
  auto result = task->get_future();
  app.run_on_main([task] { (*task)(); });
  return result.get();
}

Err gone() { return Err{"Vinduet er lukket"}; }

// ---- windows ------------------------------------------------------------------------

class HostWindow : public Window, public std::enable_shared_from_this<HostWindow> {
 public:
  HostWindow(GtkHostApp& app, WebViewWindowSpec desc) : app_(app), spec_(std::move(desc)) {}

  std::string label() const override { return spec_.label; }

  Status show() override {
    return op([this] {
      gtk_widget_show(widget_);
      // Window managers may drop keep-above across hide and show.
      gtk_window_set_keep_above(gtk(), keep_above_);
      return ok_status();
    });
  }
  Status hide() override {
    return op([this] {
      gtk_widget_hide(widget_);
      return ok_status();
    });
  }
  Status unminimize() override {
    return op([this] {
      gtk_window_deiconify(gtk());
      return ok_status();
    });
  }
  Status set_focus() override {
    return op([this] {
      gtk_window_present_with_time(gtk(), GDK_CURRENT_TIME);
      return ok_status();
    });
  }
  // The move is the program's own rather than the window manager's: it follows the pointer
  // while the left button stays down and ends on its release (Escape puts the window back),
  // and it takes no keyboard grab, so keys typed meanwhile still reach the program that has
  // the focus. A button already released when the page's request arrives was a click.
  Status start_dragging() override {
    return op([this]() -> Status {
      GdkDevice* pointer = pointer_device();
      if (!pointer) return Err{"Fant ingen peker å flytte vinduet med"};
      if (drag_timer_ != 0) return ok_status();
      gint x = 0, y = 0;
      if (!(pointer_state(pointer, &x, &y) & GDK_BUTTON1_MASK)) return ok_status();
      drag_pointer_ = {x, y};
      gtk_window_get_position(gtk(), &drag_window_.x, &drag_window_.y);
      drag_timer_ = g_timeout_add(15, &HostWindow::drag_tick, this);
      return ok_status();
    });
  }
  Status set_size(double width, double height) override {
    return op([=, this] {
      gtk_window_resize(gtk(), std::max(1, static_cast<int>(width + 0.5)), std::max(1, static_cast<int>(height + 0.5)));
      return ok_status();
    });
  }
  Status set_min_size(std::optional<Size> size) override {
    return op([=, this] {
      apply_min_size(size);
      return ok_status();
    });
  }
  Status set_position(double x, double y) override {
    return op([=, this] {
      gtk_window_move(gtk(), to_pixel(x), to_pixel(y));
      return ok_status();
    });
  }
  Status set_decorations(bool on) override {
    return op([=, this] {
      gtk_window_set_decorated(gtk(), on);
      return ok_status();
    });
  }
  // Drop shadows of undecorated windows are the compositor's on X11.
  Status set_shadow(bool) override { return ok_status(); }
  Status set_always_on_top(bool on) override {
    return op([=, this] {
      keep_above_ = on;
      gtk_window_set_keep_above(gtk(), on);
      return ok_status();
    });
  }

  Result<double> scale_factor() override {
    return query<double>([this] { return static_cast<double>(gtk_widget_get_scale_factor(widget_)); });
  }
  Result<Point> outer_position() override {
    return query<Point>([this] {
      const GdkRectangle r = frame();
      const double s = gtk_widget_get_scale_factor(widget_);
      return Point{r.x * s, r.y * s};
    });
  }
  Result<Size> outer_size() override {
    return query<Size>([this] {
      const GdkRectangle r = frame();
      const double s = gtk_widget_get_scale_factor(widget_);
      return Size{r.width * s, r.height * s};
    });
  }
  Result<Size> inner_size() override {
    return query<Size>([this] {
      gint w = 0, h = 0;
      gtk_window_get_size(gtk(), &w, &h);
      const double s = gtk_widget_get_scale_factor(widget_);
      return Size{w * s, h * s};
    });
  }
  Result<bool> is_visible() override {
    return query<bool>([this] { return static_cast<bool>(gtk_widget_get_visible(widget_)); });
  }
  Result<bool> is_minimized() override {
    return query<bool>([this] {
      GdkWindow* g = gtk_widget_get_window(widget_);
      return g && (gdk_window_get_state(g) & GDK_WINDOW_STATE_ICONIFIED) != 0;
    });
  }
  std::uint64_t native_handle() override {
    auto r = query<std::uint64_t>([this]() -> std::uint64_t {
      GdkWindow* g = gtk_widget_get_window(widget_);
      return g ? static_cast<std::uint64_t>(gdk_x11_window_get_xid(g)) : 0;
    });
    return r ? r.value() : 0;
  }

  Status emit(std::string_view event, std::string payload_json) override {
    std::string detail = "[" + json_quote(event) + "," + json_quote(payload_json) + "]";
    return op([this, detail = std::move(detail)] {
      const std::string script = "window.__lumoraEmit && window.__lumoraEmit(" + json_quote(detail) + ")";
      webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()), kBridgeWorld,
                                          nullptr, nullptr, nullptr, nullptr);
      return ok_status();
    });
  }

  // Builds the GTK window with its web view (on the event-loop thread).
  void build(WebKitWebContext* context, WebKitSettings* settings, WebKitWebView* related);
  WebKitWebView* view() const { return view_; }
  GtkWidget* widget() const { return widget_; }
  const WebViewWindowSpec& desc() const { return spec_; }
  GtkHostApp& app() { return app_; }
  bool destroyed() const { return widget_ == nullptr; }
  void forget_widget() {
    if (drag_timer_ != 0) g_source_remove(drag_timer_);
    drag_timer_ = 0;
    widget_ = nullptr;
    view_ = nullptr;
  }

 private:
  GtkWindow* gtk() const { return GTK_WINDOW(widget_); }

  // A coordinate as a pixel: saturated to what X11 positions hold, not-a-number as 0.
  static int to_pixel(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(v, -32768.0, 32767.0));
  }

  GdkDevice* pointer_device() const {
    GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(widget_));
    return seat ? gdk_seat_get_pointer(seat) : nullptr;
  }
  // The pointer's screen position and button state.
  GdkModifierType pointer_state(GdkDevice* pointer, gint* x, gint* y) const {
    GdkModifierType mask = static_cast<GdkModifierType>(0);
    GdkWindow* root = gdk_screen_get_root_window(gtk_widget_get_screen(widget_));
    gdk_window_get_device_position(root, pointer, x, y, &mask);
    return mask;
  }
  bool escape_down() const {
    Display* d = GDK_DISPLAY_XDISPLAY(gtk_widget_get_display(widget_));
    const KeyCode escape = XKeysymToKeycode(d, XK_Escape);
    char keys[32] = {};
    XQueryKeymap(d, keys);
    return escape != 0 && (keys[escape / 8] & (1 << (escape % 8))) != 0;
  }
  static gboolean drag_tick(gpointer data) {
    auto* self = static_cast<HostWindow*>(data);
    GdkDevice* pointer = self->widget_ ? self->pointer_device() : nullptr;
    gint x = 0, y = 0;
    if (pointer && self->escape_down()) {
      gtk_window_move(self->gtk(), self->drag_window_.x, self->drag_window_.y);
    } else if (pointer && (self->pointer_state(pointer, &x, &y) & GDK_BUTTON1_MASK)) {
      gtk_window_move(self->gtk(), self->drag_window_.x + x - self->drag_pointer_.x,
                      self->drag_window_.y + y - self->drag_pointer_.y);
      return G_SOURCE_CONTINUE;
    } else if (pointer) {
      gtk_window_move(self->gtk(), self->drag_window_.x + x - self->drag_pointer_.x,
                      self->drag_window_.y + y - self->drag_pointer_.y);
    }
    self->drag_timer_ = 0;
    return G_SOURCE_REMOVE;
  }

  GdkRectangle frame() const {
    GdkRectangle r{0, 0, 0, 0};
    if (GdkWindow* g = gtk_widget_get_window(widget_)) {
      gdk_window_get_frame_extents(g, &r);
    } else {
      gtk_window_get_position(gtk(), &r.x, &r.y);
      gtk_window_get_size(gtk(), &r.width, &r.height);
    }
    return r;
  }

  void apply_min_size(std::optional<Size> size) {
    GdkGeometry geo{};
    if (size) {
      geo.min_width = static_cast<int>(size->width);
      geo.min_height = static_cast<int>(size->height);
      gtk_window_set_geometry_hints(gtk(), nullptr, &geo, GDK_HINT_MIN_SIZE);
    } else {
      gtk_window_set_geometry_hints(gtk(), nullptr, &geo, static_cast<GdkWindowHints>(0));
    }
  }

  template <class Fn>
  Status op(Fn fn);
  template <class T, class Fn>
  Result<T> query(Fn fn);

  GtkHostApp& app_;
  WebViewWindowSpec spec_;
  GtkWidget* widget_ = nullptr;
  WebKitWebView* view_ = nullptr;
  bool keep_above_ = false;
  guint drag_timer_ = 0;
  GdkPoint drag_pointer_{0, 0};
  GdkPoint drag_window_{0, 0};
};

// ---- tray ---------------------------------------------------------------------------

class IndicatorMenuItem : public MenuItem {
 public:
  IndicatorMenuItem(App& app, GtkWidget* item) : app_(app), item_(item) {}
  Status set_text(std::string_view text) override {
    std::string t(text);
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
      tooltip_ = t;
      // Tray hosts show the indicator's title as its tooltip.
      app_indicator_set_title(indicator_, t.c_str());
      return ok_status();
    });
  }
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
    indicator_ = app_indicator_new(spec_.id.c_str(), icon.c_str(), APP_INDICATOR_CATEGORY_APPLICATION_STATUS);
    if (!indicator_) return Err{"Kunne ikke lage ikonet i systemstatusfeltet"};
    app_indicator_set_title(indicator_, spec_.tooltip.c_str());
    tooltip_ = spec_.tooltip;
    app_indicator_set_menu(indicator_, GTK_MENU(menu_));
    app_indicator_set_status(indicator_, APP_INDICATOR_STATUS_ACTIVE);
    return ok_status();
  }

 private:
  static void on_activate(GtkMenuItem* item, gpointer data) {
    auto* self = static_cast<IndicatorTray*>(data);
    const char* id = static_cast<const char*>(g_object_get_data(G_OBJECT(item), "lumora-id"));
    if (id && self->spec_.on_menu_event) self->spec_.on_menu_event(id);
  }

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
  std::string tooltip_;
  std::map<std::string, std::shared_ptr<MenuItem>> items_;
};

// ---- the application ----------------------------------------------------------------

class GtkHostApp : public App {
 public:
  GtkHostApp(const AppContext& context, const ProgramOptions& options) : context_(context), options_(options) {}

  std::shared_ptr<Window> get_window(std::string_view label) override {
    std::lock_guard<std::mutex> l(mutex_);
    auto it = windows_.find(std::string(label));
    return it == windows_.end() ? nullptr : it->second;
  }
  std::optional<std::filesystem::path> resource_dir() override {
    // Beside the program: <prefix>/bin/lumora finds <prefix>/resources, a build tree finds
    // the source tree's resources through the working folder.
    if (auto exe = paths::executable_path()) {
      for (auto dir = exe->parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
        std::error_code ec;
        if (std::filesystem::is_directory(dir / "resources", ec)) return dir / "resources";
      }
    }
    return std::nullopt;
  }
  std::optional<std::filesystem::path> app_data_dir() override { return paths::app_data_dir(); }

  void run_on_main(std::function<void()> fn) override {
    if (on_main_thread()) {
      fn();
      return;
    }
    auto* boxed = new std::function<void()>(std::move(fn));
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
          (*static_cast<std::function<void()>*>(data))();
          return G_SOURCE_REMOVE;
        },
        boxed, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
  }
  [[noreturn]] void exit_process(int code) override { exit_now(code); }

  Result<std::shared_ptr<Window>> create_webview_window(const WebViewWindowSpec& desc) override {
    return on_main(*this, [&]() -> Result<std::shared_ptr<Window>> {
      if (get_window(desc.label)) return Err{"Et vindu med navnet " + desc.label + " finnes allerede"};
      auto w = std::make_shared<HostWindow>(*this, desc);
      {
        std::lock_guard<std::mutex> l(mutex_);
        windows_[desc.label] = w;
      }
      w->build(web_context_, settings_, first_view_);
      if (!first_view_) first_view_ = w->view();
      return std::shared_ptr<Window>(w);
    });
  }

  Result<std::shared_ptr<TrayIcon>> create_tray(TraySpec desc) override {
    return on_main(*this, [&]() -> Result<std::shared_ptr<TrayIcon>> {
      if (tray_) return Err{"Ikonet i systemstatusfeltet finnes allerede"};
      const std::string id = desc.id;
      auto tray = std::make_shared<IndicatorTray>(*this, std::move(desc));
      if (auto ok = tray->build(write_tray_icon()); !ok) return Err{ok.error()};
      tray_id_ = id;
      tray_ = tray;
      return std::shared_ptr<TrayIcon>(tray);
    });
  }
  std::shared_ptr<TrayIcon> tray_by_id(std::string_view id) override {
    return on_main(*this, [&]() -> std::shared_ptr<TrayIcon> { return id == tray_id_ ? tray_ : nullptr; });
  }

  // Builds the web context and the main window; an error text when the host cannot.
  std::optional<std::string> build();
  void start();  // the setup sequence, once the event loop runs

  void window_destroyed(HostWindow& w) {
    std::lock_guard<std::mutex> l(mutex_);
    auto it = windows_.find(w.label());
    if (it != windows_.end() && it->second.get() == &w) windows_.erase(it);
  }

  void handle_call(HostWindow& w, JSCValue* value, WebKitScriptMessageReply* reply);
  const EmbeddedAssets& assets() const { return *context_.assets; }
  const ProgramOptions& options() const { return options_; }
  void report_loaded(const std::string& label);

 private:
  std::filesystem::path write_tray_icon();
  void dispatch(Call call);

  AppContext context_;
  ProgramOptions options_;
  WebKitWebContext* web_context_ = nullptr;
  WebKitSettings* settings_ = nullptr;
  WebKitWebView* first_view_ = nullptr;
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<HostWindow>> windows_;
  std::shared_ptr<TrayIcon> tray_;
  std::string tray_id_;
  std::function<bool(Call& call)> program_;  // empty until the program has started
  std::vector<Call> early_calls_;  // calls that came before the setup sequence ended
};

template <class Fn>
Status HostWindow::op(Fn fn) {
  auto self = shared_from_this();
  return on_main(app_, [self, fn = std::move(fn)]() -> Status {
    if (self->destroyed()) return gone();
    return fn();
  });
}

template <class T, class Fn>
Result<T> HostWindow::query(Fn fn) {
  auto self = shared_from_this();
  return on_main(app_, [self, fn = std::move(fn)]() -> Result<T> {
    if (self->destroyed()) return gone();
    return fn();
  });
}

// ---- web view signals ---------------------------------------------------------------

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer data) {
  auto* w = static_cast<HostWindow*>(data);
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    auto* nav = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(nav);
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    const char* uri = webkit_uri_request_get_uri(request);
    const auto& filter = w->desc().navigation_filter;
    if (!uri || (filter && !filter(uri))) {
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
  }
  return FALSE;
}

GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  auto* w = static_cast<HostWindow*>(data);
  if (event == WEBKIT_LOAD_FINISHED) w->app().report_loaded(w->label());
}

// The web view learns a hovered element's title only when the pointer moves, so a button whose
// title a press changes ("Lytter..." while dictating) would go on showing the old title for as
// long as the pointer rests on it. Shortly after a release, once the page has redrawn, the web
// view is told the pointer is still where it was, and so takes the title the element has now.
struct PointerRest {
  GtkWidget* view;
  GdkWindow* window;
  GdkDevice* device;
  double x, y, x_root, y_root;
};

gboolean retell_pointer(gpointer data) {
  auto* rest = static_cast<PointerRest*>(data);
  double x = -1, y = -1;
  const bool ours = gtk_widget_get_realized(rest->view) && gtk_widget_get_mapped(rest->view) &&
                    gtk_widget_get_window(rest->view) == rest->window;
  if (ours) gdk_window_get_device_position_double(rest->window, rest->device, &x, &y, nullptr);
  // Only where the pointer still rests: one that moved on has told the web view itself.
  if (ours && std::lround(x) == std::lround(rest->x) && std::lround(y) == std::lround(rest->y)) {
    GdkEvent* ev = gdk_event_new(GDK_MOTION_NOTIFY);
    ev->motion.window = GDK_WINDOW(g_object_ref(rest->window));
    ev->motion.send_event = TRUE;
    ev->motion.time = GDK_CURRENT_TIME;
    ev->motion.x = rest->x;
    ev->motion.y = rest->y;
    ev->motion.x_root = rest->x_root;
    ev->motion.y_root = rest->y_root;
    gdk_event_set_device(ev, rest->device);
    gtk_widget_event(rest->view, ev);
    gdk_event_free(ev);
  }
  g_object_unref(rest->device);
  g_object_unref(rest->window);
  g_object_unref(rest->view);
  delete rest;
  return G_SOURCE_REMOVE;
}

gboolean on_view_button_release(GtkWidget* view, GdkEventButton* event, gpointer) {
  GdkDevice* device = gdk_event_get_device(reinterpret_cast<GdkEvent*>(event));
  if (!device || !event->window) return FALSE;
  auto* rest = new PointerRest{GTK_WIDGET(g_object_ref(view)), GDK_WINDOW(g_object_ref(event->window)),
                               GDK_DEVICE(g_object_ref(device)), event->x, event->y, event->x_root, event->y_root};
  g_timeout_add(150, retell_pointer, rest);
  return FALSE;
}

gboolean on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason, gpointer) {
  // The page's process died (out of memory, a crash): load the page again.
  webkit_web_view_reload(view);
  return FALSE;
}

gboolean on_script_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                           gpointer data) {
  auto* w = static_cast<HostWindow*>(data);
  w->app().handle_call(*w, value, reply);
  return TRUE;
}

// The hook thread avoids the main window's rectangle; it reads a value kept current here,
// never asking the window itself.
gboolean on_main_geometry(GtkWidget*, GdkEvent* event, gpointer data) {
  auto* w = static_cast<HostWindow*>(data);
  if (w->label() != kMainLabel) return FALSE;
  if (event->type == GDK_UNMAP) {
    desktop::set_main_window_rect(std::nullopt);
    return FALSE;
  }
  auto pos = w->outer_position();
  auto size = w->outer_size();
  auto scale = w->scale_factor();
  if (pos && size && scale) desktop::set_main_window_geometry(pos.value(), size.value(), scale.value());
  return FALSE;
}

gboolean on_delete_event(GtkWidget*, GdkEvent*, gpointer data) {
  auto* w = static_cast<HostWindow*>(data);
  const auto& keep = w->app().options().on_close_request;
  return keep && keep(*w) ? TRUE : FALSE;
}

void on_destroy(GtkWidget*, gpointer data) {
  auto* w = static_cast<HostWindow*>(data);
  auto keep = w->shared_from_this();
  w->forget_widget();
  w->app().window_destroyed(*w);
}

void HostWindow::build(WebKitWebContext* context, WebKitSettings* settings, WebKitWebView* related) {
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  const std::string page_script = bridge_page_script(spec_.label);
  const char* const allow[] = {"lumora://*/*", nullptr};
  WebKitUserScript* page = webkit_user_script_new(page_script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                  WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
  WebKitUserScript* relay = webkit_user_script_new_for_world(bridge_relay_script(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kBridgeWorld,
                                                             allow, nullptr);
  webkit_user_content_manager_add_script(content, page);
  webkit_user_content_manager_add_script(content, relay);
  webkit_user_script_unref(page);
  webkit_user_script_unref(relay);
  // The handler lives only in the bridge's own script world, which is injected into the top
  // frame only: frames below it cannot reach the commands.
  webkit_user_content_manager_register_script_message_handler_with_reply(content, kBridgeHandler, kBridgeWorld);
  g_signal_connect(content, "script-message-with-reply-received::lumora", G_CALLBACK(on_script_message), this);

  // Later windows share the first window's web process: one page engine in memory, not two.
  if (related) {
    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", related, "settings", settings,
                                         "user-content-manager", content, nullptr));
  } else {
    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings", settings,
                                         "user-content-manager", content, nullptr));
  }
  g_object_unref(content);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(on_decide_policy), this);
  g_signal_connect(view_, "create", G_CALLBACK(on_create), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(on_load_changed), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(on_web_process_terminated), this);
  g_signal_connect(view_, "button-release-event", G_CALLBACK(on_view_button_release), nullptr);

  widget_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* win = gtk();
  gtk_window_set_title(win, spec_.title.c_str());
  gtk_window_set_default_size(win, static_cast<int>(spec_.inner_size.width), static_cast<int>(spec_.inner_size.height));
  gtk_window_set_decorated(win, spec_.decorations);
  keep_above_ = spec_.always_on_top;
  gtk_window_set_keep_above(win, keep_above_);
  gtk_window_set_skip_taskbar_hint(win, spec_.skip_taskbar);
  gtk_window_set_skip_pager_hint(win, spec_.skip_taskbar);
  if (!spec_.focus_on_show) {
    // A suggestion list above another program's text: it must never take the keyboard.
    gtk_window_set_accept_focus(win, FALSE);
    gtk_window_set_focus_on_map(win, FALSE);
    gtk_window_set_type_hint(win, GDK_WINDOW_TYPE_HINT_UTILITY);
  }
  apply_min_size(spec_.min_size);
  if (spec_.transparent) {
    if (GdkVisual* rgba = gdk_screen_get_rgba_visual(gtk_widget_get_screen(widget_))) gtk_widget_set_visual(widget_, rgba);
    gtk_widget_set_app_paintable(widget_, TRUE);
    const GdkRGBA clear{0, 0, 0, 0};
    webkit_web_view_set_background_color(view_, &clear);
  }
  // The web view must not hold the window above the page's own minimum size.
  gtk_widget_set_size_request(GTK_WIDGET(view_), 1, 1);
  gtk_container_add(GTK_CONTAINER(widget_), GTK_WIDGET(view_));
  gtk_widget_show(GTK_WIDGET(view_));
  g_signal_connect(widget_, "delete-event", G_CALLBACK(on_delete_event), this);
  g_signal_connect(widget_, "configure-event", G_CALLBACK(on_main_geometry), this);
  g_signal_connect(widget_, "map-event", G_CALLBACK(on_main_geometry), this);
  g_signal_connect(widget_, "unmap-event", G_CALLBACK(on_main_geometry), this);
  g_signal_connect(widget_, "destroy", G_CALLBACK(on_destroy), this);

  const std::string uri = std::string(kOrigin) + spec_.url;
  webkit_web_view_load_uri(view_, uri.c_str());
  if (spec_.visible) {
    gtk_widget_show(widget_);
  } else {
    gtk_widget_realize(widget_);  // the native handle exists before the first show
  }
}

// ---- serving the page ---------------------------------------------------------------

void finish_not_found(WebKitURISchemeRequest* request) {
  static const char kBody[] = "Ikke funnet";
  GInputStream* stream = g_memory_input_stream_new_from_data(kBody, sizeof kBody - 1, nullptr);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, sizeof kBody - 1);
  webkit_uri_scheme_response_set_status(response, 404, "Not Found");
  webkit_uri_scheme_response_set_content_type(response, "text/plain; charset=utf-8");
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

void on_scheme_request(WebKitURISchemeRequest* request, gpointer data) {
  auto* app = static_cast<GtkHostApp*>(data);
  // Only the program's own origin is served; every other host gets nothing.
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  if (!uri || !is_app_origin_url(uri)) return finish_not_found(request);
  const char* path = webkit_uri_scheme_request_get_path(request);
  const EmbeddedAsset* asset = path ? find_asset(app->assets(), path) : nullptr;
  if (!asset) return finish_not_found(request);
  auto body = unpack_asset(*asset);
  if (!body) return finish_not_found(request);

  const gsize size = body->size();
  auto* owned = new std::string(std::move(*body));
  GBytes* bytes = g_bytes_new_with_free_func(owned->data(), size, [](gpointer p) { delete static_cast<std::string*>(p); },
                                             owned);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(size));
  webkit_uri_scheme_response_set_status(response, 200, "OK");
  webkit_uri_scheme_response_set_content_type(response, asset->content_type);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", asset->content_type);
  if (std::strncmp(asset->content_type, "text/html", 9) == 0) {
    soup_message_headers_append(headers, "Content-Security-Policy", content_security_policy(*asset).c_str());
  }
  soup_message_headers_append(headers, "Cache-Control", "no-cache");
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

// ---- the bridge ---------------------------------------------------------------------

// Answers one bridge call: [id, ok, json text], created in the message's own script context.
struct PendingReply {
  WebKitScriptMessageReply* reply;
  JSCContext* context;
  std::int64_t id;
};

void send_reply(const std::shared_ptr<PendingReply>& p, const Answer& answer) {
  const std::string detail =
      "[" + std::to_string(p->id) + "," + (answer.ok ? "true" : "false") + "," + json_quote(answer.json) + "]";
  JSCValue* v = jsc_value_new_string(p->context, detail.c_str());
  webkit_script_message_reply_return_value(p->reply, v);
  g_object_unref(v);
}

void GtkHostApp::handle_call(HostWindow& w, JSCValue* value, WebKitScriptMessageReply* reply) {
  // Only the program's own page may call: the top frame must still show our origin.
  const char* page_uri = w.view() ? webkit_web_view_get_uri(w.view()) : nullptr;
  if (!page_uri || !is_app_origin_url(page_uri) || !jsc_value_is_string(value)) {
    webkit_script_message_reply_return_error_message(reply, "Kallet er ikke tillatt");
    return;
  }
  char* text = jsc_value_to_string(value);
  auto message = nlohmann::json::parse(text, nullptr, false);
  g_free(text);
  if (!message.is_array() || message.size() != 3 || !message[0].is_number_integer() || !message[1].is_string() ||
      !message[2].is_string()) {
    webkit_script_message_reply_return_error_message(reply, "Ugyldig kall");
    return;
  }
  auto pending = std::shared_ptr<PendingReply>(
      new PendingReply{webkit_script_message_reply_ref(reply),
                       JSC_CONTEXT(g_object_ref(jsc_value_get_context(value))), message[0].get<std::int64_t>()},
      [](PendingReply* p) {
        webkit_script_message_reply_unref(p->reply);
        g_object_unref(p->context);
        delete p;
      });

  Call call;
  call.name = message[1].get<std::string>();
  call.args_json = message[2].get<std::string>();
  call.window = w.shared_from_this();
  // Answers of asynchronous commands come from worker threads: WebKit is only touched on the
  // event-loop thread.
  call.respond = [this, pending](Answer answer) {
    run_on_main([pending, answer = std::move(answer)] { send_reply(pending, answer); });
  };
  if (!program_) {
    early_calls_.push_back(std::move(call));
    return;
  }
  dispatch(std::move(call));
}

void GtkHostApp::dispatch(Call call) {
  auto respond = call.respond;
  const std::string name = call.name;
  if (program_(call)) return;
  if (options_.extra_commands && options_.extra_commands(*this, call)) return;
  respond(Answer::failure(command_not_found_text(name)));
}

// For the start-up benchmark and the integration test: a descriptor that gets one line per
// loaded page. Taken before any child process starts, and kept from them.
int g_loaded_fd = -1;

void take_loaded_fd() {
  const char* v = std::getenv("LUMORA_LOADED_FD");
  if (!v) return;
  char* end = nullptr;
  const long fd = std::strtol(v, &end, 10);
  if (end != v && *end == '\0' && fd > 2 && fd < 1024 && ::fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC) == 0) {
    g_loaded_fd = static_cast<int>(fd);
  }
  ::unsetenv("LUMORA_LOADED_FD");
}

void GtkHostApp::report_loaded(const std::string& label) {
  const int fd = g_loaded_fd;
  if (fd < 0) return;
  const std::string line = "loaded " + label + "\n";
  (void)!::write(fd, line.data(), line.size());
}

std::filesystem::path GtkHostApp::write_tray_icon() {
  // The tray wants an icon file; take the page's app icon.
  const EmbeddedAsset* icon = nullptr;
  for (const char* p : {"/icon-192.png", "/lumora-logo.png", "/icon-512.png"})
    if (!icon) icon = find_asset(assets(), p);
  // The page build names its logo by content hash: /assets/lumora-logo-<hash>.png.
  for (std::size_t i = 0; !icon && i < assets().count; ++i) {
    const std::string_view p = assets().entries[i].path;
    if (p.find("/lumora-logo") != std::string_view::npos && p.size() > 4 && p.substr(p.size() - 4) == ".png")
      icon = &assets().entries[i];
  }
  auto dir = paths::private_temp_dir();
  if (!icon || !dir) return {};
  auto body = unpack_asset(*icon);
  if (!body) return {};
  const auto icon_dir = dir.value() / "icons";
  std::error_code ec;
  std::filesystem::create_directories(icon_dir, ec);
  std::ofstream out(icon_dir / "lumora.png", std::ios::binary | std::ios::trunc);
  out << *body;
  if (!out) return {};
  // The same picture is every window's icon.
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  if (gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(body->data()), body->size(), nullptr) &&
      gdk_pixbuf_loader_close(loader, nullptr)) {
    if (GdkPixbuf* pix = gdk_pixbuf_loader_get_pixbuf(loader)) gtk_window_set_default_icon(pix);
  }
  g_object_unref(loader);
  return icon_dir;
}

// Turns off what WebKit does to pages of hidden windows: the main window's page polls live
// typing every 65 ms while it is hidden to the tray.
void keep_hidden_pages_running(WebKitSettings* settings) {
  static const char* const kOff[] = {"HiddenPageDOMTimerThrottling", "HiddenPageDOMTimerThrottlingAutoIncreases",
                                     "PageVisibilityBasedProcessSuppression", "DOMTimersThrottling",
                                     "HiddenPageCSSAnimationSuspension"};
  WebKitFeatureList* all = webkit_settings_get_all_features();
  for (gsize i = 0; i < webkit_feature_list_get_length(all); ++i) {
    WebKitFeature* f = webkit_feature_list_get(all, i);
    for (const char* name : kOff)
      if (std::strcmp(webkit_feature_get_identifier(f), name) == 0) webkit_settings_set_feature_enabled(settings, f, FALSE);
  }
  webkit_feature_list_unref(all);
}

std::optional<std::string> GtkHostApp::build() {
  const std::filesystem::path data = app_data_dir().value_or(".");
  const std::string web_data = (data / "webview").string();
  const std::string web_cache = (data / "webview-cache").string();
  // One persistent store for both windows: local storage and its storage events are shared.
  WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
      "base-data-directory", web_data.c_str(), "base-cache-directory", web_cache.c_str(), nullptr);
  web_context_ = webkit_web_context_new_with_website_data_manager(manager);
  g_object_unref(manager);
  if (!web_context_) return std::string("kunne ikke lage nettleserkonteksten");
  webkit_web_context_set_cache_model(web_context_, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  webkit_web_context_register_uri_scheme(web_context_, kAppScheme, on_scheme_request, this, nullptr);
  // Secure and CORS-enabled, or module scripts and top-level loads of the scheme fail.
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context_);
  webkit_security_manager_register_uri_scheme_as_secure(security, kAppScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kAppScheme);

  settings_ = webkit_settings_new();
  webkit_settings_set_javascript_can_open_windows_automatically(settings_, FALSE);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings_, FALSE);
  keep_hidden_pages_running(settings_);
  // Two small flat toolbars gain nothing from GL compositing; without it the page engine
  // starts sooner and needs some 60 MB less.
  webkit_settings_set_hardware_acceleration_policy(settings_, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);

  auto main = create_webview_window(context_.config.main_window);
  if (!main) return main.error();
  return std::nullopt;
}

void GtkHostApp::start() {
  if (options_.install_adapters) options_.install_adapters();
  auto program = options_.start ? options_.start(*this) : nullptr;
  program_ = program ? std::move(program) : [](Call&) { return false; };
  serve_instance_requests([this] {
    if (options_.on_second_instance) options_.on_second_instance(*this);
  });
  auto early = std::move(early_calls_);
  for (auto& call : early) dispatch(std::move(call));
}

// ---- start-up -----------------------------------------------------------------------

struct ContextJob {
  const EmbeddedAssets* assets;
  std::optional<AppContext> context;
};

void* build_context_on_thread(void* data) {
  auto* job = static_cast<ContextJob*>(data);
  try {
    job->context = build_app_context(*job->assets);
  } catch (...) {
    job->context.reset();
  }
  return nullptr;
}

[[noreturn]] void fatal(const std::string& message) {
  std::cerr << message << "\n";
  exit_now(101);
}

}  // namespace

void run_program(const ProgramOptions& options) {
  ignore_sigpipe();
  g_main_thread = std::this_thread::get_id();
  if (!ensure_single_instance()) exit_now(0);
  take_loaded_fd();

  // The context is built on a thread of its own with a large stack.
  ContextJob job{options.assets ? options.assets : &embedded_page_assets(), std::nullopt};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 8u * 1024u * 1024u);
  pthread_t thread;
  if (const int err = pthread_create(&thread, &attr, build_context_on_thread, &job); err != 0) {
    fatal(std::string("unable to create thread with 8MiB stack: ") + std::strerror(err));
  }
  pthread_attr_destroy(&attr);
  pthread_join(thread, nullptr);
  if (!job.context) fatal("Lumora: den innebygde applikasjonskonteksten feilet under oppretting");

  // The host runs on X11: the input observation and window placement need it.
  setenv("GDK_BACKEND", "x11", 0);
  if (!gtk_init_check(nullptr, nullptr)) fatal(
        "Lumora: fant ingen X11-skjerm å vise vinduene på (DISPLAY er ikke satt, eller skjermen svarer ikke). "
        "Start Lumora fra et skrivebord med X11.");
  auto* app = new GtkHostApp(*job.context, options);  // lives until the process ends
  if (auto error = app->build()) fatal("Feil under bygging av Lumora: " + *error);

  // The setup sequence runs once the loop has started, before any command is served (calls
  // that come earlier wait for it); at idle priority, so the page engine's start-up messages
  // are answered first and it starts while setup runs.
  g_idle_add_full(
      G_PRIORITY_DEFAULT_IDLE,
      [](gpointer data) -> gboolean {
        static_cast<GtkHostApp*>(data)->start();
        return G_SOURCE_REMOVE;
      },
      app, nullptr);
  gtk_main();
  exit_now(0);
}

}  // namespace lumora::host
