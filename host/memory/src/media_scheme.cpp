#include "host/media_scheme.h"

#include <algorithm>
#include <array>
#include <optional>

#include "host/utf8_lossy.h"

namespace host {
namespace {

struct ContentType {
  std::string_view extension;
  std::string_view type;
};

constexpr std::array<ContentType, 14> kContentTypes{{
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"png", "image/png"},
    {"gif", "image/gif"},
    {"webp", "image/webp"},
    {"ogg", "audio/ogg"},
    {"opus", "audio/ogg"},
    {"mp3", "audio/mpeg"},
    {"m4a", "audio/mp4"},
    {"aac", "audio/mp4"},
    {"wav", "audio/wav"},
    {"pdf", "application/pdf"},
    {"txt", "text/plain; charset=utf-8"},
    {"", "application/octet-stream"},
}};

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equals_ascii_lower(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (ascii_lower(text[i]) != lower[i]) return false;
  }
  return true;
}

// The path of the URI: after the scheme and the authority, up to any '?'.
std::string_view uri_path(std::string_view uri) {
  const auto colon = uri.find(':');
  if (colon != std::string_view::npos && uri.substr(0, colon).find('/') == std::string_view::npos) {
    uri.remove_prefix(colon + 1);
  }
  if (uri.starts_with("//")) {
    uri.remove_prefix(2);
    uri.remove_prefix(std::min(uri.find_first_of("/?"), uri.size()));
  }
  return uri.substr(0, uri.find('?'));
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const char lower = ascii_lower(c);
  if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
  return -1;
}

// '%' and two hex digits become that byte; any other '%' and every other character (including '+') stay.
std::string percent_decode(std::string_view encoded) {
  std::string bytes;
  bytes.reserve(encoded.size());
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    if (encoded[i] == '%' && i + 2 < encoded.size()) {
      const int high = hex_digit(encoded[i + 1]);
      const int low = hex_digit(encoded[i + 2]);
      if (high >= 0 && low >= 0) {
        bytes.push_back(static_cast<char>(high << 4 | low));
        i += 2;
        continue;
      }
    }
    bytes.push_back(encoded[i]);
  }
  return bytes;
}

}  // namespace

std::string_view media_content_type(std::string_view name) {
  const auto dot = name.rfind('.');
  const std::string_view extension = dot == std::string_view::npos ? name : name.substr(dot + 1);
  for (const auto& entry : kContentTypes) {
    if (!entry.extension.empty() && equals_ascii_lower(extension, entry.extension)) return entry.type;
  }
  return kContentTypes.back().type;
}

MediaPath media_path(std::string_view path) {
  while (path.starts_with('/')) path.remove_prefix(1);
  const auto slash = path.find('/');
  const std::string_view id = path.substr(0, slash);
  const std::string_view encoded = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  return MediaPath{id, utf8_lossy(percent_decode(encoded))};
}

MediaResponse serve_media(const Opened& opened, std::string_view uri) {
  const auto [id, name] = media_path(uri_path(uri));
  const auto media = opened.media(id);
  if (!media) return MediaResponse{};
  const auto size = media->size(name);
  if (!size) return MediaResponse{};
  auto bytes = media->read(name, 0, static_cast<std::size_t>(*size));
  if (!bytes || bytes->size() != *size) return MediaResponse{};
  MediaResponse response;
  response.status = 200;
  response.headers.emplace_back("Content-Type", std::string(media_content_type(name)));
  response.body = kivora::SharedBytes(std::move(bytes).value());
  return response;
}

}  // namespace host
