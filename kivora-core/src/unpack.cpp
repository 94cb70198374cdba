#include "kivora/unpack.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "kivora/container.h"
#include "out_of_memory.h"
#include "theme_loading.h"
#include "unpack_payload.h"
#include "zip_reader.h"

namespace kivora {
namespace {

constexpr std::string_view kMediaPrefix = "media/";
constexpr std::string_view kThemesPrefix = "themes/";

struct Collected {
  std::optional<Bytes> manifest;
  std::optional<Bytes> chat;
  std::map<std::string, SharedBytes> media;
  std::map<std::string, PackageMap> packages;
};

void classify(std::string name, zip::EntryData data, Collected& c) {
  if (name == "chat.json") {
    c.chat = std::move(data).take_bytes();
  } else if (name == "manifest.json") {
    c.manifest = std::move(data).take_bytes();
  } else if (name.starts_with(kMediaPrefix)) {
    if (name.size() > kMediaPrefix.size() && !name.ends_with('/')) {
      c.media.insert_or_assign(name.substr(kMediaPrefix.size()), std::move(data).take_shared());
    }
  } else if (name.starts_with(kThemesPrefix)) {
    const std::string_view rest = std::string_view(name).substr(kThemesPrefix.size());
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return;
    const std::string_view path = rest.substr(slash + 1);
    if (path.empty() || name.ends_with('/')) return;
    c.packages[std::string(rest.substr(0, slash))].insert_or_assign(std::string(path), std::move(data).take_shared());
  }
}

}  // namespace

Result<UnpackedMemory> unpack_payload(Bytes payload) {
  auto archive = zip::Archive::open(std::make_shared<const Bytes>(std::move(payload)));
  if (!archive) return fail("zip interno inválido: " + archive.error());

  Collected collected;
  for (std::size_t i = 0; i < archive->size(); ++i) {
    auto name = archive->open_entry(i);
    if (!name) return fail("entrada zip: " + name.error());
    std::string normalised = std::move(name).value();
    std::replace(normalised.begin(), normalised.end(), '\\', '/');
    auto data = archive->read_entry();
    if (!data) return fail("lectura zip: " + data.error());
    classify(std::move(normalised), std::move(data).value(), collected);
  }

  UnpackedMemory memory;
  for (const auto& [directory, package] : collected.packages) {
    if (auto theme = load_theme(directory, package)) memory.themes.push_back(std::move(*theme));
  }
  if (!collected.manifest) return fail("falta manifest.json");
  if (!collected.chat) return fail("falta chat.json");
  memory.manifest = std::move(*collected.manifest);
  memory.chat = std::move(*collected.chat);
  memory.media = std::move(collected.media);
  return memory;
}

Result<UnpackedMemory> unpack_memory(ByteView file, const MasterKey& master_key) {
  // Callers run this on worker threads; running out of memory on a large file must come back
  // as a message, not end the program.
  try {
    auto payload = decrypt_container(file, master_key);
    if (!payload) return fail(payload.error());
    return unpack_payload(std::move(payload).value());
  } catch (const std::bad_alloc&) {
    return fail(kOutOfMemory);
  } catch (const std::length_error&) {
    return fail(kOutOfMemory);
  }
}

}  // namespace kivora
