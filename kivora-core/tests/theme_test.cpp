/*
 * Pins down how validate_theme judges a theme package: which descriptors it accepts, the exact
 * Spanish message it gives for each fault, and which fault wins when there are several. JSON is
 * put together as plain text, starting from a valid descriptor and applying small changes, so a
 * test row shows just the part that matters. outcome() parses that text, runs the validator
 * against an in-memory package and reduces the result to one string, which check() compares row by
 * row. Messages are compared whole, so rewording one or moving a check ahead of another breaks
 * rows here. The last tests look at the built descriptor and at the shared key lists instead of
 * messages.
 */
#include "kivora/theme.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kivora {
namespace {

// Object members as (name, JSON text of the value); nullopt removes a member of the base.
using Members = std::vector<std::pair<std::string, std::optional<std::string>>>;

// Works on its own copy of the members and applies the changes in order. A known name keeps its
// position and gets the new value, while a new name goes to the end. Names and values are pasted
// in unescaped, so a value may be any JSON text, including one that carries a further member
// behind a comma; that is how the repeated-label row is made.
std::string object_with(Members members, const Members& changes) {
  for (const auto& [name, value] : changes) {
    // The first member with that name is the one changed, so the changes cannot produce a repeated
    // member by themselves; a second change of the same name overwrites the first.
    auto it = std::ranges::find(members, name, &Members::value_type::first);
    if (it != members.end()) {
      it->second = value;
    } else {
      members.emplace_back(name, value);
    }
  }
  std::string out = "{";
  for (const auto& [name, value] : members) {
    // Removal takes effect here: the entry stays in the vector with an empty value and is left out
    // of the text. Removing a name that was not in the base is therefore harmless.
    if (!value) continue;
    // A length above 1 means a member already follows the brace. Testing the loop index instead
    // would leave a leading comma whenever the first member is removed, as in the rows without an
    // id.
    if (out.size() > 1) out += ',';
    out += '"' + name + "\":" + *value;
  }
  return out + '}';
}

std::string text(std::string_view value) { return '"' + std::string(value) + '"'; }

// Items must already be JSON text. An empty vector gives [], and strings need text() first.
std::string list(const std::vector<std::string>& items) {
  std::string out = "[";
  for (const auto& item : items) {
    if (out.size() > 1) out += ',';
    out += item;
  }
  return out + ']';
}

// Counts units, not bytes: 32 times "ñ" is 32 characters but 64 bytes in UTF-8, which lets a row
// tell a character limit from a byte limit.
std::string repeat(std::string_view unit, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += unit;
  return out;
}

// A valid palette entry "day", changed as asked.
std::string palette(const Members& changes = {}) {
  // The opacity of 0.1 and the single white colour matter to other tests: a second palette that
  // keeps both counts as identical to this one, whatever its id and label.
  return object_with({{"id", text("day")},
                      {"label", text("Day")},
                      {"appearance", text("light")},
                      {"colors", R"({"wa-bg":"#ffffff"})"},
                      {"doodleOpacity", "0.1"}},
                     changes);
}

// A valid descriptor of theme "sea" with the one palette "day", changed as asked.
std::string descriptor(const Members& changes = {}) {
  // Hint, scene and metrics are left out on purpose, so the plain descriptor also shows that these
  // three are optional. A change that renames the palette must set defaultPalette too, or the
  // descriptor stops being valid.
  return object_with(
      {{"id", text("sea")}, {"label", text("Sea")}, {"palettes", list({palette()})}, {"defaultPalette", text("day")}},
      changes);
}

// Both names are always written. Rows that need a missing, extra or wrongly typed member spell out
// the scene object by hand.
std::string scene(std::string_view html, std::string_view css) {
  return object_with({{"html", text(html)}, {"css", text(css)}}, {});
}

// `count` palettes that differ in id and opacity.
std::string distinct_palettes(std::size_t count) {
  std::vector<std::string> items;
  for (std::size_t i = 0; i < count; ++i) {
    // The opacity is written as i followed by e-2, so entry 0 gets 0 and entry 12 gets 0.12.
    // Colours stay the same in each entry, so without differing opacities the list would be
    // refused for identical palettes before showing anything about its length.
    items.push_back(palette({{"id", text("p" + std::to_string(i))}, {"doodleOpacity", std::to_string(i) + "e-2"}}));
  }
  return list(items);
}

// Only the paths and sizes carry meaning, since each file is filled with the letter x. Even
// theme.json is filler here: the descriptor reaches the validator as a parsed document, not
// through the package.
PackageMap package(const std::vector<std::pair<std::string, std::size_t>>& files) {
  PackageMap out;
  for (const auto& [path, size] : files) out.emplace(path, SharedBytes(Bytes(size, 'x')));
  return out;
}

const PackageMap& usual_package() {
  // Built once and kept until the program ends, so the pointer that Case stores by default stays
  // valid. The 600 bytes in total are far below the size limits, which keeps size faults out of
  // rows about something else.
  static const PackageMap files = package({{"theme.json", 400}, {"scene.html", 120}, {"scene.css", 80}});
  return files;
}

// Stands in the same column as the error messages, so one table can mix accepted and refused
// packages.
constexpr std::string_view kPasses = "passes";

// The document is destroyed on return, so a result that pointed into it would dangle by the time a
// test reads it. Tests that inspect the descriptor rely on the result holding its own values.
Result<ValidatedTheme> validate(const std::string& json, std::string_view directory, const PackageMap& files) {
  rapidjson::Document document;
  // The flag makes malformed UTF-8 a parse error instead of letting it through. Repeated members
  // survive parsing, so it is the validator that has to settle which one counts.
  document.Parse<rapidjson::kParseValidateEncodingFlag>(json.data(), json.size());
  // A typing mistake in a row's JSON shows up here with the text itself, instead of looking like a
  // validator fault. The fatal ASSERT form cannot be used because this function returns a value.
  EXPECT_FALSE(document.HasParseError()) << "test JSON does not parse: " << json;
  return validate_theme(document, directory, files);
}

// The message, or kPasses when the package is accepted.
std::string outcome(const std::string& json, std::string_view directory = "sea",
                    const PackageMap& files = usual_package()) {
  const auto result = validate(json, directory, files);
  return result ? std::string(kPasses) : result.error();
}

// An aggregate whose last two members have defaults, so most rows give just name, JSON and
// expected text. The JSON is owned because it is built on the fly, whereas expected and directory
// are views and must refer to literals or other text that outlives the table.
struct Case {
  const char* name;
  std::string json;
  std::string_view expected;
  std::string_view directory = "sea";
  // A pointer rather than a copy, so rows share one package. A map given here has to outlive the
  // check() call.
  const PackageMap* files = &usual_package();
};

void check(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    // The row name is attached to a failure, and since the comparison is not fatal the remaining
    // rows still run.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(outcome(c.json, c.directory, *c.files), c.expected) << c.json;
  }
}

// Rows with two faults fix the order: object type, unknown members, id, match with the directory,
// label, hint, then scene. A new check must be slotted in without disturbing it. Where members
// repeat, the last one counts, both to repair a bad id and to spoil a good label.
TEST(ValidateTheme, DescriptorMembersIdLabelAndHint) {
  // Length is measured in characters: 32 times "ñ" passes at 64 bytes while 33 times "a" fails at
  // 33. Label and hint also treat a wrong type differently, since a numeric label is an error and
  // a numeric hint is taken as empty. The id rule comes before the directory comparison, so "Sea"
  // in directory "Sea" is refused although the two match.
  check({
      {"valid descriptor", descriptor(), kPasses},
      {"array", "[]", "el descriptor no es un objeto"},
      {"text", text("sea"), "el descriptor no es un objeto"},
      {"null", "null", "el descriptor no es un objeto"},
      {"unknown member before missing id", descriptor({{"id", std::nullopt}, {"colour", "1"}}),
       "clave desconocida en el descriptor: 'colour'"},
      {"first unknown member in byte order", R"({"zeta":1,"alpha":2})", "clave desconocida en el descriptor: 'alpha'"},
      {"member names are case-sensitive", descriptor({{"Label", text("Sea")}}),
       "clave desconocida en el descriptor: 'Label'"},
      {"unknown member before everything else", R"({"id":5,"label":"","palettes":1,"x":null})",
       "clave desconocida en el descriptor: 'x'"},
      {"id absent", descriptor({{"id", std::nullopt}}), "falta id"},
      {"id a number", descriptor({{"id", "7"}}), "falta id"},
      {"id null", descriptor({{"id", "null"}}), "falta id"},
      {"id breaks the rule", descriptor({{"id", text("Sea")}}), "id inválido"},
      {"id differs from directory", descriptor({{"id", text("sky")}}), "id 'sky' no coincide con su directorio 'sea'"},
      {"upper-case directory, equal id", descriptor({{"id", text("Sea")}}), "id inválido", "Sea"},
      {"upper-case directory, lower-case id", descriptor(), "id 'sea' no coincide con su directorio 'Sea'", "Sea"},
      {"empty directory", descriptor(), "id 'sea' no coincide con su directorio ''", ""},
      {"id checked before label", descriptor({{"id", text("sky")}, {"label", "1"}}),
       "id 'sky' no coincide con su directorio 'sea'"},
      {"label absent", descriptor({{"label", std::nullopt}}), "label inválido"},
      {"label a number", descriptor({{"label", "3"}}), "label inválido"},
      {"label empty", descriptor({{"label", text("")}}), "label inválido"},
      {"label of 32 characters in 64 bytes", descriptor({{"label", text(repeat("ñ", 32))}}), kPasses},
      {"label of 33 characters", descriptor({{"label", text(repeat("a", 33))}}), "label inválido"},
      {"label checked before hint", descriptor({{"label", text("")}, {"hint", text(repeat("a", 65))}}),
       "label inválido"},
      {"hint a number counts as empty", descriptor({{"hint", "42"}}), kPasses},
      {"hint null counts as empty", descriptor({{"hint", "null"}}), kPasses},
      {"hint of 64 characters in 128 bytes", descriptor({{"hint", text(repeat("é", 64))}}), kPasses},
      {"hint of 65 characters", descriptor({{"hint", text(repeat("a", 65))}}), "hint inválido"},
      {"hint checked before scene", descriptor({{"hint", text(repeat("a", 65))}, {"scene", "1"}}), "hint inválido"},
      {"last of repeated members counts",
       R"({"id":"Bad","label":"Sea","id":"sea","palettes":[)" + palette() + R"(],"defaultPalette":"day"})", kPasses},
      {"last of repeated labels is empty", descriptor({{"label", text("Sea") + R"(,"label":"")"}}), "label inválido"},
  });
}

TEST(ValidateTheme, IdRule) {
  // The accepted ids use lower-case ASCII letters, digits and hyphens, do not start with a hyphen
  // and have 1 to 32 characters. A trailing or doubled hyphen is fine.
  const std::vector<std::pair<std::string, bool>> ids = {
      {"a", true},
      {"7", true},
      {"7seas", true},
      {"a-", true},
      {"a--b", true},
      {repeat("a", 32), true},
      {"-a", false},
      {"aB", false},
      {"A", false},
      {"a_b", false},
      {"añ", false},
      {"", false},
      {repeat("a", 33), false},
      {"a b", false},
      {"a.b", false},
      {"a/b", false},
  };
  for (const auto& [id, valid] : ids) {
    SCOPED_TRACE(id);
    // The id doubles as the directory name, so a mismatch between the two cannot hide the verdict
    // on the id itself.
    EXPECT_EQ(outcome(descriptor({{"id", text(id)}}), id), valid ? kPasses : "id inválido");
    // The same rule applies to palette ids under a different message. The theme keeps its id
    // "sea", and defaultPalette follows the palette id so that a valid one passes to the end. The
    // empty id counts as invalid here, not as missing.
    const std::string palettes = list({palette({{"id", text(id)}})});
    EXPECT_EQ(outcome(descriptor({{"palettes", palettes}, {"defaultPalette", text(id)}})),
              valid ? kPasses : "id de paleta inválido en la entrada #0");
  }
}

TEST(ValidateTheme, Scene) {
  // Stored under an upper-case name to separate two comparisons: the extension is matched without
  // regard to letter case, but the file has to exist under the exact spelling. SCENE.HTML passes
  // with this package and fails with the usual one.
  static const PackageMap upper = package({{"theme.json", 10}, {"SCENE.HTML", 10}, {"scene.css", 10}});
  // Really contains a/b.html, so refusing that name is down to the slash and not to a missing
  // file. It has scene.html just inside sub, which shows that the lookup does not search
  // sub-folders.
  static const PackageMap nested =
      package({{"theme.json", 10}, {"a/b.html", 10}, {"sub/scene.html", 10}, {"scene.css", 10}});
  // 512 KiB is 524288 bytes. Both files sit exactly on the limit and total 1048576 bytes together,
  // so the limit applies to each file and not to the pair.
  static const PackageMap html_at_limit = package({{"theme.json", 10}, {"scene.html", 524288}, {"scene.css", 524288}});
  static const PackageMap html_over = package({{"theme.json", 10}, {"scene.html", 524289}, {"scene.css", 10}});
  static const PackageMap css_over = package({{"theme.json", 10}, {"scene.html", 10}, {"scene.css", 524289}});
  // Faulty in two ways: scene.html is absent, and 3000000 bytes exceed the 2097152 allowed for the
  // package. The expected message is the one about the scene, which fixes the order of the two
  // checks.
  static const PackageMap missing_and_huge = package({{"theme.json", 10}, {"scene.css", 10}, {"big.bin", 3000000}});
  // The order inside a scene is type, unknown member, html present, css present, html name and
  // extension, then css name and extension. Existence is looked up for html before css. Unknown
  // members are reported by byte order and not by position, so 'HTML' comes before 'aa' and 'zz'
  // because upper-case letters have smaller byte values.
  check({
      {"scene", descriptor({{"scene", scene("scene.html", "scene.css")}}), kPasses},
      {"scene null", descriptor({{"scene", "null"}}), kPasses},
      {"scene a text", descriptor({{"scene", text("scene.html")}}), "scene debe ser un objeto {html, css} o null"},
      {"scene an array", descriptor({{"scene", "[]"}}), "scene debe ser un objeto {html, css} o null"},
      {"scene false", descriptor({{"scene", "false"}}), "scene debe ser un objeto {html, css} o null"},
      {"empty scene", descriptor({{"scene", "{}"}}), "falta scene.html"},
      {"third member", descriptor({{"scene", R"({"html":"scene.html","css":"scene.css","js":"a.js"})"}}),
       "clave desconocida en scene: 'js'"},
      {"first unknown member in byte order", descriptor({{"scene", R"({"zz":1,"HTML":"scene.html","aa":1})"}}),
       "clave desconocida en scene: 'HTML'"},
      {"unknown member before missing html", descriptor({{"scene", R"({"css":"scene.css","extra":1})"}}),
       "clave desconocida en scene: 'extra'"},
      {"html a number", descriptor({{"scene", R"({"html":1,"css":"scene.css"})"}}), "falta scene.html"},
      {"html missing before css missing", descriptor({{"scene", R"({"css":2})"}}), "falta scene.html"},
      {"css absent", descriptor({{"scene", R"({"html":"scene.html"})"}}), "falta scene.css"},
      {"html empty", descriptor({{"scene", scene("", "scene.css")}}),
       "scene.html debe ser un nombre de archivo simple"},
      {"html with a folder that exists", descriptor({{"scene", scene("a/b.html", "scene.css")}}),
       "scene.html debe ser un nombre de archivo simple", "sea", &nested},
      {"html with a backslash", descriptor({{"scene", scene(R"(a\\b.html)", "scene.css")}}),
       "scene.html debe ser un nombre de archivo simple"},
      {"html not simple before bad css extension", descriptor({{"scene", scene("a/b.html", "x.txt")}}),
       "scene.html debe ser un nombre de archivo simple"},
      {"html extension", descriptor({{"scene", scene("scene.htm", "scene.css")}}), "'scene.htm' no termina en .html"},
      {"html extension not last", descriptor({{"scene", scene("scene.html.txt", "scene.css")}}),
       "'scene.html.txt' no termina en .html"},
      {"bad html extension before css not simple", descriptor({{"scene", scene("a.htm", "a/b.css")}}),
       "'a.htm' no termina en .html"},
      {"css not simple", descriptor({{"scene", scene("scene.html", "x/y.css")}}),
       "scene.css debe ser un nombre de archivo simple"},
      {"css extension", descriptor({{"scene", scene("scene.html", "style.txt")}}), "'style.txt' no termina en .css"},
      {"upper-case extension present under that name", descriptor({{"scene", scene("SCENE.HTML", "scene.css")}}),
       kPasses, "sea", &upper},
      {"upper-case extension, file stored in lower case", descriptor({{"scene", scene("SCENE.HTML", "scene.css")}}),
       "'SCENE.HTML' no existe en el directorio del tema"},
      {"html missing before css missing", descriptor({{"scene", scene("a.html", "b.css")}}),
       "'a.html' no existe en el directorio del tema"},
      {"css missing", descriptor({{"scene", scene("scene.html", "b.css")}}),
       "'b.css' no existe en el directorio del tema"},
      {"html only in a sub-folder", descriptor({{"scene", scene("scene.html", "scene.css")}}),
       "'scene.html' no existe en el directorio del tema", "sea", &nested},
      {"both files of exactly 512 KiB", descriptor({{"scene", scene("scene.html", "scene.css")}}), kPasses, "sea",
       &html_at_limit},
      {"html one byte over", descriptor({{"scene", scene("scene.html", "scene.css")}}),
       "un archivo de la escena excede 512 KiB", "sea", &html_over},
      {"css one byte over", descriptor({{"scene", scene("scene.html", "scene.css")}}),
       "un archivo de la escena excede 512 KiB", "sea", &css_over},
      {"scene checked before package size", descriptor({{"scene", scene("scene.html", "scene.css")}}),
       "'scene.html' no existe en el directorio del tema", "sea", &missing_and_huge},
      {"scene checked before palettes", descriptor({{"scene", "{}"}, {"palettes", std::nullopt}}), "falta scene.html"},
  });
}

TEST(ValidateTheme, PackageSize) {
  // 2 MiB, that is 2 * 1024 * 1024. The limit itself is still accepted.
  constexpr std::size_t kLimit = 2097152;
  // 1000 + 2096152 gives exactly 2097152. The bulk lies in a sub-folder file that the descriptor
  // never mentions, so the sum covers the whole package and not just the files in use.
  static const PackageMap at_limit = package({{"theme.json", 1000}, {"img/a.png", kLimit - 1000}});
  static const PackageMap over = package({{"theme.json", 1000}, {"img/a.png", kLimit - 999}});
  // 1000 + 2 * 524288 is 1049576, and the last file fills up the rest. Both scene files are at
  // their own limit, so the package sum is what decides between this map and the next.
  static const PackageMap scene_at_limit =
      package({{"theme.json", 1000}, {"scene.html", 524288}, {"scene.css", 524288}, {"x/y", kLimit - 1049576}});
  static const PackageMap scene_over =
      package({{"theme.json", 1000}, {"scene.html", 524288}, {"scene.css", 524288}, {"x/y", kLimit - 1049575}});
  const std::string with_scene = descriptor({{"scene", scene("scene.html", "scene.css")}});
  check({
      {"exactly 2 MiB", descriptor(), kPasses, "sea", &at_limit},
      {"one byte over", descriptor(), "el directorio del tema excede 2 MiB", "sea", &over},
      {"exactly 2 MiB with a scene", with_scene, kPasses, "sea", &scene_at_limit},
      {"one byte over with a scene", with_scene, "el directorio del tema excede 2 MiB", "sea", &scene_over},
      {"size checked before palettes", descriptor({{"palettes", std::nullopt}}), "el directorio del tema excede 2 MiB",
       "sea", &over},
  });
}

// The count is checked before any entry is looked at: thirteen entries that are not even objects
// still give the message about the count. The accepted list of twelve has its last entry, p11, as
// the default.
TEST(ValidateTheme, PaletteList) {
  check({
      {"absent", descriptor({{"palettes", std::nullopt}}), "palettes debe ser una lista"},
      {"an object", descriptor({{"palettes", palette()}}), "palettes debe ser una lista"},
      {"null", descriptor({{"palettes", "null"}}), "palettes debe ser una lista"},
      {"empty", descriptor({{"palettes", "[]"}}), "palettes debe tener entre 1 y 12 entradas"},
      {"12 entries", descriptor({{"palettes", distinct_palettes(12)}, {"defaultPalette", text("p11")}}), kPasses},
      {"13 entries", descriptor({{"palettes", distinct_palettes(13)}, {"defaultPalette", text("p0")}}),
       "palettes debe tener entre 1 y 12 entradas"},
      {"13 faulty entries report the count", descriptor({{"palettes", list(std::vector<std::string>(13, "1"))}}),
       "palettes debe tener entre 1 y 12 entradas"},
  });
}

TEST(ValidateTheme, PaletteEntry) {
  // Keeps the opacity of 0.1 from the base palette and differs in colours, which is enough for the
  // two to count as different.
  const std::string night = palette({{"id", text("night")},
                                     {"label", text("Night")},
                                     {"appearance", text("dark")},
                                     {"colors", R"({"wa-bg":"#000000"})"}});
  // Takes finished JSON texts, so an entry may also be something other than an object.
  // defaultPalette stays "day", so a list meant to pass needs an entry with that id.
  auto entries = [](std::vector<std::string> items) { return descriptor({{"palettes", list(items)}}); };
  // Puts the changed palette at index 0, which is why the messages of these rows name #0.
  auto single = [&](const Members& changes) { return entries({palette(changes)}); };
  // Entries are numbered from 0. Within an entry the order is object type, unknown members, id,
  // repeated id, label, appearance, colors and doodleOpacity. Colours are walked in byte order and
  // each member is finished before the next: in {"wa-bg":"red","zz":...} the bad value is reported
  // before the unknown key, while "abc" is reported before the bad value of "wa-bg". The
  // repeated-id row changes the colours so that nothing but the id clashes.
  check({
      {"not an object", entries({"1"}), "la entrada de paleta #0 debe ser un objeto"},
      {"second entry not an object", entries({palette(), "[]"}), "la entrada de paleta #1 debe ser un objeto"},
      {"unknown member", single({{"name", text("x")}}), "clave desconocida en la paleta #0: 'name'"},
      {"unknown member before missing id", single({{"id", std::nullopt}, {"zz", "1"}, {"Id", "1"}}),
       "clave desconocida en la paleta #0: 'Id'"},
      {"id absent", single({{"id", std::nullopt}}), "falta id en la paleta #0"},
      {"id a number", single({{"id", "1"}}), "falta id en la paleta #0"},
      {"id breaks the rule", single({{"id", text("Day")}}), "id de paleta inválido en la entrada #0"},
      {"id repeated", entries({palette(), palette({{"colors", R"({"text":"#111111"})"}})}),
       "id de paleta repetido: 'day'"},
      {"id repeated in an entry with later faults",
       entries({palette(), palette({{"label", "5"}, {"appearance", "1"}, {"colors", "[]"}})}),
       "id de paleta repetido: 'day'"},
      {"label absent", single({{"label", std::nullopt}}), "label inválido en la paleta #0"},
      {"label empty", single({{"label", text("")}}), "label inválido en la paleta #0"},
      {"label of 33 characters", single({{"label", text(repeat("x", 33))}}), "label inválido en la paleta #0"},
      {"label of 32 characters", single({{"label", text(repeat("ü", 32))}}), kPasses},
      {"appearance dark", single({{"appearance", text("dark")}}), kPasses},
      {"appearance absent", single({{"appearance", std::nullopt}}),
       "appearance de la paleta #0 debe ser 'light' o 'dark'"},
      {"appearance capitalised", single({{"appearance", text("Light")}}),
       "appearance de la paleta #0 debe ser 'light' o 'dark'"},
      {"appearance a number", single({{"appearance", "1"}}), "appearance de la paleta #0 debe ser 'light' o 'dark'"},
      {"colors absent", single({{"colors", std::nullopt}}), "colors debe ser un objeto en la paleta #0"},
      {"colors an array", single({{"colors", R"(["#ffffff"])"}}), "colors debe ser un objeto en la paleta #0"},
      {"colors empty", single({{"colors", "{}"}}), "colors no puede estar vacío en la paleta #0"},
      {"colour key outside the list", single({{"colors", R"({"wa-red":"#ff0000"})"}}),
       "clave de color fuera de la lista blanca en la paleta #0: 'wa-red'"},
      {"colour keys walked in byte order", single({{"colors", R"({"wa-bg":"#fff","abc":"#ffffff"})"}}),
       "clave de color fuera de la lista blanca en la paleta #0: 'abc'"},
      {"a member's value checked before the next key", single({{"colors", R"({"wa-bg":"red","zz":"#ffffff"})"}}),
       "el color de 'wa-bg' debe ser #rrggbb en minúsculas"},
      {"colour value type before form", single({{"colors", R"({"chip-bg":1,"text":"bad"})"}}),
       "el color debe ser texto"},
      {"doodleOpacity absent", single({{"doodleOpacity", std::nullopt}}),
       "doodleOpacity de la paleta #0 debe ser un número"},
      {"doodleOpacity a text", single({{"doodleOpacity", text("0.5")}}),
       "doodleOpacity de la paleta #0 debe ser un número"},
      {"doodleOpacity 0", single({{"doodleOpacity", "0"}}), kPasses},
      {"doodleOpacity 1", single({{"doodleOpacity", "1"}}), kPasses},
      {"doodleOpacity 1.0", single({{"doodleOpacity", "1.0"}}), kPasses},
      {"doodleOpacity -0.01", single({{"doodleOpacity", "-0.01"}}),
       "doodleOpacity de la paleta #0 debe estar entre 0 y 1"},
      {"doodleOpacity 1.01", single({{"doodleOpacity", "1.01"}}),
       "doodleOpacity de la paleta #0 debe estar entre 0 y 1"},
      {"two different palettes", entries({palette(), night}), kPasses},
      {"colours checked before opacity", single({{"colors", "{}"}, {"doodleOpacity", text("x")}}),
       "colors no puede estar vacío en la paleta #0"},
  });
}

TEST(ValidateTheme, ColourForms) {
  // Accepted values are a hash sign and six or eight lower-case hex digits. The three-digit short
  // form, seven digits and upper case fail with the message about form, whereas a number or null
  // fails earlier with the message about type.
  const std::vector<std::pair<std::string, std::string_view>> colours = {
      {text("#a1b2c3"), kPasses},
      {text("#a1b2c3d4"), kPasses},
      {text("#A1B2C3"), "el color de 'text' debe ser #rrggbb en minúsculas"},
      {text("#abc"), "el color de 'text' debe ser #rrggbb en minúsculas"},
      {text("a1b2c3"), "el color de 'text' debe ser #rrggbb en minúsculas"},
      {text("#a1b2c3d"), "el color de 'text' debe ser #rrggbb en minúsculas"},
      {text("#ghijkl"), "el color de 'text' debe ser #rrggbb en minúsculas"},
      {text("rgb(1,2,3)"), "el color de 'text' debe ser #rrggbb en minúsculas"},
      {text(""), "el color de 'text' debe ser #rrggbb en minúsculas"},
      {"16777215", "el color debe ser texto"},
      {"null", "el color debe ser texto"},
  };
  for (const auto& [colour, expected] : colours) {
    SCOPED_TRACE(colour);
    // The value is pasted in as JSON, so strings arrive with their quotes already on and 16777215
    // or null stay without any.
    const std::string colors = R"({"text":)" + colour + "}";
    EXPECT_EQ(outcome(descriptor({{"palettes", list({palette({{"colors", colors}})})}})), expected);
  }
}

TEST(ValidateTheme, IdenticalPalettes) {
  // The second palette differs in id, label and appearance in every row, so those three are shown
  // not to count; just colours and opacity decide.
  auto pair_of = [](std::string_view first_colors, std::string_view first_opacity, std::string_view second_colors,
                    std::string_view second_opacity) {
    const std::string a =
        palette({{"colors", std::string(first_colors)}, {"doodleOpacity", std::string(first_opacity)}});
    const std::string b = palette({{"id", text("night")},
                                   {"label", text("Night")},
                                   {"appearance", text("dark")},
                                   {"colors", std::string(second_colors)},
                                   {"doodleOpacity", std::string(second_opacity)}});
    return descriptor({{"palettes", list({a, b})}});
  };
  // The number is the index of the later palette of the matching pair.
  constexpr std::string_view kIdentical = "dos paletas son idénticas en colors y doodleOpacity (entrada #1)";
  const std::string white = R"({"wa-bg":"#ffffff"})";
  // Opacities are compared as parsed numbers, not as text and without tolerance: 0.05, 0.050 and
  // 5e-2 are equal, while 0.1 and the next double after it are not. Colours are compared after
  // repeated keys are resolved and without regard to order, so {"wa-bg" black, then white} equals
  // plain white. Values are compared as written, so #ffffff and #ffffffff differ.
  check({
      {"0.05 and 0.050", pair_of(white, "0.05", white, "0.050"), kIdentical},
      {"0.05 and 5e-2", pair_of(white, "0.05", white, "5e-2"), kIdentical},
      {"1 and 1.0", pair_of(white, "1", white, "1.0"), kIdentical},
      {"0.05 and 0.051", pair_of(white, "0.05", white, "0.051"), kPasses},
      {"the next double after 0.1", pair_of(white, "0.1", white, "0.10000000000000002"), kPasses},
      {"different colour value", pair_of(white, "0.05", R"({"wa-bg":"#fffffe"})", "0.05"), kPasses},
      {"extra colour key", pair_of(white, "0.05", R"({"wa-bg":"#ffffff","text":"#000000"})", "0.05"), kPasses},
      {"same colours in another order",
       pair_of(R"({"text":"#000000","wa-bg":"#ffffff"})", "0.2", R"({"wa-bg":"#ffffff","text":"#000000"})", "0.2"),
       kIdentical},
      {"repeated colour key resolved to the same colours",
       pair_of(white, "0.2", R"({"wa-bg":"#000000","wa-bg":"#ffffff"})", "0.2"), kIdentical},
      {"alpha pair makes a difference", pair_of(white, "0.2", R"({"wa-bg":"#ffffffff"})", "0.2"), kPasses},
  });
  // Equals the first palette, since 0.10 is 0.1 and the colours are the same, with a different
  // palette in between. Comparing neighbours alone would miss this; the expected index is 2.
  const std::string third = palette({{"id", text("dusk")}, {"label", text("Dusk")}, {"doodleOpacity", "0.10"}});
  const std::string other = palette({{"id", text("night")}, {"doodleOpacity", "0.3"}});
  EXPECT_EQ(outcome(descriptor({{"palettes", list({palette(), other, third})}})),
            "dos paletas son idénticas en colors y doodleOpacity (entrada #2)");
}

// defaultPalette is checked after the palettes, because it must name one of them, and before
// metrics. It is compared exactly, so "Day" does not find "day".
TEST(ValidateTheme, DefaultPaletteAndMetrics) {
  // Metrics may be absent or empty but not null, unlike scene. Values from 0 to 24 are allowed
  // with both ends included. Keys are walked in byte order, so of bubble-blur, bubble-border-width
  // and bubble-in-radius the first is fine at 1, the second stops the walk because it is a text,
  // and the 30 of the third is never reported.
  check({
      {"defaultPalette absent", descriptor({{"defaultPalette", std::nullopt}}), "falta defaultPalette"},
      {"defaultPalette a number", descriptor({{"defaultPalette", "0"}}), "falta defaultPalette"},
      {"defaultPalette names nothing", descriptor({{"defaultPalette", text("night")}}),
       "defaultPalette debe nombrar el id de una entrada de palettes"},
      {"defaultPalette compared with letter case", descriptor({{"defaultPalette", text("Day")}}),
       "defaultPalette debe nombrar el id de una entrada de palettes"},
      {"faulty palette before missing defaultPalette",
       descriptor({{"palettes", list({palette({{"label", text("")}})})}, {"defaultPalette", std::nullopt}}),
       "label inválido en la paleta #0"},
      {"faulty defaultPalette before faulty metric",
       descriptor({{"defaultPalette", text("x")}, {"metrics", R"({"bubble-blur":99})"}}),
       "defaultPalette debe nombrar el id de una entrada de palettes"},
      {"metrics absent", descriptor({{"metrics", std::nullopt}}), kPasses},
      {"metrics empty", descriptor({{"metrics", "{}"}}), kPasses},
      {"metrics null", descriptor({{"metrics", "null"}}), "metrics debe ser un objeto"},
      {"metrics an array", descriptor({{"metrics", "[]"}}), "metrics debe ser un objeto"},
      {"metrics a number", descriptor({{"metrics", "4"}}), "metrics debe ser un objeto"},
      {"metric key outside the list", descriptor({{"metrics", R"({"bubble-radius":2})"}}),
       "clave de metrics fuera de la lista blanca: 'bubble-radius'"},
      {"metric a text", descriptor({{"metrics", R"({"bubble-blur":"4"})"}}),
       "el valor de 'bubble-blur' debe ser un número"},
      {"metric 0 and 24", descriptor({{"metrics", R"({"bubble-blur":0,"bubble-in-radius":24})"}}), kPasses},
      {"metric 24.5", descriptor({{"metrics", R"({"bubble-in-radius":24.5})"}}),
       "'bubble-in-radius' debe estar entre 0 y 24"},
      {"metric below 0", descriptor({{"metrics", R"({"bubble-border-width":-1})"}}),
       "'bubble-border-width' debe estar entre 0 y 24"},
      {"metrics walked in byte order, each member fully",
       descriptor({{"metrics", R"({"bubble-in-radius":30,"bubble-border-width":"x","bubble-blur":1})"}}),
       "el valor de 'bubble-border-width' debe ser un número"},
  });
}

TEST(ValidateTheme, BuildsTheDescriptorFromTheValuesRead) {
  // Mixed-case spelling, so the test can see that the file name is handed on exactly as the
  // descriptor wrote it.
  static const PackageMap files = package({{"theme.json", 10}, {"Back.HTML", 10}, {"back.css", 10}});
  // wa-bg appears twice and the second value has to win, with an eight-digit colour placed in
  // between.
  const std::string night = palette({{"id", text("night")},
                                     {"label", text("Noche")},
                                     {"appearance", text("dark")},
                                     {"colors", R"({"wa-bg":"#000000","chip-bg":"#11223344","wa-bg":"#0b141a"})"},
                                     {"doodleOpacity", "0.050"}});
  const std::string json = descriptor({{"label", text("Mar abierto")},
                                       {"hint", text("Olas")},
                                       {"scene", scene("Back.HTML", "back.css")},
                                       {"palettes", list({palette(), night})},
                                       {"defaultPalette", text("night")},
                                       {"metrics", R"({"bubble-in-radius":18,"bubble-blur":2.5})"}});
  const auto result = validate(json, "sea", files);
  // Fatal on purpose: the lines below read through the result, which must hold a value.
  ASSERT_TRUE(result) << result.error();
  const ThemeDescriptor& theme = result->descriptor;
  EXPECT_EQ(theme.id, "sea");
  EXPECT_EQ(theme.label, "Mar abierto");
  EXPECT_EQ(theme.hint, "Olas");
  EXPECT_EQ(theme.defaultPalette, "night");
  // Comparing the whole map also catches extra entries and shows that fractions such as 2.5 are
  // kept.
  EXPECT_EQ(theme.metrics, (std::map<std::string, double>{{"bubble-blur", 2.5}, {"bubble-in-radius", 18}}));
  // Validation leaves the scene itself unset and returns the two file names separately, html first
  // and css second. Reading the files' contents is left to the caller.
  EXPECT_FALSE(theme.scene);
  ASSERT_TRUE(result->scene_files);
  EXPECT_EQ(*result->scene_files, (std::pair<std::string, std::string>{"Back.HTML", "back.css"}));
  // Fatal, because the next lines index the vector and would run past its end if an entry were
  // lost.
  ASSERT_EQ(theme.palettes.size(), 2U);
  EXPECT_EQ(theme.palettes[0].id, "day");
  EXPECT_EQ(theme.palettes[0].label, "Day");
  EXPECT_EQ(theme.palettes[0].appearance, "light");
  EXPECT_EQ(theme.palettes[0].colors, (std::map<std::string, std::string>{{"wa-bg", "#ffffff"}}));
  EXPECT_EQ(theme.palettes[0].doodleOpacity, 0.1);
  EXPECT_EQ(theme.palettes[1].id, "night");
  EXPECT_EQ(theme.palettes[1].label, "Noche");
  EXPECT_EQ(theme.palettes[1].appearance, "dark");
  EXPECT_EQ(theme.palettes[1].colors,
            (std::map<std::string, std::string>{{"chip-bg", "#11223344"}, {"wa-bg", "#0b141a"}}));
  EXPECT_EQ(theme.palettes[1].doodleOpacity, 0.05);
}

TEST(ValidateTheme, NoSceneGivesNoSceneFilesAndHintNotTextIsEmpty) {
  // The first descriptor has no scene member and the second has an explicit null; both must come
  // out the same. The hints are an array and a boolean, neither of which is an error.
  for (const std::string& json : {descriptor({{"hint", "[1]"}}), descriptor({{"scene", "null"}, {"hint", "false"}})}) {
    SCOPED_TRACE(json);
    const auto result = validate(json, "sea", usual_package());
    ASSERT_TRUE(result) << result.error();
    EXPECT_FALSE(result->scene_files);
    EXPECT_EQ(result->descriptor.hint, "");
    EXPECT_TRUE(result->descriptor.metrics.empty());
  }
}

TEST(ThemeVocabulary, ColourAndMetricKeys) {
  // Written out again here so that a mistyped key in the shared list shows up.
  const std::vector<std::string_view> color_keys = {
      "wa-green", "wa-green-dark", "wa-bg",     "wa-in",     "wa-out",       "wa-meta",       "wa-link", "wa-system-bg",
      "text",     "date-bg",       "date-text", "header-bg", "doodle-color", "bubble-border", "chip-bg",
  };
  const std::vector<std::string_view> metric_keys = {"bubble-border-width", "bubble-blur", "bubble-in-radius"};
  // Comparing the vectors covers order and length as well as spelling, so adding, removing or
  // moving a key in the shared list means changing it here too.
  EXPECT_EQ(kColorKeys, color_keys);
  EXPECT_EQ(kMetricKeys, metric_keys);
  // Every listed key is accepted where it belongs, and only there.
  for (const auto key : kColorKeys) {
    SCOPED_TRACE(key);
    const std::string colors = "{\"" + std::string(key) + "\":\"#123456\"}";
    EXPECT_EQ(outcome(descriptor({{"palettes", list({palette({{"colors", colors}})})}})), kPasses);
    // The value 1 would be in range for a metric, so the refusal is due to the key alone.
    const std::string metrics = "{\"" + std::string(key) + "\":1}";
    EXPECT_EQ(outcome(descriptor({{"metrics", metrics}})),
              "clave de metrics fuera de la lista blanca: '" + std::string(key) + "'");
  }
  for (const auto key : kMetricKeys) {
    SCOPED_TRACE(key);
    // 12 lies in the middle of the allowed range from 0 to 24, so the key is what is being tested.
    const std::string metrics = "{\"" + std::string(key) + "\":12}";
    EXPECT_EQ(outcome(descriptor({{"metrics", metrics}})), kPasses);
  }
}

}  // namespace
}  // namespace kivora
