#include "host/json_check.h"

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <algorithm>

#include "host/utf8_valid.h"

namespace host {
namespace {

// Accepts every event: only well-formedness is wanted, no value is kept.
struct IgnoreEverything : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, IgnoreEverything> {};

// Iterative, so that deep nesting cannot exhaust the stack. The parser stops after the value and the rest is
// checked here, because the stream reports a NUL byte as the end of input.
constexpr unsigned kFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseStopWhenDoneFlag;

bool is_json_space(std::uint8_t byte) { return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r'; }

}  // namespace

std::string json_error_text(rapidjson::ParseErrorCode code, kivora::ByteView document, std::size_t offset) {
  offset = std::min(offset, document.size());
  std::size_t line = 1;
  std::size_t column = 1;
  for (std::size_t i = 0; i < offset; ++i) {
    const std::uint8_t byte = document[i];
    if (byte == '\n') {
      ++line;
      column = 1;
    } else if ((byte & 0xC0) != 0x80) {
      ++column;  // continuation bytes belong to the character before them
    }
  }
  return std::string(rapidjson::GetParseError_En(code)) + " at line " + std::to_string(line) + " column " +
         std::to_string(column);
}

namespace {

template <unsigned Flags>
std::optional<std::string> parse(kivora::ByteView document) {
  rapidjson::MemoryStream stream(reinterpret_cast<const char*>(document.data()), document.size());
  rapidjson::Reader reader;
  IgnoreEverything handler;
  const rapidjson::ParseResult result = reader.Parse<Flags>(stream, handler);
  if (result.IsError()) return json_error_text(result.Code(), document, result.Offset());
  const auto rest = document.subspan(stream.Tell());
  const auto extra = std::find_if_not(rest.begin(), rest.end(), is_json_space);
  if (extra != rest.end()) {
    return json_error_text(rapidjson::kParseErrorDocumentRootNotSingular, document,
                           static_cast<std::size_t>(extra - document.begin()));
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> check_json(kivora::ByteView document) {
  // The reader's own encoding check is slow. When the whole document is valid UTF-8 that check cannot fail, so
  // the result is the same without it; any other document is parsed with it, so that the fault it finds first
  // is the one reported.
  if (is_valid_utf8(document)) return parse<kFlags>(document);
  return parse<kFlags | rapidjson::kParseValidateEncodingFlag>(document);
}

}  // namespace host
