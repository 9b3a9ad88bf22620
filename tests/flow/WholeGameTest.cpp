// A whole game of the authored pack, played through the scene's own screens and buttons on the
// simulated clock: every turn's morning news, boards, mission and verdict, scene reload after
// scene reload, until the final result; the stored history must be the game's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/ui/Controls.h"
#include "events/CongressUI.h"
#include "events/UnitedNationsUI.h"
#include "flow/GameDataSO.h"
#include "flow/GameManager.h"
#include "flow/TurnManager.h"
#include "save/SaveManager.h"
#include "support/GameFixture.h"
#include "trade/MissionIO.h"

namespace {

using namespace testing_support;

class WholeGame {
 public:
  WholeGame() : Game(nullptr, {}, ScreenKind::Real) {
    // Channels outlive the scene reloads between turns.
    Heard += Game.Channel("RequestForExitIranStats").OnRaise.Add([this] { ++Boards; });
    CalendarExitsBefore = Game.Channel("RequestForExitCalender").RaiseCount;
    // The opening's congress loop is played by its own tests: this game starts in the office.
    Game.Prefs().SetInt("PlayerPassedCongress_SaveName", 1);
    Game.ReloadScene();
  }

  TurnManager* Turns() { return Game.GetEngine().GetScene().FindObjectOfType<TurnManager>(); }
  int32_t SavedTurn() { return Game.Prefs().GetInt("TurnNumSaveName_SaveName", 0); }

  // One step of play on whatever shows: true while the final result has not come.
  bool Step() {
    if (Game.ShowingPath("Canvas/Final Result")) return false;
    TurnManager* turns = Turns();
    if (Game.ShowingPath("Canvas/Consultant/Big/Box/Buttons/Continue")) {
      // The calendar's rest warning, once the game has run a while: played on.
      if (RestWarnings.empty() || RestWarnings.back() != SavedTurn())
        RestWarnings.push_back(SavedTurn());
      Game.Tap("Canvas/Consultant/Big/Box/Buttons/Continue");
    } else if (Game.ShowingPath("Canvas/Calender/Board/Footer/Next")) {
      Game.Tap("Canvas/Calender/Board/Footer/Next");
    } else if (Game.ShowingPath("Canvas/Narrative Box")) {
      Game.Tap("Canvas/Narrative Box/Tap Area");
    } else if (Game.ShowingPath("Canvas/Iran Stats/Board/Footer/Confirm")) {
      Game.Tap("Canvas/Iran Stats/Board/Footer/Confirm");
    } else if (Game.ShowingPath("Canvas/Iran Stats")) {
      Game.Tap("Canvas/Iran Stats/Board/Tap Area");
    } else if (Game.ShowingPath("Canvas/Turn Result/Board/Buttons/Confirm")) {
      Game.Tap("Canvas/Turn Result/Board/Buttons/Confirm");
    } else if (PlayPressScene("Canvas/Special Interview") ||
               PlayPressScene("Canvas/Spokesperson")) {
    } else if (Game.ShowingPath("Canvas/Congress/Result Group/Board/Confirm")) {
      Game.Tap("Canvas/Congress/Result Group/Board/Confirm");
    } else if (Game.ShowingPath("Canvas/Congress/Question Group")) {
      AnswerBest();
    } else if (const char* root = QuestionWindowsRoot()) {
      // The nobleman and the agent: the first option of every question, then the close.
      const std::string at = root;
      QuestionScenesSeen.insert(at);
      for (const char* step : {"Result Window/Close", "Long Answer Window",
                               "Options Window/Item01Button", "Question Window"})
        if (Game.ShowingPath(at + "/" + step)) {
          Game.Tap(at + "/" + step);
          break;
        }
    } else if (Game.ShowingPath("Canvas/United Nations/Result Group/Card/Close")) {
      Game.Tap("Canvas/United Nations/Result Group/Card/Close");
    } else if (Game.ShowingPath("Canvas/United Nations/Question Group")) {
      // In favour every time; the taps while the question closes are not counted again.
      auto* un = Game.GetEngine().GetScene().FindObjectOfType<UnitedNationsUI>(true);
      if (Game.Tap("Canvas/United Nations/Question Group/Card/Votes/InFavour") && un != nullptr &&
          un->Data != nullptr && (Resolutions.empty() || Resolutions.back() != un->Data->Id()))
        Resolutions.push_back(un->Data->Id());
    } else if (Game.ShowingPath("Canvas/Newspaper/Confirm")) {
      Game.Tap("Canvas/Newspaper/Confirm");
      ++Newspapers;
    } else if (Game.ShowingPath("Canvas/Character Selection")) {
      // The congress loop again, after a lost impeachment: a party and a look.
      Game.Tap("Canvas/Character Selection/Party Page/Button_Party_Independent");
      Game.Tap("Canvas/Character Selection/Next");
      Game.Tap("Canvas/Character Selection/Character Page/Character 1");
      Game.Tap("Canvas/Character Selection/Next");
    } else if (turns != nullptr && turns->CurrentMission &&
               turns->CurrentStream() == turns->CurrentMission.Get() &&
               turns->CurrentMission->bStartMissionTime) {
      // A mission left as soon as it opens: no trade, no task handed in.
      Missions.push_back(turns->CurrentMission->MissionData
                             ? turns->CurrentMission->MissionData->Id()
                             : std::string("?"));
      Game.Frames(60);
      Game.Channel("RequestForExitMissionIO").RiseEvent();
    }
    Game.Frames(6);
    return true;
  }

