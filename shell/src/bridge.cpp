/*
 * Defines the text protocol between the page and the host. A request is a command name, a newline
 * and JSON arguments; a reply is one letter followed by JSON. The script is the page's end of it,
 * so a change of format must be made there and in the two functions together.
 */
#include "shell/bridge.h"

#include "shell/json.h"

namespace shell {

// Splits at the first newline, so a name cannot hold one; an empty name is refused, empty
// arguments are not.
std::optional<BridgeMessage> parse_bridge_message(std::string_view message) {
  const auto newline = message.find('\n');
  if (newline == std::string_view::npos || newline == 0) return std::nullopt;
  return BridgeMessage{message.substr(0, newline), message.substr(newline + 1)};
}

// Success text must already be JSON, as it goes out unchanged: "true" becomes "Rtrue". Error text
// is plain, so it is quoted here for the script's JSON.parse.
std::string encode_bridge_reply(const Outcome& outcome) {
  if (outcome.ok()) return "R" + outcome.text();
  return "E" + json_string(outcome.text());
}

// The check for window.kivoraHost makes a second injection do nothing. Arguments that cannot be
// serialised, such as cyclic ones, reject the promise.
std::string_view bridge_script() {
  // Typed arrays travel as arrays of integers; a failed post (e.g. the handler is gone) rejects with its text.
  return R"JS((() => {
  if (window.kivoraHost || !window.webkit || !window.webkit.messageHandlers || !window.webkit.messageHandlers.kivora) return;
  const handler = window.webkit.messageHandlers.kivora;
  const replacer = (_key, value) => (ArrayBuffer.isView(value) ? Array.from(value) : value);
  const invoke = (cmd, args) => {
    let message;
    try {
      message = String(cmd) + "\n" + JSON.stringify(args === undefined ? {} : args, replacer);
    } catch (e) {
      return Promise.reject(String(e && e.message ? e.message : e));
    }
    return handler.postMessage(message).then(
      (reply) => {
        const value = JSON.parse(String(reply).slice(1));
        if (String(reply)[0] === "R") return value;
        throw value;
      },
      (e) => {
        throw String(e && e.message ? e.message : e);
      });
  };
  Object.defineProperty(window, "kivoraHost", { value: Object.freeze({ invoke }), enumerable: false, configurable: false, writable: false });
})();)JS";
}

}  // namespace shell
