#include "zip_file.h"

namespace host {

unzFile open_zip_file(const std::string& utf8_path) { return unzOpen64(utf8_path.c_str()); }

}  // namespace host
