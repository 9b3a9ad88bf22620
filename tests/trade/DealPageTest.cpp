/*
 * Walks the deal page through the states a trade takes it through: no partner, offer form,
 * thinking countdown, result, cargo trip and back to a new offer, with the history drawer beside
 * them. The fixture starts a mission over the real screens, and its helpers raise the channel
 * events that a player's presses would raise. The partner's thinking alarm belongs to the country,
 * not to the page, so it runs on when the page is closed or turned to someone else. An offer needs
 * a current partner, so the tests open one with OpenFromMap before sending it.
 */
#include <gtest/gtest.h>

#include "core/GameInstance.h"
#include "shell/PageManager.h"
#include "trade/CountrySO.h"
#include "trade/DealNegotiation.h"
#include "trade/DealPageManager.h"
#include "trade/MissionFixture.h"

namespace {

using namespace testing_support;

// The scene's deal page on the fixture's mission (partners Turkey and Germany), opened as the
// player opens it: from the office's dock or from a country card on the map.
class DealPageTest : public ::testing::Test {
 protected:
  DealPageTest() {
    engine::Scene& scene = Game.GetEngine().GetScene();
    Pages = scene.FindObjectOfType<PageManager>(true);
    Page = scene.FindObjectOfType<DealPageManager>(true);
    Mission = MakeMission(Game, LoadFixtureMission(Game));
    Game.Turns->EnteredMission = Mission;
    Game.ChannelOf<MissionIOChannelSO>("MissionIOStart").RiseEvent(Mission);
    Game.Settle();
  }

  // The country card's deal button, pressed on the map.
  void OpenFromMap(Country country) {
    // The open event carries no country, so the choice has to be raised on its own channel first.
    Game.ChannelOf<SelectedCountryChannelSO>("SelectedCountry").RiseEvent(country);
    // Set by hand because the test never really visits the map. The leading :: is needed since the
    // member Pages hides the global name.
    Pages->PagesNavigation = ::Pages::MapPage;
    Game.Channel("DealPageOpen").RiseEvent();
    Game.Settle();
  }
  void Back() {
    Game.Channel("BackButton").RiseEvent();
    Game.Settle();
  }
  CountrySO& Partner(Country country) { return *Mission->GetCountryResource(country); }
  // Offers 2 Oil for 5 Wheat of the current partner. It dereferences CurrentDealerCountry, which
  // is null after Back, so a partner must be open.
  void SendOffer() {
    Page->SendOfferToDealer({Line(ResourceType::Oil, 2)},
                            {Line(ResourceType::Wheat, 5, Mission->CurrentDealerCountry->_Country)});
  }
  bool Waits(const std::function<bool()>& condition, double seconds = 30.0) {
    return Game.WaitFor(condition, seconds);
  }
  // An empty reference counts as not shown, so an EXPECT_FALSE on this also passes for an object
  // that does not exist.
  bool Shown(const engine::Ref<engine::GameObject>& object) {
    return object && object->ActiveInHierarchy();
  }
  // Reads the form's own switch, where Shown asks for the whole hierarchy. A form left on under a
  // closed page would still count here.
  bool FormShown() { return Page->_DealFormUI->GetGameObject().ActiveSelf(); }
  // Gives 0 once the alarm is gone, so a wait for "less than" is also met by a partner who has
  // finished thinking.
  float Remaining(Country country) {
    DealThinkAlarm* alarm = Partner(country)._DealThinkAlarm.Get();
    return alarm ? alarm->GetRemainedTime() : 0.0f;
  }

