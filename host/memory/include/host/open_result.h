// The open result as one JSON text, keys in the order id, manifest, chat, media, themes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kivora/theme.h"

namespace host {

// What an open result is made of. manifest and chat must already be checked as JSON: they are spliced in as
// they are.
struct OpenResultParts {
  std::string_view id;
  std::string_view manifest;
  std::string_view chat;
  const std::vector<std::string>& media;
  const std::vector<kivora::ThemeDescriptor>& themes;
};

std::string open_result_json(const OpenResultParts& parts);

// The same with one more member, "rest", after the themes: how many messages are still to be handed over.
std::string open_result_json(const OpenResultParts& parts, std::size_t rest);

}  // namespace host
