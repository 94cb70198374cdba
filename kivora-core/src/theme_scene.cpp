/*
 * Checks the optional scene member and returns the names of its two files, not their contents. It
 * first settles the shape of the object, then the form of both names, and only then looks them up
 * in the package and compares their stored sizes with the limit.
 */
#include <string>

#include "json_members.h"
#include "theme_parts.h"
#include "theme_rules.h"

namespace kivora {

namespace {

Error missing_file(std::string_view name) { return fail(quoted(name) + " no existe en el directorio del tema"); }

}  // namespace

Result<SceneFiles> validate_scene(const rapidjson::Value* scene, const PackageMap& package) {
  if (scene == nullptr || scene->IsNull()) return SceneFiles{};
  if (!scene->IsObject()) return fail("scene debe ser un objeto {html, css} o null");

  const JsonMembers members(*scene);
  for (const auto& member : members) {
    if (member.name != "html" && member.name != "css") {
      return fail("clave desconocida en scene: " + quoted(member.name));
    }
  }
  const rapidjson::Value* html = members.find("html");
  if (html == nullptr || !html->IsString()) return fail("falta scene.html");
  const rapidjson::Value* css = members.find("css");
  if (css == nullptr || !css->IsString()) return fail("falta scene.css");

  std::string html_name(json_text(*html));
  std::string css_name(json_text(*css));
  // Package keys are paths below the theme's directory, so a name without separators can only
  // match a file directly in that directory.
  if (!is_simple_file_name(html_name)) return fail("scene.html debe ser un nombre de archivo simple");
  if (!ends_with_ignoring_ascii_case(html_name, ".html")) return fail(quoted(html_name) + " no termina en .html");
  if (!is_simple_file_name(css_name)) return fail("scene.css debe ser un nombre de archivo simple");
  if (!ends_with_ignoring_ascii_case(css_name, ".css")) return fail(quoted(css_name) + " no termina en .css");

  const auto html_file = package.find(html_name);
  if (html_file == package.end()) return missing_file(html_name);
  const auto css_file = package.find(css_name);
  if (css_file == package.end()) return missing_file(css_name);
  // Both lookups have succeeded by now, so both iterators can be dereferenced. A file of exactly
  // 512 KiB passes.
  if (html_file->second.size() > kMaxSceneFileBytes || css_file->second.size() > kMaxSceneFileBytes) {
    return fail("un archivo de la escena excede 512 KiB");
  }
  // The names are moved out last, since the lookups and messages above still need them.
  return SceneFiles{std::pair{std::move(html_name), std::move(css_name)}};
}

}  // namespace kivora