  // Declared first, so it is built before the constructor body looks up the pages, and it outlives
  // the raw pointers below.
  GameFixture Game{ScreenKind::RealScreens};
  PageManager* Pages = nullptr;
  DealPageManager* Page = nullptr;
  MissionIO* Mission = nullptr;
};

// No country is raised on the channel before the tap, which is what leaves the page without a
// partner.
TEST_F(DealPageTest, FromTheOfficeWithNoPartnerItShowsItsMessageAndNoForm) {
  ASSERT_TRUE(Game.Tap("Canvas/Office/Page Dock/Deal Button"));
  Game.Settle();
  ASSERT_TRUE(Game.ShowingPath("Canvas/Deal Page"));
  EXPECT_EQ(Page->FormNavigation, FormNavigationStates::OpenFromMenu);
  EXPECT_TRUE(Shown(Page->NoCountryIsSelectedMsgBox));
  EXPECT_FALSE(FormShown());
  EXPECT_FALSE(Shown(Page->DealWaitTimeObject));
  EXPECT_FALSE(Shown(Page->NewOfferButton));
}

TEST_F(DealPageTest, AWaitingPartnerFromTheMapGetsTheOfferFormAndASidebarEntry) {
  OpenFromMap(Country::Turkey);
  EXPECT_EQ(Mission->CurrentDealerCountry, &Partner(Country::Turkey));
  EXPECT_EQ(Page->FormNavigation, FormNavigationStates::DealForm);
  EXPECT_TRUE(FormShown());
  EXPECT_FALSE(Shown(Page->NoCountryIsSelectedMsgBox));
  ASSERT_EQ(Page->CountryListOnSidebar.size(), 1u);
  EXPECT_EQ(Page->CountryListOnSidebar[0]->_Country, Country::Turkey);
  EXPECT_EQ(Page->CountryListOnSidebar[0]->Button->Sprite, "ui/list_row_selected");

  // Opened again, the partner keeps its one entry; a second partner adds its own, selected.
  Back();
  OpenFromMap(Country::Turkey);
  // There is no Back in between: the second partner is chosen while the page still shows the
  // first.
  OpenFromMap(Country::Germany);
  ASSERT_EQ(Page->CountryListOnSidebar.size(), 2u);
  EXPECT_EQ(Page->CountryListOnSidebar[0]->Button->Sprite, "ui/list_row");
  EXPECT_EQ(Page->CountryListOnSidebar[1]->Button->Sprite, "ui/list_row_selected");
}

TEST_F(DealPageTest, TheThinkingFormShowsTheFaceInItsLastFourSecondsThenTheResultOpens) {
  OpenFromMap(Country::Turkey);
  SendOffer();
  Game.Frames(2);
  EXPECT_EQ(Page->FormNavigation, FormNavigationStates::ThinkingForm);
  EXPECT_TRUE(Shown(Page->DealWaitTimeObject));
  EXPECT_FALSE(FormShown());
  // The limits 4.5 and 3.5 lie half a second to either side of the four-second mark, so a few
  // frames more or less cannot decide the outcome.
  ASSERT_GT(Remaining(Country::Turkey), 4.5f);
  EXPECT_FALSE(Shown(Page->DealFaceReactionGroup));
  EXPECT_NE(Page->DealTitleLabel->Text.find("ترکیه"), std::string::npos) << Page->DealTitleLabel->Text;

  ASSERT_TRUE(Waits([&] { return Remaining(Country::Turkey) < 3.5f; }));
  // One more frame lets the page redraw for the new remaining time.
  Game.Frames(1);
  EXPECT_TRUE(Shown(Page->DealFaceReactionGroup));
  EXPECT_EQ(Page->FaceReactionResult->Sprite,
            "faces/" + Partner(Country::Turkey)._DealRequestData->DealerDealQualitySprite);

  ASSERT_TRUE(Waits([&] { return Page->FormNavigation == FormNavigationStates::ResultForm; }));
  EXPECT_FALSE(Shown(Page->DealWaitTimeObject));
  EXPECT_FALSE(Shown(Page->DealFaceReactionGroup));
  EXPECT_TRUE(FormShown());
}

// Unlike the test above, the page is closed while the partner decides, so the wait watches the
// country's own decision step. Any step other than thinking ends it, whether the offer was taken
// or refused.
TEST_F(DealPageTest, ADecisionMadeWhileThePlayerWasAwayShowsAtOnce) {
  OpenFromMap(Country::Turkey);
  SendOffer();
  Back();
  ASSERT_TRUE(Waits([&] {
    return Partner(Country::Turkey).CountryDecisionStep != CountryDecisionSteps::ThinkingAboutOffer;
  }));
  OpenFromMap(Country::Turkey);
  EXPECT_EQ(Page->FormNavigation, FormNavigationStates::ResultForm);
  EXPECT_TRUE(FormShown());
  EXPECT_FALSE(Shown(Page->DealWaitTimeObject));
}

TEST_F(DealPageTest, ChangingPartnerStopsTheOldCountdown) {
  // Germany is opened first to get sidebar entry 0, and Turkey last so that the offer goes to
  // Turkey.
  OpenFromMap(Country::Germany);
  OpenFromMap(Country::Turkey);
  SendOffer();
  Game.Frames(2);
  ASSERT_TRUE(Page->IsCountdownRunning());
  Page->CountryListOnSidebar[0]->Button_Select();  // Germany, waiting for an offer
  EXPECT_FALSE(Page->IsCountdownRunning());
  EXPECT_EQ(Page->FormNavigation, FormNavigationStates::DealForm);
  // Turkey's alarm must run out although its page was left. The five frames after it give the page
  // time to react, so a wrong jump to the result form would be caught.
  ASSERT_TRUE(Waits([&] { return !Partner(Country::Turkey)._DealThinkAlarm; }));
  Game.Frames(5);
  // Turkey's answer waits for its own page; Germany's offer form stays.
  EXPECT_EQ(Page->FormNavigation, FormNavigationStates::DealForm);
  EXPECT_EQ(Mission->CurrentDealerCountry, &Partner(Country::Germany));
}

TEST_F(DealPageTest, ACountdownWhosePartnerIsGoneEndsQuietly) {
  OpenFromMap(Country::Turkey);
  SendOffer();
  Game.Frames(2);
  Back();
  EXPECT_FALSE(Page->IsCountdownRunning());
  // Back clears the current partner while the alarm is still running, so the alarm ends with
  // nobody on the page to show a result for.
  EXPECT_EQ(Mission->CurrentDealerCountry, nullptr);
  ASSERT_TRUE(Waits([&] { return !Partner(Country::Turkey)._DealThinkAlarm; }));
  Game.Frames(5);
  EXPECT_NE(Page->FormNavigation, FormNavigationStates::ResultForm);
  EXPECT_FALSE(FormShown());
}

TEST_F(DealPageTest, AnAcceptedTradeOpensTheCargoFormASecondLaterAndItsReturnANewOffer) {
  OpenFromMap(Country::Germany);  // cargo trips of 30 s
  const OfferLines given{Line(ResourceType::Saffron, 1)};
  const OfferLines received{Line(ResourceType::Car, 1, Country::Germany)};
  // The trade is applied to the mission directly, with no offer sent and no thinking time;
  // AcceptDeal then tells the page about it.
  deal::AcceptOffer(*Mission, given, received);
  Page->AcceptDeal();
  // Half a second passes without the cargo form, then at most one more is allowed, so the form has
  // to open between 0.5 and 1.5 seconds after the deal.
  Game.Frames(static_cast<int64_t>(0.5 * engine::Time::kFrameRate));
  EXPECT_NE(Page->FormNavigation, FormNavigationStates::CargoForm);
  ASSERT_TRUE(Waits([&] { return Page->FormNavigation == FormNavigationStates::CargoForm; }, 1.0));
  EXPECT_TRUE(Shown(Page->CargoSendGroup));
  EXPECT_EQ(Page->CargoDealerFlag->Sprite, "flags/Germany");
  EXPECT_FALSE(Shown(Page->NewOfferButton));
  EXPECT_FALSE(FormShown());
  // The trip takes 30 seconds, so 40 leaves ten to spare.
  ASSERT_TRUE(Waits([&] { return Page->FormNavigation == FormNavigationStates::DealForm; }, 40.0));
  EXPECT_FALSE(Shown(Page->CargoSendGroup));
  EXPECT_TRUE(FormShown());
}

TEST_F(DealPageTest, TheHistoryDrawerShowsThePartnersTradesOrSaysThereAreNone) {
  OpenFromMap(Country::Turkey);
  auto& history = Game.ChannelOf<HistoryButtonChannelSO>("HistoryButton");
  history.RiseEvent_Pressed();
  Game.Frames(1);
  EXPECT_TRUE(Shown(Page->HistoryEmptyNote));
  EXPECT_EQ(Page->HistoryGroup_ScrollContentHolder->GetComponentInChildren<DealFormCanvas>(), nullptr);

  // Half way down: the shade at full strength already, the drawer and the form half way.
  history.RiseEvent_Drag(0.5f);
  EXPECT_FLOAT_EQ(Page->HistoryGroup_Back->Alpha, 1.0f);
  // The drawer rests at minus HistoryTravel when closed and at 0 when open. A drag of 0.5
  // therefore puts it at half the travel, still below its open place.
  EXPECT_FLOAT_EQ(Page->HistoryGroup_Parent->AnchoredPosition.Y, -0.5f * Page->HistoryTravel);
  // Cancel puts the drawer back at once: the position is read with no frame in between.
  history.RiseEvent_Cancel();
  EXPECT_FLOAT_EQ(Page->HistoryGroup_Parent->AnchoredPosition.Y, -Page->HistoryTravel);

  // Two trades with Turkey, one with Germany between them.
  Mission->AllDealHistoryList.push_back({{Line(ResourceType::Oil, 2)}, {}, Country::Turkey, 0, 0, false});
  Mission->AllDealHistoryList.push_back({{Line(ResourceType::Car, 1)}, {}, Country::Germany, 0, 0, true});
  Mission->AllDealHistoryList.push_back(
      {{Line(ResourceType::Saffron, 1)}, {Line(ResourceType::Wheat, 9, Country::Turkey)}, Country::Turkey, 0, 0, true});
  // The list is built for the current partner when the drawer is pressed, so the entries must be
  // in the history before this.
  history.RiseEvent_Pressed();
  history.RiseEvent_Active();
  Game.Frames(2);
  EXPECT_FALSE(Shown(Page->HistoryEmptyNote));
  std::vector<DealFormCanvas*> cards;
  for (engine::GameObject* child : Page->HistoryGroup_ScrollContentHolder->Children())
    if (!child->IsPendingDestroy()) cards.push_back(child->GetComponent<DealFormCanvas>());
  ASSERT_EQ(cards.size(), 2u);
  // Cards keep the order of the history: the refused Oil trade comes first, the accepted Saffron
  // trade second, and Germany's is left out.
  EXPECT_FALSE(cards[0]->DealAccepted);
  EXPECT_TRUE(Shown(cards[0]->Sigil_Rejected));
  EXPECT_TRUE(cards[1]->DealAccepted);
  // Counts lines, not units: one line of Saffron given and one of 9 Wheat received make 2.
  EXPECT_EQ(cards[1]->ItemCount(), 2u);
  EXPECT_FLOAT_EQ(Page->HistoryGroup_Parent->AnchoredPosition.Y, 0.0f);
}

TEST_F(DealPageTest, TheOverlaysHandlePulledFarEnoughOpensTheDrawer) {
  OpenFromMap(Country::Turkey);
  ASSERT_TRUE(Game.ShowingPath("Canvas/Office Overlay/History Handle"));
  engine::Input& input = Game.GetEngine().GetInput();
  const engine::Vector2 start = Game.ScreenPointOf("Canvas/Office Overlay/History Handle");
  // The short pull must come first, because nothing closes the drawer between the rounds. The
  // point at which it opens lies between 0.1 and 0.3 of the screen height.
  for (auto [pullTo, opens] : {std::pair{0.1f, false}, std::pair{0.3f, true}}) {
    const float height = static_cast<float>(Game.GetEngine().GetScreen().Height);
    input.PointerDown(0, start);
    Game.GetEngine().Step();
    for (int step = 1; step <= 10; ++step) {
      // Moves the pointer in ten equal parts, with an engine step after each. With a height of
      // 1000, a start at 50 and a pull to 0.3, step 5 is at 175 and step 10 at 300.
      input.PointerMove(0, {start.X, start.Y + (pullTo * height - start.Y) * step / 10.0f});
      Game.GetEngine().Step();
    }
    input.PointerUp(0, {start.X, pullTo * height});
    Game.GetEngine().Step();
    // Only exactly 0 counts as open, so a drawer stopped part of the way is closed for this check.
    EXPECT_EQ(Page->HistoryGroup_Parent->AnchoredPosition.Y == 0.0f, opens) << pullTo;
  }
}

}  // namespace
