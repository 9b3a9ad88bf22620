#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"

namespace engine {

// Opens a web page in the player's browser. In a window the desktop's opener ("xdg-open") is
// started directly, without a shell, with the address as its one argument, and is not waited
// for; headless the request is only logged, so tests and scripted runs never start a browser.
// Only http and https addresses are opened: anything else (a file, a command, a scheme the
// desktop might hand to another program) is refused with a warning.
class WebBrowser : public EngineService {
 public:
  explicit WebBrowser(Engine& engine);
  ~WebBrowser() override;

  // True when the address was handed to the opener (headless: logged as it would have been).
  bool OpenAddress(std::string_view address);
  // "http://" or "https://" (any case), a host, and no spaces or control characters.
  static bool IsWebAddress(std::string_view address);

  // Every address accepted so far, in order.
  const std::vector<std::string>& Opened() const { return OpenedAddresses; }
  // Whether addresses are handed to a program (a window) or only logged (headless).
  bool Launches() const { return Launching; }
  // The program started with the address; found on PATH when it has no folder.
  std::string Opener = "xdg-open";

  // Collects openers that have finished, so none is left as a zombie.
  void EndFrame() override;

 private:
  bool Launching = false;
  std::vector<std::string> OpenedAddresses;
  std::vector<pid_t> Running;
};

}  // namespace engine
