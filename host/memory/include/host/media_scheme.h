// The kivora:// URI scheme: serves the media files of loaded memories.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/opened.h"
#include "kivora/bytes.h"

namespace host {

struct MediaResponse {
  int status = 404;
  std::vector<std::pair<std::string, std::string>> headers;  // exactly one Content-Type on 200, none on 404
  kivora::SharedBytes body;  // the whole file; empty on 404
};

// The memory id and the decoded file name in a media path "<id>/<encoded name>" (leading slashes ignored).
struct MediaPath {
  std::string_view id;
  std::string name;
};
MediaPath media_path(std::string_view path);

// Answers one request of the scheme from its URI alone ("kivora://localhost/<id>/<encoded name>[?query]").
// Never fails: anything not found or malformed is a 404. Safe to call while commands run.
MediaResponse serve_media(const Opened& opened, std::string_view uri);

// The Content-Type for a media file name, chosen by its extension.
std::string_view media_content_type(std::string_view name);

}  // namespace host
