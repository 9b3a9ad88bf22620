#include "engine/WebRequests.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "engine/Log.h"

namespace engine {

namespace {

// A game answer is a few kilobytes; anything past this is a fault, not something to hold.
constexpr size_t kMaxAnswerBytes = 4 * 1024 * 1024;
constexpr long kMaxRedirects = 5;
// The worker wakes at least this often even when curl has nothing due (it is also woken at
// once by every new request, abandon and shut-down).
constexpr int kIdlePollMilliseconds = 1000;

// curl_global_init must run once per process before any other curl call and is not safe to
// race; a function-local static is initialised exactly once even with engines side by side.
bool InitializeCurl() {
  static const bool initialized = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return initialized;
}

std::string Lowercase(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The host of "scheme://user@host:port/path?query", without brackets for IPv6; empty when the
// address has none.
std::string HostOf(std::string_view address) {
  size_t start = address.find("://");
  start = start == std::string_view::npos ? 0 : start + 3;
  std::string_view authority = address.substr(start);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  if (size_t at = authority.rfind('@'); at != std::string_view::npos)
    authority = authority.substr(at + 1);
  if (!authority.empty() && authority.front() == '[') {
    size_t close = authority.find(']');
    return close == std::string_view::npos ? std::string()
                                           : Lowercase(authority.substr(1, close - 1));
  }
  return Lowercase(authority.substr(0, authority.find(':')));
}

bool IsLoopbackHost(const std::string& host) {
  if (host == "localhost" || (host.size() > 10 && host.ends_with(".localhost"))) return true;
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) {
    if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
    return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
  }
  return false;
}

bool HasNetworkInterface() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool found = false;
  for (ifaddrs* entry = list; entry != nullptr && !found; entry = entry->ifa_next) {
    if (entry->ifa_addr == nullptr) continue;
    const int family = entry->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    const unsigned flags = entry->ifa_flags;
    found = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return found;
}

WebResponse FailedResponse(std::string errorText) {
  WebResponse response;
  response.ErrorText = std::move(errorText);
  return response;
}

}  // namespace

struct WebRequests::Worker {
  // One transfer on the worker thread; its buffers live as long as curl may touch them.
  struct Transfer {
    uint64_t Id = 0;
    CURL* Easy = nullptr;
    curl_slist* HeaderList = nullptr;
    std::string Sent;
    std::string Received;
    std::string StatusLine;
    bool TooLarge = false;
    char ErrorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer() {
      if (Easy != nullptr) curl_easy_cleanup(Easy);
      curl_slist_free_all(HeaderList);
    }
  };

  // Main thread only.
  struct Entry {
    bool Done = false;
    WebResponse Response;
  };
  std::unordered_map<uint64_t, Entry> Requests;
  uint64_t NextId = 1;
  double TimeoutScale = 1.0;

  // Shared between the threads, under Lock.
  std::mutex Lock;
  std::vector<std::pair<uint64_t, WebRequest>> Queued;
  std::vector<uint64_t> Abandoned;
  std::vector<std::pair<uint64_t, WebResponse>> Finished;
  bool Stopping = false;

  // Made and cleaned up on the main thread, used by the worker in between; curl_multi_wakeup
  // is the one call allowed from another thread.
  CURLM* Multi = nullptr;
  std::thread Thread;

  // Worker thread only.
  std::unordered_map<uint64_t, std::unique_ptr<Transfer>> Running;

  void Wake() {
    if (Multi != nullptr) curl_multi_wakeup(Multi);
  }

  void Publish(uint64_t id, WebResponse response) {
    std::lock_guard guard(Lock);
    Finished.emplace_back(id, std::move(response));
  }

  static size_t ReceiveBody(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (transfer.Received.size() + bytes > kMaxAnswerBytes) {
      transfer.TooLarge = true;
      return 0;  // anything but `bytes` stops the transfer
    }
    transfer.Received.append(data, bytes);
    return bytes;
  }

  static size_t ReceiveHeader(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    std::string_view line(data, bytes);
    // The last status line wins: a redirect or "100 Continue" comes before the final one.
    if (line.starts_with("HTTP/")) {
      while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
      transfer.StatusLine = line;
    }
    return bytes;
  }

