#include "host/zip_media_source.h"

#include <unzip.h>

#include <algorithm>

#include "zip_file.h"

namespace host {
namespace {

constexpr std::uint16_t kFlagEncrypted = 1u << 0;
constexpr std::uint16_t kMethodStored = 0;
constexpr std::uint16_t kMethodDeflate = 8;
constexpr std::uint64_t kSkipStep = 64 * 1024;
// DEFLATE cannot expand data by more than about 1032:1.
constexpr std::uint64_t kMaxInflateRatio = 1032;

// Whether the stated size could be what the entry holds: a larger claim would only make a reader allocate for
// bytes that never come.
bool plausible(const unz_file_info64& info) {
  if (info.compression_method == kMethodStored) return info.uncompressed_size == info.compressed_size;
  return info.compression_method == kMethodDeflate &&
         info.uncompressed_size <= info.compressed_size * kMaxInflateRatio + kSkipStep;
}

std::string base_name(std::string_view path) {
  const auto slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

struct ZipMediaSource::Handle {
  unzFile zip = nullptr;
  ~Handle() {
    if (zip != nullptr) unzClose(zip);
  }
};

ZipMediaSource::ZipMediaSource() : handle_(std::make_unique<Handle>()) {}
ZipMediaSource::~ZipMediaSource() = default;

kivora::Result<std::shared_ptr<ZipMediaSource>> ZipMediaSource::open(const std::string& path,
                                                                     std::size_t max_entries) {
  if (path.find('\0') != std::string::npos) return kivora::fail("no se pudo leer el archivo: la ruta contiene un byte NUL");
  std::shared_ptr<ZipMediaSource> source(new ZipMediaSource());
  source->handle_->zip = open_zip_file(path);
  unzFile zip = source->handle_->zip;
  if (zip == nullptr) return kivora::fail("no es un archivo ZIP válido");
  unz_global_info64 global{};
  if (unzGetGlobalInfo64(zip, &global) != UNZ_OK) return kivora::fail("no se pudo leer el directorio central");
  if (global.number_entry > max_entries) return kivora::fail(std::string(kTooManyFilesText));
  for (std::uint64_t i = 0; i < global.number_entry; ++i) {
    const int moved = i == 0 ? unzGoToFirstFile(zip) : unzGoToNextFile(zip);
    unz_file_info64 info{};
    if (moved != UNZ_OK || unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
      return kivora::fail("directorio central dañado en la entrada " + std::to_string(i + 1));
    }
    std::string name(info.size_filename, '\0');
    if (!name.empty() && unzGetCurrentFileInfo64(zip, nullptr, name.data(), static_cast<uLong>(name.size()), nullptr,
                                                 0, nullptr, 0) != UNZ_OK) {
      return kivora::fail("directorio central dañado en la entrada " + std::to_string(i + 1));
    }
    // Folders, encrypted entries and entries of other methods or impossible sizes hold no file to serve.
    if (name.empty() || name.back() == '/' || (info.flag & kFlagEncrypted) != 0 || !plausible(info)) continue;
    unz64_file_pos position{};
    if (unzGetFilePos64(zip, &position) != UNZ_OK) {
      return kivora::fail("directorio central dañado en la entrada " + std::to_string(i + 1));
    }
    auto base = base_name(name);
    if (base.empty()) continue;
    const Entry entry{info.uncompressed_size, position.pos_in_zip_directory, position.num_of_file};
    const auto [slot, added] = source->entries_.insert_or_assign(base, entry);
    if (added) source->names_.push_back(std::move(base));
  }
  return source;
}

std::optional<std::uint64_t> ZipMediaSource::size(std::string_view name) const {
  const auto found = entries_.find(name);
  if (found == entries_.end()) return std::nullopt;
  return found->second.size;
}

bool ZipMediaSource::seek(const Entry& entry, std::uint64_t offset) const {
  unzFile zip = handle_->zip;
  if (open_entry_ != &entry || offset < open_position_) {
    if (open_entry_ != nullptr) unzCloseCurrentFile(zip);
    open_entry_ = nullptr;
    unz64_file_pos position{entry.pos_in_central_dir, entry.num_file};
    if (unzGoToFilePos64(zip, &position) != UNZ_OK || unzOpenCurrentFile(zip) != UNZ_OK) return false;
    open_entry_ = &entry;
    open_position_ = 0;
  }
  // Entries are read from their start: the bytes before `offset` are read (inflated) and dropped.
  kivora::Bytes skipped(static_cast<std::size_t>(std::min(offset - open_position_, kSkipStep)));
  while (open_position_ < offset) {
    const auto step = static_cast<unsigned>(std::min<std::uint64_t>(offset - open_position_, skipped.size()));
    const int got = unzReadCurrentFile(zip, skipped.data(), step);
    if (got <= 0) return false;
    open_position_ += static_cast<std::uint64_t>(got);
  }
  return true;
}

kivora::Result<kivora::Bytes> ZipMediaSource::read(std::string_view name, std::uint64_t offset,
                                                   std::uint64_t length) const {
  const auto found = entries_.find(name);
  if (found == entries_.end()) return kivora::fail("no está en la exportación: " + std::string(name));
  const Entry& entry = found->second;
  if (offset >= entry.size) return kivora::Bytes{};
  const std::uint64_t wanted = std::min(length, entry.size - offset);

  std::lock_guard lock(mutex_);
  unzFile zip = handle_->zip;
  const auto failed = [&](std::string text) {
    if (open_entry_ != nullptr) unzCloseCurrentFile(zip);
    open_entry_ = nullptr;
    return kivora::fail(std::move(text));
  };
  if (!seek(entry, offset)) return failed("no se pudo leer " + std::string(name) + " de la exportación");
  kivora::Bytes bytes(static_cast<std::size_t>(wanted));
  std::size_t used = 0;
  while (used < bytes.size()) {
    const auto step = static_cast<unsigned>(std::min<std::size_t>(bytes.size() - used, 1u << 30));
    const int got = unzReadCurrentFile(zip, bytes.data() + used, step);
    if (got < 0) return failed("no se pudo leer " + std::string(name) + " de la exportación");
    if (got == 0) break;
    used += static_cast<std::size_t>(got);
  }
  open_position_ += used;
  // Every byte of the file has gone through minizip once it reaches the end, so closing it checks the CRC32.
  if (open_position_ >= entry.size) {
    open_entry_ = nullptr;
    if (unzCloseCurrentFile(zip) != UNZ_OK) return kivora::fail("archivo dañado en la exportación: " + std::string(name));
  }
  bytes.resize(used);
  return bytes;
}

}  // namespace host
