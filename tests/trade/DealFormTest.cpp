/*
 * Drives the trade form through the real screens: taps on scene paths build an offer, and the
 * checks read the visible scene, the form's offer lists and the mission's data. The fixture starts
 * a small mission, selects Turkey and opens the deal page, so each test begins with an empty form
 * over a waiting partner. From there control goes from sending to the partner thinking, to a
 * result, and then to accepting, rejecting or negotiating again. Tests that need a result go
 * through one helper that sends the same offer. Frame counts matter throughout, because message
 * boxes and page changes run on timers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/Channels.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Controls.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphics.h"
#include "shell/PageManager.h"
#include "trade/DealFormUI.h"
#include "trade/DealPageManager.h"
#include "trade/MissionFixture.h"

namespace {

using namespace testing_support;

// The list paths below end in a slash, so a resource name added to one gives the path of that
// item.
const std::string kBoard = "Canvas/Deal Form/Board/";
const std::string kIranInventory = kBoard + "Iran Side/Inventory/Viewport/Content/";
const std::string kDealerInventory = kBoard + "Dealer Side/Inventory/Viewport/Content/";
const std::string kIranOffer = kBoard + "Iran Side/Offer/Viewport/Content/";
const std::string kDealerOffer = kBoard + "Dealer Side/Offer/Viewport/Content/";

// Prices chosen so the room test and the load tell apart: for Oil the player sells at 30 and
// buys at 20, the partner buys at 50 and sells at 25, so a unit needs (30 + 50) / 2 = 40 of room
// and weighs (20 + 25 + 40) / 3 on the player's side. The partner hates Caviar.
const char* const kFormMission = R"({"assets": [
  {"type": "CountrySO", "id": "fx.form_iran", "_Country": "Iran",
   "AllPossibleResources": [
     {"Source": "Oil", "Count": 10, "SellValue": 30, "BuyValue": 20},
     {"Source": "Rug", "Count": 2, "SellValue": 40, "BuyValue": 45},
     {"Source": "Caviar", "Count": 5, "SellValue": 80, "BuyValue": 90},
     {"Source": "Wheat", "Count": 20, "SellValue": 5, "BuyValue": 6},
     {"Source": "Dung", "Count": 3, "DoNotShowOnInventory": true}],
   "LoveToBuyResources": [{"Source": "Car"}],
   "LoveToSellResources": [{"Source": "Saffron"}, {"Source": "Pistachio"}]},
  {"type": "CountrySO", "id": "fx.form_turkey", "_Country": "Turkey", "CargoSendTime": 60,
   "AllPossibleResources": [
     {"Source": "Oil", "Count": 50, "SellValue": 25, "BuyValue": 50},
     {"Source": "Wheat", "Count": 500, "SellValue": 4, "BuyValue": 10},
     {"Source": "Car", "Count": 10, "SellValue": 100, "BuyValue": 110},
     {"Source": "Rug", "Count": 0, "SellValue": 10, "BuyValue": 10, "DoNotShowOnInventory": true}],
   "AllHateResources": [{"Source": "Caviar"}],
   "LoveToBuyResources": [{"Source": "Oil"}, {"Source": "Rug"}],
   "LoveToSellResources": [{"Source": "Car"}]},
  {"type": "MissionDataSO", "id": "fx.form_mission",
   "ActiveCountries": ["fx.form_iran", "fx.form_turkey"], "MissionDealCapacity": 200,
   "MainTasks": [{"TaskTitle": "import wheat", "TaskResource": "Wheat",
                  "_TaskType": "TT_ResourceCount", "IsImportTask": true, "ResourceCount": 30}]}
]})";

// The scene's offer form over a running mission, opened by the deal page for Turkey, chosen on
// the map.
class DealFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The document has to be loaded before the next line can look up the mission by its id.
    Game.GetEngine().Assets().LoadDocument("fixture/form.json", engine::Json::parse(kFormMission));
    Mission = MakeMission(Game, Game.Content<MissionDataSO>("fx.form_mission"));
    Game.Turns->EnteredMission = Mission;
    Game.ChannelOf<MissionIOChannelSO>("MissionIOStart").RiseEvent(Mission);
    // Lets the mission start finish before a country is selected in it.
    Game.Settle();
    // The country card's deal button, pressed on the map.
    Game.ChannelOf<SelectedCountryChannelSO>("SelectedCountry").RiseEvent(Country::Turkey);
    // The page state is set by hand, since no real tap on the map led here.
    Scene().FindObjectOfType<PageManager>(true)->PagesNavigation = ::Pages::MapPage;
    Game.Channel("DealPageOpen").RiseEvent();
    Game.Settle();
    Page = Scene().FindObjectOfType<DealPageManager>(true);
    Partner = Mission->CurrentDealerCountry;
    // A fatal failure in SetUp keeps the test body from running, so the tests can use Partner and
    // Form without checking them.
    ASSERT_NE(Partner, nullptr);
    ASSERT_EQ(Partner->_Country, Country::Turkey);
    Form = Scene().FindByPath("Canvas/Deal Form")->GetComponent<DealFormUI>();
    ASSERT_NE(Form, nullptr);
    ASSERT_TRUE(Showing("Canvas/Deal Form")) << "the page opens the form for a waiting partner";
    Game.Frames(30);
  }

  engine::Scene& Scene() { return Game.GetEngine().GetScene(); }
  // Asserts just that the tap was delivered, not that it had an effect: tests also press disabled
  // items and then check that nothing changed. A failed ASSERT leaves this helper while the
  // calling test goes on.
  void Press(const std::string& path, int times = 1) {
    for (int i = 0; i < times; ++i) ASSERT_TRUE(Game.Tap(path)) << path;
  }
  bool Showing(const std::string& path) { return Game.ShowingPath(path); }
  // True for a hidden object as well, so a false result means the item is gone from the scene,
  // where Showing would also be false for a hidden one.
  bool Exists(const std::string& path) { return Scene().FindByPath(path) != nullptr; }
  std::string Text(const std::string& path) {
    // The path must name an object that has a UIText, as nothing is checked here.
    return Scene().FindByPath(path)->GetComponent<engine::UIText>()->Text;
  }
  // The labels use Persian digits, so expected values are written as "۱۰", not "10".
  std::string Count(const std::string& item) { return Text(item + "/Count/Label"); }
  // A resource without a line counts as 0. The first matching line is the answer, which fits lists
  // with one line per resource.
  int32_t Offered(const OfferLines& lines, ResourceType type) {
    for (const SimpleOfferItemData& line : lines)
      if (line.SourceType == type) return line.ResourceCount;
    return 0;
  }
  // Reads the player's stock in the mission, which stays the same while the form only shows units
  // as moved to the offer.
  int32_t Held(ResourceType type) {
    for (const Resource& entry : Mission->IranResources->AllPossibleResources)
      if (entry.Source == type) return entry.Count;
    return 0;
  }
  // The page opens the partner's answer by itself when its think timer ends.
  void WaitForResult() {
    // Both conditions are needed: sending closes the form, so the result state has to be reached
    // and the form has to be visible again. The ASSERT ends just this helper if the time runs out.
    ASSERT_TRUE(Game.WaitFor(
        [&] {
          return Page->FormNavigation == FormNavigationStates::ResultForm &&
                 Showing("Canvas/Deal Form");
        },
        20.0));
    Game.Frames(2);
  }
  // A fair offer (the partner buys 2 Oil at 50 and sells 3 Wheat at 4), sent and answered.
  void SendFairOfferAndWait() {
    // The partner receives 2 × 50 = 100 for 3 × 4 = 12, so it does not refuse and the player is
    // left to accept or reject.
    Press(kIranInventory + "Oil", 2);
    Press(kDealerInventory + "Wheat", 3);
    Press(kBoard + "Send");
    WaitForResult();
  }
  // AllDealHistoryList also keeps refused exchanges; the tests expect DealHistoryList to stay
  // empty after a refusal.
  size_t Rejected() {
    return static_cast<size_t>(
        std::count_if(Mission->AllDealHistoryList.begin(), Mission->AllDealHistoryList.end(),
                      [](const TradeHistory& h) { return !h.TradeAccepted; }));
  }
  engine::Rect Drawn(const std::string& path) {
    engine::CanvasPlacement placement;
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(engine::PlaceOnCanvas(
        *Scene().FindByPath(path)->GetComponent<engine::RectTransform>(), placement));
    return placement.Bounds();
  }

  // Members are built in this order and destroyed in reverse, so the log sink is there before the
  // game starts and until after it is gone.
  engine::CaptureLogSink Log;
  GameFixture Game{ScreenKind::RealScreens};
  // These pointers are borrowed: SetUp fills them, and the fixture deletes none of them.
  MissionIO* Mission = nullptr;
  CountrySO* Partner = nullptr;
  DealPageManager* Page = nullptr;
  DealFormUI* Form = nullptr;
};

TEST_F(DealFormTest, OpensWithBothInventoriesTheFlagAndEmptyOfferBoxes) {
  for (const char* shown : {"Oil", "Rug", "Caviar", "Wheat"})
    EXPECT_TRUE(Showing(kIranInventory + shown)) << shown;
  // Exists instead of Showing: the entry must have no item at all, not just a hidden one.
  EXPECT_FALSE(Exists(kIranInventory + "Dung")) << "an entry kept off the inventory lists";
  EXPECT_EQ(Count(kIranInventory + "Oil"), "۱۰");
  EXPECT_TRUE(Showing(kDealerInventory + "Car"));
  EXPECT_FALSE(Showing(kDealerInventory + "Car/Count")) << "the partner's counts are never shown";
  auto* flag =
      Scene().FindByPath(kBoard + "Dealer Side/Head/Flag")->GetComponent<engine::UIImage>();
  EXPECT_EQ(flag->Sprite, "flags/Turkey");
  EXPECT_TRUE(Showing(kBoard + "Iran Side/Offer/Info"));
  EXPECT_TRUE(Showing(kBoard + "Dealer Side/Offer/Info"));
  EXPECT_FALSE(Showing(kBoard + "Grades"));
  EXPECT_FALSE(Showing(kBoard + "Result Buttons"));
  // Both sides take their limit from the mission's MissionDealCapacity of 200.
  EXPECT_FLOAT_EQ(Form->FullCapacity, 200.0f);
  EXPECT_FLOAT_EQ(Form->DealerFullCapacity, 200.0f);
}

TEST_F(DealFormTest, EachTapNeedsItsRoomWhileTheLoadIsWeighedByTheOtherPrices) {
  Press(kIranInventory + "Oil", 4);
  EXPECT_EQ(Offered(Form->WhatIranOffer, ResourceType::Oil), 4);
  // 4 × (player buys 20 + partner sells 25 + room 40) ÷ 3.
  EXPECT_NEAR(Form->CurrentOfferCapacity, 4.0f * (20 + 25 + 40) / 3.0f, 1e-3);
  // The progress is the load as a share of the limit: 113.3 / 200, about 0.567.
  EXPECT_NEAR(Form->CapacityProgressValue, 4.0f * 85 / 3.0f / 200.0f, 1e-5);
  // The bar is drawn by scaling its fill along X, so the scale itself must equal the progress.
  EXPECT_NEAR(Scene()
                  .FindByPath(kBoard + "Iran Side/Offer/Capacity/Fill")
                  ->GetComponent<engine::RectTransform>()
                  ->Scale.X,
              Form->CapacityProgressValue, 1e-5);
  // The sixth unit needs 141.7 + 40 ≤ 200; the seventh 170 + 40 does not fit, although its
  // weight (28.3) would.
  Press(kIranInventory + "Oil", 2);
  EXPECT_EQ(Offered(Form->WhatIranOffer, ResourceType::Oil), 6);
  EXPECT_FALSE(Showing("Canvas/Deal Form/Full Box"));
  Press(kIranInventory + "Oil");
  EXPECT_EQ(Offered(Form->WhatIranOffer, ResourceType::Oil), 6);
  EXPECT_TRUE(Showing("Canvas/Deal Form/Full Box"));
  // Six of the ten are on offer, and the refused seventh tap must not take one out of the
  // inventory.
  EXPECT_EQ(Count(kIranInventory + "Oil"), "۴");
  // The box closes by itself, without a tap.
  Game.Frames(62);
  EXPECT_FALSE(Showing("Canvas/Deal Form/Full Box"));
}

TEST_F(DealFormTest, AResourceOnOneSideCannotBeTakenForTheOther) {
  struct Case {
    const char* Name;
    std::string First;   // offered first
    std::string Second;  // the same resource from the other side
    std::string Box;
  };
  // Oil and Wheat are stocked by both countries, so the same resource can be tapped on either
  // side.
  for (const Case& c : {Case{"the player's oil, then the partner's", kIranInventory + "Oil",
                             kDealerInventory + "Oil", "Canvas/Deal Form/On Iran Offer Box"},
                        Case{"the partner's wheat, then the player's", kDealerInventory + "Wheat",
                             kIranInventory + "Wheat", "Canvas/Deal Form/On Dealer Offer Box"}}) {
    SCOPED_TRACE(c.Name);
    // Starts each case from an empty form. A unit left over from the first case would break the
    // count of 1 below.
    Form->CloseDealForm();
    Form->InitUI(false);
    Game.Frames(2);
    Press(c.First);
    Press(c.Second);
    EXPECT_TRUE(Showing(c.Box));
    // Adds up both sides, so a unit placed on the wrong side would be noticed too.
    int32_t units = 0;
    for (const OfferLines* side : {&Form->WhatIranOffer, &Form->WhatDealerOffer})
      for (const SimpleOfferItemData& line : *side) units += line.ResourceCount;
    EXPECT_EQ(units, 1) << "nothing was added";
    // Looked at twice, to bound the time: the box is still open after 50 frames and gone after 64.
    Game.Frames(50);
    EXPECT_TRUE(Showing(c.Box));
    Game.Frames(14);
    EXPECT_FALSE(Showing(c.Box));
  }
}

TEST_F(DealFormTest, TheLastUnitLeavesTheInventoryAndComesBackFromTheOfferBox) {
  Press(kIranInventory + "Rug", 2);
  // The lists are read one frame after the tap, once the form has had an update.
  Game.Frames(1);
  EXPECT_FALSE(Exists(kIranInventory + "Rug"));
  EXPECT_EQ(Count(kIranOffer + "Rug"), "۲");
  // A tap in the offer box gives back one unit, not the whole line. The item has to be made again
  // in the inventory, as it was gone from there.
  Press(kIranOffer + "Rug");
  Game.Frames(1);
  ASSERT_TRUE(Showing(kIranInventory + "Rug"));
  EXPECT_EQ(Count(kIranInventory + "Rug"), "۱");
  EXPECT_EQ(Count(kIranOffer + "Rug"), "۱");
  Press(kIranOffer + "Rug");
  Game.Frames(1);
  EXPECT_FALSE(Exists(kIranOffer + "Rug"));
  EXPECT_EQ(Count(kIranInventory + "Rug"), "۲");
  EXPECT_TRUE(Form->WhatIranOffer.empty());
  // Compared with zero, this check allows practically no difference, so a rounding rest left by
  // adding and subtracting weights would fail it.
  EXPECT_FLOAT_EQ(Form->CurrentOfferCapacity, 0.0f);
  EXPECT_TRUE(Showing(kBoard + "Iran Side/Offer/Info")) << "an empty side explains itself again";
}

TEST_F(DealFormTest, AResourceThePartnerHatesIsGreyAndCannotBeOffered) {
  auto* caviar = Scene().FindByPath(kIranInventory + "Caviar");
  auto* icon = caviar->FindChild("Icon")->GetComponent<engine::UIImage>();
  EXPECT_EQ(icon->Tint, ResourceItemOnTradeTemplate::kHateTint);
  EXPECT_FALSE(caviar->GetComponent<engine::UIButton>()->Interactable);
  // The tap reaches the item, but the disabled button must not turn it into an offer.
  Press(kIranInventory + "Caviar");
  EXPECT_TRUE(Form->WhatIranOffer.empty());
  auto* oil = Scene().FindByPath(kIranInventory + "Oil");
  EXPECT_TRUE(oil->GetComponent<engine::UIButton>()->Interactable);
}

TEST_F(DealFormTest, TheLoveTabsOnlyShowWhatACountryLikes) {
  const std::string tabs = kBoard + "Iran Side/Inventory/Tabs/";
  const std::string dealerTabs = kBoard + "Dealer Side/Inventory/Tabs/";
  auto tab = [&](const std::string& path) {
    return Scene().FindByPath(path)->GetComponent<engine::UIButton>();
  };
  // The selected tab's button is disabled, and the test uses that to tell which tab is active.
  EXPECT_FALSE(tab(tabs + "Iran_Tab_All")->Interactable) << "the chosen tab";
  EXPECT_TRUE(tab(tabs + "Iran_Tab_LoveToSell")->Interactable);

  struct Case {
    std::string Tab;
    std::string List;
    std::vector<std::string> Shown;
    std::vector<std::string> Gone;
  };
  // Saffron and Pistachio are in no stock list, so they can only come from the player's love list.
  // The partner's Rug has a count of 0 and is kept off its inventory, yet has to appear under its
  // love tab.
  for (const Case& c :
       {Case{tabs + "Iran_Tab_LoveToSell", kIranInventory, {"Saffron", "Pistachio"}, {"Oil"}},
        Case{tabs + "Iran_Tab_LoveToBuy", kIranInventory, {"Car"}, {"Saffron"}},
        Case{dealerTabs + "Dealer_Tab_LoveToBuy", kDealerInventory, {"Oil", "Rug"}, {"Wheat"}}}) {
    SCOPED_TRACE(c.Tab);
    Press(c.Tab);
    Game.Frames(1);
    EXPECT_FALSE(tab(c.Tab)->Interactable);
    for (const std::string& name : c.Shown) {
      ASSERT_TRUE(Showing(c.List + name)) << name;
      EXPECT_FALSE(Showing(c.List + name + "/Count"));
      // Tapped on purpose: an item on a love tab must add nothing to either offer, which is
      // checked after the loop.
      Press(c.List + name);
    }
    for (const std::string& name : c.Gone) EXPECT_FALSE(Exists(c.List + name)) << name;
    EXPECT_TRUE(Form->WhatIranOffer.empty() && Form->WhatDealerOffer.empty()) << "information only";
  }
  // Going back has to restore the counts and make the items tappable again, not just show them.
  Press(tabs + "Iran_Tab_All");
  Game.Frames(1);
  EXPECT_EQ(Count(kIranInventory + "Oil"), "۱۰");
  Press(kIranInventory + "Oil");
  EXPECT_EQ(Offered(Form->WhatIranOffer, ResourceType::Oil), 1);
  auto* icon = Scene()
                   .FindByPath(tabs + "Iran_Tab_LoveToBuy/Iran_Tab_LoveToBuy_Icon")
                   ->GetComponent<engine::UIImage>();
  // The loop had selected this tab, so its icon must have gone back to the unselected colour.
  EXPECT_EQ(icon->Tint, DealFormUI::kTabUnselectedIconColor);
}

TEST_F(DealFormTest, TheTwoBarsGrowFromOppositeEnds) {
  Press(kIranInventory + "Oil", 3);
  Press(kDealerInventory + "Wheat", 5);
  Game.Frames(1);
  // The track is the whole bar and the fill its coloured part. The fill sits 3 px inside at each
  // end, so at full load it would be 6 px narrower than the track.
  const engine::Rect iranTrack = Drawn(kBoard + "Iran Side/Offer/Capacity");
  const engine::Rect iranFill = Drawn(kBoard + "Iran Side/Offer/Capacity/Fill");
  const engine::Rect dealerTrack = Drawn(kBoard + "Dealer Side/Offer/Capacity");
  const engine::Rect dealerFill = Drawn(kBoard + "Dealer Side/Offer/Capacity/Fill");
  EXPECT_GT(iranFill.Width, 0.0f);
  EXPECT_GT(dealerFill.Width, 0.0f);
  // X plus width is the right edge. It has to stay in place while the load changes, so the
  // player's bar grows to the left.
  EXPECT_NEAR(iranFill.X + iranFill.Width, iranTrack.X + iranTrack.Width - 3, 0.5f)
      << "the player's bar is pinned at its right end";
  EXPECT_NEAR(dealerFill.X, dealerTrack.X + 3, 0.5f) << "the partner's at its left end";
  // The partner's side: 5 × (partner buys 10 + player sells 5 + (4 + 6) ÷ 2) ÷ 3.
  EXPECT_NEAR(Form->CurrentDealerOfferCapacity, 5.0f * (10 + 5 + 5) / 3.0f, 1e-3);
  // 5 units weigh 33.3 of 200, so the drawn fill covers about 0.167 of its full width.
  EXPECT_NEAR(dealerFill.Width / (dealerTrack.Width - 6), Form->CapacityDealerProgressValue, 1e-3);
}

TEST_F(DealFormTest, SendingNeedsBothSidesAndThenReachesThePartner) {
  auto& sent = Game.ChannelOf<VoidChannelSO>("DealSendRequest");
  Press(kIranInventory + "Oil", 2);
  // Only the player's side holds anything, so the form must refuse: the partner's step and the
  // channel's count stay as they were.
  Press(kBoard + "Send");
  EXPECT_TRUE(Showing("Canvas/Deal Form/Empty Box"));
  EXPECT_EQ(Partner->CountryDecisionStep, CountryDecisionSteps::WaitForOffer);
  EXPECT_EQ(sent.RaiseCount, 0u);
  Game.Frames(64);
  EXPECT_FALSE(Showing("Canvas/Deal Form/Empty Box"));

  // The 2 Oil are still on offer after the refused try, so only the partner's side has to be
  // filled.
  Press(kDealerInventory + "Wheat", 3);
  Press(kBoard + "Send");
  EXPECT_FALSE(Showing("Canvas/Deal Form")) << "sending closes the form";
  EXPECT_EQ(Partner->CountryDecisionStep, CountryDecisionSteps::ThinkingAboutOffer);
  EXPECT_TRUE(Partner->_DealThinkAlarm);
  ASSERT_TRUE(Partner->_DealRequestData);
  // Two taps on Oil make one line with a count of 2, not two lines.
  ASSERT_EQ(Partner->_DealRequestData->AllResourceFromIran.size(), 1u);
  EXPECT_EQ(Partner->_DealRequestData->AllResourceFromIran[0].Count, 2);
  EXPECT_EQ(Partner->_DealRequestData->AllResourceToDealer[0].Source, ResourceType::Wheat);
  EXPECT_EQ(sent.RaiseCount, 1u);
  EXPECT_NE(std::find(Game.Calls.begin(), Game.Calls.end(), "Audio:PlayFX(audio.SFX_SendOffer)"),
            Game.Calls.end());
  EXPECT_EQ(Held(ResourceType::Oil), 10) << "nothing leaves the inventory before accepting";
}

TEST_F(DealFormTest, TheResultShowsBothSidesUntappableWithTheGrades) {
  SendFairOfferAndWait();
  EXPECT_EQ(Count(kIranOffer + "Oil"), "۲");
  EXPECT_EQ(Count(kDealerOffer + "Wheat"), "۳");
  EXPECT_FALSE(Showing(kBoard + "Iran Side/Inventory"));
  EXPECT_FALSE(Showing(kBoard + "Dealer Side/Inventory"));
  EXPECT_FALSE(Showing(kBoard + "Send"));
  EXPECT_FALSE(Showing(kBoard + "Iran Side/Offer/Capacity"));
  EXPECT_TRUE(Showing(kBoard + "Result Buttons/Accept"));
  EXPECT_TRUE(Showing(kBoard + "Result Buttons/Reject"));
  EXPECT_FALSE(Showing(kBoard + "Sigil"));
  ASSERT_TRUE(Showing(kBoard + "Grades"));
  EXPECT_FALSE(Text(kBoard + "Grades/Iran Grade/Grade").empty());
  EXPECT_FALSE(Text(kBoard + "Grades/Dealer Grade/Grade").empty());
  // The tap lands on the item, but in a result it must not take a unit back as it would while
  // editing.
  Press(kIranOffer + "Oil");
  EXPECT_EQ(Offered(Form->WhatIranOffer, ResourceType::Oil), 2) << "the result's items stay";
  // Opening a result that the partner did not refuse must not record a refusal.
  EXPECT_EQ(Rejected(), 0u);
}

TEST_F(DealFormTest, AcceptingSettlesTheTradeAndSealsIt) {
  auto& accepted = Game.ChannelOf<VoidChannelSO>("DealAccept");
  SendFairOfferAndWait();
  Press(kBoard + "Result Buttons/Accept");
  // The goods move on accepting: Oil goes from 10 to 10 − 2 = 8 and Wheat from 20 to 20 + 3 = 23.
  EXPECT_EQ(Held(ResourceType::Oil), 8);
  EXPECT_EQ(Held(ResourceType::Wheat), 23);
  ASSERT_EQ(Mission->DealHistoryList.size(), 1u);
  EXPECT_EQ(Partner->CountryDecisionStep, CountryDecisionSteps::DealAccepted);
  EXPECT_TRUE(Partner->_DealCargoSendAlarm) << "the page sent the cargo";
  EXPECT_FALSE(Showing(kBoard + "Result Buttons"));
  ASSERT_TRUE(Showing(kBoard + "Sigil"));
  EXPECT_EQ(Text(kBoard + "Sigil/Label"), "پذیرفته شد");
  EXPECT_EQ(Scene().FindByPath(kBoard + "Sigil")->GetComponent<engine::UIImage>()->Tint,
            Form->SigilSucceedColor);
  EXPECT_EQ(accepted.RaiseCount, 1u);
  // The page changes on a timer, so the seal stays visible for a while before the cargo replaces
  // it.
  Game.Frames(65);
  EXPECT_EQ(Page->FormNavigation, FormNavigationStates::CargoForm)
      << "the page shows the cargo a second later";
}

TEST_F(DealFormTest, AcceptingAfterTheInventoryChangedReopensTheOfferCutToWhatIsHeld) {
  SendFairOfferAndWait();
  // Another trade took one of the two offered Oil meanwhile.
  for (Resource& entry : Mission->IranResources->AllPossibleResources)
    if (entry.Source == ResourceType::Oil) entry.Count = 1;
  // The offer asks for 2 Oil while only 1 is held, so accepting must not settle it.
  Press(kBoard + "Result Buttons/Accept");
  Game.Frames(1);
  EXPECT_TRUE(Mission->DealHistoryList.empty()) << "nothing was settled";
  EXPECT_TRUE(Showing("Canvas/Deal Form/Changed Box"));
  EXPECT_TRUE(Showing(kBoard + "Iran Side/Inventory")) << "negotiating again";
  EXPECT_TRUE(Showing(kBoard + "Send"));
  EXPECT_FALSE(Showing(kBoard + "Result Buttons"));
  EXPECT_EQ(Offered(Form->WhatIranOffer, ResourceType::Oil), 1);
  // Only the line that no longer fits is cut; the partner's side keeps its 3.
  EXPECT_EQ(Offered(Form->WhatDealerOffer, ResourceType::Wheat), 3);
  EXPECT_FALSE(Exists(kIranInventory + "Oil")) << "its last unit is on offer";
  // This box stays longer than the others: still open after 111 frames in all, gone after 126,
  // while those are gone by about 64.
  Game.Frames(110);
  EXPECT_TRUE(Showing("Canvas/Deal Form/Changed Box"));
  Game.Frames(15);
  EXPECT_FALSE(Showing("Canvas/Deal Form/Changed Box"));
}

TEST_F(DealFormTest, RejectingRecordsTheExchangeAndOffersNegotiation) {
  auto& rejected = Game.ChannelOf<VoidChannelSO>("DealReject");
  SendFairOfferAndWait();
  Press(kBoard + "Result Buttons/Reject");
  EXPECT_EQ(Rejected(), 1u);
  EXPECT_TRUE(Mission->DealHistoryList.empty());
  // A refusal moves no goods.
  EXPECT_EQ(Held(ResourceType::Oil), 10);
  EXPECT_EQ(Partner->CountryDecisionStep, CountryDecisionSteps::DealRejected);
  EXPECT_FALSE(Showing(kBoard + "Result Buttons/Accept"));
  EXPECT_FALSE(Showing(kBoard + "Result Buttons/Reject"));
  EXPECT_TRUE(Showing(kBoard + "Result Buttons/Negotiate"));
  EXPECT_EQ(Text(kBoard + "Sigil/Label"), "رد شد");
  EXPECT_EQ(rejected.RaiseCount, 1u);
  EXPECT_TRUE(Page->NewOfferButton && Page->NewOfferButton->ActiveInHierarchy())
      << "the page offers a new offer";

  // Opening a refused result again records the refusal again, as the negotiation has it.
  Page->OpenResultPage();
  Game.Frames(1);
  Page->OpenResultPage();
  Game.Frames(1);
  // One refusal from the button and one from each of the two reopenings.
  EXPECT_EQ(Rejected(), 3u);
  EXPECT_TRUE(Showing(kBoard + "Result Buttons/Negotiate"));
  EXPECT_FALSE(Showing(kBoard + "Result Buttons/Accept"));
}

TEST_F(DealFormTest, AnOfferThePartnerRefusesIsRejectedWhenItsResultOpens) {
  // The partner buys the Wheat at 10 and sells its Oil at 25.
  Press(kIranInventory + "Wheat");
  // The partner would get 10 for 25, so it refuses.
  Press(kDealerInventory + "Oil");
  Press(kBoard + "Send");
  WaitForResult();
  // The player pressed nothing on the result: opening it is enough to record the refusal, and only
  // negotiating is left.
  EXPECT_EQ(Rejected(), 1u);
  EXPECT_EQ(Partner->CountryDecisionStep, CountryDecisionSteps::DealRejected);
  EXPECT_TRUE(Showing(kBoard + "Result Buttons/Negotiate"));
  EXPECT_FALSE(Showing(kBoard + "Result Buttons/Accept"));
}

TEST_F(DealFormTest, NegotiationRebuildsTheLastOfferForEditing) {
  auto& negotiated = Game.ChannelOf<VoidChannelSO>("DealNegotiation");
  SendFairOfferAndWait();
  Press(kBoard + "Result Buttons/Reject");
  Press(kBoard + "Result Buttons/Negotiate");
  Game.Frames(1);
  EXPECT_EQ(negotiated.RaiseCount, 1u);
  EXPECT_EQ(Count(kIranOffer + "Oil"), "۲");
  EXPECT_EQ(Count(kDealerOffer + "Wheat"), "۳");
  // The rebuilt offer is taken out of the inventory again: 10 held less 2 on offer leaves 8.
  EXPECT_EQ(Count(kIranInventory + "Oil"), "۸");
  EXPECT_TRUE(Showing(kBoard + "Send"));
  EXPECT_FALSE(Showing(kBoard + "Result Buttons"));
  EXPECT_FALSE(Showing(kBoard + "Sigil"));
  EXPECT_FALSE(Showing(kBoard + "Grades"));
  EXPECT_EQ(Partner->CountryDecisionStep, CountryDecisionSteps::DealRejected)
      << "nothing changes until the offer is sent again";
  // Editable again: one more Oil, and the edited offer is what is sent.
  Press(kIranInventory + "Oil");
  Press(kBoard + "Send");
  ASSERT_TRUE(Partner->_DealRequestData);
  // The 2 Oil that were restored and the 1 added make 3 in a single line.
  EXPECT_EQ(Partner->_DealRequestData->AllResourceFromIran[0].Count, 3);
  EXPECT_EQ(Partner->CountryDecisionStep, CountryDecisionSteps::ThinkingAboutOffer);
}

}  // namespace
