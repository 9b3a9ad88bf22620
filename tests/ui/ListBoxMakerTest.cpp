/*
 * Drives a ListBoxMaker with simulated fingers and checks how far its root, bar and mask react and
 * which rows get pressed. In ListScene a touch reaches the list by two ways: PlayerInput raises
 * the touch channels with positions, and the mask's button reports press and release. A list that
 * scrolls keeps its mask over the rows, so it has to pass a short tap on to the row beneath; a
 * short list turns the mask off and the rows are pressed directly. Pointer input takes effect when
 * a frame runs, so tests run frames between the steps. Expected heights follow from rows 2 units
 * apart and 100 pixels per unit.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Channels.h"
#include "core/GameInstance.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/EngineTypes.h"
#include "engine/Log.h"
#include "engine/World2D.h"
#include "engine/ui/EventSystem.h"
#include "ui/ButtonAction.h"
#include "ui/ListBoxMaker.h"
#include "ui/PlayerInput.h"
#include "ui/UITypes.h"

namespace {

// Row components: the list counts ListRow by its exact type, so a WideRow (derived) and an
// OtherRow are not rows of it.
class ListRow : public engine::Component {
  TOLVARIS_COMPONENT(ListRow)
 public:
  // Empty because the row has no fields to reflect; the list only needs its type.
  template <class B>
  static void Reflect(B&) {}
};
class WideRow : public ListRow {
  TOLVARIS_COMPONENT(WideRow)
};
class OtherRow : public engine::Component {
  TOLVARIS_COMPONENT(OtherRow)
 public:
  template <class B>
  static void Reflect(B&) {}
};

constexpr float kListY = 1.0f;  // the list's world height: rows start there
// World height of the bar's lower end: the tests expect its centre at this plus half its current
// height.
constexpr float kBarY = -8.0f;

// A list of world rows under a mask, driven the way the game drives it: touches go through the
// engine's input to the event system (the mask's button) and to PlayerInput's channels. The
// camera shows 100 pixels per unit with world 0 at the screen centre (960, 540).
struct ListScene {
  explicit ListScene(int items, int childOnRow = 1, int defaultChildren = 5) {
    // The list finds its row type by the name in ItemTemplate, so the types are registered before
    // any list is set up.
    engine::RegisterEngineTypes(Game.Types());
    RegisterUiTypes(Game.Types());
    Game.Types().RegisterComponent<ListRow>();
    Game.Types().RegisterComponent<WideRow>();
    Game.Types().RegisterComponent<OtherRow>();
    Game.Service<engine::UIEventSystem>();
    engine::Scene& scene = Game.GetScene();
    scene.CreateObject("Game").AddComponent<GameInstance>();
    engine::GameObject& camera = scene.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<engine::Camera>();

    auto& begin = Game.Assets().Add<TouchChannelSO>("touch.begin");
    auto& move = Game.Assets().Add<TouchChannelSO>("touch.move");
    auto& end = Game.Assets().Add<TouchChannelSO>("touch.end");
    engine::GameObject& input = scene.CreateObject("Input");
    // Inactive until the channels are assigned, so PlayerInput does not start without them.
    input.SetActive(false);
    auto* player = input.AddComponent<PlayerInput>();
    player->FirstTouchBeginEvent = &begin;
    player->FirstTouchMoveEvent = &move;
    player->FirstTouchEndEvent = &end;
    input.SetActive(true);

    engine::GameObject& listObject = scene.CreateObject("List");
    // Stays inactive while rows, mask and settings are filled in; activating it earlier would
    // start a list with nothing to count.
    listObject.SetActive(false);
    listObject.AddComponent<engine::Transform2D>()->LocalPosition = {0, kListY};
    engine::GameObject& root = scene.CreateObject("Root", &listObject);
    RootTransform = root.AddComponent<engine::Transform2D>();
    for (int i = 0; i < items; ++i) AddRow(root, i, childOnRow);

    engine::GameObject& mask = scene.CreateObject("Mask", &listObject);
    // The list stands at height 1, so the mask is centred at -3 and spans x -3..3 and y -9..3. On
    // screen that is x 660..1260 from y 240 downwards, which holds the points where the tests
    // press.
    mask.AddComponent<engine::Transform2D>()->LocalPosition = {0, -4};
    MaskCollider = mask.AddComponent<engine::BoxCollider2D>();
    MaskCollider->Size = {6, 12};
    // Above the rows, which keep the default order, so while the mask is enabled it takes the
    // touch first.
    MaskCollider->SortingOrder = 10;
    MaskButton = mask.AddComponent<ButtonAction>();

    engine::GameObject& bar = scene.CreateObject("Bar");
    Bar = bar.AddComponent<engine::Transform2D>();
    Bar->LocalPosition = {3, kBarY};

    List = listObject.AddComponent<ListBoxMaker>();
    List->Mask = MaskCollider;
    List->Root = RootTransform;
    List->ClickBlocker = Bar;
    List->ItemTemplate = "ListRow";
    List->ChildOnRow = childOnRow;
    List->DefaultChildrenSize = defaultChildren;
    List->TouchBeginEvent = &begin;
    List->TouchMoveEvent = &move;
    List->TouchEndEvent = &end;
    MaskButton->OnButtonPressed.AddAction(*List, "Button_ScrollPressed");
    MaskButton->OnButtonReleased.AddAction(*List, "Button_ScrollReleased");
    // From here the list starts by itself: the tests read IsScroolable right after construction,
    // without calling Initialize first.
    listObject.SetActive(true);
    Game.RunFrames(1);
  }

  // Row i sits ItemSize below row i-1 (items of one row side by side); each is a button.
  void AddRow(engine::GameObject& root, int index, int childOnRow) {
    engine::GameObject& row = Game.GetScene().CreateObject("Row" + std::to_string(index), &root);
    const int column = index % childOnRow;
    // The items of one row share 4 units. With three a row each is 1.33 wide and they are centred
    // at about -1.33, 0 and 1.33.
    const float width = 4.0f / childOnRow;
    row.AddComponent<engine::Transform2D>()->LocalPosition = {
        -2.0f + width * (column + 0.5f), -2.0f * static_cast<float>(index / childOnRow)};
    row.AddComponent<engine::BoxCollider2D>()->Size = {width, 1.8f};
    row.AddComponent<ListRow>();
    auto* button = row.AddComponent<ButtonAction>();
    RowPresses.push_back(0);
    // Counts a press whether it came from the event system or was forwarded by the list. The
    // listener keeps a pointer to this scene, so the scene must not be moved or copied.
    button->OnButtonPressed.AddListener([this, index] { ++RowPresses[index]; });
    RowButtons.push_back(button);
  }

  float RootY() const { return RootTransform->WorldPosition().Y; }
  // Screen height of row i's centre while the list rests.
  static float RowScreenY(int row) { return 540.0f - (kListY - 2.0f * row) * 100.0f; }

  // A finger pressed at `from`, moved to `to` and lifted there, a frame each.
  void Swipe(engine::Vector2 from, engine::Vector2 to) {
    engine::Input& input = Game.GetInput();
    input.PointerDown(0, from);
    Game.RunFrames(1);
    input.PointerMove(0, to);
    Game.RunFrames(1);
    input.PointerUp(0, to);
    Game.RunFrames(1);
  }

  engine::Engine Game;
  // The pointers below are borrowed from objects in the engine's scene and hold only as long as
  // Game lives.
  ListBoxMaker* List = nullptr;
  engine::Transform2D* RootTransform = nullptr;
  engine::Transform2D* Bar = nullptr;
  engine::BoxCollider2D* MaskCollider = nullptr;
  ButtonAction* MaskButton = nullptr;
  std::vector<ButtonAction*> RowButtons;
  std::vector<int> RowPresses;
};

TEST(ListBoxMakerTest, RowsBeyondTheVisibleOnesMakeTheListScroll) {
  struct Case {
    int Items, ChildOnRow, DefaultChildren;
    bool Scrolls;
    int ChildToScroll;
  };
  const Case cases[] = {
      {5, 1, 5, false, 0},  // exactly the visible rows
      {6, 1, 5, true, 1},   // one row more scrolls by one ItemSize
      {7, 3, 2, true, 1},   // 7 items, 3 a row: 3 rows
      {7, 3, 3, false, 0},  // the same 3 rows all visible
      {9, 3, 2, true, 1},   // 3 full rows
      {10, 3, 2, true, 2},  // a tenth item opens a fourth row
      {1, 1, 5, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Items) + " items, " + std::to_string(c.ChildOnRow) + " a row, " +
                 std::to_string(c.DefaultChildren) + " visible");
    ListScene scene(c.Items, c.ChildOnRow, c.DefaultChildren);
    ListBoxMaker& list = *scene.List;
    EXPECT_EQ(list.IsScroolable, c.Scrolls);
    EXPECT_FLOAT_EQ(list.RootBeginPos, kListY);
    // Items are rounded up to whole rows and the visible ones taken off. Ten items at three a row
    // make 4 rows; with 2 visible, 2 remain to scroll, so the root ends at 1 + 2 * 2 = 5.
    EXPECT_FLOAT_EQ(list.RootEndPos, kListY + list.ItemSize * static_cast<float>(c.ChildToScroll));
    // ChildToScroll is compared only for lists that scroll; for the others the end position
    // already shows that nothing moves.
    if (c.Scrolls) {
      EXPECT_EQ(list.ChildToScroll, c.ChildToScroll);
    }
    EXPECT_EQ(scene.MaskCollider->IsEnabled(), c.Scrolls) << "the mask catches touches";
    EXPECT_EQ(scene.Bar->GetGameObject().ActiveSelf(), c.Scrolls) << "the bar shows";
  }
}

TEST(ListBoxMakerTest, CountsOnlyActiveComponentsOfExactlyTheItemType) {
  // Exactly as many rows as are visible, so a single extra one counted by mistake would switch
  // scrolling on.
  ListScene scene(5);
  engine::GameObject& root = scene.RootTransform->GetGameObject();
  // Neither kind is a ListRow, and the hidden row is not counted.
  scene.Game.GetScene().CreateObject("Wide", &root).AddComponent<WideRow>();
  scene.Game.GetScene().CreateObject("Other", &root).AddComponent<OtherRow>();
  engine::GameObject& hidden = scene.Game.GetScene().CreateObject("Hidden", &root);
  hidden.AddComponent<ListRow>();
  hidden.SetActive(false);
  scene.List->Initialize();
  EXPECT_FALSE(scene.List->IsScroolable);

  hidden.SetActive(true);
  scene.List->Initialize();
  EXPECT_TRUE(scene.List->IsScroolable) << "a sixth row once it shows";

  // The same children are counted again under another type: one match is fewer than the five
  // visible, so the end falls back to the start.
  scene.List->ItemTemplate = "WideRow";
  scene.List->Initialize();
  EXPECT_FALSE(scene.List->IsScroolable) << "one WideRow";
  EXPECT_FLOAT_EQ(scene.List->RootEndPos, kListY);
}

TEST(ListBoxMakerTest, AListWithNothingToCountIsLeftAsItWas) {
  // Set up before the scene, so it also catches what is logged while the scene starts.
  engine::CaptureLogSink log;
  ListScene scene(6);
  ASSERT_TRUE(scene.List->IsScroolable);
  scene.List->ItemTemplate = "PlayerInput";  // a component type, but none under the root
  // Zero matches must not be read as a short list, which would switch scrolling off; the earlier
  // result stays.
  scene.List->Initialize();
  EXPECT_TRUE(scene.List->IsScroolable);
  scene.List->ItemTemplate = "ListRo";
  scene.List->Initialize();
  EXPECT_TRUE(scene.List->IsScroolable);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "ItemTemplate 'ListRo'"))
      << "a misspelt type name is reported";
}

TEST(ListBoxMakerTest, ScrollValuePlacesTheRootAndTheBar) {
  ListScene scene(7);  // two rows to scroll
  ListBoxMaker& list = *scene.List;
  struct Step {
    float Value;
    float Clamped;
  };
  for (Step step : {Step{0.5f, 0.5f}, Step{1.0f, 1.0f}, Step{1.5f, 1.0f}, Step{-0.5f, 0.0f}}) {
    SCOPED_TRACE(step.Value);
    list.SetScrolValue(step.Value);
    scene.Game.RunFrames(1);
    EXPECT_FLOAT_EQ(list.ScrollValue, step.Clamped);
    // Two rows of 2 units give a travel of 4, so a value of 0.5 puts the root at 1 + 2 = 3.
    EXPECT_FLOAT_EQ(scene.RootY(), kListY + 4.0f * step.Clamped);
    // The bar grows in a straight line from 0.1 to ClickBlocker_MaxHeight, so it keeps a little
    // height even at value 0.
    const float height = step.Clamped * (list.ClickBlocker_MaxHeight - 0.1f) + 0.1f;
    EXPECT_FLOAT_EQ(scene.Bar->LocalScale.Y, height);
    // Moving the centre up by half the height keeps the lower end in place while the bar grows.
    EXPECT_FLOAT_EQ(scene.Bar->WorldPosition().Y, kBarY + height * 0.5f);
  }
  list.SetScrolValue(0.75f);
  scene.Game.RunFrames(1);
  // Unlike the steps above, the reset is checked without a frame, so it must move the root at
  // once.
  list.ResetSliderValue();
  EXPECT_FLOAT_EQ(list.ScrollValue, 0.0f);
  EXPECT_FLOAT_EQ(scene.RootY(), kListY);
}

TEST(ListBoxMakerTest, AListThatStopsScrollingGoesBackToItsStart) {
  ListScene scene(6);
  scene.List->SetScrolValue(1.0f);
  scene.Game.RunFrames(1);
  ASSERT_FLOAT_EQ(scene.RootY(), kListY + 2.0f);
  // Five rows remain and all fit. Without the move back to the start the rows would stay shifted
  // up by 2 units with no way to scroll them down.
  scene.RowButtons.back()->GetGameObject().SetActive(false);
  scene.List->Initialize();
  EXPECT_FALSE(scene.List->IsScroolable);
  EXPECT_FLOAT_EQ(scene.List->ScrollValue, 0.0f);
  EXPECT_FLOAT_EQ(scene.RootY(), kListY);
}

TEST(ListBoxMakerTest, DraggingPastEitherEndKeepsScrollValueAtItsLimit) {
  ListScene scene(8);  // three rows to scroll
  engine::Input& input = scene.Game.GetInput();
  input.PointerDown(0, {960, 600});
  scene.Game.RunFrames(1);
  ASSERT_TRUE(scene.List->ScroolIsPressed) << "the mask's button reported the press";

  // The value is the finger's travel over the screen height, 270 / 1080 = 0.25, however many rows
  // there are.
  input.PointerMove(0, {960, 600 - 0.25f * 1080});  // a quarter screen up
  scene.Game.RunFrames(1);
  EXPECT_FLOAT_EQ(scene.List->ScrollValue, 0.25f);
  EXPECT_TRUE(scene.List->PlayerIsScrolling);

  // A travel of 2600 pixels would give about 2.4, so the value is held at 1 and the root stops at
  // 1 + 3 * 2 = 7.
  input.PointerMove(0, {960, -2000});  // far above the top
  scene.Game.RunFrames(1);
  EXPECT_FLOAT_EQ(scene.List->ScrollValue, 1.0f);
  EXPECT_FLOAT_EQ(scene.RootY(), kListY + 6.0f);

  input.PointerMove(0, {960, 3000});  // far below the bottom
  scene.Game.RunFrames(1);
  EXPECT_FLOAT_EQ(scene.List->ScrollValue, 0.0f);
  EXPECT_FLOAT_EQ(scene.RootY(), kListY);

  // Lifted back over the mask, so its button sees a release (a click).
  input.PointerUp(0, {960, 600});
  scene.Game.RunFrames(1);
  EXPECT_FLOAT_EQ(scene.List->ScrollValue, 0.0f) << "lifting the finger does not scroll";
  // The finger lifts where it was pressed, at world height -0.6, over row 1 (-1.9..-0.1). Its
  // start and end alone would look like a tap, so the drag in between has to rule that out.
  EXPECT_EQ(scene.RowPresses, std::vector<int>(8, 0)) << "a scroll presses no row";
  EXPECT_TRUE(scene.MaskCollider->IsEnabled());
  // The flags may outlast the release by some frames, so they are checked only after
  // kReleaseFrames more.
  scene.Game.RunFrames(ListBoxMaker::kReleaseFrames);
  EXPECT_FALSE(scene.List->ScroolIsPressed);
  EXPECT_FALSE(scene.List->PlayerIsScrolling);
}

TEST(ListBoxMakerTest, AShortFingerTravelIsATapOnTheRowUnderTheFinger) {
  struct Case {
    const char* Name;
    float Travel;  // pixels, up is negative
    bool Tap;
  };
  // One percent of the 1080-pixel height is 10.8 pixels, so 10 counts as a tap and 22 does not.
  const Case cases[] = {
      {"still", 0.0f, true},
      {"just under 1% down", 10.0f, true},
      {"just under 1% up", -10.0f, true},
      {"2% down", 22.0f, false},
      {"2% up", -22.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ListScene scene(7);
    // Row 1 is centred at 540 + 100 = 640 and reaches 90 pixels either way, so each travel ends on
    // the same row and only the distance decides.
    const float y = ListScene::RowScreenY(1);
    scene.Swipe({960, y}, {960, y + c.Travel});
    std::vector<int> expected(7, 0);
    if (c.Tap) expected[1] = 1;
    EXPECT_EQ(scene.RowPresses, expected);
    // A mask left off would let the next touch press a row instead of starting a scroll.
    EXPECT_TRUE(scene.MaskCollider->IsEnabled()) << "the mask is back over the rows";
  }
}

TEST(ListBoxMakerTest, AForwardedTapTakesTheButtonsOwnPressPath) {
  struct Case {
    const char* Name;
    std::function<void(ButtonAction&)> Setup;
    int Presses;  // by the tap
  };
  const Case cases[] = {
      {"enabled", nullptr, 1},
      {"disabled", [](ButtonAction& button) { button.SetEnabled(false); }, 0},
      {"locked",
       [](ButtonAction& button) {
         button.DelayAfterClick = true;
         button.ForwardedPress();  // starts its one-second lock
       },
       0},
      {"without press actions", [](ButtonAction& button) { button.OnButtonPressed = {}; }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ListScene scene(7);
    ButtonAction& button = *scene.RowButtons[2];
    if (c.Setup) c.Setup(button);
    // Read after the setup, because the locked case has already raised the counter by one.
    const int before = scene.RowPresses[2];
    const float y = ListScene::RowScreenY(2);
    scene.Swipe({960, y}, {960, y});
    EXPECT_EQ(scene.RowPresses[2] - before, c.Presses);
  }
}

TEST(ListBoxMakerTest, ATapBesideEveryRowIsLogged) {
  engine::CaptureLogSink log;
  ListScene scene(7);
  const float y = ListScene::RowScreenY(0);
  // 250 pixels are 2.5 units: past the rows' edge at 2 but within the mask's at 3, so the list
  // gets the tap and finds no row.
  scene.Swipe({960 + 250, y}, {960 + 250, y});  // inside the mask, right of the rows
  EXPECT_TRUE(log.Contains("List -> Scroll trace for finding button return null"));
  EXPECT_EQ(scene.RowPresses, std::vector<int>(7, 0));
}

TEST(ListBoxMakerTest, AShortListLetsPressesThroughToTheRows) {
  ListScene scene(3);
  EXPECT_FALSE(scene.MaskCollider->IsEnabled());
  // With the mask off nothing lies above the rows, so the press reaches row 2 without the list
  // forwarding it.
  scene.Swipe({960, ListScene::RowScreenY(2)}, {960, ListScene::RowScreenY(2)});
  EXPECT_EQ(scene.RowPresses, (std::vector<int>{0, 0, 1})) << "pressed by the event system";

  // A screen that turned the mask on: the first press turns it off again.
  scene.List->ToggleMaskCollision(true);
  scene.Swipe({960, ListScene::RowScreenY(0)}, {960, ListScene::RowScreenY(0)});
  EXPECT_FALSE(scene.MaskCollider->IsEnabled());
  EXPECT_FALSE(scene.List->ScroolIsPressed);
  // Waits out the frames that follow a release, in case the mask were turned on again during them.
  scene.Game.RunFrames(ListBoxMaker::kReleaseFrames);
  EXPECT_FALSE(scene.MaskCollider->IsEnabled()) << "it stays off after the release";
}

TEST(ListBoxMakerTest, WithoutARootInitializeLogsAndStops) {
  engine::CaptureLogSink log;
  ListScene scene(6);
  scene.List->Root = nullptr;
  // Six rows had set this to true. Cleared by hand, it would turn true again if Initialize went on
  // counting after the warning.
  scene.List->IsScroolable = false;
  scene.List->Initialize();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Root is null"));
  EXPECT_FALSE(scene.List->IsScroolable);
}

TEST(ListBoxMakerTest, TouchChannelsAreHeardOnlyWhileEnabled) {
  ListScene scene(7);
  // Puts the list in its pressed state before it is disabled, so an unheard channel is the only
  // reason left for the value to stay 0.
  scene.List->Button_ScrollPressed();
  scene.List->SetEnabled(false);
  scene.List->TouchBeginEvent->RiseEvent({960, 600});
  scene.List->TouchMoveEvent->RiseEvent({960, 0});
  EXPECT_FLOAT_EQ(scene.List->ScrollValue, 0.0f);
  scene.List->SetEnabled(true);
  // The earlier begin was not heard, so the drag starts afresh: 540 of 1080 pixels gives 0.5.
  // Raising the channels directly needs no frame.
  scene.List->TouchBeginEvent->RiseEvent({960, 600});
  scene.List->TouchMoveEvent->RiseEvent({960, 600 - 540});
  EXPECT_FLOAT_EQ(scene.List->ScrollValue, 0.5f);
}

}  // namespace
