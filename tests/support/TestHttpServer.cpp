#include "support/TestHttpServer.h"

#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>

#include <charconv>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace testing_support {

namespace {

int PortOf(const sockaddr_storage& address) {
  if (address.ss_family == AF_INET)
    return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
  if (address.ss_family == AF_INET6)
    return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
  return -1;
}

// The server library hands a handler no socket. A connection is found among the process's
// descriptors by its two ports (the client's own end, in this process too, has them the other
// way round); -1 when it is gone.
int FindConnection(const httplib::Request& request) {
  std::error_code error;
  for (std::filesystem::directory_iterator it("/proc/self/fd", error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    int descriptor = -1;
    if (std::from_chars(name.data(), name.data() + name.size(), descriptor).ec != std::errc())
      continue;
    sockaddr_storage local{};
    sockaddr_storage peer{};
    socklen_t localSize = sizeof local;
    socklen_t peerSize = sizeof peer;
    if (getsockname(descriptor, reinterpret_cast<sockaddr*>(&local), &localSize) != 0) continue;
    if (getpeername(descriptor, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0) continue;
    if (PortOf(local) == request.local_port && PortOf(peer) == request.remote_port)
      return descriptor;
  }
  return -1;
}

// Shut down, the client sees the connection closed before any answer; what the library writes
// after that goes nowhere.
void ShutDownConnection(int descriptor) {
  if (descriptor >= 0) shutdown(descriptor, SHUT_RDWR);
}

// The client has closed its end (given up, abandoned the request).
bool ClientLeft(int descriptor) {
  if (descriptor < 0) return true;
  pollfd entry{descriptor, POLLRDHUP, 0};
  return poll(&entry, 1, 0) > 0 && (entry.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

}  // namespace

struct TestHttpServer::State {
  httplib::Server Server;
  std::thread Listener;
  int Port = 0;

  mutable std::mutex Lock;
  // Signalled when a request arrives or is held, when held ones are released, and at the stop.
  mutable std::condition_variable Changed;
  std::map<std::string, Responder, std::less<>> Scripts;
  Reply Others{Mode::Normal, 404, "no answer scripted", "text/plain; charset=utf-8", {}};
  std::chrono::milliseconds TrickleInterval{200};
  std::vector<Received> Log;
  size_t Held = 0;
  uint64_t Releases = 0;
  bool Stopping = false;

  void Handle(const httplib::Request& request, httplib::Response& response);
  void Hold(const httplib::Request& request);
  void Trickle(httplib::Response& response, const Reply& reply);
};

void TestHttpServer::State::Handle(const httplib::Request& request, httplib::Response& response) {
  Received got{request.method, request.path, request.target, request.body,
               request.get_header_value("Content-Type")};
  Responder responder;
  Reply reply;
  {
    std::lock_guard guard(Lock);
    Log.push_back(got);
    auto it = Scripts.find(request.path);
    if (it != Scripts.end())
      responder = it->second;
    else
      reply = Others;
  }
  Changed.notify_all();
  // Outside the lock: a responder may script the server again.
  if (responder) reply = responder(got);

  for (const auto& [name, value] : reply.Headers) response.set_header(name, value);
  auto answer = [&](int status, std::string_view fallback) {
    response.status = status;
    response.set_content(reply.Body.empty() ? std::string(fallback) : reply.Body,
                         reply.ContentType.c_str());
  };
  switch (reply.Kind) {
    case Mode::Normal:
      answer(reply.Status, "");
      break;
    case Mode::ServerError:
      answer(500, "Internal Server Error");
      break;
    case Mode::NotFound:
      answer(404, "Not Found");
      break;
    case Mode::BadRequest:
      answer(400, "Bad Request");
      break;
    case Mode::GarbageJson:
      response.status = 200;
      response.set_content("{\"ID\": \"7\", \"DeviceID\": [tru", "application/json");
      break;
    case Mode::WrongCaseValid:
      response.status = 200;
      response.set_content("Valid", "text/plain");
      break;
    case Mode::ValidWithNewline:
      response.status = 200;
      response.set_content("valid\n", "text/plain");
      break;
    case Mode::NeverAnswer:
      Hold(request);
      break;
    case Mode::SlowTrickle:
      Trickle(response, reply);
      break;
    case Mode::CloseAtOnce:
      ShutDownConnection(FindConnection(request));
      break;
  }
}

void TestHttpServer::State::Hold(const httplib::Request& request) {
  const int connection = FindConnection(request);
  {
    std::unique_lock lock(Lock);
    ++Held;
    Changed.notify_all();
    const uint64_t releases = Releases;
    // A client that gave up frees the server's thread, so held requests do not pile up.
    while (!Changed.wait_for(lock, std::chrono::milliseconds(20),
                             [&] { return Stopping || Releases != releases; }))
      if (ClientLeft(connection)) break;
    --Held;
  }
  Changed.notify_all();
  ShutDownConnection(connection);
}

void TestHttpServer::State::Trickle(httplib::Response& response, const Reply& reply) {
  auto body = std::make_shared<std::string>(reply.Body.empty() ? "valid" : reply.Body);
  response.status = reply.Status;
  response.set_content_provider(body->size(), reply.ContentType.c_str(),
                                [this, body](size_t offset, size_t, httplib::DataSink& sink) {
                                  std::chrono::milliseconds interval;
                                  {
                                    std::unique_lock lock(Lock);
                                    interval = TrickleInterval;
                                    // Stopping ends the answer where it is.
                                    if (Changed.wait_for(lock, interval, [&] { return Stopping; }))
                                      return false;
                                  }
                                  return sink.write(body->data() + offset, 1);
                                });
}

TestHttpServer::TestHttpServer() : Impl(std::make_unique<State>()) {
  State& state = *Impl;
  auto handler = [&state](const httplib::Request& request, httplib::Response& response) {
    state.Handle(request, response);
  };
  state.Server.Get(".*", handler);
  state.Server.Post(".*", handler);
  state.Server.Put(".*", handler);
  state.Server.Delete(".*", handler);
  // One request per connection: an idle kept-alive connection would hold a server thread for
  // seconds after the stop.
  state.Server.set_keep_alive_max_count(1);
  state.Port = state.Server.bind_to_any_port("127.0.0.1");
  if (state.Port <= 0) throw std::runtime_error("the test server found no loopback port");
  state.Listener = std::thread([&state] {
    // A client that gives up (a time-out, an abandoned request) leaves the server writing to a
    // closed connection; that must fail the write, not raise SIGPIPE in the test process. The
    // library's worker threads are made from this one and share its mask.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    state.Server.listen_after_bind();
  });
  // Until it runs, a stop would be missed and the destructor would wait for ever.
  while (!state.Server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestHttpServer::~TestHttpServer() {
  {
    std::lock_guard guard(Impl->Lock);
    Impl->Stopping = true;
  }
  Impl->Changed.notify_all();
  Impl->Server.stop();
  if (Impl->Listener.joinable()) Impl->Listener.join();
}

int TestHttpServer::Port() const {
  return Impl->Port;
}

std::string TestHttpServer::BaseAddress() const {
  return "http://127.0.0.1:" + std::to_string(Impl->Port);
}

std::string TestHttpServer::Address(std::string_view path) const {
  return BaseAddress() + std::string(path);
}

void TestHttpServer::Answer(std::string path, Reply reply) {
  Answer(std::move(path), [reply](const Received&) { return reply; });
}

void TestHttpServer::Answer(std::string path, Mode mode) {
  Reply reply;
  reply.Kind = mode;
  Answer(std::move(path), std::move(reply));
}

void TestHttpServer::Answer(std::string path, Responder responder) {
  std::lock_guard guard(Impl->Lock);
  Impl->Scripts[std::move(path)] = std::move(responder);
}

void TestHttpServer::AnswerOthers(Reply reply) {
  std::lock_guard guard(Impl->Lock);
  Impl->Others = std::move(reply);
}

void TestHttpServer::SetTrickleInterval(std::chrono::milliseconds interval) {
  std::lock_guard guard(Impl->Lock);
  Impl->TrickleInterval = interval;
}

std::vector<TestHttpServer::Received> TestHttpServer::Requests() const {
  std::lock_guard guard(Impl->Lock);
  return Impl->Log;
}

size_t TestHttpServer::RequestCount(std::string_view path) const {
  std::lock_guard guard(Impl->Lock);
  size_t count = 0;
  for (const Received& request : Impl->Log)
    if (request.Path == path) ++count;
  return count;
}

size_t TestHttpServer::HeldCount() const {
  std::lock_guard guard(Impl->Lock);
  return Impl->Held;
}

bool TestHttpServer::WaitUntilHeld(size_t count, std::chrono::milliseconds limit) const {
  std::unique_lock lock(Impl->Lock);
  return Impl->Changed.wait_for(lock, limit, [&] { return Impl->Held >= count; });
}

bool TestHttpServer::WaitForRequests(size_t count, std::chrono::milliseconds limit) const {
  std::unique_lock lock(Impl->Lock);
  return Impl->Changed.wait_for(lock, limit, [&] { return Impl->Log.size() >= count; });
}

void TestHttpServer::ReleaseHeld() {
  {
    std::lock_guard guard(Impl->Lock);
    ++Impl->Releases;
  }
  Impl->Changed.notify_all();
}

}  // namespace testing_support
