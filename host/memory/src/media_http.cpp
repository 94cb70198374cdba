#include "host/media_http.h"

#include <array>
#include <charconv>

#include "host/media_scheme.h"

namespace host {
namespace {

struct Type {
  std::string_view extension;
  std::string_view type;
};

constexpr std::array<Type, 9> kPlayerTypes{{
    {"mp4", "video/mp4"},
    {"m4v", "video/mp4"},
    {"3gp", "video/3gpp"},
    {"mov", "video/quicktime"},
    {"webm", "video/webm"},
    {"mkv", "video/x-matroska"},
    {"avi", "video/x-msvideo"},
    {"mpeg", "video/mpeg"},
    {"mpg", "video/mpeg"},
}};

bool equals_lower(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    if (c != lower[i]) return false;
  }
  return true;
}

std::optional<std::uint64_t> number(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

MediaHttpAnswer status_only(int status) {
  MediaHttpAnswer answer;
  answer.status = status;
  answer.headers.emplace_back("Cache-Control", "no-store");
  return answer;
}

}  // namespace

std::string_view http_content_type(std::string_view name) {
  const auto dot = name.rfind('.');
  const std::string_view extension = dot == std::string_view::npos ? name : name.substr(dot + 1);
  for (const auto& entry : kPlayerTypes) {
    if (equals_lower(extension, entry.extension)) return entry.type;
  }
  return media_content_type(name);
}

std::optional<std::pair<std::uint64_t, std::uint64_t>> byte_range(std::string_view header, std::uint64_t size) {
  header = trimmed(header);
  constexpr std::string_view kUnit = "bytes=";
  if (header.size() < kUnit.size() || !equals_lower(header.substr(0, kUnit.size()), kUnit)) return std::nullopt;
  const std::string_view ranges = trimmed(header.substr(kUnit.size()));
  if (ranges.find(',') != std::string_view::npos) return std::nullopt;
  const auto dash = ranges.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  const std::string_view first_text = trimmed(ranges.substr(0, dash));
  const std::string_view last_text = trimmed(ranges.substr(dash + 1));
  if (first_text.empty()) {  // the last N bytes
    const auto suffix = number(last_text);
    if (!suffix) return std::nullopt;
    if (*suffix == 0 || size == 0) return std::pair<std::uint64_t, std::uint64_t>{0, 0};
    const std::uint64_t length = std::min(*suffix, size);
    return std::pair{size - length, length};
  }
  const auto first = number(first_text);
  if (!first) return std::nullopt;
  std::uint64_t last = size == 0 ? 0 : size - 1;
  if (!last_text.empty()) {
    const auto given = number(last_text);
    if (!given || *given < *first) return std::nullopt;
    last = std::min(last, *given);
  }
  if (*first >= size) return std::pair<std::uint64_t, std::uint64_t>{0, 0};
  return std::pair{*first, last - *first + 1};
}

MediaHttpAnswer answer_media_request(const Opened& opened, const MediaHttpPolicy& policy,
                                     const MediaHttpRequest& request) {
  const std::string_view secret = policy.secret;
  if (!request.host || *request.host != policy.expected_host) return status_only(403);
  std::string_view path = request.path;
  if (!path.starts_with('/')) return status_only(404);
  path.remove_prefix(1);
  if (secret.empty() || !path.starts_with(secret) || path.substr(secret.size()).substr(0, 1) != "/") {
    return status_only(404);
  }
  path.remove_prefix(secret.size());
  const bool head = request.method == "HEAD";
  if (!head && request.method != "GET") {
    auto answer = status_only(405);
    answer.headers.emplace_back("Allow", "GET, HEAD");
    return answer;
  }
  auto [id, name] = media_path(path);
  auto media = opened.media(id);
  if (!media) return status_only(404);
  const auto size = media->size(name);
  if (!size) return status_only(404);

  MediaHttpAnswer answer = status_only(200);
  answer.headers.emplace_back("Accept-Ranges", "bytes");
  if (request.origin && !policy.page_origin.empty() && *request.origin == policy.page_origin) {
    answer.headers.emplace_back("Access-Control-Allow-Origin", std::string(policy.page_origin));
    answer.headers.emplace_back("Access-Control-Expose-Headers", "Accept-Ranges, Content-Range, Content-Length");
    answer.headers.emplace_back("Vary", "Origin");
  }
  std::uint64_t offset = 0, length = *size;
  if (request.range) {
    if (const auto range = byte_range(*request.range, *size)) {
      if (range->second == 0) {
        answer.status = 416;
        answer.headers.emplace_back("Content-Range", "bytes */" + std::to_string(*size));
        return answer;
      }
      std::tie(offset, length) = *range;
      answer.status = 206;
      answer.headers.emplace_back("Content-Range", "bytes " + std::to_string(offset) + "-" +
                                                       std::to_string(offset + length - 1) + "/" +
                                                       std::to_string(*size));
    }
  }
  answer.headers.emplace_back("Content-Type", std::string(http_content_type(name)));
  answer.media = std::move(media);
  answer.name = std::move(name);
  answer.offset = offset;
  answer.length = length;
  answer.body = !head;
  return answer;
}

}  // namespace host
