// File operations for the file access plugin; failures are texts naming the path and the system's error.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace shell::files {

using Bytes = std::vector<std::uint8_t>;

// Either the value or the error text.
template <class T>
using Result = std::variant<T, std::string>;

// "<what> <path>: <system message> (os error <code>)", with the code as the platform gives it.
std::string os_error(std::string_view what, const std::filesystem::path& path, unsigned long code);

Result<Bytes> read(const std::filesystem::path& path);
// Writes to a temporary sibling, then renames it over `path` (replacing a file already there), so readers never
// see half a file.
Result<bool> write_atomic(const std::filesystem::path& path, std::string_view bytes);
// Copies in pieces of a fixed size, so that a memory of gigabytes is never held whole, into a temporary sibling
// that then replaces `to`.
Result<bool> copy_atomic(const std::filesystem::path& from, const std::filesystem::path& to);
Result<bool> make_dir(const std::filesystem::path& path, bool recursive);
Result<bool> remove(const std::filesystem::path& path);

}  // namespace shell::files
