#pragma once

// One JSON line per request: when, the method, the call's name, its path, the status and how
// long the answer took. The path of a code check is never written (it holds the code), nor that
// of an address no call matched; bodies (which hold phone numbers) never are.

#include <cstdint>
#include <fstream>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace server {

struct AccessEntry {
  std::string_view Method;
  std::string_view Call;
  std::string_view Path;  // empty: left out
  int32_t Status = 0;
  double Milliseconds = 0.0;
};

class AccessLog {
 public:
  // "-" writes to standard output, "" nowhere, anything else appends to that file.
  explicit AccessLog(const std::string& where);
  void Write(const AccessEntry& entry);
  bool IsOn() const { return Out != nullptr; }

 private:
  std::unique_ptr<std::ofstream> File;
  std::ostream* Out = nullptr;
  std::mutex Mutex;
};

}  // namespace server
