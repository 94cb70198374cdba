// What the local media server answers, decided apart from the HTTP library: the secret in the path and the
// Host header are checked, then a media file of an open memory is served whole or by one byte range.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/media_source.h"
#include "host/opened.h"

namespace host {

struct MediaHttpRequest {
  std::string_view method;  // "GET", "HEAD", ...
  std::string_view path;    // "/<secret>/<memory id>/<encoded name>", no query
  std::optional<std::string_view> host;
  std::optional<std::string_view> range;
  std::optional<std::string_view> origin;
};

struct MediaHttpAnswer {
  int status = 404;
  std::vector<std::pair<std::string, std::string>> headers;
  // The bytes to send: [offset, offset + length) of `name` in `media`; none for HEAD and for failures.
  std::shared_ptr<const MediaSource> media;
  std::string name;
  std::uint64_t offset = 0;
  std::uint64_t length = 0;  // the Content-Length, also for HEAD
  bool body = false;
};

// Who is served and how: `expected_host` is the one Host header accepted ("127.0.0.1:<port>"), so a page
// elsewhere that resolves its own name to this address is refused; the app's own page (`page_origin`) may
// also read the bytes from script.
struct MediaHttpPolicy {
  std::string_view secret;
  std::string_view expected_host;
  std::string_view page_origin;
};

// A wrong secret is told apart from nothing.
MediaHttpAnswer answer_media_request(const Opened& opened, const MediaHttpPolicy& policy,
                                     const MediaHttpRequest& request);

// One byte range of a file of `size` bytes, from a Range header: nothing when the header is to be ignored
// (absent, not "bytes=", several ranges, malformed), or {offset, length}, with length 0 when it cannot be met.
std::optional<std::pair<std::uint64_t, std::uint64_t>> byte_range(std::string_view header, std::uint64_t size);

// The Content-Type for a file name: video and audio types a media element needs, then the scheme's table.
std::string_view http_content_type(std::string_view name);

}  // namespace host
