/*
 * Checks an address, then starts the opener program with it or, headless, only logs and records
 * it. OpenAddress keeps the process id of each opener it starts; EndFrame, which the destructor
 * also runs, polls those ids without blocking and drops the finished ones.
 */
#include "engine/WebBrowser.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/Log.h"

namespace engine {

namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

WebBrowser::WebBrowser(Engine& engine) : Launching(!engine.IsHeadless()) {}

WebBrowser::~WebBrowser() {
  EndFrame();
}

bool WebBrowser::IsWebAddress(std::string_view address) {
  std::string_view rest;
  if (StartsWithIgnoringCase(address, "https://"))
    rest = address.substr(8);
  else if (StartsWithIgnoringCase(address, "http://"))
    rest = address.substr(7);
  else
    return false;
  // A host must follow; spaces and control characters have no place in an address.
  if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#')
    return false;
  // The unsigned cast keeps UTF-8 bytes above 0x7F from turning negative where char is signed and
  // counting as control characters.
  return std::none_of(address.begin(), address.end(), [](char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7F;
  });
}

bool WebBrowser::OpenAddress(std::string_view address) {
  if (!IsWebAddress(address)) {
    Log::Warning("Not opened in the browser: '" + std::string(address) +
                 "' is not an http or https address");
    return false;
  }
  std::string page(address);
  if (!Launching) {
    Log::Info("Would open in the browser (headless): " + page);
    OpenedAddresses.push_back(std::move(page));
    return true;
  }
  // Started directly, not through a shell, so nothing in the address is ever run.
  std::string program = Opener;
  // The argument array takes writable, null-terminated strings, hence the local copies.
  char* arguments[] = {program.data(), page.data(), nullptr};
  pid_t child = 0;
  int failed = posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments, environ);
  // posix_spawnp returns the error number itself, so the text comes from the result and not from
  // errno.
  if (failed != 0) {
    Log::Warning("Could not open the browser with " + program + ": " + std::strerror(failed));
    return false;
  }
  Running.push_back(child);
  Log::Info("Opened in the browser: " + page);
  OpenedAddresses.push_back(std::move(page));
  return true;
}

void WebBrowser::EndFrame() {
  std::erase_if(Running, [](pid_t child) {
    int status = 0;
    pid_t done = waitpid(child, &status, WNOHANG);
    // waitpid gives 0 while the opener still runs, which keeps its id. ECHILD means there is no
    // such child left to collect, so that id is dropped too.
    return done == child || (done < 0 && errno == ECHILD);
  });
}

}  // namespace engine
