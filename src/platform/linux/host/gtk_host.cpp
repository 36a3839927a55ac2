#include "platform/linux/host/gtk_host.h"

#include "core/paths.h"
#include "core/process.h"
#include "platform/linux/host/gtk_host_app.h"
#include "platform/linux/host/host_window.h"
#include "platform/linux/host/indicator_tray.h"
#include "platform/linux/host/page_scheme.h"
#include "platform/linux/host/single_instance.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <iostream>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace lumora::host {

std::shared_ptr<Window> GtkHostApp::get_window(std::string_view label) {
  std::lock_guard<std::mutex> l(mutex_);
  auto it = windows_.find(std::string(label));
  return it == windows_.end() ? nullptr : it->second;
}

std::optional<std::filesystem::path> GtkHostApp::resource_dir() {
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

std::optional<std::filesystem::path> GtkHostApp::app_data_dir() { return paths::app_data_dir(); }

void GtkHostApp::run_on_main(std::function<void()> fn) {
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

void GtkHostApp::exit_process(int code) { exit_now(code); }

Result<std::shared_ptr<Window>> GtkHostApp::create_webview_window(const WebViewWindowSpec& desc) {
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

void GtkHostApp::window_destroyed(HostWindow& w) {
  std::lock_guard<std::mutex> l(mutex_);
  auto it = windows_.find(w.label());
  if (it != windows_.end() && it->second.get() == &w) windows_.erase(it);
}

Result<std::shared_ptr<TrayIcon>> GtkHostApp::create_tray(TraySpec desc) {
  return on_main(*this, [&]() -> Result<std::shared_ptr<TrayIcon>> {
    if (tray_) return Err{"Ikonet i systemstatusfeltet finnes allerede"};
    const std::string id = desc.id;
    auto tray = make_indicator_tray(*this, std::move(desc), write_tray_icon(assets()));
    if (!tray) return Err{tray.error()};
    tray_id_ = id;
    tray_ = tray.value();
    return tray_;
  });
}

std::shared_ptr<TrayIcon> GtkHostApp::tray_by_id(std::string_view id) {
  return on_main(*this, [&]() -> std::shared_ptr<TrayIcon> { return id == tray_id_ ? tray_ : nullptr; });
}

namespace {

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

}  // namespace

void GtkHostApp::report_loaded(const std::string& label) {
  const int fd = g_loaded_fd;
  if (fd < 0) return;
  const std::string line = "loaded " + label + "\n";
  (void)!::write(fd, line.data(), line.size());
}

namespace {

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

}  // namespace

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
  serve_page(web_context_, assets());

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

namespace {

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