// Well-formedness check of a JSON document without building it: one value, UTF-8, only white space after.
#pragma once

#include <optional>
#include <string>

#include <rapidjson/error/error.h>

#include "kivora/bytes.h"

namespace host {

// nullopt when the bytes are one well-formed JSON document; otherwise the reader's description of the fault,
// "<message> at line L column C" (1-based; the column counts characters from the start of the line).
std::optional<std::string> check_json(kivora::ByteView document);

// The reader's message for `code` with the line and column of byte `offset` in `document`.
std::string json_error_text(rapidjson::ParseErrorCode code, kivora::ByteView document, std::size_t offset);

}  // namespace host
