// The media server on libsoup 3. What to answer is decided by answer_media_request; this file only moves
// requests and bytes. Bodies go out in pieces, each read when the one before it has been written, so a
// large video costs one piece of memory at a time.
#include <libsoup/soup.h>
#include <sodium.h>

#include <future>
#include <thread>

#include "host/media_http.h"
#include "host/media_server.h"

namespace host {
namespace {

constexpr std::size_t kPiece = 512 * 1024;
constexpr std::size_t kSecretBytes = 16;

// The part of a body still to be written.
struct Pending {
  std::shared_ptr<const MediaSource> media;
  std::string name;
  std::uint64_t offset = 0;
  std::uint64_t left = 0;
};

// Appends the next piece, or ends the body when nothing is left or the file cannot be read any more (the
// client then sees a body shorter than announced, and drops it).
void append_piece(SoupServerMessage* message, Pending& pending) {
  SoupMessageBody* body = soup_server_message_get_response_body(message);
  if (pending.left == 0) {
    soup_message_body_complete(body);
    return;
  }
  auto piece = pending.media->read(pending.name, pending.offset, static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, pending.left)));
  if (!piece || piece->empty()) {
    pending.left = 0;
    soup_message_body_complete(body);
    return;
  }
  pending.offset += piece->size();
  pending.left -= std::min<std::uint64_t>(pending.left, piece->size());
  auto* held = new kivora::Bytes(std::move(piece).value());
  GBytes* bytes = g_bytes_new_with_free_func(held->data(), held->size(),
                                             [](gpointer data) { delete static_cast<kivora::Bytes*>(data); }, held);
  soup_message_body_append_bytes(body, bytes);
  g_bytes_unref(bytes);
}

class SoupMediaServer final : public MediaServer {
 public:
  SoupMediaServer(std::shared_ptr<const Opened> opened, std::string page_origin)
      : opened_(std::move(opened)), page_origin_(std::move(page_origin)) {
    unsigned char random[kSecretBytes];
    randombytes_buf(random, sizeof random);
    char hex[2 * kSecretBytes + 1];
    sodium_bin2hex(hex, sizeof hex, random, sizeof random);
    secret_ = hex;
    sodium_memzero(random, sizeof random);
  }

  ~SoupMediaServer() override {
    if (loop_ != nullptr) {
      g_main_context_invoke(context_, [](gpointer loop) -> gboolean {
        g_main_loop_quit(static_cast<GMainLoop*>(loop));
        return G_SOURCE_REMOVE;
      }, loop_);
    }
    if (thread_.joinable()) thread_.join();
    if (loop_ != nullptr) g_main_loop_unref(loop_);
    if (context_ != nullptr) g_main_context_unref(context_);
  }

  kivora::Result<kivora::Ok> run() {
    std::promise<std::string> started;
    auto outcome = started.get_future();
    context_ = g_main_context_new();
    loop_ = g_main_loop_new(context_, FALSE);
    thread_ = std::thread([this, &started] { serve(started); });
    const std::string failure = outcome.get();
    if (!failure.empty()) return kivora::fail(failure);
    return kivora::Ok{};
  }

  const std::string& base_url() const override { return base_url_; }

 private:
  void serve(std::promise<std::string>& started) {
    g_main_context_push_thread_default(context_);
    SoupServer* server = soup_server_new("server-header", "", nullptr);
    soup_server_add_handler(server, nullptr, &SoupMediaServer::handle, this, nullptr);
    GError* error = nullptr;
    if (!soup_server_listen_local(server, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, &error)) {
      std::string text = "no se pudo abrir el servidor de medios: ";
      text += error != nullptr ? error->message : "";
      g_clear_error(&error);
      g_object_unref(server);
      g_main_context_pop_thread_default(context_);
      g_main_loop_unref(loop_);
      loop_ = nullptr;
      started.set_value(text);
      return;
    }
    GSList* uris = soup_server_get_uris(server);
    const int port = uris != nullptr ? g_uri_get_port(static_cast<GUri*>(uris->data)) : -1;
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
    host_ = "127.0.0.1:" + std::to_string(port);
    base_url_ = "http://" + host_ + "/" + secret_ + "/";
    started.set_value({});

    g_main_loop_run(loop_);
    soup_server_disconnect(server);
    g_object_unref(server);
    g_main_context_pop_thread_default(context_);
  }

  static void handle(SoupServer*, SoupServerMessage* message, const char*, GHashTable*, gpointer data) {
    auto* self = static_cast<SoupMediaServer*>(data);
    SoupMessageHeaders* asked = soup_server_message_get_request_headers(message);
    const char* host = soup_message_headers_get_one(asked, "Host");
    const char* range = soup_message_headers_get_one(asked, "Range");
    const char* origin = soup_message_headers_get_one(asked, "Origin");
    const char* path = g_uri_get_path(soup_server_message_get_uri(message));  // still percent-encoded
    MediaHttpRequest request{soup_server_message_get_method(message), path != nullptr ? path : "",
                             host != nullptr ? std::optional<std::string_view>(host) : std::nullopt,
                             range != nullptr ? std::optional<std::string_view>(range) : std::nullopt,
                             origin != nullptr ? std::optional<std::string_view>(origin) : std::nullopt};
    MediaHttpAnswer answer =
        answer_media_request(*self->opened_, MediaHttpPolicy{self->secret_, self->host_, self->page_origin_}, request);

    SoupMessageHeaders* headers = soup_server_message_get_response_headers(message);
    for (const auto& [name, value] : answer.headers) soup_message_headers_append(headers, name.c_str(), value.c_str());
    const bool has_length = answer.status == 200 || answer.status == 206;
    soup_message_headers_set_encoding(headers, SOUP_ENCODING_CONTENT_LENGTH);
    soup_message_headers_set_content_length(headers, has_length ? static_cast<goffset>(answer.length) : 0);
    soup_server_message_set_status(message, static_cast<guint>(answer.status), nullptr);
    SoupMessageBody* body = soup_server_message_get_response_body(message);
    if (!answer.body || answer.length == 0) {
      soup_message_body_complete(body);
      return;
    }
    soup_message_body_set_accumulate(body, FALSE);
    auto* pending = new Pending{std::move(answer.media), std::move(answer.name), answer.offset, answer.length};
    g_signal_connect_data(
        message, "wrote-chunk",
        G_CALLBACK(+[](SoupServerMessage* written, gpointer state) { append_piece(written, *static_cast<Pending*>(state)); }),
        pending, [](gpointer state, GClosure*) { delete static_cast<Pending*>(state); }, GConnectFlags{});
    append_piece(message, *pending);
  }

  std::shared_ptr<const Opened> opened_;
  std::string page_origin_;
  std::string secret_;
  std::string host_;
  std::string base_url_;
  GMainContext* context_ = nullptr;
  GMainLoop* loop_ = nullptr;
  std::thread thread_;
};

}  // namespace

kivora::Result<std::unique_ptr<MediaServer>> MediaServer::start(std::shared_ptr<const Opened> opened,
                                                                std::string page_origin) {
  if (sodium_init() < 0) return kivora::fail("no se pudo iniciar libsodium");
  auto server = std::make_unique<SoupMediaServer>(std::move(opened), std::move(page_origin));
  if (auto running = server->run(); !running) return kivora::fail(running.error());
  return std::unique_ptr<MediaServer>(std::move(server));
}

}  // namespace host
