#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Controls.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphics.h"
#include "events/EffectorItem.h"
#include "results/TurnResultSO.h"
#include "trade/MissionFixture.h"
#include "trade/MissionPageManager.h"

namespace {

using namespace testing_support;

const std::string kPage = "Canvas/Mission Page";

// The scene's mission page over the fixture's mission, run by the turn stream, with tasks set
// by each test.
class MissionPageTest : public ::testing::Test {
 protected:
  MissionPageTest() : Game(ScreenKind::RealScreens) {
    Render().CheckUnmarkedChanges = true;
    Game.Save->SavePlayerPassedCongressLoop(true);
    Game.Flow->Turn = 1;
    Game.LoadTurn(
        Game.MakeGame({{LoadFixtureMission(Game), Game.Content<TurnResultSO>("fx.result")}}), 0);
    Mission = Game.Turns->CurrentMission.Get();
  }

  static Tasks Quantity(ResourceType type, int32_t count, bool import) {
    Tasks task;
    task.TaskTitle = "task";
    task.TaskResource = type;
    task.ResourceCount = count;
    task.IsImportTask = import;
    return task;
  }
  static Tasks Value(std::vector<ResourceType> types, float needed) {
    Tasks task = Quantity(types.front(), 0, true);
    task._TaskType = TaskType::TT_AV;
    task.AV_Calc_Resources = std::move(types);
    task.NeededAV = needed;
    return task;
  }
  Resource& Held(ResourceType type) {
    for (Resource& entry : Mission->IranResources->AllPossibleResources)
      if (entry.Source == type) return entry;
    Resource added;
    added.Source = type;
    return Mission->IranResources->AllPossibleResources.emplace_back(added);
  }
  // A trade that gave `count` units away, accepted or refused.
  void Gave(ResourceType type, int32_t count, bool accepted) {
    TradeHistory trade;
    trade.TradeAccepted = accepted;
    trade.WhatIranOffered.push_back(Line(type, count));
    if (accepted) Mission->DealHistoryList.push_back(trade);
    Mission->AllDealHistoryList.push_back(trade);
  }

  engine::RenderSystem& Render() { return Game.GetEngine().Service<engine::RenderSystem>(); }
  // Whatever the page changed after it was made, it said so: the canvas is drawn again.
  void TearDown() override { EXPECT_EQ(Render().UnmarkedChanges(), 0); }

  engine::GameObject& PageObject() { return *Game.GetEngine().GetScene().FindByPath(kPage); }
  MissionPageManager& Page() { return *PageObject().GetComponent<MissionPageManager>(); }
  // As the page navigation opens it: the curtain shows the object a moment after the page was
  // told to fill itself; or the object already shows when it is told.
  void Open(bool whileHidden = true) {
    if (whileHidden) {
      Game.Loading->LoadObjectByDelay(&PageObject());
      Page().OpenMissionPage();
      Game.Settle();
    } else {
      PageObject().SetActive(true);
      Game.Frames(1);
      Page().OpenMissionPage();
      Game.Frames(1);
    }
  }

  static std::string Row(bool main, int number) {
    return kPage + "/Dossier/" + (main ? "Main Tasks" : "Side Tasks") + "/Task " +
           std::to_string(number);
  }
  template <class T>
  T& At(const std::string& path) {
    engine::GameObject* object = Game.GetEngine().GetScene().FindByPath(path);
    EXPECT_NE(object, nullptr) << path;
    return *object->GetComponent<T>();
  }
  float Bar(const std::string& row) {
    return At<engine::RectTransform>(row + "/Progress/Bar/Fill").Scale.X;
  }
  std::string ProgressText(const std::string& row) {
    return At<engine::UIText>(row + "/Progress/Text").Text;
  }
  engine::Rect Placed(const std::string& path) {
    engine::CanvasPlacement placement;
    EXPECT_TRUE(engine::PlaceOnCanvas(At<engine::RectTransform>(path), placement)) << path;
    return placement.Bounds();
  }
  size_t RowsUnder(const std::string& list) {
    return Game.GetEngine().GetScene().FindByPath(kPage + "/Dossier/" + list)->Children().size();
  }

