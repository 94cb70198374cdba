#include <windows.h>
#include <shlobj.h>

#include <filesystem>
#include <optional>

#include "key_file.h"
#include "shell/platform/utf8_path.h"
#include "shell/platform/wide.h"

namespace host {
namespace {

// The user's roaming application data: %APPDATA%, else the known folder it normally names.
std::optional<std::filesystem::path> roaming_app_data() {
  if (const auto from_env = shell::platform::environment_variable(L"APPDATA"); !from_env.empty()) {
    const auto path = shell::platform::utf8_path(from_env);
    if (path.is_absolute()) return path;
  }
  wchar_t* known = nullptr;
  std::optional<std::filesystem::path> path;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &known))) path = known;
  CoTaskMemFree(known);
  return path;
}

}  // namespace

std::optional<std::size_t> read_key_file(char* buffer, std::size_t capacity) {
  const auto base = roaming_app_data();
  if (!base) return std::nullopt;
  const auto path = *base / L"kivorachat" / L"master-key";
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::size_t length = 0;
  while (length < capacity) {
    DWORD got = 0;
    if (!ReadFile(file, buffer + length, static_cast<DWORD>(capacity - length), &got, nullptr) || got == 0) break;
    length += got;
  }
  CloseHandle(file);
  return length;
}

}  // namespace host
