#include <gtest/gtest.h>

#include <algorithm>

#include "core/PlayerSkinActivator.h"
#include "engine/Scene.h"
#include "events/CharacterSelectionUI.h"
#include "events/CongressUI.h"
#include "events/NarrativeBoxUI.h"
#include "flow/GameManager.h"
#include "support/GameFixture.h"

namespace {

using namespace testing_support;

constexpr const char* kNarrative = "Canvas/Narrative Box";
constexpr const char* kSelection = "Canvas/Character Selection";
constexpr const char* kCongress = "Canvas/Congress";

// The authored opening of a game played through the scene's own screens, tapping their buttons
// on the simulated clock, as a player would.
class Opening {
 public:
  explicit Opening(std::unique_ptr<engine::PreferenceStore> store = nullptr)
      : Game(std::move(store), {}, ScreenKind::Real) {
    // The first screen shows once the loading curtain has covered the start.
    Game.WaitFor([&] { return !Narrative().empty(); }, 5);
  }

  GameManager& Flow() { return *Game.GetEngine().GetScene().FindObjectOfType<GameManager>(); }
  NarrativeBoxUI& Box() {
    return *Game.GetEngine().GetScene().FindObjectOfType<NarrativeBoxUI>(true);
  }
  CongressUI& Congress() { return *Game.GetEngine().GetScene().FindObjectOfType<CongressUI>(true); }

  // The id of the narrative on screen, or empty when the news programme is not showing.
  std::string Narrative() {
    return Game.ShowingPath(kNarrative) && Box().NarrativeData ? Box().NarrativeData->Id() : "";
  }

  // Taps through the programme on screen: each line is completed by one tap and left by the
  // next. With `lookAtEachFrame`, the two line texts are checked never to be drawn over each
  // other while a new line comes and the one before moves up.
  void WatchNarrative(bool lookAtEachFrame = false) {
    std::string watching = Narrative();
    ASSERT_FALSE(watching.empty()) << "no narrative is showing";
    for (int tap = 0; tap < 40 && Narrative() == watching && !Box().bButtonIsDisabled; ++tap) {
      Game.Tap(std::string(kNarrative) + "/Tap Area");
      for (int frame = 0; frame < (lookAtEachFrame ? 45 : 3); ++frame) {
        Game.Frames(1);
        if (!lookAtEachFrame || !Game.ShowingPath(kNarrative)) continue;
        auto first = Game.InkRows(*Box().FirstText), second = Game.InkRows(*Box().SecondText);
        if (first && second) {
          EXPECT_TRUE(first->second < second->first || second->second < first->first)
              << watching << ", line " << Box().NarrativeIndex << ": the two lines overlap";
        }
      }
    }
    ASSERT_TRUE(Box().bButtonIsDisabled || Narrative() != watching);
    // The overlay's switch to the next screen.
    ASSERT_TRUE(Game.WaitFor([&] { return Narrative() != watching; }, 5));
  }

  void ChoosePartyAndLook(const char* party, int look) {
    ASSERT_TRUE(Game.WaitFor([&] { return Game.ShowingPath(kSelection); }, 5));
    ASSERT_FALSE(Game.ShowingPath(std::string(kSelection) + "/Next")) << "next waits for a party";
    ASSERT_TRUE(Game.Tap(std::string(kSelection) + "/Party Page/Button_Party_" + party));
    ASSERT_TRUE(Game.Tap(std::string(kSelection) + "/Next"));
    ASSERT_TRUE(
        Game.Tap(std::string(kSelection) + "/Character Page/Character " + std::to_string(look)));
    ASSERT_TRUE(Game.Tap(std::string(kSelection) + "/Next"));
    ASSERT_TRUE(Game.WaitFor([&] { return !Game.ShowingPath(kSelection); }, 5));
  }

