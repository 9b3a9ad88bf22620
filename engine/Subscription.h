#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
// What a subscription handle reaches back into: the callback list of one delegate.
class CallbackListBase {
 public:
  virtual ~CallbackListBase() = default;
  virtual void Unlink(uint64_t id) = 0;
};
}  // namespace detail

// One callback added to a delegate or channel. Resetting or destroying the handle removes the
// callback, so a listener that dies with its handle can never be called again; a handle that
// outlives its delegate does nothing. Move-only: exactly one owner decides when it ends.
class [[nodiscard]] Subscription {
 public:
  Subscription() = default;
  Subscription(std::weak_ptr<detail::CallbackListBase> list, uint64_t id)
      : List(std::move(list)), Id(id) {}
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  Subscription(Subscription&& other) noexcept
      : List(std::move(other.List)), Id(std::exchange(other.Id, 0)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      List = std::move(other.List);
      Id = std::exchange(other.Id, 0);
    }
    return *this;
  }
  ~Subscription() { Reset(); }

  void Reset() {
    if (Id == 0) return;
    if (std::shared_ptr<detail::CallbackListBase> list = List.lock()) list->Unlink(Id);
    List.reset();
    Id = 0;
  }
  // Whether the callback is still in a living delegate.
  bool IsActive() const { return Id != 0 && !List.expired(); }

 private:
  std::weak_ptr<detail::CallbackListBase> List;
  uint64_t Id = 0;
};

// The handles of one listener, reset together (typically in OnDisable).
class Subscriptions {
 public:
  Subscriptions& operator+=(Subscription subscription) {
    Items.push_back(std::move(subscription));
    return *this;
  }
  void Reset() {
    // Moved out first: a callback removed here may run code that adds to this set again.
    std::vector<Subscription> ending = std::move(Items);
    Items.clear();
  }
  bool Empty() const { return Items.empty(); }
  size_t Size() const { return Items.size(); }

 private:
  std::vector<Subscription> Items;
};

}  // namespace engine
