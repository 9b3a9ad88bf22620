#pragma once

#include <memory>

namespace engine {

// A reference to a scene object or component that knows when its target has been destroyed,
// so a cache kept across scene loads never hands out a dead object.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : Target(target) {
    if (target != nullptr) Token = target->LifeToken();
  }
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
      : Ref(static_cast<T*>(other.Get())) {}

  T* Get() const { return Token.expired() ? nullptr : Target; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() {
    Target = nullptr;
    Token.reset();
  }
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  T* Target = nullptr;
  std::weak_ptr<const bool> Token;
};

}  // namespace engine