  void Start(uint64_t id, WebRequest request) {
    auto transfer = std::make_unique<Transfer>();
    transfer->Id = id;
    transfer->Easy = curl_easy_init();
    if (transfer->Easy == nullptr) {
      Publish(id, FailedResponse("the request could not be made"));
      return;
    }
    CURL* easy = transfer->Easy;
    transfer->Sent = std::move(request.Body);
    curl_easy_setopt(easy, CURLOPT_URL, request.Address.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->ErrorBuffer);
    // Signals are process-wide; a worker thread must not use them for its time-outs.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    const double seconds = std::isfinite(request.TimeoutSeconds) ? request.TimeoutSeconds : 0.0;
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                     static_cast<long>(std::max(1.0, std::round(seconds * 1000.0))));
    // Only the web: a redirect to a file or another scheme is refused.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxAnswerBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Worker::ReceiveBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Worker::ReceiveHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
#if LIBCURL_VERSION_NUM >= 0x075700
    // Stopping a transfer that is still looking up its host does not wait for the lookup.
    curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
#endif
    if (request.Method == "GET") {
      curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
      if (request.Method != "POST")
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.Method.c_str());
      curl_easy_setopt(easy, CURLOPT_POST, 1L);
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->Sent.data());
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                       static_cast<curl_off_t>(transfer->Sent.size()));
    }
    for (const auto& [name, value] : request.Headers)
      transfer->HeaderList = curl_slist_append(transfer->HeaderList, (name + ": " + value).c_str());
    // Without this curl asks a large body to wait for "100 Continue", which some servers never
    // send.
    transfer->HeaderList = curl_slist_append(transfer->HeaderList, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->HeaderList);

    if (curl_multi_add_handle(Multi, easy) != CURLM_OK) {
      Publish(id, FailedResponse("the request could not be started"));
      return;
    }
    Running.emplace(id, std::move(transfer));
  }

  void Stop(uint64_t id) {
    auto it = Running.find(id);
    if (it == Running.end()) return;
    curl_multi_remove_handle(Multi, it->second->Easy);
    Running.erase(it);
  }

  static WebResponse Outcome(Transfer& transfer, CURLcode code) {
    if (code != CURLE_OK) {
      // No whole answer came: nothing of a partial one is kept, and there is no status to show.
      if (transfer.TooLarge || code == CURLE_FILESIZE_EXCEEDED)
        return FailedResponse("the answer is larger than " + std::to_string(kMaxAnswerBytes) +
                              " bytes");
      return FailedResponse(transfer.ErrorBuffer[0] != '\0'
                                ? std::string(transfer.ErrorBuffer)
                                : std::string(curl_easy_strerror(code)));
    }
    long status = 0;
    curl_easy_getinfo(transfer.Easy, CURLINFO_RESPONSE_CODE, &status);
    WebResponse response;
    response.Status = static_cast<int32_t>(status);
    response.Body = std::move(transfer.Received);
    if (status >= 400)
      response.ErrorText =
          transfer.StatusLine.empty() ? "HTTP " + std::to_string(status) : transfer.StatusLine;
    else
      response.Succeeded = true;
    return response;
  }

  void CollectFinished() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(Multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      void* pointer = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &pointer);
      auto* transfer = static_cast<Transfer*>(pointer);
      if (transfer == nullptr) continue;
      const uint64_t id = transfer->Id;
      Publish(id, Outcome(*transfer, message->data.result));
      Stop(id);
    }
  }

  void Run() {
    for (;;) {
      std::vector<std::pair<uint64_t, WebRequest>> queued;
      std::vector<uint64_t> abandoned;
      {
        std::lock_guard guard(Lock);
        if (Stopping) break;
        queued.swap(Queued);
        abandoned.swap(Abandoned);
      }
      for (auto& [id, request] : queued) Start(id, std::move(request));
      for (uint64_t id : abandoned) Stop(id);
      int active = 0;
      curl_multi_perform(Multi, &active);
      CollectFinished();
      curl_multi_poll(Multi, nullptr, 0, kIdlePollMilliseconds, nullptr);
    }
    for (auto& [id, transfer] : Running) curl_multi_remove_handle(Multi, transfer->Easy);
    Running.clear();
  }
};

