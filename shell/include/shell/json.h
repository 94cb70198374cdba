// Small JSON helpers for command arguments and results.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <rapidjson/document.h>

namespace shell {

// Parses a command's argument object; nullopt when the text is not a JSON object.
std::optional<rapidjson::Document> parse_args(std::string_view args_json);

// A string member of the arguments, or nullopt when missing or not a string.
std::optional<std::string> string_arg(const rapidjson::Value& args, const char* name);

// The JSON text of a string value (quoted and escaped).
std::string json_string(std::string_view text);

// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or values above U+10FFFF).
bool is_valid_utf8(std::string_view text);

// The text for an argument that is missing or has the wrong type.
std::string invalid_arg(std::string_view command, std::string_view name, std::string_view expected);

}  // namespace shell
