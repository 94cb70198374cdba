// KivoraChat's start-up: registers plugins, state, the media scheme and the memory commands, builds the
// configuration on its own thread and runs the event loop.
#pragma once

namespace app {

// Returns the process's exit status.
int run(int argc, char** argv);

}  // namespace app
