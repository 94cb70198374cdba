#include "kivora/random_access.h"

#include <algorithm>

namespace kivora {

Result<Ok> BytesAccess::read_at(std::uint64_t offset, std::span<std::uint8_t> out) const {
  if (offset > bytes_->size() || out.size() > bytes_->size() - offset) return fail("lectura fuera del archivo");
  std::copy_n(bytes_->data() + offset, out.size(), out.data());
  return Ok{};
}

}  // namespace kivora
