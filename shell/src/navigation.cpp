#include "shell/navigation.h"

#include <algorithm>
#include <system_error>

#include "shell/platform/utf8_path.h"
#include "shell/platform/windows_names.h"

namespace shell {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string lower(std::string_view text) {
  std::string out(text);
  std::ranges::transform(out, out.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
  return out;
}

}  // namespace

NavigationKind classify_navigation(std::string_view uri, const std::vector<std::string>& custom_schemes) {
  const auto colon = uri.find(':');
  if (colon == std::string_view::npos) return NavigationKind::refused;
  const std::string scheme = lower(uri.substr(0, colon));
  const std::string origin = std::string(kAppOrigin);
  if (uri == origin || uri.starts_with(origin + "/")) return NavigationKind::app;
  // Documents the page makes itself keep its origin: inline frames and blobs it created.
  if (uri == "about:srcdoc" || uri.starts_with("blob:" + origin + "/")) return NavigationKind::app;
  if (scheme == "http" || scheme == "https") return NavigationKind::browser;
  if (std::ranges::find(custom_schemes, scheme) != custom_schemes.end()) return NavigationKind::document;
  return NavigationKind::refused;
}

std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      const int hi = hex_value(text[i + 1]);
      const int lo = hex_value(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::string safe_file_name(std::string_view text) {
  std::string name(text);
  std::ranges::replace_if(name, [](char c) { return c == '/' || c == '\\' || c == '\0' || (c > 0 && c < 0x20); }, '_');
#ifdef _WIN32
  // "C:x.pdf" would leave the folder it is joined to, "a:b" would be a stream of "a", "CON" the console.
  name = platform::windows_safe_name(name);
#endif
  if (name.empty() || name == "." || name == "..") return "download";
  return name;
}

std::string file_name_from_uri(std::string_view uri) {
  uri = uri.substr(0, uri.find_first_of("?#"));
  const auto slash = uri.rfind('/');
  return safe_file_name(percent_decode(slash == std::string_view::npos ? uri : uri.substr(slash + 1)));
}

std::filesystem::path unused_path(const std::filesystem::path& dir, std::string_view file_name) {
  const std::filesystem::path name = platform::utf8_path(file_name);
  std::error_code ec;
  auto candidate = dir / name;
  for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(candidate, ec)); ++n) {
    auto numbered = name.stem();
    numbered += " (" + std::to_string(n) + ")";
    numbered += name.extension();
    candidate = dir / numbered;
  }
  return candidate;
}

}  // namespace shell
