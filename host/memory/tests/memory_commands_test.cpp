#include "host/memory_commands.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>

#include "host/media_scheme.h"
#include "host/memory_id.h"
#include "kivora/unpack.h"
#include "memory_fixtures.h"
#include "shell/platform/os_error.h"

namespace host {
namespace {

using kivora::packer::stored;
using kivora::packer::text;
using testing::as_string;
using testing::TempDir;
using testing::TestKeyEnv;

std::string path_of(const TempDir& dir, std::string_view name, kivora::ByteView bytes) {
  const auto path = dir.path() / name;
  testing::write_file(path, bytes);
  return path.string();
}

std::string args_with_data(kivora::ByteView bytes) {
  std::string json = R"({"data":[)";
  for (std::size_t i = 0; i < bytes.size(); ++i) json += (i ? "," : "") + std::to_string(bytes[i]);
  return json + "]}";
}

class MemoryCommands : public ::testing::Test {
 protected:
  TestKeyEnv key_;
  TempDir dir_;
  Opened opened_;
};

TEST_F(MemoryCommands, OpenResultIsOneJsonTextWithManifestAndChatSplicedAsStored) {
  const std::string manifest = "{\n  \"title\": \"T\\u00edtulo\",  \"n\": 1.50 }\n";
  const std::string chat = R"({"messages":[{"id":0,"ts":"2024-01-02T03:04:05","sender":null,"kind":"system"}]})";
  const auto file = testing::small_memory(manifest, chat, {{"b.png", "B"}, {"a.jpg", "A"}, {"sub/q\"\n.ogg", "Q"}});
  const auto result = open_kivora(opened_, file);
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(*result, R"({"id":")" + memory_id(file) + R"(","manifest":)" + manifest + R"(,"chat":)" + chat +
                         R"(,"media":["a.jpg","b.png","sub/q\"\n.ogg"],"themes":[]})");
}

TEST_F(MemoryCommands, AnyJsonValueIsAcceptedAsManifestOrChat) {
  const auto file = testing::small_memory("42", "[\"not\", \"an object\"]");
  const auto result = open_kivora(opened_, file);
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(*result, R"({"id":")" + memory_id(file) + R"(","manifest":42,"chat":["not", "an object"],)"
                                                       R"("media":[],"themes":[]})");
}

TEST_F(MemoryCommands, CarriedThemesComeBackValidatedAndBadOnesAreLeftOut) {
  const std::string theme = R"({"id":"sunset","label":"Sunset","palettes":[{"id":"day","label":"Day",)"
                            R"("appearance":"light","colors":{"wa-bg":"#ffeedd"},"doodleOpacity":0.5}],)"
                            R"("defaultPalette":"day","scene":{"html":"s.html","css":"s.css"}})";
  const auto file = testing::memory_file({
      stored("manifest.json", text("{}")),
      stored("chat.json", text(R"({"messages":[]})")),
      stored("themes/sunset/theme.json", text(theme)),
      stored("themes/sunset/s.html", text("<div class=\"sun\"></div>")),
      stored("themes/sunset/s.css", text(".sun{color:red}")),
      stored("themes/broken/theme.json", text(R"({"id":"broken"})")),
  });
  const auto result = open_kivora(opened_, file);
  ASSERT_TRUE(result.ok()) << result.error();
  rapidjson::Document doc;
  doc.Parse(result->c_str());
  ASSERT_FALSE(doc.HasParseError());
  const auto& themes = doc["themes"];
  ASSERT_EQ(themes.Size(), 1u);
  EXPECT_STREQ(themes[0]["id"].GetString(), "sunset");
  EXPECT_STREQ(themes[0]["defaultPalette"].GetString(), "day");
  EXPECT_STREQ(themes[0]["scene"]["html"].GetString(), "<div class=\"sun\"></div>");
  EXPECT_STREQ(themes[0]["palettes"][0]["colors"]["wa-bg"].GetString(), "#ffeedd");
}

