#pragma once

// Sets an environment variable for the lifetime of the object (SDL reads its drivers there),
// then puts back what was there.

#include <cstdlib>
#include <optional>
#include <string>

class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : Name(name) {
    if (const char* old = std::getenv(name)) Previous = old;
    setenv(name, value, 1);
  }
  ~ScopedEnvironment() {
    if (Previous)
      setenv(Name.c_str(), Previous->c_str(), 1);
    else
      unsetenv(Name.c_str());
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string Name;
  std::optional<std::string> Previous;
};
