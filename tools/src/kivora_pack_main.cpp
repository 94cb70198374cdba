// kivora-pack: writes a .kivora file from a folder laid out like the inner archive
// (manifest.json, chat.json, media/..., themes/<dir>/...). Every regular file under the folder
// becomes an entry named by its path relative to the folder.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "kivora/packer.h"
#include "shell/platform/process_io.h"
#include "shell/platform/utf8_path.h"

namespace fs = std::filesystem;
using kivora::Bytes;
using kivora::MasterKey;
namespace packer = kivora::packer;

namespace {

constexpr const char* kUsage =
    "usage: kivora-pack [--frame-size N] [--store|--deflate] [--key-file F] SRC_DIR OUT_FILE\n"
    "  The master key (64 hex characters) comes from --key-file (first line) or KIVORA_MASTER_KEY.\n"
    "  Entries are deflated unless --store is given; frames hold 1 MiB unless --frame-size says otherwise.\n";

struct Options {
  std::size_t frame_size = packer::kDefaultFrameSize;
  bool deflate = true;
  std::string key_file;
  fs::path source;
  fs::path output;
};

bool parse_size(const std::string& text, std::size_t& out) {
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  errno = 0;
  const unsigned long long v = std::strtoull(text.c_str(), nullptr, 10);
  if (errno != 0 || v == 0 || v > 0xffffffffULL - 17) return false;
  out = static_cast<std::size_t>(v);
  return true;
}

bool parse_args(const std::vector<std::string>& argv, Options& o) {
  const std::size_t argc = argv.size();
  std::vector<std::string> positional;
  for (std::size_t i = 1; i < argc; ++i) {
    const std::string& arg = argv[i];
    if (arg == "--store") {
      o.deflate = false;
    } else if (arg == "--deflate") {
      o.deflate = true;
    } else if (arg == "--frame-size" && i + 1 < argc) {
      if (!parse_size(argv[++i], o.frame_size)) return false;
    } else if (arg == "--key-file" && i + 1 < argc) {
      o.key_file = argv[++i];
    } else if (arg.starts_with("--")) {
      return false;
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 2) return false;
  o.source = shell::platform::utf8_path(positional[0]);
  o.output = shell::platform::utf8_path(positional[1]);
  return true;
}

std::optional<MasterKey> load_key(const Options& o) {
  std::string line;
  if (!o.key_file.empty()) {
    std::ifstream in(shell::platform::utf8_path(o.key_file));
    if (!in) return std::nullopt;
    std::getline(in, line);
  } else if (const char* env = std::getenv("KIVORA_MASTER_KEY")) {
    line = env;
  }
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
  auto key = packer::parse_key_hex(line);
  sodium_memzero(line.data(), line.size());
  return key;
}

bool read_file(const fs::path& path, Bytes& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool is_ascii(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse_args(shell::platform::utf8_arguments(argc, argv), options)) {
    std::cerr << kUsage;
    return 2;
  }
  const auto key = load_key(options);
  if (!key) {
    std::cerr << "kivora-pack: no usable master key (64 hex characters from --key-file or KIVORA_MASTER_KEY)\n";
    return 2;
  }

  std::error_code ec;
  std::vector<fs::path> files;
  for (auto it = fs::recursive_directory_iterator(options.source, ec); !ec && it != fs::end(it); it.increment(ec)) {
    if (it->is_regular_file()) files.push_back(fs::relative(it->path(), options.source));
  }
  if (ec) {
    std::cerr << "kivora-pack: cannot read " << options.source << ": " << ec.message() << "\n";
    return 1;
  }
  std::sort(files.begin(), files.end(),
            [](const fs::path& a, const fs::path& b) { return a.generic_u8string() < b.generic_u8string(); });

  std::vector<packer::ZipEntry> entries;
  for (const fs::path& rel : files) {
    packer::ZipEntry entry;
    // Entry names are UTF-8 on every platform (a narrow Windows path would be in the ANSI code page).
    const auto name = rel.generic_u8string();
    entry.name.assign(name.begin(), name.end());
    entry.method = options.deflate ? packer::kMethodDeflate : packer::kMethodStored;
    if (!is_ascii(entry.name)) entry.flags |= packer::kFlagUtf8;
    if (!read_file(options.source / rel, entry.data)) {
      std::cerr << "kivora-pack: cannot read " << (options.source / rel) << "\n";
      return 1;
    }
    entries.push_back(std::move(entry));
  }

  const Bytes file = packer::seal(packer::zip(entries), *key, options.frame_size);
  std::ofstream out(options.output, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  out.close();
  if (!out) {
    std::cerr << "kivora-pack: cannot write " << options.output << "\n";
    return 1;
  }
  std::cout << "kivora-pack: " << entries.size() << " entries, " << file.size() << " bytes -> " << shell::platform::utf8_text(options.output)
            << "\n";
  return 0;
}
