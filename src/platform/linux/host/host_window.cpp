#include "platform/linux/host/host_window.h"

// The program's own headers come before the X11 ones: Xlib defines Status (and more) as
// macros that would otherwise rewrite their declarations.
#include "desktop/input_hooks.h"

#include <gdk/gdkx.h>
#include <X11/keysym.h>
#undef Status

#include <cmath>

namespace lumora::host {

namespace {

constexpr const char* kOrigin = "lumora://localhost/";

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

}  // namespace

Status HostWindow::start_dragging() {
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

GdkDevice* HostWindow::pointer_device() const {
  GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(widget_));
  return seat ? gdk_seat_get_pointer(seat) : nullptr;
}

// The pointer's screen position and button state.
GdkModifierType HostWindow::pointer_state(GdkDevice* pointer, gint* x, gint* y) const {
  GdkModifierType mask = static_cast<GdkModifierType>(0);
  GdkWindow* root = gdk_screen_get_root_window(gtk_widget_get_screen(widget_));
  gdk_window_get_device_position(root, pointer, x, y, &mask);
  return mask;
}

bool HostWindow::escape_down() const {
  Display* d = GDK_DISPLAY_XDISPLAY(gtk_widget_get_display(widget_));
  const KeyCode escape = XKeysymToKeycode(d, XK_Escape);
  char keys[32] = {};
  XQueryKeymap(d, keys);
  return escape != 0 && (keys[escape / 8] & (1 << (escape % 8))) != 0;
}

gboolean HostWindow::drag_tick(gpointer data) {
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

std::uint64_t HostWindow::native_handle() {
  auto r = query<std::uint64_t>([this]() -> std::uint64_t {
    GdkWindow* g = gtk_widget_get_window(widget_);
    return g ? static_cast<std::uint64_t>(gdk_x11_window_get_xid(g)) : 0;
  });
  return r ? r.value() : 0;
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

}  // namespace lumora::host
