/*
 * Runs a command through popen, gathering its standard output to the end before pclose asks for
 * the status; standard error is not captured.
 */
#include "support/Process.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace testing_support {

std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  // Closes the string, adds an escaped quote and reopens it: a'b becomes 'a'\''b'.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

ProcessResult RunCommand(const std::string& command) {
  ProcessResult run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 4096> buffer{};
  size_t read = 0;
  while ((read = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    run.Output.append(buffer.data(), read);
  int status = pclose(pipe);
  // A shell ended by a signal has no exit code and gives -1.
  run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace testing_support
