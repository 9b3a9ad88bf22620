// Parsing JSON text with a depth bound, and reading content files that cannot be read.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Asset.h"
#include "engine/Reflection.h"
#include "engine/TypeRegistry.h"
#include "support/GameFixture.h"

namespace {

using engine::Json;
using engine::JsonTextError;
using testing::HasSubstr;
using testing_support::TempFolder;

// Writes `depth` copies of `open`, then `inner`, then `depth` copies of `close`, so Nested(2, "[",
// "]") gives "[[0]]". An empty `close` leaves the levels unclosed. The number in the middle does
// not count as a level of its own.
std::string Nested(size_t depth, const std::string& open, const std::string& close,
                   const std::string& inner = "0") {
  std::string text;
  for (size_t i = 0; i < depth; ++i) text += open;
  text += inner;
  for (size_t i = 0; i < depth; ++i) text += close;
  return text;
}

// Path has to equal the error's path exactly, while Reason need only occur somewhere in its text.
// Name ends up in the test's name.
struct RefusedCase {
  const char* Name;
  std::string Text;
  std::string Path;
  const char* Reason;
};

class RefusedJsonTest : public testing::TestWithParam<RefusedCase> {};

// ADD_FAILURE records the failure without throwing, so accepted text is reported there and the
// catch block is skipped. An exception of another type escapes the test and fails it as well.
TEST_P(RefusedJsonTest, NamesThePathAndTheReason) {
  const RefusedCase& c = GetParam();
  try {
    engine::ParseJsonText(c.Text);
    ADD_FAILURE() << "accepted";
  } catch (const JsonTextError& error) {
    EXPECT_EQ(error.Path(), c.Path);
    EXPECT_THAT(error.Reason(), HasSubstr(c.Reason));
    EXPECT_EQ(std::string(error.what()), c.Path + ": " + error.Reason());
  }
}

// Builds the path to the first element of lists within lists: DeepPath(2) is "$[0][0]". It fits
// the text Nested makes from square brackets.
std::string DeepPath(size_t levels) {
  std::string path = "$";
  for (size_t i = 0; i < levels; ++i) path += "[0]";
  return path;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedJsonTest,
    testing::Values(
        // A hundred thousand levels: refused at the first level too many, long before the stack
        // is at risk. A path through that many levels shows its first 24.
        RefusedCase{"HundredThousandLists", Nested(100000, "[", "]"), DeepPath(24) + "...",
                    "nested too deeply (more than 256 levels"},
        RefusedCase{"OneLevelTooMany", Nested(257, "[", "]"), DeepPath(24) + "...",
                    "nested too deeply"},
        RefusedCase{"UnclosedLists", Nested(300, "[", ""), DeepPath(24) + "...",
                    "nested too deeply"},
        RefusedCase{"DeepInsideAnObject", R"({"a": {"b": [1, )" + Nested(255, "[", "]") + "]}}",
                    "$.a.b[1]" + DeepPath(21).substr(1) + "...", "nested too deeply"},
        RefusedCase{"NumberTooLarge", "{\n  \"a\": [1,\n    1e999]}", "$.a[1]",
                    "the number 1e999 is too large (line 3, column 5)"},
        RefusedCase{"NegativeNumberTooLarge", R"({"x": {"y": -1.5e400}})", "$.x.y",
                    "the number -1.5e400 is too large"},
        RefusedCase{"NumberTooLargeAtTheTop", "1e999", "$", "too large"},
        RefusedCase{"SyntaxErrorIsNamedByLineAndColumn", "{\n  \"a\": tru\n}", "$",
                    "not valid JSON at line 2, column"},
        RefusedCase{"EmptyText", "", "$", "not valid JSON"},
        RefusedCase{"TrailingText", "{} {}", "$", "not valid JSON"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.Name); });

// Json::parse serves as the reference, so a repeated key or the largest unsigned 64-bit number
// must come out just as the library has it. The bound is inclusive: 256 levels pass here, and 257
// are refused in the cases above.
TEST(JsonTextTest, AcceptsWhatTheLibraryAcceptsUpToTheBound) {
  for (const std::string& text :
       {std::string(R"({"b": 1, "a": [true, null, "x", -2, 3.5, 18446744073709551615], "c": {}})"),
        std::string(R"({"k": 1, "k": 2})"), std::string("[]"), std::string("\"text\""),
        Nested(256, "[", "]"), Nested(255, "{\"a\":", "}"),
        std::string(R"({"assets": [{"type": "T", "id": "x", "V": [[1], [2, [3]]]}]})")}) {
    // The nested texts run to hundreds of characters, so the trace keeps the first 60.
    SCOPED_TRACE(text.substr(0, 60));
    Json parsed = engine::ParseJsonText(text);
    EXPECT_EQ(parsed, Json::parse(text));
    // Key order is kept, as the content files are written in it.
    EXPECT_EQ(parsed.dump(), Json::parse(text).dump());
  }
  // The bound is the caller's.
  EXPECT_THROW(engine::ParseJsonText(Nested(3, "[", "]"), 2), JsonTextError);
  // Two lists around a number fit a bound of 2, which shows that the innermost value takes up no
  // level.
  EXPECT_NO_THROW(engine::ParseJsonText(Nested(2, "[", "]"), 2));
}

TEST(JsonTextTest, AFileThatCannotBeReadSaysWhy) {
  TempFolder folder;
  std::filesystem::create_directories(folder.Path() / "folder.json");
  struct Case {
    std::filesystem::path File;
    const char* Reason;
  };
  std::vector<Case> cases = {{folder.Path() / "absent.json", "file is missing"},
                             {folder.Path() / "folder.json", "is a folder, not a file"}};
  // Opens, and every read fails (as a damaged disk would).
  std::filesystem::create_symlink("/proc/self/mem", folder.Path() / "unreadable.json");
  // The message goes on with the system's own words, so the check stops at the colon.
  cases.push_back({folder.Path() / "unreadable.json", "cannot read the file: "});
  // Root can open a file whatever its permission bits say, so the locked file proves something
  // just for other users.
  if (geteuid() != 0) {
    // The temporary stream closes at the end of this statement, so the text is written before the
    // permissions are taken away.
    std::ofstream(folder.Path() / "locked.json") << "{}";
    std::filesystem::permissions(folder.Path() / "locked.json", std::filesystem::perms::none);
    cases.push_back({folder.Path() / "locked.json", "cannot read the file: Permission denied"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.File.string());
    try {
      engine::ParseJsonFile(c.File);
      ADD_FAILURE() << "read";
    } catch (const JsonTextError& error) {
      EXPECT_EQ(error.Path(), "$");
      EXPECT_THAT(error.Reason(), HasSubstr(c.Reason));
      // A failed read must not pass for an empty file, which would be reported as a syntax error
      // at the end of the input.
      EXPECT_THAT(error.Reason(), testing::Not(HasSubstr("end of input")));
    }
  }
}

class Plain : public engine::Asset {
  TOLVARIS_ASSET(Plain)
 public:
  // A float ends near 3.4e38, so 1e300 is a valid JSON number that does not fit this field.
  float Weight = 0;
  template <class B>
  static void Reflect(B& b) {
    engine::Asset::Reflect(b);
    b.Field("Weight", &Plain::Weight);
  }
};

TEST(JsonTextTest, AContentFolderThatIsAFileIsNotAFolderAndUnreadableFilesAreNamed) {
  engine::TypeRegistry types;
  types.RegisterAsset<Plain>();
  engine::AssetDatabase assets(types);
  TempFolder folder;
  std::ofstream(folder.Path() / "pack") << "{}";
  std::vector<engine::ContentError> errors =
      assets.LoadFolderCollectingErrors(folder.Path() / "pack");
  // Stops the test here if the list is empty, since the next lines read errors[0].
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0].Reason, HasSubstr("not a folder"));
  EXPECT_THAT(errors[0].Reason, testing::Not(HasSubstr("does not exist")));

  std::filesystem::create_directories(folder.Path() / "content");
  std::filesystem::create_symlink("/proc/self/mem", folder.Path() / "content/broken.json");
  std::ofstream(folder.Path() / "content/big.json")
      << R"({"assets": [{"type": "Plain", "id": "p", "Weight": 1e300}]})";
  // Both files must be reported in one pass: an unreadable one does not keep the other from being
  // checked. The order in which the folder lists them is left open, hence the unordered match.
  errors = assets.LoadFolderCollectingErrors(folder.Path() / "content");
  std::vector<std::string> lines;
  for (const engine::ContentError& error : errors) lines.push_back(error.ToString());
  EXPECT_THAT(lines, testing::UnorderedElementsAre(
                         "big.json: $.assets[0].Weight: number 1e+300 is out of range",
                         testing::StartsWith("broken.json: $: cannot read the file: ")));
}

}  // namespace