TEST_F(MemoryCommands, InPiecesTheFirstMessagesComeWithTheResultAndTheRestOnRequest) {
  const std::string chat = R"({"messages":[{"id":0},{"id":1,"text":"dos"},{"id":2},{"id":3}],"extra":1})";
  const auto file = testing::small_memory(R"({"title":"T"})", chat, {{"a.jpg", "A"}});
  const auto path = path_of(dir_, "pieces.kivora", file);
  const auto result = open_kivora_path_in_pieces(opened_, path, 2);
  ASSERT_TRUE(result.ok()) << result.error();
  const std::string id = memory_id(file);
  EXPECT_EQ(*result, R"({"id":")" + id + R"(","manifest":{"title":"T"},"chat":{"messages":[{"id":0},{"id":1,"text":"dos"}]},)"
                                         R"("media":["a.jpg"],"themes":[],"rest":2})");
  EXPECT_TRUE(opened_.contains(id));
  const auto rest = handle_memory_command(opened_, "chat_messages", R"({"id":")" + id + R"(","from":2,"count":5})");
  ASSERT_TRUE(rest && rest->ok());
  EXPECT_EQ(rest->value(), R"([{"id":2},{"id":3}])");
  // The whole result is the same as ever once the pieces are put together.
  const auto whole = open_kivora_path(opened_, path);
  ASSERT_TRUE(whole.ok());
  EXPECT_NE(whole->find(chat), std::string::npos);
  // A whole open of the same file (a drop while the pieces come) leaves the rest to be handed over.
  EXPECT_EQ(chat_messages(opened_, id, 3, 5).value(), R"([{"id":3}])");
}

TEST_F(MemoryCommands, InPiecesAChatWithoutAMessagesArrayComesWhole) {
  const auto file = testing::small_memory("{}", R"(["not", "an object"])");
  const auto result = open_kivora_path_in_pieces(opened_, path_of(dir_, "odd.kivora", file), 10);
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(*result, R"({"id":")" + memory_id(file) + R"(","manifest":{},"chat":["not", "an object"],)"
                                                       R"("media":[],"themes":[],"rest":0})");
}

TEST_F(MemoryCommands, ChatMessagesNeedsAMemoryOpenedInPiecesAndWholeNumbers) {
  const auto file = testing::small_memory("{}", R"({"messages":[1,2]})");
  ASSERT_TRUE(open_kivora(opened_, file).ok());
  const std::string id = memory_id(file);
  const auto whole = chat_messages(opened_, id, 0, 1);
  ASSERT_FALSE(whole.ok());
  EXPECT_EQ(whole.error(), "memoria no abierta en partes");
  EXPECT_EQ(chat_messages(opened_, "0000000000000000", 0, 1).error(), "memoria no abierta en partes");
  ASSERT_TRUE(open_kivora_path_in_pieces(opened_, path_of(dir_, "m.kivora", file), 0).ok());
  EXPECT_EQ(chat_messages(opened_, id, 0, 2).value(), "[1,2]");
  for (const char* args : {R"({"id":"x","from":-1,"count":1})", R"({"id":"x","from":1.5,"count":1})",
                           R"({"id":"x","from":0})", R"({"id":"x","from":"0","count":1})"}) {
    const auto refused = handle_memory_command(opened_, "chat_messages", args);
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->ok()) << args;
    EXPECT_TRUE(refused->error().starts_with("invalid args")) << refused->error();
  }
  const auto closed = (close_kivora(opened_, id), chat_messages(opened_, id, 0, 1));
  EXPECT_FALSE(closed.ok());
}

TEST_F(MemoryCommands, SameBytesGiveTheSameIdAndOneEntry) {
  const auto file = testing::small_memory("{}", R"({"messages":[]})", {{"a.jpg", "A"}});
  const auto first = open_kivora_path(opened_, path_of(dir_, "one.kivora", file));
  const auto second = open_kivora_path(opened_, path_of(dir_, "elsewhere/two.bin", file));
  const auto third = open_kivora(opened_, file);
  ASSERT_TRUE(first.ok() && second.ok() && third.ok());
  EXPECT_EQ(*first, *second);
  EXPECT_EQ(*first, *third);
  EXPECT_EQ(opened_.size(), 1u);
  EXPECT_TRUE(opened_.contains(memory_id(file)));
}

