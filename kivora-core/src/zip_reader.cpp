#include "zip_reader.h"

#include <unzip.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <span>
#include <climits>
#include <cstring>

#include "text_decoding.h"

namespace kivora::zip {
namespace {

constexpr std::uint16_t kFlagEncrypted = 1u << 0;
constexpr std::uint16_t kFlagUtf8 = 1u << 11;
constexpr std::uint16_t kMethodStored = 0;
constexpr std::uint16_t kMethodDeflate = 8;
// The smallest central-directory record, used only to bound a reservation by the archive's size.
constexpr std::size_t kCentralRecordSize = 46;
// DEFLATE cannot expand data by more than about 1032:1.
constexpr std::uint64_t kMaxInflateRatio = 1032;
constexpr std::uint64_t kMinReadStep = 64 * 1024;
constexpr std::uint64_t kMaxReadStep = 1u << 30;

// The file that minizip reads through its I/O callbacks: bytes in memory, or a source read by position.
struct MemoryFile {
  const std::uint8_t* data = nullptr;
  std::uint64_t size = 0;
  std::uint64_t position = 0;
  const RandomAccess* source = nullptr;
};

voidpf mem_open(voidpf opaque, const void*, int) { return opaque; }

uLong mem_read(voidpf, voidpf stream, void* buf, uLong size) {
  auto* f = static_cast<MemoryFile*>(stream);
  const std::uint64_t left = f->position < f->size ? f->size - f->position : 0;
  const std::uint64_t n = std::min<std::uint64_t>(size, left);
  if (n > 0 && f->source != nullptr) {
    if (!f->source->read_at(f->position, std::span(static_cast<std::uint8_t*>(buf), static_cast<std::size_t>(n)))) {
      return 0;
    }
  } else if (n > 0) {
    std::memcpy(buf, f->data + f->position, static_cast<std::size_t>(n));
  }
  f->position += n;
  return static_cast<uLong>(n);
}

uLong mem_write(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T mem_tell(voidpf, voidpf stream) { return static_cast<MemoryFile*>(stream)->position; }

long mem_seek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* f = static_cast<MemoryFile*>(stream);
  std::uint64_t base = 0;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
      base = 0;
      break;
    case ZLIB_FILEFUNC_SEEK_CUR:
      base = f->position;
      break;
    case ZLIB_FILEFUNC_SEEK_END:
      base = f->size;
      break;
    default:
      return -1;
  }
  if (offset > f->size || base > f->size - offset) return -1;
  f->position = base + offset;
  return 0;
}

int mem_close(voidpf, voidpf) { return 0; }

int mem_error(voidpf, voidpf) { return 0; }

std::uint32_t crc_of(const std::uint8_t* data, std::size_t size) {
  uLong crc = crc32(0L, Z_NULL, 0);
  while (size > 0) {
    const uInt step = static_cast<uInt>(std::min<std::size_t>(size, UINT_MAX));
    crc = crc32(crc, data, step);
    data += step;
    size -= step;
  }
  return static_cast<std::uint32_t>(crc);
}

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

std::uint32_t read_le(const std::uint8_t* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// minizip never finds an end record at offset 0, so it refuses a ZIP with no entries (the end
// record alone, perhaps with a comment). That archive is recognised here.
constexpr std::size_t kEndRecordSize = 22;

bool is_empty_archive(const std::uint8_t* p, std::uint64_t size) {
  if (size < kEndRecordSize || read_le(p, 4) != 0x06054b50) return false;
  return read_le(p + 4, 2) == 0 && read_le(p + 6, 2) == 0 && read_le(p + 8, 2) == 0 && read_le(p + 10, 2) == 0 &&
         read_le(p + 12, 4) == 0 && read_le(p + 16, 4) == 0 && read_le(p + 20, 2) == size - kEndRecordSize;
}

bool is_empty_archive(const RandomAccess& zip) {
  std::array<std::uint8_t, kEndRecordSize> head{};
  return zip.size() >= kEndRecordSize && zip.read_at(0, head) && is_empty_archive(head.data(), zip.size());
}

}  // namespace

struct Archive::Entry {
  std::string raw_name;
  std::uint16_t flags = 0;
  std::uint16_t method = 0;
  std::uint32_t crc = 0;
  std::uint64_t compressed_size = 0;
  std::uint64_t uncompressed_size = 0;
  unz64_file_pos position{};
  std::string name;  // decoded when the entry is opened
};

struct Archive::Handle {
  MemoryFile file;
  unzFile zip = nullptr;
  bool entry_open = false;