  // One tap on the press scene at `root` when it shows: its question, its first answer, its
  // long answer or its result's close. Taps while a step changes are ignored by the scene.
  bool PlayPressScene(const std::string& root) {
    if (!Game.ShowingPath(root)) return false;
    for (const char* step : {"/Result Group/Board/Close", "/Long Answer Group/Tap Area",
                             "/Question Group/Tap Area", "/Short Answer Group/ShortAnswer_01"})
      if (Game.ShowingPath(root + step)) {
        if (Game.Tap(root + step) && std::string(step) == "/Result Group/Board/Close")
          PressScenes.insert(root.substr(root.rfind('/') + 1) + "@" + std::to_string(SavedTurn()));
        break;
      }
    return true;
  }

  const char* QuestionWindowsRoot() {
    for (const char* root : {"Canvas/Nobleman", "Canvas/Information Agent"})
      if (Game.ShowingPath(root)) return root;
    return nullptr;
  }

  // The best answer of the question on screen, once its buttons take taps.
  void AnswerBest() {
    auto* congress = Game.GetEngine().GetScene().FindObjectOfType<CongressUI>(true);
    if (congress == nullptr || congress->Data == nullptr) return;
    for (const CongressData& question : congress->Data->CongressQuestions) {
      if (congress->QuestionText->Text != question.Question) continue;
      auto best = std::max_element(
          question.Answers.begin(), question.Answers.end(),
          [](const auto& a, const auto& b) { return a.AnswerValue < b.AnswerValue; });
      const std::string button = "Canvas/Congress/Question Group/Answer_Button_0" +
                                 std::to_string(best - question.Answers.begin() + 1);
      auto* object = Game.GetEngine().GetScene().FindByPath(button);
      auto* control = object ? object->GetComponent<engine::UIButton>() : nullptr;
      if (control != nullptr && control->Interactable && Game.Tap(button)) {
        const std::string vote = congress->Data->Id() + "@" + std::to_string(SavedTurn());
        if (Votes.empty() || Votes.back() != vote) Votes.push_back(vote);
      }
      return;
    }
  }

