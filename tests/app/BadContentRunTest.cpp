// The executable on a pack with one bad file: `--check-content` lists the fault with its file
// and path and goes on (exit 1), and play refuses the pack with the same line and exit 65
// before it shows anything.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/GameFixture.h"
#include "support/Process.h"

namespace {

using testing_support::ProcessResult;
using testing_support::TempFolder;

std::string Quote(const std::string& text) {
  return testing_support::ShellQuote(text);
}

// Both output streams land in one text through 2>&1, so a message is found whichever stream it is
// printed on. The arguments go into the shell line as they are, so a caller must pass paths
// through Quote.
ProcessResult Tolvaris(const std::string& arguments) {
  return testing_support::RunCommand(Quote(TOLVARIS_BINARY) + " " + arguments + " 2>&1");
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// One faulty pack: Sample is placed at PlacedAs inside a copy of the assets, after From has been
// replaced by To throughout its text. An empty From leaves the sample unchanged.
struct RunCase {
  const char* Name;
  const char* Sample;
  const char* PlacedAs;
  const char* From;
  const char* To;
  const char* Line;  // printed by the checker and by play
};

class BadContentRunTest : public testing::TestWithParam<RunCase> {};

TEST_P(BadContentRunTest, TheCheckerListsTheFaultAndPlayRefusesWithTheContentExitCode) {
  const RunCase& c = GetParam();
  TempFolder pack;
  std::filesystem::copy(testing_support::SourceAssets(), pack.Path(),
                        std::filesystem::copy_options::recursive);
  std::string text =
      ReadFile(testing_support::SourceAssets().parent_path() / "tests/data/bad-content" / c.Sample);
  // The search goes on at at + 1, past the start of the text just written. This matters when To
  // begins with From: "template. becomes "template.extra_, and a search from at would find the
  // same place for ever. An empty From would match at every position, hence the guard.
  if (std::string from = c.From; !from.empty())
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1))
      text.replace(at, from.size(), c.To);
  // An output stream creates no folders, so a folder the pack lacks must be made first.
  std::filesystem::create_directories((pack.Path() / c.PlacedAs).parent_path());
  // The unnamed stream is closed at the end of the statement, so the whole sample is on disk
  // before the program starts.
  std::ofstream(pack.Path() / c.PlacedAs, std::ios::binary) << text;

  ProcessResult checked = Tolvaris("--check-content " + Quote(pack.Path().string()));
  EXPECT_EQ(checked.ExitCode, 1) << checked.Output;
  EXPECT_NE(checked.Output.find(c.Line), std::string::npos) << checked.Output;
  EXPECT_NE(checked.Output.find("fault(s) in"), std::string::npos) << checked.Output;
  // This text opens the JSON library's own exception messages; the fault has to be told in the
  // program's words instead.
  EXPECT_EQ(checked.Output.find("json.exception"), std::string::npos) << checked.Output;

  TempFolder save;
  ProcessResult played = Tolvaris("--headless --frames 5 --assets " + Quote(pack.Path().string()) +
                                  " --save " + Quote(save.Path().string()));
  EXPECT_EQ(played.ExitCode, 65) << played.Output;
  EXPECT_NE(played.Output.find(c.Line), std::string::npos) << played.Output;
}

// The last argument turns Name into the test's name, so it must be unique and hold nothing but
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Samples, BadContentRunTest,
    testing::Values(
        RunCase{"NestedTooDeeply", "deep-nesting.json", "trade/consultant.json", "", "",
                "trade/consultant.json: $.assets[0].Good_Text[0][0]"},
        RunCase{"ANumberTooLarge", "number-overflow.json", "story/game.json", "", "",
                "story/game.json: $.assets[0].Big: the number 1e999 is too large"},
        RunCase{"ATemplateNamingAnUnknownClip", "template-unknown-clip.json",
                "templates/cheers.json", "\"template.", "\"template.extra_",
                "templates/cheers.json: $.assets[1].Object.components[0].Clip: no asset has the "
                "id 'audio.nope'"},
        RunCase{"AnEmptyCongressLoop", "congress-loop-empty.json", "story/game.json", "", "",
                "story/game.json: $.assets[0].CongressLoop.CongressSO: the game needs this scene "
                "of the congress loop"}),
    [](const testing::TestParamInfo<RunCase>& info) { return std::string(info.param.Name); });

// The path exists but is a regular file, so the message must differ from the one for a missing
// path.
TEST(BadContentRunTest, AContentFolderThatIsAFileIsNotAFolder) {
  TempFolder folder;
  std::ofstream(folder.Path() / "pack") << "{}";
  ProcessResult checked = Tolvaris("--check-content " + Quote((folder.Path() / "pack").string()));
  EXPECT_EQ(checked.ExitCode, 1) << checked.Output;
  EXPECT_NE(checked.Output.find("is not a folder"), std::string::npos) << checked.Output;
  EXPECT_EQ(checked.Output.find("does not exist"), std::string::npos) << checked.Output;
}

}  // namespace
