#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/Delegate.h"
#include "engine/Engine.h"
#include "engine/Ref.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/UIGraphics.h"

namespace engine {

// Walks the interface trees in drawing order (canvases by sorting order, then depth first),
// skipping hidden branches; `clip` is the canvas rectangle a mask limits the node to.
struct InterfaceVisit {
  GameObject* Object;
  std::optional<Rect> Clip;
  bool BlocksRaycasts;
  // Every group alpha from the canvas down to the object, its own included.
  float GroupAlpha = 1.0f;
};
void VisitInterface(Scene& scene, const std::function<void(const InterfaceVisit&)>& visitor);

// Turns the frame's touches into pointer events on interface controls and on objects with 2D
// colliders, keeps the keyboard focus, and answers whether a point is over the interface.
class UIEventSystem : public EngineService {
 public:
  explicit UIEventSystem(Engine& engine);
  ~UIEventSystem() override;

  void BeginFrame() override;

  // The topmost graphic that catches the pointer at a screen point, or null.
  UIGraphic* RaycastInterface(Vector2 screenPoint);
  bool IsOverInterface(Vector2 screenPoint) { return RaycastInterface(screenPoint) != nullptr; }

  IKeyboardHandler* Focused() const;
  void SetFocus(IKeyboardHandler* handler);

  // Escape (the phone's back button).
  MulticastDelegate<> OnBack;

  // A press moves this far (screen pixels) before it counts as a drag.
  static constexpr float kDragThreshold = 10.0f;

 private:
  struct Press {
    int Finger;
    Ref<Component> Target;      // pressed and clicked
    Ref<Component> DragTarget;  // dragged
    Vector2 Start;
    Vector2 Last;
    bool Dragging = false;
  };
  void Begin(const Touch& touch);
  void Move(const Touch& touch);
  void End(const Touch& touch);
  Component* HandlerAt(Vector2 screenPoint, bool forDrag, bool& overInterface);

  Engine& Owner;
  std::vector<Press> Presses;
  Ref<Component> FocusedComponent;
};

}  // namespace engine
