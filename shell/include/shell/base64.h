// Standard base64 (RFC 4648, with padding), used for file bytes on the bridge.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

std::string base64_encode(std::span<const std::uint8_t> bytes);
// nullopt for text that is not valid padded base64.
std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text);

}  // namespace shell
