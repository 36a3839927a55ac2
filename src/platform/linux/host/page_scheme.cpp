#include "platform/linux/host/page_scheme.h"

#include <cstring>
#include <string>

#include "core/host.h"

namespace lumora::host {

namespace {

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
  const auto& assets = *static_cast<const EmbeddedAssets*>(data);
  // Only the program's own origin is served; every other host gets nothing.
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  if (!uri || !is_app_origin_url(uri)) return finish_not_found(request);
  const char* path = webkit_uri_scheme_request_get_path(request);
  const EmbeddedAsset* asset = path ? find_asset(assets, path) : nullptr;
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

}  // namespace

void serve_page(WebKitWebContext* context, const EmbeddedAssets& assets) {
  webkit_web_context_register_uri_scheme(context, kAppScheme, on_scheme_request, const_cast<EmbeddedAssets*>(&assets),
                                         nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kAppScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kAppScheme);
}

}  // namespace lumora::host
