#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameInstance.h"
#include "core/StreamScreens.h"
#include "shell/PageManager.h"
#include "trade/MissionFixture.h"
#include "trade/MissionPages.h"
#include "trade/ResourceBaseValueItemTemplate.h"

namespace {

using namespace testing_support;

// Stand-ins for the pages, each saying what it was asked to do.
class FakeTaskPage : public engine::Component, public IMissionTaskPage {
  TOLVARIS_COMPONENT(FakeTaskPage)
 public:
  // No fields are named here: the counters are plain members that the tests read directly.
  template <class B>
  static void Reflect(B&) {}
  int Opened = 0;
  void OpenMissionPage() override { ++Opened; }
};

// Openings and closings are counted apart, so a test can tell a needed close from a repeated one.
class FakeMapPage : public engine::Component, public IMapPage {
  TOLVARIS_COMPONENT(FakeMapPage)
 public:
  template <class B>
  static void Reflect(B&) {}
  int Opened = 0;
  int Deactivated = 0;
  void OpenMapPage() override { ++Opened; }
  void DeactivateMap() override { ++Deactivated; }
};

// The page passed to OpenDealPage is ignored; only the number of calls is kept.
class FakeDealPage : public engine::Component, public IDealPage {
  TOLVARIS_COMPONENT(FakeDealPage)
 public:
  template <class B>
  static void Reflect(B&) {}
  int Opened = 0;
  int Closed = 0;
  void OpenDealPage(Pages) override { ++Opened; }
  void CloseTradePage() override { ++Closed; }
};

// Supplies the announcement's text and no voice clip. The text is returned by reference to the
// member, so it lasts only as long as this component.
class FakeBank : public engine::Component, public IDepositAnnouncer {
  TOLVARIS_COMPONENT(FakeBank)
 public:
  template <class B>
  static void Reflect(B&) {}
  std::string Message = "the bank is open";
  const std::string& GetMessageOnOpenDeposit() const override { return Message; }
  const engine::AudioClip* GetMessageOnOpenDepositVoice() const override { return nullptr; }
};

// FromOffice holds the value of the latest call. It starts false, so finding it true proves that
// ShowNewspaper ran and was told so.
class FakeNewspaper : public engine::Component, public INewspaperScreen {
  TOLVARIS_COMPONENT(FakeNewspaper)
 public:
  template <class B>
  static void Reflect(B&) {}
  int Shown = 0;
  int Closed = 0;
  bool FromOffice = false;
  void ShowNewspaper(bool OpenFromOfficeMenu, const NewspaperSO*) override {
    ++Shown;
    FromOffice = OpenFromOfficeMenu;
  }
  void CloseNewspaper() override { ++Closed; }
};

// The scene's own page navigation and office, with stand-in pages in place of the ones that
// are built on their own, and a running mission of the fixture's.
class NavigationScene {
 public:
  NavigationScene() {
    Pages = Game.GetEngine().GetScene().FindObjectOfType<PageManager>(true);
    // Each page object starts switched off, so a page that shows later was switched on by the
    // navigation under test.
    auto page = [&](const char* name) {
      engine::GameObject& object = Game.GetEngine().GetScene().CreateObject(name);
      object.SetActive(false);
      return &object;
    };
    Tasks = page("Tasks Page")->AddComponent<FakeTaskPage>();
    Map = page("Map Page")->AddComponent<FakeMapPage>();
    Deal = page("Deal Page")->AddComponent<FakeDealPage>();
    Bank = page("Bank Page")->AddComponent<FakeBank>();
    // The recording stand-in answers for the scene's own newspaper.
    if (engine::GameObject* own = Game.GetEngine().GetScene().FindByPath("Canvas/Newspaper"))
      Game.GetEngine().GetScene().DestroyImmediate(*own);
    Paper = page("Newspaper")->AddComponent<FakeNewspaper>();
    // Four pages are handed over through the manager's fields. The newspaper is not among them,
    // which is why the scene's own had to be removed above.
    Pages->_MissionPageManager = &Tasks->GetGameObject();
    Pages->_MapPageManager = &Map->GetGameObject();
    Pages->_DealPageManager = &Deal->GetGameObject();
    Pages->_DepositPageManager = &Bank->GetGameObject();
    Mission = MakeMission(Game, LoadFixtureMission(Game));
    Game.Turns->EnteredMission = Mission;
    Game.ChannelOf<MissionIOChannelSO>("MissionIOStart").RiseEvent(Mission);
    Game.Settle();
  }
  // Settling after the event lets the page change finish, so callers can check the result at once.
  void Raise(const std::string& channel) {
    Game.Channel(channel).RiseEvent();
    Game.Settle();
  }
  // Reads the page's own switch, not whether its parents are active too.
  bool Shown(engine::Component* page) { return page->GetGameObject().ActiveSelf(); }
  bool OfficeShown() { return Pages->MainOfficeGroup->ActiveSelf(); }

