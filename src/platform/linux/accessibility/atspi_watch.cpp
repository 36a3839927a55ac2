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

constexpr int kCallTimeoutMs = 250;
constexpr std::uint32_t kRolePasswordText = 40;
constexpr std::uint32_t kCoordScreen = 0;
constexpr const char* kEventObject = "org.a11y.atspi.Event.Object";

struct Watch {
  GDBusConnection* bus = nullptr;
  std::uint32_t own_pid = 0;
  std::map<std::string, std::uint32_t> pids;  // sender -> process
  std::string password_sender, password_path;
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
  std::uint32_t role = 0;
  GVariant* r = call(w, sender, path, "org.a11y.atspi.Accessible", "GetRole", nullptr, "(u)");
  if (!r) return false;
  g_variant_get(r, "(u)", &role);
  g_variant_unref(r);
  return role == kRolePasswordText;
}

bool character_box(Watch& w, const char* sender, const char* path, std::int32_t offset, desktop::CaretBox& box) {
  GVariant* r = call(w, sender, path, "org.a11y.atspi.Text", "GetCharacterExtents",
                     g_variant_new("(iu)", offset, kCoordScreen), "((iiii))");
  if (!r) return false;
  std::int32_t x = 0, y = 0, width = 0, height = 0;
  g_variant_get(r, "((iiii))", &x, &y, &width, &height);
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
    // A password field that got its focus before Lumora listened is known by its caret.
    const bool known_password = w.password_sender == sender && w.password_path == path;
    if (known_password) return;
    if (is_password(w, sender, path)) {
      w.password_sender = sender;
      w.password_path = path;
      desktop::note_accessible_focus(pid, true);
      return;
    }
    report_caret(w, pid, sender, path, detail1);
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

void register_event(Watch& w, const char* event) {
  GVariant* strv = g_variant_new_strv(nullptr, 0);
  GVariant* r = call(w, "org.a11y.atspi.Registry", "/org/a11y/atspi/registry", "org.a11y.atspi.Registry",
                     "RegisterEvent", g_variant_new("(s@ass)", event, strv, ""), "()");
  // An older registry takes the event name alone.
  if (!r)
    r = call(w, "org.a11y.atspi.Registry", "/org/a11y/atspi/registry", "org.a11y.atspi.Registry", "RegisterEvent",
             g_variant_new("(s)", event), "()");
  if (r) g_variant_unref(r);
}

void run() {
  const std::string address = bus_address();
  if (address.empty()) return;
  GMainContext* context = g_main_context_new();
  g_main_context_push_thread_default(context);
  GError* error = nullptr;
  auto* w = new Watch();  // lives as long as the thread, which lives as long as the process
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
  register_event(*w, "object:state-changed:focused");
  register_event(*w, "object:text-caret-moved");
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
