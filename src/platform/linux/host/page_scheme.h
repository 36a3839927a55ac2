#pragma once
// Serving the embedded page to the web views under the program's own scheme. Internal to the
// GTK host.

#include <webkit2/webkit2.h>

#include "platform/linux/host/assets.h"

namespace lumora::host {

// Registers the scheme on the context, secure and CORS-enabled (module scripts and top-level
// loads of the scheme need both). `assets` must outlive the context.
void serve_page(WebKitWebContext* context, const EmbeddedAssets& assets);

}  // namespace lumora::host