  // Answers every question with its best (or worst) answer and confirms the result.
  void Vote(bool win) {
    ASSERT_TRUE(Game.WaitFor([&] { return Game.ShowingPath(kCongress); }, 5));
    const CongressSO* congress = nullptr;
    ASSERT_TRUE(Game.WaitFor([&] { return (congress = Congress().Data) != nullptr; }, 5));
    for (const CongressData& question : congress->CongressQuestions) {
      auto chosen = std::max_element(
          question.Answers.begin(), question.Answers.end(), [win](const auto& a, const auto& b) {
            return win ? a.AnswerValue < b.AnswerValue : a.AnswerValue > b.AnswerValue;
          });
      std::string button = std::string(kCongress) + "/Question Group/Answer_Button_0" +
                           std::to_string(chosen - question.Answers.begin() + 1);
      ASSERT_TRUE(Game.WaitFor(
          [&] {
            auto* object = Game.GetEngine().GetScene().FindByPath(button);
            auto* control = object ? object->GetComponent<engine::UIButton>() : nullptr;
            return Game.ShowingPath(button) && control->Interactable &&
                   Congress().QuestionText->Text == question.Question;
          },
          10))
          << question.Question;
      Game.Tap(button);
    }
    std::string confirm = std::string(kCongress) + "/Result Group/Board/Confirm";
    ASSERT_TRUE(Game.WaitFor([&] { return Game.ShowingPath(confirm); }, 30));
    EXPECT_EQ(Congress().LastVote.Passed, win);
    Game.Tap(confirm);
  }

  // The skin ids of the looks switched on in a figure of the scene (the figure itself may be
  // on a hidden screen).
  std::vector<int> LooksOf(const std::string& figure) {
    std::vector<int> shown;
    engine::GameObject* object = Game.GetEngine().GetScene().FindByPath(figure);
    if (object == nullptr) return {-1};
    std::vector<PlayerSkinActivator*> looks;
    object->GetComponentsInChildren(looks, true);
    for (PlayerSkinActivator* look : looks)
      if (look->GetGameObject().ActiveSelf()) shown.push_back(look->SkinID);
    return shown;
  }

  void ToTheVote(const char* party = "Principlist", int look = 2) {
    ASSERT_EQ(Narrative(), "story.loop.intro");
    WatchNarrative();
    ASSERT_EQ(Narrative(), "story.loop.before_avatar");
    WatchNarrative();
    ChoosePartyAndLook(party, look);
    ASSERT_EQ(Narrative(), "story.loop.before_congress");
    WatchNarrative();
  }

  // A turn opens on its calendar: once the walk is over, its next button leaves for the news.
  void PassCalendar() {
    const std::string next = "Canvas/Calender/Board/Footer/Next";
    ASSERT_TRUE(Game.WaitFor([&] { return Game.ShowingPath(next); }, 30));
    ASSERT_TRUE(Game.Tap(next));
    ASSERT_TRUE(Game.WaitFor([&] { return !Narrative().empty(); }, 5));
  }

  void AwaitNarrative(const std::string& id) {
    ASSERT_TRUE(Game.WaitFor([&] { return Narrative() == id; }, 5)) << id;
  }

