#include "shell/platform/process_io.h"

namespace shell::platform {

std::vector<std::string> utf8_arguments(int argc, char** argv) { return {argv, argv + argc}; }

void binary_standard_streams() {}

}  // namespace shell::platform
