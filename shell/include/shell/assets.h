// The page's files, compressed with brotli and compiled into the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace shell {

struct EmbeddedAsset {
  std::string_view path;  // without a leading '/', e.g. "assets/index.js"
  std::span<const std::uint8_t> brotli;
  std::size_t size;  // decompressed size
};

class AssetTable {
 public:
  explicit AssetTable(std::span<const EmbeddedAsset> assets) : assets_(assets) {}

  // The asset for a URL path ("/index.html", "/" for the index page); query and fragment are ignored.
  const EmbeddedAsset* find(std::string_view url_path) const;
  std::span<const EmbeddedAsset> all() const { return assets_; }

 private:
  std::span<const EmbeddedAsset> assets_;
};

// The decompressed bytes of an asset, or nullopt when its data is damaged.
std::optional<std::string> decompress(const EmbeddedAsset& asset);

// The Content-Type for a page file, by extension.
std::string_view content_type_for_path(std::string_view path);

}  // namespace shell