  GameFixture Game;
  std::vector<std::string> Missions;
  int Boards = 0;
  // The turns whose calendar first warned that the game had run a long while.
  std::vector<int32_t> RestWarnings;
  uint64_t CalendarExitsBefore = 0;
  engine::Subscriptions Heard;
  std::set<std::string> QuestionScenesSeen;
  // The press scenes closed from their result page, with the turn they played in.
  std::set<std::string> PressScenes;
  // The votes that sat, by their content, with the turn they sat in.
  std::vector<std::string> Votes;
  // The United Nations resolutions voted on, and the stream's newspapers read.
  std::vector<std::string> Resolutions;
  int Newspapers = 0;
};

TEST(WholeGameTest, TenTurnsEachWithItsMissionAndVerdictLeadToTheFinalResult) {
  WholeGame play;
  // Generous: a turn is its news, its mission and four animated steps of its verdict.
  for (int step = 0; step < 40000 && play.Step(); ++step) {
  }
  ASSERT_TRUE(play.Game.ShowingPath("Canvas/Final Result"))
      << "stopped on turn " << play.SavedTurn() << " after " << play.Missions.size() << " missions";

  std::vector<std::string> expected;
  for (int n = 1; n <= 10; ++n)
    expected.push_back("mission." + std::string(n < 10 ? "0" : "") + std::to_string(n));
  EXPECT_EQ(play.Missions, expected) << "each turn plays its own mission once, in order";
  EXPECT_EQ(play.SavedTurn(), 9);
  EXPECT_EQ(play.Boards, 2) << "the second turn's and the last turn's statistics boards";
  EXPECT_EQ(play.Resolutions, (std::vector<std::string>{"story.un.06", "story.un.09"}));
  EXPECT_GE(play.Newspapers, 3) << "the second, fifth and ninth turns' newspapers";
  // Its next button asks once for each board, however often it is tapped while the board goes.
  EXPECT_EQ(play.Game.Channel("RequestForExitCalender").RaiseCount - play.CalendarExitsBefore, 10u)
      << "each turn opens on the calendar";
  // With every scene played the game runs past five minutes: from then on each calendar, and
  // never one before the fifth turn, warns first and walks on once the warning is closed.
  ASSERT_FALSE(play.RestWarnings.empty()) << "the whole game never ran five minutes";
  EXPECT_GE(play.RestWarnings.front(), 4);
  for (size_t i = 0; i < play.RestWarnings.size(); ++i)
    EXPECT_EQ(play.RestWarnings[i], play.RestWarnings.front() + int32_t(i));
  EXPECT_EQ(play.RestWarnings.back(), 9);
  EXPECT_EQ(play.PressScenes, (std::set<std::string>{"Special Interview@2", "Special Interview@6",
                                                     "Spokesperson@4", "Spokesperson@7"}))
      << "each turn's interview and press conference played through to its result";
  // A minister who never trades loses the public: the impeachments that follow sit with the
  // vote of the mission of their turn, and each is survived with the best answers.
  for (const std::string& vote : play.Votes) {
    const int turn = std::stoi(vote.substr(vote.find('@') + 1));
    const std::string number = (turn + 1 < 10 ? "0" : "") + std::to_string(turn + 1);
    EXPECT_EQ(vote.substr(0, vote.find('@')), "story.congress.impeachment." + number) << vote;
  }
  EXPECT_FALSE(play.Votes.empty()) << "popularity never fell below the trigger";
  // The first option of every question accepts the nobleman's offer, which a later turn reveals.
  EXPECT_EQ(play.QuestionScenesSeen,
            (std::set<std::string>{"Canvas/Information Agent", "Canvas/Nobleman"}));
  // The fixture's own save manager went with the first scene reload: ask the scene's current one.
  auto* save = play.Game.GetEngine().GetScene().FindObjectOfType<SaveManager>(true);
  ASSERT_NE(save, nullptr);
  EXPECT_TRUE(save->LoadNoblemanAccepted());

  engine::PreferenceStore& prefs = play.Game.Prefs();
  float sum = 0.0f;
  for (int turn = 0; turn < 10; ++turn) {
    const std::string key = "BestScoreTurn_" + std::to_string(turn);
    ASSERT_TRUE(prefs.HasKey(key)) << key;
    EXPECT_GT(prefs.GetFloat(key), 0.0f) << key;
    sum += prefs.GetFloat(key);
    EXPECT_TRUE(prefs.HasKey("TurnPopularity_" + std::to_string(turn))) << turn;
  }
  EXPECT_NEAR(prefs.GetFloat("BestScoreTurn_10"), sum, sum * 1e-6f);
}

}  // namespace
