// The packed demo memory opens, carries its theme and holds every file its messages refer to.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdlib>
#include <set>
#include <string>

#include "host/media_scheme.h"
#include "host/memory_commands.h"

namespace {

// Opens the packed memory afresh for each test and keeps both the opened state and the parsed
// answer. The tests read the JSON for structure and go through media() for file contents.
class DemoMemory : public ::testing::Test {
 protected:
  // The key has to be in the environment before the memory is opened. A failed ASSERT here makes
  // GoogleTest skip the test body, so the tests can rely on a parsed document.
  void SetUp() override {
    ::setenv("KIVORA_MASTER_KEY", KIVORA_DEMO_KEY, 1);
    const auto result = host::open_kivora_path(opened_, KIVORA_DEMO_FILE);
    ASSERT_TRUE(result.ok()) << result.error();
    open_result_.Parse(result->c_str());
    ASSERT_FALSE(open_result_.HasParseError());
  }

  std::string media(std::string_view name) {
    std::string encoded;
    for (const unsigned char c : name) {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      // Percent-encodes everything but letters, digits, '-' and '.', so "Receta tortilla.pdf" is
      // requested as "Receta%20tortilla.pdf".
      encoded += std::isalnum(c) || c == '-' || c == '.' ? std::string(1, static_cast<char>(c)) : escaped;
    }
    // Fetches through the same serve_media call the program uses for its URI scheme, with the id
    // from the open result in the path.
    const auto response =
        host::serve_media(opened_, "kivora://localhost/" + std::string(open_result_["id"].GetString()) + "/" + encoded);
    return std::string(response.body.view().begin(), response.body.view().end());
  }

  host::Opened opened_;
  rapidjson::Document open_result_;
};

TEST_F(DemoMemory, CarriesItsThemeWithAScene) {
  const auto& themes = open_result_["themes"];
  // Fatal, because the lines below index themes[0].
  ASSERT_EQ(themes.Size(), 1u) << "the carried theme failed validation";
  EXPECT_STREQ(themes[0]["id"].GetString(), open_result_["manifest"]["skin"].GetString());
  EXPECT_EQ(themes[0]["palettes"].Size(), 2u);
  ASSERT_TRUE(themes[0]["scene"].IsObject());
  EXPECT_NE(std::string(themes[0]["scene"]["html"].GetString()).find("atardecer-scene"), std::string::npos);
}

TEST_F(DemoMemory, MessagesAreWellFormedAndTheirFilesArePresent) {
  const auto& manifest = open_result_["manifest"];
  std::set<std::string> participants;
  for (const auto& p : manifest["participants"].GetArray()) participants.insert(p.GetString());
  EXPECT_TRUE(participants.count(manifest["meSender"].GetString()));

  std::set<std::string> media;
  for (const auto& name : open_result_["media"].GetArray()) media.insert(name.GetString());
  std::set<std::string> referenced;
  std::set<int> ids;
  std::string previous_ts;
  const auto& messages = open_result_["chat"]["messages"];
  EXPECT_GE(messages.Size(), 50u);
  for (const auto& m : messages.GetArray()) {
    // insert reports false for an id already seen, so this checks that ids are unique.
    EXPECT_TRUE(ids.insert(m["id"].GetInt()).second);
    const std::string ts = m["ts"].GetString();
    EXPECT_EQ(ts.size(), 19u);
    EXPECT_EQ(ts[10], 'T');
    // Timestamps of one fixed width with the largest unit first sort correctly as strings. Equal
    // neighbours are allowed, and the empty starting value passes for the first message.
    EXPECT_LE(previous_ts, ts);
    previous_ts = ts;
    const std::string kind = m["kind"].GetString();
    // Ties the two facts both ways: a system message has no sender, and a message without a sender
    // is a system one.
    EXPECT_EQ(m["sender"].IsNull(), kind == "system") << ts;
    if (!m["sender"].IsNull()) {
      EXPECT_TRUE(participants.count(m["sender"].GetString())) << ts;
    }
    EXPECT_EQ(m.HasMember("attachment"), kind == "media") << ts;
    // An omitted attachment has no file in the memory, so it must not count as referenced.
    if (m.HasMember("attachment") && !m["attachment"]["omitted"].GetBool()) {
      referenced.insert(m["attachment"]["fileName"].GetString());
    }
  }
  // Comparing whole sets catches a missing file as well as a packed file that no message uses.
  EXPECT_EQ(referenced, media);
  EXPECT_EQ(std::string(manifest["dateRange"]["from"].GetString()), messages[0]["ts"].GetString());
  // After the loop previous_ts holds the last message's timestamp, which must end the manifest's
  // range.
  EXPECT_EQ(previous_ts, manifest["dateRange"]["to"].GetString());
}

TEST_F(DemoMemory, MediaFilesAreRealFilesOfTheirKind) {
  // WebP and WAV are both RIFF containers, whose first 8 bytes are a tag and a size that depends
  // on the content, so their signatures are checked at offset 8.
  const struct {
    std::string_view name;
    std::string_view starts_with;
    std::size_t at;
  } cases[] = {
      {"IMG-20240316-WA0001.jpg", "\xFF\xD8\xFF", 0},
      {"IMG-20240511-WA0005.jpg", "\xFF\xD8\xFF", 0},
      {"IMG-20240622-WA0006.jpg", "\xFF\xD8\xFF", 0},
      {"IMG-20240421-WA0004.png", "\x89PNG\r\n\x1A\n", 0},
      {"STK-20240320-WA0002.webp", "WEBPVP8L", 8},
      {"PTT-20240402-WA0003.wav", "WAVEfmt ", 8},
      {"Receta tortilla.pdf", "%PDF-1.4", 0},
  };
  for (const auto& c : cases) {
    const std::string bytes = media(c.name);
    // Strictly greater: a file made of nothing but its signature fails. Being fatal, it also keeps
    // substr within range.
    ASSERT_GT(bytes.size(), c.at + c.starts_with.size()) << c.name;
    EXPECT_EQ(bytes.substr(c.at, c.starts_with.size()), c.starts_with) << c.name;
  }
  EXPECT_TRUE(media("Receta tortilla.pdf").ends_with("%%EOF\n"));
}

}  // namespace
