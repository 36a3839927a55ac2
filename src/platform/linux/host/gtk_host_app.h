#pragma once
// The host's App: the windows by label, the tray, running work on the event loop, and where
// the page's calls go. Internal to the GTK host.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/call.h"
#include "core/host.h"
#include "platform/linux/host/app_context.h"
#include "platform/linux/host/gtk_host.h"

#include <webkit2/webkit2.h>

namespace lumora::host {

class HostWindow;

class GtkHostApp : public App {
 public:
  GtkHostApp(const AppContext& context, const ProgramOptions& options) : context_(context), options_(options) {}

  std::shared_ptr<Window> get_window(std::string_view label) override;
  std::optional<std::filesystem::path> resource_dir() override;
  std::optional<std::filesystem::path> app_data_dir() override;
  void run_on_main(std::function<void()> fn) override;
  [[noreturn]] void exit_process(int code) override;
  Result<std::shared_ptr<Window>> create_webview_window(const WebViewWindowSpec& desc) override;
  Result<std::shared_ptr<TrayIcon>> create_tray(TraySpec desc) override;
  std::shared_ptr<TrayIcon> tray_by_id(std::string_view id) override;

  // Builds the web context and the main window; an error text when the host cannot.
  std::optional<std::string> build();
  void start();  // the setup sequence, once the event loop runs

  void window_destroyed(HostWindow& w);

  void handle_call(HostWindow& w, JSCValue* value, WebKitScriptMessageReply* reply);
  const EmbeddedAssets& assets() const { return *context_.assets; }
  const ProgramOptions& options() const { return options_; }
  void report_loaded(const std::string& label);

 private:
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

}  // namespace lumora::host
