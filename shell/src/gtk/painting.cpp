#include "painting.h"

#include <glib.h>

#include <string_view>
#include <system_error>

namespace shell::gtk {

bool has_render_node(const std::filesystem::path& dri_dir) {
  std::error_code error;
  for (std::filesystem::directory_iterator it(dri_dir, error), end; !error && it != end; it.increment(error)) {
    if (std::string_view(it->path().filename().native()).starts_with("renderD")) return true;
  }
  return false;
}

void choose_painting() {
  // Without a render node, OpenGL is Mesa's software rasterizer: WebKit's GPU painting then runs
  // Skia's GPU path on an emulated GPU, which paints slower than Skia's own CPU path and keeps the
  // rasterizer's compiler and buffers in the web process.
  if (g_getenv(kCpuPaintingVariable) == nullptr && !has_render_node("/dev/dri")) {
    g_setenv(kCpuPaintingVariable, "1", FALSE);
  }
}

}  // namespace shell::gtk
