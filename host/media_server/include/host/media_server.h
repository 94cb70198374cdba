// The local media server. The web view's media player reads only http(s) URLs, and reads them by ranges; this
// serves the media of open memories that way, on 127.0.0.1 only, under a secret made for this run.
#pragma once

#include <memory>
#include <string>

#include "host/opened.h"
#include "kivora/result.h"

namespace host {

class MediaServer {
 public:
  // Listens on a free port of 127.0.0.1 and answers on a thread of its own until it is destroyed. Scripts of
  // `page_origin` may read what it serves.
  static kivora::Result<std::unique_ptr<MediaServer>> start(std::shared_ptr<const Opened> opened,
                                                            std::string page_origin = {});
  virtual ~MediaServer() = default;

  // "http://127.0.0.1:<port>/<secret>/": a media file's URL is this, its memory id, "/" and its encoded name.
  virtual const std::string& base_url() const = 0;
};

}  // namespace host
