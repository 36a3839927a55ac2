#pragma once
// The program's built-in configuration: identity, the main window the host creates at start,
// and the page files it serves. Compiled in; there is no configuration file.

#include <string>

#include "core/host.h"
#include "platform/linux/host/assets.h"

namespace lumora::host {

struct AppConfig {
  std::string product_name;
  std::string version;
  std::string identifier;
  std::string main_binary_name;
  std::string short_description;
  WebViewWindowSpec main_window;
};

struct AppContext {
  AppConfig config;
  const EmbeddedAssets* assets = nullptr;
};

AppContext build_app_context(const EmbeddedAssets& assets);

}  // namespace lumora::host