  GameFixture Game;
};

TEST(OpeningEndToEndTest, ANewGameIsWonThroughTheVoteAndReachesTheFirstTurn) {
  Opening game;
  game.ToTheVote();
  game.Vote(true);
  game.AwaitNarrative("story.loop.succeed");
  game.WatchNarrative();
  game.PassCalendar();
  EXPECT_EQ(game.Narrative(), "story.turn01.morning");
  EXPECT_TRUE(game.Game.Save->GetPlayerPassedCongressLoopSaved());
  EXPECT_EQ(game.Game.Save->LoadPlayerParty(), PartyType::Principlist);
  EXPECT_EQ(game.Game.Save->LoadPlayerSkinID(), 2);
  // A won vote of confidence sets popularity from the votes in favour.
  float popularity = game.Game.Player->Popularity;
  EXPECT_NEAR(popularity, 50.0f + 50.0f * game.Congress().LastVote.InFavour / 280.0f, 1e-3);
  EXPECT_GE(popularity, 75.0f);
}

TEST(OpeningEndToEndTest, ALostVoteReturnsToTheChoiceOfPartyAndLook) {
  Opening game;
  game.ToTheVote();
  game.Vote(false);
  game.AwaitNarrative("story.loop.failed");
  game.WatchNarrative(true);
  EXPECT_EQ(game.Narrative(), "story.loop.before_avatar");
  EXPECT_FALSE(game.Game.Save->GetPlayerPassedCongressLoopSaved());
  // The programme shown again: its lines are typed clear of the lines before.
  game.WatchNarrative(true);
  game.ChoosePartyAndLook("Reformist", 0);
  game.WatchNarrative();
  game.Vote(true);
  game.AwaitNarrative("story.loop.succeed");
}

class ImpeachmentEndToEndTest : public ::testing::TestWithParam<bool> {};

TEST_P(ImpeachmentEndToEndTest, APendingImpeachmentComesBeforeTheNextElement) {
  const bool survive = GetParam();
  Opening game;
  game.ToTheVote();
  game.Vote(true);
  game.AwaitNarrative("story.loop.succeed");
  game.WatchNarrative();
  game.PassCalendar();
  ASSERT_EQ(game.Narrative(), "story.turn01.morning");
  // Popularity fell below the trigger at a turn result: the store marks the impeachment.
  game.Game.Save->SavePlayerShouldBeImpeached(true);
  game.WatchNarrative();
  ASSERT_EQ(game.Narrative(), "story.impeachment.intro");
  EXPECT_TRUE(game.Flow().PlayerImpeachmentIsActive);
  game.WatchNarrative();
  game.Vote(survive);
  if (survive) {
    game.AwaitNarrative("story.impeachment.succeed");
    game.WatchNarrative();
    EXPECT_TRUE(game.Game.Turns->IsCurrentStream<MissionIO>()) << "the turn goes on";
    EXPECT_FALSE(game.Game.Save->GetPlayerShouldBeImpeachedSave());
  } else {
    game.AwaitNarrative("story.impeachment.failed");
    game.WatchNarrative();
    EXPECT_EQ(game.Narrative(), "story.loop.intro");
    EXPECT_TRUE(game.Flow().CongressLoopIsActive);
    EXPECT_FALSE(game.Game.Save->GetPlayerPassedCongressLoopSaved());
  }
}

INSTANTIATE_TEST_SUITE_P(SurvivedOrLost, ImpeachmentEndToEndTest, ::testing::Bool());

TEST(OpeningEndToEndTest, ARelaunchDuringTheCongressLoopStartsItAgain) {
  TempFolder folder;
  auto file = folder.Path() / engine::kPreferenceFileName;
  {
    Opening first(engine::OpenSqlitePreferenceStore(file));
    first.WatchNarrative();
    first.WatchNarrative();
    ASSERT_TRUE(first.Game.WaitFor([&] { return first.Game.ShowingPath(kSelection); }, 5));
  }
  Opening second(engine::OpenSqlitePreferenceStore(file));
  EXPECT_EQ(second.Narrative(), "story.loop.intro");
  EXPECT_EQ(second.Flow().CongressLoopStreamIndex, 0);
}

constexpr const char* kMinister = "Canvas/Congress/Minister";
constexpr const char* kOffice = "Canvas/Office";

TEST(OpeningEndToEndTest, TheChosenLookShowsAtTheRostrumAndInTheOfficeAndAfterARelaunch) {
  {
    Opening fresh;
    // Every look object of the scene is one the player controller switches.
    auto looks = fresh.Game.GetEngine().GetScene().FindObjectsOfType<PlayerSkinActivator>(true);
    ASSERT_FALSE(looks.empty());
    for (PlayerSkinActivator* look : looks) {
      const auto& listed = fresh.Game.Player->PlayerSkins;
      EXPECT_TRUE(std::any_of(listed.begin(), listed.end(),
                              [&](const auto& ref) { return ref.Get() == look; }))
          << look->GetGameObject().Path() << " is not switched by the player controller";
    }
    for (const char* place : {kMinister, kOffice})
      EXPECT_EQ(fresh.LooksOf(place), std::vector<int>{0})
          << place << ": the default look until one is chosen";
  }
  for (int chosen : {0, 1, 2}) {
    SCOPED_TRACE("look " + std::to_string(chosen));
    TempFolder folder;
    auto file = folder.Path() / engine::kPreferenceFileName;
    {
      Opening first(engine::OpenSqlitePreferenceStore(file));
      first.ToTheVote("Independent", chosen);
      ASSERT_TRUE(first.Game.WaitFor([&] { return first.Game.ShowingPath(kMinister); }, 5));
      for (const char* place : {kMinister, kOffice})
        EXPECT_EQ(first.LooksOf(place), std::vector<int>{chosen}) << place << ", at the vote";
    }
    Opening second(engine::OpenSqlitePreferenceStore(file));
    for (const char* place : {kMinister, kOffice})
      EXPECT_EQ(second.LooksOf(place), std::vector<int>{chosen}) << place << ", relaunched";
  }
}

}  // namespace
