// The page's built files, compiled into the program at build time.
#pragma once

#include "shell/assets.h"

namespace app {

const shell::AssetTable& embedded_page();

}  // namespace app