  GameFixture Game{ScreenKind::RealScreens};
  PageManager* Pages = nullptr;
  FakeTaskPage* Tasks = nullptr;
  FakeMapPage* Map = nullptr;
  FakeDealPage* Deal = nullptr;
  FakeBank* Bank = nullptr;
  FakeNewspaper* Paper = nullptr;
  MissionIO* Mission = nullptr;
};

// GoogleTest makes a new object for every test, so the base's constructor gives each one its own
// game with a mission already running; no SetUp is needed.
class PageNavigationTest : public ::testing::Test, public NavigationScene {};

TEST_F(PageNavigationTest, TheMissionStartOpensTheOffice) {
  EXPECT_TRUE(OfficeShown());
  EXPECT_EQ(Pages->PagesNavigation, ::Pages::MainOffice);
  EXPECT_EQ(Pages->GetMission(), Mission);
}

// Each case opens pages through their channels, then presses Back (and again, where a second
// step is given), and names the page showing after each press.
TEST(PageNavigation, BackFollowsThePagesTheTableNames) {
  struct Case {
    const char* Name;
    std::vector<std::string> Opens;
    // Its length also sets how many times Back is pressed.
    std::vector<::Pages> AfterEachBack;
  };
  const Case cases[] = {
      {"office, tasks", {"MissionPageOpen"}, {::Pages::MainOffice}},
      {"office, map, deal: back to the map, then home",
       {"MapPageOpen", "DealPageOpen"},
       {::Pages::MapPage, ::Pages::MainOffice}},
      {"office, deal", {"DealPageOpen"}, {::Pages::MainOffice}},
      {"office, bank", {"DepositOpen"}, {::Pages::MainOffice}},
      {"office, newspaper", {"NewspaperOpen"}, {::Pages::MainOffice}},
      // Nothing leads back to the newspaper or the bank: Back goes home, never to a blank.
      {"after the newspaper", {"NewspaperOpen", "DealPageOpen"}, {::Pages::MainOffice}},
      {"after the bank", {"DepositOpen", "MissionPageOpen"}, {::Pages::MainOffice}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new scene per case keeps the page history of one row out of the next.
    NavigationScene scene;
    for (const std::string& channel : c.Opens) scene.Raise(channel);
    for (::Pages expected : c.AfterEachBack) {
      // For the map and deal row, the first press returns from the deal to the map and the second
      // from the map to the office.
      scene.Raise("BackButton");
      EXPECT_EQ(scene.Pages->PagesNavigation, expected);
    }
    // The newspaper is left out of this list, so a Back that left only the newspaper up would fail
    // here.
    EXPECT_TRUE(scene.OfficeShown() || scene.Shown(scene.Tasks) || scene.Shown(scene.Map) ||
                scene.Shown(scene.Deal) || scene.Shown(scene.Bank))
        << "a page is always showing";
    if (scene.Pages->PagesNavigation == ::Pages::MainOffice) {
      EXPECT_TRUE(scene.OfficeShown());
      // Reaching the office also means that the other pages are switched off, not merely covered.
      EXPECT_FALSE(scene.Shown(scene.Tasks) || scene.Shown(scene.Map) || scene.Shown(scene.Deal) ||
                   scene.Shown(scene.Bank));
    }
  }
}

TEST_F(PageNavigationTest, OpeningTheDealPageFromTheMapClosesTheMapOnly) {
  Raise("MapPageOpen");
  ASSERT_TRUE(Shown(Map));
  Raise("DealPageOpen");
  EXPECT_FALSE(Shown(Map));
  EXPECT_EQ(Map->Deactivated, 1);
  EXPECT_EQ(Deal->Opened, 1) << "the deal page fills itself once it is showing";
  // The first Back returns to the map and the second closes it, which brings the count to 2.
  // Opening the deal page from the office must then leave it at 2.
  Raise("BackButton");
  Raise("BackButton");
  Raise("DealPageOpen");
  EXPECT_EQ(Map->Deactivated, 2) << "the map was closed once by Back, not again";
}

TEST_F(PageNavigationTest, BackToTheTasksOpensTheTaskPageOnce) {
  Raise("DealPageOpen");
  // This goes straight to the tasks. The deal page is closed through its own CloseTradePage and
  // recorded as the previous page.
  Raise("BackToTaskButton");
  EXPECT_EQ(Tasks->Opened, 1);
  EXPECT_TRUE(Shown(Tasks));
  EXPECT_FALSE(Shown(Deal));
  EXPECT_EQ(Deal->Closed, 1);
  EXPECT_EQ(Pages->PreviousPage, ::Pages::DealPage);
  Raise("BackToOfficeButton");
  EXPECT_TRUE(OfficeShown());
  EXPECT_FALSE(Shown(Tasks));
  // Going to the office this way records the office itself as the previous page, not the tasks
  // just left.
  EXPECT_EQ(Pages->PreviousPage, ::Pages::MainOffice);
}

TEST_F(PageNavigationTest, TheNewspaperOpensFromTheOfficeOnlyDuringAMission) {
  Raise("NewspaperOpen");
  EXPECT_EQ(Paper->Shown, 1);
  EXPECT_TRUE(Paper->FromOffice);
  EXPECT_EQ(Game.Analytics->Events.back(), "NewspaperClick");
  Raise("BackButton");
  EXPECT_EQ(Paper->Closed, 1);
  // Ending the mission makes the next opening request do nothing, so the count stays at 1.
  Raise("MissionIOEnd");
  Raise("NewspaperOpen");
  EXPECT_EQ(Paper->Shown, 1) << "no mission runs";
}

TEST_F(PageNavigationTest, TheDepositIsAnnouncedOncePerEnabling) {
  // The stand-in advisor counts the announcements; the scene's own consultant would take them.
  if (engine::GameObject* consultant = Game.GetEngine().GetScene().FindByPath("Canvas/Consultant"))
    Game.GetEngine().GetScene().DestroyImmediate(*consultant);
  const float held = Mission->GetIranTotalResourcesSellValue();
  const float main = Mission->GetMainMissionTotalResourcesSellValue();
  auto advice = [&] { return Game.MissionScreens->Advice.size(); };
  auto setTrigger = [&](float trigger) {
    // The mission holds its data through a const pointer. The cast lets the test move the
    // threshold without building another mission.
    const_cast<MissionDataSO*>(Mission->MissionData)->DepositOpenTrigger = trigger;
  };
  // Above what the player holds: the bank opens.
  setTrigger(held + main + 10.0f);
  // The bank opens when what is held, less the main mission's value, is below the trigger. Held
  // plus main plus 10 is above that difference as long as the main value is not negative.
  Pages->SetDepositButtonState();
  EXPECT_TRUE(Pages->IsDepositButtonEnabled());
  EXPECT_EQ(advice(), 1u);
  Raise("DealPageOpen");
  Raise("BackButton");
  Raise("AcceptDeal");
  EXPECT_EQ(advice(), 1u) << "opening pages and settling trades repeat nothing";
  // The player grows rich again, then poor: a second announcement.
  setTrigger(0.0f);
  // SetDepositButtonState is not called here: the settled trade itself must bring the check, and a
  // trigger of 0 closes the bank.
  Raise("RejectDeal");
  EXPECT_FALSE(Pages->IsDepositButtonEnabled());
  setTrigger(held + main + 10.0f);
  Raise("RejectDeal");
  EXPECT_EQ(advice(), 2u);
  // The analytics event follows the enabling too: two events, although five channels were raised
  // along the way.
  EXPECT_EQ(
      std::count(Game.Analytics->Events.begin(), Game.Analytics->Events.end(), "DepositActive"), 2);
}

TEST_F(PageNavigationTest, TheOpeningTimeRaisesTheDepositTrigger) {
  auto* data = const_cast<MissionDataSO*>(Mission->MissionData);
  // This difference is what the trigger is compared with, so the test sets the trigger relative to
  // it and does not depend on the fixture's prices.
  const float gap =
      Mission->GetIranTotalResourcesSellValue() - Mission->GetMainMissionTotalResourcesSellValue();
  // Fifty below the difference keeps the bank closed. Once the time comes, the trigger counts as
  // 100 more, fifty above the difference, and the bank opens.
  data->DepositOpenTrigger = gap - 50.0f;
  data->OpenDepositByTime = true;
  data->DepositOpenTime = 100.0f;
  Mission->MissionTimer = 99.0f;
  Pages->SetDepositButtonState();
  EXPECT_FALSE(Pages->IsDepositButtonEnabled());
  // The opening time itself already counts: 99 is too early and 100 is enough.
  Mission->MissionTimer = 100.0f;
  Pages->SetDepositButtonState();
  EXPECT_TRUE(Pages->IsDepositButtonEnabled()) << "the trigger grew by the opening time";
  EXPECT_EQ(Pages->DepositButton->Tint, (engine::Color{255, 255, 255, 255}));
}

TEST_F(PageNavigationTest, TheBasePricePanelSlidesAndExplainsItselfOncePerScene) {
  auto* root = Pages->BasePriceUIRoot.Get();
  ASSERT_NE(root, nullptr);
  EXPECT_FALSE(Game.Prefs().HasKey(PageManager::kBasePriceInfoKey)) << "forgotten at start";
  // Taken before the first toggle, because only the increase matters.
  uint64_t shown = Game.Channel("BasePriceShow").RaiseCount;
  Pages->Button_ToggleShowBasePrice();
  // The panel slides over many frames; two seconds let it come to within two units of its end
  // position.
  Game.Frames(120);
  EXPECT_NEAR(root->AnchoredPosition.X, Pages->BasePriceCanvasExpandedX, 2.0f);
  EXPECT_TRUE(Pages->BasePriceInfoWindow->ActiveSelf());
  EXPECT_TRUE(Game.Prefs().HasKey(PageManager::kBasePriceInfoKey));
  EXPECT_EQ(Game.Channel("BasePriceShow").RaiseCount, shown + 1);
  // Only the mission's resources are listed.
  for (engine::GameObject* row : Pages->AllBaseResourceValueUIItemsParent->Children()) {
    // A row exists for unused resources as well, so the check is whether each row is on exactly
    // when its type is among the mission's.
    auto* item = row->GetComponent<ResourceBaseValueItemTemplate>();
    const bool traded =
        std::find(Pages->ThisLevelUniqueResources.begin(), Pages->ThisLevelUniqueResources.end(),
                  item->_ResourceType) != Pages->ThisLevelUniqueResources.end();
    EXPECT_EQ(row->ActiveSelf(), traded) << engine::EnumName(item->_ResourceType);
  }
  Pages->Button_ToggleShowBasePrice();
  Game.Frames(120);
  EXPECT_NEAR(root->AnchoredPosition.X, Pages->BasePriceCanvasBaseX, 2.0f);
  EXPECT_FALSE(Pages->BasePriceInfoWindow->ActiveSelf());
  // This third toggle opens the panel again. The key saved by the first opening must keep the
  // explanation closed.
  Pages->Button_ToggleShowBasePrice();
  Game.Frames(5);
  EXPECT_FALSE(Pages->BasePriceInfoWindow->ActiveSelf()) << "explained once";
}

// Without stand-ins every page of the office has its screen, so its button shows; a page whose
// screen the scene lacks has its button hidden rather than leading to nothing.
TEST(PageButtons, PagesWithoutAScreenHaveNoButton) {
  GameFixture game(ScreenKind::RealScreens);
  game.Frames(2);
  const char* const buttons[] = {
      "Canvas/Office/Page Dock/Deposit Button", "Canvas/Office/Page Dock/Deal Button",
      "Canvas/Office/Page Dock/Map Button", "Canvas/Office/Page Dock/Newspaper Button"};
  engine::Scene& scene = game.GetEngine().GetScene();
  for (const char* path : buttons) {
    engine::GameObject* button = scene.FindByPath(path);
    ASSERT_NE(button, nullptr) << path;
    EXPECT_TRUE(button->ActiveSelf()) << path;
  }
  // The newspaper's screen taken out of the scene: its button goes when the office starts.
  scene.DestroyImmediate(*scene.FindByPath("Canvas/Newspaper"));
  // Start already ran when the fixture stepped its first frame, so it is called again by hand to
  // have the buttons decided without the newspaper.
  scene.FindObjectOfType<PageManager>(true)->Start();
  EXPECT_FALSE(scene.FindByPath("Canvas/Office/Page Dock/Newspaper Button")->ActiveSelf());
  // Only the button of the missing screen goes; the others keep theirs.
  EXPECT_TRUE(scene.FindByPath("Canvas/Office/Page Dock/Map Button")->ActiveSelf());
}

}  // namespace
