// The media sources: a memory file's media held in memory or read back from the file on demand, and a kept
// export's files read from its ZIPs.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/media_source.h"
#include "host/zip_media_source.h"
#include "kivora/bytes.h"
#include "kivora/streamed_memory.h"

namespace host {

// Media whose bytes are all in memory (a memory opened from bytes the page sent).
std::shared_ptr<const MediaSource> media_in_memory(std::map<std::string, kivora::SharedBytes> media);

// The files of a kept export's ZIPs: `names` (ascending, each once) read from the first ZIP that holds it.
std::shared_ptr<const MediaSource> media_in_exports(std::vector<std::shared_ptr<const ZipMediaSource>> exports,
                                                    std::vector<std::string> names);

// Media read from the memory file on demand; takes the places and the payload out of `memory`.
std::shared_ptr<const MediaSource> media_in_file(kivora::StreamedMemory& memory);

}  // namespace host
