/*
 * Plays a United Nations vote from the question to the exit and checks its effect on friendships,
 * cards, reports and timing. The scene helper builds a resolution from three lists of friendship
 * changes, loads it as the only element of a turn and waits for the question; a test then taps a
 * vote button and reads the results from the preference store, the screen and the recorded
 * analytics. Friendships are set before the turn is loaded, since the vote works on the values
 * already held. The last test needs no play: it checks the limits of the resolutions that come
 * with the game's content.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/Country.h"
#include "core/ResourceTables.h"
#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"
#include "events/EffectorItem.h"
#include "events/UnitedNationsUI.h"
#include "online/FirebaseLogger.h"
#include "support/GameFixture.h"

namespace {

using namespace testing_support;

using Pairs = std::vector<EffectOnFriendshipData>;

// The vote played as a turn's element, through the scene's own screen, turn stream and loading
// overlay, on the simulated clock.
class UnitedNationsScene {
 public:
  static constexpr const char* kRoot = "Canvas/United Nations";
  static constexpr const char* kQuestion = "Canvas/United Nations/Question Group";
  static constexpr const char* kResult = "Canvas/United Nations/Result Group";
  static constexpr const char* kVotes = "Canvas/United Nations/Question Group/Card/Votes/";
  static constexpr const char* kClose = "Canvas/United Nations/Result Group/Card/Close";

  UnitedNationsScene() : Game(ScreenKind::RealScreens) {
    // The listener writes to a member through this, so the subscription is kept in the object and
    // goes away with it.
    Listening += Game.Channel("RequestForExitUnitedNations").OnRaise.Add([this] { ++Exits; });
  }

  UnitedNationsUI& Screen() {
    // The search is asked to include inactive objects, so the screen is found before it opens and
    // after it closes.
    return *Game.GetEngine().GetScene().FindObjectOfType<UnitedNationsUI>(true);
  }
  // Takes one list for each possible vote; only the list of the vote cast should reach the
  // friendships, so tests give the lists different countries or amounts.
  UnitedNationsEffectorOnFriendshipSO& Effector(Pairs inFavour, Pairs abstention, Pairs against) {
    auto& effect =
        Game.GetEngine().Assets().Add<UnitedNationsEffectorOnFriendshipSO>("fx.un.effect");
    effect.InFavour_Effects = std::move(inFavour);
    effect.Abstention_Effects = std::move(abstention);
    effect.Against_Effects = std::move(against);
    return effect;
  }
  const UnitedNationsSO* Resolution(BaseEffectorSO* effect) {
    auto& resolution = Game.GetEngine().Assets().Add<UnitedNationsSO>("fx.un");
    resolution.Question = "قطعنامهٔ آزمایشی دربارهٔ آب‌های آزاد.";
    resolution.Result = "قطعنامه تصویب شد.";
    resolution.Effect = effect;
    return &resolution;
  }
  // Enters a turn of the resolution and waits until its question is on screen.
  void Play(const UnitedNationsSO* resolution) {
    // Past the congress, so the turn stream enters the turn rather than the congress loop.
    Game.Save->SavePlayerPassedCongressLoop(true);
    // The nested braces make one turn with one element, and index 0 enters that turn.
    Game.LoadTurn(Game.MakeGame({{resolution}}), 0);
    ASSERT_TRUE(Game.WaitFor([&] { return Game.ShowingPath(kQuestion); }, 3));
  }
  // A friendship as a game in progress holds it: in the base table and in the store.
  void SetFriendship(Country country, float value) {
    // Both places are written so that they agree at the start; a change to only one would leave
    // the vote with two different starting values.
    for (SimpleCountryInventory& record : Game.Locator->ResourcesDefaultValues->List)
      if (record._Country == country) record.DynamicFriendShip = value;
    Game.Prefs().SetFloat(FriendshipKey(country), value);
  }
  // The fallback of -1 lies outside 0..1, so a friendship that was never stored cannot pass for a
  // real one.
  float Friendship(Country country) { return Game.Prefs().GetFloat(FriendshipKey(country), -1); }
  std::vector<EffectorItem*> Items() {
    std::vector<EffectorItem*> items;
    // Empty entries are skipped, so the count covers only cards that exist.
    for (auto& item : Screen().EffectorUIItemsList)
      if (item) items.push_back(item->GetComponent<EffectorItem>());
    return items;
  }
  size_t Events(const std::string& event) const {
    return size_t(std::count(Game.Analytics->Events.begin(), Game.Analytics->Events.end(), event));
  }

  // Declared first and so destroyed last: the subscription below is released while the game that
  // owns the channel is still there.
  GameFixture Game;
  int Exits = 0;
  engine::Subscriptions Listening;
};

TEST(UnitedNationsTest, TheVoteChangesTheFriendshipsOfItsListAtTheTapAndShowsACardForEach) {
  struct Case {
    const char* Name;
    const char* Button;
    PlayerVoteType Vote;
    std::vector<std::pair<Country, float>> Before, After;
  };
  const Pairs inFavour = {{Country::USA, -0.1f}, {Country::Russia, 0.05f}};
  const Pairs abstention = {};
  const Pairs against = {{Country::Turkey, 0.1f}};
  // Each case builds its own scene, so no friendship, card or report carries over to the next. The
  // countries in After include ones the vote must leave alone, such as Turkey at 0.95 when the
  // vote is in favour.
  for (const Case& c :
       {Case{"in favour",
             "InFavour",
             PlayerVoteType::InFavour,
             {{Country::USA, 0.5f}, {Country::Russia, 0.3f}, {Country::Turkey, 0.95f}},
             {{Country::USA, 0.4f}, {Country::Russia, 0.35f}, {Country::Turkey, 0.95f}}},
        // The stored friendship stays within 0..1.
        Case{"against, up to the ceiling",
             "Against",
             PlayerVoteType::Against,
             {{Country::USA, 0.5f}, {Country::Turkey, 0.95f}},
             {{Country::USA, 0.5f}, {Country::Turkey, 1.0f}}},
        Case{"an abstention that moves nobody",
             "Abstention",
             PlayerVoteType::Abstention,
             {{Country::USA, 0.5f}, {Country::Russia, 0.3f}},
             {{Country::USA, 0.5f}, {Country::Russia, 0.3f}}}}) {
    SCOPED_TRACE(c.Name);
    UnitedNationsScene scene;
    for (auto [country, value] : c.Before) scene.SetFriendship(country, value);
    auto& effector = scene.Effector(inFavour, abstention, against);
    scene.Play(scene.Resolution(&effector));
    EXPECT_EQ(scene.Screen().QuestionLabel->Text,
              "قطعنامهٔ آزمایشی دربارهٔ آب‌های آزاد.");
    EXPECT_FALSE(scene.Game.ShowingPath(UnitedNationsScene::kResult));

    ASSERT_TRUE(scene.Game.Tap(std::string(UnitedNationsScene::kVotes) + c.Button));
    // At the tap, before any frame: stored, and the cards made.
    EXPECT_EQ(effector.PlayerVote, c.Vote);
    // In favour, USA goes 0.5 - 0.1 = 0.4 and Russia 0.3 + 0.05 = 0.35. Against, Turkey would
    // reach 0.95 + 0.1 = 1.05 and is held at 1. The tolerance covers float rounding.
    for (auto [country, value] : c.After)
      EXPECT_NEAR(scene.Friendship(country), value, 1e-5) << kCountryNames[size_t(country)];
    EXPECT_EQ(scene.Events("UnitedNation:" + std::string(kPlayerVoteTypeNames[size_t(c.Vote)])),
              1u);
    // Picks the list that belongs to the vote, which gives the expected number and order of the
    // cards: two, one and none in the three cases.
    const Pairs& list = c.Vote == PlayerVoteType::InFavour  ? inFavour
                        : c.Vote == PlayerVoteType::Against ? against
                                                            : abstention;
    std::vector<EffectorItem*> items = scene.Items();
    ASSERT_EQ(items.size(), list.size());
    // The note stands in for the cards, so it is active exactly when the list is empty.
    EXPECT_EQ(scene.Screen().NoEffectNote->ActiveSelf(), list.empty());
    const float space = scene.Screen().EffectedItemsSpace;
    for (size_t i = 0; i < items.size(); ++i) {
      SCOPED_TRACE(i);
      engine::GameObject& item = items[i]->GetGameObject();
      EXPECT_EQ(item.Parent(), scene.Screen().EffectedItemsStartPoint.Get());
      auto* rect = item.GetComponent<engine::RectTransform>();
      // Cards keep the order of the list and are laid out in a row: the first at 0, the second one
      // space further along.
      EXPECT_FLOAT_EQ(rect->AnchoredPosition.X, space * float(i));
      EXPECT_FLOAT_EQ(rect->AnchoredPosition.Y, 0.0f);
      EXPECT_EQ(items[i]->ItemName->Text, GameInstance::CountryVisuals(list[i].country)->Name);
    }

    // The result page comes three seconds later, the question gone.
    scene.Game.Frames(3 * 60 - 6);
    EXPECT_FALSE(scene.Game.ShowingPath(UnitedNationsScene::kResult));
    scene.Game.Frames(12);
    EXPECT_TRUE(scene.Game.ShowingPath(UnitedNationsScene::kResult));
    EXPECT_FALSE(scene.Game.ShowingPath(UnitedNationsScene::kQuestion));
    EXPECT_EQ(scene.Screen().ResultLabel->Text, "قطعنامه تصویب شد.");
    EXPECT_EQ(scene.Exits, 0);
  }
}

TEST(UnitedNationsTest, TheQuestionComesAfterASecondWithItsWhoosh) {
  UnitedNationsScene scene;
  auto& effector = scene.Effector({}, {}, {});
  scene.Game.Save->SavePlayerPassedCongressLoop(true);
  scene.Game.LoadTurn(scene.Game.MakeGame({{scene.Resolution(&effector)}}), 0);
  ASSERT_TRUE(
      scene.Game.WaitFor([&] { return scene.Game.ShowingPath(UnitedNationsScene::kRoot); }, 2));
  // Clears the calls recorded while the turn was loading, so the count below covers only what is
  // played from here on.
  scene.Game.Calls.clear();
  EXPECT_FALSE(scene.Game.ShowingPath(UnitedNationsScene::kQuestion));
  // A vote cannot be cast before the question is shown.
  scene.Screen().Button_InfavourChose();
  EXPECT_FALSE(scene.Screen().bVoted);
  // The limit is the one second of the delay plus a tenth to spare.
  ASSERT_TRUE(scene.Game.WaitFor(
      [&] { return scene.Game.ShowingPath(UnitedNationsScene::kQuestion); }, 1.1));
  EXPECT_EQ(std::count(scene.Game.Calls.begin(), scene.Game.Calls.end(),
                       "Audio:PlayFXOnShot(audio.SFX_IRStat_Whoosh)"),
            1);
}

TEST(UnitedNationsTest, OnlyTheFirstTapVotesAndTheCloseButtonLeavesOnce) {
  UnitedNationsScene scene;
  scene.SetFriendship(Country::USA, 0.5f);
  scene.SetFriendship(Country::Russia, 0.5f);
  auto& effector =
      scene.Effector({{Country::USA, -0.1f}, {Country::Russia, 0.05f}}, {}, {{Country::USA, 0.1f}});
  scene.Play(scene.Resolution(&effector));
  ASSERT_TRUE(scene.Game.Tap(std::string(UnitedNationsScene::kVotes) + "InFavour"));
  // The buttons are still in reach while the question closes.
  scene.Game.Frames(6);
  ASSERT_TRUE(scene.Game.ShowingPath(std::string(UnitedNationsScene::kVotes) + "Against"));
  scene.Game.Tap(std::string(UnitedNationsScene::kVotes) + "InFavour");
  scene.Game.Tap(std::string(UnitedNationsScene::kVotes) + "Against");
  EXPECT_EQ(effector.PlayerVote, PlayerVoteType::InFavour);
  // A second vote in favour would leave USA at 0.3, and a vote against would bring it back to 0.5,
  // so 0.4 shows that the first tap alone counted.
  EXPECT_NEAR(scene.Friendship(Country::USA), 0.4f, 1e-5);
  EXPECT_NEAR(scene.Friendship(Country::Russia), 0.55f, 1e-5);
  EXPECT_EQ(scene.Items().size(), 2u);
  // The two counts are added so that one report is allowed in total, whichever button was tapped
  // again.
  EXPECT_EQ(scene.Events("UnitedNation:InFavour") + scene.Events("UnitedNation:Against"), 1u);

  ASSERT_TRUE(
      scene.Game.WaitFor([&] { return scene.Game.ShowingPath(UnitedNationsScene::kClose); }, 3.5));
  EXPECT_TRUE(scene.Game.Tap(UnitedNationsScene::kClose));
  // A direct call reaches the handler even if the button no longer takes taps, so the single exit
  // depends on the handler itself.
  scene.Screen().Button_Close();
  EXPECT_EQ(scene.Exits, 1);
  // The turn moves on: the screen closes and its cards go with it.
  ASSERT_TRUE(
      scene.Game.WaitFor([&] { return !scene.Game.ShowingPath(UnitedNationsScene::kRoot); }, 2));
  EXPECT_TRUE(scene.Screen().EffectorUIItemsList.empty());
  EXPECT_EQ(scene.Exits, 1);
}

TEST(UnitedNationsTest, TheResolutionsOwnReportNamesTheVote) {
  UnitedNationsScene scene;
  auto& effector = scene.Effector({}, {}, {});
  auto& report = scene.Game.GetEngine().Assets().Add<FirebaseLogger>("fx.un.report");
  report.EventName = "UN_Test";
  report.ParameterName = "Vote";
  // The asset was created as a mutable object and only handed out as const, so casting that away
  // to attach the report is well defined.
  auto* resolution = const_cast<UnitedNationsSO*>(scene.Resolution(&effector));
  resolution->FirebaseClass = &report;
  scene.Play(resolution);
  ASSERT_TRUE(scene.Game.Tap(std::string(UnitedNationsScene::kVotes) + "Abstention"));
  // The vote's name is the value of the resolution's own event, which comes in addition to the
  // general report and does not replace it.
  EXPECT_EQ(scene.Events("Log:UN_Test/Vote=Abstention"), 1u);
  EXPECT_EQ(scene.Events("UnitedNation:Abstention"), 1u);
  EXPECT_TRUE(scene.Items().empty());
}

// The pack's resolutions: each vote moves two to four countries by 2 to 12 points of
// friendship; an abstention moves few or none.
TEST(UnitedNationsContentTest, EachVoteOfTheTurnsResolutionsMovesAFewCountriesByAFewPoints) {
  GameFixture game;
  for (const char* id : {"story.un.06", "story.un.09"}) {
    SCOPED_TRACE(id);
    const auto* resolution = game.GetEngine().Assets().Find<UnitedNationsSO>(id);
    ASSERT_NE(resolution, nullptr);
    EXPECT_FALSE(resolution->Question.empty());
    // The question must not carry this Persian mark for a draft.
    EXPECT_EQ(resolution->Question.find("پیش‌نویس)"), std::string::npos);
    EXPECT_FALSE(resolution->Result.empty());
    const auto* effect =
        dynamic_cast<const UnitedNationsEffectorOnFriendshipSO*>(resolution->Effect);
    // The cast gives null for another kind of effect, and the lists below could not be read then.
    ASSERT_NE(effect, nullptr);
    // The number beside each list is the fewest entries it may have; an abstention may be empty.
    const std::pair<const Pairs*, size_t> lists[] = {{&effect->InFavour_Effects, 2},
                                                     {&effect->Abstention_Effects, 0},
                                                     {&effect->Against_Effects, 2}};
    for (auto [list, fewest] : lists) {
      EXPECT_GE(list->size(), fewest);
      EXPECT_LE(list->size(), 4u);
      for (const EffectOnFriendshipData& pair : *list) {
        EXPECT_NE(pair.country, Country::Iran);
        // The size of the change is checked without its sign, so gains and losses have the same
        // limits and an entry of zero fails. The small margin keeps exact 0.02 and 0.12 from
        // failing on rounding.
        EXPECT_GE(std::abs(pair.EffectValue), 0.02f - 1e-6f);
        EXPECT_LE(std::abs(pair.EffectValue), 0.12f + 1e-6f);
      }
    }
  }
}

}  // namespace