TEST_F(MemoryCommands, IdsKeepTheirLeadingZeros) {
  // Every seal draws a fresh data key, so the same content gives new bytes and a new id each time.
  kivora::Bytes file;
  for (int attempt = 0; attempt < 2000; ++attempt) {
    file = testing::small_memory("{}", R"({"messages":[]})");
    if (memory_id(file).starts_with("00")) break;
  }
  const std::string id = memory_id(file);
  ASSERT_TRUE(id.starts_with("00")) << "no file with a leading zero byte in 2000 seals";
  const auto result = open_kivora(opened_, file);
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_TRUE(result->starts_with(R"({"id":")" + id + "\""));
  EXPECT_TRUE(opened_.contains(id));
}

TEST_F(MemoryCommands, CloseForgetsTheMemoryAndNeverFails) {
  const auto file = testing::small_memory("{}", R"({"messages":[]})", {{"a.jpg", "A"}});
  const std::string id = memory_id(file);
  const std::string uri = "kivora://localhost/" + id + "/a.jpg";
  ASSERT_TRUE(open_kivora(opened_, file).ok());
  EXPECT_EQ(serve_media(opened_, uri).status, 200);

  for (const std::string& close : {id, id, std::string("ffffffffffffffff")}) {
    const auto closed = handle_memory_command(opened_, "close_kivora", R"({"id":")" + close + "\"}");
    ASSERT_TRUE(closed.has_value());
    ASSERT_TRUE(closed->ok()) << closed->error();
    EXPECT_EQ(closed->value(), "null");
  }
  EXPECT_EQ(opened_.size(), 0u);
  EXPECT_EQ(serve_media(opened_, uri).status, 404);

  ASSERT_TRUE(open_kivora(opened_, file).ok());
  EXPECT_EQ(as_string(serve_media(opened_, uri).body.view()), "A");
}

TEST_F(MemoryCommands, FailuresCarryTheirTextAndLeaveTheRegistryAsItWas) {
  const auto good = testing::small_memory("{}", R"({"messages":[]})", {{"a.jpg", "A"}});
  const std::string good_id = memory_id(good);
  ASSERT_TRUE(open_kivora(opened_, good).ok());

  const auto wrong_key = testing::memory_file({stored("manifest.json", text("{}")), stored("chat.json", text("{}"))},
                                              kivora::packer::test_key(7));
  const auto core_error = kivora::unpack_memory(wrong_key, kivora::packer::test_key()).error();
  const struct {
    kivora::Bytes file;
    std::string error;
  } cases[] = {
      {wrong_key, core_error},
      {testing::memory_file({stored("chat.json", text("{}"))}), "falta manifest.json"},
      {testing::small_memory("{\"a\":}", "{}"), "manifest.json inválido: Invalid value. at line 1 column 6"},
      {testing::small_memory("{}", "[1,\n2,,]"), "chat.json inválido: Invalid value. at line 2 column 3"},
      {testing::small_memory("{", "{"),
       "manifest.json inválido: Missing a name for object member. at line 1 column 2"},
      {testing::small_memory("{} {}", "{}"),
       "manifest.json inválido: The document root must not be followed by other values. at line 1 column 4"},
      {testing::small_memory("{}", "\xEF\xBB\xBF{}"), "chat.json inválido: Invalid value. at line 1 column 1"},
  };
  for (const auto& c : cases) {
    const auto result = open_kivora(opened_, c.file);
    ASSERT_FALSE(result.ok()) << c.error;
    EXPECT_EQ(result.error(), c.error);
    EXPECT_FALSE(opened_.contains(memory_id(c.file))) << c.error;
  }
  EXPECT_EQ(opened_.size(), 1u);
  EXPECT_EQ(serve_media(opened_, "kivora://localhost/" + good_id + "/a.jpg").status, 200);
}