  GameFixture Game;
  MissionIO* Mission = nullptr;
};

TEST_F(MissionPageTest, BarsAndNumbersShowWhatTheMissionHolds) {
  ASSERT_NE(Mission, nullptr);
  Mission->MainTaskList = {
      Quantity(ResourceType::Wheat, 10, true), Quantity(ResourceType::Oil, 4, true),
      Quantity(ResourceType::Saffron, 10, false), Quantity(ResourceType::Car, 3, true)};
  Held(ResourceType::Wheat).Count = 4;
  Held(ResourceType::Oil).Count = 10;
  // Only accepted trades count towards a task to send out.
  Gave(ResourceType::Saffron, 3, true);
  Gave(ResourceType::Oil, 6, true);
  Gave(ResourceType::Saffron, 2, true);
  Gave(ResourceType::Saffron, 5, false);
  // 250 of the 500 the value task needs: Rial priced at 1 for this mission.
  Mission->SideTaskList = {Value({ResourceType::Rial}, 500)};
  Held(ResourceType::Rial).Count = 250;
  Held(ResourceType::Rial).OverrideBuySellValues = true;
  Held(ResourceType::Rial).BuyValue = 1;
  Open();

  struct Case {
    std::string Row;
    float Bar;
    std::string Text;
  };
  for (const Case& c : {Case{Row(true, 1), 0.4f, "۴ از ۱۰"},
                        // More than the target is written as held, the bar stays full.
                        Case{Row(true, 2), 1.0f, "۱۰ از ۴"}, Case{Row(true, 3), 0.5f, "۵ از ۱۰"},
                        Case{Row(true, 4), 0.0f, "۰ از ۳"},
                        // A value task moves its bar only.
                        Case{Row(false, 1), 0.5f, ""}}) {
    SCOPED_TRACE(c.Row);
    EXPECT_FLOAT_EQ(Bar(c.Row), c.Bar);
    EXPECT_EQ(ProgressText(c.Row), c.Text);
  }
  // The count badge belongs to quantity tasks.
  EXPECT_TRUE(Game.ShowingPath(Row(true, 1) + "/Icon/Count"));
  EXPECT_EQ(At<engine::UIText>(Row(true, 1) + "/Icon/Count/Label").Text, "۱۰");
  EXPECT_EQ(At<engine::UIImage>(Row(true, 1) + "/Icon").Sprite, "resources/Wheat");
  EXPECT_FALSE(Game.ShowingPath(Row(false, 1) + "/Icon/Count"));
  EXPECT_FALSE(Mission->MainTaskList[0].IsSideTask);
  EXPECT_TRUE(Mission->SideTaskList[0].IsSideTask);

  // Opened again after more came in: the same rows, their bars moved.
  Held(ResourceType::Wheat).Count = 15;
  Open();
  EXPECT_EQ(RowsUnder("Main Tasks"), 4u);
  EXPECT_EQ(RowsUnder("Side Tasks"), 1u);
  EXPECT_FLOAT_EQ(Bar(Row(true, 1)), 1.0f);
  EXPECT_EQ(ProgressText(Row(true, 1)), "۱۵ از ۱۰");
}

// The navigation asks the page to fill itself before the curtain shows it; the page copes with
// being told while hidden or while showing, and with being told twice.
class MissionPageOpeningTest : public MissionPageTest,
                               public ::testing::WithParamInterface<bool> {};

TEST_P(MissionPageOpeningTest, RowsAreDrawnOnce) {
  ASSERT_NE(Mission, nullptr);
  Held(ResourceType::Wheat).Count = 6;
  Open(GetParam());
  Open(GetParam());
  // The fixture's mission: two main tasks and one side task, under their own headings.
  EXPECT_EQ(RowsUnder("Main Tasks"), 2u);
  EXPECT_EQ(RowsUnder("Side Tasks"), 1u);
  EXPECT_EQ(At<engine::UIText>(Row(true, 1) + "/Title").Text, "import wheat");
  EXPECT_EQ(At<engine::UIText>(Row(false, 1) + "/Title").Text, "hold cars");
  EXPECT_EQ(ProgressText(Row(true, 1)), "۶ از ۳۰");
  EXPECT_EQ(At<engine::UIText>(kPage + "/Dossier/Head/Summary").Text,
            Mission->MissionData->MissionShortDescription);
}

INSTANTIATE_TEST_SUITE_P(WhileHiddenOrShowing, MissionPageOpeningTest, ::testing::Bool());

TEST_F(MissionPageTest, AHiddenPageCatchesUpWhenItShowsAgain) {
  ASSERT_NE(Mission, nullptr);
  Open();
  PageObject().SetActive(false);
  // Completed and traded while the player was on another page.
  Held(ResourceType::Wheat).Count = 30;
  Game.ChannelOf<RequestToAccomplishTaskChannelSO>("TaskAccomplishRequest")
      .RiseEvent(&Mission->MainTaskList[0]);
  Gave(ResourceType::Saffron, 2, true);
  Open();
  EXPECT_TRUE(Game.ShowingPath(Row(true, 1) + "/Check/Done"));
  // The strike crosses the title's text, which is narrower than its box.
  float strike = Placed(Row(true, 1) + "/Title/Strike").Width;
  EXPECT_GT(strike, 0.0f);
  EXPECT_LT(strike, Placed(Row(true, 1) + "/Title").Width);
  EXPECT_EQ(ProgressText(Row(true, 2)), "۲ از ۴");
}

TEST_F(MissionPageTest, SevenRowsFitTheDossierAndLeaveTheBackButtonsCornerFree) {
  ASSERT_NE(Mission, nullptr);
  Tasks wordy = Value({ResourceType::Cellphone, ResourceType::ElectricalGoods}, 3000);
  wordy.TaskTitle =
      "ارزش کالاهای فناوری انبار (تلفن همراه، لوازم برقی و تراشه) را پیش از پایان مأموریت به "
      "۳٬۰۰۰ برسانید";
  Mission->MainTaskList.assign(4, wordy);
  Mission->SideTaskList.assign(3, Quantity(ResourceType::Wheat, 100, true));
  Open();
  engine::Rect dossier = Placed(kPage + "/Dossier");
  auto inside = [](const engine::Rect& inner, const engine::Rect& outer) {
    return inner.X >= outer.X && inner.Y >= outer.Y &&
           inner.X + inner.Width <= outer.X + outer.Width &&
           inner.Y + inner.Height <= outer.Y + outer.Height;
  };
  std::vector<std::string> placed = {kPage + "/Dossier/Hint"};
  for (int i = 1; i <= 4; ++i) placed.push_back(Row(true, i));
  for (int i = 1; i <= 3; ++i) placed.push_back(Row(false, i));
  for (const std::string& path : placed) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(inside(Placed(path), dossier));
  }
  // A long title wraps inside its own box.
  auto& title = At<engine::UIText>(Row(true, 4) + "/Title");
  engine::Rect box = Placed(Row(true, 4) + "/Title");
  auto ink = Game.InkRows(title);
  ASSERT_TRUE(ink.has_value());
  EXPECT_GE(ink->first, box.Y);
  EXPECT_LE(ink->second, box.Y + box.Height);
  // The office overlay's back button sits in the top left corner of the canvas.
  EXPECT_GE(dossier.X, 240.0f);
  EXPECT_FALSE(Game.GetEngine().GetScene().FindByPath(kPage + "/Fail Box")->ActiveSelf());
}

