/*
 * Checks the JSON text written for a theme descriptor. Simple themes are compared with the whole
 * expected string, which fixes member order and number format; a theme with awkward scene texts is
 * parsed back with RapidJSON and compared value by value. The last case starts from descriptor
 * text and goes through validate_theme first, so it covers the path from input to output.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "kivora/theme.h"

namespace kivora {
namespace {

ThemeDescriptor sample_theme() {
  ThemeDescriptor theme;
  theme.id = "sea";
  theme.label = "Sea";
  // The colors, like the metrics below, are listed out of key order, so the expected output shows
  // that the writer sorts them.
  theme.palettes.push_back({"day", "Day", "light", {{"wa-bg", "#ffffff"}, {"chip-bg", "#112233"}}, 0.1});
  theme.palettes.push_back({"night", "Noche", "dark", {{"wa-bg", "#0b141a"}}, 1});
  theme.defaultPalette = "night";
  theme.metrics = {{"bubble-in-radius", 18}, {"bubble-blur", 2.5}};
  return theme;
}

std::vector<std::string> member_names(const rapidjson::Value& object) {
  std::vector<std::string> names;
  // RapidJSON keeps members in the order of the text, so the list can be used to check the written
  // order.
  for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it) names.emplace_back(it->name.GetString());
  return names;
}

TEST(ThemeToJson, WritesMembersInTheFixedOrderAndMapsInKeyOrder) {
  // Whole-number values are written as doubles: 18 becomes 18.0 and an opacity of 1 becomes 1.0.
  EXPECT_EQ(theme_to_json(sample_theme()),
            R"({"id":"sea","label":"Sea","hint":"","palettes":[)"
            R"({"id":"day","label":"Day","appearance":"light","colors":{"chip-bg":"#112233","wa-bg":"#ffffff"},)"
            R"("doodleOpacity":0.1},)"
            R"({"id":"night","label":"Noche","appearance":"dark","colors":{"wa-bg":"#0b141a"},"doodleOpacity":1.0}],)"
            R"("defaultPalette":"night","metrics":{"bubble-blur":2.5,"bubble-in-radius":18.0},"scene":null})");
}

TEST(ThemeToJson, EmptyListsAndMapsStayJson) {
  ThemeDescriptor theme;
  theme.id = "x";
  // Unset parts are written out, not left away: empty strings, [] and {}, and null for the missing
  // scene.
  EXPECT_EQ(theme_to_json(theme),
            R"({"id":"x","label":"","hint":"","palettes":[],"defaultPalette":"","metrics":{},"scene":null})");
}

TEST(ThemeToJson, SceneTextsSurviveAnyContent) {
  ThemeDescriptor theme = sample_theme();
  theme.hint = "tab\there";
  // Mixes quotes, backslashes, line ends, control characters, the separators U+2028 and U+2029,
  // and U+FFFD. The NUL is appended as a char because inside the literal it would end the text.
  const std::string html = std::string("<p class=\"a\">x</p>\n<script>alert('\\')</script>\r") + '\0' +
                           "\x01\x1f \xE2\x80\xA8 \xE2\x80\xA9 \xEF\xBF\xBD end";
  const std::string css = "body::after { content: \"\\201C\"; }\n/* </style> */";
  theme.scene = SceneRecord{html, css};
  const std::string json = theme_to_json(theme);

  // Nothing below 0x20 may appear raw inside a JSON string.
  EXPECT_TRUE(std::ranges::none_of(json, [](char c) { return static_cast<unsigned char>(c) < 0x20U; })) << json;

  rapidjson::Document parsed;
  // With this flag RapidJSON also rejects invalid UTF-8, which it would otherwise let through.
  parsed.Parse<rapidjson::kParseValidateEncodingFlag>(json.data(), json.size());
  ASSERT_FALSE(parsed.HasParseError()) << json;
  EXPECT_EQ(member_names(parsed),
            (std::vector<std::string>{"id", "label", "hint", "palettes", "defaultPalette", "metrics", "scene"}));
  const rapidjson::Value& scene = parsed["scene"];
  ASSERT_TRUE(scene.IsObject());
  EXPECT_EQ(member_names(scene), (std::vector<std::string>{"html", "css"}));
  // Compared by stored length, because the text holds a NUL and a C string would end there.
  EXPECT_EQ(std::string_view(scene["html"].GetString(), scene["html"].GetStringLength()), html);
  EXPECT_EQ(std::string_view(scene["css"].GetString(), scene["css"].GetStringLength()), css);
  EXPECT_EQ(std::string_view(parsed["hint"].GetString()), "tab\there");
  EXPECT_EQ(member_names(parsed["palettes"][0]),
            (std::vector<std::string>{"id", "label", "appearance", "colors", "doodleOpacity"}));
  // Exact comparison on purpose: 0.1 must come back as the very same double.
  EXPECT_EQ(parsed["palettes"][0]["doodleOpacity"].GetDouble(), 0.1);
  EXPECT_EQ(parsed["metrics"]["bubble-in-radius"].GetDouble(), 18);
}

TEST(ThemeToJson, ValidatedDescriptorRoundTrips) {
  // Members are given in reverse of the output order, and there is no scene, so the result cannot
  // be a mere copy of the input.
  const std::string descriptor =
      R"({"metrics":{"bubble-border-width":0.75},"defaultPalette":"p","palettes":[{"doodleOpacity":0.06,)"
      R"("colors":{"wa-out":"#d9fdd3","text":"#111b21"},"appearance":"light","label":"Pálido","id":"p"}],)"
      R"("hint":"Suave","label":"Menta","id":"menta"})";
  rapidjson::Document document;
  document.Parse(descriptor.c_str());
  ASSERT_FALSE(document.HasParseError());
  // The second argument matches the descriptor's own id.
  const auto validated = validate_theme(document, "menta", {});
  ASSERT_TRUE(validated) << validated.error();
  EXPECT_EQ(theme_to_json(validated->descriptor),
            R"({"id":"menta","label":"Menta","hint":"Suave","palettes":[{"id":"p","label":"Pálido",)"
            R"("appearance":"light","colors":{"text":"#111b21","wa-out":"#d9fdd3"},"doodleOpacity":0.06}],)"
            R"("defaultPalette":"p","metrics":{"bubble-border-width":0.75},"scene":null})");
}

}  // namespace
}  // namespace kivora
