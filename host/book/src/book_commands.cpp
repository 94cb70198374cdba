#include "book/book_commands.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "host/command_args.h"

namespace book {
namespace {

std::string json_text(std::string_view text) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
  return buffer.GetString();
}

std::string invalid(std::string_view key, std::string_view expected) {
  return "invalid args `" + std::string(key) + "` for command `book_start`: expected " + std::string(expected);
}

// The optional string member `key`; an error text when present with another type.
std::optional<std::string> text_member(const rapidjson::Value& object, const char* key, std::string& into) {
  auto it = object.FindMember(key);
  if (it == object.MemberEnd() || it->value.IsNull()) return std::nullopt;
  if (!it->value.IsString()) return invalid(key, "a string");
  into.assign(it->value.GetString(), it->value.GetStringLength());
  return std::nullopt;
}

struct StartRequest {
  std::string memory_id;
  BookOptions options;
};

kivora::Result<StartRequest> read_request(std::string_view args_json) {
  rapidjson::Document args;
  args.Parse<rapidjson::kParseValidateEncodingFlag>(args_json.data(), args_json.size());
  if (args.HasParseError() || !args.IsObject()) {
    return kivora::fail("invalid args for command `book_start`: expected a JSON object");
  }
  const rapidjson::Value& root = args;
  auto member = root.FindMember("request");
  if (member == root.MemberEnd() || !member->value.IsObject()) return kivora::fail(invalid("request", "an object"));
  const auto& request = member->value;
  StartRequest start;
  auto& o = start.options;
  std::string size = "a5";
  std::string lang = "es";
  std::string appearance = "light";
  for (const auto& [key, into] : std::initializer_list<std::pair<const char*, std::string*>>{
           {"memoryId", &start.memory_id}, {"title", &o.title}, {"subtitle", &o.subtitle},
           {"dedication", &o.dedication}, {"meSender", &o.me_sender}, {"size", &size}, {"from", &o.from},
           {"to", &o.to}, {"lang", &lang}, {"appearance", &appearance}}) {
    if (auto error = text_member(request, key, *into)) return kivora::fail(*error);
  }
  if (start.memory_id.empty()) return kivora::fail(invalid("memoryId", "the id of a loaded memory"));
  const auto page = page_size_named(size);
  if (!page) return kivora::fail(invalid("size", "a5, a4 or letter"));
  o.size = *page;
  const auto language = language_named(lang);
  if (!language) return kivora::fail(invalid("lang", "es or en"));
  o.lang = *language;
  if (!o.from.empty() && !is_month_text(o.from)) return kivora::fail(invalid("from", "a month YYYY-MM"));
  if (!o.to.empty() && !is_month_text(o.to)) return kivora::fail(invalid("to", "a month YYYY-MM"));
  o.dark = appearance == "dark";
  if (auto photos = request.FindMember("photos"); photos != request.MemberEnd()) {
    if (!photos->value.IsBool()) return kivora::fail(invalid("photos", "a boolean"));
    o.photos = photos->value.GetBool();
  }
  if (auto colors = request.FindMember("colors"); colors != request.MemberEnd() && colors->value.IsObject()) {
    for (const auto& color : colors->value.GetObject()) {
      if (color.value.IsString()) {
        o.colors[std::string(color.name.GetString(), color.name.GetStringLength())] =
            std::string(color.value.GetString(), color.value.GetStringLength());
      }
    }
  }
  return start;
}

kivora::Result<std::string> start(BookJobs& jobs, const host::Opened& opened, std::string_view args) {
  auto request = read_request(args);
  if (!request) return kivora::fail(request.error());
  auto entry = opened.find(request->memory_id);
  if (!entry) return kivora::fail("memoria no abierta");
  auto job = jobs.start(std::move(entry), std::move(request->options));
  if (!job) return kivora::fail(job.error());
  return R"({"job":)" + json_text(*job) + "}";
}

kivora::Result<std::string> progress(const BookJobs& jobs, std::string_view args) {
  const auto job = host::string_arg(args, "book_progress", "job");
  if (!job) return kivora::fail(job.error());
  const auto status = jobs.status(*job);
  if (!status) return kivora::fail("libro desconocido");
  std::string json = R"({"pagesDone":)" + std::to_string(status->pages_done) +
                     R"(,"pagesTotal":)" + std::to_string(status->pages_total) +
                     R"(,"done":)" + (status->done ? "true" : "false");
  if (!status->error.empty()) json += R"(,"error":)" + json_text(status->error);
  return json + "}";
}

kivora::Result<std::string> save(BookJobs& jobs, const BookPlatform& platform, std::string_view args) {
  const auto job = host::string_arg(args, "book_save", "job");
  if (!job) return kivora::fail(job.error());
  const auto status = jobs.status(*job);
  if (!status) return kivora::fail("libro desconocido");
  if (!status->done) return kivora::fail("el libro aún no está terminado");
  if (!status->error.empty()) return kivora::fail(status->error);
  const auto path = platform.pick_save_path ? platform.pick_save_path(*jobs.suggested_name(*job)) : std::nullopt;
  if (!path) return std::string("null");
  if (auto saved = jobs.save(*job, *path); !saved) return kivora::fail(saved.error());
  return json_text(*path);
}

kivora::Result<std::string> open_saved(const BookJobs& jobs, const BookPlatform& platform, std::string_view args) {
  const auto path = host::string_arg(args, "open_with_default", "path");
  if (!path) return kivora::fail(path.error());
  // Only a book this host saved: the page must not be able to start arbitrary files.
  if (!jobs.saved_here(*path)) return kivora::fail("solo se puede abrir un libro guardado");
  if (!platform.open_with_default || !platform.open_with_default(*path)) {
    return kivora::fail("no se pudo abrir " + *path);
  }
  return std::string("null");
}

}  // namespace

std::optional<kivora::Result<std::string>> handle_book_command(BookJobs& jobs, const host::Opened& opened,
                                                               const BookPlatform& platform,
                                                               std::string_view command, std::string_view args_json) {
  if (command == "book_start") return start(jobs, opened, args_json);
  if (command == "book_progress") return progress(jobs, args_json);
  if (command == "book_save") return save(jobs, platform, args_json);
  if (command == "open_with_default") return open_saved(jobs, platform, args_json);
  if (command == "book_cancel") {
    const auto job = host::string_arg(args_json, "book_cancel", "job");
    if (!job) return kivora::Result<std::string>(kivora::fail(job.error()));
    jobs.cancel(*job);
    return kivora::Result<std::string>(std::string("null"));
  }
  return std::nullopt;
}

}  // namespace book
