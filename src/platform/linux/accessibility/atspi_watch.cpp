#include "platform/linux/accessibility/atspi_watch.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>

#include <gio/gio.h>

#include "desktop/accessibility.h"

namespace lumora::platform::atspi {

namespace {

// A program busy with the pupil's typing may be slow to answer; the wait is this thread's
// alone, and the placement uses the fallbacks meanwhile.
constexpr int kCallTimeoutMs = 1000;
constexpr std::uint32_t kRolePasswordText = 40;
constexpr std::uint32_t kCoordScreen = 0;
constexpr const char* kEventObject = "org.a11y.atspi.Event.Object";

struct Watch {
  GDBusConnection* bus = nullptr;
  GMainContext* context = nullptr;
  std::uint32_t own_pid = 0;
  std::map<std::string, std::uint32_t> pids;  // sender -> process
  std::map<std::string, bool> password_objects;  // sender + path -> a password field
  std::string password_sender, password_path;
  // The latest caret move not yet asked about: a burst of typing is asked about once.
  bool caret_pending = false;
  std::string caret_sender, caret_path;
  std::int32_t caret_offset = -1;
  std::uint32_t caret_pid = 0;
};

GVariant* call(Watch& w, const char* dest, const char* path, const char* iface, const char* method,
               GVariant* args, const char* reply_type) {
  GError* error = nullptr;
  GVariant* r = g_dbus_connection_call_sync(w.bus, dest, path, iface, method, args, G_VARIANT_TYPE(reply_type),
                                            G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs, nullptr, &error);
  if (error) g_error_free(error);
  return r;
}

std::uint32_t sender_pid(Watch& w, const char* sender) {
  auto it = w.pids.find(sender);
  if (it != w.pids.end()) return it->second;
  std::uint32_t pid = 0;
  if (GVariant* r = call(w, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                         "GetConnectionUnixProcessID", g_variant_new("(s)", sender), "(u)")) {
    g_variant_get(r, "(u)", &pid);
    g_variant_unref(r);
  }
  if (w.pids.size() > 256) w.pids.clear();
  w.pids[sender] = pid;
  return pid;
}

bool is_password(Watch& w, const char* sender, const char* path) {
  const std::string key = std::string(sender) + path;
  if (auto it = w.password_objects.find(key); it != w.password_objects.end()) return it->second;
  std::uint32_t role = 0;
  GVariant* r = call(w, sender, path, "org.a11y.atspi.Accessible", "GetRole", nullptr, "(u)");
  if (!r) return false;  // asked again next time
  g_variant_get(r, "(u)", &role);
  g_variant_unref(r);
  if (w.password_objects.size() > 512) w.password_objects.clear();
  return w.password_objects[key] = role == kRolePasswordText;
}

bool character_box(Watch& w, const char* sender, const char* path, std::int32_t offset, desktop::CaretBox& box) {
  GVariant* r = call(w, sender, path, "org.a11y.atspi.Text", "GetCharacterExtents",
                     g_variant_new("(iu)", offset, kCoordScreen), "(iiii)");
  if (!r) return false;
  std::int32_t x = 0, y = 0, width = 0, height = 0;
  g_variant_get(r, "(iiii)", &x, &y, &width, &height);
  g_variant_unref(r);
  if (height <= 0) return false;
  box = desktop::CaretBox{static_cast<double>(x), static_cast<double>(y), static_cast<double>(width),
                          static_cast<double>(height)};
  return true;
}

// The caret sits before the character at `offset`; at the end of a text there is none, and
// the caret stands after the character before it.
void report_caret(Watch& w, std::uint32_t pid, const char* sender, const char* path, std::int32_t offset) {
  if (offset < 0) return;
  desktop::CaretBox box;
  if (character_box(w, sender, path, offset, box) && (box.width > 0 || offset == 0)) {
    box.width = 1;
  } else if (offset > 0 && character_box(w, sender, path, offset - 1, box)) {
    box.x += box.width;
    box.width = 1;
  } else {
    return;
  }
  desktop::note_accessible_caret(pid, box);
}

std::int32_t caret_offset(Watch& w, const char* sender, const char* path) {
  GVariant* r = call(w, sender, path, "org.freedesktop.DBus.Properties", "Get",
                     g_variant_new("(ss)", "org.a11y.atspi.Text", "CaretOffset"), "(v)");
  if (!r) return -1;
  GVariant* v = nullptr;
  g_variant_get(r, "(v)", &v);
  std::int32_t offset = -1;
  if (v && g_variant_is_of_type(v, G_VARIANT_TYPE_INT32)) offset = g_variant_get_int32(v);
  if (v) g_variant_unref(v);
  g_variant_unref(r);
  return offset;
}

gboolean on_caret_moved(gpointer data) {
  auto& w = *static_cast<Watch*>(data);
  w.caret_pending = false;
  const char* sender = w.caret_sender.c_str();
  const char* path = w.caret_path.c_str();
  // A password field that got its focus before Lumora listened is known by its caret.
  if (w.password_sender == w.caret_sender && w.password_path == w.caret_path) return G_SOURCE_REMOVE;
  if (is_password(w, sender, path)) {
    w.password_sender = w.caret_sender;
    w.password_path = w.caret_path;
    desktop::note_accessible_focus(w.caret_pid, true);
    return G_SOURCE_REMOVE;
  }
  report_caret(w, w.caret_pid, sender, path, w.caret_offset);
  return G_SOURCE_REMOVE;
}

void on_event(GDBusConnection*, const char* sender, const char* path, const char*, const char* member,
              GVariant* params, gpointer data) {
  auto& w = *static_cast<Watch*>(data);
  if (!sender || !path || !g_variant_is_of_type(params, G_VARIANT_TYPE_TUPLE) || g_variant_n_children(params) < 3)
    return;
  const char* kind = nullptr;
  std::int32_t detail1 = 0;
  g_variant_get_child(params, 0, "&s", &kind);
  g_variant_get_child(params, 1, "i", &detail1);
  const std::uint32_t pid = sender_pid(w, sender);
  if (pid == 0 || pid == w.own_pid) return;  // Lumora's own windows are not followed
  const std::string member_name = member ? member : "";
  if (member_name == "StateChanged") {
    if (!kind || std::string(kind) != "focused" || detail1 != 1) return;
    const bool password = is_password(w, sender, path);
    w.password_sender = password ? sender : "";
    w.password_path = password ? path : "";
    desktop::note_accessible_focus(pid, password);
    if (!password) report_caret(w, pid, sender, path, caret_offset(w, sender, path));
  } else if (member_name == "TextCaretMoved") {
    w.caret_sender = sender;
    w.caret_path = path;
    w.caret_offset = detail1;
    w.caret_pid = pid;
    if (w.caret_pending) return;
    w.caret_pending = true;
    GSource* idle = g_idle_source_new();
    g_source_set_callback(idle, on_caret_moved, &w, nullptr);
    g_source_attach(idle, w.context);
    g_source_unref(idle);
  }
}

std::string bus_address() {
  if (const char* a = std::getenv("AT_SPI_BUS_ADDRESS"); a && *a) return a;
  // Without a session bus there is nobody to ask (and no bus is started for the asking).
  const char* session = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (!session || !*session) return "";
  GError* error = nullptr;
  GDBusConnection* s = g_dbus_connection_new_for_address_sync(
      session,
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  if (!s) {
    if (error) g_error_free(error);
    return "";
  }
  std::string address;
  GVariant* r = g_dbus_connection_call_sync(s, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", nullptr,
                                            G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NONE, 3000, nullptr, &error);
  if (r) {
    const char* a = nullptr;
    g_variant_get(r, "(&s)", &a);
    if (a) address = a;
    g_variant_unref(r);
  }
  if (error) g_error_free(error);
  g_dbus_connection_close_sync(s, nullptr, nullptr);
  g_object_unref(s);
  return address;
}

// The registry may still be starting (the first program on the bus starts it), so the
// registration waits longer than a question about a caret, and is tried again.
bool register_event(Watch& w, const char* event) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    for (bool full : {true, false}) {
      GVariant* args = full ? g_variant_new("(s@ass)", event, g_variant_new_strv(nullptr, 0), "")
                            : g_variant_new("(s)", event);  // an older registry takes the name alone
      GError* error = nullptr;
      GVariant* r = g_dbus_connection_call_sync(w.bus, "org.a11y.atspi.Registry", "/org/a11y/atspi/registry",
                                                "org.a11y.atspi.Registry", "RegisterEvent", args, nullptr,
                                                G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
      if (r) {
        g_variant_unref(r);
        return true;
      }
      const bool wrong_form = error && g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_INVALID_ARGS);
      if (error) g_error_free(error);
      if (!wrong_form) break;
    }
    g_usleep(500 * 1000);
  }
  return false;
}

void run() {
  const std::string address = bus_address();
  if (address.empty()) return;
  GMainContext* context = g_main_context_new();
  g_main_context_push_thread_default(context);
  GError* error = nullptr;
  auto* w = new Watch();  // lives as long as the thread, which lives as long as the process
  w->context = context;
  w->own_pid = static_cast<std::uint32_t>(getpid());
  w->bus = g_dbus_connection_new_for_address_sync(
      address.c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  if (!w->bus) {
    if (error) g_error_free(error);
    return;
  }
  g_dbus_connection_set_exit_on_close(w->bus, FALSE);
  g_dbus_connection_signal_subscribe(w->bus, nullptr, kEventObject, "StateChanged", nullptr, "focused",
                                     G_DBUS_SIGNAL_FLAGS_NONE, on_event, w, nullptr);
  g_dbus_connection_signal_subscribe(w->bus, nullptr, kEventObject, "TextCaretMoved", nullptr, nullptr,
                                     G_DBUS_SIGNAL_FLAGS_NONE, on_event, w, nullptr);
  // Programs send these events only while someone has asked the registry for them.
  (void)register_event(*w, "object:state-changed:focused");
  (void)register_event(*w, "object:text-caret-moved");
  GMainLoop* loop = g_main_loop_new(context, FALSE);
  g_main_loop_run(loop);
}

}  // namespace

void install_accessibility_watch() {
  try {
    std::thread(run).detach();
  } catch (...) {
    // No thread: the caret comes from the fallbacks.
  }
}

}  // namespace lumora::platform::atspi
