/*
 * Checks the page that closes a turn: how a finished mission's rewards become popularity, stars,
 * bars, score, newspaper verdict, trade grades, share text and the impeachment flag. A session
 * loads a small hand-made turn, raises the mission's exit request, and writes the wanted rewards
 * into the mission while its end is being announced, so the page computes from known numbers. The
 * tests then compare the page's own fields with the labels in the scene, the saved preferences,
 * the logged analytics events and the recorded audio calls. The impeachment tests at the end run
 * the authored game instead, from a prepared save through to the next turn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Format.h"
#include "engine/Scene.h"
#include "engine/Subscription.h"
#include "engine/render/ShareSheet.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphics.h"
#include "events/CongressUI.h"
#include "events/NarrativeBoxSO.h"
#include "events/NarrativeBoxUI.h"
#include "flow/GameManager.h"
#include "results/TurnResultPageUI.h"
#include "ui/ScoreItemUI.h"
#include "trade/MissionFixture.h"
#include "trade/ResourceItemOnTradeTemplate.h"

namespace {

using namespace testing_support;

// Scene paths are looked up by name, so renaming an object in the scene breaks the lookups built
// on these prefixes.
const std::string kPage = "Canvas/Turn Result";
const std::string kConfirm = kPage + "/Board/Buttons/Confirm";
// The expected preference keys and events spell this turn out as a literal 3, as in
// TurnPopularity_3, so a change here must be made there too.
constexpr int32_t kTurn = 3;

// What the finished mission hands the turn result.
struct MissionResults {
  // The fields are copied one by one onto the mission in ResultSession::Finish; a new field has no
  // effect until it is copied there as well.
  float AVReward = 0.0f;
  float TimeReward = 0.0f;
  float Timer = 0.0f;
  float SellValue = 0.0f;
  float ExtraTime = 0.0f;
  float Borrowed = 0.0f;
  std::vector<TradeHistory> Trades;
};

// A number as the page shows it: Persian digits, its sign kept at its left by a left-to-right
// mark.
std::string Shown(const std::string& text) {
  // Only a leading plus gets the mark (the bytes are U+200E in UTF-8); a text such as "-2.0" has
  // just its digits converted.
  return (text.starts_with('+') ? "\xE2\x80\x8E" : "") + engine::PersianDigits(text);
}

// The first two arguments move the popularity, while the other four feed only the score and time
// checks and default to zero. Trades stays empty, which is the case of a turn without trades.
MissionResults Rewards(float av, float time, float timer = 0, float sell = 0, float extra = 0,
                       float borrowed = 0) {
  MissionResults results;
  results.AVReward = av;
  results.TimeReward = time;
  results.Timer = timer;
  results.SellValue = sell;
  results.ExtraTime = extra;
  results.Borrowed = borrowed;
  return results;
}

// The grade depends on where position falls relative to scale: 120 against 100 is a modest gain,
// 20 against 100 a heavy loss.
TradeHistory Trade(Country partner, OfferLines gave, OfferLines got, float scale, float position) {
  TradeHistory trade;
  trade.DealerCountry = partner;
  trade.WhatIranOffered = std::move(gave);
  trade.WhatDealerOffered = std::move(got);
  trade.TradeScale = scale;
  trade.TradePosition = position;
  trade.TradeAccepted = true;
  return trade;
}

// The scene's turn-result page after a mission of turn 3 whose results each test sets: the
// mission is left through its exit request as the mission page leaves it, and its results are
// set when it announces it was scored, so the page reads exactly those.
class ResultSession {
 public:
  ResultSession() : Game(ScreenKind::RealScreens) {
    auto& assets = Game.GetEngine().Assets();
    auto& mission = assets.Add<MissionDataSO>("tr.mission");
    // These ranges set both the bar ends and the star thresholds. The two best rewards, 8 and 4,
    // give the quarter of 3 that the star cases are built on.
    mission.RewardBestAV = 8.0f;
    mission.RewardWorstAV = -8.0f;
    mission.RewardBestTime = 4.0f;
    mission.RewardWorstTime = -4.0f;
    mission.MissionShortDescription = "گندم به خانه رسید";
    auto& result = assets.Add<TurnResultSO>("tr.result");
    // Each value is an offset from an even trade, in parts of the trade's scale, and the rows must
    // rise. At a scale of 100 they give thresholds of 50, 100 and 150.
    result.ResultQualityStatus = {{TurnResultGeneralQualityStatus::Terrible, -0.5f},
                                  {TurnResultGeneralQualityStatus::Medium, 0.0f},
                                  {TurnResultGeneralQualityStatus::Amazing, 0.5f}};
    result.Terrible_Text = "فاجعه";
    result.Medium_Text = "معمولی";
    result.Amazing_Text = "عالی";
    result.ShareSubject = "کارنامه";
    // The lone hyphen is the placeholder that the share text replaces with the player's name.
    result.ShareText_FirstPart = "کارنامهٔ - آماده شد:";
    result.ShareText_SecondPart = "شما هم بازی کنید.";
    result.ShareText_I = "من";
    result.ShareText_OfState = "از";
    result.ShareText_DownloadLink = "https://tolvaris.example/download";
    result.ShareText_ChannelLink = "https://tolvaris.example/channel";
    result.ShareText_Quotation = "\"";
    Result = &result;
    Game.Save->SavePlayerPassedCongressLoop(true);
    // The turn number is set before the turn is loaded, so the results are stored under turn 3.
    Game.Flow->Turn = kTurn;
    // The turn has three elements: the mission at index 0, the result at 1 and a narrative at 2.
    // The narrative gives the page something to move on to after its last confirm.
    Game.LoadTurn(Game.MakeGame({{&mission, &result, Game.Content<NarrativeBoxSO>("tr.after")}}),
                  0);
    Mission = Game.Turns->CurrentMission.Get();
  }

  // Ends the mission with these results, the player's popularity at `popularity`.
  void Finish(float popularity, const MissionResults& results) {
    // A fatal assertion in a helper ends only the helper, not the test that called it, so the
    // checks after the call still run.
    ASSERT_NE(Mission, nullptr);
    // The popularity is set before the exit request because the result is added to whatever value
    // the player holds at that moment.
    Game.Player->Popularity = popularity;
    engine::Subscriptions scored;
    // The handler captures results by reference and the subscription is a local, so both serve
    // only while Finish runs. That is enough because the event is raised before it returns.
    scored += Game.Channel("MissionIOEnd").OnRaise.Add([&] {
      Mission->AVReward = results.AVReward;
      Mission->TimeReward = results.TimeReward;
      Mission->MissionTimer = results.Timer;
      Mission->MissionTotalSellValue = results.SellValue;
      Mission->MissionExtraTime = results.ExtraTime;
      Mission->BorrowedAVFromBank = results.Borrowed;
      Mission->DealHistoryList = results.Trades;
    });
    Game.Channel("RequestForExitMissionIO").RiseEvent();
  }
  // The page shows once the loading curtain has covered the mission.
  void FinishAndShow(float popularity, const MissionResults& results) {
    // Finish alone is enough for tests of what is stored on entry; the settling here is needed
    // only for tests that look at the screen.
    Finish(popularity, results);
    Game.Settle();
    ASSERT_TRUE(Game.ShowingPath(kPage));
  }

  TurnResultPageUI& Page() {
    return *Game.GetEngine().GetScene().FindByPath(kPage)->GetComponent<TurnResultPageUI>();
  }
  // A wrong path is reported with its name and gives null, as does an object that lacks the
  // component. Callers here use the pointer unchecked, so they must pass a path that exists and
  // holds a T.
  template <class T>
  T* At(const std::string& path) {
    engine::GameObject* object = Game.GetEngine().GetScene().FindByPath(kPage + "/" + path);
    EXPECT_NE(object, nullptr) << path;
    return object ? object->GetComponent<T>() : nullptr;
  }
  std::string Label(const std::string& path) { return At<engine::UIText>(path)->Text; }
  bool Showing(const std::string& path) { return Game.ShowingPath(kPage + "/" + path); }
  // Waits for the step's animation to show the confirm button again, then presses it.
  bool Confirm() {
    // Each step hides the button while it animates, so a tap without this wait would find nothing
    // to press. False means that the button did not come back in time or that the tap failed.
    if (!Game.WaitFor([&] { return Game.ShowingPath(kConfirm); }, 5.0)) return false;
    return Game.Tap(kConfirm);
  }
  // Counts the earned marks visible in the scene, independently of the page's own
  // NumOfCollectedStar, so the two can be compared.
  int StarsShown() {
    int shown = 0;
    for (int k = 1; k <= 5; ++k)
      shown += Showing("Board/Stars/Star " + std::to_string(k) + "/Earned") ? 1 : 0;
    return shown;
  }
  // Matches the whole event string, arguments included: "LevelsTime:3,100" is not counted when
  // asked for "LevelsTime".
  int Events(const std::string& event) {
    const auto& events = Game.Analytics->Events;
    return static_cast<int>(std::count(events.begin(), events.end(), event));
  }

  GameFixture Game;
  TurnResultSO* Result = nullptr;
  MissionIO* Mission = nullptr;
};

// GoogleTest builds a new fixture object for each test, so each one starts with its own game, save
// and event log.
class TurnResultTest : public ::testing::Test, public ResultSession {};

// The table tests build a session per case and need no fixture. They sit in a suite of their own
// because GoogleTest does not allow TEST and TEST_F to share one suite name.
TEST(TurnResultCasesTest, PopularityStarsAndTheNewspaperFollowTheRewards) {
  struct Case {
    const char* Name;
    // New is Old + AV + Time held to at most 100: 95 + 4 + 3 would be 102 and ends at 100, so the
    // change shown is +5.0 and not +7.0.
    float Old, AV, Time;
    float New;
    const char* Change;  // held; the label shows it in Persian digits
    const char* Next;
    // False only for the bar that was already full. Rewards that cancel out at 50 also change
    // nothing, yet their "-0.0" is shown.
    bool bChangeShown;
    int Stars;
    NewspaperPerformance Performance;
  };
  // q = (8 + 4) / 4 = 3: four stars from q, five from 2q.
  const Case cases[] = {
      {"a rise past the top is cut at 100", 95, 4, 3, 100, "+5.0", "100%", true, 5,
       NewspaperPerformance::Excellent},
      {"a full bar shows no change", 100, 4, 3, 100, "-0.0", "100%", false, 5,
       NewspaperPerformance::Excellent},
      {"rewards that cancel out", 50, -2, 2, 50, "-0.0", "50%", true, 2,
       NewspaperPerformance::Medium},
      {"a loss", 50, -3, 1, 48, "-2.0", "48%", true, 1, NewspaperPerformance::Bad},
      {"a small gain", 50, 1, 0.5f, 51.5f, "+1.5", "52%", true, 3, NewspaperPerformance::Excellent},
      {"just below 2q", 50, 3.9f, 2, 55.9f, "+5.9", "56%", true, 4,
       NewspaperPerformance::Excellent},
      {"exactly 2q", 50, 4, 2, 56, "+6.0", "56%", true, 5, NewspaperPerformance::Excellent},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A session for each case keeps the saved popularity and newspaper of one row from satisfying
    // the checks of the next.
    ResultSession session;
    session.FinishAndShow(c.Old, Rewards(c.AV, c.Time));
    const TurnResultPageUI& page = session.Page();
    EXPECT_FLOAT_EQ(session.Game.Player->Popularity, c.New);
    // The fallback of -1 lies outside the expected values, so a key that was never written fails
    // the check.
    EXPECT_FLOAT_EQ(session.Game.Prefs().GetFloat("PlayerPopularitySave_Record01", -1), c.New);
    EXPECT_FLOAT_EQ(session.Game.Prefs().GetFloat("TurnPopularity_3", -1), c.New);
    EXPECT_EQ(page.Popularity.ChangeText, c.Change);
    EXPECT_EQ(page.Popularity.NextValueText, c.Next);
    // The label differs from the held text in two ways: its digits are Persian, and the ASCII
    // percent sign is cut off and replaced by the Arabic one, U+066A. 51.5 is shown rounded, as
    // 52.
    EXPECT_EQ(
        session.Label("Board/Popularity/Extra/Next"),
        engine::PersianDigits(std::string(c.Next).substr(0, std::strlen(c.Next) - 1)) + "\xD9\xAA");
    EXPECT_EQ(session.Showing("Board/Popularity/Change"), c.bChangeShown);
    // The delta strip marks a gain only; a loss or an unchanged value leaves it hidden even when
    // the change label is visible.
    EXPECT_EQ(session.Showing("Board/Popularity/Bar/Delta"),
              c.bChangeShown && page.Popularity.Delta > 0);
    if (c.bChangeShown) {
      EXPECT_EQ(session.Label("Board/Popularity/Change"), Shown(c.Change));
    }
    EXPECT_EQ(page.NumOfCollectedStar, c.Stars);
    EXPECT_EQ(session.StarsShown(), c.Stars);
    EXPECT_EQ(session.Game.Player->PlayerCurrentNewspaperPerformance, c.Performance);
    EXPECT_EQ(session.Game.Save->LoadPlayerNewspaper(), c.Performance);
  }
}

TEST_F(TurnResultTest, TheRewardBarsPlaceEachRewardBetweenTheMissionsWorstAndBest) {
  // Deal: (4 + 8) / 16 = 0.75. Time: (-2 + 4) / 8 = 0.25.
  FinishAndShow(50, Rewards(4, -2));
  const TurnResultPageUI& page = Page();
  // The deal bar: 4 on −8..8 is three quarters; a gain is drawn in the gain colour.
  EXPECT_FLOAT_EQ(page.DealBar.Fraction, 0.75f);
  EXPECT_EQ(page.DealBar.ChangeText, "+4");
  EXPECT_EQ(Label("Board/Deal/Change"), Shown("+4"));
  EXPECT_EQ(At<engine::UIImage>("Board/Deal/Bar/Fill")->Tint, page.PositiveDealColor);
  auto* fill = At<engine::RectTransform>("Board/Deal/Bar/Fill");
  // The fill grows leftwards from the right edge, so its left anchor is 1 - 0.75 while its right
  // anchor stays at 1.
  EXPECT_FLOAT_EQ(fill->AnchorMin.X, 0.25f);  // from the right end
  EXPECT_FLOAT_EQ(fill->AnchorMax.X, 1.0f);
  // The time bar: −2 on −4..4 is a quarter, a loss in the loss colour, its minus its own.
  EXPECT_FLOAT_EQ(page.TimeBar.Fraction, 0.25f);
  EXPECT_EQ(page.TimeBar.ChangeText, "-2");
  EXPECT_EQ(At<engine::UIImage>("Board/Time/Bar/Fill")->Tint, page.NegativeDealColor);

  // Equal worst and best leave a bar empty; rewards beyond either end fill it or empty it.
  EXPECT_FLOAT_EQ(TurnResultPageUI::RewardBarOf(3, 5, 5, {}, {}).Fraction, 0.0f);
  // Unclamped, these two would be 38 / 16 = 2.375 and -22 / 16 = -1.375.
  EXPECT_FLOAT_EQ(TurnResultPageUI::RewardBarOf(30, -8, 8, {}, {}).Fraction, 1.0f);
  EXPECT_FLOAT_EQ(TurnResultPageUI::RewardBarOf(-30, -8, 8, {}, {}).Fraction, 0.0f);
}

TEST_F(TurnResultTest, TheScoreAndTheMissionTimeAreShownAndTheScoreKeptAsTheTurnsBest) {
  FinishAndShow(50, Rewards(0, 0, 65.9f, 1000, 10, 100));
  // 1000 + 1.5 × 10 − 65.9 + 2000 − 1.3 × 100
  EXPECT_NEAR(Page().Score, 2819.1f, 0.01f);
  // The label drops the fraction, while the stored best score keeps it.
  EXPECT_EQ(Label("Board/Score/Value"), engine::PersianDigits("2819"));
  EXPECT_NEAR(Game.Save->LoadBestScoreOfEachTurn(kTurn), 2819.1f, 0.01f);
  EXPECT_EQ(Page().TotalTimeText, "1:05");
  EXPECT_EQ(Label("Board/Time/Extra/Total"), engine::PersianDigits("1:05"));
  EXPECT_EQ(Label("Board/Head/Summary"), "گندم به خانه رسید");

  // ScoreOf needs only the mission's figures, with no page or scene: 1000 + 15 - 300 + 2000 - 130
  // = 2585.
  MissionIO scored;
  scored.MissionTotalSellValue = 1000;
  scored.MissionExtraTime = 10;
  scored.MissionTimer = 300;
  scored.BorrowedAVFromBank = 100;
  EXPECT_FLOAT_EQ(TurnResultPageUI::ScoreOf(scored), 2585.0f);
  // Seconds are cut, not rounded, and padded to two digits; minutes are not padded. So 65.9 gives
  // 1:05 and 0.4 gives 0:00.
  for (auto [seconds, shown] :
       {std::pair{65.9f, "1:05"}, {187.0f, "3:07"}, {0.4f, "0:00"}, {600.0f, "10:00"}})
    EXPECT_EQ(TurnResultPageUI::MinutesAndSeconds(seconds), shown) << seconds;
}

TEST_F(TurnResultTest, EverythingIsStoredOnEntryAndFourConfirmsLeaveThePage) {
  // The best score is stored before the mission ends because the page compares against it on
  // entry. This mission scores only 500 - 100 + 2000 = 2400.
  Game.Save->SaveBestScoreOfEachTurn(kTurn, 100000);
  // The popularity becomes 60 + 2 + 1 = 63. Finish is used without settling so that the checks
  // below see what was stored before the page is visible.
  Finish(60, Rewards(2, 1, 100, 500));
  // Before the curtain has even lifted.
  EXPECT_FLOAT_EQ(Game.Prefs().GetFloat("PlayerPopularitySave_Record01", -1), 63);
  EXPECT_FLOAT_EQ(Game.Prefs().GetFloat("TurnPopularity_3", -1), 63);
  EXPECT_EQ(Game.Prefs().GetString("PlayerNewspaper_SaveName", ""), "Excellent");
  // A lower score than the stored best leaves it.
  EXPECT_FLOAT_EQ(Game.Save->LoadBestScoreOfEachTurn(kTurn), 100000);
  EXPECT_EQ(Events("PopularityReward:60,63,3"), 1);
  EXPECT_EQ(Events("LevelsPopularity:3"), 1);
  EXPECT_EQ(Events("LevelsTime:3,100"), 1);
  EXPECT_EQ(Page().Step, 0);

  Game.Settle();
  EXPECT_FALSE(Showing("Board/Buttons/Confirm"));
  for (int step = 1; step <= 4; ++step) {
    SCOPED_TRACE(step);
    ASSERT_TRUE(Confirm());
    // After the fourth confirm the page is on its way out, so its step and button are checked only
    // for the first three.
    if (step < 4) {
      EXPECT_EQ(Page().Step, step);
      EXPECT_FALSE(Showing("Board/Buttons/Confirm"));
    }
  }
  // The fourth leaves the page: the turn goes on to its next element.
  EXPECT_EQ(Game.Turns->StreamIndex, 2);
  Game.Settle();
  EXPECT_FALSE(Game.ShowingPath(kPage));
}

TEST_F(TurnResultTest, TradesAreGradedOnTheResultsOwnRowsAndOpenInTheTradeWindow) {
  MissionResults results;
  // Gave 100, received 120: thresholds 50, 100, 150 put it on the row of 0.
  results.Trades = {
      Trade(Country::Germany, {Line(ResourceType::Oil, 5), Line(ResourceType::Wheat, 2)},
            {Line(ResourceType::Dollar, 1, Country::Germany)}, 100, 120),
      Trade(Country::France, {Line(ResourceType::Oil, 1)},
            {Line(ResourceType::Rug, 3, Country::France)}, 100, 20)};
  FinishAndShow(50, results);
  // The event joins trades with a caret and runs the goods of one side together without a
  // separator. The order follows the trade list.
  EXPECT_EQ(
      Events("DealHistory:Germany!IR Oil:5Wheat:2,Dealer Dollar:1^France!IR Oil:1,Dealer Rug:3"),
      1);
  const std::string list = "Trades/Viewport/Content";
  auto* content = Game.GetEngine().GetScene().FindByPath(kPage + "/" + list);
  ASSERT_EQ(content->Children().size(), 2u);
  EXPECT_FALSE(Showing("Trades/Empty"));
  auto* first = content->Children()[0]->GetComponent<TradeHistoryCountryTemplate>();
  auto* second = content->Children()[1]->GetComponent<TradeHistoryCountryTemplate>();
  EXPECT_EQ(first->DealQualityStatus->Text, "معمولی");
  EXPECT_EQ(first->CountryIcon->Sprite, "flags/Germany");
  // A position of 20 lies below even the lowest threshold of 50 and still takes the lowest row's
  // grade.
  EXPECT_EQ(second->DealQualityStatus->Text, "فاجعه");

  EXPECT_FALSE(Showing("Trade Window"));
  // The path leads to the first row, as the German flag below confirms; the second row is
  // therefore opened through its own method further down.
  ASSERT_TRUE(Game.Tap(kPage + "/" + list + "/Trade"));
  ASSERT_TRUE(Showing("Trade Window"));
  EXPECT_EQ(Label("Trade Window/Card/Head/Grade"), "معمولی");
  EXPECT_EQ(At<engine::UIImage>("Trade Window/Card/Head/Flag")->Sprite, "flags/Germany");
  EXPECT_EQ(Page().ResourceUIItemsOnIranOfferBox.size(), 2u);
  EXPECT_EQ(Page().ResourceUIItemsOnDealerOfferBox.size(), 1u);
  Game.Frames(1);
  // The container outlives the window's closing, so the same pointer serves to check that it was
  // filled and later emptied.
  auto* given = Game.GetEngine().GetScene().FindByPath(
      kPage + "/Trade Window/Card/Goods/Given/Viewport/Content");
  EXPECT_EQ(given->Children().size(), 2u);
  // Looking at the goods changes nothing: they cannot be tapped.
  EXPECT_FALSE(Page().ResourceUIItemsOnIranOfferBox[0]->Button->Interactable);

  ASSERT_TRUE(Game.Tap(kPage + "/Trade Window/Card/Close"));
  Game.Frames(1);
  EXPECT_FALSE(Showing("Trade Window"));
  EXPECT_TRUE(Page().ResourceUIItemsOnIranOfferBox.empty());
  EXPECT_TRUE(given->Children().empty());
  // The window opens at any step, and again on the other trade.
  ASSERT_TRUE(Confirm());
  // Goes through the row kept from before the confirm, which shows that advancing a step does not
  // rebuild the list.
  second->Button_ShowTradeHistory();
  EXPECT_EQ(Label("Trade Window/Card/Head/Grade"), "فاجعه");
  EXPECT_EQ(Page().ResourceUIItemsOnDealerOfferBox.size(), 1u);
}

TEST_F(TurnResultTest, TheIntroMusicAndTheStepsSoundsPlayAndOnlyEarnedStarsRing) {
  // -2 and 2 cancel out, which earns two stars, so the third star and those after it must stay
  // silent.
  FinishAndShow(50, Rewards(-2, 2));  // two stars
  Game.Frames(70);
  auto played = [&](const std::string& call) {
    return std::count(Game.Calls.begin(), Game.Calls.end(), call);
  };
  EXPECT_EQ(played("Audio:StopMusic(fade)"), 1);
  EXPECT_EQ(played("Audio:PlayMusic(audio.Music_ResultScreen_Intro,fade,0.25,once)"), 1);
  for (int step = 1; step <= 3; ++step) ASSERT_TRUE(Confirm()) << step;
  // Three confirms start the fourth step, and the button's return means that its animation has
  // run. The sounds are counted only then, and a fourth press would leave the page.
  ASSERT_TRUE(Game.WaitFor([&] { return Game.ShowingPath(kConfirm); }, 5));
  // Four steps with their whoosh, three with a bar's fill.
  EXPECT_EQ(played("Audio:PlayFXOnShot(audio.Sfx_ResultScreen_PlayWhoosh)"), 4);
  EXPECT_EQ(played("Audio:PlayFX(audio.Sfx_ResultScreen_ShowFillProgressBar)"), 3);
  EXPECT_EQ(played("Audio:PlayFXOnShot(audio.Sfx_ResultScreen_PlayStar_01)"), 1);
  EXPECT_EQ(played("Audio:PlayFXOnShot(audio.Sfx_ResultScreen_PlayStar_02)"), 1);
  EXPECT_EQ(played("Audio:PlayFXOnShot(audio.Sfx_ResultScreen_PlayStar_03)"), 0);
  // The fifth star is looked for under PlayFX, whereas the first three are looked for under
  // PlayFXOnShot. The counts match whole call strings, so they must follow any change of sound
  // name or call.
  EXPECT_EQ(played("Audio:PlayFX(audio.Sfx_ResultScreen_PlayStar_05)"), 0);
}

TEST_F(TurnResultTest, AScoreRowShowsTheServersDecimalsWithAPoint) {
  engine::Scene& scene = Game.GetEngine().GetScene();
  engine::GameObject& row = scene.CreateObject("Row");
  auto* item = row.AddComponent<ScoreItemUI>();
  // Loops over pointers to members to give the row three labels; those for gender and province are
  // left unset on purpose.
  for (auto field : {&ScoreItemUI::Rank, &ScoreItemUI::Username, &ScoreItemUI::Score})
    item->*field = scene.CreateObject("Label", &row).AddComponent<engine::UIText>();
  // A row without gender and province fills what it has.
  item->InitItem("۳", "سارا", "زن", "فارس", "2585/5");
  EXPECT_EQ(item->Rank->Text, "۳");
  EXPECT_EQ(item->Username->Text, "سارا");
  EXPECT_EQ(item->Score->Text, "2585.5");
}

TEST_F(TurnResultTest, ATurnWithoutTradesSaysSo) {
  FinishAndShow(50, Rewards(0, 0));
  EXPECT_TRUE(Showing("Trades/Empty"));
  // The event is still sent once, with nothing after the colon.
  EXPECT_EQ(Events("DealHistory:"), 1);
}

TEST(TurnResultCasesTest, OnlyAPopularityBelowTheTriggerSetsTheImpeachment) {
  struct Case {
    const char* Name;
    float Old, AV;
    bool bImpeached;
  };
  // The trigger is 30 and the comparison is strict: 30 passes and 29.9 does not. Only the final
  // value counts, so 40 - 12 = 28 is impeached and 25 + 6 = 31 is not.
  const Case cases[] = {
      {"ending exactly at the trigger", 30, 0, false},
      {"ending just below it", 30, -0.1f, true},
      {"falling from above to below", 40, -12, true},
      {"rising from below to above", 25, 6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ResultSession session;
    // Finish without settling is enough because the flag and its event are set on entry to the
    // page.
    session.Finish(c.Old, Rewards(c.AV, 0));
    EXPECT_EQ(session.Game.Save->GetPlayerShouldBeImpeachedSave(), c.bImpeached);
    EXPECT_EQ(session.Events("Impeachment"), c.bImpeached ? 1 : 0);
  }
}

TEST_F(TurnResultTest, EachShareNamesThePlayerFromTheUntouchedText) {
  TempFolder cache;
  auto& sheet = Game.GetEngine().Service<engine::ShareSheet>();
  // Shares are written to a temporary folder. It is declared in the test body so that it lasts
  // until the last share has been read back.
  sheet.CacheFolder = cache.Path();
  FinishAndShow(50, Rewards(0, 0));
  const std::string tail =
      " \"گندم به خانه رسید\" \nشما هم بازی کنید. \nhttps://tolvaris.example/download\n"
      "https://tolvaris.example/channel";
  auto shareAndRead = [&] {
    EXPECT_TRUE(Game.Tap(kPage + "/Board/Buttons/Share"));
    Game.Frames(3);
    // The sheet records the path of the written text, not the text itself, so the file is read to
    // check what was saved.
    std::ifstream text(sheet.Shared().back().Text);
    std::stringstream read;
    read << text.rdbuf();
    return read.str();
  };

  // Unregistered: the player is "I".
  EXPECT_EQ(shareAndRead().find("کارنامهٔ من آماده شد:" + tail) != std::string::npos, true);
  EXPECT_EQ(Page().LastShareMessage, "کارنامهٔ من آماده شد:" + tail);
  Game.Save->SavePlayerDataLocally("سارا", "فارس", 1);
  // Twice: the second share still finds its placeholder.
  for (int share = 1; share <= 2; ++share) {
    SCOPED_TRACE(share);
    std::string saved = shareAndRead();
    EXPECT_EQ(Page().LastShareMessage, "کارنامهٔ سارا از فارس آماده شد:" + tail);
    EXPECT_NE(saved.find(Page().LastShareMessage), std::string::npos);
    EXPECT_EQ(sheet.Shared().back().Image.filename(), "Tolvaris.png");
    EXPECT_TRUE(sheet.Shared().back().bSaved) << sheet.Shared().back().Error;
    // The player is told where the picture went.
    EXPECT_TRUE(Game.ShowingPath("Canvas/Share Notice/Card"));
  }
  // The name is put into a copy. Had the asset's own text been overwritten, the second share would
  // have had no hyphen left to replace.
  EXPECT_EQ(Result->ShareText_FirstPart, "کارنامهٔ - آماده شد:");
  EXPECT_EQ(Events("GameShared"), 3);
}

TEST(TurnResultContentTest, ATableThatCannotGradeATradeIsRefusedAtLoad) {
  struct Case {
    const char* Name;
    const char* Rows;
    const char* Path;
    const char* Reason;
  };
  const Case cases[] = {
      {"no rows", "[]", "$.assets[0].ResultQualityStatus", "at least one grading row"},
      {"rows falling", R"([{"Mode": "Medium", "Value": 0}, {"Mode": "Bad", "Value": -0.2}])",
       "$.assets[0].ResultQualityStatus[1]", "must rise"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    engine::Engine game;
    // Registering this one type is all the loader needs here; no scene or game is set up.
    game.Types().RegisterAsset<TurnResultSO>();
    std::vector<engine::ContentError> faults;
    try {
      game.Assets().LoadDocument(
          "results/turn_result.json",
          engine::Json::parse(std::string(R"({"assets": [{"type": "TurnResultSO", "id": "r", )"
                                          R"("ResultQualityStatus": )") +
                              c.Rows + "}]}"));
    } catch (const engine::ContentLoadError& error) {
      // If the load does not throw, the list stays empty and the count below fails, so a table
      // that is wrongly accepted is caught too.
      faults = error.Errors();
    }
    ASSERT_EQ(faults.size(), 1u);
    // The path names the row that breaks the order: -0.2 at index 1 follows 0 at index 0.
    EXPECT_EQ(faults[0].Path, c.Path);
    EXPECT_NE(faults[0].Reason.find(c.Reason), std::string::npos) << faults[0].Reason;
  }

  // A grade outside the enumeration has no text.
  TurnResultSO texts;
  texts.Medium_Text = "معمولی";
  EXPECT_EQ(texts.GetGeneralStatusText(TurnResultGeneralQualityStatus::Medium), "معمولی");
  EXPECT_EQ(texts.GetGeneralStatusText(static_cast<TurnResultGeneralQualityStatus>(8)), "");
}

}  // namespace

namespace {

// The authored game from the first turn's mission, on a save whose congress loop was passed:
// the turn result closes the turn, and the next turn starts in a fresh scene.
class ImpeachmentAfterTheTurnResult {
 public:
  explicit ImpeachmentAfterTheTurnResult(float popularity)
      : Game(Prepared(popularity), {}, ScreenKind::Real) {}

  // Static because it runs in the constructor's initializer list, before Game exists: the save
  // must be complete when the game starts from it.
  static std::unique_ptr<engine::PreferenceStore> Prepared(float popularity) {
    auto store = engine::MakeMemoryPreferenceStore();
    store->SetInt("PlayerPassedCongress_SaveName", 1);
    store->SetInt("TurnNumSaveName_SaveName", 0);
    // The first turn's mission, after its calendar and morning news.
    store->SetInt("TurnManagerStreamIndexSaveName_SaveName", 2);
    store->SetFloat("PlayerPopularitySave_Record01", popularity);
    return store;
  }

  engine::Scene& Scene() { return Game.GetEngine().GetScene(); }
  template <class T>
  T* Find() {
    return Scene().FindObjectOfType<T>(true);
  }
  // Gives the id of the narrative on screen, or an empty string if the box is hidden or has no
  // data yet, so callers can wait for a non-empty result.
  std::string Narrative() {
    auto* box = Find<NarrativeBoxUI>();
    return Game.ShowingPath(kNarrative) && box && box->NarrativeData ? box->NarrativeData->Id()
                                                                     : "";
  }

  // Plays the mission's end with these rewards and confirms the result's four steps.
  void EndTheTurn(float avReward) {
    ASSERT_TRUE(Game.WaitFor([&] { return Game.Turns->EnteredMission.Get() != nullptr; }, 5));
    MissionIO* mission = Game.Turns->CurrentMission.Get();
    engine::Subscriptions scored;
    // The time reward is set to zero so that avReward alone moves the popularity.
    scored += Game.Channel("MissionIOEnd").OnRaise.Add([&] {
      mission->AVReward = avReward;
      mission->TimeReward = 0;
    });
    Game.Channel("RequestForExitMissionIO").RiseEvent();
    ASSERT_TRUE(Game.WaitFor([&] { return Game.ShowingPath(kPage); }, 5));
    // Both values are copied while the result page still stands, since the next turn loads a fresh
    // scene with objects of its own.
    Popularity = Find<PlayerController>()->Popularity;
    FlagAfterTheResult = Game.Save->GetPlayerShouldBeImpeachedSave();
    for (int step = 1; step <= 4; ++step) {
      ASSERT_TRUE(Game.WaitFor([&] { return Game.ShowingPath(kConfirm); }, 5)) << step;
      ASSERT_TRUE(Game.Tap(kConfirm)) << step;
    }
    // The turn's last element is left: the next turn loads in a fresh scene, where the
    // impeachment's programme comes first, or else the calendar, left by its next button.
    ASSERT_TRUE(
        Game.WaitFor([&] { return !Narrative().empty() || Game.ShowingPath(kCalendar); }, 10));
    // With the impeachment a narrative is already open and the calendar is skipped; otherwise the
    // calendar is left first. In both cases a narrative is on screen when this returns.
    if (Narrative().empty()) {
      ASSERT_TRUE(Game.WaitFor([&] { return Game.ShowingPath(kCalendarNext); }, 30));
      ASSERT_TRUE(Game.Tap(kCalendarNext));
      ASSERT_TRUE(Game.WaitFor([&] { return !Narrative().empty(); }, 10));
    }
  }

  static constexpr const char* kNarrative = "Canvas/Narrative Box";
  static constexpr const char* kCalendar = "Canvas/Calender";
  static constexpr const char* kCalendarNext = "Canvas/Calender/Board/Footer/Next";
  GameFixture Game;
  float Popularity = 0.0f;
  bool FlagAfterTheResult = false;
};

TEST(TurnResultImpeachmentTest, APopularityBelowTheTriggerOpensTheNextTurnWithTheImpeachment) {
  ImpeachmentAfterTheTurnResult game(31);
  // 31 - 1.1 = 29.9, just under the trigger of 30.
  game.EndTheTurn(-1.1f);
  EXPECT_FLOAT_EQ(game.Popularity, 29.9f);
  EXPECT_TRUE(game.FlagAfterTheResult);
  auto* flow = game.Find<GameManager>();
  ASSERT_NE(flow, nullptr);
  EXPECT_EQ(flow->Turn, 1);
  EXPECT_TRUE(flow->PlayerImpeachmentIsActive);
  EXPECT_EQ(game.Narrative(), "story.impeachment.intro");
  // Its programme told, the congress that decides sits.
  for (int tap = 0; tap < 60 && !game.Game.ShowingPath("Canvas/Congress"); ++tap) {
    // The result of a tap is ignored because the box may not accept one at every moment. The limit
    // of 60 taps ends the loop if the congress never appears, and the assertion after it then
    // fails.
    game.Game.Tap(std::string(ImpeachmentAfterTheTurnResult::kNarrative) + "/Tap Area");
    game.Game.Frames(3);
  }
  ASSERT_TRUE(game.Game.ShowingPath("Canvas/Congress"));
  auto* congress = game.Find<CongressUI>();
  // The data is waited for separately, since a visible congress screen does not yet prove that its
  // data is set.
  ASSERT_TRUE(game.Game.WaitFor([&] { return congress->Data != nullptr; }, 5));
  EXPECT_EQ(congress->Data->Id(), "story.congress.impeachment.02");
}

TEST(TurnResultImpeachmentTest, APopularityEndingAtTheTriggerOpensTheNextTurnAsUsual) {
  ImpeachmentAfterTheTurnResult game(31);
  // 31 - 1 = 30 lands exactly on the trigger, so the flag stays down and the second turn opens
  // with its ordinary morning.
  game.EndTheTurn(-1.0f);
  EXPECT_FLOAT_EQ(game.Popularity, 30.0f);
  EXPECT_FALSE(game.FlagAfterTheResult);
  auto* flow = game.Find<GameManager>();
  ASSERT_NE(flow, nullptr);
  EXPECT_EQ(flow->Turn, 1);
  EXPECT_FALSE(flow->PlayerImpeachmentIsActive);
  EXPECT_EQ(game.Narrative(), "story.turn02.morning");
}

}  // namespace
