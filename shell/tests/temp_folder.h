// A new, empty folder under the system's temporary folder, for tests on every platform.
#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace shell::testing {

inline std::filesystem::path make_temp_folder(const std::string& prefix) {
  std::random_device random;
  for (;;) {
    auto folder = std::filesystem::temp_directory_path() / (prefix + std::to_string(random()));
    if (std::filesystem::create_directory(folder)) return folder;
  }
}

}  // namespace shell::testing