TEST_F(MissionPageTest, HandingInATaskFromItsButton) {
  ASSERT_NE(Mission, nullptr);
  Mission->MainTaskList = {Quantity(ResourceType::Wheat, 10, true),
                           Quantity(ResourceType::Oil, 2, true)};
  Held(ResourceType::Wheat).Count = 4;
  Open();
  const std::string wheat = Row(true, 1);
  int requests = 0;
  engine::Subscription watch =
      Game.ChannelOf<RequestToAccomplishTaskChannelSO>("TaskAccomplishRequest")
          .OnRaise.Add([&](Tasks* task) {
            ++requests;
            EXPECT_EQ(task, &Mission->MainTaskList[0]);
          });

  // Not enough yet: the box says so for a second and the row stays as it was.
  ASSERT_TRUE(Game.Tap(wheat + "/Hand In"));
  EXPECT_EQ(requests, 1);
  EXPECT_TRUE(Game.ShowingPath(kPage + "/Fail Box"));
  Game.Frames(50);
  EXPECT_TRUE(Game.ShowingPath(kPage + "/Fail Box"));
  Game.Frames(12);
  EXPECT_FALSE(Game.ShowingPath(kPage + "/Fail Box"));
  EXPECT_FALSE(Mission->MainTaskList[0].IsDone);
  EXPECT_FALSE(Game.ShowingPath(wheat + "/Check/Done"));
  EXPECT_FALSE(Game.ShowingPath(wheat + "/Title/Strike"));
  EXPECT_TRUE(At<engine::UIButton>(wheat + "/Hand In").Interactable);
  EXPECT_FLOAT_EQ(Bar(wheat), 0.4f);
  EXPECT_EQ(ProgressText(wheat), "۴ از ۱۰");

  Held(ResourceType::Wheat).Count = 12;
  ASSERT_TRUE(Game.Tap(wheat + "/Hand In"));
  EXPECT_TRUE(Mission->MainTaskList[0].IsDone);
  EXPECT_EQ(Held(ResourceType::Wheat).Count, 2);
  EXPECT_FALSE(Game.ShowingPath(kPage + "/Fail Box"));
  for (const char* mark : {"/Check/Done", "/Title/Strike", "/Check/Sparkle"}) {
    SCOPED_TRACE(mark);
    EXPECT_TRUE(Game.ShowingPath(wheat + mark));
  }
  auto& button = At<engine::UIButton>(wheat + "/Hand In");
  EXPECT_FALSE(button.Interactable);
  EXPECT_EQ(At<engine::UIImage>(wheat + "/Hand In").Tint, (engine::Color{128, 128, 128, 128}));
  // Greyed exactly so: its state colour adds nothing.
  Game.Frames(1);
  EXPECT_EQ(At<engine::UIImage>(wheat + "/Hand In").DrawnColor(),
            (engine::Color{128, 128, 128, 128}));
  // The other row is untouched by the update.
  EXPECT_TRUE(At<engine::UIButton>(Row(true, 2) + "/Hand In").Interactable);

  // A done row's button does nothing.
  ASSERT_TRUE(Game.Tap(wheat + "/Hand In"));
  button.Press();
  EXPECT_EQ(requests, 2);
  EXPECT_EQ(Held(ResourceType::Wheat).Count, 2);
}

