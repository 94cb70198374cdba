// A carried theme package turned into its descriptor, or left out: shared by every way of opening a memory.
#pragma once

#include <optional>
#include <string>

#include "kivora/theme.h"

namespace kivora {

// The package's descriptor with its scene filled in, or nothing when the package has no "theme.json", that
// file is not JSON, or the validation refuses it.
std::optional<ThemeDescriptor> load_theme(const std::string& directory, const PackageMap& package);

}  // namespace kivora
