// Walking the members of a RapidJSON object the way the theme rules read them: in ascending
// byte-wise order of name, and with only the last of several equally named members kept.
// RapidJSON itself keeps members in document order and FindMember returns the first duplicate,
// so every rule that looks at members goes through this view instead.
#pragma once

#include <rapidjson/document.h>

#include <cstddef>
#include <string_view>
#include <vector>

namespace kivora {

struct JsonMember {
  std::string_view name;  // may hold NUL bytes; the length is RapidJSON's, not strlen
  const rapidjson::Value* value;
};

class JsonMembers {
 public:
  // `object` must be a JSON object and must outlive this view.
  explicit JsonMembers(const rapidjson::Value& object);

  auto begin() const { return members_.begin(); }
  auto end() const { return members_.end(); }
  std::size_t size() const { return members_.size(); }
  bool empty() const { return members_.empty(); }

  // The value of the member with exactly this name (the last one when repeated), or nullptr.
  const rapidjson::Value* find(std::string_view name) const;

 private:
  std::vector<JsonMember> members_;
};

inline std::string_view json_text(const rapidjson::Value& string) {
  return {string.GetString(), string.GetStringLength()};
}

}  // namespace kivora