TEST_F(MemoryCommands, UnreadablePathsReportTheSystemText) {
  const auto file = testing::small_memory("{}", R"({"messages":[]})");
  const struct {
    std::string path;
    std::string error;
  } cases[] = {
#ifdef _WIN32
      // Windows' texts for file not found, access denied (a folder) and path not found, never errno's.
      {(dir_.path() / "missing.kivora").string(), "no se pudo leer el archivo: " + shell::platform::os_error_detail(2)},
      {dir_.path().string(), "no se pudo leer el archivo: " + shell::platform::os_error_detail(5)},
      {path_of(dir_, "plain", file) + "/child", "no se pudo leer el archivo: " + shell::platform::os_error_detail(3)},
#else
      {(dir_.path() / "missing.kivora").string(),
       "no se pudo leer el archivo: No such file or directory (os error 2)"},
      {dir_.path().string(), "no se pudo leer el archivo: Is a directory (os error 21)"},
      {path_of(dir_, "plain", file) + "/child", "no se pudo leer el archivo: Not a directory (os error 20)"},
#endif
      {std::string("/tmp\0/x", 7), "no se pudo leer el archivo: la ruta contiene un byte NUL"},
  };
  for (const auto& c : cases) {
    const auto result = open_kivora_path(opened_, c.path);
    ASSERT_FALSE(result.ok()) << c.path;
    EXPECT_EQ(result.error(), c.error);
  }
  EXPECT_EQ(opened_.size(), 0u);
}

TEST_F(MemoryCommands, MasterKeySettingIsCheckedOnEveryOpenAndOnlyAfterTheRead) {
  const auto file = testing::small_memory("{}", R"({"messages":[]})");
  const std::string path = path_of(dir_, "m.kivora", file);
  ASSERT_TRUE(open_kivora_path(opened_, path).ok());
  {
    testing::ScopedEnv bad("KIVORA_MASTER_KEY", std::string(63, '0') + "x");
    EXPECT_EQ(open_kivora_path(opened_, path).error(), "master-key no es hex");
    EXPECT_EQ(open_kivora(opened_, file).error(), "master-key no es hex");
    // The file is read first, so a missing file still says so.
    EXPECT_TRUE(open_kivora_path(opened_, path + ".missing").error().starts_with("no se pudo leer el archivo: "));
    close_kivora(opened_, memory_id(file));
    EXPECT_EQ(opened_.size(), 0u);
  }
  {
    testing::ScopedEnv none("KIVORA_MASTER_KEY", std::nullopt);
    EXPECT_EQ(open_kivora(opened_, file).error(), "master-key no configurada");
  }
  EXPECT_TRUE(open_kivora(opened_, file).ok());
}

TEST_F(MemoryCommands, BridgeEntryRunsTheThreeCommandsAndChecksArgumentsFirst) {
  const auto file = testing::small_memory("{}", R"({"messages":[]})", {{"a.jpg", "A"}});
  const std::string path = path_of(dir_, "m.kivora", file);
  const auto by_path = open_kivora_path(opened_, path);
  ASSERT_TRUE(by_path.ok());

  const auto by_data = handle_memory_command(opened_, "open_kivora", args_with_data(file));
  ASSERT_TRUE(by_data.has_value());
  ASSERT_TRUE(by_data->ok()) << by_data->error();
  EXPECT_EQ(by_data->value(), *by_path);

  std::string escaped_path;
  for (const char c : path) escaped_path += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
  const auto by_command = handle_memory_command(opened_, "open_kivora_path", R"({"path":")" + escaped_path + "\"}");
  ASSERT_TRUE(by_command.has_value() && by_command->ok());
  EXPECT_EQ(by_command->value(), *by_path);

  const struct {
    std::string_view command;
    std::string_view args;
    std::string_view error;
  } refused[] = {
      {"open_kivora", R"({"path":"x"})", "invalid args `data` for command `open_kivora`: missing required key data"},
      {"open_kivora_path", R"({"path":1})", "invalid args `path` for command `open_kivora_path`: expected a string"},
      {"close_kivora", R"({"id":null})", "invalid args `id` for command `close_kivora`: expected a string"},
      {"close_kivora", R"({})", "invalid args `id` for command `close_kivora`: missing required key id"},
  };
  for (const auto& c : refused) {
    const auto result = handle_memory_command(opened_, c.command, c.args);
    ASSERT_TRUE(result.has_value()) << c.command;
    ASSERT_FALSE(result->ok()) << c.command;
    EXPECT_EQ(result->error(), c.error);
  }
  EXPECT_EQ(opened_.size(), 1u);
  EXPECT_EQ(handle_memory_command(opened_, "open_kivora_file", "{}"), std::nullopt);
  EXPECT_EQ(handle_memory_command(opened_, "dialog.open", "{}"), std::nullopt);
}

}  // namespace
}  // namespace host
