#include "book_message.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <glib.h>

namespace book {
namespace {

std::string string_member(const rapidjson::Value& object, const char* name) {
  auto it = object.FindMember(name);
  if (it == object.MemberEnd() || !it->value.IsString()) return {};
  return {it->value.GetString(), it->value.GetStringLength()};
}

bool true_member(const rapidjson::Value& object, const char* name) {
  auto it = object.FindMember(name);
  return it != object.MemberEnd() && it->value.IsBool() && it->value.GetBool();
}

double number_member(const rapidjson::Value& object, const char* name) {
  auto it = object.FindMember(name);
  return it != object.MemberEnd() && it->value.IsNumber() ? it->value.GetDouble() : 0.0;
}

const rapidjson::Value* object_member(const rapidjson::Value& object, const char* name) {
  auto it = object.FindMember(name);
  return it != object.MemberEnd() && it->value.IsObject() ? &it->value : nullptr;
}

}  // namespace

std::string folded_name(std::string_view text) {
  gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  gchar* stripped = g_strstrip(valid);
  gchar* lower = g_utf8_strdown(stripped, -1);
  std::string result(lower);
  g_free(lower);
  g_free(valid);
  return result;
}

std::optional<BookMessage> parse_message(std::string_view json) {
  rapidjson::Document doc;
  doc.Parse(json.data(), json.size());
  if (doc.HasParseError() || !doc.IsObject()) return std::nullopt;
  BookMessage message;
  message.ts = string_member(doc, "ts");
  if (message.ts.size() < 10) return std::nullopt;
  const rapidjson::Value& root = doc;
  if (auto it = root.FindMember("sender"); it != root.MemberEnd() && it->value.IsString()) {
    message.sender.emplace(it->value.GetString(), it->value.GetStringLength());
  }
  message.kind = string_member(doc, "kind");
  message.text = string_member(doc, "text");
  message.edited = true_member(doc, "edited");
  message.deleted = true_member(doc, "deleted");
  message.waiting = true_member(doc, "waiting");
  if (const auto* attachment = object_member(doc, "attachment")) {
    BookAttachment a;
    a.file_name = string_member(*attachment, "fileName");
    a.kind = string_member(*attachment, "kind");
    a.omitted = true_member(*attachment, "omitted");
    a.view_once = true_member(*attachment, "viewOnce");
    a.title = string_member(*attachment, "title");
    message.attachment = std::move(a);
  }
  if (const auto* location = object_member(doc, "location")) {
    message.location = BookMessage::Location{string_member(*location, "name"), string_member(*location, "url"),
                                             number_member(*location, "lat"), number_member(*location, "lng")};
  }
  if (const auto* poll = object_member(doc, "poll")) {
    BookMessage::Poll p;
    p.question = string_member(*poll, "question");
    if (auto it = poll->FindMember("options"); it != poll->MemberEnd() && it->value.IsArray()) {
      for (const auto& option : it->value.GetArray()) {
        if (!option.IsObject()) continue;
        p.options.push_back({string_member(option, "text"), static_cast<long>(number_member(option, "votes"))});
      }
    }
    message.poll = std::move(p);
  }
  if (const auto* call = object_member(doc, "call")) {
    message.call = BookMessage::Call{string_member(*call, "media") == "video", true_member(*call, "missed"),
                                     true_member(*call, "group")};
  }
  return message;
}

}  // namespace book
