/*
 * Reads command arguments from JSON and writes strings back as JSON. parse_args must come first,
 * because string_arg looks up members and needs the object root that parse_args guarantees.
 * json_string and is_valid_utf8 work on raw bytes; json_string does not check its input, so its
 * output is valid UTF-8 only if the text was.
 */
#include "shell/json.h"

#include <cstdint>

namespace shell {

std::optional<rapidjson::Document> parse_args(std::string_view args_json) {
  rapidjson::Document doc;
  doc.Parse<rapidjson::kParseValidateEncodingFlag>(args_json.data(), args_json.size());
  if (doc.HasParseError() || !doc.IsObject()) return std::nullopt;
  return doc;
}

std::optional<std::string> string_arg(const rapidjson::Value& args, const char* name) {
  auto it = args.FindMember(name);
  if (it == args.MemberEnd() || !it->value.IsString()) return std::nullopt;
  return std::string(it->value.GetString(), it->value.GetStringLength());
}

std::string json_string(std::string_view text) {
  // Hand-written rather than RapidJSON's Writer: replies carry whole files, and copying runs of plain
  // characters is several times faster than writing them one by one.
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Bytes from 0x80 up pass unchanged, so UTF-8 text is copied whole; as a signed char they
    // would be negative and count as control characters.
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    // For `a"b` the quote at index 1 flushes `a`, `run` becomes 2, and the append after the loop
    // adds `b`.
    out.append(text, run, i - run);
    run = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
  }
  out.append(text, run);
  out += '"';
  return out;
}

bool is_valid_utf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    if (*p < 0x80) {
      ++p;
      continue;
    }
    int extra;
    std::uint32_t cp;
    if ((*p & 0xe0) == 0xc0) {
      extra = 1;
      cp = *p & 0x1fu;
    } else if ((*p & 0xf0) == 0xe0) {
      extra = 2;
      cp = *p & 0x0fu;
    } else if ((*p & 0xf8) == 0xf0) {
      extra = 3;
      cp = *p & 0x07u;
    } else {
      return false;
    }
    // The lead byte and `extra` more must remain: E2 82 at the end has 2 bytes left with `extra` 2
    // and is refused before p[2] is read.
    if (end - p <= extra) return false;
    for (int k = 1; k <= extra; ++k) {
      if ((p[k] & 0xc0) != 0x80) return false;
      cp = (cp << 6) | (p[k] & 0x3fu);
    }
    static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms, values past the Unicode range and surrogates: C0 80 decodes to 0,
    // below the minimum 0x80, and ED A0 80 gives 0xd800.
    if (cp < kMin[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
    p += extra + 1;
  }
  return true;
}

std::string invalid_arg(std::string_view command, std::string_view name, std::string_view expected) {
  return "invalid args `" + std::string(name) + "` for command `" + std::string(command) + "`: expected " +
         std::string(expected);
}

}  // namespace shell
