#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Reflection.h"

namespace engine {

struct Vector2 {
  static constexpr const char* TypeName = "Vector2";
  float X = 0.0f;
  float Y = 0.0f;
  friend bool operator==(Vector2, Vector2) = default;
  friend Vector2 operator+(Vector2 a, Vector2 b) { return {a.X + b.X, a.Y + b.Y}; }
  friend Vector2 operator-(Vector2 a, Vector2 b) { return {a.X - b.X, a.Y - b.Y}; }
  friend Vector2 operator*(Vector2 a, float s) { return {a.X * s, a.Y * s}; }
};

// Vectors are written [x, y] in content.
template <>
struct FieldTraits<Vector2> {
  static void Read(Vector2& out, const Json& value, LoadContext&) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
      throw FieldError("expected [x, y], found " + JsonKindName(value));
    out = {value[0].get<float>(), value[1].get<float>()};
  }
  static Json Write(const Vector2& value) { return Json::array({value.X, value.Y}); }
};

struct Rect {
  float X = 0.0f;
  float Y = 0.0f;
  float Width = 0.0f;
  float Height = 0.0f;
  friend bool operator==(const Rect&, const Rect&) = default;
  bool Contains(Vector2 point) const {
    return point.X >= X && point.X < X + Width && point.Y >= Y && point.Y < Y + Height;
  }
  Rect Intersect(const Rect& other) const;
};

// Size of the screen in pixels and the part of it that is safe from notches; y grows down.
struct ScreenInfo {
  int Width = 1920;
  int Height = 1080;
  Rect SafeArea{0, 0, 1920, 1080};
  float Aspect() const { return Height > 0 ? static_cast<float>(Width) / Height : 1.0f; }
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int FingerId = 0;
  TouchPhase Phase = TouchPhase::Began;
  Vector2 Position;       // screen pixels
  Vector2 DeltaPosition;  // since the last frame
};

enum class Key { Escape, Backspace, Delete, Enter, Left, Right, Home, End, Tab };

// Pointer, touch and keyboard state of the present frame. A window feeds it from its events;
// tests and scripts inject the same events headless. The mouse is the first touch.
class Input {
 public:
  // Events, applied at the start of the next frame.
  void PointerDown(int finger, Vector2 position);
  void PointerMove(int finger, Vector2 position);
  void PointerUp(int finger, Vector2 position);
  void Wheel(float amount) { PendingWheel += amount; }
  void TextEntered(const std::string& utf8) { PendingText += utf8; }
  void KeyPressed(Key key) { PendingKeys.push_back(key); }

  // Moves queued events into the frame's state (the frame loop calls this).
  void BeginFrame();

  const std::vector<Touch>& Touches() const { return FrameTouches; }
  int TouchCount() const { return static_cast<int>(FrameTouches.size()); }
  const Touch* FindTouch(int finger) const;
  float WheelDelta() const { return FrameWheel; }
  const std::string& TextThisFrame() const { return FrameText; }
  bool KeyThisFrame(Key key) const;
  // Distance change between the first two touches this frame (0 without two moving touches).
  float PinchDelta() const { return FramePinch; }

  Vector2 PointerPosition;
  bool PointerHeld = false;
  // Installed by the interface layer: whether a screen point is over an interface element.
  std::function<bool(Vector2 screenPoint)> InterfaceRaycaster;
  bool IsPointerOverInterface() const {
    return InterfaceRaycaster ? InterfaceRaycaster(PointerPosition) : false;
  }

 private:
  struct PendingEvent {
    enum class Kind { Down, Move, Up } Type;
    int Finger;
    Vector2 Position;
  };
  struct HeldFinger {
    int FingerId;
    Vector2 Position;
    Vector2 LastFramePosition;
    bool Ended = false;
    bool EndPending = false;
  };
  std::vector<PendingEvent> Pending;
  std::vector<HeldFinger> Held;
  std::vector<Touch> FrameTouches;
  float PendingWheel = 0.0f;
  float FrameWheel = 0.0f;
  float FramePinch = 0.0f;
  std::string PendingText;
  std::string FrameText;
  std::vector<Key> PendingKeys;
  std::vector<Key> FrameKeys;
};

}  // namespace engine
