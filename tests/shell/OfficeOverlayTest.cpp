/*
 * Drives the scene's office overlay during a running mission by taps, raised channels, key presses
 * and pointer positions, then checks what the player would see. The fixture starts a game with the
 * scene's own screens, finds the CanvasUI and raises the mission's start event. Tests then act and
 * step frames before they look, because windows and notices open and close over several frames.
 * The colour and clock tables call static functions of CanvasUI and need no game.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/GameInstance.h"
#include "engine/Engine.h"
#include "save/PlayerController.h"
#include "shell/CanvasUI.h"
#include "shell/PageManager.h"
#include "trade/MissionFixture.h"

namespace {

using namespace testing_support;

const std::string kOverlay = "Canvas/Office Overlay/";

// The scene's office and its overlay during a running mission of the fixture's.
class OfficeOverlayTest : public ::testing::Test {
 protected:
  // The mission is put on the turn manager before its start event is raised, so anything that
  // reacts to the event already finds it there.
  void SetUp() override {
    Overlay = Game.GetEngine().GetScene().FindObjectOfType<CanvasUI>(true);
    ASSERT_NE(Overlay, nullptr);
    Mission = MakeMission(Game, LoadFixtureMission(Game));
    Game.Turns->EnteredMission = Mission;
    Game.ChannelOf<MissionIOChannelSO>("MissionIOStart").RiseEvent(Mission);
    // Sixty frames are one second at the fixture's 60 frames a second, which leaves room for the
    // half second that the first test allows the gauge and buttons.
    Game.Frames(60);
  }
  // ASSERT_TRUE in a helper returns from the helper only: a failed press is reported, but the
  // calling test runs on.
  void Press(const std::string& path) { ASSERT_TRUE(Game.Tap(kOverlay + path)) << path; }
  bool Showing(const std::string& path) { return Game.ShowingPath(kOverlay + path); }
  // The pointer at a height of the screen measured from its top, as a fraction.
  void PointerAtFraction(float fromTop) {
    Game.GetEngine().GetInput().PointerPosition = {
        100.0f, fromTop * static_cast<float>(Game.GetEngine().GetScreen().Height)};
  }

  // RealScreens keeps the scene's Canvas/Office, which ScreenKind::Test would destroy, and still
  // puts the test game flow in place of the one that starts the authored game.
  GameFixture Game{ScreenKind::RealScreens};
  CanvasUI* Overlay = nullptr;
  MissionIO* Mission = nullptr;
};

TEST_F(OfficeOverlayTest, TheOfficeShowsTheGaugeClockAndButtonsHalfASecondAfterItOpens) {
  for (const char* part : {"Popularity", "Clock", "Inventory Button", "Ambassador Button"})
    EXPECT_TRUE(Showing(part)) << part;
  EXPECT_FALSE(Showing("Back Button"));
  // The field is written directly, so the refresh is called by hand. The label shows a whole
  // percentage in Persian digits, while the bar keeps the fraction: 42.4 gives 42 and 0.424.
  Game.Player->Popularity = 42.4f;
  Overlay->UpdatePopularityUIs();
  EXPECT_EQ(Overlay->PopularityLabel->Text, "۴۲٪");
  EXPECT_NEAR(Overlay->PopularityBar->Value, 0.424f, 1e-5);
}

TEST(OfficeOverlay, ThePopularityColourRunsFromRedThroughYellowToGreen) {
  struct Case {
    float Popularity;
    std::array<float, 4> Color;
  };
  // Red falls in a straight line from 1.45: at 50 it is 1.45 × 0.5 = 0.725. The last two cases lie
  // outside 0 to 100 and must give the colours of the nearer end.
  const Case cases[] = {{0.0f, {1.45f, 0.0f, 0.0f, 1.0f}},
                        {100.0f, {0.0f, 1.0f, 0.0f, 1.0f}},
                        {50.0f, {0.725f, 1.0f, 0.0f, 1.0f}},
                        {-20.0f, {1.45f, 0.0f, 0.0f, 1.0f}},
                        {130.0f, {0.0f, 1.0f, 0.0f, 1.0f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Popularity);
    const std::array<float, 4> color = CanvasUI::PopularityColor(c.Popularity);
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(color[i], c.Color[i], 1e-5) << i;
  }
  // Below about 41 the green fades out, gone by 31: the bar turns red.
  EXPECT_NEAR(CanvasUI::PopularityColor(41.5f)[1], 1.0f, 1e-5);
  // 36 lies midway between 31 and 41, where a straight fade would give 0.5.
  EXPECT_LT(CanvasUI::PopularityColor(36.0f)[1], 0.6f);
  EXPECT_NEAR(CanvasUI::PopularityColor(31.0f)[1], 0.0f, 1e-5);
}

TEST(OfficeOverlay, TheClockShowsWholeMinutesAndSeconds) {
  struct Case {
    float Seconds;
    const char* Text;
  };
  // Part seconds are cut off, not rounded: 59.99 stays 59 and does not become a minute. 754.9 is
  // 12 × 60 + 34.9, so it reads 12 and 34.
  for (const Case& c : {Case{59.99f, "00   59"}, Case{600.0f, "10   00"}, Case{754.9f, "12   34"},
                        Case{0.0f, "00   00"}})
    EXPECT_EQ(CanvasUI::TimerText(c.Seconds), c.Text) << c.Seconds;
}

TEST_F(OfficeOverlayTest, TheMissionClockReachesTheLabel) {
  Game.ChannelOf<TimerUpdateChannelSO>("TimerUpdate").RiseEvent(754.9f);
  // The label adds Persian digits and the Unicode marks U+2066 and U+2069, which isolate a
  // left-to-right run, so the minutes stay left of the seconds inside right-to-left text.
  EXPECT_EQ(Overlay->TimerLabel->Text, "\u2066۱۲   ۳۴\u2069");
}

TEST_F(OfficeOverlayTest, TheBackButtonTakesOnePressASecond) {
  Game.Channel("MissionPageOpen").RiseEvent();
  Game.Frames(40);
  ASSERT_TRUE(Showing("Back Button"));
  // Counts are compared with this starting value, since the channel may have been raised before
  // the test's own presses.
  const uint64_t before = Game.Channel("BackButton").RaiseCount;
  Overlay->Button_BackButtonPressed();
  Game.Frames(30);
  Overlay->Button_BackButtonPressed();
  EXPECT_EQ(Game.Channel("BackButton").RaiseCount, before + 1) << "within the second";
  // The third press comes 70 frames after the first but only 40 after the ignored one. It would
  // fail if an ignored press started the second again.
  Game.Frames(40);
  Overlay->Button_BackButtonPressed();
  EXPECT_EQ(Game.Channel("BackButton").RaiseCount, before + 2) << "after it";
}

TEST_F(OfficeOverlayTest, EscapeClosesTheWindowOnTopOrGoesBack) {
  Press("Inventory Button");
  Game.Frames(2);
  ASSERT_TRUE(Showing("Inventory Window"));
  Game.GetEngine().GetInput().KeyPressed(engine::Key::Escape);
  Game.Frames(30);
  EXPECT_FALSE(Showing("Inventory Window"));

  auto* pages = Game.GetEngine().GetScene().FindObjectOfType<PageManager>(true);
  Game.Channel("DealPageOpen").RiseEvent();
  Game.Frames(40);
  ASSERT_EQ(pages->PagesNavigation, ::Pages::DealPage);
  // With no window open, the same key acts as Back and leads from the deal page to the office.
  Game.GetEngine().GetInput().KeyPressed(engine::Key::Escape);
  Game.Frames(30);
  EXPECT_EQ(pages->PagesNavigation, ::Pages::MainOffice);
}

TEST_F(OfficeOverlayTest, TheInventoryListsWhatThePlayerHolds) {
  Press("Inventory Button");
  Game.Frames(20);
  size_t held = 0;
  // An entry can stay in the list with a count of zero; it must not get a visible row.
  for (const Resource& entry : Mission->IranResources->AllPossibleResources)
    held += entry.Count > 0 ? 1 : 0;
  size_t shown = 0;
  // Unused rows may remain in the list switched off, so only active ones are compared with what is
  // held.
  for (const auto& row : Overlay->IranInventoryUIOnCountryInfoList)
    if (row->GetGameObject().ActiveSelf()) {
      ++shown;
      EXPECT_TRUE(row->CountBack->ActiveSelf());
    }
  EXPECT_EQ(shown, held);
  EXPECT_EQ(Overlay->IranInventoryUIOnCountryInfoList.front()->PriceLabel->Text, "۱۰")
      << "ten units of oil";
  Press("Inventory Window/Panel/Close");
  Game.Frames(30);
  EXPECT_FALSE(Showing("Inventory Window"));
  // Reopened after a trade: rows are reused, one more for the new resource.
  Mission->IranResources->AllPossibleResources.push_back({"", ResourceType::Car, 2});
  Press("Inventory Button");
  Game.Frames(20);
  // The list's size includes hidden rows. Adding fresh rows at each opening would make it twice
  // the held count plus one.
  EXPECT_EQ(Overlay->IranInventoryUIOnCountryInfoList.size(), held + 1);
}

TEST_F(OfficeOverlayTest, MessagesWhileTheAmbassadorsWindowIsOpenAreNotCountedUnread) {
  Overlay->AddNewAmbassadorMessage();
  Overlay->AddNewAmbassadorMessage();
  EXPECT_EQ(Overlay->NumOfUnreadAmbassadorMessage, 2);
  EXPECT_EQ(Overlay->AmbassadorNotifText->Text, "۲");
  // Opening the window is what marks the two waiting messages as read; one that arrives while it
  // is open leaves the count at zero and the badge hidden.
  Press("Ambassador Button");
  EXPECT_EQ(Overlay->NumOfUnreadAmbassadorMessage, 0);
  Overlay->AddNewAmbassadorMessage();
  EXPECT_EQ(Overlay->NumOfUnreadAmbassadorMessage, 0);
  EXPECT_FALSE(Overlay->AmbassadorNotifText->GetGameObject().ActiveSelf());
}

TEST_F(OfficeOverlayTest, TheCountryCardOffersADealWithPartnersOnly) {
  auto& selected = Game.ChannelOf<SelectedCountryChannelSO>("SelectedCountry");
  // The open event carries no country, so the selection has to be set on its channel first.
  selected.CurrentSelectedCountry = Country::Turkey;
  Game.Channel("CountryInfoOpen").RiseEvent();
  Game.Frames(20);
  EXPECT_TRUE(Overlay->StartDealButton->ActiveSelf());
  EXPECT_EQ(Overlay->PossibleResourceUIOnCountryInfoList.size(), 3u);
  EXPECT_EQ(Overlay->CountryInfoCountryName->Text, "ترکیه");
  Game.Channel("CountryInfoClose").RiseEvent();
  Game.Frames(20);
  EXPECT_FALSE(Overlay->CountryInfoWindow->ActiveSelf());

  selected.CurrentSelectedCountry = Country::Iran;
  Game.Channel("CountryInfoOpen").RiseEvent();
  Game.Frames(20);
  EXPECT_FALSE(Overlay->StartDealButton->ActiveSelf());
  // Turkey's three rows plus one new one make four; adding Iran's four to the old rows would make
  // seven.
  EXPECT_EQ(Overlay->PossibleResourceUIOnCountryInfoList.size(), 4u) << "rows are reused";
}

TEST_F(OfficeOverlayTest, ADragEndingThreeQuartersDownOpensTheHistory) {
  auto& history = Game.ChannelOf<HistoryButtonChannelSO>("HistoryButton");
  int active = 0, cancelled = 0;
  engine::Subscriptions watch;
  watch += history.OnActive.Add([&] { ++active; });
  watch += history.OnCancel.Add([&] { ++cancelled; });
  // v = 4 × the pointer's distance from the top as a fraction of the height.
  PointerAtFraction(0.74f / 4.0f);
  Overlay->Button_DragDealHistory();
  EXPECT_NEAR(history.DragValue, 0.74f, 1e-4);
  Overlay->Button_EndDragDealHistory();
  EXPECT_EQ(cancelled, 1);
  EXPECT_EQ(Overlay->HistoryButton->AnchoredPosition.Y, 0.0f) << "snapped back";
  PointerAtFraction(0.75f / 4.0f);
  // No drag call precedes this one, so the end of a drag must read the pointer itself. 4 × 0.1875
  // is exactly 0.75, which already counts as far enough.
  Overlay->Button_EndDragDealHistory();
  EXPECT_EQ(active, 1);
  EXPECT_NEAR(Overlay->HistoryButton->AnchoredPosition.Y, 150.0f, 1e-3);
  // The first argument is a height measured from the bottom: the full height is no distance from
  // the top, and zero would give 4 before the clamp to 1.
  EXPECT_EQ(CanvasUI::HistoryDragValue(1080.0f, 1080.0f), 0.0f) << "at the top";
  EXPECT_EQ(CanvasUI::HistoryDragValue(0.0f, 1080.0f), 1.0f) << "clamped below";
}

TEST_F(OfficeOverlayTest, AClosedBankSaysWhyThroughTheOfficeWhenNoAdvisorIsThere) {
  auto* pages = Game.GetEngine().GetScene().FindObjectOfType<PageManager>(true);
  // The fixture's MissionScreens pointer is not looked up again after this, so the test must not
  // use it from here on.
  Game.GetEngine().GetScene().DestroyImmediate(Game.MissionScreens->GetGameObject());
  // The scene's own consultant goes too: no advisor at all.
  if (engine::GameObject* consultant = Game.GetEngine().GetScene().FindByPath("Canvas/Consultant"))
    Game.GetEngine().GetScene().DestroyImmediate(*consultant);
  ASSERT_FALSE(pages->IsDepositButtonEnabled());
  pages->Button_Deposit();
  ASSERT_TRUE(Showing("Notice"));
  EXPECT_EQ(Overlay->NoticeText->Text, pages->DisabledDepositMessage);
  Game.Frames(60 * 2);
  Overlay->ShowNotice("again");
  // Three seconds after the second notice are five after the first. The next second brings the
  // second notice to four, by when it must be gone.
  Game.Frames(60 * 3);
  EXPECT_TRUE(Showing("Notice")) << "a new notice starts its time again";
  Game.Frames(60);
  EXPECT_FALSE(Showing("Notice"));
  EXPECT_EQ(pages->PagesNavigation, ::Pages::MainOffice) << "the closed bank was not opened";
}

TEST_F(OfficeOverlayTest, TheDiagnosticLineIsForOperatorsOnly) {
  Game.Channel("MapPageOpen").RiseEvent();
  Game.Frames(5);
  // This shows that the event reached the overlay, so the line below is checked with the map open.
  EXPECT_TRUE(Overlay->IsOnMap);
  EXPECT_FALSE(Overlay->Debug->GetGameObject().ActiveSelf());
}

}  // namespace
