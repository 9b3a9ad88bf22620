#pragma once

// The server's own clock: code expiry, send spacing and whether an event runs are all judged by
// it, never by what a client says. Tests set the time by hand.

#include <atomic>
#include <chrono>
#include <cstdint>

namespace server {

// Milliseconds since the epoch, the unit every stored time uses.
using Millis = int64_t;

class ServerClock {
 public:
  virtual ~ServerClock() = default;
  virtual std::chrono::system_clock::time_point Now() const = 0;
  Millis NowMillis() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Now().time_since_epoch()).count();
  }
};

class SystemClock final : public ServerClock {
 public:
  std::chrono::system_clock::time_point Now() const override {
    return std::chrono::system_clock::now();
  }
};

// A clock that stands still until it is moved; shared by request threads, hence atomic.
class ManualClock final : public ServerClock {
 public:
  explicit ManualClock(std::chrono::system_clock::time_point start)
      : At(start.time_since_epoch()) {}
  std::chrono::system_clock::time_point Now() const override {
    return std::chrono::system_clock::time_point(At.load());
  }
  void Advance(std::chrono::system_clock::duration by) { At.store(At.load() + by); }
  void Set(std::chrono::system_clock::time_point when) { At.store(when.time_since_epoch()); }

 private:
  std::atomic<std::chrono::system_clock::duration> At;
};

inline Millis ToMillis(std::chrono::system_clock::time_point when) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
}

}  // namespace server