  ~Handle() {
    close_entry();
    if (zip != nullptr) unzClose(zip);
  }
  int close_entry() {
    if (!entry_open) return UNZ_OK;
    entry_open = false;
    return unzCloseCurrentFile(zip);
  }
};

Bytes EntryData::take_bytes() && {
  if (auto* owned = std::get_if<Bytes>(&data_)) return std::move(*owned);
  const ByteView view = std::get<SharedBytes>(data_).view();
  return Bytes(view.begin(), view.end());
}

SharedBytes EntryData::take_shared() && {
  if (auto* owned = std::get_if<Bytes>(&data_)) return SharedBytes(std::move(*owned));
  return std::move(std::get<SharedBytes>(data_));
}

Archive::Archive() : handle_(std::make_unique<Handle>()) {}
Archive::Archive(Archive&&) noexcept = default;
Archive& Archive::operator=(Archive&&) noexcept = default;
Archive::~Archive() = default;

std::size_t Archive::size() const { return entries_.size(); }

Result<Archive> Archive::open(std::shared_ptr<const Bytes> payload) {
  Archive archive;
  archive.payload_ = std::move(payload);
  if (is_empty_archive(archive.payload_->data(), archive.payload_->size())) return archive;
  archive.handle_->file = MemoryFile{archive.payload_->data(), archive.payload_->size(), 0, nullptr};
  if (auto read = archive.read_directory(); !read) return fail(read.error());
  return archive;
}

Result<Archive> Archive::open(std::shared_ptr<const RandomAccess> source) {
  Archive archive;
  archive.source_ = std::move(source);
  if (is_empty_archive(*archive.source_)) return archive;
  archive.handle_->file = MemoryFile{nullptr, archive.source_->size(), 0, archive.source_.get()};
  if (auto read = archive.read_directory(); !read) return fail(read.error());
  return archive;
}

Result<Ok> Archive::read_directory() {
  Handle& h = *handle_;
  zlib_filefunc64_def io{};
  io.zopen64_file = mem_open;
  io.zread_file = mem_read;
  io.zwrite_file = mem_write;
  io.ztell64_file = mem_tell;
  io.zseek64_file = mem_seek;
  io.zclose_file = mem_close;
  io.zerror_file = mem_error;
  io.opaque = &h.file;
  h.zip = unzOpen2_64(&h.file, &io);
  if (h.zip == nullptr) return fail("no se encontró un directorio central válido");

  unz_global_info64 global{};
  if (unzGetGlobalInfo64(h.zip, &global) != UNZ_OK) return fail("no se pudo leer el directorio central");
  // The count is only a claim: reserve no more than the archive could hold.
  entries_.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(global.number_entry, h.file.size / kCentralRecordSize)));

  // The current central record into `entry`: its fields, then its raw name.
  const auto read_record = [&h](Entry& entry) {
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(h.zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
    entry.raw_name.resize(info.size_filename);
    if (!entry.raw_name.empty() &&
        unzGetCurrentFileInfo64(h.zip, nullptr, entry.raw_name.data(), static_cast<uLong>(entry.raw_name.size()),
                                nullptr, 0, nullptr, 0) != UNZ_OK) {
      return false;
    }
    entry.flags = static_cast<std::uint16_t>(info.flag);
    entry.method = static_cast<std::uint16_t>(info.compression_method);
    entry.crc = static_cast<std::uint32_t>(info.crc);
    entry.compressed_size = info.compressed_size;
    entry.uncompressed_size = info.uncompressed_size;
    return unzGetFilePos64(h.zip, &entry.position) == UNZ_OK;
  };
  for (std::uint64_t i = 0; i < global.number_entry; ++i) {
    Entry entry;
    const int moved = i == 0 ? unzGoToFirstFile(h.zip) : unzGoToNextFile(h.zip);
    if (moved != UNZ_OK || !read_record(entry)) {
      return fail("directorio central dañado en la entrada " + std::to_string(i + 1));
    }
    entries_.push_back(std::move(entry));
  }
  return Ok{};
}

