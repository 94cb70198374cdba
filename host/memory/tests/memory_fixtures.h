// Shared fixtures: memory files made by the packer, and scoped environment settings.
#pragma once

#include <sodium.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "kivora/packer.h"

namespace host::testing {

inline std::string key_hex(const kivora::MasterKey& key) {
  std::string hex(2 * kivora::MasterKey::size() + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), key.data(), kivora::MasterKey::size());
  hex.pop_back();
  return hex;
}

inline kivora::Bytes memory_file(const std::vector<kivora::packer::ZipEntry>& entries,
                                 const kivora::MasterKey& key = kivora::packer::test_key()) {
  return kivora::packer::seal(kivora::packer::zip(entries), key);
}

// manifest.json, chat.json and the given media files, all stored.
inline kivora::Bytes small_memory(std::string_view manifest, std::string_view chat,
                                  const std::vector<std::pair<std::string, std::string>>& media = {}) {
  using namespace kivora::packer;
  std::vector<ZipEntry> entries{stored("manifest.json", text(manifest)), deflated("chat.json", text(chat))};
  for (const auto& [name, bytes] : media) entries.push_back(stored("media/" + name, text(bytes)));
  return memory_file(entries);
}

// Sets (or unsets) one environment variable for the lifetime of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    set(name, value);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  ~ScopedEnv() { set(name_, old_); }

 private:
  static void set(const char* name, const std::optional<std::string>& value) {
#ifdef _WIN32
    // An empty value removes the variable, from the C runtime's copy and the process's alike.
    ::_putenv_s(name, value ? value->c_str() : "");
#else
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
#endif
  }

  const char* name_;
  std::optional<std::string> old_;
};

// A fresh temporary folder, removed with everything in it at the end.
class TempDir {
 public:
  TempDir() {
    const auto base = std::filesystem::temp_directory_path();
    // A new folder of our own: create_directory fails on one that exists, so a name is never shared.
    for (std::uint32_t attempt = 0;; ++attempt) {
      path_ = base / ("kivora-test-" + std::to_string(randombytes_random()));
      if (std::filesystem::create_directory(path_) || attempt > 100) break;
    }
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline void write_file(const std::filesystem::path& path, kivora::ByteView bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The test key in the environment and no key file in reach, for the duration of a test.
class TestKeyEnv {
 public:
  explicit TestKeyEnv(const kivora::MasterKey& key = kivora::packer::test_key())
      : key_("KIVORA_MASTER_KEY", key_hex(key)),
        config_("XDG_CONFIG_HOME", (dir_.path() / "config").string()),
        home_("HOME", (dir_.path() / "home").string()) {}

 private:
  TempDir dir_;
  ScopedEnv key_;
  ScopedEnv config_;
  ScopedEnv home_;
};

inline std::string as_string(kivora::ByteView bytes) { return {bytes.begin(), bytes.end()}; }

}  // namespace host::testing
