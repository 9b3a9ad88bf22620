// A mutation loop of our own for the fuzz targets, for compilers without libFuzzer. It takes
// the same arguments as a libFuzzer binary (seed folders or files, -runs=N,
// -max_total_time=SECONDS, -seed=N, -max_len=N, -timeout=SECONDS) and mutates the seeds blindly:
// byte flips, insertions, deletions, splices of two seeds and repeated nesting. Every seed is
// run unchanged first. When an input crashes or hangs, it is written to crash-INPUT (or
// timeout-INPUT) in the working folder before the process dies, so it can be run again by
// naming the file.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzTarget.h"

// Under AddressSanitizer a fault ends the process without a signal; its death callback saves
// the input instead.
#if defined(__SANITIZE_ADDRESS__)
#define TOLVARIS_HAS_SANITIZER_INTERFACE 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOLVARIS_HAS_SANITIZER_INTERFACE 1
#endif
#endif
#ifdef TOLVARIS_HAS_SANITIZER_INTERFACE
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

// The input being run, for the handlers that save it when the process dies. Plain storage:
// a signal handler may only read it.
std::vector<uint8_t> Current;
const char* DeathFile = "crash-input";

void SaveCurrent(const char* file) {
  int fd = open(file, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  size_t written = 0;
  while (written < Current.size()) {
    ssize_t n = write(fd, Current.data() + written, Current.size() - written);
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  close(fd);
  const char note[] = "\nthe input was written to ";
  (void)!write(2, note, sizeof note - 1);
  (void)!write(2, file, strlen(file));
  (void)!write(2, "\n", 1);
}

#ifdef TOLVARIS_HAS_SANITIZER_INTERFACE
void OnDeath() {
  SaveCurrent(DeathFile);
}
#endif

void OnSignal(int signal) {
  SaveCurrent(signal == SIGALRM ? "timeout-input" : DeathFile);
  ::signal(SIGABRT, SIG_DFL);
  ::signal(signal, SIG_DFL);
  raise(signal == SIGALRM ? SIGABRT : signal);
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string bytes = text.str();
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Tokens that reach the corners of JSON and script parsing.
const std::vector<std::string_view> kTokens = {
    "[",
    "]",
    "{",
    "}",
    "\"",
    ",",
    ":",
    "\\",
    "\\u0000",
    "\\ud800",
    "null",
    "true",
    "-",
    "1e999",
    "-1e999",
    "1e308",
    "3.4e39",
    "18446744073709551616",
    "-9223372036854775809",
    "0.0000001",
    "\"type\"",
    "\"id\"",
    "\"assets\"",
    "\"template\"",
    "\"children\"",
    "\"components\"",
    "//",
    "\n",
    "\r\n",
    "\t",
    " ",
    "\xff",
    "\xc3\x28",
    "s",
    "1e30s",
    "frames",
};

class Mutator {
 public:
  explicit Mutator(uint64_t seed) : Random(seed) {}

  size_t Below(size_t bound) {
    return bound == 0 ? 0 : std::uniform_int_distribution<size_t>(0, bound - 1)(Random);
  }

  std::vector<uint8_t> Mutate(const std::vector<uint8_t>& input,
                              const std::vector<std::vector<uint8_t>>& pool, size_t maxLength) {
    std::vector<uint8_t> out = input;
    size_t rounds = 1 + Below(4);
    for (size_t r = 0; r < rounds; ++r) {
      switch (Below(7)) {
        case 0:  // flip a bit
          if (!out.empty()) out[Below(out.size())] ^= static_cast<uint8_t>(1u << Below(8));
          break;
        case 1:  // a random byte
          if (!out.empty()) out[Below(out.size())] = static_cast<uint8_t>(Below(256));
          break;
        case 2: {  // insert random bytes
          size_t at = Below(out.size() + 1);
          size_t count = 1 + Below(8);
          for (size_t i = 0; i < count; ++i)
            out.insert(out.begin() + static_cast<std::ptrdiff_t>(at),
                       static_cast<uint8_t>(Below(256)));
          break;
        }
        case 3: {  // delete a range
          if (out.empty()) break;
          size_t at = Below(out.size());
          size_t count = 1 + Below(std::min<size_t>(out.size() - at, 64));
          out.erase(out.begin() + static_cast<std::ptrdiff_t>(at),
                    out.begin() + static_cast<std::ptrdiff_t>(at + count));
          break;
        }
        case 4: {  // insert a token
          std::string_view token = kTokens[Below(kTokens.size())];
          size_t at = Below(out.size() + 1);
          out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), token.begin(), token.end());
          break;
        }
        case 5: {  // splice: a piece of another seed over a piece of this one
          const std::vector<uint8_t>& other = pool[Below(pool.size())];
          if (other.empty()) break;
          size_t from = Below(other.size());
          size_t count = 1 + Below(std::min<size_t>(other.size() - from, 512));
          size_t at = Below(out.size() + 1);
          size_t cut = std::min(out.size() - at, Below(count + 1));
          out.erase(out.begin() + static_cast<std::ptrdiff_t>(at),
                    out.begin() + static_cast<std::ptrdiff_t>(at + cut));
          out.insert(out.begin() + static_cast<std::ptrdiff_t>(at),
                     other.begin() + static_cast<std::ptrdiff_t>(from),
                     other.begin() + static_cast<std::ptrdiff_t>(from + count));
          break;
        }
        case 6: {  // nest: wrap a stretch in many brackets, or open many and never close
          size_t depth = 1 + Below(Below(2) ? 64 : 4096);
          bool objects = Below(2) == 0;
          bool closed = Below(2) == 0;
          size_t at = Below(out.size() + 1);
          std::string open;
          std::string close;
          for (size_t i = 0; i < depth; ++i) {
            open += objects ? "{\"a\":" : "[";
            if (closed) close += objects ? "}" : "]";
          }
          size_t end = at + Below(std::min<size_t>(out.size() - at, 32) + 1);
          out.insert(out.begin() + static_cast<std::ptrdiff_t>(end), close.begin(), close.end());
          out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), open.begin(), open.end());
          break;
        }
      }
    }
    if (out.size() > maxLength) out.resize(maxLength);
    return out;
  }

 private:
  std::mt19937_64 Random;
};

