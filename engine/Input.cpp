/*
 * Turns queued pointer, wheel, text and key events into a state that holds still for one frame.
 * The event methods only append to pending lists; BeginFrame applies them in order of arrival,
 * then rebuilds the touches, the pinch and the per-frame text and keys. Held fingers carry over
 * between frames, which is how phases and movement are worked out.
 */
#include "engine/Input.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Rectangles that do not overlap give a zero size, not a negative one: spans 0..10 and 20..25 give
// left 20, right 10 and so width 0.
Rect Rect::Intersect(const Rect& other) const {
  float left = std::max(X, other.X);
  float top = std::max(Y, other.Y);
  float right = std::min(X + Width, other.X + other.Width);
  float bottom = std::min(Y + Height, other.Y + other.Height);
  return Rect{left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

void Input::PointerDown(int finger, Vector2 position) {
  Pending.push_back({PendingEvent::Kind::Down, finger, position});
}
void Input::PointerMove(int finger, Vector2 position) {
  Pending.push_back({PendingEvent::Kind::Move, finger, position});
}
void Input::PointerUp(int finger, Vector2 position) {
  Pending.push_back({PendingEvent::Kind::Up, finger, position});
}

// The pointer refers into the frame's list, so it must not be kept past the next BeginFrame.
const Touch* Input::FindTouch(int finger) const {
  for (const Touch& touch : FrameTouches)
    if (touch.FingerId == finger) return &touch;
  return nullptr;
}

bool Input::KeyThisFrame(Key key) const {
  return std::find(FrameKeys.begin(), FrameKeys.end(), key) != FrameKeys.end();
}

void Input::BeginFrame() {
  // Fingers that ended last frame are gone now; one that began and ended within one frame
  // ends now, so its press is seen before its release.
  std::erase_if(Held, [](const HeldFinger& finger) { return finger.Ended; });
  // Must follow the erase above, or these fingers would vanish without an Ended frame. A tap
  // within frame 1 is Began in 1, Ended in 2 and gone in 3.
  for (HeldFinger& finger : Held) {
    if (finger.EndPending) {
      finger.EndPending = false;
      finger.Ended = true;
    }
  }
  std::vector<int> began;
  std::vector<int> moved;
  for (const PendingEvent& event : Pending) {
    auto it = std::find_if(Held.begin(), Held.end(),
                           [&](const HeldFinger& f) { return f.FingerId == event.Finger; });
    switch (event.Type) {
      case PendingEvent::Kind::Down:
        // A press of a finger still in the list is ignored. A new one starts with equal positions,
        // so its delta counts only movement after the press.
        if (it == Held.end()) {
          Held.push_back({event.Finger, event.Position, event.Position});
          began.push_back(event.Finger);
        }
        break;
      case PendingEvent::Kind::Move:
        // Moves of a finger that is not down create no touch, but finger 0 still updates
        // PointerPosition, as a hovering mouse does.
        if (it != Held.end()) {
          it->Position = event.Position;
          moved.push_back(event.Finger);
        }
        if (event.Finger == 0) PointerPosition = event.Position;
        break;
      case PendingEvent::Kind::Up:
        if (it != Held.end()) {
          it->Position = event.Position;
          bool beganNow = std::find(began.begin(), began.end(), event.Finger) != began.end();
          (beganNow ? it->EndPending : it->Ended) = true;
        }
        break;
    }
    if (event.Finger == 0) PointerPosition = event.Position;
  }
  Pending.clear();

  // The pinch compares the same two fingers one frame apart: not fingers that have lifted, nor
  // new ones put down at once after them.
  float distanceBefore = -1.0f;
  int pinchedA = -1, pinchedB = -1;
  // Measured before the list is cleared, while it still holds last frame's positions. A distance
  // of -1 means there was no pair to compare.
  if (FrameTouches.size() >= 2 && FrameTouches[0].Phase != TouchPhase::Ended &&
      FrameTouches[1].Phase != TouchPhase::Ended) {
    Vector2 d = FrameTouches[0].Position - FrameTouches[1].Position;
    distanceBefore = std::hypot(d.X, d.Y);
    pinchedA = FrameTouches[0].FingerId;
    pinchedB = FrameTouches[1].FingerId;
  }
  FrameTouches.clear();
  for (HeldFinger& finger : Held) {
    Touch touch;
    touch.FingerId = finger.FingerId;
    touch.Position = finger.Position;
    touch.DeltaPosition = finger.Position - finger.LastFramePosition;
    bool isNew = std::find(began.begin(), began.end(), finger.FingerId) != began.end();
    bool hasMoved = std::find(moved.begin(), moved.end(), finger.FingerId) != moved.end();
    // The order ranks the phases: a new finger reports Began even if it also moved, and a lifted
    // one reports Ended rather than Moved.
    if (isNew)
      touch.Phase = TouchPhase::Began;
    else if (finger.Ended)
      touch.Phase = TouchPhase::Ended;
    else if (hasMoved)
      touch.Phase = TouchPhase::Moved;
    else
      touch.Phase = TouchPhase::Stationary;
    finger.LastFramePosition = finger.Position;
    FrameTouches.push_back(touch);
  }
  PointerHeld = false;
  // A press and release within one frame leaves this false, although the touch itself shows as
  // Began.
  for (const HeldFinger& finger : Held)
    if (finger.FingerId == 0 && !finger.Ended && !finger.EndPending) PointerHeld = true;
  FramePinch = 0.0f;
  if (FrameTouches.size() >= 2 && distanceBefore >= 0.0f && FrameTouches[0].FingerId == pinchedA &&
      FrameTouches[1].FingerId == pinchedB && FrameTouches[0].Phase != TouchPhase::Began &&
      FrameTouches[1].Phase != TouchPhase::Began) {
    Vector2 d = FrameTouches[0].Position - FrameTouches[1].Position;
    // Positive when the fingers spread: from 100 to 130 pixels apart gives 30.
    FramePinch = std::hypot(d.X, d.Y) - distanceBefore;
  }
  FrameWheel = PendingWheel;
  PendingWheel = 0.0f;
  FrameText = std::move(PendingText);
  // A moved-from string has no guaranteed content, so it is cleared to keep old text out of the
  // next frame.
  PendingText.clear();
  FrameKeys = std::move(PendingKeys);
  PendingKeys.clear();
}

}  // namespace engine
