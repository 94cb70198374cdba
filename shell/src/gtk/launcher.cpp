#include "shell/launcher.h"

#include <gio/gio.h>

namespace shell {

bool open_with_default_application(const std::string& path) {
  GFile* file = g_file_new_for_path(path.c_str());
  gchar* uri = g_file_get_uri(file);
  g_object_unref(file);
  const gboolean launched = g_app_info_launch_default_for_uri(uri, nullptr, nullptr);
  g_free(uri);
  return launched;
}

}  // namespace shell
