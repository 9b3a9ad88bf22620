/*
 * Plays the goods-transfer window in simulated frames and checks what a player would see and hear.
 * Most tests start a transfer, either by withdrawing from the bank or by calling the deal page
 * directly, then step frames and note each unit, count label and closing as it happens. The window
 * waits two seconds, spends one on each unit, arrivals first, and takes one more to close, and the
 * expected times are sums of these. The last tests use the first mission's own content to check
 * the layout on the card and the lock on the bank.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/GameInstance.h"
#include "core/ResourceTables.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphics.h"
#include "engine/ui/UIParticleBurst.h"
#include "trade/DealPageManager.h"
#include "trade/DealResourcesTransferAnimation.h"
#include "trade/DepositUI.h"
#include "trade/MissionFixture.h"

namespace {

using namespace testing_support;
using testing::ElementsAre;

// Ends in a slash while the window's path below does not, so the helpers add one for the window
// and none for the bank.
const std::string kBank = "Canvas/Deposit Page/";
const std::string kWindow = "Canvas/Transfer Window";

// A bank with room for several small withdrawals, none of which closes it: Oil at 30, Rug at
// 50 and Wheat at 10 against a capacity of 1000.
const char* const kTransferBank = R"({"assets": [
  {"type": "MissionDataSO", "id": "fx.transfer_bank",
   "ActiveCountries": ["fx.iran", "fx.turkey"],
   "MainTasks": [{"TaskTitle": "import wheat", "TaskResource": "Wheat",
                  "_TaskType": "TT_ResourceCount", "IsImportTask": true, "ResourceCount": 30}],
   "DepositCapacity": 1000, "DepositOpenTrigger": 1000000,
   "BankResources": [
     {"Source": "Oil", "Count": 40, "SellValue": 30, "BuyValue": 35},
     {"Source": "Rug", "Count": 10, "SellValue": 50, "BuyValue": 55},
     {"Source": "Wheat", "Count": 100, "SellValue": 10, "BuyValue": 12}]}
]})";

// What the window showed while it was watched: each unit as it set off (its name and way,
// "in" towards Iran or "out"), the label each time it rose, and when the closing began and
// the window went, in frames from the start of the watch.
struct Seen {
  std::vector<std::string> Units;
  std::vector<std::string> Notes;
  // Stays at -1 if the watch ends before the event, so a time computed from it fails the
  // comparison.
  int64_t ClosingAt = -1;
  int64_t HiddenAt = -1;
};

// The bank's page over a running mission, reached through the office's button, with the
// scene's goods-transfer window.
class TransferAnimationTest : public ::testing::Test {
 protected:
  // The bank's mission names fx.iran and fx.turkey, so the fixture mission is loaded first. The
  // mission is made the entered one before its start is announced, and the page is opened by
  // tapping, as a player would.
  void SetUp() override {
    LoadFixtureMission(Game);
    Game.GetEngine().Assets().LoadDocument("fixture/transfer.json",
                                           engine::Json::parse(kTransferBank));
    Mission = MakeMission(Game, Game.Content<MissionDataSO>("fx.transfer_bank"));
    Game.Turns->EnteredMission = Mission;
    Game.ChannelOf<MissionIOChannelSO>("MissionIOStart").RiseEvent(Mission);
    Game.Frames(60);
    ASSERT_TRUE(Game.Tap("Canvas/Office/Page Dock/Deposit Button"));
    Game.Settle();
    ASSERT_TRUE(Game.ShowingPath("Canvas/Deposit Page"));
    // The window is found by path although it is hidden, and this pointer stays in use while it is
    // shown and hidden again.
    Window = Find(kWindow)->GetComponent<DealResourcesTransferAnimation>();
    ASSERT_NE(Window, nullptr);
    ASSERT_FALSE(Game.ShowingPath(kWindow));
    // Counts the window's own reports of closing. The subscription is kept in a member declared
    // after Game, so it is released before Game is.
    Closes = Game.Channel("TransferWindowClose").OnRaise.Add([this] { ++CloseCount; });
  }

  engine::GameObject* Find(const std::string& path) {
    return Game.GetEngine().GetScene().FindByPath(path);
  }
  // A failed assertion leaves this helper and not the calling test, which goes on with the failure
  // recorded.
  void Press(const std::string& path) { ASSERT_TRUE(Game.Tap(path)) << path; }
  // Takes units from the bank through its tiles and confirms them.
  void Withdraw(const std::vector<std::pair<const char*, int>>& units) {
    // One tap takes one unit, and the order of the taps sets the order of the lines, which the
    // tests on unit order depend on.
    for (const auto& [resource, count] : units)
      for (int i = 0; i < count; ++i) Press(kBank + "Hall/Bank Items/" + resource);
    // Confirming books the goods and opens the window at once, so the transfer's time starts
    // around this tap.
    Press(kBank + "Hall/Footer/Accept");
  }
  void Skip() { Press(kWindow + "/Card/Skip"); }
  std::string Name(ResourceType type) {
    return Game.Locator->_ResourceVisualProperties->GetResourceVisual(type)->Name;
  }
  std::string Text(const std::string& part) {
    return Find(kWindow + "/" + part)->GetComponent<engine::UIText>()->Text;
  }
  std::string Picture(const std::string& part) {
    return Find(kWindow + "/" + part)->GetComponent<engine::UIImage>()->Sprite;
  }
  // A resource that is not in the player's list counts as 0, the same as one held with none left.
  int32_t Held(ResourceType type) {
    for (const Resource& entry : Mission->IranResources->AllPossibleResources)
      if (entry.Source == type) return entry.Count;
    return 0;
  }
  // Counts from the start of the test, setup included, so a test interested in a later stretch has
  // to compare with an earlier count.
  int64_t Sounds(const std::string& clip) {
    return std::count(Game.Calls.begin(), Game.Calls.end(), "Audio:PlayFX(audio." + clip + ")");
  }

  // An animator's passes: a state entered again, or started over, is a new one.
  struct Passes {
    engine::Animator* Animator;
    std::string State;
    float Time = 0.0f;
    // Compares with what the last call saw and then stores the new state, so it is to be called
    // once per frame: a second call in the same frame would report nothing new. A replay of the
    // same state shows as its time running backwards, say from 0.9 to 0.02. Entering Idle is
    // stored but not reported.
    bool Started() {
      const bool again =
          Animator->CurrentStateName() != State || Animator->CurrentStateTime() < Time;
      State = Animator->CurrentStateName();
      Time = Animator->CurrentStateTime();
      return again && State != "Idle";
    }
    // Uses the state stored by the last Started call, which must therefore come first in a frame.
    bool Playing() const { return State != "Idle" && Animator->IsPlaying(); }
  };
  Passes PassesOf(const std::string& part) {
    auto* animator = Find(kWindow + "/" + part)->GetComponent<engine::Animator>();
    // Begins with the present state and time, so a motion already under way when the watch begins
    // is not taken for a new one.
    return {animator, animator->CurrentStateName(), animator->CurrentStateTime()};
  }

  // Runs up to `seconds`, or until the window is hidden, noting what it shows. A count label
  // that changes its text while it rises is noted as "<old> > <new>".
  Seen Watch(double seconds) {
    Seen seen;
    Passes unit = PassesOf("Card/Resource");
    struct Label {
      std::string Part;
      Passes Motion;
      int Note = -1;  // its present pass's entry in Notes
    };
    std::vector<Label> labels = {{"Card/Notify", PassesOf("Card/Notify")},
                                 {"Card/Notify Removed", PassesOf("Card/Notify Removed")}};
    auto* window = Find(kWindow)->GetComponent<engine::Animator>();
    // Frames are counted from 1 at 60 to the second, so a frame number times 1/60 is the time
    // since the watch began.
    for (int64_t frame = 1; frame <= static_cast<int64_t>(seconds * 60.0); ++frame) {
      Game.Frames(1);
      // Checked before anything is read, so the hidden window's leftover texts are not noted.
      if (!Game.ShowingPath(kWindow)) {
        seen.HiddenAt = frame;
        break;
      }
      // Two units of one resource play the same state twice in a row, and the restart is what
      // tells them apart. A state other than the arriving one is noted as "out".
      if (unit.Started())
        seen.Units.push_back(
            Text("Card/Resource/Name") +
            (unit.State == Window->Resource_DealerToIran_AnimName ? " in" : " out"));
      for (Label& label : labels) {
        const std::string text = Text(label.Part);
        // Started is asked first because it updates the state that Playing reads in the branch
        // below.
        if (label.Motion.Started()) {
          label.Note = static_cast<int>(seen.Notes.size());
          seen.Notes.push_back(text);
        } else if (label.Note >= 0 && label.Motion.Playing() &&
                   seen.Notes[static_cast<size_t>(label.Note)].find(text) == std::string::npos) {
          // A text already in the note is not added again, so a label that holds its new text for
          // many frames gives one " > " and not one per frame.
          seen.Notes[static_cast<size_t>(label.Note)] += " > " + text;
        }
      }
      // Keeps the first frame of the closing, as the state lasts for many frames.
      if (seen.ClosingAt < 0 && window->IsInState(Window->WindowCloseAnimName))
        seen.ClosingAt = frame;
    }
    return seen;
  }

  GameFixture Game{ScreenKind::RealScreens};
  MissionIO* Mission = nullptr;
  DealResourcesTransferAnimation* Window = nullptr;
  engine::Subscription Closes;
  int CloseCount = 0;
};

// One frame either way: the window counts seconds of simulated frames.
constexpr double kFrame = 1.0 / 60.0;

TEST_F(TransferAnimationTest,
       ABankWithdrawalShowsItsUnitsInLineOrderArrivingAndClosesAfterTheLast) {
  // Worth 2 × 30 + 50 = 110 of the capacity of 1000, so the bank stays open. Two resources show
  // that units follow the lines and not some order of their own.
  Withdraw({{"Oil", 2}, {"Rug", 1}});
  EXPECT_TRUE(Game.ShowingPath(kWindow));
  EXPECT_EQ(Picture("Card/Partner/Flag"), "icons/building-bank")
      << "no partner is selected: the bank gives";
  EXPECT_EQ(Text("Card/Partner/Name"), "بانک مرکزی");

  // The tap that confirms takes two frames itself, which the tolerances of two frames below allow
  // for.
  const Seen seen = Watch(10.0);
  const std::string oil = Name(ResourceType::Oil), rug = Name(ResourceType::Rug);
  EXPECT_THAT(seen.Units, ElementsAre(oil + " in", oil + " in", rug + " in"));
  EXPECT_THAT(seen.Notes, ElementsAre("\u200E+۱", "\u200E+۱", "\u200E+۱"));
  // Two seconds before the first unit, one for each; no outgoing stage.
  EXPECT_NEAR(seen.ClosingAt * kFrame, 5.0, 2 * kFrame);
  EXPECT_NEAR(seen.HiddenAt * kFrame, 6.0, 2 * kFrame);
  // The window reports its closing when it goes by itself, not just after a press on Skip.
  EXPECT_EQ(CloseCount, 1);
  EXPECT_EQ(Sounds("Sfx_ResourceTransfer_DealerToIran_Start"), 3);
  EXPECT_EQ(Sounds("Sfx_ResourceTransfer_DealerToIran_End"), 3);
  EXPECT_EQ(Sounds("Sfx_ResourceTransfer_IranToDealer_Start"), 0);
  EXPECT_EQ(Sounds("Sfx_ResourceTransfer_SkipButton"), 1) << "the closing sounds once";
}

TEST_F(TransferAnimationTest, AnExchangeShowsWhatArrivesThenWhatLeavesOneSecondAUnit) {
  // Choosing a partner is what brings Turkey's flag and name to the card in place of the bank's.
  Game.ChannelOf<SelectedCountryChannelSO>("SelectedCountry").RiseEvent(Country::Turkey);
  auto* page = Game.GetEngine().GetScene().FindObjectOfType<DealPageManager>(true);
  ASSERT_NE(page, nullptr);
  // The first list leaves the player and the second arrives, the reverse of the order in which
  // they are shown.
  page->ShowTransferAnim(
      {Line(ResourceType::Saffron, 2)},
      {Line(ResourceType::Wheat, 1, Country::Turkey), Line(ResourceType::Oil, 2, Country::Turkey)});
  EXPECT_EQ(Picture("Card/Partner/Flag"), "flags/Turkey");
  EXPECT_EQ(Text("Card/Partner/Name"),
            Game.Locator->_CountryVisualProperties->GetCountryVisuals(Country::Turkey)->Name);

  // Twelve seconds leave room beyond the expected eight, so a window that closes late is still
  // measured.
  const Seen seen = Watch(12.0);
  const std::string wheat = Name(ResourceType::Wheat), oil = Name(ResourceType::Oil),
                    saffron = Name(ResourceType::Saffron);
  // All three arrivals come before the first departure, and within each direction the units follow
  // the lines.
  EXPECT_THAT(seen.Units, ElementsAre(wheat + " in", oil + " in", oil + " in", saffron + " out",
                                      saffron + " out"));
  EXPECT_THAT(seen.Notes, ElementsAre("\u200E+۱", "\u200E+۱", "\u200E+۱", "\u200E−۱", "\u200E−۱"));
  // The waiting time, then three units in, then two out. The second stage begins without a pause
  // of its own.
  EXPECT_NEAR(seen.ClosingAt * kFrame, 2.0 + 3.0 + 2.0, 2 * kFrame);
  EXPECT_NEAR(seen.HiddenAt * kFrame, 8.0, 2 * kFrame);
  EXPECT_EQ(CloseCount, 1);
  EXPECT_EQ(Sounds("Sfx_ResourceTransfer_IranToDealer_Start"), 2);
  EXPECT_EQ(Sounds("Sfx_ResourceTransfer_IranToDealer_End"), 2);
}

TEST_F(TransferAnimationTest, SkippingTwiceWithinASecondClosesOnceASecondAfterTheFirstPress) {
  // Read before the withdrawal, for the comparison at the end.
  const int32_t oil = Held(ResourceType::Oil);
  Withdraw({{"Oil", 3}});
  // 2.5 seconds: the first unit set off at 2 and the second would do so at 3.
  Game.Frames(150);
  Skip();
  // Puts the second press well inside the first one's second. If it started the count again, the
  // closing would come about 24 frames later and the checks below would fail.
  Game.Frames(24);
  Skip();
  EXPECT_TRUE(Window->IsClosing());
  // The first press's second is not over yet (two frames per press).
  Game.Frames(30);
  EXPECT_EQ(CloseCount, 0);
  EXPECT_TRUE(Game.ShowingPath(kWindow));
  Game.Frames(6);
  EXPECT_EQ(CloseCount, 1);
  EXPECT_FALSE(Game.ShowingPath(kWindow));
  // Two more seconds, in which a second closing left over from the second press would show.
  Game.Frames(120);
  EXPECT_EQ(CloseCount, 1);
  EXPECT_EQ(Sounds("Sfx_ResourceTransfer_SkipButton"), 1);
  EXPECT_EQ(Sounds("Sfx_ResourceTransfer_DealerToIran_Start"), 1) << "no unit set off after it";
  // The goods were booked when the withdrawal was confirmed, so the window is a display and does
  // not decide what is held.
  EXPECT_EQ(Held(ResourceType::Oil), oil + 3) << "skipping undoes nothing";
}

TEST_F(TransferAnimationTest, ATransferAfterASkippedOrHiddenOneStartsFromItsFirstUnit) {
  const std::string oil = Name(ResourceType::Oil), rug = Name(ResourceType::Rug),
                    wheat = Name(ResourceType::Wheat);
  struct Case {
    const char* Name;
    bool Skip;  // else the window is hidden from outside
  };
  // Both cases run on one fixture, so the second also begins after a transfer that ended by
  // itself.
  for (const Case& c : {Case{"skipped", true}, Case{"hidden", false}}) {
    SCOPED_TRACE(c.Name);
    Withdraw({{"Oil", 3}});
    // Two units have set off.
    Game.Frames(2 * 60 + 90);
    ASSERT_EQ(Window->ResourceIndex, 2);
    if (c.Skip) {
      Skip();
      // The closing takes 60 frames; the rest is a margin.
      Game.Frames(70);
    } else {
      Find(kWindow)->SetActive(false);
      Game.Frames(1);
    }
    ASSERT_FALSE(Game.ShowingPath(kWindow));
    // The index has to be back at 0 by now, or the next transfer would skip its first two units.
    EXPECT_EQ(Window->ResourceIndex, 0);
    // Both resources differ from the Oil of the broken-off transfer, so a leftover unit would
    // stand out by its name.
    Withdraw({{"Rug", 1}, {"Wheat", 1}});
    const Seen seen = Watch(10.0);
    EXPECT_THAT(seen.Units, ElementsAre(rug + " in", wheat + " in"));
    // The watch must have seen the window go, as the next case taps the bank's tiles beneath it.
    ASSERT_GT(seen.HiddenAt, 0);
  }
}

TEST_F(TransferAnimationTest, HidingTheWindowStopsItAndEmptiesItsCopies) {
  Withdraw({{"Oil", 2}, {"Wheat", 2}});
  // 2.5 seconds, with the first unit on its way and three still waiting.
  Game.Frames(2 * 60 + 30);
  // Makes sure there is something to empty, or the checks below would prove nothing.
  ASSERT_FALSE(Window->WhatDealerOffer.empty());
  // No frame is run before the checks, so the clearing has to happen as the window is hidden and
  // not on a later update.
  Find(kWindow)->SetActive(false);
  EXPECT_TRUE(Window->WhatDealerOffer.empty());
  EXPECT_TRUE(Window->WhatIranOffer.empty());
  EXPECT_EQ(Window->ResourceIndex, 0);
  EXPECT_EQ(Window->ResourceMaxIndex, 0);
  EXPECT_FALSE(Window->IsClosing());
  // The first unit's sound is in the count already, so later ones are measured against it.
  const int64_t started = Sounds("Sfx_ResourceTransfer_DealerToIran_Start");
  // The four units and the closing would have ended 7 seconds after the start, so 6 more seconds
  // cover all that was left.
  Game.Frames(6 * 60);
  EXPECT_EQ(Sounds("Sfx_ResourceTransfer_DealerToIran_Start"), started) << "nothing moves on";
  EXPECT_EQ(CloseCount, 0) << "a window hidden from outside does not report closing itself";
  EXPECT_EQ(Sounds("Sfx_ResourceTransfer_SkipButton"), 0);
}

TEST_F(TransferAnimationTest, ItsBackdropTakesTheTapsMeantForThePageBelow) {
  Withdraw({{"Wheat", 1}});
  // A reference to the page's own list, so it shows the later taps without being read again.
  const auto& taken =
      Game.GetEngine().GetScene().FindObjectOfType<DepositUI>(true)->WhatGotFromBank;
  // The press itself has to succeed; what must not happen is the tile taking it.
  Press(kBank + "Hall/Bank Items/Wheat");
  EXPECT_TRUE(taken.empty()) << "the bank's tile is under the window";
  Skip();
  // Waits out the one second of closing, so that nothing covers the tile any more.
  Game.Frames(70);
  Press(kBank + "Hall/Bank Items/Wheat");
  // The same tap now counts, which shows that the tile worked and the window was in its way.
  EXPECT_EQ(taken.size(), 1u);
}

TEST_F(TransferAnimationTest, ATransferArrivingWhileTheWindowClosesCallsTheClosingOff) {
  Withdraw({{"Oil", 1}});
  // The unit sets off at 2 seconds and arrives at 3; ten frames later its sparks are still in the
  // air.
  Game.Frames(3 * 60 + 10);
  auto* sparks = Find(kWindow + "/Card/Added Sparks")->GetComponent<engine::UIParticleBurst>();
  ASSERT_GT(sparks->ParticleCount(), 0) << "the unit has just arrived";
  Skip();
  ASSERT_TRUE(Window->IsClosing());
  // A closing left running would hide the window within a second, before the new unit had set off
  // at 2.
  Game.GetEngine().GetScene().FindObjectOfType<DealPageManager>(true)->ShowTransferAnim(
      {}, {Line(ResourceType::Rug, 1)});
  EXPECT_FALSE(Window->IsClosing());
  EXPECT_EQ(sparks->ParticleCount(), 0) << "the earlier sparks go with the earlier transfer";
  const Seen seen = Watch(10.0);
  // Counts over both transfers, so a late report from the closing that was called off would make
  // it 2.
  EXPECT_EQ(CloseCount, 1) << "only the second transfer's end closes the window";
  EXPECT_THAT(seen.Units, ElementsAre(Name(ResourceType::Rug) + " in"));
  // Two seconds of waiting, one unit and one second of closing, counted from the new transfer and
  // not from the old one.
  EXPECT_NEAR(seen.HiddenAt * kFrame, 4.0, 2 * kFrame);
}

// Units count through the lines in order; a line of no units shows nothing; past the last
// line the unit is Popularity.
TEST(TransferUnitResource, CountsThroughTheLinesInOrder) {
  // Oil takes the indices 0 and 1, Car takes none, so Rug has index 2 and index 3 is past the end.
  const OfferLines lines = {Line(ResourceType::Oil, 2), Line(ResourceType::Car, 0),
                            Line(ResourceType::Rug, 1)};
  struct Case {
    int32_t Index;
    ResourceType Expected;
  };
  for (const Case& c : {Case{0, ResourceType::Oil}, Case{1, ResourceType::Oil},
                        Case{2, ResourceType::Rug}, Case{3, ResourceType::Popularity}}) {
    SCOPED_TRACE(c.Index);
    EXPECT_EQ(DealResourcesTransferAnimation::UnitResource(lines, c.Index), c.Expected);
  }
  // Without lines index 0 is already past the end, so callers have to compare with UnitCount
  // before they treat the answer as a real unit.
  EXPECT_EQ(DealResourcesTransferAnimation::UnitResource({}, 0), ResourceType::Popularity);
  EXPECT_EQ(DealResourcesTransferAnimation::UnitCount(lines), 3);
}

// --- The window on the first mission, as a player sees it ------------------------------------

// The first mission's own bank, opened at once, and the partners' flags. With
// TOLVARIS_PICTURES_DIR set these tests also save the pictures of docs/screens/ there
// (transfer.png, bank-locked.png): no play script reaches the first mission's bank yet, as it
// opens only once the player has traded his stock away.
class TransferOnTheFirstMissionTest : public ::testing::Test {
 protected:
  // The opening trigger is changed in the loaded content itself, before the mission is made from
  // it. Game belongs to the test, so the next one loads its own.
  void SetUp() override {
    auto* data = const_cast<MissionDataSO*>(Game.Content<MissionDataSO>("mission.01"));
    ASSERT_FALSE(data->BankResources.empty());
    data->DepositOpenTrigger = 1.0e9f;
    Mission = MakeMission(Game, data);
    Game.Turns->EnteredMission = Mission;
    Game.ChannelOf<MissionIOChannelSO>("MissionIOStart").RiseEvent(Mission);
    Mission->ToggleTimer(true);
    Game.Frames(90);
  }
  engine::GameObject* Find(const std::string& path) {
    return Game.GetEngine().GetScene().FindByPath(path);
  }
  engine::Rect Box(engine::GameObject& object) {
    engine::CanvasPlacement placement;
    auto* rect = object.GetComponent<engine::RectTransform>();
    // A missing or unplaced rectangle fails the test but still returns bounds, so the caller goes
    // on with a box that means nothing.
    EXPECT_TRUE(rect != nullptr && engine::PlaceOnCanvas(*rect, placement)) << object.Path();
    return placement.Bounds();
  }
  engine::Rect Box(const std::string& part) { return Box(*Find(kWindow + "/" + part)); }
  // Does nothing when the folder is not set. Otherwise it runs one frame so that the picture is
  // taken, which makes the run one frame longer than the caller counts.
  void Picture(const char* name) {
    const char* folder = std::getenv("TOLVARIS_PICTURES_DIR");
    if (folder == nullptr || *folder == '\0') return;
    Game.GetEngine().Service<engine::RenderSystem>().RequestScreenshot(
        std::filesystem::path(folder) / name);
    Game.Frames(1);
  }

  GameFixture Game{ScreenKind::RealScreens};
  MissionIO* Mission = nullptr;
};

// Asks for at least the margin on all four sides; a box exactly at the margin is still inside.
bool Inside(const engine::Rect& inner, const engine::Rect& outer, float margin) {
  return inner.X >= outer.X + margin && inner.Y >= outer.Y + margin &&
         inner.X + inner.Width <= outer.X + outer.Width - margin &&
         inner.Y + inner.Height <= outer.Y + outer.Height - margin;
}

// One gap along either axis is enough. Boxes that just touch count as apart: one ending at 10 and
// one starting at 10 do not overlap.
bool Apart(const engine::Rect& a, const engine::Rect& b) {
  return a.X + a.Width <= b.X || b.X + b.Width <= a.X || a.Y + a.Height <= b.Y ||
         b.Y + b.Height <= a.Y;
}

TEST_F(TransferOnTheFirstMissionTest, WhatMovesStaysOnTheCardClearOfTheFlagsTitleAndEachOther) {
  Game.ChannelOf<SelectedCountryChannelSO>("SelectedCountry").RiseEvent(Country::Turkey);
  // Two units in and one out: the second arrives at 4 seconds, just as the Oil sets off, which is
  // the moment when both labels are up.
  Game.GetEngine().GetScene().FindObjectOfType<DealPageManager>(true)->ShowTransferAnim(
      {Line(ResourceType::Oil, 1)}, {Line(ResourceType::Wheat, 2, Country::Turkey)});
  // The frame's ornaments take this much of the card's edge.
  constexpr float kEdge = 24.0f;
  int64_t frames = 0;
  // The limit of 12 seconds ends the loop if the window never closes, and the length check after
  // it then fails.
  for (; Game.ShowingPath(kWindow) && frames < 12 * 60; ++frames) {
    // The last arrival and the first departure at once: both labels rise.
    if (frames == 4 * 60 + 18) Picture("transfer.png");
    Game.Frames(1);
    // The window can go during the frame just run, and its boxes are not to be measured after
    // that.
    if (!Game.ShowingPath(kWindow)) break;
    SCOPED_TRACE("frame " + std::to_string(frames));
    const engine::Rect card = Box("Card");
    const engine::Rect unit = Box("Card/Resource");
    EXPECT_TRUE(Inside(unit, card, kEdge));
    for (const char* side :
         {"Card/Partner/Flag", "Card/Partner/Name", "Card/Iran/Flag", "Card/Iran/Name"})
      EXPECT_TRUE(Apart(unit, Box(side))) << side;
    // Both labels are measured in each frame shown, whether they are rising or not, so they need a
    // clear place at rest too.
    const engine::Rect added = Box("Card/Notify"), removed = Box("Card/Notify Removed");
    for (const engine::Rect& label : {added, removed}) {
      EXPECT_TRUE(Inside(label, card, kEdge));
      EXPECT_TRUE(Apart(label, Box("Card/Title")));
      EXPECT_TRUE(Apart(label, unit));
    }
    EXPECT_TRUE(Apart(added, removed));
    // Particles are children of their burst, so a frame without sparks has nothing to check here.
    for (const char* sparks : {"Card/Added Sparks", "Card/Removed Sparks"})
      for (engine::GameObject* particle : Find(kWindow + "/" + sparks)->Children())
        EXPECT_TRUE(Inside(Box(*particle), card, kEdge)) << particle->Path();
    // One bad frame is enough; going on would repeat the same failure for hundreds of frames.
    if (HasFailure()) break;
  }
  // Waiting, two units in, one out, and the closing. The tolerance of 0.1 seconds is six frames,
  // which also covers the extra frame of a saved picture.
  EXPECT_NEAR(frames / 60.0, 2.0 + 2.0 + 1.0 + 1.0, 0.1) << "then it closed itself";
}

TEST_F(TransferOnTheFirstMissionTest, ALargeWithdrawalLeavesTheBankLockedOnceTheWindowIsGone) {
  ASSERT_TRUE(Game.Tap("Canvas/Office/Page Dock/Deposit Button"));
  Game.Settle();
  ASSERT_TRUE(Game.ShowingPath(kBank + "Hall/Bank Items/Oil"));
  // More than half of the first mission's capacity of 1500.
  for (int i = 0; i < 13; ++i) ASSERT_TRUE(Game.Tap(kBank + "Hall/Bank Items/Oil"));
  // This one tap both locks the bank and starts the transfer, so the lock and the window are
  // expected together right after it.
  ASSERT_TRUE(Game.Tap(kBank + "Hall/Footer/Accept"));
  EXPECT_TRUE(Game.ShowingPath(kBank + "Lock"));
  EXPECT_TRUE(Game.ShowingPath(kWindow)) << "the window shows over the lock";
  // Thirteen units would take 2 + 13 + 1 = 16 seconds in all, so the test watches for three and
  // skips the rest.
  Game.Frames(3 * 60);
  ASSERT_TRUE(Game.Tap(kWindow + "/Card/Skip"));
  Game.Frames(70);
  EXPECT_FALSE(Game.ShowingPath(kWindow));
  // The lock outlasts the window and shows its timer once the window no longer covers it.
  EXPECT_TRUE(Game.ShowingPath(kBank + "Lock/Card/Timer"));
  Picture("bank-locked.png");
}

}  // namespace
