// The application's shared state: one object per type, registered before the event loop starts and handed
// to every command and scheme handler.
#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace shell {

class State {
 public:
  template <class T>
  void manage(std::shared_ptr<T> value) {
    values_[std::type_index(typeid(T))] = std::move(value);
  }

  // The registered object of type T, or nullptr when none was registered.
  template <class T>
  T* get() const {
    auto it = values_.find(std::type_index(typeid(T)));
    return it == values_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

 private:
  std::unordered_map<std::type_index, std::shared_ptr<void>> values_;
};

}  // namespace shell
