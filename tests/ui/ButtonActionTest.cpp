/*
 * Checks when a ButtonAction runs its press, release, disabled-release and drag actions and when
 * it plays the confirm sound. The fixture builds a scene with one world button whose listeners
 * count the actions. A table of cases prepares the button, calls one reaction directly and
 * compares all four counts and the sound. The other tests follow the lock that DelayAfterClick
 * starts, forwarded presses, and touches sent through the engine's event system. Locks and sounds
 * run out as frames are run, so the frame counts are part of what is tested.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "audio/AudioBankSO.h"
#include "audio/AudioController.h"
#include "core/GameInstance.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/World2D.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIGraphics.h"
#include "ui/ButtonAction.h"

namespace {

// A world button at the centre of the screen (2×2 units), the locator, a main camera and an
// audio controller whose effect source tells whether the confirm sound played.
class ButtonActionTest : public testing::Test {
 public:
  ButtonActionTest() {
    engine::Scene& scene = Game.GetScene();
    scene.CreateObject("Game").AddComponent<GameInstance>();
    engine::GameObject& camera = scene.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<engine::Camera>();

    engine::GameObject& audio = scene.CreateObject("Audio");
    // Kept inactive while it is put together, so that the controller first becomes active with its
    // player and its bank already set.
    audio.SetActive(false);
    Fx = audio.AddComponent<engine::AudioSource>();
    auto* controller = audio.AddComponent<AudioController>();
    controller->FXPlayer = Fx;
    auto& bank = Game.Assets().Add<AudioBankSO>("bank");
    auto& click = Game.Assets().Add<engine::AudioClip>("click");
    // About 6 frames at 60 frames a second, short enough for the gate test to wait out.
    click.Length = 0.1f;
    bank.Sfx_ConfirmButtonClick = &click;
    controller->AudioBank = &bank;
    audio.SetActive(true);

    engine::GameObject& object = scene.CreateObject("Button");
    object.AddComponent<engine::Transform2D>();
    object.AddComponent<engine::BoxCollider2D>()->Size = {2, 2};
    Button = object.AddComponent<ButtonAction>();
    Button->PlayConfirmSFXOnClick = true;
    Button->OnButtonPressed.AddListener([this] { ++Pressed; });
    Button->OnButtonReleased.AddListener([this] { ++Released; });
    Button->OnDisabledButtonReleased.AddListener([this] { ++DisabledReleased; });
    Button->OnButtonDraged.AddListener([this] { ++Dragged; });
    Game.RunFrames(1);
  }

  // An interface image over the whole screen; its canvas brings the event system.
  void CoverWithInterface() {
    engine::GameObject& canvas = Game.GetScene().CreateObject("Canvas");
    canvas.AddComponent<engine::RectTransform>()->Fill();
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& cover = Game.GetScene().CreateObject("Cover", &canvas);
    cover.AddComponent<engine::RectTransform>()->Fill();
    cover.AddComponent<engine::UIImage>();
  }

  // All four counts in one string, so that one comparison also shows which actions stayed silent:
  // a press followed by a drag reads 1/0/0/1.
  std::string Counts() const {
    return std::to_string(Pressed) + "/" + std::to_string(Released) + "/" +
           std::to_string(DisabledReleased) + "/" + std::to_string(Dragged);
  }

  engine::Engine Game;
  ButtonAction* Button = nullptr;
  engine::AudioSource* Fx = nullptr;
  int Pressed = 0;
  int Released = 0;
  int DisabledReleased = 0;
  int Dragged = 0;
};

enum class Reaction { Press, Release, Drag };

// One row of the gate table. Setup may be empty; it receives the fixture as well as the button,
// because some rows need to cover the screen first.
struct GateCase {
  const char* Name;
  std::function<void(ButtonActionTest&, ButtonAction&)> Setup;
  Reaction Act;
  const char* Counts;  // pressed/released/disabled released/dragged
  bool Sound;
};

// GoogleTest finds this through the argument's namespace and prints the case's name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const GateCase& c, std::ostream* out) {
  *out << c.Name;
}

class ButtonActionGateTest : public ButtonActionTest,
                             public testing::WithParamInterface<GateCase> {};

// Calls the button's methods directly, without pointer events, so what stops a reaction here is
// the button's own test and not the event system.
TEST_P(ButtonActionGateTest, RunsTheReactionsActionsOnlyWhenItsTestsPass) {
  const GateCase& c = GetParam();
  // Calling an empty std::function would throw, and rows without preparation pass nullptr.
  if (c.Setup) c.Setup(*this, *Button);
  // Ten frames are about 0.17 seconds: longer than the 0.1 second clip, well short of the
  // one-second lock.
  Game.RunFrames(10);  // sounds of the setup are over; a lock it started still runs
  ASSERT_FALSE(Fx->IsPlaying());
  // A setup may already have run actions, as the locked release does, and those must not count.
  Pressed = Released = DisabledReleased = Dragged = 0;

  switch (c.Act) {
    case Reaction::Press:
      Button->ButtonPressed();
      break;
    case Reaction::Release:
      Button->ButtonReleased();
      break;
    case Reaction::Drag:
      Button->ButtonDragged();
      break;
  }
  EXPECT_EQ(Counts(), c.Counts);
  // No frame has run since the call, so the sound must start within the call itself.
  EXPECT_EQ(Fx->IsPlaying(), c.Sound) << "confirm sound";
}

void Disable(ButtonActionTest&, ButtonAction& button) {
  button.SetEnabled(false);
}

// The sound goes with press, release and disabled-release actions that really run. A drag is
// silent even when its action runs, and a press without listeners makes no sound although nothing
// else blocks it.
const GateCase kGateCases[] = {
    {"Press", nullptr, Reaction::Press, "1/0/0/0", true},
    {"PressWhileDisabled", Disable, Reaction::Press, "0/0/0/0", false},
    {"PressOverAnInterfaceGraphic",
     [](ButtonActionTest& test, ButtonAction&) { test.CoverWithInterface(); }, Reaction::Press,
     "0/0/0/0", false},
    {"PressWhenTheLocatorSeesTheInterface",
     [](ButtonActionTest&, ButtonAction& button) {
       // Answers true for any point, so the press is blocked with no interface graphic in the
       // scene; the row above covers the case with a real one.
       button.GetEngine().GetInput().InterfaceRaycaster = [](engine::Vector2) { return true; };
     },
     Reaction::Press, "0/0/0/0", false},
    {"PressWithoutActions",
     [](ButtonActionTest&, ButtonAction& button) { button.OnButtonPressed.ClearListeners(); },
     Reaction::Press, "0/0/0/0", false},
    {"PressWithoutSound",
     [](ButtonActionTest&, ButtonAction& button) { button.PlayConfirmSFXOnClick = false; },
     Reaction::Press, "1/0/0/0", false},
    {"Release", nullptr, Reaction::Release, "0/1/0/0", true},
    {"ReleaseOverAnInterfaceGraphic",
     [](ButtonActionTest& test, ButtonAction&) { test.CoverWithInterface(); }, Reaction::Release,
     "0/0/0/0", false},
    {"ReleaseWhileDisabled", Disable, Reaction::Release, "0/0/0/0", false},
    {"ReleaseWhileDisabledCallingOnDisable",
     [](ButtonActionTest&, ButtonAction& button) {
       // With CallFunctionOnDisable set, a release on a disabled button runs
       // OnDisabledButtonReleased in place of OnButtonReleased, hence 0/0/1/0.
       button.SetEnabled(false);
       button.CallFunctionOnDisable = true;
     },
     Reaction::Release, "0/0/1/0", true},
    {"ReleaseWhileDisabledAndLocked",
     [](ButtonActionTest&, ButtonAction& button) {
       // The release in this setup runs its action and starts the lock; the runner then clears the
       // count, and the release under test falls within the lock. DelayAfterClick is not set here,
       // so the lock does not come from that option.
       button.SetEnabled(false);
       button.CallFunctionOnDisable = true;
       button.ButtonReleased();  // a disabled release always starts the lock
     },
     Reaction::Release, "0/0/0/0", false},
    {"ReleaseWhileDisabledOverTheInterface",
     [](ButtonActionTest& test, ButtonAction& button) {
       button.SetEnabled(false);
       button.CallFunctionOnDisable = true;
       test.CoverWithInterface();
     },
     Reaction::Release, "0/0/0/0", false},
    {"Drag", nullptr, Reaction::Drag, "0/0/0/1", false},
    {"DragWhileDisabled", Disable, Reaction::Drag, "0/0/0/0", false},
};

INSTANTIATE_TEST_SUITE_P(ButtonActionGates, ButtonActionGateTest, testing::ValuesIn(kGateCases),
                         [](const testing::TestParamInfo<GateCase>& info) {
                           // GoogleTest requires these names to be unique and made of letters,
                           // digits or underscores, so the Name of a new row has to follow that.
                           return std::string(info.param.Name);
                         });

TEST_F(ButtonActionTest, DelayAfterClickIgnoresASecondPressWithinOneSecond) {
  Button->DelayAfterClick = true;
  Button->ButtonPressed();
  EXPECT_TRUE(Button->IsLocked());
  // Half a second, the middle of the lock. The 32 frames further down bring the total to 62, just
  // past the 60 of a full second.
  Game.RunFrames(30);
  Button->ButtonPressed();
  Button->ButtonReleased();
  EXPECT_EQ(Counts(), "1/0/0/0") << "the lock holds for presses and releases alike";
  Game.RunFrames(32);
  EXPECT_FALSE(Button->IsLocked());
  // The handle must be cleared when the lock runs out, beyond the coroutine merely having
  // finished.
  EXPECT_FALSE(Button->ReactiveButtonCoroutine.IsSet()) << "the ended lock is forgotten";
  Button->ButtonPressed();
  EXPECT_EQ(Pressed, 2);
}

// Both presses come in the same frame and still count, since DelayAfterClick is off unless a test
// sets it.
TEST_F(ButtonActionTest, WithoutDelayAfterClickEveryPressRuns) {
  Button->ButtonPressed();
  Button->ButtonPressed();
  EXPECT_EQ(Pressed, 2);
  EXPECT_FALSE(Button->IsLocked());
}

TEST_F(ButtonActionTest, DisablingStopsAndForgetsTheLock) {
  Button->DelayAfterClick = true;
  Button->ButtonPressed();
  ASSERT_TRUE(Button->IsLocked());
  Button->SetEnabled(false);
  // Looked at before the button is enabled again, so that the clearing is the work of disabling.
  // No frame runs in this test, so a lock that survived would still block the press below.
  EXPECT_FALSE(Button->ReactiveButtonCoroutine.IsSet());
  Button->SetEnabled(true);
  Button->ButtonPressed();
  EXPECT_EQ(Pressed, 2) << "a re-enabled button is not locked";
}

TEST_F(ButtonActionTest, ForwardedPressTakesTheSamePathAsAPress) {
  Button->DelayAfterClick = true;
  Button->ForwardedPress();
  EXPECT_EQ(Pressed, 1);
  EXPECT_TRUE(Fx->IsPlaying());
  Button->ForwardedPress();
  EXPECT_EQ(Pressed, 1) << "the lock stops a forwarded press";
  // Lets the lock of the first forwarded press run out, so that the last check rests on the
  // disabled state and not on the lock.
  Game.RunFrames(62);
  Button->SetEnabled(false);
  Button->ForwardedPress();
  EXPECT_EQ(Pressed, 1) << "a disabled button ignores a forwarded press";
}

// Through the engine's event system: a press and release on the collider.
TEST_F(ButtonActionTest, PointerPressAndReleaseOverTheColliderRunPressAndRelease) {
  Game.Service<engine::UIEventSystem>();
  engine::Input& input = Game.GetInput();
  // The middle of a 1920 by 1080 screen, where the button lies.
  const engine::Vector2 centre{960, 540};
  input.PointerDown(0, centre);
  Game.RunFrames(1);
  EXPECT_EQ(Counts(), "1/0/0/0");
  // Twenty pixels to the side is still over the collider, so the release there counts.
  input.PointerMove(0, {980, 540});
  Game.RunFrames(1);
  EXPECT_EQ(Counts(), "1/0/0/1") << "moving the finger drags the button";
  input.PointerUp(0, {980, 540});
  Game.RunFrames(1);
  EXPECT_EQ(Counts(), "1/1/0/1") << "released over the collider: a click";

  input.PointerDown(0, centre);
  Game.RunFrames(1);
  // Far from the button, and reached with no move in between: the second press raises the first
  // count to 2, while releases and drags stay at 1.
  input.PointerUp(0, {1500, 100});
  Game.RunFrames(1);
  EXPECT_EQ(Counts(), "2/1/0/1") << "released elsewhere: no release actions";
}

// A disabled button hears a real release only when it is authored to explain itself.
TEST_F(ButtonActionTest, ATouchReleasedOnADisabledButtonRunsOnlyItsDisabledActions) {
  Game.Service<engine::UIEventSystem>();
  engine::Input& input = Game.GetInput();
  const engine::Vector2 centre{960, 540};
  Button->SetEnabled(false);
  // The first pass must add nothing and the second exactly one disabled release, so the total is
  // 0/0/1/0; were the flag ignored, the third count would be 0 or 2.
  for (bool explains : {false, true}) {
    Button->CallFunctionOnDisable = explains;
    input.PointerDown(0, centre);
    input.PointerUp(0, centre);
    Game.RunFrames(2);
    // At 60 frames a second this is just over the one-second lock, so a lock from the first pass
    // could not swallow the release of the second.
    Game.RunFrames(61);  // past any lock
  }
  EXPECT_EQ(Counts(), "0/0/1/0");
}

}  // namespace
