#pragma once

#include <filesystem>

namespace shell::gtk {

/// The WebKit variable that makes the web process paint its layers with the CPU.
inline constexpr const char* kCpuPaintingVariable = "WEBKIT_SKIA_ENABLE_CPU_RENDERING";

/// Whether `dri_dir` (normally /dev/dri) holds a GPU render node ("renderD128" and so on).
bool has_render_node(const std::filesystem::path& dri_dir);

/// Has web content painted by the CPU on a machine without a GPU render node, unless the user chose
/// either way in `kCpuPaintingVariable`. Call before the first web process starts: it inherits the
/// choice through its environment.
void choose_painting();

}  // namespace shell::gtk
