#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Settings.h"
#include "support/GameFixture.h"

namespace {

using engine::SettingsError;
using engine::SettingType;
using ::testing::HasSubstr;
using testing_support::TempFolder;

// `levels` lists inside one another under the key "deep": {"deep": [[[ ... ]]]}.
std::string Nested(size_t levels) {
  return "{\"deep\": " + std::string(levels, '[') + std::string(levels, ']') + "}";
}

// The path down `levels` first elements: [0][0]...
std::string FirstElements(size_t levels) {
  std::string path;
  for (size_t i = 0; i < levels; ++i) path += "[0]";
  return path;
}

class SettingsFileTest : public testing::Test {
 protected:
  std::filesystem::path Write(const std::string& text) {
    std::ofstream(File, std::ios::binary) << text;
    return File;
  }
  TempFolder Folder;
  std::filesystem::path File = Folder.Path() / "settings.json";
};

// A settings file is read before anything else starts; what is wrong with it must come back as
// a fault naming the file and the place, never as a crash or a bare library message.
TEST_F(SettingsFileTest, AMalformedFileIsRefusedNamingTheFileAndThePlace) {
  struct Case {
    const char* Name;
    std::string Text;
    std::string Fault;
  };
  const Case cases[] = {
      // The object and "deep" are two levels; the 32nd list down is one too many.
      {"nested a hundred thousand levels", Nested(100000),
       ": $.deep" + FirstElements(31) + ": nested too deeply"},
      {"one level past the limit, inside objects and a list",
       "{\"a\": {\"b\": [1, 2, " + std::string(30, '[') + std::string(30, ']') + "]}}",
       ": $.a.b[2]" + FirstElements(29) + ": nested too deeply"},
      {"not JSON", "{\"SaveDigestKeys\": [\"a\",}", ": $.SaveDigestKeys[1]: not valid JSON"},
      {"a number too large", "{\"Volume\": 1e999}", ": $.Volume: not valid JSON: number overflow"},
      {"a list, not an object", "[1, 2]", ": $: settings are a JSON object, not a list"},
      {"empty", "", ": $: not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Write(c.Text);
    try {
      engine::Settings::LoadFile(File);
      ADD_FAILURE() << "loaded";
    } catch (const SettingsError& error) {
      EXPECT_EQ(error.Kind, SettingsError::Fault::Malformed);
      EXPECT_THAT(error.what(), HasSubstr(File.string() + c.Fault));
      EXPECT_LT(std::string(error.what()).size(), 1000u);
    }
  }
}

TEST_F(SettingsFileTest, NestingUpToTheLimitIsRead) {
  // The object itself is the first level.
  Write(Nested(engine::kMaxSettingsDepth - 1));
  EXPECT_TRUE(engine::Settings::LoadFile(File).Has("deep"));
  Write(Nested(engine::kMaxSettingsDepth));
  EXPECT_THROW(engine::Settings::LoadFile(File), SettingsError);
}

TEST_F(SettingsFileTest, AMissingFileIsEmptyUnlessTheOperatorNamedIt) {
  EXPECT_FALSE(engine::Settings::LoadFile(File).Has("anything"));
  for (const std::filesystem::path& file : {File, Folder.Path()}) {
    SCOPED_TRACE(file.string());
    try {
      engine::Settings::LoadFile(file, /*bRequired=*/file == File);
      ADD_FAILURE() << "loaded";
    } catch (const SettingsError& error) {
      EXPECT_EQ(error.Kind, SettingsError::Fault::Unreadable);
      EXPECT_THAT(error.what(), HasSubstr(file.string() + ": "));
    }
  }
}

// A setting the game does not know, or one of the wrong type, falls back to the built-in value;
// the operator is told which, and never shown a value (it may be a secret).
TEST(SettingsCheckTest, UnknownAndMistypedSettingsAreNamedWithoutTheirValues) {
  const engine::SettingDeclaration declared[] = {{"Address", SettingType::Text},
                                                 {"Keys", SettingType::TextList},
                                                 {"Volume", SettingType::Number}};
  struct Case {
    const char* Name;
    engine::Json Values;
    std::vector<std::string> Warnings;
  };
  const Case cases[] = {
      {"all well",
       {{"Address", "secret-1"}, {"Keys", engine::Json::array({"secret-2"})}, {"Volume", 3}},
       {}},
      {"misspelt",
       {{"Adress", "secret-1"}},
       {": $.Adress: unknown setting, ignored (known: Address, Keys, Volume)"}},
      {"a number for a text", {{"Address", 42}}, {": $.Address: expected a text, found a number"}},
      {"a text for a list",
       {{"Keys", "secret-2"}},
       {": $.Keys: expected a list of texts, found a text"}},
      {"a list holding a number",
       {{"Keys", {"secret-2", 7}}},
       {": $.Keys: expected a list of texts, found a list"}},
      {"null", {{"Volume", nullptr}}, {": $.Volume: expected a number, found null"}},
      {"two at once",
       {{"Volume", "loud"}, {"Colour", "red"}},
       {": $.Volume: expected a number, found a text", ": $.Colour: unknown setting"}},
      {"a key with control characters",
       {{"Bad\x1B[2Jkey", true}},
       {": $.Bad\\x1B[2Jkey: unknown setting"}},
  };
  TempFolder folder;
  const auto file = folder.Path() / "settings.json";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::ofstream(file) << c.Values.dump();
    std::vector<std::string> warnings = engine::Settings::LoadFile(file).Check(declared);
    ASSERT_EQ(warnings.size(), c.Warnings.size());
    for (size_t i = 0; i < warnings.size(); ++i) {
      EXPECT_THAT(warnings[i], HasSubstr(file.string() + c.Warnings[i]));
      EXPECT_THAT(warnings[i], ::testing::Not(HasSubstr("secret")));
      EXPECT_EQ(warnings[i].find('\x1B'), std::string::npos);
    }
  }
}

}  // namespace
