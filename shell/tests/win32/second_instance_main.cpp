// A later start of an app: `shell-second-instance APP_ID FILE` hands FILE to the running instance. Exit status 0
// when it was handed over, 3 when this start found no instance and became the first.
#include <windows.h>

#include "shell/platform/process_io.h"
#include "single_instance.h"

int main(int argc, char** argv) {
  const auto args = shell::platform::utf8_arguments(argc, argv);
  if (args.size() != 3) return 2;
  auto role = shell::win32::SingleInstance::Role::first;
  const auto instance = shell::win32::SingleInstance::claim(args[1], args[2], nullptr, role);
  return role == shell::win32::SingleInstance::Role::handed_over ? 0 : 3;
}
