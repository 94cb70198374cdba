// Where a navigation of the main view may go.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

inline constexpr std::string_view kAppOrigin = "app://localhost";

enum class NavigationKind {
  app,        // stays in the app's origin (its pages, its inline frames, its blobs): allowed
  browser,    // http(s): opened in the user's browser, never in the view
  document,   // a custom-scheme document (e.g. media): opened with the default application from a private copy
  refused,    // anything else
};

// `custom_schemes` are the registered schemes other than the app's own.
NavigationKind classify_navigation(std::string_view uri, const std::vector<std::string>& custom_schemes);

// `name` made one plain file name: separators and control characters become '_'; "download" when empty. On
// Windows also no drive, stream or device name and no trailing dot or space (see windows_safe_name).
std::string safe_file_name(std::string_view name);

// The last path segment of a URI, percent-decoded, as a safe file name.
std::string file_name_from_uri(std::string_view uri);

// A path in `dir` for `file_name` that does not exist yet: "name.ext", then "name (1).ext", "name (2).ext"...
std::filesystem::path unused_path(const std::filesystem::path& dir, std::string_view file_name);

// Percent-decodes every %XX (hex digits in either case); any other '%' is kept.
std::string percent_decode(std::string_view text);

}  // namespace shell
