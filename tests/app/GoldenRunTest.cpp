// Whole-game regression runs: each run of tests/golden/runs.json plays the executable headless on
// a fresh save with a fixed seed, and the save it leaves (as `tolvaris prefs` prints it) and its
// log must equal the stored expectation, once values that differ from run to run are normalised.
// `bash scripts/refresh-golden.sh` stores what the game does now as the new expectation.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/Reflection.h"
#include "support/GameFixture.h"
#include "support/Process.h"

namespace {

using testing_support::TempFolder;
namespace fs = std::filesystem;

fs::path GoldenFolder() {
  return testing_support::SourceAssets().parent_path() / "tests/golden";
}

struct GoldenRun {
  std::string Name;
  // Relative to the source tree; played from a copy at the same relative path of the run's
  // working folder, so the log names it as written here.
  std::string Script;
  uint64_t Seed = 1;
  std::vector<std::string> Arguments;
  int ExitCode = 0;
  // Set when runs.json cannot be read: the one test reports it.
  std::string Fault;
};

// Test names and failures show the run by its name.
void PrintTo(const GoldenRun& run, std::ostream* out) {
  *out << run.Name;
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

std::vector<GoldenRun> ReadRuns() {
  const fs::path file = GoldenFolder() / "runs.json";
  std::vector<GoldenRun> runs;
  try {
    engine::Json list = engine::Json::parse(ReadFile(file)).at("runs");
    for (const engine::Json& entry : list) {
      GoldenRun run;
      run.Name = entry.at("name").get<std::string>();
      run.Script = entry.value("script", "");
      run.Seed = entry.value("seed", uint64_t{1});
      run.Arguments = entry.value("arguments", std::vector<std::string>{});
      run.ExitCode = entry.value("exit", 0);
      runs.push_back(std::move(run));
    }
  } catch (const std::exception& error) {
    GoldenRun unreadable;
    unreadable.Name = "runs_json";
    unreadable.Fault = file.string() + ": " + error.what();
    runs = {unreadable};
  }
  return runs;
}

using testing_support::ProcessResult;
using testing_support::RunCommand;

std::string Quote(const std::string& text) {
  return testing_support::ShellQuote(text);
}

// The script with each screenshot replaced by the one frame it takes: the game plays exactly
// as with pictures, and nothing is written outside the run's folders. Lines keep their numbers.
std::string WithoutScreenshots(const std::string& script) {
  static const std::regex screenshot(R"(^([ \t]*)screenshot[ \t].*$)");
  std::string out;
  std::istringstream lines(script);
  for (std::string line; std::getline(lines, line);)
    out += std::regex_replace(line, screenshot, "$1wait 1 frame") + "\n";
  return out;
}

// Values that differ from one run or machine to the next: the run's folders, dates and clock
// times, and real durations. The simulated clock makes game time itself repeatable.
std::string NormaliseLog(std::string log, const fs::path& work, const fs::path& save) {
  auto replaceAll = [&](const std::string& from, const std::string& to) {
    if (from.empty()) return;
    for (size_t at = log.find(from); at != std::string::npos; at = log.find(from, at + to.size()))
      log.replace(at, from.size(), to);
  };
  replaceAll(save.string(), "<save>");
  replaceAll(work.string(), "<work>");
  replaceAll(testing_support::SourceAssets().parent_path().string(), "<source>");
  replaceAll(fs::temp_directory_path().string(), "<tmp>");
  static const std::pair<std::regex, const char*> kRules[] = {
      {std::regex(R"(\d{4}-\d{2}-\d{2}[T ]\d{2}:\d{2}(:\d{2}(\.\d+)?)?(Z|[+-]\d{2}:?\d{2})?)"),
       "<date-time>"},
      {std::regex(R"(\b\d{4}-\d{2}-\d{2}\b)"), "<date>"},
      {std::regex(R"(\b\d{1,2}:\d{2}:\d{2}(\.\d+)?\b)"), "<time>"},
      {std::regex(R"(\b\d+(\.\d+)?\s?(ms|us|µs|ns)\b)"), "<duration>"},
  };
  for (const auto& [pattern, replacement] : kRules)
    log = std::regex_replace(log, pattern, replacement);
  return log;
}

// The save as `tolvaris prefs` prints it, with floats to seven significant digits (a float's
// own precision), so the last bits of a widened float cannot differ between builds.
std::string NormaliseSave(const std::string& printed) {
  engine::Json rows = engine::Json::parse(printed);
  for (engine::Json& row : rows)
    if (row.value("type", "") == "float" && row["value"].is_number()) {
      char text[32];
      std::snprintf(text, sizeof text, "%.7g", row["value"].get<double>());
      row["value"] = std::strtod(text, nullptr);
    }
  return rows.dump(2) + "\n";
}

// "diff -u" of the expectation and what the run gave, labelled with the expectation's path.
std::string Difference(const fs::path& expected, const std::string& actual, const fs::path& temp) {
  const fs::path file = temp / ("actual-" + expected.filename().string());
  WriteFile(file, actual);
  std::string label = fs::relative(expected, GoldenFolder().parent_path().parent_path()).string();
  ProcessResult diff =
      RunCommand("diff -u --label " + Quote(label) + " --label " + Quote("this run") + " " +
                 Quote(expected.string()) + " " + Quote(file.string()) + " 2>&1");
  return diff.Output;
}

bool Refreshing() {
  const char* refresh = std::getenv("TOLVARIS_GOLDEN_REFRESH");
  return refresh != nullptr && std::string(refresh) == "1";
}

class GoldenRunTest : public testing::TestWithParam<GoldenRun> {};

TEST_P(GoldenRunTest, LeavesTheExpectedSaveAndLog) {
  const GoldenRun& run = GetParam();
  ASSERT_TRUE(run.Fault.empty()) << run.Fault;
  TempFolder folder;
  const fs::path work = folder.Path() / "work";
  const fs::path save = folder.Path() / "save";
  fs::create_directories(work);
  fs::create_directories(save);

  std::string command = "cd " + Quote(work.string()) + " && LC_ALL=C.UTF-8 " +
                        Quote(TOLVARIS_BINARY) + " --headless --seed " + std::to_string(run.Seed) +
                        " --save " + Quote(save.string());
  if (!run.Script.empty()) {
    const fs::path source = testing_support::SourceAssets().parent_path() / run.Script;
    ASSERT_TRUE(fs::is_regular_file(source)) << "no script " << source;
    WriteFile(work / run.Script, WithoutScreenshots(ReadFile(source)));
    command += " --script " + Quote(run.Script);
  }
  for (const std::string& argument : run.Arguments) command += " " + Quote(argument);
  ProcessResult played = RunCommand(command + " 2>&1");
  ASSERT_EQ(played.ExitCode, run.ExitCode)
      << "the run exits " << played.ExitCode << ", not " << run.ExitCode << ":\n"
      << played.Output;
  ProcessResult prefs =
      RunCommand(Quote(TOLVARIS_BINARY) + " prefs --save " + Quote(save.string()));
  ASSERT_EQ(prefs.ExitCode, 0) << prefs.Output;

  const std::pair<fs::path, std::string> outputs[] = {
      {GoldenFolder() / (run.Name + ".save.json"), NormaliseSave(prefs.Output)},
      {GoldenFolder() / (run.Name + ".log"), NormaliseLog(played.Output, work, save)},
  };
  for (const auto& [expected, actual] : outputs) {
    if (Refreshing()) {
      WriteFile(expected, actual);
      continue;
    }
    ASSERT_TRUE(fs::is_regular_file(expected))
        << expected << " is missing: store it with bash scripts/refresh-golden.sh";
    EXPECT_TRUE(ReadFile(expected) == actual)
        << "the run no longer matches its expectation; if the change is meant, store it with "
           "bash scripts/refresh-golden.sh\n"
        << Difference(expected, actual, folder.Path());
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, GoldenRunTest, testing::ValuesIn(ReadRuns()),
                         [](const testing::TestParamInfo<GoldenRun>& info) {
                           std::string name = info.param.Name;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
