// Photos and stickers for the page: decoded with gdk-pixbuf (its WebP loader for stickers), turned upright by
// their EXIF orientation and scaled down to what the printed size needs before they reach the PDF.
#pragma once

#include <cairo.h>

#include <memory>
#include <optional>

#include "kivora/bytes.h"

namespace book {

struct ImageSize {
  int width = 0;  // upright pixels
  int height = 0;
};

// The upright size of an image file, decoding only a small preview; nullopt when it cannot be decoded.
std::optional<ImageSize> probe_image(kivora::ByteView bytes);

struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// The image upright and no larger than `max_width` x `max_height` pixels. An opaque image carries its JPEG
// encoding for the PDF to embed as it is; one with transparency (a sticker) stays as pixels.
SurfacePtr image_surface(kivora::ByteView bytes, int max_width, int max_height);

}  // namespace book
