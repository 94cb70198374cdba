// How long a voice note or video plays, read from its container's header so that a chip can say it.
#pragma once

#include <optional>

#include "kivora/bytes.h"

namespace book {

// Seconds of an Ogg (Opus or Vorbis) stream or of an MP4/MOV file; nullopt for other formats or a damaged file.
std::optional<double> media_seconds(kivora::ByteView bytes);

}  // namespace book
