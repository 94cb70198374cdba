#include "shell/platform/windows_names.h"

#include <array>

namespace shell::platform {
namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

bool refused_character(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u < 0x20 || c == '<' || c == '>' || c == '"' || c == '|' || c == '?' || c == '*' || c == ':' || c == '/' ||
         c == '\\';
}

// Windows maps these names to devices in every folder, whatever follows the first dot (and before it, trailing
// spaces); superscript digits count as digits for COM and LPT.
bool reserved_device(std::string_view component) {
  std::string_view base = component.substr(0, component.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  std::string name;
  for (char c : base) name += upper(c);
  static constexpr std::array<std::string_view, 6> kFixed = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
  for (auto fixed : kFixed) {
    if (name == fixed) return true;
  }
  if (name.size() >= 4 && (name.starts_with("COM") || name.starts_with("LPT"))) {
    const std::string_view digit = std::string_view(name).substr(3);
    if (digit.size() == 1 && digit[0] >= '0' && digit[0] <= '9') return true;
    // ¹ ² ³ in UTF-8.
    if (digit == "\xC2\xB9" || digit == "\xC2\xB2" || digit == "\xC2\xB3") return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> windows_name_fault(std::string_view component) {
  if (component.find(':') != std::string_view::npos) return "it names a drive or an alternate data stream (\":\")";
  for (char c : component) {
    if (refused_character(c)) return "it contains a character Windows does not allow in file names";
  }
  if (!component.empty() && (component.back() == '.' || component.back() == ' ')) {
    return "it ends with a dot or a space, which Windows drops";
  }
  if (reserved_device(component)) return "it is a reserved device name on Windows";
  return std::nullopt;
}

std::string windows_safe_name(std::string_view component) {
  std::string name;
  for (char c : component) name += refused_character(c) ? '_' : c;
  while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
  if (reserved_device(name)) name.insert(name.begin(), '_');
  return name;
}

}  // namespace shell::platform
