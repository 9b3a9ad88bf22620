/*
 * Drives the scene's own post panel on the simulated clock and checks what it shows after a
 * counted number of frames. A post goes in through the manager's request and is read back from the
 * panel's labels, while a close goes through the TwitterClose channel, raised either by the close
 * button or by the test itself. The order of calls and frames matters: a request is given a frame
 * before the panel is checked, and a close hides the panel only after a short wait.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Animator.h"
#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphics.h"
#include "events/TwitterManager.h"
#include "support/GameFixture.h"

namespace {

using namespace testing_support;

constexpr const char* kPanel = "Canvas/Trade Tweet/Panel";
constexpr const char* kClose = "Canvas/Trade Tweet/Panel/Header/Close";

// The two posts differ in all three fields, so a label left over from one cannot pass for the
// other.
const TwitteData kFirst{"نگار ملکی", "حسابدار", "دفترها را که جمع زدم، سود درآمد."};
const TwitteData kSecond{"صادق راه‌پیما", "رانندهٔ تریلی",
                         "بار امروز هم سنگین بود هم به‌صرفه."};

// The scene's own post panel, asked for posts as the deal page asks.
class TwitterManagerTest : public ::testing::Test {
 protected:
  TwitterManager& Manager() { return *Game.Locator->GetTwitterManager(); }
  engine::GameObject& Object(const std::string& path) {
    return *Game.GetEngine().GetScene().FindByPath(path);
  }
  const std::string& Text(const std::string& child) {
    return Object(std::string(kPanel) + "/" + child).GetComponent<engine::UIText>()->Text;
  }
  bool Showing() { return Game.ShowingPath(kPanel); }
  engine::Animator& PanelAnimator() { return *Object(kPanel).GetComponent<engine::Animator>(); }
  void ExpectPost(const TwitteData& post) {
    EXPECT_EQ(Text("Header/Names/Writer"), post.TwitteWriter);
    EXPECT_EQ(Text("Header/Names/Title"), post.WriterTitle);
    EXPECT_EQ(Text("Text"), post.TwitteText);
  }

  GameFixture Game;
};

TEST_F(TwitterManagerTest, ThePanelStartsHiddenAndARequestSlidesItInWithThePost) {
  ASSERT_NE(Game.Locator->GetTwitterManager(), nullptr);
  EXPECT_FALSE(Showing());
  // Nothing to close yet: the closing animation is not played on a hidden panel.
  Game.Channel("TwitterClose").RiseEvent();
  // Thirty frames are half a second, well past the fifth of a second that a close takes.
  Game.Frames(30);
  EXPECT_FALSE(Showing());

  Manager().RequestTwitte(kFirst);
  Game.Frames(1);
  EXPECT_TRUE(Showing());
  EXPECT_TRUE(PanelAnimator().IsInState("A_Twitte_Open"));
  ExpectPost(kFirst);

  // At rest: opaque, at the lower left of the canvas, clear of its edges.
  Game.Frames(60);
  EXPECT_FLOAT_EQ(Object(kPanel).GetComponent<engine::UIGroup>()->Alpha, 1.0f);
  engine::CanvasPlacement placed;
  ASSERT_TRUE(engine::PlaceOnCanvas(*Object(kPanel).GetComponent<engine::RectTransform>(), placed));
  engine::Rect box = placed.Bounds();
  // The canvas is 1920 by 1080 with Y growing downwards, so a top edge beyond 540 puts the box in
  // the lower half, and 24 is the margin kept at the left and at the bottom.
  EXPECT_GE(box.X, 24.0f);
  EXPECT_LT(box.X + box.Width, 1920.0f / 2);
  EXPECT_GT(box.Y, 1080.0f / 2);
  EXPECT_LE(box.Y + box.Height, 1080.0f - 24.0f);
}

TEST_F(TwitterManagerTest, TheCloseButtonRaisesTheChannelAndThePanelHidesAFifthOfASecondLater) {
  int raised = 0;
  // Declared after the counter its listener writes to, so it is destroyed before the counter.
  engine::Subscription watch = Game.Channel("TwitterClose").OnRaise.Add([&] { ++raised; });
  Manager().RequestTwitte(kFirst);
  Game.Frames(30);

  ASSERT_TRUE(Game.Tap(kClose));
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(PanelAnimator().IsInState("A_Twitte_Close"));
  EXPECT_TRUE(Game.WaitFor([&] { return !Showing(); }, 0.3));

  // Timed from the raise itself: still showing after 10 frames, gone by 14.
  Manager().RequestTwitte(kSecond);
  Game.Frames(30);
  Game.Channel("TwitterClose").RiseEvent();
  // A fifth of a second is 12 frames at 60 a second, so checks at 10 and 14 leave two frames on
  // either side.
  Game.Frames(10);
  EXPECT_TRUE(Showing());
  Game.Frames(4);
  EXPECT_FALSE(Showing());
}

TEST_F(TwitterManagerTest, ARequestWhileAPostShowsOrClosesReplacesItAndStays) {
  Manager().RequestTwitte(kFirst);
  Game.Frames(30);
  Manager().RequestTwitte(kSecond);
  Game.Frames(1);
  ExpectPost(kSecond);
  EXPECT_TRUE(PanelAnimator().IsInState("A_Twitte_Open"));

  // Asked for during the closing wait, the new post is not hidden when the wait ends.
  Game.Channel("TwitterClose").RiseEvent();
  Game.Frames(5);
  Manager().RequestTwitte(kFirst);
  // About seven of the closing wait's twelve frames are left at the request, so thirty run well
  // past its end.
  Game.Frames(30);
  EXPECT_TRUE(Showing());
  ExpectPost(kFirst);
}

TEST_F(TwitterManagerTest, ADisabledManagerDoesNotHearTheCloseChannel) {
  Manager().RequestTwitte(kFirst);
  Game.Frames(30);
  Manager().SetEnabled(false);
  Game.Channel("TwitterClose").RiseEvent();
  Game.Frames(30);
  EXPECT_TRUE(Showing());

  // Enabling has to bring the listener back, so the same raise that was ignored above now closes
  // the panel.
  Manager().SetEnabled(true);
  Game.Channel("TwitterClose").RiseEvent();
  Game.Frames(30);
  EXPECT_FALSE(Showing());
}

}  // namespace
