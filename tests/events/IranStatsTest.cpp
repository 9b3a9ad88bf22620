/*
 * Checks the statistics board from its arithmetic up to a played turn. The calculation tests feed
 * a popularity share straight to CalculateIranStats and the label helpers; the scene tests mostly
 * put one or two boards into a turn, let the stream open the screen and read back its texts, its
 * visible parts and the log of calls. Time is counted in frames, sixty to a simulated second, so
 * the waits of ten and three seconds can be tested from both sides. The log grows during a test,
 * so a count covers what happened since the last clear.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Scene.h"
#include "events/IranStatsUI.h"
#include "support/GameFixture.h"

namespace {

using namespace testing_support;

// The figures fall in a straight line from the row for 0 to the row for 1. At 0.5 the money rank
// is 65 - 23 × 0.5 = 53.5 and becomes 53. Inputs of -3 and 7 give the rows of 0 and 1, and NaN
// counts as 0.
TEST(IranStatsCalculationTest, TheInputIsClampedAndTheRanksTruncated) {
  struct Case {
    float Input;
    float Inflation;
    std::array<int32_t, 6> Ranks;  // safety, oil, non-oil, money, passport, food
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const Case& c :
       {Case{0.5f, 40.5f, {135, 9, 37, 53, 104, 76}},
        Case{0.0f, 71.0f, {151, 14, 48, 65, 116, 104}}, Case{1.0f, 10.0f, {120, 4, 26, 42, 93, 48}},
        Case{-3.0f, 71.0f, {151, 14, 48, 65, 116, 104}},
        Case{7.0f, 10.0f, {120, 4, 26, 42, 93, 48}}, Case{nan, 71.0f, {151, 14, 48, 65, 116, 104}},
        // 151 - 31 × 0.99 = 120.31 and 14 - 9.9 = 4.1: truncated, not rounded.
        Case{0.99f, 71.0f - 61.0f * 0.99f, {120, 4, 26, 42, 93, 48}}}) {
    SCOPED_TRACE(c.Input);
    IranStatsData data = CalculateIranStats(c.Input);
    EXPECT_FLOAT_EQ(data.Inflation, c.Inflation);
    // At 0.99 the food rank is the one that tells truncation from rounding: 104 - 56 × 0.99 =
    // 48.56 has to come out as 48, not 49.
    EXPECT_EQ((std::array<int32_t, 6>{data.Safety, data.OilExport, data.NonOilExport, data.Money,
                                      data.Passport, data.FoodSafety}),
              c.Ranks);
  }
}

// A whole number gets no decimal separator. 12.3456789 has more digits than are kept, so it ends
// rounded at the seventh: 12.34568.
TEST(IranStatsCalculationTest, LabelsUsePersianDigitsAndAtMostSevenSignificantDigits) {
  struct Case {
    float Inflation;
    const char* Label;
  };
  for (const Case& c :
       {Case{40.5f, "٪۴۰٫۵"}, Case{41.0f, "٪۴۱"}, Case{71.0f - 61.0f * 0.3f, "٪۵۲٫۷"},
        Case{12.3456789f, "٪۱۲٫۳۴۵۶۸"}, Case{10.0f, "٪۱۰"}}) {
    SCOPED_TRACE(c.Inflation);
    EXPECT_EQ(IranStatsUI::InflationLabel(c.Inflation), c.Label);
  }
  EXPECT_EQ(IranStatsUI::RankLabel(135), "۱۳۵");
  EXPECT_EQ(IranStatsUI::RankLabel(9), "۹");
}

// The board played as a turn's element, through the scene's own screen, turn stream and loading
// overlay, on the simulated clock.
class IranStatsSceneTest : public ::testing::Test {
 protected:
  static constexpr const char* kRoot = "Canvas/Iran Stats";
  static constexpr const char* kExplanation = "Canvas/Iran Stats/Board/Footer/Explanation";
  static constexpr const char* kConfirm = "Canvas/Iran Stats/Board/Footer/Confirm";
  static constexpr const char* kTapArea = "Canvas/Iran Stats/Board/Tap Area";

  IranStatsSceneTest() : Game(ScreenKind::RealScreens) {}

  IranStatsUI& Screen() { return *Game.GetEngine().GetScene().FindObjectOfType<IranStatsUI>(true); }
  // The number from Made keeps the asset ids apart when one test adds several boards.
  const IranStatsSO* Board(StatsType type, const std::string& explanation = {}) {
    auto& board = Game.GetEngine().Assets().Add<IranStatsSO>("fx.stats" + std::to_string(Made++));
    board.StatTypeToShow = type;
    board.Explanation = explanation;
    return &board;
  }
  // Enters a turn of these boards and waits until the first is on screen.
  void Play(std::vector<const SerializedBaseData*> items) {
    // Past the congress, so the turn stream enters the turn rather than the congress loop.
    Game.Save->SavePlayerPassedCongressLoop(true);
    Game.LoadTurn(Game.MakeGame({items}), 0);
    // A fatal assertion in a helper ends the helper, not the test that called it, so after a
    // failure here the later checks still run and fail too.
    ASSERT_TRUE(Game.WaitFor([&] { return Game.ShowingPath(kRoot); }, 2));
  }
  // The order, inflation first and food last, is that of the expected lists below. A text the
  // scene left unset becomes a readable mismatch instead of a null dereference.
  std::vector<std::string> Labels() {
    IranStatsUI& screen = Screen();
    std::vector<std::string> labels;
    for (auto* text : {&screen.Txt_Inflation, &screen.Txt_Safety, &screen.Txt_OilExport,
                       &screen.Txt_NonOilExport, &screen.Txt_Money, &screen.Txt_Passport,
                       &screen.Txt_FoodSafety})
      labels.push_back(*text ? (*text)->Text : "<unset>");
    return labels;
  }
  // Matches the whole logged string, arguments included: the same clip played with another fade or
  // volume is not counted.
  size_t Count(const std::string& call) const {
    return static_cast<size_t>(std::count(Game.Calls.begin(), Game.Calls.end(), call));
  }
  bool Typing() {
    return Screen().ExplanationTypeWriter && Screen().ExplanationTypeWriter->IsTyping;
  }
  VoidChannelSO& Exit() { return Game.Channel("RequestForExitIranStats"); }

  GameFixture Game;
  int Made = 0;
};

// The defaults match no popularity: an inflation of 41 means a share of about 0.49, which would
// give a safety rank of 135 and not 141. A default can thus not pass for a calculated record.
const std::vector<std::string> kAuthored = {"٪۴۱", "۱۴۱", "۹", "۳۷", "۵۰", "۱۰۱", "۷۶"};
// A stored popularity of 50 enters the calculation as 0.5: 71 - 61 × 0.5 = 40.5, and 151 - 31 ×
// 0.5 = 135.5 cut to 135.
const std::vector<std::string> kAtHalf = {"٪۴۰٫۵", "۱۳۵", "۹", "۳۷", "۵۳", "۱۰۴", "۷۶"};
// A popularity of 80 is a share of 0.8: 71 - 61 × 0.8 = 22.2, and 116 - 23 × 0.8 = 97.6 cut to 97.
const std::vector<std::string> kAtEighty = {"٪۲۲٫۲", "۱۲۶", "۶", "۳۰", "۴۶", "۹۷", "۵۹"};

// Calls the screen directly, without a turn. A case with an empty label list expects the texts to
// stay as they were, which happens when the record for that kind of board is missing, and for auto
// detect even with a record stored.
TEST_F(IranStatsSceneTest, TheRecordShownFollowsTheBoardsKindAndTheStoredPopularity) {
  const std::string first = "PlayerPopularitySave_Record01";
  const std::string second = "PlayerPopularitySave_Record02";
  struct Case {
    const char* Name;
    StatsType Type;
    const char* Key;  // stored with the popularity before the board; null: neither record
    float Popularity;
    std::vector<std::string> Labels;
  };
  // As authored, the screen shows the record's defaults.
  EXPECT_EQ(Labels(), kAuthored);
  // The record's defaults in code must agree with those authored in the scene, because the loop
  // below uses a fresh IranStatsData to bring the authored texts back.
  EXPECT_FLOAT_EQ(Screen().DefaultData.Inflation, IranStatsData{}.Inflation);
  EXPECT_EQ(Screen().DefaultData.Passport, IranStatsData{}.Passport);
  // Each case starts from the screen with the defaults, and from the screen with other values.
  for (const Case& c :
       {Case{"first play on a fresh save", StatsType::FirstPlay, nullptr, 0, {}},
        Case{"first play", StatsType::FirstPlay, "PlayerPopularitySave_Record01", 50.0f, kAtHalf},
        Case{"first play, a higher popularity", StatsType::FirstPlay,
             "PlayerPopularitySave_Record01", 80.0f, kAtEighty},
        Case{"first play reads only its own record",
             StatsType::FirstPlay,
             "PlayerPopularitySave_Record02",
             80.0f,
             {}},
        Case{"second play", StatsType::SecondPlay, "PlayerPopularitySave_Record02", 80.0f,
             kAtEighty},
        Case{"second play reads only its own record",
             StatsType::SecondPlay,
             "PlayerPopularitySave_Record01",
             80.0f,
             {}},
        Case{"auto detect", StatsType::AutoDetect, "PlayerPopularitySave_Record01", 80.0f, {}},
        Case{"defaults", StatsType::Default, "PlayerPopularitySave_Record01", 80.0f, kAuthored}}) {
    // Starting from two different screens separates texts left alone from texts reset to the
    // defaults; from the authored screen alone both would look the same.
    for (bool changedBefore : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.Name << (changedBefore ? ", texts changed" : ""));
      // The store lives on between the cases, so a record written for the case before has to go
      // first.
      Game.Prefs().DeleteKey(first);
      Game.Prefs().DeleteKey(second);
      if (c.Key != nullptr) Game.Prefs().SetFloat(c.Key, c.Popularity);
      // A share of 1 gives 10 percent and ranks 120, 4, 26, 42, 93 and 48, which differ from the
      // three expected lists in all seven places.
      Screen().UpdateLabels(changedBefore ? CalculateIranStats(1.0f) : IranStatsData{});
      const std::vector<std::string> before = Labels();
      Screen().ShowIranStats(Board(c.Type));
      EXPECT_EQ(Labels(), c.Labels.empty() ? before : c.Labels);
    }
  }
}

TEST_F(IranStatsSceneTest, FirstPlayOnAFreshSaveKeepsTheAuthoredTextsOnScreen) {
  Game.Prefs().DeleteKey("PlayerPopularitySave_Record01");
  Play({Board(StatsType::FirstPlay)});
  EXPECT_EQ(Labels(), kAuthored);
}

// The board runs by its own clock here. Frames are counted from the moment Play saw the screen, so
// the checks leave a few frames of slack around each deadline.
TEST_F(IranStatsSceneTest, WithoutATapTheExplanationComesAtTenSecondsAndTheConfirmThreeLater) {
  Game.Prefs().SetFloat("PlayerPopularitySave_Record01", 50.0f);
  Play({Board(StatsType::FirstPlay, "کارنامهٔ آزمایشی.")});
  EXPECT_EQ(Labels(), kAtHalf);
  EXPECT_EQ(Count("Audio:PlayMusic(audio.Music_IRStat_BackMusic,fade,0.5,once)"), 1u);
  EXPECT_FALSE(Game.ShowingPath(kExplanation));
  EXPECT_FALSE(Game.ShowingPath(kConfirm));

  // Frame 597 is still short of ten seconds and frame 603, after the next step, is past them.
  Game.Frames(10 * 60 - 3);
  EXPECT_FALSE(Game.ShowingPath(kExplanation)) << "not before ten seconds";
  // The opening played its sound marks: the intro, a whoosh, each of the seven tiles.
  EXPECT_EQ(Count("Audio:PlayFX(audio.SFX_IRStat_Intro)"), 1u);
  EXPECT_EQ(Count("Audio:PlayFXOnShot(audio.SFX_IRStat_ShowItem)"), 7u);
  EXPECT_GE(Count("Audio:PlayFX(audio.SFX_IRStat_Whoosh)"), 1u);
  Game.Frames(6);
  EXPECT_TRUE(Game.ShowingPath(kExplanation));
  // The flag says that the opening is over, not that a tap cut it short: no tap has happened here.
  EXPECT_TRUE(Screen().FirstAnimationIsSkipped);
  EXPECT_EQ(Count("Audio:PlayFX(audio.Sfx_TypeWritter,fade)"), 1u);
  EXPECT_FALSE(Game.ShowingPath(kConfirm));

  // The explanation came between frames 598 and 603, so the confirm is due between 778 and 783.
  // This step stops at 777 and the next one at 783, just outside that span on either side.
  Game.Frames(3 * 60 - 6);
  EXPECT_FALSE(Game.ShowingPath(kConfirm)) << "not before three seconds more";
  Game.Frames(6);
  EXPECT_TRUE(Game.ShowingPath(kConfirm));
  EXPECT_TRUE(Screen().TextAnimationIsSkipped);
  EXPECT_EQ(Count("Audio:PlayFX(audio.SFX_IRStat_ShowConfirmButton)"), 1u);
  EXPECT_EQ(Screen().Txt_Explanation->Text, "کارنامهٔ آزمایشی.");
  EXPECT_EQ(Count("Audio:PlayFXOnShot(audio.SFX_IRStat_ShowItem)"), 7u);
}

TEST_F(IranStatsSceneTest, TheFirstTapJumpsToTheExplanationTheSecondCompletesItAndShowsConfirm) {
  // Long enough to be still typing a second after the first tap; a short text would be complete by
  // then and leave the second tap nothing to cut off.
  const std::string text =
      "متنی بلند برای آزمون که نوشتنش چند ثانیه طول می‌کشد، تا ضربهٔ دوم وسط نوشتن "
      "برسد "
      "و "
      "همه‌اش "
      "را یک‌جا نشان دهد.";
  Play({Board(StatsType::Default, text)});
  // Two seconds in, the opening has sounded one of its seven tiles, so the tap lands in the middle
  // and there are sounds left to suppress.
  Game.Frames(2 * 60);
  ASSERT_EQ(Count("Audio:PlayFXOnShot(audio.SFX_IRStat_ShowItem)"), 1u);
  Game.Calls.clear();

  ASSERT_TRUE(Game.Tap(kTapArea));
  engine::Animator& board = *Screen().BoardAnimator;
  EXPECT_TRUE(board.IsInState(IranStatsUI::kOpenAnimation));
  // The jump keeps the opening's state and moves its time to the end, so the tiles stand where the
  // full animation would have left them.
  EXPECT_FLOAT_EQ(board.CurrentStateTime(), IranStatsUI::kOpenAnimationSeconds);
  EXPECT_TRUE(Game.ShowingPath(kExplanation));
  EXPECT_TRUE(Typing());
  EXPECT_FALSE(Game.ShowingPath(kConfirm));
  EXPECT_EQ(Count("Audio:PlayFX(audio.Sfx_TypeWritter,fade)"), 1u);
  // Jumped over, the rest of the opening stays silent.
  Game.Frames(60);
  for (const char* mark :
       {"Audio:PlayFX(audio.SFX_IRStat_Intro)", "Audio:PlayFXOnShot(audio.SFX_IRStat_ShowItem)",
        "Audio:PlayFX(audio.SFX_IRStat_Whoosh)"})
    EXPECT_EQ(Count(mark), 0u) << mark;
  // Calling the animation event by hand shows that the handler itself stays mute after the jump,
  // not merely that the animator fails to reach the mark.
  Screen().Event_PlaySfx_ShowItem();
  EXPECT_EQ(Count("Audio:PlayFXOnShot(audio.SFX_IRStat_ShowItem)"), 0u);

  ASSERT_TRUE(Game.Tap(kTapArea));
  EXPECT_FALSE(Typing());
  EXPECT_EQ(Screen().Txt_Explanation->Text, text) << "the whole text at once";
  EXPECT_TRUE(Game.ShowingPath(kConfirm));
  EXPECT_EQ(Count("Audio:StopFX"), 1u) << "the typing sound stops";
  EXPECT_EQ(Count("Audio:PlayFX(audio.SFX_IRStat_ShowConfirmButton)"), 1u);

  // A third tap, and the time the first tap's routine would have waited, change nothing.
  ASSERT_TRUE(Game.Tap(kTapArea));
  // Four seconds outlast the three the first tap's routine would wait, so a routine still alive
  // would show up as a second confirm sound.
  Game.Frames(4 * 60);
  EXPECT_EQ(Count("Audio:PlayFX(audio.SFX_IRStat_ShowConfirmButton)"), 1u);
  EXPECT_EQ(Exit().RaiseCount, 0u) << "only the confirm button leaves";
}

TEST_F(IranStatsSceneTest, AfterOneTapTheConfirmComesThreeSecondsLaterAndTypingEndsItsSound) {
  Play({Board(StatsType::Default, "کوتاه.")});
  Game.Frames(30);
  ASSERT_TRUE(Game.Tap(kTapArea));
  Game.Frames(60);
  EXPECT_FALSE(Typing());
  EXPECT_EQ(Count("Audio:StopFX"), 1u) << "the typed text ends its sound";
  // With the 60 frames above this makes 172 of the 180 that three seconds take; the next eight
  // complete them.
  Game.Frames(2 * 60 - 8);
  EXPECT_FALSE(Game.ShowingPath(kConfirm));
  Game.Frames(8);
  EXPECT_TRUE(Game.ShowingPath(kConfirm));
  EXPECT_EQ(Screen().Txt_Explanation->Text, "کوتاه.");
}

// The two quick taps jump over the opening and finish the text, which brings the first board's
// confirm without waiting thirteen seconds.
TEST_F(IranStatsSceneTest, ConfirmRaisesTheExitOnceAndASecondBoardInTheTurnStartsAfresh) {
  Play({Board(StatsType::Default, "نخستین."), Board(StatsType::Default, "دومین.")});
  ASSERT_TRUE(Game.Tap(kTapArea));
  ASSERT_TRUE(Game.Tap(kTapArea));
  ASSERT_TRUE(Game.ShowingPath(kConfirm));
  const uint64_t before = Exit().RaiseCount;
  Game.Calls.clear();
  ASSERT_TRUE(Game.Tap(kConfirm));
  // The result of a repeated tap is left unchecked, because it does not matter whether the button
  // still accepts it. What counts is that the exit is raised once, also when the press comes two
  // frames later.
  Game.Tap(kConfirm);
  Game.Frames(2);
  Game.Tap(kConfirm);
  EXPECT_EQ(Exit().RaiseCount, before + 1);

  // The stream enters the second board over the first: the screen stays up, its opening and
  // music start anew.
  EXPECT_EQ(Screen().Txt_Explanation->Text, "دومین.");
  Game.Settle();
  ASSERT_TRUE(Game.ShowingPath(kRoot));
  EXPECT_EQ(Count("Audio:PlayMusic(audio.Music_IRStat_BackMusic,fade,0.5,once)"), 1u);
  // The log was cleared before the confirm, so no fade between the boards means the music was
  // started again without being stopped first.
  EXPECT_EQ(Count("Audio:StopMusic(fade)"), 0u);
  IranStatsUI& screen = Screen();
  EXPECT_FALSE(screen.FirstAnimationIsSkipped);
  EXPECT_FALSE(screen.TextAnimationIsSkipped);
  EXPECT_FALSE(Game.ShowingPath(kExplanation));
  EXPECT_FALSE(Game.ShowingPath(kConfirm));
  EXPECT_TRUE(screen.BoardAnimator->IsInState(IranStatsUI::kOpenAnimation));
  const float since = screen.BoardAnimator->CurrentStateTime();
  EXPECT_LT(since, 0.5f) << "the opening plays again";
  // Some of the second opening has already run, so it is taken off the ten seconds: after 0.25 s,
  // 600 - 15 + 2 = 587 frames remain, two of them slack.
  Game.Frames(10 * 60 - static_cast<int>(since * 60) + 2);
  EXPECT_TRUE(Game.ShowingPath(kExplanation));
  EXPECT_FALSE(Game.ShowingPath(kConfirm));
  Game.Frames(3 * 60 + 2);
  EXPECT_TRUE(Game.ShowingPath(kConfirm));
  ASSERT_TRUE(Game.Tap(kConfirm));
  EXPECT_EQ(Exit().RaiseCount, before + 2);
  // The last board leaves: the screen hides and its music fades out.
  EXPECT_TRUE(Game.WaitFor([&] { return !Game.ShowingPath(kRoot); }, 2));
  // One stop since the clear, although two boards were left: the fade belongs to the screen
  // closing, not to the change of boards.
  EXPECT_EQ(Count("Audio:StopMusic(fade)"), 1u);
}

}  // namespace
