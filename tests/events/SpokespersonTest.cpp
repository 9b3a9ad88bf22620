// The spokesperson's press conference played as a turn's element through the scene's own
// screen and buttons, on the simulated clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Scene.h"
#include "events/SpokespersonUI.h"
#include "support/GameFixture.h"

namespace {

using namespace testing_support;

const std::string kRoot = "Canvas/Spokesperson";
const char* kStored = "PlayerPopularitySave_Record01";

class SpokespersonTest : public ::testing::Test {
 protected:
  SpokespersonTest() : Game(ScreenKind::RealScreens) {
    Heard += Game.Channel("RequestForExitSpokesperson").OnRaise.Add([this] { ++Exits; });
  }

  SpokespersonUI& Screen() {
    return *Game.GetEngine().GetScene().FindObjectOfType<SpokespersonUI>(true);
  }
  // Two questions, each with answers worth 1, 0.6 and 0.
  SpokespersonSO& Conference(float max, BaseEffectorSO* effects) {
    auto& made = Game.GetEngine().Assets().Add<SpokespersonSO>("fx.press" + std::to_string(Made++));
    for (int q = 1; q <= 2; ++q) {
      SpecialInterviewData question;
      question.Question = "پرسش " + std::to_string(q);
      for (float value : {1.0f, 0.6f, 0.0f})
        question.Answers.push_back({"short", "long " + std::to_string(q), value});
      made.Data.push_back(question);
    }
    made.AnswerValueMax = max;
    made.EffectsData = effects;
    return made;
  }
  void Play(std::vector<const SerializedBaseData*> items) {
    Game.Save->SavePlayerPassedCongressLoop(true);
    Game.LoadTurn(Game.MakeGame({items}), 0);
    ASSERT_TRUE(Game.WaitFor([&] { return Game.ShowingPath(kRoot); }, 2));
  }
  // The result page takes taps once it has faded in.
  void SettleResult() { Game.Frames(45); }
  bool WaitFor(const std::string& path, double seconds = 3) {
    return Game.WaitFor([&] { return Game.ShowingPath(kRoot + "/" + path); }, seconds);
  }
  // Two taps at the place of `path`, the second wherever the first left the screen.
  bool DoubleTap(const std::string& path) {
    if (!Game.ShowingPath(path)) return false;
    const engine::Vector2 at = Game.ScreenPointOf(path);
    for (int tap = 0; tap < 2; ++tap) {
      Game.GetEngine().GetInput().PointerDown(0, at);
      Game.Frames(1);
      Game.GetEngine().GetInput().PointerUp(0, at);
      Game.Frames(1);
    }
    return true;
  }
  void AnswerAll(const std::vector<int>& picks) {
    for (int pick : picks) {
      ASSERT_TRUE(WaitFor("Question Group"));
      ASSERT_TRUE(Game.Tap(kRoot + "/Question Group/Tap Area"));
      const std::string button = "Short Answer Group/ShortAnswer_0" + std::to_string(pick + 1);
      ASSERT_TRUE(WaitFor(button));
      ASSERT_TRUE(Game.Tap(kRoot + "/" + button));
      ASSERT_TRUE(WaitFor("Long Answer Group"));
      // A tap on the long answer is taken once its opening has played.
      Game.Frames(30);
      ASSERT_TRUE(Game.Tap(kRoot + "/Long Answer Group/Tap Area"));
    }
    ASSERT_TRUE(WaitFor("Result Group/Board/Close"));
    SettleResult();
  }

