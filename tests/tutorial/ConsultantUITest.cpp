/*
 * Drives the consultant's notice boxes in the game's own scene and checks what the player sees and
 * what the rest of the game hears. A notice opens through ShowAdvice or ShowAdvice_Nobleman and
 * ends by a tap, by ButtonClose or by a newer notice that takes its place; the player's close
 * raises the exit channel, a replacement does not. Results are read from the channels' raise
 * counts, the fixture's log of calls and the scene's objects. Clips move on as Game.Frames runs
 * the simulated clock, so a test has to run enough frames before it looks at the outcome.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/QuitRequest.h"
#include "engine/Scene.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphics.h"
#include "support/GameFixture.h"
#include "tutorial/ConsultantUI.h"

namespace {

using namespace testing_support;

// The consultant's notices on the scene's own screen: opened by the game's callers, closed by
// the player's taps on the boxes, on the simulated clock.
class ConsultantUITest : public ::testing::Test {
 protected:
  static constexpr const char* kSmall = "Canvas/Consultant/Small";
  static constexpr const char* kMedium = "Canvas/Consultant/Medium";
  static constexpr const char* kBig = "Canvas/Consultant/Big";
  // Written exactly as the fixture logs the calls: Count() compares whole strings, so a change in
  // the log's format would make it return 0.
  static constexpr const char* kCloseSound = "Audio:PlayFXOnShot(audio.SFX_CloseConsultant)";
  static constexpr const char* kOpenSound = "Audio:PlayFXOnShot(audio.SFX_OpenConsultant)";

  ConsultantUITest() : Game(ScreenKind::RealScreens) {
    // RaiseCount keeps growing during a test, so the tests note its value first and check the
    // difference.
    Exit = &Game.Channel("ConsultantExit");
    Open = &Game.Channel("ConsultantOpen");
  }

  // Searches the scene anew on each call and dereferences the result at once, so the scene must
  // hold a ConsultantUI.
  ConsultantUI& Consultant() {
    return *Game.GetEngine().GetScene().FindObjectOfType<ConsultantUI>(true);
  }
  // Opens a notice and lets its opening clip run to its end.
  void Show(NotificationType type, const std::string& text) {
    // The 0 is the place on the small notice's track. Forty frames are also what the tests give a
    // notice that is replaced, for its closing and the next one's opening together.
    Consultant().ShowAdvice(type, text, 0.0f, nullptr);
    Game.Frames(40);
  }
  size_t Count(const std::string& call) const {
    return static_cast<size_t>(std::count(Game.Calls.begin(), Game.Calls.end(), call));
  }
  std::string AvatarSprite() { return Consultant().MediumNotif_Avatar->Sprite; }

  GameFixture Game;
  VoidChannelSO* Exit = nullptr;
  VoidChannelSO* Open = nullptr;
};

TEST_F(ConsultantUITest, ANewNoticeWaitsForTheClosingClipOfTheOneShowingAndRaisesNoExit) {
  struct Case {
    NotificationType First, Second;
    const char* FirstPath;
    const char* SecondPath;
  };
  // Three cases move from one box to another; in the last, the medium box has to close and then
  // open again for its own successor.
  for (const Case& c :
       {Case{NotificationType::MediumNotification, NotificationType::BigNotification, kMedium,
             kBig},
        Case{NotificationType::SmallNotification, NotificationType::MediumNotification, kSmall,
             kMedium},
        Case{NotificationType::BigNotification, NotificationType::SmallNotification, kBig, kSmall},
        Case{NotificationType::MediumNotification, NotificationType::MediumNotification, kMedium,
             kMedium}}) {
    SCOPED_TRACE(std::string(c.FirstPath) + " then " + c.SecondPath);
    Show(c.First, "نخست");
    ASSERT_TRUE(Game.ShowingPath(c.FirstPath));
    // Read once the first notice is fully open, so its own opening is already part of the
    // baseline.
    const uint64_t exits = Exit->RaiseCount;
    const uint64_t opens = Open->RaiseCount;
    engine::Animator& first =
        *Game.GetEngine().GetScene().FindByPath(c.FirstPath)->GetComponent<engine::Animator>();

    Consultant().ShowAdvice(c.Second, "دوم", 0.0f, nullptr);
    // Three frames are enough for the close to begin and too few for its clip to end.
    Game.Frames(3);
    // The first box plays its closing clip; the second has not opened yet.
    EXPECT_TRUE(Consultant().IsClosing);
    EXPECT_TRUE(first.CurrentStateName().ends_with("_Close")) << first.CurrentStateName();
    EXPECT_TRUE(Game.ShowingPath(c.FirstPath));
    EXPECT_EQ(Open->RaiseCount, opens);

    Game.Frames(40);
    EXPECT_FALSE(Consultant().IsClosing);
    EXPECT_TRUE(Game.ShowingPath(c.SecondPath));
    // With the same box on both sides, it must be showing now, as just checked.
    if (std::string(c.FirstPath) != c.SecondPath) {
      EXPECT_FALSE(Game.ShowingPath(c.FirstPath));
    }
    EXPECT_EQ(Open->RaiseCount, opens + 1);
    EXPECT_EQ(Exit->RaiseCount, exits) << "a replaced notice is no exit";

    // Closes the second notice so that the next case starts with none on screen. Any exit raised
    // here does no harm, as the count is read again in each pass.
    Consultant().ButtonClose();
    Game.Frames(40);
  }
}

TEST_F(ConsultantUITest, ThePlayersCloseRaisesTheExitOnceAfterTheClipAndIgnoresTapsMeanwhile) {
  for (const char* path : {kSmall, kMedium, kBig}) {
    SCOPED_TRACE(path);
    // These compare pointers, not text. It works because the loop holds copies of the very
    // constants it is compared with; an equal string from elsewhere could fall through to the big
    // notice.
    const NotificationType type = path == kSmall    ? NotificationType::SmallNotification
                                  : path == kMedium ? NotificationType::MediumNotification
                                                    : NotificationType::BigNotification;
    // Empties the log so that the sound counts of each pass start from 0.
    Game.Calls.clear();
    Show(type, "چند نکته دربارهٔ این صفحه");
    EXPECT_EQ(Count(kOpenSound), 1u);
    const uint64_t exits = Exit->RaiseCount;
    // The big notice's root includes a shade that lets taps through; the part that takes them is
    // its child Box.
    const std::string box = path == kBig ? std::string(kBig) + "/Box" : std::string(path);

    ASSERT_TRUE(Game.Tap(box));
    EXPECT_TRUE(Consultant().IsClosing);
    EXPECT_EQ(Count(kCloseSound), 1u);
    EXPECT_EQ(Exit->RaiseCount, exits) << "not before the clip has run";
    // A second tap while the box closes does nothing: no sound, no second close.
    ASSERT_TRUE(Game.Tap(box));
    EXPECT_EQ(Count(kCloseSound), 1u);

    Game.Frames(30);
    EXPECT_FALSE(Consultant().IsClosing);
    EXPECT_FALSE(Game.ShowingPath(path));
    EXPECT_EQ(Exit->RaiseCount, exits + 1);
    // Had the second tap started another close, its exit would come late; thirty more frames show
    // that the count stays at one above the start.
    Game.Frames(30);
    EXPECT_EQ(Exit->RaiseCount, exits + 1);
  }
}

TEST_F(ConsultantUITest, TheNoblemansFaceIsShownForHisNoticeAndTheConsultantsComesBack) {
  const std::string consultant = Consultant().MediumNotif_ConsultantAvatar;
  const std::string nobleman = Consultant().MediumNotif_NoblemanAvatar;
  // With equal sprites the face checks below would pass without any change of face.
  ASSERT_NE(consultant, nobleman);
  EXPECT_EQ(AvatarSprite(), consultant);

  Consultant().ShowAdvice_Nobleman(
      "جناب وزیر، پیشنهاد من هنوز سر جایش است. این بار سهم بیشتری هم برای کشور در نظر "
      "گرفته‌ام.",
      nullptr);
  Game.Frames(40);
  EXPECT_EQ(AvatarSprite(), nobleman);
  // With TOLVARIS_PICTURES_DIR set the nobleman's notice is photographed for docs/screens/.
  if (const char* pictures = std::getenv("TOLVARIS_PICTURES_DIR"); pictures && *pictures) {
    Game.GetEngine().Service<engine::RenderSystem>().RequestScreenshot(
        std::filesystem::path(pictures) / "consultant-nobleman.png");
    // The screenshot needs a frame to be drawn, and it must come before the tap below starts to
    // close the box.
    Game.Frames(1);
  }
  ASSERT_TRUE(Game.Tap(kMedium));
  Game.Frames(30);
  // The face is put back by the close itself, with no new notice needed to do it.
  EXPECT_EQ(AvatarSprite(), consultant);

  // Replaced by the consultant's own medium notice, the face is his again; replacing the
  // consultant's with the nobleman's puts the nobleman's on after the close has run.
  Consultant().ShowAdvice_Nobleman("یک فرصت دیگر.", nullptr);
  Game.Frames(40);
  Show(NotificationType::MediumNotification, "به کار خودمان برسیم.");
  EXPECT_EQ(AvatarSprite(), consultant);
  // Here the order matters: a face set at the moment of the call would be undone when the
  // consultant's notice finishes closing and resets it.
  Consultant().ShowAdvice_Nobleman("باز هم من.", nullptr);
  Game.Frames(40);
  EXPECT_TRUE(Game.ShowingPath(kMedium));
  EXPECT_EQ(AvatarSprite(), nobleman);
}

TEST_F(ConsultantUITest, TheSmallNoticeSitsOnItsTrackClampedToItsEnds) {
  ConsultantUI& consultant = Consultant();
  const float min = consultant.SmallNotif_MinPos, max = consultant.SmallNotif_MaxPos;
  // If both ends were equal, every case would expect the same place and prove nothing.
  ASSERT_NE(min, max);
  struct Case {
    float Lerp;
    float Y;
  };
  // The last two cases lie outside 0..1 and must stop at the ends: -2 gives min and 3 gives max.
  // Each pass replaces the small notice still showing from the one before.
  for (const Case& c : {Case{0.0f, min}, Case{0.5f, (min + max) / 2}, Case{1.0f, max},
                        Case{-2.0f, min}, Case{3.0f, max}}) {
    SCOPED_TRACE(c.Lerp);
    consultant.ShowAdvice(NotificationType::SmallNotification, "یک نکتهٔ کوتاه", c.Lerp, nullptr);
    Game.Frames(40);
    ASSERT_TRUE(Game.ShowingPath(kSmall));
    EXPECT_FLOAT_EQ(
        consultant.SmallNotifGroup->GetComponent<engine::RectTransform>()->AnchoredPosition.Y, c.Y);
    // The value is kept as it was given, so -2 stays -2 here; the clamping applies to the position
    // alone.
    EXPECT_FLOAT_EQ(consultant.SmallNotif_PosLerp, c.Lerp);
  }
  // On the design's default track, the middle is at -1.
  ConsultantUI defaults;
  // This object is not the scene's, so it has the class's own ends for the track; a middle of -1
  // means that they add up to -2.
  EXPECT_FLOAT_EQ(defaults.SmallNotifPositionFor(0.5f), -1.0f);
}

TEST_F(ConsultantUITest, TapsAroundANoticeReachThePageBelow) {
  // Only the boxes take taps: the consultant's root and the big notice's shade let them pass.
  Show(NotificationType::MediumNotification, "یک نکته");
  engine::GameObject* root = Game.GetEngine().GetScene().FindByPath("Canvas/Consultant");
  ASSERT_NE(root, nullptr);
  std::vector<engine::UIImage*> images;
  root->GetComponentsInChildren(images, true);
  // Without images the loop would check nothing and the test would pass.
  ASSERT_FALSE(images.empty());
  for (engine::UIImage* image : images) {
    const std::string& name = image->GetGameObject().Name();
    // An image that is no raycast target lets taps through and may have any name. One that takes
    // taps must be on this list, so a new button in a notice has to be added here.
    if (image->RaycastTarget) {
      EXPECT_TRUE(name == "Small" || name == "Medium" || name == "Box" || name == "Continue" ||
                  name == "Quit")
          << name << " takes taps";
    }
  }
}

TEST_F(ConsultantUITest, TheQuitButtonShowsOnRequestAndQuitsTheGame) {
  EXPECT_FALSE(Game.ShowingPath("Canvas/Consultant/Big/Box/Buttons/Quit"));
  Consultant().ToggleQuitButtonActivation(true);
  Show(NotificationType::BigNotification, "کمی استراحت کنید.");
  ASSERT_TRUE(Game.ShowingPath("Canvas/Consultant/Big/Box/Buttons/Quit"));
  // Checked before the tap, so that the request seen afterwards can come from nothing else.
  EXPECT_FALSE(engine::QuitWasRequested(Game.GetEngine()));
  ASSERT_TRUE(Game.Tap("Canvas/Consultant/Big/Box/Buttons/Quit"));
  EXPECT_TRUE(engine::QuitWasRequested(Game.GetEngine()));
  EXPECT_EQ(Game.Analytics->Closed, 1);
  // Takes effect on the open notice at once, with no frame run in between.
  Consultant().ToggleQuitButtonActivation(false);
  EXPECT_FALSE(Game.ShowingPath("Canvas/Consultant/Big/Box/Buttons/Quit"));
}

}  // namespace
