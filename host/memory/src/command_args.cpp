#include "host/command_args.h"

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <optional>

#include "host/json_check.h"

namespace host {
namespace {

enum class Want { kBytes, kString, kCount };
enum class Fault { kNone, kNotObject, kWrongType };

// Follows the events of the arguments object and keeps the value of one top-level member; the last
// occurrence of a repeated member wins. Stops at the first value of the wrong type.
class MemberReader : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, MemberReader> {
 public:
  MemberReader(std::string_view key, Want want) : key_(key), want_(want) {}

  bool Default() { return other_value(); }
  bool Uint(unsigned value) {
    if (at_wanted_value() && want_ == Want::kCount) return count(value);
    return collecting_ && value <= 255 ? push(value) : other_value();
  }
  bool Int(int value) {
    if (at_wanted_value() && want_ == Want::kCount && value >= 0) return count(static_cast<unsigned>(value));
    return collecting_ && value >= 0 && value <= 255 ? push(static_cast<unsigned>(value)) : other_value();
  }
  bool String(const char* text, rapidjson::SizeType length, bool) {
    if (!at_wanted_value() || want_ != Want::kString) return other_value();
    text_.assign(text, length);
    present_ = true;
    return true;
  }
  bool Key(const char* text, rapidjson::SizeType length, bool) {
    if (depth_ == 1) member_is_wanted_ = std::string_view(text, length) == key_;
    return true;
  }
  bool StartObject() {
    if (depth_ > 0 && !other_value()) return false;
    ++depth_;
    return true;
  }
  bool EndObject(rapidjson::SizeType) {
    --depth_;
    return true;
  }
  bool StartArray() {
    if (at_wanted_value() && want_ == Want::kBytes) {
      bytes_.clear();
      present_ = true;
      collecting_ = true;
    } else if (!other_value()) {
      return false;
    }
    ++depth_;
    return true;
  }
  bool EndArray(rapidjson::SizeType) {
    --depth_;
    collecting_ = false;
    return true;
  }

  Fault fault() const { return fault_; }
  bool present() const { return present_; }
  kivora::Bytes& bytes() { return bytes_; }
  std::string& text() { return text_; }
  std::size_t number() const { return number_; }

 private:
  bool at_wanted_value() const { return depth_ == 1 && member_is_wanted_ && !collecting_; }
  bool count(unsigned value) {
    number_ = value;
    present_ = true;
    return true;
  }
  bool push(unsigned value) {
    bytes_.push_back(static_cast<std::uint8_t>(value));
    return true;
  }
  // A value that is not what the wanted member needs: fine elsewhere, a fault at the root or in that member.
  bool other_value() {
    if (depth_ == 0) fault_ = Fault::kNotObject;
    else if (collecting_ || at_wanted_value()) fault_ = Fault::kWrongType;
    return fault_ == Fault::kNone;
  }

  std::string_view key_;
  Want want_;
  int depth_ = 0;
  bool member_is_wanted_ = false;
  bool collecting_ = false;
  bool present_ = false;
  Fault fault_ = Fault::kNone;
  kivora::Bytes bytes_;
  std::string text_;
  std::size_t number_ = 0;
};

std::string args_error(std::string_view command, std::string_view key, std::string_view reason) {
  std::string text = "invalid args ";
  if (!key.empty()) text.append("`").append(key).append("` ");
  return text.append("for command `").append(command).append("`: ").append(reason);
}

// Runs the reader; nullopt when the member was read, else the argument error.
std::optional<std::string> read_member(MemberReader& member, std::string_view args_json, std::string_view command,
                                       std::string_view key, std::string_view expected) {
  constexpr unsigned kFlags = rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag;
  rapidjson::MemoryStream stream(args_json.data(), args_json.size());
  rapidjson::Reader reader;
  const rapidjson::ParseResult result = reader.Parse<kFlags>(stream, member);
  if (member.fault() == Fault::kNotObject) return args_error(command, "", "expected a JSON object");
  if (member.fault() == Fault::kWrongType) return args_error(command, key, "expected " + std::string(expected));
  if (result.IsError()) {
    const kivora::ByteView bytes(reinterpret_cast<const std::uint8_t*>(args_json.data()), args_json.size());
    return args_error(command, "", json_error_text(result.Code(), bytes, result.Offset()));
  }
  if (!member.present()) return args_error(command, key, "missing required key " + std::string(key));
  return std::nullopt;
}

}  // namespace

kivora::Result<kivora::Bytes> byte_array_arg(std::string_view args_json, std::string_view command,
                                             std::string_view key) {
  MemberReader member(key, Want::kBytes);
  if (auto error = read_member(member, args_json, command, key, "an array of integers 0-255")) {
    return kivora::fail(std::move(*error));
  }
  return std::move(member.bytes());
}

kivora::Result<std::string> string_arg(std::string_view args_json, std::string_view command, std::string_view key) {
  MemberReader member(key, Want::kString);
  if (auto error = read_member(member, args_json, command, key, "a string")) return kivora::fail(std::move(*error));
  return std::move(member.text());
}

kivora::Result<std::size_t> count_arg(std::string_view args_json, std::string_view command, std::string_view key) {
  MemberReader member(key, Want::kCount);
  if (auto error = read_member(member, args_json, command, key, "a whole number from 0 to 4294967295")) {
    return kivora::fail(std::move(*error));
  }
  return member.number();
}

}  // namespace host