  GameFixture Game;
  int Made = 0;
  int Exits = 0;
  engine::Subscriptions Heard;
};

// Each conference of the turn starts from a sum of 0: carried over, the second's 1.6 would
// join the first's 2 and reach the row of 0.5 again.
TEST_F(SpokespersonTest, TheRowTheSumReachesMovesTheStoredPopularityAndTheItemShowsIt) {
  auto& rows = Game.GetEngine().Assets().Add<SpokepersonEffectorOnPopularitySO>("fx.rows");
  rows.Effects = {{0.0f, -0.05f}, {0.5f, 0.03f}};
  struct Case {
    const char* Name;
    std::vector<int> Picks;
    BaseEffectorSO* Effects;
    float Popularity;  // the player's, shown by the item
    float Stored;
    const char* Percent;
    const char* Change;
  };
  const Case cases[] = {
      {"2 of 4 reach the row of 0.5", {0, 0}, &rows, 63.0f, 63.0f, "۶۳٪", "\u200E+۳٪"},
      {"1.6 of 4 stay on the row of 0", {0, 1}, &rows, 55.0f, 55.0f, "۵۵٪", "\u200E−۵٪"},
      // Nothing changes: the item shows the popularity the conference before left.
      {"no popularity effector", {0, 0}, nullptr, 55.0f, 60.0f, "۵۵٪", "۰٪"},
  };
  std::vector<const SerializedBaseData*> turn;
  for (const Case& c : cases) turn.push_back(&Conference(4.0f, c.Effects));
  Game.Prefs().SetFloat(kStored, 60.0f);
  Play(turn);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Game.Prefs().SetFloat(kStored, 60.0f);
    AnswerAll(c.Picks);
    if (HasFatalFailure()) return;
    EXPECT_FLOAT_EQ(Game.Player->Popularity, c.Popularity);
    EXPECT_FLOAT_EQ(Game.Prefs().GetFloat(kStored), c.Stored);
    ASSERT_EQ(Screen().EffectorUIItemsList.size(), 1u);
    EffectorItem& item = *Screen().EffectorUIItemsList.front();
    EXPECT_EQ(item.ItemPercent->Text, c.Percent);
    EXPECT_EQ(item.ItemChange->Text, c.Change);
    ASSERT_TRUE(Game.Tap(kRoot + "/Result Group/Board/Close"));
    Game.Frames(2);
  }
  EXPECT_EQ(Exits, 3);
}

TEST_F(SpokespersonTest, ASecondTapOnEveryStepActsOnceAndTheCloseRaisesTheExitOnce) {
  Play({&Conference(2.0f, nullptr)});
  for (int q = 1; q <= 2; ++q) {
    SCOPED_TRACE(q);
    ASSERT_TRUE(WaitFor("Question Group"));
    EXPECT_EQ(Screen().QuestionText->Text, "پرسش " + std::to_string(q)) << "none skipped";
    ASSERT_TRUE(DoubleTap(kRoot + "/Question Group/Tap Area"));
    ASSERT_TRUE(WaitFor("Short Answer Group/ShortAnswer_02"));
    // The long answer comes at once: the second tap lands on it and is ignored there.
    ASSERT_TRUE(DoubleTap(kRoot + "/Short Answer Group/ShortAnswer_02"));
    EXPECT_FLOAT_EQ(Screen().AnswerValues, 0.6f * float(q));
    ASSERT_TRUE(Game.ShowingPath(kRoot + "/Long Answer Group"));
    EXPECT_EQ(Screen().LongAnswerText->Text, "long " + std::to_string(q));
    Game.Frames(30);
    ASSERT_TRUE(DoubleTap(kRoot + "/Long Answer Group/Tap Area"));
  }
  ASSERT_TRUE(WaitFor("Result Group/Board/Close"));
  SettleResult();
  EXPECT_FLOAT_EQ(Screen().AnswerValues, 1.2f);
  std::vector<std::string> reports;
  for (const std::string& event : Game.Analytics->Events)
    if (event.rfind("Spokesperson:", 0) == 0) reports.push_back(event);
  EXPECT_EQ(reports, (std::vector<std::string>{"Spokesperson:Q : 0, Ans : 1",
                                               "Spokesperson:Q : 1, Ans : 1"}));
  ASSERT_TRUE(DoubleTap(kRoot + "/Result Group/Board/Close"));
  EXPECT_EQ(Exits, 1);
  Game.Settle();
  EXPECT_FALSE(Game.ShowingPath(kRoot));
}

}  // namespace
