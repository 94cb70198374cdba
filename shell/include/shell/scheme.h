// Custom URI schemes: a handler turns a request URI into a status, exact headers and a body.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/state.h"

namespace shell {

// Response bytes that stay alive as long as `owner` does, so a large body is handed to the web view
// without copying it.
struct Body {
  std::shared_ptr<const void> owner;
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;

  static Body from_string(std::string text) {
    auto held = std::make_shared<const std::string>(std::move(text));
    return Body{held, reinterpret_cast<const std::uint8_t*>(held->data()), held->size()};
  }
};

struct SchemeResponse {
  int status = 404;
  std::vector<std::pair<std::string, std::string>> headers;
  Body body;
};

// Called off the main thread; must be safe to run while commands run.
using SchemeHandler = std::function<SchemeResponse(const State&, std::string_view uri)>;

}  // namespace shell
