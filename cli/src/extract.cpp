#include "extract.h"

#include <utility>
#include <vector>

#include "extract_paths.h"
#include "extract_tree.h"

namespace kivora_cli {

kivora::Result<std::size_t> extract_memory(const host::LoadedMemory& memory, const std::string& directory) {
  // Every name is checked before anything is written.
  std::vector<std::pair<std::vector<std::string>, std::string>> media;
  for (const auto& name : memory.media->names()) {
    auto parts = safe_relative_parts(name);
    if (!parts) return kivora::fail(parts.error());
    parts->insert(parts->begin(), "media");
    media.emplace_back(std::move(*parts), name);
  }

  const std::vector<TreeFile> documents{{{"manifest.json"}, memory.manifest}, {{"chat.json"}, memory.chat}};
  if (auto written = write_tree(directory, documents); !written) return kivora::fail(written.error());
  // One media file at a time is read back from the memory file and written.
  for (const auto& [parts, name] : media) {
    const auto size = memory.media->size(name);
    auto bytes = memory.media->read(name, 0, static_cast<std::size_t>(size.value_or(0)));
    if (!bytes) return kivora::fail("cannot read " + name + ": " + bytes.error());
    if (auto written = write_tree(directory, {{parts, *bytes}}); !written) return kivora::fail(written.error());
  }
  return documents.size() + media.size();
}

}  // namespace kivora_cli