WebRequests::WebRequests(Engine&) : Impl(std::make_unique<Worker>()) {
  if (!InitializeCurl()) {
    Log::Error("Web requests are unavailable: curl could not be initialised");
    return;
  }
  Impl->Multi = curl_multi_init();
  if (Impl->Multi == nullptr) {
    Log::Error("Web requests are unavailable: curl could not make its transfer set");
    return;
  }
  Impl->Thread = std::thread([worker = Impl.get()] { worker->Run(); });
}

WebRequests::~WebRequests() {
  {
    std::lock_guard guard(Impl->Lock);
    Impl->Stopping = true;
  }
  Impl->Wake();
  if (Impl->Thread.joinable()) Impl->Thread.join();
  if (Impl->Multi != nullptr) curl_multi_cleanup(Impl->Multi);
}

WebRequestHandle WebRequests::Send(WebRequest request) {
  const uint64_t id = Impl->NextId++;
  Impl->Requests.emplace(id, Worker::Entry{});
  request.TimeoutSeconds *= Impl->TimeoutScale;
  {
    std::lock_guard guard(Impl->Lock);
    if (Impl->Thread.joinable())
      Impl->Queued.emplace_back(id, std::move(request));
    else
      Impl->Finished.emplace_back(id, FailedResponse("web requests are unavailable"));
  }
  Impl->Wake();
  return WebRequestHandle{id};
}

WebRequestHandle WebRequests::Get(std::string address, double timeoutSeconds) {
  WebRequest request;
  request.Method = "GET";
  request.Address = std::move(address);
  request.TimeoutSeconds = timeoutSeconds;
  return Send(std::move(request));
}

WebRequestHandle WebRequests::Post(std::string address, std::string body, std::string contentType,
                                   double timeoutSeconds) {
  WebRequest request;
  request.Method = "POST";
  request.Address = std::move(address);
  request.Body = std::move(body);
  request.Headers.emplace_back("Content-Type", std::move(contentType));
  request.TimeoutSeconds = timeoutSeconds;
  return Send(std::move(request));
}

bool WebRequests::IsDone(WebRequestHandle request) const {
  auto it = Impl->Requests.find(request.Id);
  return it != Impl->Requests.end() && it->second.Done;
}

std::optional<WebResponse> WebRequests::Take(WebRequestHandle request) {
  auto it = Impl->Requests.find(request.Id);
  if (it == Impl->Requests.end() || !it->second.Done) return std::nullopt;
  WebResponse response = std::move(it->second.Response);
  Impl->Requests.erase(it);
  return response;
}

void WebRequests::Abandon(WebRequestHandle request) {
  auto it = Impl->Requests.find(request.Id);
  if (it == Impl->Requests.end()) return;
  const bool running = !it->second.Done;
  Impl->Requests.erase(it);
  if (!running) return;
  {
    std::lock_guard guard(Impl->Lock);
    Impl->Abandoned.push_back(request.Id);
  }
  Impl->Wake();
}

bool WebRequests::HoldsSimulatedTime() const {
  // Only requests still on the wire: one answered but not yet taken must not stop the clock.
  for (const auto& [id, entry] : Impl->Requests)
    if (!entry.Done) return true;
  return false;
}

size_t WebRequests::Outstanding() const {
  return Impl->Requests.size();
}

bool WebRequests::IsNetworkReachable(std::string_view address) const {
  return IsLoopbackAddress(address) || HasNetworkInterface();
}

bool WebRequests::IsLoopbackAddress(std::string_view address) {
  return IsLoopbackHost(HostOf(address));
}

void WebRequests::SetTimeoutScale(double scale) {
  Impl->TimeoutScale = scale > 0.0 && std::isfinite(scale) ? scale : 1.0;
}

void WebRequests::BeginFrame() {
  std::vector<std::pair<uint64_t, WebResponse>> finished;
  {
    std::lock_guard guard(Impl->Lock);
    finished.swap(Impl->Finished);
  }
  // An abandoned request's answer finds no entry and is dropped here.
  for (auto& [id, response] : finished) {
    auto it = Impl->Requests.find(id);
    if (it == Impl->Requests.end()) continue;
    it->second.Done = true;
    it->second.Response = std::move(response);
  }
}

void WaitForWebRequest::await_suspend(Routine::Handle handle) const {
  WaitUntil wait{[&web = Web, request = Request] { return web.IsDone(request); }};
  wait.await_suspend(handle);
}

}  // namespace engine
