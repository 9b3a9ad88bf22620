/*
 * Checks how a turn's list of content items becomes a stream of elements and how that stream
 * moves. A test typically builds a game with MakeGame, starts a turn with LoadTurn, then raises an
 * exit-request channel as a screen would. Callbacks run inside the raise, so the results can be
 * read straight after it from the journal in Game.Calls, from StreamIndex in memory and from the
 * index in the save. Those two indexes are separate state and may differ, which several tests rely
 * on. The last tests cover content loading, a resume in a new process after a kill, and the table
 * of stream kinds.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <set>

#include "engine/Log.h"
#include "events/CalenderSO.h"
#include "events/CharacterSelectionSO.h"
#include "events/CongressSO.h"
#include "events/InformationAgentSO.h"
#include "events/IranStatsSO.h"
#include "events/NarrativeBoxSO.h"
#include "events/NewspaperSO.h"
#include "events/NoblemanSO.h"
#include "events/SituationBoxSO.h"
#include "events/SpecialInterviewSO.h"
#include "events/SpokespersonSO.h"
#include "events/UnitedNationsSO.h"
#include "flow/TurnManager.h"
#include "results/FinalResultSO.h"
#include "results/TurnResultSO.h"
#include "support/GameFixture.h"

namespace {

using testing_support::GameFixture;
using namespace testing_support;

// With the loop marked as passed in SetUp, LoadTurn enters an element at once instead of handing
// control to the game flow. Tests that need the loop pending save false again before they load.
class TurnStreamTest : public ::testing::Test {
 protected:
  void SetUp() override { Pass(); }
  // The congress loop has been passed: turns start at their saved element.
  void Pass() { Game.Save->SavePlayerPassedCongressLoop(true); }
  // Finds the first occurrence. A call that was not recorded yields the journal's size, which is
  // past every real position, so it can never pass as the smaller side of an EXPECT_LT.
  size_t IndexOf(const std::string& call) const {
    auto it = std::find(Game.Calls.begin(), Game.Calls.end(), call);
    return it == Game.Calls.end() ? Game.Calls.size()
                                  : static_cast<size_t>(it - Game.Calls.begin());
  }
  // Reads the save, not Turns->StreamIndex: the position in memory can be ahead of the stored one
  // while the game flow has control.
  int32_t SavedIndex() { return Game.Save->LoadLastTurnManagerStreamIndex(); }
  int TurnEnds() const { return TurnEndCount; }
  // Counts only the raises that come after this call, so a test chooses which of its loads are
  // counted.
  void WatchTurnEnd() {
    TurnEndWatch = Game.Channel("TurnEnd").OnRaise.Add([this] { ++TurnEndCount; });
  }

  GameFixture Game;
  int TurnEndCount = 0;
  // Declared last so that it is destroyed first: the callback is gone before the counter it
  // increments and before the Game whose channel it listens on.
  engine::Subscription TurnEndWatch;
};

// One item of each of the fifteen kinds goes into a single turn, and the rows are compared by
// position, so the order of the table below is also the expected order of the stream.
TEST_F(TurnStreamTest, BuildsOneNamedElementPerItemUnderTheManager) {
  struct Case {
    const SerializedBaseData* Item;
    const char* ObjectName;
  };
  // The names are matched exactly, and their spacing and capitals are irregular: "MissionIO" has
  // no space while "Congress IO" has one.
  const std::vector<Case> cases = {
      {Game.Content<MissionDataSO>("m"), "MissionIO"},
      {Game.Content<SituationBoxSO>("sb"), "SituationBox IO"},
      {Game.Content<NarrativeBoxSO>("nb"), "NarrativeBoxIO"},
      {Game.Content<UnitedNationsSO>("un"), "UnitedNationsIO"},
      {Game.Content<IranStatsSO>("is"), "IranStatsIO"},
      {Game.Content<SpecialInterviewSO>("si"), "Special News Interview IO"},
      {Game.Content<SpokespersonSO>("sp"), "Spokesperson IO"},
      {Game.Content<CongressSO>("co"), "Congress IO"},
      {Game.Content<CharacterSelectionSO>("cs"), "Character Selection IO"},
      {Game.Content<NewspaperSO>("np"), "Newspaper IO"},
      {Game.Content<TurnResultSO>("tr"), "Turn Result IO"},
      {Game.Content<CalenderSO>("ca"), "Calender IO"},
      {Game.Content<NoblemanSO>("no"), "NobleManStream IO"},
      {Game.Content<FinalResultSO>("fr"), "finalResultStream IO"},
      {Game.Content<InformationAgentSO>("ia"), "informationAgent IO"},
  };
  std::vector<const SerializedBaseData*> items;
  for (const Case& c : cases) items.push_back(c.Item);
  // The turn data is set by hand and the stream built directly, without LoadTurn, so this covers
  // building alone. CreateTurnStream reads CurrentTurnData, which therefore has to be set first.
  Game.Turns->CurrentTurnData = Game.MakeGame({items})->GameData[0];
  Game.Turns->CreateTurnStream();

  // An assertion rather than an expectation, because the loop indexes TurnStream by the number of
  // cases and would read past the end of a shorter stream.
  ASSERT_EQ(Game.Turns->TurnStream.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    StreamIO* element = Game.Turns->TurnStream[i].Get();
    SCOPED_TRACE(cases[i].ObjectName);
    EXPECT_EQ(element->GetGameObject().Name(), cases[i].ObjectName);
    EXPECT_EQ(element->GetGameObject().Parent(), &Game.Turns->GetGameObject());
  }
  // The congress is the eighth row, hence index 7, and the mission is the first, hence 0.
  EXPECT_EQ(Game.Turns->GetStreamIndex<CongressIO>(), 7);
  EXPECT_EQ(Game.Turns->GetStreamIndex<MissionIO>(), 0);
  // Building the stream is enough to set CurrentMission; no element has to be entered first.
  EXPECT_EQ(Game.Turns->CurrentMission.Get(), Game.Turns->TurnStream[0].Get());
  // The generic creator keeps the item in the base slot.
  EXPECT_EQ(Game.Turns->TurnStream[12]->Data, cases[12].Item);
}

TEST_F(TurnStreamTest, EntersTheFirstElementBehindTheOverlayWithoutWritingTheIndex) {
  auto* game = Game.MakeGame({{Game.Content<CongressSO>("c1"), Game.Content<NewspaperSO>("n1")}});
  Game.LoadTurn(game, 0);

  // The journal records the request to show the screen, which comes before the screen is visible.
  // That is why the call is already here while Showing is still false.
  EXPECT_EQ(Game.Calls, (Journal{"Show:Congress"}));
  EXPECT_FALSE(Game.Showing<TestCongressScreen>()) << "shown only once the overlay covers";
  EXPECT_TRUE(Game.Loading->IsLoading());
  // 14 frames are about 0.233 s, just short of the 0.25 s the overlay needs; the fifteenth frame
  // reaches it.
  Game.Frames(14);
  EXPECT_FALSE(Game.Showing<TestCongressScreen>());
  Game.Frames(1);  // 0.25 s at 60 frames per second
  EXPECT_TRUE(Game.Showing<TestCongressScreen>());
  // Testing for the key tells an index that was never written from one written as 0, which reading
  // the value might not.
  EXPECT_FALSE(Game.Prefs().HasKey(Game.Save->TurnManagerStreamIndexSaveName));
}

TEST_F(TurnStreamTest, AdvancingEntersTheNextBeforeTheLeavingScreenClosesAndWritesTheIndex) {
  auto* game = Game.MakeGame({{Game.Content<CongressSO>("c1"), Game.Content<NewspaperSO>("n1"),
                               Game.Content<SpokespersonSO>("s1")}});
  Game.LoadTurn(game, 0);
  Game.Settle();
  Game.Channel("RequestForExitCongress").RiseEvent();

  // Both calls are made inside the one raise above, so their order in the journal is the order in
  // which the advance did its work.
  EXPECT_LT(IndexOf("Show:Newspaper"), IndexOf("Close:Congress"));
  EXPECT_EQ(Game.Turns->StreamIndex, 1);
  EXPECT_EQ(SavedIndex(), 1);
  EXPECT_TRUE(Game.Turns->IsCurrentStream<NewspaperIO>());
}

TEST_F(TurnStreamTest, LeavingTheLastElementEndsTheTurn) {
  WatchTurnEnd();
  auto* game = Game.MakeGame({{Game.Content<CongressSO>("c1")}});
  Game.LoadTurn(game, 0);
  // The stream has one element, so a plain advance would leave index 1, past its end. Ending the
  // turn must instead leave 0 both in memory and in the save.
  Game.Save->SaveStreamIndexByValue(0);
  engine::GameObject* element = &Game.Turns->TurnStream[0]->GetGameObject();
  // The handle is taken before the exit because TurnStream is emptied by it. It turns false once
  // the object is destroyed, which makes the moment of destruction visible.
  engine::Ref<engine::GameObject> elementRef(element);

  Game.Channel("RequestForExitCongress").RiseEvent();

  EXPECT_EQ(TurnEnds(), 1);
  EXPECT_TRUE(Game.Turns->TurnStream.empty());
  EXPECT_EQ(Game.Turns->StreamIndex, 0);
  EXPECT_EQ(SavedIndex(), 0);
  EXPECT_TRUE(elementRef) << "destroyed at the end of the frame, not inside the raise";
  Game.Frames(1);
  EXPECT_FALSE(elementRef);
}

// In both cases the saved index 1 points at the turn result. With three items the turn moves on to
// index 2 and shows the newspaper; with two items nothing follows, so the turn ends.
TEST_F(TurnStreamTest, ASavedIndexOnATurnResultMovesPastIt) {
  WatchTurnEnd();
  auto* result = Game.Content<TurnResultSO>("tr");
  auto* news = Game.Content<NewspaperSO>("n1");
  struct Case {
    std::vector<const SerializedBaseData*> Items;
    bool TurnEnds;
    const char* Shown;
  };
  const std::vector<Case> cases = {
      {{Game.Content<CongressSO>("c1"), result, news}, false, "Show:Newspaper"},
      {{Game.Content<CongressSO>("c1"), result}, true, nullptr},
  };
  for (const Case& c : cases) {
    // The cases share one game, so the journal, the counter and the saved index are set afresh
    // before each load.
    Game.Calls.clear();
    TurnEndCount = 0;
    Game.Save->SaveStreamIndexByValue(1);
    Game.LoadTurn(Game.MakeGame({c.Items}), 0);
    EXPECT_EQ(TurnEnds(), c.TurnEnds ? 1 : 0);
    EXPECT_EQ(std::count(Game.Calls.begin(), Game.Calls.end(), "Show:TurnResult"), 0);
    if (c.Shown) {
      EXPECT_EQ(Game.Calls, (Journal{c.Shown}));
    }
  }
}

TEST_F(TurnStreamTest, ACongressLoopPendingAtTheStartSuspendsTheTurnUntilContinued) {
  Game.Save->SavePlayerPassedCongressLoop(false);
  // Index 2 is the spokesperson. A non-zero value is needed to tell a start from the first element
  // apart from a resume at the saved one.
  Game.Save->SaveStreamIndexByValue(2);
  auto* game = Game.MakeGame({{Game.Content<CongressSO>("c1"), Game.Content<NewspaperSO>("n1"),
                               Game.Content<SpokespersonSO>("s1")}});
  Game.LoadTurn(game, 0);
  EXPECT_EQ(Game.Calls, (Journal{"Flow:RunCongressLoop"}));

  // The loop is passed: the turn starts from its first element, not the saved one.
  Game.Calls.clear();
  // Nothing here plays the loop, so the test gives control back itself before it continues the
  // turn.
  Game.Flow->Control = false;
  Pass();
  Game.Turns->ContinueTurnStream();
  EXPECT_EQ(Game.Calls, (Journal{"Show:Congress"}));
  EXPECT_EQ(SavedIndex(), 2) << "the saved index is only overwritten by the next advance";
  Game.Channel("RequestForExitCongress").RiseEvent();
  EXPECT_EQ(SavedIndex(), 1);
}

TEST_F(TurnStreamTest, AnImpeachmentRaisedDuringTheTurnTakesEffectAtTheNextAdvance) {
  auto* game = Game.MakeGame({{Game.Content<CongressSO>("c1"), Game.Content<NewspaperSO>("n1")}});
  Game.LoadTurn(game, 0);
  // Set after the load, so the first element has already been entered normally and only the exit
  // below can notice it.
  Game.Save->ForcePlayerImpeach();
  Game.Calls.clear();

  Game.Channel("RequestForExitCongress").RiseEvent();
  // Re-entrant: the advance runs inside the congress exit, before its screen closes.
  EXPECT_EQ(Game.Calls, (Journal{"Flow:ImpeachPlayer", "Close:Congress"}));
  // The position has already moved from 0 to 1 in memory although the newspaper is not shown.
  // ContinueTurnStream later enters the element at this position instead of advancing again, or
  // the newspaper would be passed over.
  EXPECT_EQ(Game.Turns->StreamIndex, 1);
  EXPECT_EQ(SavedIndex(), 0) << "the index is not written while the game flow has control";

  // Survived: the next element is entered.
  Game.Calls.clear();
  Game.Save->DeletePlayerImpeachSave();
  Game.Flow->Control = false;
  Game.Turns->ContinueTurnStream();
  EXPECT_EQ(Game.Calls, (Journal{"Show:Newspaper"}));
}

TEST_F(TurnStreamTest, ExitRequestsWhileTheGameFlowHasControlAreIgnored) {
  // The narrative box is first, so the narrative exit matches the element at index 0. Only the
  // game flow's control keeps it from advancing the stream to 1.
  auto* game =
      Game.MakeGame({{Game.Content<NarrativeBoxSO>("nb"), Game.Content<CongressSO>("c1")}});
  Game.Save->SavePlayerPassedCongressLoop(false);
  Game.LoadTurn(game, 0);
  ASSERT_TRUE(Game.Flow->HasControl());
  // The loop's own narrative and congress screens raise the same channels.
  Game.Channel("RequestForExitNarrativeBox").RiseEvent();
  Game.Channel("RequestForExitCongress").RiseEvent();
  EXPECT_EQ(Game.Turns->StreamIndex, 0);
  EXPECT_EQ(Game.Calls, (Journal{"Flow:RunCongressLoop"}));
}

// The congress is current in every case. The first four channels belong to other kinds and must
// leave the index at 0; the last three advance whatever kind is current.
TEST_F(TurnStreamTest, ExitRequestsOfAnotherKindAreIgnoredExceptTheAnyKindOnes) {
  struct Case {
    const char* Channel;
    bool Advances;
  };
  const std::vector<Case> cases = {
      {"RequestForExitNewspaper", false},       {"RequestForExitSpokesperson", false},
      {"RequestForExitMissionIO", false},       {"RequestForExitNarrativeBox", false},
      {"RequestForExitNobleman", true},         {"RequestForExitFinalResult", true},
      {"RequestForExitInformationAgent", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Channel);
    // A case that advanced has saved index 1, and without this reset the next case would start on
    // the newspaper instead of the congress.
    Game.Save->SaveStreamIndexByValue(0);
    Game.LoadTurn(
        Game.MakeGame({{Game.Content<CongressSO>("c1"), Game.Content<NewspaperSO>("n1")}}), 0);
    Game.Channel(c.Channel).RiseEvent();
    EXPECT_EQ(Game.Turns->StreamIndex, c.Advances ? 1 : 0);
  }
}

// With two congresses in a row the second request finds a congress again, so the index goes 0, 1,
// 2. In the other game it finds the newspaper, and the index stays at 1.
TEST_F(TurnStreamTest, ARepeatedExitRequestAdvancesAgainOnlyIntoTheSameKind) {
  auto* sameKind = Game.MakeGame({{Game.Content<CongressSO>("c1"), Game.Content<CongressSO>("c2"),
                                   Game.Content<NewspaperSO>("n1")}});
  Game.LoadTurn(sameKind, 0);
  Game.Channel("RequestForExitCongress").RiseEvent();
  Game.Channel("RequestForExitCongress").RiseEvent();
  EXPECT_EQ(Game.Turns->StreamIndex, 2);

  // The first game left index 2 in the save, which would start the second game on its last
  // element.
  Game.Save->SaveStreamIndexByValue(0);
  auto* otherKind = Game.MakeGame({{Game.Content<CongressSO>("c1"), Game.Content<NewspaperSO>("n1"),
                                    Game.Content<CongressSO>("c2")}});
  Game.LoadTurn(otherKind, 0);
  Game.Channel("RequestForExitCongress").RiseEvent();
  Game.Channel("RequestForExitCongress").RiseEvent();
  EXPECT_EQ(Game.Turns->StreamIndex, 1);
}

TEST_F(TurnStreamTest, TheMissionExitRequestScoresAndLeavesTheLastMission) {
  int missionEnds = 0;
  std::vector<StreamIO*> started;
  // Declared after the counter and the list that its callbacks capture by reference, so the
  // subscriptions end before those locals do.
  engine::Subscriptions watching;
  watching += Game.Channel("MissionIOEnd").OnRaise.Add([&] { ++missionEnds; });
  watching += Game.ChannelOf<MissionIOChannelSO>("MissionIOStart").OnRaise.Add([&](StreamIO* io) {
    started.push_back(io);
  });
  auto* game = Game.MakeGame({{Game.Content<MissionDataSO>("m1"), Game.Content<MissionDataSO>("m2"),
                               Game.Content<NewspaperSO>("n1")}});
  Game.LoadTurn(game, 0);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0], Game.Turns->TurnStream[0].Get());
  auto* timer = &Game.ChannelOf<TimerUpdateChannelSO>("TimerUpdate");
  EXPECT_EQ(Game.Turns->CurrentMission->TimerChannel, timer);

  // The first mission is current, but the request exits the last one.
  Game.Channel("RequestForExitMissionIO").RiseEvent();
  EXPECT_EQ(missionEnds, 1);
  EXPECT_EQ(Game.Turns->StreamIndex, 1);
  // The element entered next is that same last mission, whose exit has just detached the
  // stream's callbacks: it enters without a second start.
  EXPECT_EQ(Game.Turns->CurrentStream(), Game.Turns->CurrentMission.Get());
  EXPECT_EQ(started.size(), 1u);
}

// The congress exit moves to index 1 and shows the situation box, whose OnShow raises its own exit
// and moves to index 2. Only then does the first advance resume, still nested around the second,
// and it must neither save its 1 nor enter the newspaper again.
TEST_F(TurnStreamTest, AScreenThatFinishesInsideItsShowAdvancesReEntrantly) {
  // The situation box asks to leave while it is being shown, inside the previous exit.
  Game.ScreenOf<TestSituationBoxScreen>()->OnShow = [this] {
    Game.Channel("RequestForExitSituationBox").RiseEvent();
  };
  auto* game = Game.MakeGame({{Game.Content<CongressSO>("c1"), Game.Content<SituationBoxSO>("sb"),
                               Game.Content<NewspaperSO>("n1")}});
  Game.LoadTurn(game, 0);
  Game.Channel("RequestForExitCongress").RiseEvent();

  EXPECT_EQ(Game.Turns->StreamIndex, 2);
  EXPECT_EQ(SavedIndex(), 2) << "the outer advance must not write back its older index";
  EXPECT_TRUE(Game.Turns->IsCurrentStream<NewspaperIO>());
  EXPECT_EQ(std::count(Game.Calls.begin(), Game.Calls.end(), "Show:Newspaper"), 1);
}

TEST_F(TurnStreamTest, ResultOnlyNoblemanIsSkippedUnlessTheOfferWasAccepted) {
  // The fields are filled in while the test still owns the item. Assets then takes ownership, and
  // the turn uses the pointer to the stored object.
  auto owned = std::make_unique<NoblemanSO>();
  owned->ShowOnlyResult = true;
  owned->ResultOnly_NewsPaper = Game.Content<NewspaperSO>("result.news");
  const NoblemanSO* nobleman = &Game.GetEngine().Assets().Add("nobleman.result", std::move(owned));

  auto* game = Game.MakeGame({{nobleman, Game.Content<SpokespersonSO>("s1")}});
  Game.LoadTurn(game, 0);
  // No "Show:Nobleman" appears: the skipped element goes straight to the spokesperson, and its
  // close comes after the next show, as with an ordinary exit.
  EXPECT_EQ(Game.Calls, (Journal{"Show:Spokesperson", "Close:Nobleman"}));
  Game.Settle();
  EXPECT_FALSE(Game.Showing<TestNoblemanScreen>());
  EXPECT_FALSE(Game.Showing<TestNewspaperScreen>());

  // Accepted: the newspaper first, filled as an excellent one, then the outcome.
  Game.Calls.clear();
  Game.Save->SaveNobleman(true);
  // The skip moved the turn on to the spokesperson, so the start is put back to the nobleman.
  Game.Save->SaveStreamIndexByValue(0);
  // Starting from Bad shows that the performance is only swapped for the show: the screen must see
  // Excellent, and the player must have Bad again afterwards.
  Game.Player->PlayerCurrentNewspaperPerformance = NewspaperPerformance::Bad;
  Game.LoadTurn(game, 0);
  Game.Settle();
  auto* newspaper = Game.ScreenOf<TestNewspaperScreen>();
  EXPECT_EQ(newspaper->LastShown, nobleman->ResultOnly_NewsPaper);
  EXPECT_EQ(newspaper->PerformanceAtShow.back(), NewspaperPerformance::Excellent);
  EXPECT_EQ(Game.Player->PlayerCurrentNewspaperPerformance, NewspaperPerformance::Bad);
  EXPECT_TRUE(Game.Showing<TestNewspaperScreen>());

  Game.Channel("RequestForExitNewspaper").RiseEvent();
  // The nobleman is still the current element while its newspaper shows, so this exit leads on to
  // the outcome within the same element. Only the nobleman's own exit below moves the stream to 1.
  EXPECT_EQ(Game.Turns->StreamIndex, 0) << "the stream's newspaper handler ignores it";
  EXPECT_TRUE(Game.Showing<TestNoblemanScreen>()) << "shown at once, without the overlay";

  Game.Channel("RequestForExitNobleman").RiseEvent();
  EXPECT_EQ(Game.Turns->StreamIndex, 1);
  EXPECT_FALSE(Game.Showing<TestNewspaperScreen>());
}

TEST_F(TurnStreamTest, NarrativeBoxPlaysItsMusicAndSilencesOnExitBeforeAdvancing) {
  auto narrative = std::make_unique<NarrativeBoxSO>();
  narrative->OnNarrativeLoadMusic =
      &Game.GetEngine().Assets().Add<engine::AudioClip>("music.intro");
  narrative->OnNarrativeLoadMusicVolume = 0.5f;
  const NarrativeBoxSO* item = &Game.GetEngine().Assets().Add("nb.music", std::move(narrative));
  auto* game = Game.MakeGame({{item, Game.Content<CongressSO>("c1")}});
  Game.LoadTurn(game, 0);
  EXPECT_EQ(Game.Calls,
            (Journal{"Show:NarrativeBox", "Audio:PlayMusic(music.intro,fade,0.5,once)"}));

  Game.Calls.clear();
  // Gives the exit a vocal to stop, so that "Audio:StopVocal" can be expected next to the music's
  // fade.
  Game.Audio->VocalPlaying = true;
  Game.Channel("RequestForExitNarrativeBox").RiseEvent();
  // Silencing has to come before the next show: in the opposite order it would act on sound that
  // the next element had just started.
  EXPECT_EQ(Game.Calls, (Journal{"Audio:FadeOutMusic", "Audio:StopVocal", "Show:Congress"}));
  Game.Settle();
  EXPECT_FALSE(Game.Showing<TestNarrativeBoxScreen>());
  EXPECT_TRUE(Game.Showing<TestCongressScreen>());
}

TEST_F(TurnStreamTest, FaultyStartsAreLoggedAndChangeNothing) {
  engine::CaptureLogSink log;
  Game.LoadTurn(Game.MakeGame({{}}), 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No Data Stream IO on the TurnStream list!"));

  WatchTurnEnd();
  // The stream has a single element, so index 5 is out of range. The turn is then ended with a
  // warning, and no element is entered.
  Game.Save->SaveStreamIndexByValue(5);
  Game.LoadTurn(Game.MakeGame({{Game.Content<CongressSO>("c1")}}), 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "lies past"));
  EXPECT_EQ(TurnEnds(), 1);
  EXPECT_TRUE(Game.Calls.empty());

  // The game holds one turn, at index 0, so turn 3 does not exist.
  Game.LoadTurn(Game.MakeGame({{Game.Content<CongressSO>("c1")}}), 3);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "has no turn 3"));
}

TEST(TurnStreamContent, ATurnMayHoldOnlyPlayableItems) {
  GameFixture game;
  // The turn is the third asset, hence assets[2] in the fault paths. Its entry 0 is playable,
  // entry 1 is of a kind a turn cannot play and entry 2 is null. Both faults must arrive in one
  // exception, so loading cannot stop at the first.
  engine::Json document = engine::Json::parse(R"({"assets": [
    {"type": "CongressSO", "id": "ok",
     "CongressQuestions": [{"Question": "q", "Answers": [{"Answer": "a"}]}]},
    {"type": "GameDataSO", "id": "not.a.scene"},
    {"type": "TurnDataSO", "id": "turn", "TurnData": ["ok", "not.a.scene", null]}
  ]})");
  try {
    game.GetEngine().Assets().LoadDocument("turns.json", document);
    FAIL() << "expected content faults";
  } catch (const engine::ContentLoadError& error) {
    // Asserted before the faults are indexed, since a shorter list would be read past its end.
    ASSERT_EQ(error.Errors().size(), 2u);
    EXPECT_EQ(error.Errors()[0].Path, "$.assets[2].TurnData[1]");
    EXPECT_NE(error.Errors()[0].Reason.find("cannot play"), std::string::npos);
    EXPECT_EQ(error.Errors()[1].Path, "$.assets[2].TurnData[2]");
  }
}

// A relaunch is a new process on the same save: the turn resumes at the element that showed.
TEST(TurnStreamRelaunch, ANewProcessResumesAtTheSavedElementEvenAfterAKill) {
  TempFolder folder;
  auto file = folder.Path() / engine::kPreferenceFileName;
  // Each call builds a fresh game on the same SQLite file, so the file is all that passes from one
  // run to the next. The exits are listed in stream order, which allows at most three advances.
  auto play = [&](bool killAtEnd, int advances) {
    GameFixture game(engine::OpenSqlitePreferenceStore(file));
    game.Save->SavePlayerPassedCongressLoop(true);
    auto* turn =
        game.MakeGame({{game.Content<CongressSO>("c1"), game.Content<NewspaperSO>("n1"),
                        game.Content<SpokespersonSO>("s1"), game.Content<CongressSO>("c2")}});
    game.LoadTurn(turn, 0);
    const char* exits[] = {"RequestForExitCongress", "RequestForExitNewspaper",
                           "RequestForExitSpokesperson"};
    for (int i = 0; i < advances; ++i) game.Channel(exits[i]).RiseEvent();
    // SIGKILL cannot be caught, so no destructor or closing write runs. Only what each advance had
    // already stored can reach the next process.
    if (killAtEnd) std::raise(SIGKILL);
    return game.Calls;
  };

  pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child must not return into the test runner it was forked from. If the kill did not happen,
  // _exit ends it normally, and the WIFSIGNALED check in the parent fails.
  if (child == 0) {
    // Two advances go from the congress past the newspaper to the spokesperson, which leaves index
    // 2 in the file.
    play(true, 2);
    _exit(0);
  }
  int status = 0;
  // Waits for the first process to be gone before the file is opened again, so the two never use
  // it at the same time.
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the first process is killed, not ended";

  Journal resumed = play(false, 0);
  EXPECT_EQ(resumed, (Journal{"Show:Spokesperson"}));
}

}  // namespace

namespace {

// Every kind of the table is reachable in the game scene: its exit requests are wired to
// channels, so no kind can be skipped quietly because one place was not edited.
TEST(StreamKindTableTest, EveryKindIsWiredInTheGameScene) {
  GameFixture game;
  std::set<std::string_view> names;
  for (const StreamKind& kind : StreamKinds()) {
    SCOPED_TRACE(std::string(kind.Name));
    EXPECT_TRUE(names.insert(kind.Name).second) << "one row per kind";
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(kind.ExitRequests.empty());
    // Each entry is a pointer to a TurnManager member, not a channel, so it has to be read on the
    // scene's own manager to see what was wired there.
    for (VoidChannelSO* TurnManager::*field : kind.ExitRequests)
      EXPECT_NE(game.Turns->*field, nullptr) << "an exit-request channel is not set in the scene";
    // The two conditions must differ: for "Mission" Find is null and the name test is false, for
    // any other kind Find is set and the name test is true. A mission with a screen fails just as
    // another kind without one does.
    EXPECT_NE(kind.Screen.Find == nullptr, kind.Name != "Mission") << "the mission has no screen";
    // Compares addresses, so the lookup by element must return this very row of the table, not an
    // equal copy or another kind's row.
    EXPECT_EQ(FindStreamKindOfElement(*kind.Element), &kind);
  }
}

}  // namespace
