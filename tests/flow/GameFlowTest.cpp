/*
 * Runs the real game manager against test screens and follows it through the congress loop, an
 * impeachment, the end of a turn and a relaunch. The session prepares the game data, swaps the
 * fixture's test flow for the real one and then moves the game by raising the exit channels that
 * the screens would raise, letting it settle after each. The flow and the turn stream listen to
 * the same narrative exit, so many checks ask which of them moved on, by the asset last shown and
 * by the two stream indices. Progress flags in the save decide where a flow begins, so tests write
 * them before starting it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/WebBrowser.h"
#include "flow/GameManager.h"
#include "support/GameFixture.h"
#include "trade/MissionFixture.h"

namespace {

using namespace testing_support;

// The real game flow on the game scene with test screens. Narratives are told apart by the
// asset the narrative screen was last shown.
class FlowSession {
 public:
  // A caller may pass a store backed by a file, so that two sessions can share one save; without
  // one, the fixture receives null.
  explicit FlowSession(std::unique_ptr<engine::PreferenceStore> store = nullptr)
      : Game(std::move(store)) {
    auto narrative = [&](const char* id) { return Game.Content<NarrativeBoxSO>(id); };
    // Two turns: turn 0 has a narrative and a newspaper, turn 1 a single narrative. The last turn
    // index is therefore 1.
    Data = Game.MakeGame({{narrative("turn0.first"), Game.Content<NewspaperSO>("turn0.paper")},
                          {narrative("turn1.first")}});
    // The data comes back as const, and the loop's steps still have to be filled in before any
    // flow reads them.
    auto& loop = const_cast<GameDataSO*>(Data)->CongressLoop;
    loop.IntroduceNarrative = narrative("loop.intro");
    loop.BeforeAvatarSelectionNarrative = narrative("loop.before_avatar");
    loop.BeforeCongressNarrative = narrative("loop.before_congress");
    loop.OnSucceedNarrative = narrative("loop.succeed");
    loop.OnFailedNarrative = narrative("loop.failed");
    loop.CongressSO = Game.Content<CongressSO>("loop.congress");
    loop.AvatarSelectionSO = Game.Content<CharacterSelectionSO>("loop.avatar");
    auto& impeachment = const_cast<GameDataSO*>(Data)->Impeachment;
    impeachment.IntroduceNarrative = narrative("impeach.intro");
    impeachment.OnSucceedNarrative = narrative("impeach.succeed");
    impeachment.OnFailedNarrative = narrative("impeach.failed");
  }

  // Replaces the test game flow with the real one; it starts the saved turn next frame.
  GameManager& StartFlow(const GameDataSO* data) {
    engine::Scene& scene = Game.GetEngine().GetScene();
    // With two flows in the scene, both would answer the same channels, so the test one is removed
    // at once and not at the end of the frame.
    if (engine::GameObject* test = scene.FindByPath("Test Game Flow"))
      scene.DestroyImmediate(*test);
    engine::GameObject& object = scene.CreateObject("Game Flow");
    // The object stays inactive while the fields are assigned, so the flow first becomes active
    // with its data and channels in place.
    object.SetActive(false);
    auto* flow = object.AddComponent<GameManager>();
    flow->FullGameData = data;
    flow->EventToRise = &Game.ChannelOf<LoadGameDataChannelSO>("GameManagerLoad");
    flow->TurnEndEvent = &Game.Channel("TurnEnd");
    flow->NarrativeBoxExitEvent = &Game.Channel("RequestForExitNarrativeBox");
    flow->CharacterSelectionExitEvent = &Game.Channel("RequestForExitCharacterSelection");
    flow->CongressSucceedExitEvent = &Game.Channel("RequestForExitCongress");
    flow->CongressFailedExitEvent = &Game.Channel("CongressFailedExit");
    object.SetActive(true);
    Game.Frames(1);
    return *flow;
  }

  std::string Narrative() {
    auto* screen = Game.ScreenOf<TestNarrativeBoxScreen>();
    // Gives an empty string when the screen is closed or has shown nothing, so a stale asset from
    // an earlier narrative is not reported.
    return Game.Showing<TestNarrativeBoxScreen>() && screen->LastShown ? screen->LastShown->Id()
                                                                       : "";
  }
  void Next() {
    Game.Channel("RequestForExitNarrativeBox").RiseEvent();
    Game.Settle();
  }
  void Choose() {
    Game.Channel("RequestForExitCharacterSelection").RiseEvent();
    Game.Settle();
  }
  void Vote(bool won) {
    // A won and a lost vote leave the congress through different channels; the flow learns the
    // outcome only from which one is raised.
    Game.Channel(won ? "RequestForExitCongress" : "CongressFailedExit").RiseEvent();
    Game.Settle();
  }
  // Intro, before-avatar, the selection, before-congress: the congress is showing after it.
  void ToTheVote(GameManager& flow) {
    EXPECT_EQ(Narrative(), "loop.intro");
    Next();
    EXPECT_EQ(Narrative(), "loop.before_avatar");
    Next();
    EXPECT_TRUE(Game.Showing<TestCharacterSelectionScreen>());
    Choose();
    EXPECT_EQ(Narrative(), "loop.before_congress");
    Next();
    EXPECT_TRUE(Game.Showing<TestCongressScreen>());
    // The steps count from 0: intro 0, before-avatar 1, selection 2, before-congress 3, congress
    // 4.
    EXPECT_EQ(flow.CongressLoopStreamIndex, 4);
  }

  GameFixture Game;
  const GameDataSO* Data = nullptr;
};

// The session is a separate base, so the relaunch test can also create sessions of its own without
// a test fixture.
class GameFlowTest : public ::testing::Test, public FlowSession {};

TEST_F(GameFlowTest, ANewGameRunsTheCongressLoopBeforeTheFirstTurnAndAWonVotePassesIt) {
  GameManager& flow = StartFlow(Data);
  Game.Settle();
  EXPECT_TRUE(flow.CongressLoopIsActive);
  EXPECT_FALSE(Game.Save->GetPlayerPassedCongressLoopSaved());
  ToTheVote(flow);
  Vote(true);
  EXPECT_EQ(Narrative(), "loop.succeed");
  EXPECT_NE(std::find(Game.Calls.begin(), Game.Calls.end(), "Close:Congress"), Game.Calls.end());
  Next();
  EXPECT_FALSE(flow.CongressLoopIsActive);
  // The flag is saved only once the narrative after the won vote has been left, which is also when
  // the turn's first element appears.
  EXPECT_TRUE(Game.Save->GetPlayerPassedCongressLoopSaved());
  EXPECT_EQ(Narrative(), "turn0.first");
  EXPECT_EQ(Game.Turns->StreamIndex, 0);
  // The stream is in control again: its narrative exit now moves the turn on.
  Next();
  EXPECT_TRUE(Game.Showing<TestNewspaperScreen>());
  EXPECT_EQ(Game.Turns->StreamIndex, 1);
}

// The stream and the flow hear the same exit channels; whichever hears first, the request that
// ends the loop does not also leave the turn element the flow has just handed back.
TEST_F(GameFlowTest, PassingTheLoopEntersTheTurnWhicheverListenerHearsFirst) {
  GameManager& flow = StartFlow(Data);
  // Re-enabling the turn stream puts its listeners after the flow's.
  Game.Turns->GetGameObject().SetActive(false);
  Game.Turns->GetGameObject().SetActive(true);
  Game.Settle();
  ToTheVote(flow);
  Vote(true);
  Next();
  EXPECT_EQ(Narrative(), "turn0.first");
  // Had the exit that ended the loop also reached the stream as its own, the index would be 1 and
  // the newspaper would be showing.
  EXPECT_EQ(Game.Turns->StreamIndex, 0);
  Next();
  EXPECT_TRUE(Game.Showing<TestNewspaperScreen>());
}

TEST_F(GameFlowTest, ALostVoteGoesBackToTheChoiceAndOnlyAWonVoteEndsTheLoop) {
  GameManager& flow = StartFlow(Data);
  Game.Settle();
  ToTheVote(flow);
  Vote(false);
  EXPECT_EQ(Narrative(), "loop.failed");
  EXPECT_EQ(flow.CongressLoopStreamIndex, 6);
  Next();
  EXPECT_EQ(Narrative(), "loop.before_avatar");
  // A lost vote returns to step 1, not 0, so the introduction is not played again.
  EXPECT_EQ(flow.CongressLoopStreamIndex, 1);
  // From before-avatar: one exit to the selection, the choice to before-congress, one more exit to
  // the congress.
  Next();
  Choose();
  Next();
  EXPECT_TRUE(Game.Showing<TestCongressScreen>());
  Vote(true);
  Next();
  EXPECT_EQ(Narrative(), "turn0.first");
  EXPECT_TRUE(Game.Save->GetPlayerPassedCongressLoopSaved());
}

// Starts each test at the moment an impeachment has interrupted a turn, between its mission and
// the narrative that follows.
class ImpeachmentTest : public GameFlowTest {
 protected:
  void SetUp() override {
    auto& mission = Game.GetEngine().Assets().Add<MissionDataSO>("impeach.mission");
    mission.MissionImpeachment.Set(Game.Content<CongressSO>("impeach.congress"));
    // The new data has its own turn only, so the loop and impeachment steps are copied over from
    // the data the session built.
    const GameDataSO* base = Data;
    Data = Game.MakeGame({{&mission, Game.Content<NarrativeBoxSO>("turn0.after")}});
    const_cast<GameDataSO*>(Data)->CongressLoop = base->CongressLoop;
    const_cast<GameDataSO*>(Data)->Impeachment = base->Impeachment;
    // Saved before the flow starts, otherwise it would open the congress loop and the mission
    // would not be the current element.
    Game.Save->SavePlayerPassedCongressLoop(true);
    Flow = &StartFlow(Data);
    Game.Settle();
    ASSERT_TRUE(Game.Turns->IsCurrentStream<MissionIO>());
    // Popularity fell during the turn: the turn result sets the impeachment pending.
    Game.Save->SavePlayerShouldBeImpeached(true);
    Game.Channel("RequestForExitMissionIO").RiseEvent();
    Game.Settle();
  }
  GameManager* Flow = nullptr;
};

TEST_F(ImpeachmentTest, APendingImpeachmentComesBeforeTheNextElementAndSurvivingContinues) {
  EXPECT_TRUE(Flow->PlayerImpeachmentIsActive);
  EXPECT_EQ(Narrative(), "impeach.intro");
  // The stream has already moved to the next element, which waits until the impeachment is over.
  EXPECT_EQ(Game.Turns->StreamIndex, 1);
  Next();
  EXPECT_TRUE(Game.Showing<TestCongressScreen>());
  Vote(true);
  EXPECT_EQ(Narrative(), "impeach.succeed");
  Next();
  EXPECT_FALSE(Flow->PlayerImpeachmentIsActive);
  EXPECT_FALSE(Game.Save->GetPlayerShouldBeImpeachedSave());
  EXPECT_EQ(Narrative(), "turn0.after");
}

TEST_F(ImpeachmentTest, LosingRestartsTheCongressLoopAndPassingItContinuesTheTurn) {
  Next();
  Vote(false);
  EXPECT_EQ(Narrative(), "impeach.failed");
  Next();
  EXPECT_FALSE(Flow->PlayerImpeachmentIsActive);
  EXPECT_TRUE(Flow->CongressLoopIsActive);
  // Losing clears both flags: the impeachment is no longer pending, and the congress has to be
  // passed again.
  EXPECT_FALSE(Game.Save->GetPlayerShouldBeImpeachedSave());
  EXPECT_FALSE(Game.Save->GetPlayerPassedCongressLoopSaved());
  ToTheVote(*Flow);
  Vote(true);
  Next();
  EXPECT_EQ(Narrative(), "turn0.after");
  // The index is unchanged through the impeachment and the whole loop, so the turn resumes at the
  // element it was about to show and does not replay the mission.
  EXPECT_EQ(Game.Turns->StreamIndex, 1);
}

TEST_F(GameFlowTest, TheLastTurnEndsTheGameWithoutAReload) {
  Game.Save->SavePlayerPassedCongressLoop(true);
  // Index 1 is the last of the two turns, so there is no next one to save.
  Game.Save->SaveTurnIndexByValue(1);
  GameManager& flow = StartFlow(Data);
  EXPECT_EQ(flow.Turn, 1);
  engine::CaptureLogSink log;
  Game.Channel("TurnEnd").RiseEvent();
  Game.Frames(1);
  EXPECT_TRUE(log.Contains("Game Ends!"));
  // The saved index stays at 1; a step to 2 would point past the end of the turns.
  EXPECT_EQ(Game.Save->LoadLastTurnIndex(), 1);
  EXPECT_NE(Game.GetEngine().GetScene().FindByPath("Game Flow"), nullptr) << "no reload";
}

TEST_F(GameFlowTest, AnEarlierTurnEndSavesTheNextTurnAndReloadsTheScene) {
  Game.Save->SavePlayerPassedCongressLoop(true);
  StartFlow(Data);
  Game.Channel("TurnEnd").RiseEvent();
  Game.Frames(1);
  // The test created this object by hand, so a freshly loaded scene does not have it.
  EXPECT_EQ(Game.GetEngine().GetScene().FindByPath("Game Flow"), nullptr) << "the scene reloaded";
  // The store of the reloaded scene reads the next turn.
  auto* save = Game.GetEngine().GetScene().FindObjectOfType<SaveManager>();
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->LoadLastTurnIndex(), 1);
}

TEST_F(GameFlowTest, WithoutALoadChannelNoTurnStarts) {
  engine::CaptureLogSink log;
  GameManager& flow = StartFlow(Data);
  // The channel is taken away after the start, and the load is then called directly to reach the
  // check for null.
  flow.EventToRise = nullptr;
  flow.LoadNextGameData();
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Error,
                   "EventToRise == null, No event to call, so other class can not initialize!"));
}

TEST_F(GameFlowTest, TheNoblemanFigureShowsOnlyOnceHisOfferWasAccepted) {
  engine::GameObject& figure = Game.GetEngine().GetScene().CreateObject("Nobleman");
  GameManager& flow = StartFlow(Data);
  flow.NoblemanCharacter = &figure;
  // Refused comes first, so the figure, active when created, is seen to be hidden and then shown
  // again.
  for (bool accepted : {false, true}) {
    Game.Save->SaveNobleman(accepted);
    flow.ActiveNobleman();
    EXPECT_EQ(figure.ActiveSelf(), accepted);
  }
}

// A relaunch is a new process on the same save: the congress loop starts again from its start.
TEST(GameFlowRelaunch, ARelaunchDuringTheCongressLoopStartsItFromItsFirstStep) {
  // Declared before the sessions, so the folder outlives the stores that have their file in it.
  TempFolder folder;
  auto file = folder.Path() / engine::kPreferenceFileName;
  {
    // The inner block ends the first session, and with it its store, before the second opens the
    // same file.
    FlowSession first(engine::OpenSqlitePreferenceStore(file));
    GameManager& flow = first.StartFlow(first.Data);
    first.Game.Settle();
    first.ToTheVote(flow);
  }
  FlowSession second(engine::OpenSqlitePreferenceStore(file));
  GameManager& flow = second.StartFlow(second.Data);
  second.Game.Settle();
  EXPECT_TRUE(flow.CongressLoopIsActive);
  // The first session had reached step 4. The loop's step is not carried over, so the second is
  // back at 0 with the introduction.
  EXPECT_EQ(flow.CongressLoopStreamIndex, 0);
  EXPECT_EQ(second.Narrative(), "loop.intro");
}

// The festival button: reported, then the vote page of the operator's settings is opened (logged
// only, headless).
TEST(GameFlowFestivalPage, TheButtonReportsAndOpensTheConfiguredVotePage) {
  struct Case {
    const char* Name;
    std::optional<engine::Json> Address;  // the setting, when given
    std::vector<std::string> Opened;
    const char* Warning;
  };
  const std::vector<Case> cases = {
      {"configured",
       engine::Json("https://example.org/festival/vote?game=tolvaris"),
       {"https://example.org/festival/vote?game=tolvaris"},
       nullptr},
      {"not set", std::nullopt, {}, "the festival vote page is not set"},
      {"not a web page", engine::Json("file:///etc/passwd"), {}, "not an http or https address"},
      {"not a text", engine::Json(42), {}, "the festival vote page is not set"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    engine::EngineConfig config;
    // The option is left out altogether when the case gives none, which differs from a value of
    // the wrong type such as the number 42, though both give the same warning.
    if (c.Address) config.Options.Set(GameManager::kFestivalVotePageSetting, *c.Address);
    GameFixture game(nullptr, std::move(config), ScreenKind::Real);
    auto* flow = game.GetEngine().GetScene().FindObjectOfType<GameManager>();
    ASSERT_NE(flow, nullptr);
    // Bound by name, as a button's action list binds it.
    const engine::OperationInfo* operation = flow->GetTypeInfo().FindOperation("Test_SupportFajr");
    ASSERT_NE(operation, nullptr);
    // Capturing begins after the game is built, so only messages from the button's action count.
    engine::CaptureLogSink log;
    operation->Invoke(*flow);
    // The report is expected once in all four cases, even when no page can be opened.
    EXPECT_EQ(
        std::count(game.Analytics->Events.begin(), game.Analytics->Events.end(), "SupportFajr"), 1);
    // An address that is refused must leave the list empty: the file address gives a warning and
    // nothing is opened.
    EXPECT_EQ(game.GetEngine().Service<engine::WebBrowser>().Opened(), c.Opened);
    if (c.Warning) {
      EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.Warning));
    }
  }
}

}  // namespace
