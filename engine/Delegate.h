#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

// A multicast callback list. Callbacks are identified by (target, method) so that the same
// pair can be removed again; adding a pair twice calls it twice. Invocation runs the callbacks
// in the order they were added and is safe against changes made by a callback: one added during
// a raise is first called by the next raise, one removed during a raise is not called again.
// Raises may nest.
template <class... Args>
class MulticastDelegate {
 public:
  MulticastDelegate() = default;
  MulticastDelegate(const MulticastDelegate&) = delete;
  MulticastDelegate& operator=(const MulticastDelegate&) = delete;

  template <auto Method, class T>
  void Add(T* target) {
    Entries.push_back(Entry{target, &MemberThunk<Method, T>, nullptr, {}, true});
  }

  // Removes the most recently added matching callback, as a listener that added itself twice
  // and removes itself once still listens once.
  template <auto Method, class T>
  bool Remove(T* target) {
    return RemoveMatching(target, &MemberThunk<Method, T>, nullptr);
  }

  // A callback owned by `owner`, removed with RemoveAll(owner) or by its key.
  void Add(const void* owner, const void* key, std::function<void(Args...)> callback) {
    Entries.push_back(Entry{owner, nullptr, key, std::move(callback), true});
  }
  bool Remove(const void* owner, const void* key) { return RemoveMatching(owner, nullptr, key); }

  size_t RemoveAll(const void* owner) {
    size_t removed = 0;
    for (Entry& entry : Entries) {
      if (entry.Alive && entry.Target == owner) {
        entry.Alive = false;
        ++removed;
      }
    }
    Compact();
    return removed;
  }

  template <auto Method, class T>
  bool Contains(T* target) const {
    for (const Entry& entry : Entries)
      if (entry.Alive && entry.Target == target && entry.Thunk == &MemberThunk<Method, T>)
        return true;
    return false;
  }

  size_t Count() const {
    size_t count = 0;
    for (const Entry& entry : Entries) count += entry.Alive ? 1 : 0;
    return count;
  }
  bool Empty() const { return Count() == 0; }
  void Clear() {
    for (Entry& entry : Entries) entry.Alive = false;
    Compact();
  }

  void Invoke(Args... args) {
    // Entries live in a deque, so appending during a raise never moves the callback being run;
    // removal only marks an entry, and the list is compacted once no raise is running.
    const size_t count = Entries.size();
    {
      // Restores the depth even when a callback throws, so the list is compacted again later.
      struct DepthGuard {
        int& Depth;
        explicit DepthGuard(int& depth) : Depth(++depth) {}
        ~DepthGuard() { --Depth; }
      } guard(RaiseDepth);
      for (size_t i = 0; i < count; ++i) {
        Entry& entry = Entries[i];
        if (!entry.Alive) continue;
        if (entry.Thunk != nullptr)
          entry.Thunk(const_cast<void*>(entry.Target), args...);
        else
          entry.Callback(args...);
      }
    }
    Compact();
  }
  void operator()(Args... args) { Invoke(std::forward<Args>(args)...); }

 private:
  using ThunkFn = void (*)(void*, Args...);
  struct Entry {
    const void* Target;
    ThunkFn Thunk;    // set for (target, method) callbacks
    const void* Key;  // identifies an owned std::function callback
    std::function<void(Args...)> Callback;
    bool Alive;
  };

  template <auto Method, class T>
  static void MemberThunk(void* target, Args... args) {
    (static_cast<T*>(target)->*Method)(args...);
  }

  bool RemoveMatching(const void* target, ThunkFn thunk, const void* key) {
    for (size_t i = Entries.size(); i-- > 0;) {
      Entry& entry = Entries[i];
      if (entry.Alive && entry.Target == target && entry.Thunk == thunk && entry.Key == key) {
        entry.Alive = false;
        Compact();
        return true;
      }
    }
    return false;
  }

  void Compact() {
    if (RaiseDepth > 0) return;
    std::erase_if(Entries, [](const Entry& entry) { return !entry.Alive; });
  }

  std::deque<Entry> Entries;
  int RaiseDepth = 0;
};

}  // namespace engine
