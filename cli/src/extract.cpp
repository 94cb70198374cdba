#include "extract.h"

#include <utility>
#include <vector>

#include "extract_paths.h"
#include "extract_tree.h"

namespace kivora_cli {

kivora::Result<std::size_t> extract_memory(const kivora::UnpackedMemory& memory, const std::string& directory) {
  std::vector<TreeFile> files;
  files.push_back({{"manifest.json"}, memory.manifest});
  files.push_back({{"chat.json"}, memory.chat});
  for (const auto& [name, bytes] : memory.media) {
    auto parts = safe_relative_parts(name);
    if (!parts) return kivora::fail(parts.error());
    parts->insert(parts->begin(), "media");
    files.emplace_back(std::move(*parts), bytes.view());
  }

  if (auto written = write_tree(directory, files); !written) return kivora::fail(written.error());
  return files.size();
}

}  // namespace kivora_cli
