#include "json_members.h"

#include <algorithm>
#include <iterator>

namespace kivora {

JsonMembers::JsonMembers(const rapidjson::Value& object) {
  members_.reserve(object.MemberCount());
  for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it) {
    members_.push_back({json_text(it->name), &it->value});
  }
  // Stable, so equal names stay in document order and the last of each run is the one to keep.
  std::ranges::stable_sort(members_, {}, &JsonMember::name);
  auto keep = members_.begin();
  for (auto it = members_.begin(); it != members_.end(); ++it) {
    const auto next = std::next(it);
    if (next != members_.end() && next->name == it->name) continue;
    *keep++ = *it;
  }
  members_.erase(keep, members_.end());
}

const rapidjson::Value* JsonMembers::find(std::string_view name) const {
  const auto it = std::ranges::lower_bound(members_, name, {}, &JsonMember::name);
  return it != members_.end() && it->name == name ? it->value : nullptr;
}

}  // namespace kivora
