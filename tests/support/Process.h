#pragma once

// Runs a shell command for the tests that play the executable or a tool, and collects what it
// printed and its exit code.

#include <string>

namespace testing_support {

struct ProcessResult {
  int ExitCode = -1;
  std::string Output;
};

// `text` quoted for the shell, single quotes inside it included.
std::string ShellQuote(const std::string& text);
ProcessResult RunCommand(const std::string& command);

}  // namespace testing_support
