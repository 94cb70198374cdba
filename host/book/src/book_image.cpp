#include "book_image.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <cmath>

namespace book {
namespace {

struct GObjectDeleter {
  void operator()(gpointer object) const { g_object_unref(object); }
};
template <class T>
using GPtr = std::unique_ptr<T, GObjectDeleter>;

// Decodes the bytes; with a divisor above 1, at that fraction of the size (JPEG decodes scaled for free).
GPtr<GdkPixbuf> decode(kivora::ByteView bytes, int divisor, int* full_width = nullptr, int* full_height = nullptr) {
  GPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new());
  struct Sizes {
    int divisor;
    int width = 0;
    int height = 0;
  } sizes{divisor};
  g_signal_connect(loader.get(), "size-prepared",
                   G_CALLBACK(+[](GdkPixbufLoader* self, gint width, gint height, gpointer data) {
                     auto* s = static_cast<Sizes*>(data);
                     s->width = width;
                     s->height = height;
                     if (s->divisor > 1) {
                       gdk_pixbuf_loader_set_size(self, std::max(1, width / s->divisor), std::max(1, height / s->divisor));
                     }
                   }),
                   &sizes);
  const bool written = gdk_pixbuf_loader_write(loader.get(), bytes.data(), bytes.size(), nullptr);
  const bool closed = gdk_pixbuf_loader_close(loader.get(), nullptr);
  if (!written || !closed) return nullptr;
  GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get());
  if (!pixbuf) return nullptr;
  if (full_width) *full_width = sizes.width;
  if (full_height) *full_height = sizes.height;
  return GPtr<GdkPixbuf>(GDK_PIXBUF(g_object_ref(pixbuf)));
}

bool turned_sideways(GdkPixbuf* pixbuf) {
  const char* orientation = gdk_pixbuf_get_option(pixbuf, "orientation");
  if (!orientation) return false;
  const int value = std::atoi(orientation);
  return value >= 5 && value <= 8;
}

SurfacePtr pixels_surface(GdkPixbuf* pixbuf) {
  const int width = gdk_pixbuf_get_width(pixbuf);
  const int height = gdk_pixbuf_get_height(pixbuf);
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
  const int in_stride = gdk_pixbuf_get_rowstride(pixbuf);
  const guchar* in = gdk_pixbuf_read_pixels(pixbuf);
  SurfacePtr surface(cairo_image_surface_create(alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width, height));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  cairo_surface_flush(surface.get());
  unsigned char* out = cairo_image_surface_get_data(surface.get());
  const int out_stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < height; ++y) {
    const guchar* row = in + static_cast<std::ptrdiff_t>(y) * in_stride;
    auto* target = reinterpret_cast<std::uint32_t*>(out + static_cast<std::ptrdiff_t>(y) * out_stride);
    for (int x = 0; x < width; ++x) {
      const guchar* p = row + x * channels;
      const std::uint32_t a = alpha ? p[3] : 255;
      // Cairo keeps colour premultiplied by alpha.
      const auto premultiply = [a](std::uint32_t c) { return (c * a + 127) / 255; };
      target[x] = (a << 24) | (premultiply(p[0]) << 16) | (premultiply(p[1]) << 8) | premultiply(p[2]);
    }
  }
  cairo_surface_mark_dirty(surface.get());
  return surface;
}

}  // namespace

std::optional<ImageSize> probe_image(kivora::ByteView bytes) {
  int width = 0;
  int height = 0;
  auto preview = decode(bytes, 8, &width, &height);
  if (!preview || width <= 0 || height <= 0) return std::nullopt;
  if (turned_sideways(preview.get())) std::swap(width, height);
  return ImageSize{width, height};
}

SurfacePtr image_surface(kivora::ByteView bytes, int max_width, int max_height) {
  auto decoded = decode(bytes, 1);
  if (!decoded) return nullptr;
  GPtr<GdkPixbuf> upright(gdk_pixbuf_apply_embedded_orientation(decoded.get()));
  if (!upright) return nullptr;
  const int width = gdk_pixbuf_get_width(upright.get());
  const int height = gdk_pixbuf_get_height(upright.get());
  const double scale = std::min({1.0, static_cast<double>(max_width) / width, static_cast<double>(max_height) / height});
  GPtr<GdkPixbuf> sized;
  if (scale < 1.0) {
    const int w = std::max(1, static_cast<int>(std::floor(width * scale)));
    const int h = std::max(1, static_cast<int>(std::floor(height * scale)));
    sized.reset(gdk_pixbuf_scale_simple(upright.get(), w, h, GDK_INTERP_HYPER));
  } else {
    sized.reset(GDK_PIXBUF(g_object_ref(upright.get())));
  }
  if (!sized) return nullptr;
  auto surface = pixels_surface(sized.get());
  if (!surface || gdk_pixbuf_get_has_alpha(sized.get())) return surface;
  gchar* jpeg = nullptr;
  gsize jpeg_size = 0;
  if (gdk_pixbuf_save_to_buffer(sized.get(), &jpeg, &jpeg_size, "jpeg", nullptr, "quality", "88", nullptr)) {
    cairo_surface_set_mime_data(surface.get(), CAIRO_MIME_TYPE_JPEG, reinterpret_cast<unsigned char*>(jpeg),
                                jpeg_size, g_free, jpeg);
  }
  return surface;
}

}  // namespace book
