// The page side of the bridge and its wire format.
// The page posts "<command>\n<arguments as JSON>"; the host replies "R<result JSON>" or "E<error text as a JSON
// string>". The script defines window.kivoraHost.invoke(cmd, args), which resolves with the parsed result or
// rejects with the error text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shell/outcome.h"

namespace shell {

inline constexpr std::string_view kBridgeHandlerName = "kivora";

struct BridgeMessage {
  std::string_view command;
  std::string_view args_json;
};

// nullopt when the message is not in the wire format.
std::optional<BridgeMessage> parse_bridge_message(std::string_view message);

std::string encode_bridge_reply(const Outcome& outcome);

// The user script installed at document start in the app's origin.
std::string_view bridge_script();

}  // namespace shell
