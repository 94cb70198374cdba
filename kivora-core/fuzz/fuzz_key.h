// The fixed master key of the fuzz targets and their seed corpora.
#pragma once

#include "kivora/master_key.h"
#include "kivora/packer.h"

namespace kivora::fuzz {

inline const MasterKey& key() {
  static const MasterKey k = packer::test_key(42);
  return k;
}

}  // namespace kivora::fuzz