Result<std::string> Archive::open_entry(std::size_t index) {
  Handle& h = *handle_;
  h.close_entry();
  current_ = index;
  Entry& e = entries_.at(index);
  const ByteView raw(reinterpret_cast<const std::uint8_t*>(e.raw_name.data()), e.raw_name.size());
  e.name = (e.flags & kFlagUtf8) != 0 ? decode_utf8_lenient(raw) : decode_cp437(raw);
  if ((e.flags & kFlagEncrypted) != 0) return fail(quoted(e.name) + " está cifrada; no se admite cifrado");
  if (e.method != kMethodStored && e.method != kMethodDeflate) {
    return fail(quoted(e.name) + " usa el método de compresión " + std::to_string(e.method) +
                "; solo se admiten 0 (sin compresión) y 8 (deflate)");
  }
  if (unzGoToFilePos64(h.zip, &e.position) != UNZ_OK || unzOpenCurrentFile(h.zip) != UNZ_OK) {
    return fail(quoted(e.name) + " tiene la cabecera local dañada");
  }
  h.entry_open = true;
  return e.name;
}

EntryLocation Archive::location() const {
  const Entry& e = entries_.at(current_);
  return EntryLocation{e.method, unzGetCurrentFileZStreamPos64(handle_->zip), e.compressed_size,
                       e.uncompressed_size, e.crc};
}

