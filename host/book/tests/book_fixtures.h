// Memories to make books from: media encoded by ffmpeg at test time, records in every shape the book prints,
// packed by our packer; and the poppler tools that read the books back.
#pragma once

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "kivora/packer.h"

namespace book::testing {

namespace fs = std::filesystem;

// Output of a shell command line whose paths come from the test's own temporary folder.
inline std::string command_output(const std::string& command) {
  std::string output;
  std::FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return output;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
  ::pclose(pipe);
  return output;
}

inline std::string shell_quoted(const fs::path& path) { return "'" + path.string() + "'"; }

inline std::string read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// A JPEG with an EXIF orientation: the stored pixels are turned, the viewer must turn them upright.
inline std::string with_exif_orientation(const std::string& jpeg, int orientation) {
  // APP1 "Exif\0\0", a little-endian TIFF header and one IFD holding Orientation (tag 0x0112, SHORT).
  std::string tiff = std::string("II*\0", 4) + std::string("\x08\0\0\0", 4) + std::string("\x01\0", 2) +
                     std::string("\x12\x01\x03\0\x01\0\0\0", 8) + std::string(1, static_cast<char>(orientation)) +
                     std::string("\0\0\0", 3) + std::string("\0\0\0\0", 4);
  const std::string payload = std::string("Exif\0\0", 6) + tiff;
  const std::size_t length = payload.size() + 2;
  const std::string segment = std::string("\xFF\xE1", 2) + static_cast<char>(length >> 8) +
                              static_cast<char>(length & 0xFF) + payload;
  return jpeg.substr(0, 2) + segment + jpeg.substr(2);
}

struct Media {
  std::map<std::string, std::string> files;  // name -> bytes
};

// Encodes the sample chat's media into `dir` with ffmpeg and reads them back.
inline Media make_media(const fs::path& dir) {
  const std::string ff = "ffmpeg -hide_banner -loglevel error -nostdin -y ";
  command_output(ff + "-f lavfi -i testsrc=size=400x200:rate=1 -frames:v 1 " + shell_quoted(dir / "turned.jpg"));
  command_output(ff + "-f lavfi -i testsrc2=size=3000x2000:rate=1 -frames:v 1 -q:v 4 " + shell_quoted(dir / "big.jpg"));
  command_output(ff + "-f lavfi -i \"color=c=0xff3366:size=512x512,format=rgba,geq=r='255':g='40':b='90':a='if(lt(hypot(X-256,Y-256),200),255,0)'\" -frames:v 1 -c:v libwebp " +
                 shell_quoted(dir / "sticker.webp"));
  command_output(ff + "-f lavfi -i sine=frequency=440:duration=7 -c:a libopus " + shell_quoted(dir / "voice.opus"));
  command_output(ff + "-f lavfi -i testsrc=size=160x120:rate=10:duration=3 -c:v libx264 -preset ultrafast -pix_fmt yuv420p " +
                 shell_quoted(dir / "clip.mp4"));
  Media media;
  media.files["IMG-20220603-WA0001.jpg"] = with_exif_orientation(read_all(dir / "turned.jpg"), 6);
  media.files["IMG-20220604-WA0002.jpg"] = read_all(dir / "big.jpg");
  media.files["STK-20220604-WA0003.webp"] = read_all(dir / "sticker.webp");
  media.files["PTT-20220604-WA0004.opus"] = read_all(dir / "voice.opus");
  media.files["IMG-20220604-WA0005.jpg"] = "not a picture at all";
  media.files["VID-20220604-WA0006.mp4"] = read_all(dir / "clip.mp4");
  return media;
}

class ChatWriter {
 public:
  using Fields = std::function<void(rapidjson::Writer<rapidjson::StringBuffer>&)>;

  void add(const std::string& ts, const char* sender, const char* kind, const std::string& text,
           const Fields& more = {}) {
    w_.StartObject();
    w_.Key("id");
    w_.Int(id_++);
    w_.Key("ts");
    w_.String(ts.c_str());
    w_.Key("sender");
    if (sender) w_.String(sender);
    else w_.Null();
    w_.Key("kind");
    w_.String(kind);
    if (!text.empty()) {
      w_.Key("text");
      w_.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
    }
    if (more) more(w_);
    w_.EndObject();
  }

  static Fields attachment(const char* name, const char* kind) {
    return [=](rapidjson::Writer<rapidjson::StringBuffer>& w) {
      w.Key("attachment");
      w.StartObject();
      w.Key("fileName");
      w.String(name);
      w.Key("mediaKey");
      w.Null();
      w.Key("kind");
      w.String(kind);
      w.Key("omitted");
      w.Bool(false);
      w.EndObject();
    };
  }

  std::string finish() {
    w_.EndArray();
    w_.EndObject();
    return buffer_.GetString();
  }

  ChatWriter() {
    w_.StartObject();
    w_.Key("messages");
    w_.StartArray();
  }

