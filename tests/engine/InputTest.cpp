/*
 * Feeds raw pointer, key, text and wheel events to an Input and checks what one frame sees of
 * them. Events only take effect at the next BeginFrame, which turns everything received since the
 * last one into touches with phases and one-frame values, so each expectation follows a
 * BeginFrame. Touches persist from frame to frame until they have been seen as Ended, whereas
 * text, keys, wheel and pinch fall back to empty or zero.
 */
#include <gtest/gtest.h>

#include "engine/Input.h"

namespace {

using engine::Input;
using engine::TouchPhase;

TEST(InputTest, TouchesGoThroughTheirPhasesFrameByFrame) {
  Input input;
  input.PointerDown(0, {100, 100});
  input.BeginFrame();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.Touches()[0].Phase, TouchPhase::Began);
  EXPECT_TRUE(input.PointerHeld);

  input.BeginFrame();
  EXPECT_EQ(input.Touches()[0].Phase, TouchPhase::Stationary);

  input.PointerMove(0, {130, 90});
  input.BeginFrame();
  EXPECT_EQ(input.Touches()[0].Phase, TouchPhase::Moved);
  EXPECT_EQ(input.Touches()[0].DeltaPosition, (engine::Vector2{30, -10}));
  EXPECT_EQ(input.PointerPosition, (engine::Vector2{130, 90}));

  input.PointerUp(0, {130, 90});
  input.BeginFrame();
  EXPECT_EQ(input.Touches()[0].Phase, TouchPhase::Ended);
  EXPECT_FALSE(input.PointerHeld);
  // The ended touch was still listed for the frame that reported it; it goes only with this next
  // call.
  input.BeginFrame();
  EXPECT_EQ(input.TouchCount(), 0);
}

TEST(InputTest, APressAndReleaseWithinOneFrameShowBoth) {
  Input input;
  input.PointerDown(0, {10, 10});
  input.PointerUp(0, {10, 10});
  input.BeginFrame();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.Touches()[0].Phase, TouchPhase::Began);
  // The release arrived before the first BeginFrame but is held over to this one, so a game
  // polling once a frame misses neither phase.
  input.BeginFrame();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.Touches()[0].Phase, TouchPhase::Ended);
  input.BeginFrame();
  EXPECT_EQ(input.TouchCount(), 0);
}

TEST(InputTest, TwoFingersPinchAndKeysAndTextLastOneFrame) {
  Input input;
  input.PointerDown(0, {100, 100});
  input.PointerDown(1, {200, 100});
  input.BeginFrame();
  input.PointerMove(1, {260, 100});
  input.TextEntered("سلام");
  input.KeyPressed(engine::Key::Escape);
  input.Wheel(-2);
  input.BeginFrame();
  EXPECT_EQ(input.TouchCount(), 2);
  EXPECT_FLOAT_EQ(input.PinchDelta(), 60.0f) << "fingers 100 apart, then 160";
  EXPECT_EQ(input.TextThisFrame(), "سلام");
  EXPECT_TRUE(input.KeyThisFrame(engine::Key::Escape));
  EXPECT_FLOAT_EQ(input.WheelDelta(), -2.0f);
  // Nothing new has arrived and both fingers still rest, so the distance stays 160 and the change
  // is 0.
  input.BeginFrame();
  EXPECT_FLOAT_EQ(input.PinchDelta(), 0.0f);
  EXPECT_EQ(input.TextThisFrame(), "");
  EXPECT_FALSE(input.KeyThisFrame(engine::Key::Escape));
  EXPECT_FLOAT_EQ(input.WheelDelta(), 0.0f);
}

// Two fingers lifted and put down again at once, farther apart or closer, are a new pinch: it
// starts from where they went down, not from where the lifted ones were.
TEST(InputTest, APinchStartsAgainWhenTheFingersGoDownAgain) {
  Input input;
  input.PointerDown(0, {100, 100});
  input.PointerDown(1, {900, 100});
  input.BeginFrame();
  input.PointerUp(0, {100, 100});
  input.PointerUp(1, {900, 100});
  input.BeginFrame();
  EXPECT_FLOAT_EQ(input.PinchDelta(), 0.0f);
  input.PointerDown(0, {450, 100});
  input.PointerDown(1, {550, 100});
  input.BeginFrame();
  EXPECT_FLOAT_EQ(input.PinchDelta(), 0.0f) << "not 100 − 800";
  input.PointerMove(1, {580, 100});
  input.BeginFrame();
  // The fingers are now 130 apart (580 − 450), against 100 in the frame before.
  EXPECT_FLOAT_EQ(input.PinchDelta(), 30.0f);
}

}  // namespace
