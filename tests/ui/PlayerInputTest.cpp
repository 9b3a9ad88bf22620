/*
 * Checks which touch channels PlayerInput raises, in what order and with which position. The
 * fixture puts a listener on six channels that notes name and position in Heard; Frame empties
 * that list, runs one engine frame and returns what arrived, so pointer events have to be given
 * before it is called. Tests compare whole lists, so an extra raise fails them just like a missing
 * one. One test skips the frames and hands touches straight to HandleTouch, to go through the
 * phases for both fingers.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/Channels.h"
#include "engine/Engine.h"
#include "ui/PlayerInput.h"

namespace {

using engine::Vector2;

// Positions are compared exactly, which works because they are expected to pass through unchanged.
struct Raise {
  std::string Channel;
  Vector2 Position;
  friend bool operator==(const Raise&, const Raise&) = default;
};

// GoogleTest finds this function by the argument's type and uses it to print readable values when
// a comparison fails.
void PrintTo(const Raise& raise, std::ostream* out) {
  *out << raise.Channel << "(" << raise.Position.X << "," << raise.Position.Y << ")";
}

// A scene with one PlayerInput wired to six channels, each recording what it was raised with.
class PlayerInputTest : public testing::Test {
 protected:
  PlayerInputTest() {
    engine::GameObject& object = Game.GetScene().CreateObject("Input");
    // Inactive until the six channels are set, so the component does not start without them.
    object.SetActive(false);
    Input = object.AddComponent<PlayerInput>();
    Input->FirstTouchBeginEvent = &Watch("FirstBegin");
    Input->FirstTouchMoveEvent = &Watch("FirstMove");
    Input->FirstTouchEndEvent = &Watch("FirstEnd");
    Input->SecondTouchBeginEvent = &Watch("SecondBegin");
    Input->SecondTouchMoveEvent = &Watch("SecondMove");
    Input->SecondTouchEndEvent = &Watch("SecondEnd");
    object.SetActive(true);
  }

  TouchChannelSO& Watch(const std::string& name) {
    auto& channel = Game.Assets().Add<TouchChannelSO>("channel." + name);
    // The name is captured by value because the listener outlives this call.
    Watching += channel.OnRaise.Add([this, name](Vector2 position) {
      Heard.push_back({name, position});
    });
    return channel;
  }

  // The raises of the next frame.
  std::vector<Raise> Frame() {
    Heard.clear();
    Game.RunFrames(1);
    return Heard;
  }

  engine::Engine Game;
  PlayerInput* Input = nullptr;
  std::vector<Raise> Heard;
  // Declared last and so destroyed first, before Heard, which the listeners write to, and the
  // engine, which holds the channels.
  engine::Subscriptions Watching;
};

TEST_F(PlayerInputTest, OneTouchRaisesBeginMoveAndEndOfTheFirstTouch) {
  engine::Input& input = Game.GetInput();
  input.PointerDown(0, {100, 200});
  EXPECT_EQ(Frame(), (std::vector<Raise>{{"FirstBegin", {100, 200}}}));
  EXPECT_EQ(Frame(), std::vector<Raise>{}) << "a finger held still raises nothing";
  input.PointerMove(0, {120, 260});
  EXPECT_EQ(Frame(), (std::vector<Raise>{{"FirstMove", {120, 260}}}));
  // The finger lifts away from its last place, yet only the end is raised, with the new position
  // and no move before it.
  input.PointerUp(0, {130, 270});
  EXPECT_EQ(Frame(), (std::vector<Raise>{{"FirstEnd", {130, 270}}}));
  EXPECT_EQ(Frame(), std::vector<Raise>{}) << "the lifted finger is gone";
}

TEST_F(PlayerInputTest, TwoTouchesRaiseTheFirstThenTheSecondByTheirPlaceInTheList) {
  engine::Input& input = Game.GetInput();
  input.PointerDown(0, {10, 10});
  input.PointerDown(1, {500, 500});
  EXPECT_EQ(Frame(), (std::vector<Raise>{{"FirstBegin", {10, 10}}, {"SecondBegin", {500, 500}}}));

  // The first finger is still down, so it keeps its place in the list and this one stays the
  // second.
  input.PointerMove(1, {520, 480});
  EXPECT_EQ(Frame(), (std::vector<Raise>{{"SecondMove", {520, 480}}}))
      << "the still first finger raises nothing";

  input.PointerMove(0, {30, 10});
  input.PointerMove(1, {540, 460});
  EXPECT_EQ(Frame(), (std::vector<Raise>{{"FirstMove", {30, 10}}, {"SecondMove", {540, 460}}}));

  input.PointerUp(0, {30, 10});
  EXPECT_EQ(Frame(), (std::vector<Raise>{{"FirstEnd", {30, 10}}}));

  // With the first finger gone the second one is the only touch, so it is handled first.
  input.PointerMove(1, {560, 440});
  EXPECT_EQ(Frame(), (std::vector<Raise>{{"FirstMove", {560, 440}}}));
  input.PointerUp(1, {560, 440});
  EXPECT_EQ(Frame(), (std::vector<Raise>{{"FirstEnd", {560, 440}}}));
}

TEST_F(PlayerInputTest, EachPhaseRaisesItsOwnChannelOrNone) {
  struct Case {
    engine::TouchPhase Phase;
    bool First;
    const char* Expected;  // null: nothing raised
  };
  // A cancelled touch raises nothing, not even an end.
  const Case cases[] = {
      {engine::TouchPhase::Began, true, "FirstBegin"},
      {engine::TouchPhase::Moved, true, "FirstMove"},
      {engine::TouchPhase::Ended, true, "FirstEnd"},
      {engine::TouchPhase::Stationary, true, nullptr},
      {engine::TouchPhase::Canceled, true, nullptr},
      {engine::TouchPhase::Began, false, "SecondBegin"},
      {engine::TouchPhase::Moved, false, "SecondMove"},
      {engine::TouchPhase::Ended, false, "SecondEnd"},
      {engine::TouchPhase::Stationary, false, nullptr},
      {engine::TouchPhase::Canceled, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.Phase)) + (c.First ? " first" : " second"));
    Heard.clear();
    engine::Touch touch;
    touch.Phase = c.Phase;
    touch.Position = {7, 9};
    Input->HandleTouch(touch, c.First);
    // Handled apart because the name in a Raise is a std::string, which must not be built from a
    // null pointer.
    if (c.Expected == nullptr) {
      EXPECT_TRUE(Heard.empty());
    } else {
      EXPECT_EQ(Heard, (std::vector<Raise>{{c.Expected, {7, 9}}}));
    }
  }
}

TEST_F(PlayerInputTest, ChannelsThatAreNotSetAreSkipped) {
  Input->FirstTouchBeginEvent = nullptr;
  Input->SecondTouchBeginEvent = nullptr;
  Game.GetInput().PointerDown(0, {1, 1});
  Game.GetInput().PointerDown(1, {2, 2});
  EXPECT_EQ(Frame(), std::vector<Raise>{});
  // The first finger is still held, so this lift is the second's. Its end is raised although its
  // begin had no channel.
  Game.GetInput().PointerUp(1, {2, 2});
  EXPECT_EQ(Frame(), (std::vector<Raise>{{"SecondEnd", {2, 2}}}));
}

}  // namespace