 private:
  rapidjson::StringBuffer buffer_;
  rapidjson::Writer<rapidjson::StringBuffer> w_{buffer_};
  int id_ = 0;
};

inline constexpr const char* kFirstText = "Primer mensaje: empieza nuestra historia";
inline constexpr const char* kLastText = "Último mensaje: hasta el año que viene";
inline constexpr const char* kArabic = "مرحبا يا أصدقاء";
inline constexpr const char* kHebrew = "שלום לכולם";
inline constexpr const char* kJapanese = "こんにちは世界";
inline constexpr const char* kEmojiText = "Qué alegría 😀🎉";

// A group chat of June, July and September 2022 (August has no messages), with every kind of record.
inline std::string sample_chat() {
  ChatWriter chat;
  chat.add("2022-06-03T09:59:00", nullptr, "system", "Ana creó el grupo «Los tres»");
  chat.add("2022-06-03T10:00:00", "Ana", "text", kFirstText);
  chat.add("2022-06-03T10:01:00", "Bruno", "text", kEmojiText);
  chat.add("2022-06-03T10:02:00", "Carla", "text", kArabic);
  chat.add("2022-06-03T10:03:00", "Carla", "text", kHebrew);
  chat.add("2022-06-03T10:04:00", "Bruno", "text", kJapanese);
  chat.add("2022-06-03T10:05:00", "Ana", "media", "La foto girada", ChatWriter::attachment("IMG-20220603-WA0001.jpg", "image"));
  chat.add("2022-06-04T11:00:00", "Bruno", "media", "", ChatWriter::attachment("IMG-20220604-WA0002.jpg", "image"));
  chat.add("2022-06-04T11:01:00", "Carla", "media", "", ChatWriter::attachment("STK-20220604-WA0003.webp", "sticker"));
  chat.add("2022-06-04T11:02:00", "Bruno", "media", "", ChatWriter::attachment("PTT-20220604-WA0004.opus", "audio"));
  chat.add("2022-06-04T11:02:30", "Carla", "media", "", ChatWriter::attachment("VID-20220604-WA0006.mp4", "video"));
  chat.add("2022-06-04T11:03:00", "Ana", "media", "", ChatWriter::attachment("IMG-20220604-WA0099.jpg", "image"));
  chat.add("2022-06-04T11:04:00", "Ana", "media", "", ChatWriter::attachment("IMG-20220604-WA0005.jpg", "image"));
  chat.add("2022-06-04T11:05:00", "Carla", "text", "", [](auto& w) {
    w.Key("deleted");
    w.Bool(true);
  });
  chat.add("2022-06-04T11:06:00", "Bruno", "text", "", [](auto& w) {
    w.Key("poll");
    w.StartObject();
    w.Key("question");
    w.String("¿Dónde cenamos?");
    w.Key("options");
    w.StartArray();
    w.StartObject();
    w.Key("text");
    w.String("Pizzería");
    w.Key("votes");
    w.Int(2);
    w.EndObject();
    w.EndArray();
    w.EndObject();
  });
  chat.add("2022-06-04T11:07:00", "Carla", "text", "", [](auto& w) {
    w.Key("call");
    w.StartObject();
    w.Key("media");
    w.String("video");
    w.Key("missed");
    w.Bool(true);
    w.Key("group");
    w.Bool(false);
    w.EndObject();
  });
  for (int i = 0; i < 120; ++i) {
    char ts[32];
    std::snprintf(ts, sizeof ts, "2022-07-%02dT%02d:%02d:00", 1 + i / 8, 8 + (i % 8), i % 60);
    static const char* const senders[] = {"Ana", "Bruno", "Carla"};
    chat.add(ts, senders[i % 3], "text",
             "Mensaje de julio número " + std::to_string(i) + ", con texto suficiente para ocupar dos líneas del libro.");
  }
  std::string long_text;
  for (int i = 0; i < 400; ++i) long_text += "Una carta muy larga que no cabe en una página. ";
  chat.add("2022-09-01T08:00:00", "Bruno", "text", long_text);
  chat.add("2022-09-30T23:59:00", "Ana", "text", kLastText);
  return chat.finish();
}

inline std::string sample_manifest() {
  return R"({"title":"Los tres","displayName":"Los tres","meSender":"Ana","participants":["Ana","Bruno","Carla"],)"
         R"("subtitle":"Un verano juntos","dedication":"Para los tres, que lo vivimos."})";
}

// The sample memory as a file, sealed with `key`.
inline kivora::Bytes sample_memory_file(const fs::path& media_dir,
                                        const kivora::MasterKey& key = kivora::packer::test_key()) {
  using namespace kivora::packer;
  std::vector<ZipEntry> entries{stored("manifest.json", text(sample_manifest())), deflated("chat.json", text(sample_chat()))};
  for (const auto& [name, bytes] : make_media(media_dir).files) entries.push_back(stored("media/" + name, text(bytes)));
  return seal(zip(entries), key);
}

// The text of one page (1-based) of a PDF.
inline std::string page_text(const fs::path& pdf, int page) {
  const std::string n = std::to_string(page);
  return command_output("pdftotext -layout -f " + n + " -l " + n + " " + shell_quoted(pdf) + " -");
}

inline int page_count(const fs::path& pdf) {
  const std::string info = command_output("pdfinfo " + shell_quoted(pdf));
  const auto at = info.find("Pages:");
  return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
}

}  // namespace book::testing