bool Option(std::string_view argument, std::string_view name, long long& value) {
  if (!argument.starts_with(name)) return false;
  value = std::atoll(std::string(argument.substr(name.size())).c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  long long runs = -1;
  long long seconds = 0;
  long long seed = static_cast<long long>(std::random_device{}());
  long long maxLength = 1 << 20;
  long long timeout = 20;
  std::vector<std::filesystem::path> inputs;
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i];
    if (Option(argument, "-runs=", runs) || Option(argument, "-max_total_time=", seconds) ||
        Option(argument, "-seed=", seed) || Option(argument, "-max_len=", maxLength) ||
        Option(argument, "-timeout=", timeout))
      continue;
    if (argument.starts_with('-')) continue;  // libFuzzer options this loop does not use
    inputs.emplace_back(argument);
  }
  LLVMFuzzerInitialize(&argc, &argv);

#ifdef TOLVARIS_HAS_SANITIZER_INTERFACE
  __sanitizer_set_death_callback(OnDeath);
#endif
  for (int signal : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL, SIGALRM}) ::signal(signal, OnSignal);

  std::vector<std::vector<uint8_t>> pool;
  bool onlyFiles = true;
  for (const auto& input : inputs) {
    if (std::filesystem::is_directory(input)) {
      onlyFiles = false;
      for (const auto& entry : std::filesystem::recursive_directory_iterator(input))
        if (entry.is_regular_file()) pool.push_back(ReadFile(entry.path()));
    } else {
      pool.push_back(ReadFile(input));
    }
  }
  if (pool.empty()) pool.emplace_back();

  auto run = [&](const std::vector<uint8_t>& input) {
    Current = input;
    alarm(static_cast<unsigned>(timeout));
    LLVMFuzzerTestOneInput(Current.data(), Current.size());
    alarm(0);
  };
  // Every seed as it is first; named files alone are only run (a crash found earlier, say).
  for (const auto& input : pool) run(input);
  if (onlyFiles && runs < 0 && seconds == 0) {
    std::cout << "ran " << pool.size() << " input(s)\n";
    return 0;
  }

  std::cout << "mutating " << pool.size() << " seed(s) with -seed=" << seed << "\n";
  Mutator mutator(static_cast<uint64_t>(seed));
  auto start = std::chrono::steady_clock::now();
  long long done = 0;
  while (runs < 0 || done < runs) {
    if (seconds > 0 && std::chrono::steady_clock::now() - start >= std::chrono::seconds(seconds))
      break;
    const std::vector<uint8_t>& base = pool[mutator.Below(pool.size())];
    run(mutator.Mutate(base, pool, static_cast<size_t>(maxLength)));
    ++done;
  }
  double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout << "done: " << done << " mutated input(s) in " << elapsed << " s, no crash\n";
  return 0;
}
