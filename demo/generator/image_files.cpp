/*
 * Encodes the pixels of a canvas into a file, with one function per format. JPEG has no alpha and
 * takes the packed three-byte copy from rgb(), while PNG and WebP read the four-byte buffer
 * directly.
 */
#include "image_files.h"

#include <png.h>
#include <webp/encode.h>

#include <cstdio>
#include <memory>
// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

namespace demo {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

bool write_jpeg(const Canvas& canvas, const std::string& path, int quality) {
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  // The file is declared before the compressor and so stays open until jpeg_finish_compress has
  // written the last buffered bytes.
  jpeg_stdio_dest(&info, file.get());
  info.image_width = static_cast<JDIMENSION>(canvas.width());
  info.image_height = static_cast<JDIMENSION>(canvas.height());
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<std::uint8_t> rgb = canvas.rgb();
  while (info.next_scanline < info.image_height) {
    // jpeg_write_scanlines advances next_scanline, so the loop needs no counter of its own; the
    // row pointer follows from it.
    JSAMPROW row = rgb.data() + static_cast<std::size_t>(info.next_scanline) * canvas.width() * 3;
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

bool write_png(const Canvas& canvas, const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(canvas.width());
  image.height = static_cast<png_uint_32>(canvas.height());
  image.format = PNG_FORMAT_RGBA;
  // A row stride of 0 tells libpng that the rows are packed without padding, as the canvas stores
  // them.
  const bool ok = png_image_write_to_file(&image, path.c_str(), 0, canvas.rgba(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

bool write_webp(const Canvas& canvas, const std::string& path) {
  std::uint8_t* encoded = nullptr;
  const std::size_t size =
      WebPEncodeLosslessRGBA(canvas.rgba(), canvas.width(), canvas.height(), canvas.width() * 4, &encoded);
  // Encoding comes before opening the file, so a failed encode does not truncate an existing one.
  if (size == 0) return false;
  // The buffer was allocated by libwebp and has to go back through WebPFree.
  const std::unique_ptr<std::uint8_t, void (*)(void*)> owned(encoded, WebPFree);
  File file(std::fopen(path.c_str(), "wb"));
  return file && std::fwrite(encoded, 1, size, file.get()) == size;
}

}  // namespace demo
