#include <windows.h>
#include <shlobj.h>

#include "shell/paths.h"
#include "shell/platform/utf8_path.h"
#include "shell/platform/wide.h"

namespace shell {

std::filesystem::path local_data_dir(std::string_view identifier) {
  std::filesystem::path base;
  if (const auto from_env = platform::environment_variable(L"LOCALAPPDATA"); !from_env.empty()) {
    base = platform::utf8_path(from_env);
  }
  if (!base.is_absolute()) {
    wchar_t* known = nullptr;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &known))) base = known;
    CoTaskMemFree(known);
  }
  return base / platform::utf8_path(identifier);
}

}  // namespace shell
