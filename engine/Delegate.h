#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

#include "engine/Subscription.h"

namespace engine {

// A multicast callback list. Every Add returns the Subscription that removes the callback again,
// so nothing pairs adds and removes by hand; adding the same callback twice calls it twice.
// Invocation runs the callbacks in the order they were added and is safe against changes made
// by a callback: one added during a raise is first called by the next raise, one removed during
// a raise is not called again. Raises may nest, and a callback may destroy the delegate itself.
template <class... Args>
class MulticastDelegate {
 public:
  MulticastDelegate() = default;
  MulticastDelegate(const MulticastDelegate&) = delete;
  MulticastDelegate& operator=(const MulticastDelegate&) = delete;

  template <auto Method, class T>
  Subscription Add(T* target) {
    return State->Push(Entry{target, &MemberThunk<Method, T>, {}, 0, true});
  }

  Subscription Add(std::function<void(Args...)> callback) {
    return State->Push(Entry{nullptr, nullptr, std::move(callback), 0, true});
  }

  // Whether (target, method) is listening: for diagnostics and tests.
  template <auto Method, class T>
  bool Contains(T* target) const {
    for (const Entry& entry : State->Entries)
      if (entry.Alive && entry.Target == target && entry.Thunk == &MemberThunk<Method, T>)
        return true;
    return false;
  }

  size_t Count() const {
    size_t count = 0;
    for (const Entry& entry : State->Entries) count += entry.Alive ? 1 : 0;
    return count;
  }
  bool Empty() const { return Count() == 0; }
  // Ends every subscription; their handles become inactive.
  void Clear() {
    for (Entry& entry : State->Entries) entry.Alive = false;
    State->Compact();
  }

  void Invoke(Args... args) {
    // Held for the raise: a callback may destroy the owner of this delegate.
    std::shared_ptr<List> list = State;
    // Entries live in a deque, so appending during a raise never moves the callback being run;
    // removal only marks an entry, and the list is compacted once no raise is running.
    const size_t count = list->Entries.size();
    {
      // Restores the depth even when a callback throws, so the list is compacted again later.
      struct DepthGuard {
        int& Depth;
        explicit DepthGuard(int& depth) : Depth(++depth) {}
        ~DepthGuard() { --Depth; }
      } guard(list->RaiseDepth);
      for (size_t i = 0; i < count; ++i) {
        Entry& entry = list->Entries[i];
        if (!entry.Alive) continue;
        if (entry.Thunk != nullptr)
          entry.Thunk(const_cast<void*>(entry.Target), args...);
        else
          entry.Callback(args...);
      }
    }
    list->Compact();
  }
  void operator()(Args... args) { Invoke(std::forward<Args>(args)...); }

 private:
  using ThunkFn = void (*)(void*, Args...);
  struct Entry {
    const void* Target;
    ThunkFn Thunk;  // set for (target, method) callbacks
    std::function<void(Args...)> Callback;
    uint64_t Id;
    bool Alive;
  };

  struct List : detail::CallbackListBase, std::enable_shared_from_this<List> {
    std::deque<Entry> Entries;
    int RaiseDepth = 0;
    uint64_t NextId = 1;

    Subscription Push(Entry entry) {
      entry.Id = NextId++;
      Entries.push_back(std::move(entry));
      return Subscription(std::weak_ptr<detail::CallbackListBase>(this->weak_from_this()),
                          Entries.back().Id);
    }
    void Unlink(uint64_t id) override {
      for (Entry& entry : Entries) {
        if (entry.Id == id) {
          entry.Alive = false;
          break;
        }
      }
      Compact();
    }
    void Compact() {
      if (RaiseDepth > 0) return;
      std::erase_if(Entries, [](const Entry& entry) { return !entry.Alive; });
    }
  };

  template <auto Method, class T>
  static void MemberThunk(void* target, Args... args) {
    (static_cast<T*>(target)->*Method)(args...);
  }

  std::shared_ptr<List> State = std::make_shared<List>();
};

}  // namespace engine
