/*
 * Answers the web view's requests for the built-in `app` scheme and for the custom schemes of the
 * runtime. Embedded assets are decompressed and served at once on the calling thread, while custom
 * handlers run on a worker and are answered from the main thread. Both ways end in finish, which
 * turns a SchemeResponse into WebKit's reply. fetch_custom calls the same handlers without a web
 * view request, for code that needs the bytes itself.
 */
#include <libsoup/soup.h>

#include "app.h"

namespace shell::gtk {
namespace {

GInputStream* stream_for(const Body& body) {
  // The GBytes keeps the body's owner alive, so the web view reads the bytes where they already are.
  auto* owner = new std::shared_ptr<const void>(body.owner);
  GBytes* bytes = g_bytes_new_with_free_func(body.data, body.size,
                                             [](gpointer p) { delete static_cast<std::shared_ptr<const void>*>(p); }, owner);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  g_bytes_unref(bytes);
  return stream;
}

void finish(WebKitURISchemeRequest* request, const SchemeResponse& response) {
  GInputStream* stream = stream_for(response.body);
  WebKitURISchemeResponse* reply = webkit_uri_scheme_response_new(stream, static_cast<gint64>(response.body.size));
  g_object_unref(stream);
  webkit_uri_scheme_response_set_status(reply, static_cast<guint>(response.status), nullptr);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : response.headers) {
    soup_message_headers_append(headers, name.c_str(), value.c_str());
    // Header names are compared without regard to case. The type is also set on the reply itself,
    // which has its own content type field beside the headers.
    if (g_ascii_strcasecmp(name.c_str(), "Content-Type") == 0) {
      webkit_uri_scheme_response_set_content_type(reply, value.c_str());
    }
  }
  // The reply takes ownership of the headers, so they are not released here, unlike the stream
  // above, on which it holds its own reference.
  webkit_uri_scheme_response_set_http_headers(reply, headers);
  webkit_uri_scheme_request_finish_with_response(request, reply);
  g_object_unref(reply);
}

void serve_page(WebKitURISchemeRequest* request, gpointer data) {
  auto* app = static_cast<App*>(data);
  SchemeResponse response;
  const gchar* host = nullptr;
  // The encoded flag leaves percent escapes in the path as they are, so the asset lookup sees the
  // path undecoded. Host and path belong to `uri` and must be used before it is released.
  if (GUri* uri = g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_ENCODED, nullptr)) {
    host = g_uri_get_host(uri);
    const bool local = host && g_strcmp0(host, "localhost") == 0;
    const EmbeddedAsset* asset = local ? app->config->assets->find(g_uri_get_path(uri)) : nullptr;
    if (asset) {
      if (auto bytes = decompress(*asset)) {
        response.status = 200;
        response.headers.emplace_back("Content-Type", std::string(content_type_for_path(asset->path)));
        response.body = Body::from_string(std::move(*bytes));
      }
    }
    g_uri_unref(uri);
  }
  // A URI that does not parse, another host, an unknown path or a failed decompression all end
  // here with the default response, so the request is still finished.
  finish(request, response);
}

struct SchemeCall {
  App* app;
  // Points into the runtime's scheme table, so the entry must stay in place until the worker is
  // done.
  const SchemeHandler* handler;
  std::string uri;
  WebKitURISchemeRequest* request;
  SchemeResponse response;
};

void serve_custom(WebKitURISchemeRequest* request, gpointer data) {
  auto* app = static_cast<App*>(data);
  auto it = app->runtime->schemes.find(webkit_uri_scheme_request_get_scheme(request));
  if (it == app->runtime->schemes.end()) {
    finish(request, SchemeResponse{});
    return;
  }
  auto* call = new SchemeCall{app, &it->second, webkit_uri_scheme_request_get_uri(request),
                              WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request)), {}};
  // The handler may copy or look up large media: run it on a worker, answer on the UI thread.
  GTask* task = g_task_new(
      nullptr, nullptr,
      [](GObject*, GAsyncResult* result, gpointer) {
        auto* c = static_cast<SchemeCall*>(g_task_get_task_data(G_TASK(result)));
        --c->app->pending_work;
        finish(c->request, c->response);
      },
      nullptr);
  ++app->pending_work;
  g_task_set_task_data(task, call, [](gpointer p) {
    auto* c = static_cast<SchemeCall*>(p);
    g_object_unref(c->request);
    delete c;
  });
  g_task_run_in_thread(task, [](GTask*, gpointer, gpointer task_data, GCancellable*) {
    auto* c = static_cast<SchemeCall*>(task_data);
    // Several requests can be in progress at once, so a handler may be running on more than one
    // worker with the same state.
    c->response = (*c->handler)(*c->app->runtime->state, c->uri);
  });
  g_object_unref(task);
}

}  // namespace

void register_schemes(App& app) {
  webkit_web_context_register_uri_scheme(app.context, "app", serve_page, &app, nullptr);
  // Takes the table as it is now: a scheme added to the runtime later is not registered with the
  // context.
  for (const auto& [name, handler] : app.runtime->schemes) {
    webkit_web_context_register_uri_scheme(app.context, name.c_str(), serve_custom, &app, nullptr);
  }
}

SchemeResponse fetch_custom(App& app, std::string_view uri) {
  // For `media:a/b` the key is `media`, and the handler gets the whole URI. Without a colon the
  // key is the entire text, so the npos test below is needed to refuse a bare scheme name.
  const auto colon = uri.find(':');
  auto it = app.runtime->schemes.find(std::string(uri.substr(0, colon)));
  if (colon == std::string_view::npos || it == app.runtime->schemes.end()) return {};
  return it->second(*app.runtime->state, uri);
}

}  // namespace shell::gtk
