#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/GameFixture.h"

namespace {

// The shipped mission files are what tools/content/mission_tables.py makes, priced and proved
// by the game: the generator's own check, which writes nothing.
TEST(MissionTablesTest, TheShippedMissionFilesAreWhatTheTablesMake) {
  if (std::system("command -v python3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
  const auto script =
      testing_support::SourceAssets().parent_path() / "tools/content/make_missions.py";
  std::string command = std::string("TOLVARIS='") + TOLVARIS_BINARY + "' python3 '" +
                        script.string() + "' --check 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  std::array<char, 4096> buffer{};
  for (size_t read; (read = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
    output.append(buffer.data(), read);
  int status = pclose(pipe);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  EXPECT_NE(output.find("the mission files are current"), std::string::npos) << output;
}

}  // namespace
