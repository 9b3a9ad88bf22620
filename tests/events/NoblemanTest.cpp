/*
 * Checks the nobleman as an event in a turn and as a figure in the office. As an event he asks
 * questions whose answer values are summed, and the sum decides acceptance, stored flag, analytics
 * entry and popularity; a later revelation reads that stored flag and shows a newspaper and a
 * result, or nothing. As a figure he tells remarks in passes, remembering the used ones in the
 * preferences. The event tests share one fixture, while the remark tests build their own games, so
 * that one of them can restart on the same preference file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/PreferenceStore.h"
#include "engine/Scene.h"
#include "events/InformationAgentSO.h"
#include "events/Nobleman.h"
#include "events/NoblemanUI.h"
#include "flow/GameManager.h"
#include "support/GameFixture.h"
#include "support/QuestionWindowsPlay.h"
#include "tutorial/ConsultantUI.h"

namespace {

using namespace testing_support;

// Content made for a test: questions of the given answer values, each answer's texts naming it.
SpecialInterviewData Question(const std::string& name, const std::vector<float>& values) {
  // Answers are numbered from 1, as the options are chosen: Question("q1", {1, 0, -1}) gives
  // "q1.short1" the value 1 and "q1.long3" the value -1.
  SpecialInterviewData question;
  question.Question = name;
  for (size_t i = 0; i < values.size(); ++i)
    question.Answers.push_back({name + ".short" + std::to_string(i + 1),
                                name + ".long" + std::to_string(i + 1), values[i]});
  return question;
}

// The nobleman's offer and its revelation played through the scene's own screen, turn stream
// and loading overlay, on the simulated clock.
class NoblemanSceneTest : public ::testing::Test {
 protected:
  NoblemanSceneTest() : Game(ScreenKind::RealScreens) {}

  NoblemanUI& Screen() { return *Game.GetEngine().GetScene().FindObjectOfType<NoblemanUI>(true); }
  // A row holds the value from which it applies and the change as a share of a hundred points, so
  // 0.03 adds 3. The last row reached counts, which requires rows in rising order.
  SpokepersonEffectorOnPopularitySO& Rows(std::vector<PopularityEffectorByAnswerValue> rows) {
    auto& effector = Game.GetEngine().Assets().Add<SpokepersonEffectorOnPopularitySO>(
        "fx.rows" + std::to_string(Made++));
    effector.Effects = std::move(rows);
    return effector;
  }
  // The sum is divided by max before a row is looked up. With the default of 1 it is used as it
  // is.
  NoblemanSO& Offer(std::vector<SpecialInterviewData> questions, float max = 1.0f) {
    auto& offer = Game.GetEngine().Assets().Add<NoblemanSO>("fx.offer" + std::to_string(Made++));
    offer.QuestionList = std::move(questions);
    offer.ResultText_OnAccept = "accepted";
    offer.ResultText_OnRefuse = "refused";
    offer.AnswerValueMax = max;
    // Below 0.01 the offer costs one point, from 0.01 on it brings three, so a sum of exactly 0
    // falls on the losing side.
    offer.EffectsData = &Rows({{-10.0f, -0.01f}, {0.01f, 0.03f}});
    offer.Firebase_Nobleman =
        &Game.GetEngine().Assets().Add<FirebaseLogger>("fx.log" + std::to_string(Made++));
    // The offer refers to its logger as const, hence the cast. The two names make up the entry
    // that Logged searches for, such as "Log:Nobleman/Result=Accepted".
    const_cast<FirebaseLogger*>(offer.Firebase_Nobleman)->EventName = "Nobleman";
    const_cast<FirebaseLogger*>(offer.Firebase_Nobleman)->ParameterName = "Result";
    return offer;
  }
  // Enters a turn of these items, past the congress.
  void Enter(std::vector<const SerializedBaseData*> items) {
    Game.Save->SavePlayerPassedCongressLoop(true);
    Game.LoadTurn(Game.MakeGame({items}), 0);
  }
  bool Logged(const std::string& result) {
    const auto& events = Game.Analytics->Events;
    return std::find(events.begin(), events.end(), "Log:Nobleman/Result=" + result) != events.end();
  }
  std::string Result() { return Screen().ResultLabel ? Screen().ResultLabel->Text : "<unset>"; }

  GameFixture Game;
  // Takes a reference to Game and so has to be declared after it.
  QuestionWindowsPlay Play{Game, "Canvas/Nobleman"};
  int Made = 0;
};

// The sums are 1 - 1 = 0, 1 + 0 = 1, 0 + 0 = 0 and -1 - 1 = -2, so only the second case is
// accepted.
TEST_F(NoblemanSceneTest, TheOfferIsAcceptedOnlyByASumAboveZero) {
  // Played one after the other in one scene: each offer starts from a sum of 0.
  struct Case {
    std::vector<int> Options;  // chosen per question: values 1, 0, −1 for options 1 to 3
    bool bAccepted;
    float Popularity;
  };
  const float start = 50.0f;
  // Carried from case to case, since the player keeps what each offer did: 50 goes to 49, 52, 51
  // and back to 50.
  float popularity = start;
  for (const Case& c :
       {Case{{1, 3}, false, -1.0f},  // exactly 0 is a refusal
        Case{{1, 2}, true, 3.0f}, Case{{2, 2}, false, -1.0f}, Case{{3, 3}, false, -1.0f}}) {
    SCOPED_TRACE(::testing::PrintToString(c.Options));
    // The entries of the case before would otherwise satisfy or spoil the checks on log and calls.
    Game.Analytics->Events.clear();
    Game.Calls.clear();
    Enter({&Offer({Question("q1", {1, 0, -1}), Question("q2", {1, 0, -1})})});
    ASSERT_TRUE(Game.WaitFor([&] { return Play.Showing("Question Window"); }, 3));
    EXPECT_EQ(Screen().QuestionTextLabel->Text, "q1");
    ASSERT_TRUE(Play.AnswerEach(c.Options));

    EXPECT_EQ(Result(), c.bAccepted ? "accepted" : "refused");
    EXPECT_EQ(Game.Save->LoadNoblemanAccepted(), c.bAccepted);
    EXPECT_TRUE(Logged(c.bAccepted ? "Accepted" : "Refused"));
    EXPECT_FALSE(Logged(c.bAccepted ? "Refused" : "Accepted"));
    popularity += c.Popularity;
    EXPECT_FLOAT_EQ(Game.Player->Popularity, popularity);
    // The popularity item shows the change; the office follows the stored acceptance.
    ASSERT_EQ(Screen().EffectorUIItemsList.size(), 1u);
    // Called after a refusal as well, so that the office can also take the figure away.
    EXPECT_EQ(std::count(Game.Calls.begin(), Game.Calls.end(), "Flow:ActiveNobleman"), 1);

    // The close button asks to leave once, however often it is pressed.
    VoidChannelSO& exit = Game.Channel("RequestForExitNobleman");
    const uint64_t before = exit.RaiseCount;
    Screen().Button_Close();
    Screen().Button_Close();
    EXPECT_EQ(exit.RaiseCount, before + 1);
    // The next case loads another turn into the same scene, so this screen must be gone first.
    ASSERT_TRUE(Game.WaitFor([&] { return !Game.ShowingPath("Canvas/Nobleman"); }, 3));
    Game.Settle();
  }
}

TEST_F(NoblemanSceneTest, TheRevelationAfterARefusalLeavesAtOnce) {
  // The stored refusal is what makes the revelation skip itself, not the missing questions.
  Game.Save->SaveNobleman(false);
  NoblemanSO& revealed = Offer({});
  revealed.ShowOnlyResult = true;
  // Were the result applied, -2 would take the row from -10 and cost a point; the popularity of 50
  // below shows that it was not.
  revealed.AnswerValue = -2.0f;
  // The element after it shows next; the nobleman's screen never does.
  auto& next = Game.GetEngine().Assets().Add<InformationAgentSO>("fx.next");
  next.QuestionList = {Question("next", {1})};
  Enter({&revealed, &next});
  bool shown = false;
  ASSERT_TRUE(Game.WaitFor(
      [&] {
        // Remembers any appearance while waiting. A look at the end alone would miss a screen that
        // came up and went again before the next element.
        shown = shown || Game.ShowingPath("Canvas/Nobleman");
        return Game.ShowingPath("Canvas/Information Agent/Question Window");
      },
      3));
  EXPECT_FALSE(shown);
  EXPECT_FLOAT_EQ(Game.Player->Popularity, 50.0f);
  EXPECT_FALSE(Logged("Refused"));
}

TEST_F(NoblemanSceneTest, TheRevelationAfterAnAcceptanceShowsTheExcellentPaperThenTheLoss) {
  // A stand-in newspaper sees the performance while it is filled; any other is set aside.
  engine::Scene& scene = Game.GetEngine().GetScene();
  // Destroyed immediately, not at the end of a frame, because the loop ends when the lookup finds
  // no further screen.
  while (auto* other = GameInstance::Locate<INewspaperScreen>(true))
    scene.DestroyImmediate(dynamic_cast<engine::Component&>(*other).GetGameObject());
  scene.InstantiateDescription(
      engine::Json::parse(
          R"([{"name": "Paper", "active": false, "components": [{"type": "TestNewspaperScreen"}]}])"),
      nullptr, "test paper");
  // The object is created inactive, so the search has to include inactive ones.
  auto* paper = scene.FindObjectOfType<TestNewspaperScreen>(true);
  ASSERT_NE(paper, nullptr);

  Game.Save->SaveNobleman(true);
  Game.Player->PlayerCurrentNewspaperPerformance = NewspaperPerformance::Bad;
  NoblemanSO& revealed = Offer({}, 2.0f);
  revealed.ShowOnlyResult = true;
  revealed.AnswerValue = -2.0f;
  revealed.ResultOnly_Revealed = "revealed";
  // Without the division by the maximum the sum of −2 would take the first row.
  revealed.EffectsData = &Rows({{-2.0f, -0.2f}, {-1.0f, -0.08f}, {0.0f, 0.0f}});
  Enter({&revealed});
  // The nobleman's element activates the paper, so its active flag marks the moment it was shown.
  ASSERT_TRUE(Game.WaitFor([&] { return paper->GetGameObject().ActiveSelf(); }, 3));
  EXPECT_EQ(paper->PerformanceAtShow, std::vector{NewspaperPerformance::Excellent});
  EXPECT_EQ(Game.Player->PlayerCurrentNewspaperPerformance, NewspaperPerformance::Bad);
  EXPECT_FALSE(Game.ShowingPath("Canvas/Nobleman"));

  // The paper's confirm leaves it for the nobleman's result page; nothing is asked.
  Game.Channel("RequestForExitNewspaper").RiseEvent();
  // The revelation waits for the paper's exit channel and then goes straight to the result page.
  ASSERT_TRUE(Game.WaitFor([&] { return Play.Showing("Result Window"); }, 3));
  EXPECT_FALSE(Play.Showing("Question Window"));
  EXPECT_EQ(Result(), "revealed");
  for (const char* hidden : {"Host", "Title"}) EXPECT_FALSE(Play.Showing(hidden)) << hidden;
  // 50 - 8 = 42. Undivided, the -2 would take the row of -0.2 and leave 30.
  EXPECT_FLOAT_EQ(Game.Player->Popularity, 42.0f) << "the row of −1: −2 over 2";
  // The log follows the sign of the revelation's own value, which is negative, while the stored
  // acceptance keeps the player's earlier choice.
  EXPECT_TRUE(Logged("Refused"));
  EXPECT_TRUE(Game.Save->LoadNoblemanAccepted()) << "the revelation stores nothing";
}

TEST_F(NoblemanSceneTest, WithoutANewspaperScreenTheRevelationShowsItsOutcomeAtOnce) {
  engine::Scene& scene = Game.GetEngine().GetScene();
  // With no newspaper screen to wait for, the revelation must not hang on an exit that nobody can
  // raise.
  while (auto* paper = GameInstance::Locate<INewspaperScreen>(true))
    scene.DestroyImmediate(dynamic_cast<engine::Component&>(*paper).GetGameObject());
  Game.Save->SaveNobleman(true);
  NoblemanSO& revealed = Offer({});
  revealed.ShowOnlyResult = true;
  revealed.AnswerValue = -1.0f;
  revealed.ResultOnly_Revealed = "revealed";
  Enter({&revealed});
  ASSERT_TRUE(Game.WaitFor([&] { return Play.Showing("Result Window"); }, 3));
  EXPECT_EQ(Result(), "revealed");
  // The maximum is 1 here, so -1 stays -1 and takes the row from -10: 50 - 1 = 49.
  EXPECT_FLOAT_EQ(Game.Player->Popularity, 49.0f);
}

TEST_F(NoblemanSceneTest, EachStepTakesOneTap) {
  // Two questions, so that the walk also passes from one question to the next.
  Enter({&Offer({Question("q1", {1, 0.5f}), Question("q2", {1, -1})})});
  Play.ExpectOneTapPerStep(Screen());
}

// The office figure: remarks told through the advisor's notice, each once per pass.
class NoblemanRemarksTest : public ::testing::Test {
 protected:
  // Builds an object with nothing but the figure's component, from a description like those of the
  // scene, with remarks named "remark 0" upwards.
  static Nobleman& Make(GameFixture& game, int remarks) {
    engine::Json talks = engine::Json::array();
    for (int i = 0; i < remarks; ++i)
      talks.push_back({{"TalkText", "remark " + std::to_string(i)}});
    engine::Json objects = engine::Json::array();
    objects.push_back(
        {{"name", "Guest"},
         {"components", engine::Json::array({{{"type", "Nobleman"}, {"Talks", talks}}})}});
    game.GetEngine().GetScene().InstantiateDescription(objects, nullptr, "test nobleman");
    // The stored indices are expected to be loaded after this frame, so a test that wants a stored
    // pass has to write it before calling Make.
    game.Frames(1);
    return *game.GetEngine().GetScene().FindByPath("Guest")->GetComponent<Nobleman>();
  }
  static std::vector<std::string>& Advice(GameFixture& game) { return game.MissionScreens->Advice; }
};

TEST_F(NoblemanRemarksTest, EveryRemarkIsToldOnceBeforeANewPassAcrossARelaunch) {
  // Declared before both games, so the folder outlives the stores that keep their file in it.
  TempFolder folder;
  auto file = folder.Path() / engine::kPreferenceFileName;
  std::vector<std::string> told;
  {
    // The inner scope ends the first game before the second opens the same file, which is what
    // makes this a relaunch.
    GameFixture first(engine::OpenSqlitePreferenceStore(file));
    Nobleman& guest = Make(first, 3);
    guest.SaySomething();
    guest.SaySomething();
    told = Advice(first);
    // The notice before is closed first.
    EXPECT_EQ(std::count(first.Calls.begin(), first.Calls.end(), "Consultant:CloseAll"), 2);
  }
  GameFixture second(engine::OpenSqlitePreferenceStore(file));
  Nobleman& guest = Make(second, 3);
  EXPECT_EQ(guest.UsedIndex.size(), 2u);
  // Two of three are used, so one remark is left and has to be the missing one.
  guest.SaySomething();
  told.push_back(Advice(second).back());
  // Sorted, because the order of the draw is left open; what counts is that nothing is repeated or
  // left out.
  std::vector<std::string> sorted = told;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::string>{"remark 0", "remark 1", "remark 2"}));
  EXPECT_TRUE(guest.UsedIndex.empty()) << "the pass is over";
  EXPECT_EQ(second.Prefs().GetString(Nobleman::kSaveName), "");
  // A new pass: three more, again each once.
  for (int i = 0; i < 3; ++i) guest.SaySomething();
  // The second game has told four remarks by now, and the first of them still belonged to the old
  // pass, so the last three are taken.
  std::vector<std::string> again(Advice(second).end() - 3, Advice(second).end());
  std::sort(again.begin(), again.end());
  EXPECT_EQ(again, sorted);
}

// Reading and mending are separate steps: reading drops whatever is no integer, and the range is
// checked with the first remark.
TEST_F(NoblemanRemarksTest, AStoredPassIsMendedBeforeTheDraw) {
  struct Case {
    const char* Stored;
    int Remarks;
    std::vector<int32_t> Loaded;  // as read
    size_t UsedAfterOne;          // after one remark
  };
  // In the last case the blanks are trimmed, the empty piece and 1.5 are dropped and -1 is read as
  // an integer. The draw then discards -1, keeps 1 and 2 and adds 0 or 3, which makes three used.
  for (const Case& c : {
           // 7 is out of range and x no integer: only 0 stays, so 1 or 2 comes next.
           Case{"0,7,x", 3, {0, 7}, 2},
           // Covers every remark of a list that shrank: a new pass starts, no endless draw.
           Case{"0,1,2", 2, {0, 1, 2}, 1},
           Case{"", 3, {}, 1},
           Case{" 1 , ,2,-1,1.5", 4, {1, 2, -1}, 3},
       }) {
    SCOPED_TRACE(c.Stored);
    GameFixture game;
    game.Prefs().SetString(Nobleman::kSaveName, c.Stored);
    Nobleman& guest = Make(game, c.Remarks);
    // Still unmended: indices out of range stay in the list until something is said.
    EXPECT_EQ(guest.UsedIndex, c.Loaded);
    guest.SaySomething();
    ASSERT_EQ(Advice(game).size(), 1u);
    EXPECT_EQ(guest.UsedIndex.size(), c.UsedAfterOne);
    // The remark just told is marked as used, and not a second time.
    EXPECT_EQ(std::count(guest.UsedIndex.begin(), guest.UsedIndex.end(), guest.CurrentTalkIndex),
              1);
    for (int32_t index : guest.UsedIndex) EXPECT_TRUE(index >= 0 && index < c.Remarks);
    // The mended list is written back with the remark, so a relaunch reads indices that fit.
    EXPECT_EQ(game.Prefs().GetString(Nobleman::kSaveName), Nobleman::JoinIndices(guest.UsedIndex));
  }
}

TEST_F(NoblemanRemarksTest, WithoutRemarksNothingIsSaid) {
  GameFixture game;
  Nobleman& guest = Make(game, 0);
  guest.SaySomething();
  EXPECT_TRUE(Advice(game).empty());
  // Without remarks the call returns before saving, so not even an empty pass is stored.
  EXPECT_FALSE(game.Prefs().HasKey(Nobleman::kSaveName));
}

TEST(NoblemanOfficeTest, TheGameFlowShowsTheOfficeFigureWhoseTapMakesHimSpeak) {
  {
    // The authored game flow is the one that shows and hides him.
    GameFixture game(ScreenKind::Real);
    auto* flow = game.GetEngine().GetScene().FindObjectOfType<GameManager>();
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(flow->NoblemanCharacter.Get(),
              game.GetEngine().GetScene().FindByPath("Canvas/Office/Nobleman"));
  }
  GameFixture game(ScreenKind::RealScreens);
  engine::Scene& scene = game.GetEngine().GetScene();
  // No mission runs here, so the office is opened by hand; under an inactive parent the figure
  // could not be tapped.
  scene.FindByPath("Canvas/Office")->SetActive(true);
  engine::GameObject* figure = scene.FindByPath("Canvas/Office/Nobleman");
  ASSERT_NE(figure, nullptr);
  EXPECT_FALSE(figure->ActiveSelf()) << "hidden until an offer is accepted";
  figure->SetActive(true);
  game.Frames(2);
  ASSERT_TRUE(game.Tap("Canvas/Office/Nobleman"));
  // He speaks through the scene's own consultant, in its medium notice.
  game.Frames(30);
  auto* consultant = scene.FindObjectOfType<ConsultantUI>(true);
  ASSERT_NE(consultant, nullptr);
  auto* guest = figure->GetComponent<Nobleman>();
  // Also guards the index below against an empty list.
  ASSERT_GE(guest->Talks.size(), 4u);
  EXPECT_EQ(consultant->CurrentNotifType, NotificationType::MediumNotification);
  // Asks for the parents too: a notice that is active under a hidden parent would not be seen.
  EXPECT_TRUE(consultant->MediumNotifGroup->ActiveInHierarchy());
  // Compared through the figure's current index, since which remark comes first is not fixed.
  EXPECT_EQ(consultant->MediumNotifText->Text,
            guest->Talks[size_t(guest->CurrentTalkIndex)].TalkText);
}

}  // namespace
