// A fixed buffer for key material that is overwritten with zeros however its scope ends.
#pragma once

#include <sodium.h>

#include <type_traits>

namespace kivora {

template <class T>
  requires std::is_trivially_copyable_v<T>
class Wiped {
 public:
  Wiped() : value_{} {}
  ~Wiped() { sodium_memzero(&value_, sizeof value_); }
  Wiped(const Wiped&) = delete;
  Wiped& operator=(const Wiped&) = delete;

  T& get() { return value_; }
  const T& get() const { return value_; }

 private:
  T value_;
};

}  // namespace kivora
