#include <windows.h>

#include "zip_file.h"
// iowin32.h still declares with zlib's old OF() macro, which newer zlib headers no longer define.
#ifndef OF
#define OF(args) args
#endif
#include <iowin32.h>

#include "shell/platform/wide.h"

namespace host {

// minizip's default file functions use fopen, which reads names in the ANSI code page; its Win32 ones open
// wide names.
unzFile open_zip_file(const std::string& utf8_path) {
  zlib_filefunc64_def functions{};
  fill_win32_filefunc64W(&functions);
  const std::wstring wide = shell::platform::widen(utf8_path);
  return unzOpen2_64(wide.c_str(), &functions);
}

}  // namespace host
