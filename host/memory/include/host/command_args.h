// Reading one member of a command's JSON arguments object without building a document, so that a file sent
// as an array of 0-255 integers goes straight into bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "kivora/bytes.h"
#include "kivora/result.h"

namespace host {

// `data`: an array of integers 0-255.
kivora::Result<kivora::Bytes> byte_array_arg(std::string_view args_json, std::string_view command,
                                             std::string_view key);
// `path`, `id`: a string.
kivora::Result<std::string> string_arg(std::string_view args_json, std::string_view command, std::string_view key);
// `first`, `from`, `count`: a whole number from 0 to 2^32 - 1.
kivora::Result<std::size_t> count_arg(std::string_view args_json, std::string_view command, std::string_view key);

}  // namespace host
