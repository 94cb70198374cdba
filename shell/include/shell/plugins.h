// The dialog and file access plugins and the path commands the page uses.
//   dialog.open {filters}            -> path text or null; the picked file becomes readable
//   dialog.ask {message, title?}     -> true / false
//   dialog.save {filters, defaultName?} -> path text or null; the chosen path becomes writable
//   fs.exists {path}                 -> boolean
//   fs.read_text_file {path}         -> text          fs.write_text_file {path, contents} -> null
//   fs.read_file {path}              -> base64 text   fs.write_file {path, data (base64)}  -> null
//   fs.mkdir {path, recursive}       -> null          fs.copy_file {from, to}              -> null
//   fs.remove {path}                 -> null
//   path.app_local_data_dir {}       -> absolute path path.join {parts}                    -> path text
// Relative paths start at the local data folder; nothing outside it may be touched.
#pragma once

#include <filesystem>

#include "shell/builder.h"

namespace shell {

// Facts about where the running application keeps its files, registered in the state before the loop runs.
struct AppPaths {
  std::filesystem::path local_data_dir;
};

Plugin dialog_plugin();
Plugin fs_plugin();
Plugin path_plugin();

}  // namespace shell
