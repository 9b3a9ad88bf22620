/*
 * Checks the bank page of a running mission: tapping stock takes units until their sell value
 * fills the capacity, and confirming moves them into the inventory. A confirmation above half the
 * capacity locks the bank for a countdown that follows the mission clock. SetUp starts the mission
 * and opens the page through the office, so each test begins with the bank on screen. The tests
 * act by tapping scene paths and then compare the page's texts with the state held in DepositUI
 * and MissionIO.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphics.h"
#include "shell/PageManager.h"
#include "trade/DepositUI.h"
#include "trade/MissionFixture.h"

namespace {

using namespace testing_support;

const std::string kPage = "Canvas/Deposit Page/";

// A bank of Oil at 30 a unit, Wheat at 10, Saffron at 70 and a hidden entry, with a capacity of
// 100; the bank is open from the start.
const char* const kBankMission = R"({"assets": [
  {"type": "MissionDataSO", "id": "fx.bank_mission",
   "ActiveCountries": ["fx.iran", "fx.turkey"],
   "MainTasks": [{"TaskTitle": "import wheat", "TaskResource": "Wheat",
                  "_TaskType": "TT_ResourceCount", "IsImportTask": true, "ResourceCount": 30}],
   "DepositCapacity": 100, "DepositOpenTrigger": 1000000,
   "BankResources": [
     {"Source": "Oil", "Count": 40, "SellValue": 30, "BuyValue": 35},
     {"Source": "Car", "Count": 1, "SellValue": 400, "DoNotShowOnInventory": true},
     {"Source": "Wheat", "Count": 100, "SellValue": 10, "BuyValue": 12},
     {"Source": "Saffron", "Count": 5, "SellValue": 70, "BuyValue": 80}]}
]})";

// The scene's bank page over a running mission, reached through the office's button.
class DepositTest : public ::testing::Test {
 protected:
  // The fixture's content is loaded first because the bank mission names countries that its own
  // document does not define. A failed ASSERT here keeps the test body from running.
  void SetUp() override {
    LoadFixtureMission(Game);
    Game.GetEngine().Assets().LoadDocument("fixture/bank.json", engine::Json::parse(kBankMission));
    Mission = MakeMission(Game, Game.Content<MissionDataSO>("fx.bank_mission"));
    Game.Turns->EnteredMission = Mission;
    Game.ChannelOf<MissionIOChannelSO>("MissionIOStart").RiseEvent(Mission);
    Game.Frames(60);
    Press("Canvas/Office/Page Dock/Deposit Button");
    Game.Settle();
    ASSERT_TRUE(Game.ShowingPath("Canvas/Deposit Page"));
    Deposit = Game.GetEngine().GetScene().FindObjectOfType<DepositUI>(true);
    ASSERT_NE(Deposit, nullptr);
  }

  // The ASSERT leaves only this helper. After a failed tap the calling test goes on, so later
  // failures may just follow from the first.
  void Press(const std::string& path) { ASSERT_TRUE(Game.Tap(path)) << path; }
  void Take(const char* resource, int times = 1) {
    for (int i = 0; i < times; ++i) Press(kPage + "Hall/Bank Items/" + resource);
  }
  void GiveBack(const char* resource) { Press(kPage + "Hall/Taken Items/" + resource); }
  void Accept() { Press(kPage + "Hall/Footer/Accept"); }
  // The goods-transfer window covers the bank after a confirmation until it is skipped and its
  // closing second has passed.
  void SkipTransfer() {
    Press("Canvas/Transfer Window/Card/Skip");
    Game.Frames(70);
  }
  bool Showing(const std::string& part) { return Game.ShowingPath(kPage + part); }
  // The path must name an existing object with a text on it. Tests that expect a tile to be gone
  // compare FindByPath with null instead.
  std::string Text(const std::string& part) {
    return Game.GetEngine()
        .GetScene()
        .FindByPath(kPage + part)
        ->GetComponent<engine::UIText>()
        ->Text;
  }
  std::string Value() { return Text("Hall/Footer/Capacity/Text"); }
  // The fill's horizontal scale is the used share of the capacity, so 90 of 100 gives 0.9.
  float Bar() {
    return Game.GetEngine()
        .GetScene()
        .FindByPath(kPage + "Hall/Footer/Capacity/Bar/Fill")
        ->GetComponent<engine::RectTransform>()
        ->Scale.X;
  }
  // A resource without an entry counts as 0, the same as one with none left.
  int32_t Held(ResourceType type) {
    for (const Resource& entry : Mission->IranResources->AllPossibleResources)
      if (entry.Source == type) return entry.Count;
    return 0;
  }
  // Counts 60 frames to the second, so 1.5 seconds is 90 frames; a fraction of a frame is dropped.
  void RunMissionSeconds(float seconds) { Game.Frames(static_cast<int64_t>(seconds * 60.0f)); }

  // Declared before Game, so it exists while Game is built and until after Game is destroyed.
  engine::CaptureLogSink Log;
  GameFixture Game{ScreenKind::RealScreens};
  MissionIO* Mission = nullptr;
  DepositUI* Deposit = nullptr;
};

TEST_F(DepositTest, TheBankListsItsShownStockAndNothingIsTakenAtFirst) {
  EXPECT_TRUE(Showing("Hall/Bank Items/Oil"));
  EXPECT_TRUE(Showing("Hall/Bank Items/Wheat"));
  // The Car is in the bank's stock but marked as not shown, so it must have no tile at all rather
  // than a hidden one.
  EXPECT_EQ(Game.GetEngine().GetScene().FindByPath(kPage + "Hall/Bank Items/Car"), nullptr);
  EXPECT_FALSE(Showing("Hall/Bank Items/Oil/Count")) << "a bank item shows no count";
  EXPECT_EQ(Value(), "ارزش برداشت: ۰ از ۱۰۰");
  EXPECT_FALSE(Showing("Lock"));
}

TEST_F(DepositTest, TapsTakeUnitsUpToTheCapacityAndThenTheFullBoxShowsForASecond) {
  Take("Oil", 3);
  EXPECT_EQ(Value(), "ارزش برداشت: ۹۰ از ۱۰۰");
  EXPECT_NEAR(Bar(), 0.9f, 1e-5);
  EXPECT_EQ(Text("Hall/Taken Items/Oil/Count/Label"), "۳");
  EXPECT_FALSE(Showing("Full Box"));

  // Three units are worth 90, and a fourth would make 120, over the capacity of 100.
  Take("Oil");
  EXPECT_TRUE(Showing("Full Box"));
  EXPECT_FLOAT_EQ(Deposit->CurrentCapacity, 90.0f) << "the refused unit is not taken";
  // A cheaper unit still fits.
  Take("Wheat");
  // 90 + 10 is exactly the capacity, so the limit itself is still allowed.
  EXPECT_FLOAT_EQ(Deposit->CurrentCapacity, 100.0f);
  // 50 frames fall short of the box's second and 70 go past it.
  Game.Frames(50);
  EXPECT_TRUE(Showing("Full Box"));
  Game.Frames(20);
  EXPECT_FALSE(Showing("Full Box"));
}

TEST_F(DepositTest, GivingBackAUnitLowersTheValueAndTheLastUnitRemovesTheTile) {
  Take("Oil", 2);
  Take("Wheat");
  // The value goes from 70 (two Oil at 30 and one Wheat at 10) to 40, and the second return takes
  // it to 10.
  GiveBack("Oil");
  EXPECT_EQ(Value(), "ارزش برداشت: ۴۰ از ۱۰۰");
  EXPECT_EQ(Text("Hall/Taken Items/Oil/Count/Label"), "۱");
  GiveBack("Oil");
  // The lookup waits a frame so that the removed tile has left the scene.
  Game.Frames(1);
  EXPECT_EQ(Game.GetEngine().GetScene().FindByPath(kPage + "Hall/Taken Items/Oil"), nullptr);
  ASSERT_EQ(Deposit->WhatGotFromBank.size(), 1u);
  EXPECT_EQ(Deposit->WhatGotFromBank[0].SourceType, ResourceType::Wheat);
  EXPECT_EQ(Value(), "ارزش برداشت: ۱۰ از ۱۰۰");
}

TEST_F(DepositTest, ConfirmingMoreThanHalfTheCapacityLocksTheBankForItsCountdown) {
  struct Case {
    const char* Name;
    int OilUnits;
    int WheatUnits;
    bool Locks;
  };
  // The bank locks only above half: two Oil make 60 and lock it, while one Oil and two Wheat make
  // exactly 50 and do not.
  for (const Case& c : {Case{"60 of 100", 2, 0, true}, Case{"exactly 50", 1, 2, false}}) {
    SCOPED_TRACE(c.Name);
    // Both cases share one page and one mission, so the taken value, the closed flag and the clock
    // are put back before each.
    Deposit->ResetDepositValues();
    Mission->DepositIsClose = false;
    Mission->ToggleTimer(true);
    const int32_t oil = Held(ResourceType::Oil);
    Take("Oil", c.OilUnits);
    Take("Wheat", c.WheatUnits);
    Accept();
    EXPECT_EQ(Held(ResourceType::Oil), oil + c.OilUnits) << "the units join the inventory";
    EXPECT_TRUE(Deposit->WhatGotFromBank.empty());
    EXPECT_EQ(Showing("Lock"), c.Locks);
    EXPECT_EQ(Mission->DepositIsClose, c.Locks);
    if (!c.Locks) continue;
    // The tolerance covers the little mission time that may have passed since the confirmation.
    EXPECT_NEAR(Mission->DepositUnlockTimer, 120.0f, 0.1f);
    // Leaves about 118.5 of the 120 seconds, shown as 1:58 because the part second is dropped. The
    // odd half keeps the check away from the moment the text changes.
    RunMissionSeconds(1.5f);
    EXPECT_EQ(Text("Lock/Card/Timer"), "بانک تا ۱:۵۸ دیگر بسته است");
    // The countdown waits while the mission clock stands.
    Mission->ToggleTimer(false);
    // 30 seconds with the clock stopped must take nothing off the countdown.
    RunMissionSeconds(30.0f);
    EXPECT_EQ(Text("Lock/Card/Timer"), "بانک تا ۱:۵۸ دیگر بسته است");
    Mission->ToggleTimer(true);
    // About 1.5 seconds are left after this, so the lock still shows; the 2 seconds that follow
    // run past the end.
    RunMissionSeconds(117.0f);
    EXPECT_TRUE(Showing("Lock"));
    RunMissionSeconds(2.0f);
    EXPECT_FALSE(Showing("Lock"));
    EXPECT_EQ(Value(), "ارزش برداشت: ۰ از ۱۰۰") << "the value starts again from nothing";
  }
}

TEST_F(DepositTest, AfterAnOpenConfirmationTheNextTapCountsTheConfirmedValueOnce) {
  Take("Oil");
  Take("Wheat");
  Accept();
  SkipTransfer();
  // 30 + 10 = 40 is under half the capacity, so the bank stays open and can be tapped again.
  ASSERT_FALSE(Showing("Lock"));
  EXPECT_EQ(Value(), "ارزش برداشت: ۴۰ از ۱۰۰") << "the confirmed value goes on showing";
  EXPECT_NEAR(Bar(), 0.4f, 1e-5);
  EXPECT_EQ(Game.GetEngine().GetScene().FindByPath(kPage + "Hall/Taken Items/Oil"), nullptr);

  // 40 + 70 does not fit although 70 alone would.
  Take("Saffron");
  EXPECT_TRUE(Showing("Full Box"));
  // The refused tap adds no entry to the list, which the confirmation had emptied.
  EXPECT_TRUE(Deposit->WhatGotFromBank.empty());
  // 40 + 30 fits; then the value is the new tap's worth alone, and 30 + 70 fits.
  Take("Oil");
  EXPECT_EQ(Value(), "ارزش برداشت: ۳۰ از ۱۰۰");
  Take("Saffron");
  EXPECT_EQ(Value(), "ارزش برداشت: ۱۰۰ از ۱۰۰");
}

TEST_F(DepositTest, BorrowedValueIsChargedAtTwoThirdsInTheScore) {
  Take("Oil", 3);
  Accept();
  // Three Oil at the bank's sell value of 30 make 90, and two thirds of that is the 60 taken off
  // the score below.
  EXPECT_FLOAT_EQ(Mission->BorrowedAVFromBank, 90.0f);
  EXPECT_NE(std::find(Game.Analytics->Events.begin(), Game.Analytics->Events.end(),
                      "DealWithDeposit:Oilx3"),
            Game.Analytics->Events.end());
  // Read after the confirmation, so the borrowed Oil is already part of the held value.
  const float held = Mission->GetIranTotalResourcesSellValue();
  float extraValue = 0.0f;
  float extraTime = 0.0f;
  Mission->GetTotalTasksExtraReward(extraValue, extraTime);
  Mission->CalculateResult();
  EXPECT_NEAR(Mission->MissionTotalSellValue, held + extraValue - 60.0f, 1e-3);
}

// An empty confirmation must stop before it borrows or logs anything.
TEST_F(DepositTest, ConfirmingNothingChangesNothing) {
  Accept();
  EXPECT_FLOAT_EQ(Mission->BorrowedAVFromBank, 0.0f);
  EXPECT_FALSE(Log.Contains("Accept deposit"));
}

TEST_F(DepositTest, TheTutorialRunsEachOpeningUntilItsFlagIsStored) {
  // SetUp's opening has already run the tutorial once. Running it does not store the flag;
  // SetPlayerSeeTutorial does.
  EXPECT_EQ(Log.Count("RunDepsoitTutorial"), 1u);
  EXPECT_FALSE(Deposit->PlayerSeenTutorial());
  Deposit->SetPlayerSeeTutorial();
  EXPECT_EQ(Game.Prefs().GetInt("DepositSaveFileName_Tutorial", 0), 1);

  // Back shows half a second after the page opened.
  auto reopen = [&] {
    // 40 frames are about two thirds of a second, enough for the Back button to appear. The longer
    // waits let each page change finish.
    Game.Frames(40);
    Press("Canvas/Office Overlay/Back Button");
    Game.Frames(90);
    Press("Canvas/Office/Page Dock/Deposit Button");
    Game.Frames(90);
  };
  reopen();
  // The log is never cleared, so a count that stays at 1 means the second opening ran no tutorial.
  // Once the flag is deleted, the next opening brings it to 2.
  EXPECT_EQ(Log.Count("RunDepsoitTutorial"), 1u);
  Deposit->DeleteDepsoitTutorialFile();
  EXPECT_FALSE(Game.Prefs().HasKey("DepositSaveFileName_Tutorial"));
  reopen();
  EXPECT_EQ(Log.Count("RunDepsoitTutorial"), 2u);
}

}  // namespace
