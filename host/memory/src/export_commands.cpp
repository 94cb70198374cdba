#include "host/export_commands.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <memory>

#include "host/command_args.h"
#include "host/json_check.h"
#include "host/media_sources.h"
#include "host/memory_loader.h"
#include "host/message_spans.h"
#include "host/utf8_lossy.h"
#include "host/zip_media_source.h"

namespace host {
namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowered(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), ascii_lower);
  return out;
}

bool is_text_file(std::string_view name) { return lowered(name).ends_with(".txt"); }

// The chat file by the names WhatsApp gives it, else the first text file.
std::optional<std::string> chat_file_of(const std::vector<std::string>& names) {
  for (const auto& name : names) {
    const auto lower = lowered(name);
    if (!lower.ends_with(".txt")) continue;
    if (lower == "_chat.txt" || lower.starts_with("chat de whatsapp") || lower.starts_with("whatsapp chat")) return name;
  }
  for (const auto& name : names) {
    if (is_text_file(name)) return name;
  }
  return std::nullopt;
}

std::string base_name(std::string_view path) {
  const auto slash = path.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string refused(std::string_view reason) { return R"({"refused":")" + std::string(reason) + "\"}"; }

// The decoded text, without a leading byte-order mark.
std::string chat_text(const kivora::Bytes& bytes) {
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  return utf8_lossy(text);
}

std::string export_json(std::string_view chat_file, const std::string& text, const std::vector<std::string>& media) {
  rapidjson::StringBuffer buffer;
  Writer writer(buffer);
  writer.StartObject();
  writer.Key("chatFile");
  writer.String(chat_file.data(), static_cast<rapidjson::SizeType>(chat_file.size()));
  writer.Key("text");
  writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
  writer.Key("media");
  writer.StartArray();
  for (const auto& name : media) writer.String(name.data(), static_cast<rapidjson::SizeType>(name.size()));
  writer.EndArray();
  writer.EndObject();
  return {buffer.GetString(), buffer.GetSize()};
}

kivora::Error argument_error(std::string_view command, std::string_view key, std::string_view expected) {
  return kivora::fail("argumento `" + std::string(key) + "` de `" + std::string(command) + "` inválido: se esperaba " +
                      std::string(expected));
}

}  // namespace

kivora::Result<std::string> read_export(const std::string& path) {
  if (is_text_file(path)) {
    auto bytes = read_memory_file(path);
    if (!bytes) return kivora::fail(bytes.error());
    if (bytes->size() > kMaxExportChatBytes) return refused("chat_too_large");
    return export_json(base_name(path), chat_text(*bytes), {});
  }
  auto source = ZipMediaSource::open(path, kMaxExportFiles);
  if (!source) {
    if (source.error() == kTooManyFilesText) return refused("too_many_files");
    return kivora::fail(source.error());
  }
  const auto chat = chat_file_of((*source)->names());
  if (!chat) return refused("no_chat");
  const auto size = (*source)->size(*chat).value_or(0);
  if (size > kMaxExportChatBytes) return refused("chat_too_large");
  auto bytes = (*source)->read(*chat, 0, size);
  if (!bytes) return kivora::fail(bytes.error());
  std::vector<std::string> media;
  for (const auto& name : (*source)->names()) {
    if (name != *chat) media.push_back(name);
  }
  return export_json(*chat, chat_text(*bytes), media);
}

