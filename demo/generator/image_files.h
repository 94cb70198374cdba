// Writing a canvas as JPEG (libjpeg), PNG (libpng) or lossless WebP (libwebp).
#pragma once

#include <string>

#include "canvas.h"

namespace demo {

bool write_jpeg(const Canvas& canvas, const std::string& path, int quality = 85);
bool write_png(const Canvas& canvas, const std::string& path);
bool write_webp(const Canvas& canvas, const std::string& path);

}  // namespace demo