Result<EntryData> Archive::read_entry(std::uint64_t max_size) {
  Handle& h = *handle_;
  const Entry& e = entries_.at(current_);
  const std::string who = quoted(e.name);
  if (e.uncompressed_size > max_size) {
    h.close_entry();
    return fail(who + ": declara " + std::to_string(e.uncompressed_size) + " bytes sin comprimir, más de los " +
                std::to_string(max_size) + " admitidos");
  }
  if (e.method == kMethodStored && e.compressed_size != e.uncompressed_size) {
    h.close_entry();
    return fail(who + ": tamaños inconsistentes en una entrada sin compresión");
  }

  if (e.method == kMethodStored && payload_) {
    const std::uint64_t offset = unzGetCurrentFileZStreamPos64(h.zip);
    h.close_entry();
    const std::uint64_t total = payload_->size();
    if (offset > total || e.compressed_size > total - offset) return fail(who + ": los datos exceden el archivo");
    const auto size = static_cast<std::size_t>(e.compressed_size);
    SharedBytes view(payload_, static_cast<std::size_t>(offset), size);
    if (crc_of(view.data(), size) != e.crc) return fail(who + ": el CRC32 no coincide");
    return EntryData(std::move(view));
  }

  if (e.method == kMethodStored) {
    // Straight from the source: minizip copies stored data a byte at a time.
    const std::uint64_t offset = unzGetCurrentFileZStreamPos64(h.zip);
    h.close_entry();
    if (offset > h.file.size || e.compressed_size > h.file.size - offset) {
      return fail(who + ": los datos exceden el archivo");
    }
    const auto size = static_cast<std::size_t>(e.compressed_size);
    if (auto held = source_->view(offset, size)) {
      if (crc_of(held->data(), size) != e.crc) return fail(who + ": el CRC32 no coincide");
      return EntryData(std::move(*held));
    }
    Bytes out(size);
    if (!source_->read_at(offset, out)) return fail(who + ": los datos exceden el archivo");
    if (crc_of(out.data(), out.size()) != e.crc) return fail(who + ": el CRC32 no coincide");
    return EntryData(std::move(out));
  }

  // Into a buffer of its own. The declared size is only a claim, so the reservation is bounded by what the
  // stored bytes could expand to, and the buffer is filled in growing steps so that a false claim costs little.
  const std::uint64_t expected = e.uncompressed_size;
  const std::uint64_t compressed = std::min<std::uint64_t>(e.compressed_size, h.file.size);
  const std::uint64_t ratio = e.method == kMethodStored ? 1 : kMaxInflateRatio;
  Bytes out;
  out.reserve(static_cast<std::size_t>(std::min(expected, compressed * ratio + kMinReadStep)));
  std::size_t got = 0;
  while (got < expected) {
    const auto step = static_cast<std::size_t>(
        std::min<std::uint64_t>({expected - got, std::max<std::uint64_t>(kMinReadStep, got), kMaxReadStep}));
    out.resize(got + step);
    const int n = unzReadCurrentFile(h.zip, out.data() + got, static_cast<unsigned>(step));
    if (n < 0) {
      h.close_entry();
      return fail(who + (n == Z_DATA_ERROR ? ": datos comprimidos dañados" : ": los datos comprimidos exceden el archivo"));
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  out.resize(got);
  if (h.close_entry() == UNZ_CRCERROR) return fail(who + ": el CRC32 no coincide");
  if (got != expected) return fail(who + ": el tamaño descomprimido no coincide con el declarado");
  if (crc_of(out.data(), out.size()) != e.crc) return fail(who + ": el CRC32 no coincide");
  return EntryData(std::move(out));
}

Result<Ok> Archive::check_entry() {
  Handle& h = *handle_;
  const Entry& e = entries_.at(current_);
  const std::string who = quoted(e.name);
  if (e.method == kMethodStored && e.compressed_size != e.uncompressed_size) {
    h.close_entry();
    return fail(who + ": tamaños inconsistentes en una entrada sin compresión");
  }
  if (e.method == kMethodStored) {
    const std::uint64_t offset = unzGetCurrentFileZStreamPos64(h.zip);
    if (offset > h.file.size || e.compressed_size > h.file.size - offset) {
      h.close_entry();
      return fail(who + ": los datos exceden el archivo");
    }
  }
  Bytes buffer(static_cast<std::size_t>(std::min<std::uint64_t>(kMinReadStep * 16, e.uncompressed_size + 1)));
  uLong crc = crc32(0L, Z_NULL, 0);
  std::uint64_t got = 0;
  // The reader gives no more than the declared size, so an entry that inflates further fails its CRC32.
  while (got < e.uncompressed_size) {
    const auto step = static_cast<unsigned>(std::min<std::uint64_t>(buffer.size(), e.uncompressed_size - got));
    const int n = unzReadCurrentFile(h.zip, buffer.data(), step);
    if (n < 0) {
      h.close_entry();
      return fail(who + (n == Z_DATA_ERROR ? ": datos comprimidos dañados" : ": los datos comprimidos exceden el archivo"));
    }
    if (n == 0) break;
    crc = crc32(crc, buffer.data(), static_cast<uInt>(n));
    got += static_cast<std::uint64_t>(n);
  }
  const int closed = h.close_entry();
  if (got != e.uncompressed_size) return fail(who + ": el tamaño descomprimido no coincide con el declarado");
  if (closed == UNZ_CRCERROR || static_cast<std::uint32_t>(crc) != e.crc) return fail(who + ": el CRC32 no coincide");
  return Ok{};
}

}  // namespace kivora::zip
