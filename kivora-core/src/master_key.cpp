#include "kivora/master_key.h"

#include <sodium.h>

namespace kivora {

MasterKey::MasterKey() : bytes_{} {}

MasterKey::~MasterKey() { sodium_memzero(bytes_.data(), bytes_.size()); }

MasterKey::MasterKey(const MasterKey& other) : bytes_(other.bytes_) {}

MasterKey& MasterKey::operator=(const MasterKey& other) {
  bytes_ = other.bytes_;
  return *this;
}

}  // namespace kivora
