#include "platform/linux/host/app_context.h"

#include "core/paths.h"

namespace lumora::host {

AppContext build_app_context(const EmbeddedAssets& assets) {
  AppContext ctx;
  AppConfig& c = ctx.config;
  c.product_name = "Lumora";
  c.version = LUMORA_VERSION;
  c.identifier = paths::kAppId;
  c.main_binary_name = "lumora";
  c.short_description = "Offline-først lese- og skrivestøtte, fonologisk stavekontroll og ordbok for norsk skole";

  WebViewWindowSpec& w = c.main_window;
  w.label = kMainLabel;
  w.url = "index.html";
  w.title = kMainWindowTitle;
  w.inner_size = {860, 54};
  w.min_size = Size{56, 52};
  w.visible = true;
  w.transparent = true;  // the page paints its own rounded surface
  w.decorations = false;
  w.always_on_top = true;
  w.skip_taskbar = false;
  w.shadow = true;  // the compositor's on X11
  w.accept_first_mouse = true;
  w.focus_on_show = true;
  // Both windows stay on the program's own origin; links go out through open_external_url.
  w.navigation_filter = is_app_origin_url;

  ctx.assets = &assets;
  return ctx;
}

}  // namespace lumora::host