kivora::Result<std::string> open_export_entry(Opened& opened, const std::string& id, std::string_view manifest,
                                              const std::string& history, const std::vector<std::string>& exports,
                                              std::size_t first) {
  auto chat = read_memory_file(history);
  if (!chat) return kivora::fail(chat.error());
  if (auto fault = check_json(*chat)) return kivora::fail("historial inválido: " + *fault);
  const std::string_view chat_view(reinterpret_cast<const char*>(chat->data()), chat->size());
  auto spans = message_spans(chat_view);
  if (!spans) return kivora::fail("historial inválido: sin lista de mensajes");

  std::vector<std::shared_ptr<const ZipMediaSource>> sources;
  std::vector<std::string> media;
  for (const auto& path : exports) {
    if (is_text_file(path)) continue;
    auto source = ZipMediaSource::open(path, kMaxExportFiles);
    if (!source) return kivora::fail(source.error());
    const auto chat_file = chat_file_of((*source)->names());
    for (const auto& name : (*source)->names()) {
      if (name != chat_file) media.push_back(name);
    }
    sources.push_back(std::move(*source));
  }
  std::sort(media.begin(), media.end());
  media.erase(std::unique(media.begin(), media.end()), media.end());

  rapidjson::StringBuffer names;
  Writer writer(names);
  writer.StartArray();
  for (const auto& name : media) writer.String(name.data(), static_cast<rapidjson::SizeType>(name.size()));
  writer.EndArray();

  const std::size_t rest = spans->ends.size() - std::min(first, spans->ends.size());
  std::string result;
  result.append(R"({"id":")").append(id).append(R"(","manifest":)").append(manifest);
  result.append(R"(,"chat":{"messages":)").append(messages_json(chat_view, *spans, 0, first));
  result.append(R"(},"media":)").append(names.GetString(), names.GetSize());
  result.append(R"(,"themes":[],"rest":)").append(std::to_string(rest)).append("}");

  opened.insert(id, media_in_exports(std::move(sources), std::move(media)), std::move(*chat), std::move(*spans));
  return result;
}

std::optional<kivora::Result<std::string>> handle_export_command(Opened& opened, std::string_view command,
                                                                 std::string_view args_json) {
  if (command == "read_export") {
    const auto path = string_arg(args_json, command, "path");
    if (!path) return kivora::fail(path.error());
    return read_export(*path);
  }
  if (command != "open_export_entry") return std::nullopt;
  rapidjson::Document args;
  args.Parse(args_json.data(), args_json.size());
  if (args.HasParseError() || !args.IsObject()) return argument_error(command, "args", "un objeto");
  const auto text_member = [&args](const char* key) -> const rapidjson::Value* {
    const auto found = args.FindMember(key);
    return found != args.MemberEnd() && found->value.IsString() ? &found->value : nullptr;
  };
  const auto* id = text_member("id");
  if (!id) return argument_error(command, "id", "un texto");
  const auto* history = text_member("history");
  if (!history) return argument_error(command, "history", "un texto");
  const auto manifest = args.FindMember("manifest");
  if (manifest == args.MemberEnd() || !manifest->value.IsObject()) {
    return argument_error(command, "manifest", "un objeto");
  }
  const auto exports = args.FindMember("exports");
  if (exports == args.MemberEnd() || !exports->value.IsArray()) return argument_error(command, "exports", "una lista");
  std::vector<std::string> paths;
  for (const auto& path : exports->value.GetArray()) {
    if (!path.IsString()) return argument_error(command, "exports", "una lista de textos");
    paths.emplace_back(path.GetString(), path.GetStringLength());
  }
  const auto first = count_arg(args_json, command, "first");
  if (!first) return kivora::fail(first.error());
  // The id names the entry in URLs: only the characters of a memory id are taken.
  const std::string id_text(id->GetString(), id->GetStringLength());
  if (id_text.empty() || id_text.size() > 64 ||
      !std::all_of(id_text.begin(), id_text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); })) {
    return argument_error(command, "id", "un identificador de letras y cifras");
  }
  rapidjson::StringBuffer manifest_text;
  Writer manifest_writer(manifest_text);
  manifest->value.Accept(manifest_writer);
  return open_export_entry(opened, id_text, {manifest_text.GetString(), manifest_text.GetSize()},
                           std::string(history->GetString(), history->GetStringLength()), paths, *first);
}

}  // namespace host
