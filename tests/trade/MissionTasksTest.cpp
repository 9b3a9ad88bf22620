/*
 * Drives a mission built from the fixture data and checks how tasks, clock, deposit, music and
 * tutorial behave. Task tests fill the inventory or trade history, raise a request on a channel,
 * then read the task's flag, the remaining units and the recorded calls. Clock tests enter the
 * mission first and then advance it frame by frame, at 60 frames to the second. The recorded calls
 * pile up during a test, so tests that run several missions clear them in between.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "shell/CanvasUI.h"
#include "trade/AmbassadorsUI.h"
#include "trade/MissionFixture.h"
#include "trade/MissionIO.h"

namespace {

using namespace testing_support;

class MissionTasksTest : public ::testing::Test {
 protected:
  // Builds the mission without entering it; tests that need the clock call Enter themselves.
  void SetUp() override { Mission = MakeMission(Game, LoadFixtureMission(Game)); }
  // Finds the first entry of the type in the mission's own inventory and appends one if there is
  // none, so even a read can add an entry. Use the returned reference at once, since a later
  // append may move the entries.
  Resource& Held(ResourceType type) {
    for (Resource& entry : Mission->IranResources->AllPossibleResources)
      if (entry.Source == type) return entry;
    Resource added;
    added.Source = type;
    return Mission->IranResources->AllPossibleResources.emplace_back(added);
  }
  // An import task is met from units held, and one with import false from units already traded
  // away.
  static Tasks Quantity(ResourceType type, int32_t count, bool import) {
    Tasks task;
    task.TaskResource = type;
    task.ResourceCount = count;
    task.IsImportTask = import;
    return task;
  }
  static Tasks Value(std::vector<ResourceType> types, float needed) {
    Tasks task;
    task._TaskType = TaskType::TT_AV;
    task.AV_Calc_Resources = std::move(types);
    task.NeededAV = needed;
    return task;
  }
  // Passes the address of the task, so the result is written into the very element the test reads
  // afterwards. The handlers run during the call, and no frame has to pass before checking.
  void Request(Tasks& task) {
    Game.ChannelOf<RequestToAccomplishTaskChannelSO>("TaskAccomplishRequest").RiseEvent(&task);
  }
  // Looks for an exact match anywhere in the record; it says nothing about order or how often the
  // call was made.
  bool Called(const std::string& call) const {
    return std::find(Game.Calls.begin(), Game.Calls.end(), call) != Game.Calls.end();
  }
  // A trade that gave `count` units of `type` away.
  void Gave(ResourceType type, int32_t count) {
    // Only the history grows here. The inventory stays as it is, which lets the tests see what
    // completing a task takes by itself.
    TradeHistory trade;
    trade.TradeAccepted = true;
    trade.WhatIranOffered.push_back(Line(type, count));
    Mission->DealHistoryList.push_back(trade);
  }

  GameFixture Game;
  MissionIO* Mission = nullptr;
};

TEST_F(MissionTasksTest, TheMissionWorksOnItsOwnCopies) {
  const MissionDataSO& authored = *Mission->MissionData;
  ASSERT_EQ(Mission->OtherCountriesResources.size(), 2u);
  EXPECT_NE(Mission->IranResources.get(), authored.ActiveCountries[0]);
  // Changes the mission's copy, then reads the authored data: the count there must still be 10 and
  // the task still open.
  Held(ResourceType::Oil).Count = 1;
  Mission->MainTaskList[0].IsDone = true;
  EXPECT_EQ(authored.ActiveCountries[0]->AllPossibleResources[0].Count, 10);
  EXPECT_FALSE(authored.MainTasks[0].IsDone);
  EXPECT_EQ(Mission->GetCountryResource(Country::Germany),
            Mission->OtherCountriesResources[1].get());
  EXPECT_EQ(Mission->GetCountryResource(Country::Iran), Mission->IranResources.get());
  // A country that takes no part gives null, so callers have to check before using the result.
  EXPECT_EQ(Mission->GetCountryResource(Country::Japan), nullptr);
}

TEST_F(MissionTasksTest, AnImportTaskTakesItsUnitsFromAnEntryThatHoldsEnough) {
  Mission->MainTaskList = {Quantity(ResourceType::Oil, 5, true)};
  Held(ResourceType::Oil).Count = 3;
  Request(Mission->MainTaskList[0]);
  EXPECT_FALSE(Mission->MainTaskList[0].IsDone);
  EXPECT_TRUE(Called("MissionPage:TaskFailed"));
  EXPECT_TRUE(Called("Audio:PlayFX(audio.SFX_Task_TaskCompleteFail,fade)"));

  // 7 held less the 5 required leaves 2, and 5 units at 50 each make the 250 recorded as sell
  // value.
  Held(ResourceType::Oil).Count = 7;
  Request(Mission->MainTaskList[0]);
  EXPECT_TRUE(Mission->MainTaskList[0].IsDone);
  EXPECT_EQ(Held(ResourceType::Oil).Count, 2);
  // Valued at the authored player's sell price of Oil (50).
  EXPECT_FLOAT_EQ(Mission->SavePassedTaskSellValue, 250.0f);
  EXPECT_TRUE(Called("Audio:PlayFX(audio.SFX_Task_TaskCompleteSuccess,fade)"));
}

TEST_F(MissionTasksTest, ASendOutTaskCountsTradedUnitsAndOnlyAMainOneTakesThemAgain) {
  struct Case {
    bool Side;
    int32_t CountAfter;
  };
  // Starting from 0 held, a main task takes its 10 units once more and ends at -10, while a side
  // task leaves 0.
  for (const Case& c : {Case{false, -10}, Case{true, 0}}) {
    SCOPED_TRACE(c.Side ? "side" : "main");
    // Without this, the 10 units traded in the first case would already complete the task of the
    // second.
    Mission->DealHistoryList.clear();
    Mission->MainTaskList.clear();
    Mission->SideTaskList.clear();
    auto& list = c.Side ? Mission->SideTaskList : Mission->MainTaskList;
    list = {Quantity(ResourceType::Saffron, 10, false)};
    // The main case leaves the count at -10, so it has to be set back before the side case.
    Held(ResourceType::Saffron).Count = 0;
    Gave(ResourceType::Saffron, 6);
    Request(list[0]);
    EXPECT_FALSE(list[0].IsDone) << "only 6 of 10 were sent";
    // 6 and 4 come from separate trades, which shows that units are summed over the whole history.
    Gave(ResourceType::Saffron, 4);
    Request(list[0]);
    EXPECT_TRUE(list[0].IsDone);
    EXPECT_EQ(Held(ResourceType::Saffron).Count, c.CountAfter);
  }
}

TEST_F(MissionTasksTest, AValueTaskValuesEachListedResourceAsOftenAsItIsListed) {
  struct Case {
    const char* Name;
    std::vector<ResourceType> Types;
    float Needed;
    bool Done;
  };
  // Rial held: 1000, valued at Iran's base buy price 1.05 (the entry does not fix its price).
  const std::vector<Case> cases = {
      {"once", {ResourceType::Rial}, 2000, false},
      {"twice", {ResourceType::Rial, ResourceType::Rial}, 2000, true},
      {"absent, nothing needed", {ResourceType::Car}, 0, false},
  };
  // One listing of Rial is worth 1000 x 1.05 = 1050, short of 2000, and two listings make 2100. A
  // resource that is not held fails even when the needed value is 0. Here a non-null result means
  // that the task can be accomplished.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Tasks task = Value(c.Types, c.Needed);
    EXPECT_EQ(Mission->CanAccomplishTask(task) != nullptr, c.Done);
  }
  // An entry that fixes its own price is valued at it: 10 Oil at 55.
  Held(ResourceType::Oil).OverrideBuySellValues = true;
  // 10 x 55 is exactly 550: equality is enough, and 551 is already too much.
  EXPECT_NE(Mission->CanAccomplishTask(Value({ResourceType::Oil}, 550)), nullptr);
  EXPECT_EQ(Mission->CanAccomplishTask(Value({ResourceType::Oil}, 551)), nullptr);
  // A value task takes nothing.
  Mission->SideTaskList = {Value({ResourceType::Oil}, 100)};
  Request(Mission->SideTaskList[0]);
  EXPECT_TRUE(Mission->SideTaskList[0].IsDone);
  EXPECT_EQ(Held(ResourceType::Oil).Count, 10);
}

TEST_F(MissionTasksTest, AllMainTasksDoneIsAnnouncedAndEmptyMainListsCountAsDone) {
  int announced = 0, updated = 0;
  // Declared after the counters its handlers write to, so it is destroyed before them.
  engine::Subscriptions watching;
  watching += Game.Channel("AllMainTaskCompleted").OnRaise.Add([&] { ++announced; });
  watching += Game.Channel("OnTasksValuesUpdated").OnRaise.Add([&] { ++updated; });
  // With no main task in the list, completing a side task is enough to raise the announcement.
  Mission->MainTaskList.clear();
  Mission->SideTaskList = {Quantity(ResourceType::Oil, 1, true)};
  Request(Mission->SideTaskList[0]);
  EXPECT_EQ(announced, 1);
  EXPECT_EQ(updated, 1);

  Mission->MainTaskList = {Quantity(ResourceType::Oil, 1, true),
                           Quantity(ResourceType::Rial, 1, true)};
  Request(Mission->MainTaskList[0]);
  EXPECT_EQ(announced, 1) << "one main task is still open";
  Request(Mission->MainTaskList[1]);
  EXPECT_EQ(announced, 2);
  float extraAV = 0, extraTime = 0;
  // One reward sits on a main task and the other on a side task, both done, so the totals must
  // cover both lists.
  Mission->MainTaskList[1].ExtraAV = 3;
  Mission->SideTaskList[0].ExtraTime = 5;
  Mission->GetTotalTasksExtraReward(extraAV, extraTime);
  EXPECT_FLOAT_EQ(extraAV, 3);
  EXPECT_FLOAT_EQ(extraTime, 5);
}

TEST_F(MissionTasksTest, TheClockReportsEveryThirtyFramesAndAmbassadorsSpeakInListOrder) {
  std::vector<float> reports;
  Mission->TimerChannel = &Game.ChannelOf<TimerUpdateChannelSO>("TimerUpdate");
  engine::Subscription watch =
      Mission->TimerChannel->OnRaise.Add([&](float t) { reports.push_back(t); });
  Mission->Enter();
  Game.Frames(90);
  // Guards the index below. 90 frames with a report every 30 make three, the last at 1.5 seconds.
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_NEAR(reports[2], 1.5f, 1e-3);

  // Authored 30, 10, 60: the 10-second message waits for the 30-second one. The scene's own
  // ambassadors' window and office overlay hear them.
  auto* window = GameInstance::Locate<AmbassadorsUI>(true);
  auto* office = GameInstance::Locate<CanvasUI>(true);
  ASSERT_NE(window, nullptr);
  ASSERT_NE(office, nullptr);
  // Turns the window's items into text such as "Ambassador:Turkey@30", so one comparison covers
  // speaker, time and order.
  auto said = [&] {
    std::vector<std::string> lines;
    for (const auto& item : window->SpawnedItemsOnList)
      lines.push_back("Ambassador:" + std::string(engine::EnumName(item->Data._Country)) + "@" +
                      engine::ToText(item->Data.TimeToSay));
    return lines;
  };
  // Together with the first 90 frames this makes 1770 frames, or 29.5 seconds. The 10-second
  // message is long due but still held back.
  Game.Frames(60 * 28);
  EXPECT_TRUE(said().empty());
  // 62 more frames bring the clock to about 30.5 seconds, and both messages appear together, in
  // list order.
  Game.Frames(60 * 1 + 2);
  EXPECT_EQ(said(), (std::vector<std::string>{"Ambassador:Turkey@30", "Ambassador:Germany@10"}));
  Mission->ToggleTimer(false);
  // A full minute passes with the clock stopped; had it counted, the 60-second message would be
  // out.
  Game.Frames(60 * 60);
  EXPECT_EQ(said().size(), 2u) << "a stopped clock holds the messages";
  Mission->ToggleTimer(true);
  // The running time is now 3634 frames, just over 60 seconds, so the third message is due.
  Game.Frames(60 * 30 + 2);
  EXPECT_EQ(said().size(), 3u);
  EXPECT_EQ(office->NumOfUnreadAmbassadorMessage, 3);
}

TEST_F(MissionTasksTest, TheDepositCountdownRunsWithTheClock) {
  Mission->Enter();
  Mission->UnlockDepositWithTimer(1.0f);
  Game.Frames(30);
  EXPECT_TRUE(Mission->DepositIsClose);
  EXPECT_GT(Game.MissionScreens->DepositTicks, 25);
  // Two seconds pass while stopped, more than the half second left, and the deposit must still be
  // closed.
  Mission->ToggleTimer(false);
  Game.Frames(120);
  EXPECT_TRUE(Mission->DepositIsClose);
  Mission->ToggleTimer(true);
  // 30 and 31 running frames make 61, one more than the second needs, so rounding in the frame
  // times does not matter.
  Game.Frames(31);
  EXPECT_FALSE(Mission->DepositIsClose);
  // The timer must end at exactly zero instead of slightly below it, and the reset must happen a
  // single time.
  EXPECT_EQ(Mission->DepositUnlockTimer, 0.0f);
  EXPECT_EQ(std::count(Game.Calls.begin(), Game.Calls.end(), "Deposit:Reset"), 1);
}

TEST_F(MissionTasksTest, MusicFollowsTheTurn) {
  struct Case {
    int32_t Turn;
    const char* Music;
  };
  // The turns mark the edges of the ranges: 3 still has the normal music, 4 and 8 the fast one,
  // and 9 the last.
  for (const Case& c : {Case{0, "Audio:MissionMusic"}, Case{3, "Audio:MissionMusic"},
                        Case{4, "Audio:FastMissionMusic"}, Case{8, "Audio:FastMissionMusic"},
                        Case{9, "Audio:LastMissionMusic"}}) {
    SCOPED_TRACE(c.Turn);
    Game.Calls.clear();
    // Set before Enter, because entering the mission is what picks the music.
    Game.Flow->Turn = c.Turn;
    MakeMission(Game, Mission->MissionData)->Enter();
    EXPECT_TRUE(Called(c.Music));
  }
}

TEST_F(MissionTasksTest, ATutorialStartsUntilTheMissionIsLeftOnce) {
  auto& assets = Game.GetEngine().Assets();
  auto& tutorial = assets.Add<TutorialListDataSO>("fx.tutorial");
  // Two steps, which is the 2 in the expected "Tutorial:Load(2)".
  tutorial.Tutorials = {&assets.Add<TutorialDataSO>("fx.step1"),
                        &assets.Add<TutorialDataSO>("fx.step2")};
  auto& data = assets.Add<MissionDataSO>("fx.tutorial_mission");
  data.TutorialList = &tutorial;

  MissionIO* first = MakeMission(Game, &data);
  first->Enter();
  EXPECT_TRUE(Called("Tutorial:Load(2)"));
  first->Exit();
  // Leaving the mission stores 1 under the name of the tutorial list, and that entry outlives the
  // mission object.
  EXPECT_EQ(Game.Prefs().GetInt("fx.tutorial"), 1);
  auto fade = std::find(Game.Calls.begin(), Game.Calls.end(), "Audio:FadeOutMusic");
  ASSERT_NE(fade, Game.Calls.end());
  // Checks the call recorded directly after the fade, so the order of the two is tested and not
  // just their presence.
  EXPECT_EQ(*(fade + 1), "Audio:PlayFX(audio.SFX_NextDay)");

  // The first visit's load is still on record and would make the last check fail.
  Game.Calls.clear();
  MakeMission(Game, &data)->Enter();
  EXPECT_FALSE(Called("Tutorial:Load(2)"));
}

}  // namespace