// The effect row of the question scenes, made from its template.
class EffectorItemTest : public ::testing::Test {
 protected:
  EffectorItem& Make() {
    engine::Scene& scene = Game.GetEngine().GetScene();
    const auto* row =
        Game.GetEngine().Assets().Find<engine::ObjectTemplate>("template.effector_item");
    EXPECT_NE(row, nullptr);
    engine::GameObject& made = scene.Instantiate(*row, scene.FindByPath("Canvas"));
    Game.Frames(1);
    return *made.GetComponent<EffectorItem>();
  }
  engine::UIText& Label(EffectorItem& item, const char* path) {
    return *item.GetGameObject().FindChild(path)->GetComponent<engine::UIText>();
  }
  GameFixture Game;
};

TEST_F(EffectorItemTest, AFriendshipRowShowsTheLevelAndTheChange) {
  struct Case {
    float Friendship, Change;
    std::string Percent, ChangeText;
    bool Negative;
  };
  for (const Case& c :
       {Case{0.5f, -0.1f, "۵۰٪", "\u200E−۱۰٪", true}, Case{0.29f, 0.07f, "۲۹٪", "\u200E+۷٪", false},
        // Friendship is kept within 0..1 before it is shown.
        Case{1.4f, 0.0f, "۱۰۰٪", "۰٪", false}}) {
    SCOPED_TRACE(c.Percent);
    Game.Prefs().SetFloat(FriendshipKey(Country::Turkey), c.Friendship);
    EffectorItem& item = Make();
    item.InitItem({Country::Turkey, c.Change});
    EXPECT_EQ(Label(item, "Percent").Text, c.Percent);
    EXPECT_EQ(Label(item, "Bar/Change").Text, c.ChangeText);
    EXPECT_EQ(Label(item, "Bar/Change").Tint,
              c.Negative ? item.ItemChange_NegativeColor : item.ItemChange_PositiveColor);
    EXPECT_EQ(Label(item, "Name").Text, "ترکیه");
    EXPECT_EQ(item.ItemIcon->Sprite, "flags/Turkey");
    float level = std::min(c.Friendship, 1.0f);
    auto* top = item.Progressbar_Top->GetGameObject().GetComponent<engine::RectTransform>();
    EXPECT_NEAR(top->Scale.Y, level * 0.99f + 0.01f, 1e-5);
    // The change stands beside the bar's top.
    auto* change = item.ItemChange->GetGameObject().GetComponent<engine::RectTransform>();
    EXPECT_NEAR(change->AnchorMin.Y, 1.0f - level, 1e-5);
  }
  // Half way between the two bar colours.
  Game.Prefs().SetFloat(FriendshipKey(Country::Turkey), 0.5f);
  EffectorItem& item = Make();
  item.ProgressColor_VeryBad = {200, 0, 0, 255};
  item.ProgressColor_VeryGood = {0, 100, 0, 255};
  item.InitItem({Country::Turkey, 0.1f});
  EXPECT_EQ(item.Progressbar_Top->Tint, (engine::Color{100, 50, 0, 255}));
}

TEST_F(EffectorItemTest, APopularityRowShowsThePlayersStanding) {
  Game.Player->Popularity = 62.6f;
  EffectorItem& item = Make();
  item.InitItemPopularity({0.0f, 0.05f});
  EXPECT_EQ(Label(item, "Percent").Text, "۶۳٪");
  EXPECT_EQ(Label(item, "Bar/Change").Text, "\u200E+۵٪");
  EXPECT_EQ(Label(item, "Name").Text, "محبوبیت");
  EXPECT_EQ(item.ItemIcon->Sprite, "resources/Popularity");
  auto* top = item.Progressbar_Top->GetGameObject().GetComponent<engine::RectTransform>();
  EXPECT_NEAR(top->Scale.Y, 0.626f * 0.99f + 0.01f, 1e-5);

  // A change written with its fraction, in the negative colour.
  EffectorItem& falling = Make();
  falling.InitItemPopularity({0.0f, -0.025f});
  EXPECT_EQ(Label(falling, "Bar/Change").Text, "\u200E−۲٫۵٪");
  EXPECT_EQ(Label(falling, "Bar/Change").Tint, falling.ItemChange_NegativeColor);
}

}  // namespace
