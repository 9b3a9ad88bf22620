#pragma once

// A few open connections shared by the request threads: a thread borrows one for a call and
// gives it back. A connection that failed is closed and opened afresh on the next borrow, so a
// restarted database heals without restarting the server.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "server/SqlConnection.h"

namespace server {

class ConnectionPool {
 public:
  using Opener = std::function<std::unique_ptr<SqlConnection>()>;

  ConnectionPool(Opener open, size_t size) : Open(std::move(open)), Capacity(size ? size : 1) {}

  // A borrowed connection; returned to the pool when dropped, discarded when marked broken.
  class Lease {
   public:
    Lease(ConnectionPool& pool, std::unique_ptr<SqlConnection> connection)
        : Pool(pool), Connection(std::move(connection)) {}
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    ~Lease() { Pool.Return(std::move(Connection), bBroken); }
    SqlConnection& operator*() const { return *Connection; }
    SqlConnection* operator->() const { return Connection.get(); }
    void MarkBroken() { bBroken = true; }

   private:
    ConnectionPool& Pool;
    std::unique_ptr<SqlConnection> Connection;
    bool bBroken = false;
  };

  Lease Borrow() {
    std::unique_lock lock(Mutex);
    Available.wait(lock, [&] { return !Idle.empty() || OpenCount < Capacity; });
    if (!Idle.empty()) {
      std::unique_ptr<SqlConnection> connection = std::move(Idle.back());
      Idle.pop_back();
      return Lease(*this, std::move(connection));
    }
    ++OpenCount;
    lock.unlock();
    try {
      return Lease(*this, Open());
    } catch (...) {
      std::lock_guard relock(Mutex);
      --OpenCount;
      Available.notify_one();
      throw;
    }
  }

 private:
  void Return(std::unique_ptr<SqlConnection> connection, bool broken) {
    std::lock_guard lock(Mutex);
    if (broken || !connection) {
      --OpenCount;
    } else {
      Idle.push_back(std::move(connection));
    }
    Available.notify_one();
  }

  Opener Open;
  size_t Capacity;
  size_t OpenCount = 0;  // connections open, idle or borrowed
  std::mutex Mutex;
  std::condition_variable Available;
  std::vector<std::unique_ptr<SqlConnection>> Idle;
};

}  // namespace server
