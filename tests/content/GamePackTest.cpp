// A pack with one bad file: the checker names the file, the JSON path and the reason, and play
// refuses the same pack with the same fault before anything runs.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/GamePack.h"
#include "content/GameTypes.h"
#include "engine/AudioClip.h"
#include "engine/Engine.h"
#include "events/CongressSO.h"
#include "flow/GameDataSO.h"
#include "support/GameFixture.h"
#include "tools/voice/VoiceBake.h"
#include "trade/MissionDataSO.h"

namespace {

using engine::ContentError;
using testing::HasSubstr;
using testing_support::TempFolder;

// Reads the whole file as bytes, so line ends reach the caller unchanged. A file that can't be
// opened gives an empty string, not an error, so a mistyped sample name shows up later as a
// missing fault.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The samples lie beside the asset folder, not inside it, so they are not part of the copy that
// SpoiledPack takes.
std::filesystem::path BadContent(const std::string& name) {
  return testing_support::SourceAssets().parent_path() / "tests/data/bad-content" / name;
}

// A copy of the shipped pack to spoil.
class SpoiledPack {
 public:
  // Copies the contents of the asset folder straight into the temporary one, subfolders included,
  // so names given to Place are relative to the pack's root. Every instance takes a full copy of
  // its own, which keeps the source assets untouched and the tests independent.
  SpoiledPack() {
    std::filesystem::copy(testing_support::SourceAssets(), Folder.Path(),
                          std::filesystem::copy_options::recursive);
  }
  const std::filesystem::path& Path() const { return Folder.Path(); }
  // Writes `text` as the pack's file `name`, replacing or adding it.
  void Place(const std::string& name, const std::string& text) const {
    // An output stream doesn't create folders, so a file in a new one would otherwise not be
    // written. For a name at the root, such as extra.json, the folder already exists and nothing
    // happens.
    std::filesystem::create_directories((Path() / name).parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // test reads the pack. Binary mode keeps line ends as given.
    std::ofstream(Path() / name, std::ios::binary | std::ios::trunc) << text;
  }

 private:
  TempFolder Folder;
};

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  // An empty pattern matches at every position, so the loop below would never end.
  if (from.empty()) return text;
  // The search goes on after the inserted text, so a replacement that contains its own pattern is
  // safe from being replaced again. kNewIds depends on this: it turns "template. into
  // "template.extra_, which still begins with the pattern and would otherwise match forever at the
  // same place.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Loads the pack as the game does, into a fresh engine, and turns the thrown ContentLoadError into
// a list that can be compared with the checker's. An empty list means the load went through; an
// exception of another type escapes and fails the test.
std::vector<ContentError> LoadForPlay(const std::filesystem::path& root) {
  engine::Engine game;
  RegisterGameTypes(game.Types());
  try {
    LoadGamePack(game, root);
  } catch (const engine::ContentLoadError& error) {
    return error.Errors();
  }
  return {};
}

// One line for each fault and an empty string for none, so a test can compare the result with ""
// and have a failure print the faults themselves.
std::string Describe(const std::vector<ContentError>& errors) {
  std::string text;
  for (const ContentError& error : errors) text += error.ToString() + "\n";
  return text;
}

// One single fault must match all three: the file exactly, the path by its beginning and the
// reason by a part of it. Thus $.assets[0].Good_Text also accepts $.assets[0].Good_Text[0][0].
// Other faults in the list are ignored, since one bad file can cause several.
bool HasFault(const std::vector<ContentError>& errors, const std::string& file,
              const std::string& pathPrefix, const std::string& reason) {
  for (const ContentError& error : errors)
    if (error.File == file && error.Path.starts_with(pathPrefix) &&
        error.Reason.find(reason) != std::string::npos)
      return true;
  return false;
}

struct BadFileCase {
  // Becomes the last part of the test's name, so GoogleTest needs it unique and made of letters
  // and digits.
  const char* Name;
  const char* Sample;  // in tests/data/bad-content
  // Relative to the pack's root, and also the file the fault must name. A shipped file of that
  // name is replaced.
  const char* PlacedAs;
  // Changes to the sample's text before it is placed.
  std::vector<std::pair<std::string, std::string>> Changes;
  const char* Path;  // the fault's JSON path starts so
  const char* Reason;
};

class BadFileTest : public testing::TestWithParam<BadFileCase> {};

TEST_P(BadFileTest, TheCheckerAndPlayBothNameTheFileThePathAndTheReason) {
  const BadFileCase& c = GetParam();
  SpoiledPack pack;
  std::string text = ReadFile(BadContent(c.Sample));
  // The changes run in order, each on the result of the one before. A pattern the sample doesn't
  // contain changes nothing, so an edited sample must keep the texts that the cases replace.
  for (const auto& [from, to] : c.Changes) text = Replaced(text, from, to);
  pack.Place(c.PlacedAs, text);

  std::vector<ContentError> checked = CheckGamePack(pack.Path());
  EXPECT_TRUE(HasFault(checked, c.PlacedAs, c.Path, c.Reason)) << Describe(checked);
  // Play reads the same folder after the checker, and is held to the same file, path and reason.
  std::vector<ContentError> played = LoadForPlay(pack.Path());
  EXPECT_TRUE(HasFault(played, c.PlacedAs, c.Path, c.Reason)) << Describe(played);
}

// The sample templates take ids of the shipped congress screen; renamed, they are new ones.
const std::pair<std::string, std::string> kNewIds = {"\"template.", "\"template.extra_"};

// The number cases fail at different stages. 1e999 is beyond a double, so it is refused as a
// number; 1e300 fits a double and is refused only by the range of its field. The case without
// IntroduceNarrative removes the trailing comma too, so the rest stays valid JSON and the fault is
// the missing narrative. One sample serves several cases, so a row's expected fault need not be
// the only one.
INSTANTIATE_TEST_SUITE_P(
    Samples, BadFileTest,
    testing::Values(BadFileCase{"NestedAHundredThousandDeep",
                                "deep-nesting.json",
                                "trade/consultant.json",
                                {},
                                "$.assets[0].Good_Text[0][0][0]",
                                "nested too deeply"},
                    BadFileCase{"DeepObjectsInAScene",
                                "deep-nesting.json",
                                "scenes/Game.scene.json",
                                {},
                                "$.assets[0].Good_Text[0]",
                                "nested too deeply"},
                    BadFileCase{"ANumberTooLarge",
                                "number-overflow.json",
                                "story/game.json",
                                {},
                                "$.assets[0].Big",
                                "the number 1e999 is too large (line 7, column 14)"},
                    BadFileCase{"ANegativeNumberTooLarge",
                                "number-overflow.json",
                                "story/game.json",
                                {{"1e999", "-2e400"}},
                                "$.assets[0].Big",
                                "the number -2e400 is too large"},
                    BadFileCase{"ANumberTooLargeForItsField",
                                "congress-loop-empty.json",
                                "story/game.json",
                                {{"\"ImpeachTriggerValue\": 30", "\"ImpeachTriggerValue\": 1e300"}},
                                "$.assets[0].ImpeachTriggerValue",
                                "out of range"},
                    BadFileCase{"ATemplateNamingAnUnknownClip",
                                "template-unknown-clip.json",
                                "templates/cheers.json",
                                {kNewIds},
                                "$.assets[1].Object.components[0].Clip",
                                "no asset has the id 'audio.nope'"},
                    BadFileCase{"ATemplateWithAnUnknownComponentType",
                                "template-unknown-clip.json",
                                "templates/cheers.json",
                                {kNewIds, {"\"AudioSource\"", "\"AudioSauce\""}},
                                "$.assets[0].Object.components[0]",
                                "unknown component type 'AudioSauce'"},
                    BadFileCase{"ATemplateWithAVolumeThatIsNoNumber",
                                "template-unknown-clip.json",
                                "templates/cheers.json",
                                {kNewIds, {"\"Volume\": 0.8", "\"Volume\": \"loud\""}},
                                "$.assets[0].Object.components[0].Volume",
                                "expected a number"},
                    BadFileCase{"AnEmptyCongressLoop",
                                "congress-loop-empty.json",
                                "story/game.json",
                                {},
                                "$.assets[0].CongressLoop.CongressSO",
                                "congress loop"},
                    BadFileCase{"AGameWithoutImpeachmentNarratives",
                                "congress-loop-empty.json",
                                "story/game.json",
                                {{"\"IntroduceNarrative\": \"story.impeachment.intro\",", ""}},
                                "$.assets[0].Impeachment.IntroduceNarrative",
                                "impeachment"}),
    [](const testing::TestParamInfo<BadFileCase>& info) { return std::string(info.param.Name); });

TEST(GamePackTest, TheCheckerGoesOnPastAFileThatDoesNotParse) {
  SpoiledPack pack;
  pack.Place("story/game.json", ReadFile(BadContent("number-overflow.json")));
  pack.Place("trade/consultant.json", ReadFile(BadContent("deep-nesting.json")));
  // This one is valid JSON and fails only on its type, so the test mixes files that can't be
  // parsed with one that can.
  pack.Place("extra.json", R"({"assets": [{"type": "NoSuchType", "id": "x"}]})");

  std::vector<ContentError> checked = CheckGamePack(pack.Path());
  EXPECT_TRUE(HasFault(checked, "story/game.json", "$.assets[0].Big", "too large"))
      << Describe(checked);
  EXPECT_TRUE(HasFault(checked, "trade/consultant.json", "$.assets[0].Good_Text", "too deeply"))
      << Describe(checked);
  EXPECT_TRUE(HasFault(checked, "extra.json", "$.assets[0].type", "unknown asset type"))
      << Describe(checked);
  // The scene is still checked: what the unparsed files held is missing from it.
  EXPECT_TRUE(HasFault(checked, "scenes/Game.scene.json", "$.objects", "game.data"))
      << Describe(checked);
}

// Also the baseline for the spoiled packs: as the shipped files have no faults, those found there
// come from what a test placed.
TEST(GamePackTest, TheShippedPackLoadsForPlayAndPassesTheChecker) {
  EXPECT_EQ(Describe(CheckGamePack(testing_support::SourceAssets())), "");
  EXPECT_EQ(Describe(LoadForPlay(testing_support::SourceAssets())), "");
}

// The turns are authored in several files and listed on one line of the game data, which more
// than one author edits: a turn dropped, repeated or moved by a merge still loads, so the order
// is checked here. Turn N plays mission N, and each mission has an impeachment vote of its own.
TEST(GamePackTest, EachTurnPlaysTheMissionOfItsNumberWithItsOwnImpeachment) {
  engine::Engine game;
  // Types come before the pack, because loading looks up each asset's type by name.
  RegisterGameTypes(game.Types());
  LoadGamePack(game, testing_support::SourceAssets());
  const auto* data = game.Assets().Find<GameDataSO>("game.data");
  ASSERT_NE(data, nullptr);
  // Holds addresses, so two missions naming the same vote asset collide even though each reference
  // is valid.
  std::set<const CongressSO*> votes;
  // Were turn 3 dropped from the middle, index 2 would hold the turn with mission.04 while
  // mission.03 is expected, and the test would fail there.
  for (size_t turn = 0; turn < data->GameData.size(); ++turn) {
    const TurnDataSO* content = data->GameData[turn];
    ASSERT_NE(content, nullptr) << "turn " << turn + 1;
    std::vector<const MissionDataSO*> missions;
    // A turn lists items of several kinds; the cast gives null for those that aren't missions, and
    // they are skipped.
    for (const SerializedBaseData* item : content->TurnData)
      if (const auto* mission = dynamic_cast<const MissionDataSO*>(item))
        missions.push_back(mission);
    const std::string number = std::to_string(turn + 1);
    // Pads to two digits: turn 9 gives mission.09 and turn 10 gives mission.10.
    const std::string expected = "mission." + std::string(number.size() < 2 ? "0" : "") + number;
    // Stops the test here, as the lines below read missions[0].
    ASSERT_EQ(missions.size(), 1u) << content->Id() << " plays one mission";
    EXPECT_EQ(missions[0]->Id(), expected) << content->Id() << " is turn " << turn + 1;
    const auto* vote = missions[0]->MissionImpeachment.As<CongressSO>();
    EXPECT_NE(vote, nullptr) << missions[0]->Id() << " has no impeachment vote";
    // A missing vote is already reported above, and the loop goes on to the later turns. The guard
    // keeps null out of the set and out of the message, which reads the vote's id.
    if (vote != nullptr) {
      EXPECT_TRUE(votes.insert(vote).second)
          << missions[0]->Id() << " shares its impeachment vote " << vote->Id();
    }
  }
}

// A question's voice is an asset like any other: naming one the pack lacks is a fault of the
// question's file. A voice the build did not synthesise (no espeak-ng) is no fault: the pack
// loads and the line plays as silence with a warning; once baked, it is as long as its file.
TEST(GamePackTest, AnUnknownVoiceIsAFaultAVoiceNotBakedIsSilentAndABakedOneIsTimed) {
  // Three stages share this pack, each adding to the files of the one before: the question alone,
  // then its clip asset, then the sound file.
  SpoiledPack pack;
  pack.Place("story/extra_press.json", ReadFile(BadContent("question-unknown-voice.json")));
  const char* path = "$.assets[0].Data[0].QuestionAudio";
  const char* reason = "no asset has the id 'voice.story.extra_press.q1'";
  std::vector<ContentError> checked = CheckGamePack(pack.Path());
  EXPECT_TRUE(HasFault(checked, "story/extra_press.json", path, reason)) << Describe(checked);
  std::vector<ContentError> played = LoadForPlay(pack.Path());
  EXPECT_TRUE(HasFault(played, "story/extra_press.json", path, reason)) << Describe(played);

  // The id is the one the question names, which settles the reference. The sound file it points to
  // doesn't exist yet.
  pack.Place("audio/extra_voices.json", R"({"assets": [{"type": "AudioClip",
      "id": "voice.story.extra_press.q1",
      "File": "audio/voice/voice.story.extra_press.q1.wav"}]})");
  EXPECT_EQ(Describe(CheckGamePack(pack.Path())), "");
  engine::Engine game;
  RegisterGameTypes(game.Types());
  ASSERT_NO_THROW(LoadGamePack(game, pack.Path()));
  const auto* clip = game.Assets().Find<engine::AudioClip>("voice.story.extra_press.q1");
  ASSERT_NE(clip, nullptr);
  // A length of zero marks the voice that has no file.
  EXPECT_EQ(clip->Length, 0.0f);

  // Once its file is there, the load times the voice from it: 24000 frames at 48 kHz.
  std::filesystem::create_directories(pack.Path() / "audio/voice");
  // The path must equal the clip's File under the pack's root, or the load would not find the
  // sound.
  voice::WriteWav(pack.Path() / "audio/voice/voice.story.extra_press.q1.wav",
                  voice::Sound{std::vector<float>(24000, 0.1f), voice::kSampleRate});
  // A second engine is needed because the first loaded its clip before the file existed.
  engine::Engine baked;
  RegisterGameTypes(baked.Types());
  LoadGamePack(baked, pack.Path());
  clip = baked.Assets().Find<engine::AudioClip>("voice.story.extra_press.q1");
  ASSERT_NE(clip, nullptr);
  // 24000 / 48000 = 0.5 seconds.
  EXPECT_FLOAT_EQ(clip->Length, 0.5f);
}

}  // namespace
