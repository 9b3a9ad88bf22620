/*
 * Walks the interface in drawing order and routes touches, the wheel and keys to the components
 * that handle them. A screen point is resolved to the topmost graphic or, failing that, to a
 * collider in the world, and from there up the parents to the first suitable handler. Each finger
 * that goes down gets a Press entry, which ties its later movement and release to the handlers
 * found at the start. Keyboard input goes to the one focused component, which a press elsewhere
 * can clear.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World2D.h"
#include "engine/ui/Layout.h"

namespace engine {

namespace {
// Visits an object before its children, so what is visited later lies on top. Clip, blocking and
// alpha are passed by value: a change reaches the branch below but not the siblings. Once blocking
// is off, nothing deeper turns it back on.
void VisitBranch(GameObject& object, std::optional<Rect> clip, bool blocks, float alpha,
                 const std::function<void(const InterfaceVisit&)>& visitor) {
  if (!object.ActiveSelf() || object.IsPendingDestroy()) return;
  // Boxes that changed place their children before anything below them is drawn or hit.
  LayoutIfDirty(object);
  if (const auto* group = object.GetComponent<UIGroup>()) {
    if (!group->IsEnabled() || !group->BlocksRaycasts) blocks = false;
    // Nested groups multiply: 0.5 inside 0.5 draws at 0.25.
    alpha *= group->Alpha;
  }
  // Called before the mask narrows the clip, so a mask limits its children and not its own object.
  visitor(InterfaceVisit{&object, clip, blocks, alpha});
  if (const auto* mask = object.GetComponent<UIMask>(); mask != nullptr && mask->IsEnabled()) {
    if (const auto* transform = object.GetComponent<RectTransform>()) {
      CanvasPlacement placement;
      if (PlaceOnCanvas(*transform, placement))
        clip = clip ? clip->Intersect(placement.Bounds()) : placement.Bounds();
    }
  }
  // Iterates over a copy, so the loop survives a visitor that changes the child list.
  for (GameObject* child : std::vector<GameObject*>(object.Children()))
    VisitBranch(*child, clip, blocks, alpha, visitor);
}

// Finds the nearest handler from the object upwards, so a press on a button's label reaches the
// button. With forDrag, handlers that do not take drags are passed over, and a pull that starts on
// a button inside a scroll view finds the scroll view.
template <class T>
T* HandlerUpFrom(GameObject* object, bool forDrag) {
  for (GameObject* at = object; at != nullptr; at = at->Parent()) {
    if (!at->ActiveInHierarchy()) continue;
    for (const auto& component : at->Components()) {
      auto* handler = dynamic_cast<T*>(component.get());
      if (handler == nullptr || component->IsDestroyed()) continue;
      if constexpr (std::is_same_v<T, IPointerHandler>) {
        if (!component->IsEnabled() && !handler->ReceivesWhileDisabled()) continue;
        if (forDrag && !handler->HandlesDrag()) continue;
      } else {
        if (!component->IsEnabled()) continue;
      }
      return handler;
    }
  }
  return nullptr;
}
}  // namespace

void VisitInterface(Scene& scene, const std::function<void(const InterfaceVisit&)>& visitor) {
  std::vector<Canvas*> canvases = scene.FindObjectsOfType<Canvas>(false);
  // Ascending order puts the highest canvas last, and so on top; the stable sort keeps canvases of
  // equal order as they were found.
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    return a->SortingOrder < b->SortingOrder;
  });
  for (Canvas* canvas : canvases)
    if (canvas->IsActiveAndEnabled())
      VisitBranch(canvas->GetGameObject(), std::nullopt, true, 1.0f, visitor);
}

UIEventSystem::UIEventSystem(Engine& engine) : Owner(engine) {
  engine.GetInput().InterfaceRaycaster = [this](Vector2 point) { return IsOverInterface(point); };
}

UIEventSystem::~UIEventSystem() {
  // The callback holds a pointer to this object, so it must not outlive it.
  Owner.GetInput().InterfaceRaycaster = nullptr;
}

// The walk is not cut short at a match: each later one lies above the earlier, so the last hit is
// the topmost.
UIGraphic* UIEventSystem::RaycastInterface(Vector2 screenPoint) {
  Vector2 point = Canvas::ScreenToCanvas(Owner.GetScreen(), screenPoint);
  UIGraphic* hit = nullptr;
  VisitInterface(Owner.GetScene(), [&](const InterfaceVisit& visit) {
    if (!visit.BlocksRaycasts) return;
    if (visit.Clip && !visit.Clip->Contains(point)) return;
    for (const auto& component : visit.Object->Components()) {
      auto* graphic = dynamic_cast<UIGraphic*>(component.get());
      if (graphic == nullptr || !graphic->RaycastTarget || !graphic->IsActiveAndEnabled()) continue;
      CanvasPlacement placement;
      if (graphic->Placement(placement) && placement.Contains(point)) hit = graphic;
    }
  });
  return hit;
}

// The world is searched only when no graphic is hit. A plain panel without a handler therefore
// still shields the colliders behind it.
Component* UIEventSystem::HandlerAt(Vector2 screenPoint, bool forDrag, bool& overInterface) {
  UIGraphic* graphic = RaycastInterface(screenPoint);
  overInterface = graphic != nullptr;
  GameObject* object = nullptr;
  if (graphic != nullptr) {
    object = &graphic->GetGameObject();
  } else {
    Camera* camera = Camera::Main(Owner.GetScene());
    Vector2 world = ScreenToWorld(camera, Owner.GetScreen(), screenPoint);
    if (Collider2D* collider = Physics2D::Raycast(Owner.GetScene(), world))
      object = &collider->GetGameObject();
  }
  if (object == nullptr) return nullptr;
  return dynamic_cast<Component*>(HandlerUpFrom<IPointerHandler>(object, forDrag));
}

IKeyboardHandler* UIEventSystem::Focused() const {
  return dynamic_cast<IKeyboardHandler*>(FocusedComponent.Get());
}

// The old handler is told before the reference changes and the new one after, so the new one
// already counts as focused when it hears of it.
void UIEventSystem::SetFocus(IKeyboardHandler* handler) {
  IKeyboardHandler* previous = Focused();
  if (previous == handler) return;
  if (previous != nullptr) previous->OnFocusChanged(false);
  FocusedComponent = dynamic_cast<Component*>(handler);
  if (handler != nullptr) handler->OnFocusChanged(true);
}

// Touches go first, so a press that moves the focus decides who gets this frame's typing.
void UIEventSystem::BeginFrame() {
  Input& input = Owner.GetInput();
  for (const Touch& touch : input.Touches()) {
    switch (touch.Phase) {
      case TouchPhase::Began:
        Begin(touch);
        break;
      case TouchPhase::Moved:
        Move(touch);
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        End(touch);
        break;
      case TouchPhase::Stationary:
        break;
    }
  }
  if (input.WheelDelta() != 0.0f) {
    if (UIGraphic* graphic = RaycastInterface(input.PointerPosition))
      if (auto* scroll = HandlerUpFrom<IScrollHandler>(&graphic->GetGameObject(), false))
        scroll->OnScroll(input.WheelDelta());
  }
  if (input.KeyThisFrame(Key::Escape)) OnBack.Invoke();
  if (IKeyboardHandler* focused = Focused()) {
    // Text goes ahead of the keys, so characters typed in the same frame as Enter are part of what
    // is submitted.
    if (!input.TextThisFrame().empty()) focused->OnTextInput(input.TextThisFrame());
    for (Key key : {Key::Backspace, Key::Enter, Key::Delete})
      if (input.KeyThisFrame(key)) focused->OnKey(key);
  }
}

void UIEventSystem::Begin(const Touch& touch) {
  bool overInterface = false;
  Component* target = HandlerAt(touch.Position, false, overInterface);
  // Looked up separately because the control that is pressed and the one that is dragged may
  // differ, as with a button in a scroll view.
  Component* dragTarget = HandlerAt(touch.Position, true, overInterface);
  // A press elsewhere takes the keyboard focus away from a text field.
  if (touch.FingerId == 0 && Focused() != nullptr &&
      dynamic_cast<IKeyboardHandler*>(target) != Focused())
    SetFocus(nullptr);
  // Recorded even when nothing was hit; Start and Last begin at the same point.
  Presses.push_back(Press{touch.FingerId, target, dragTarget, touch.Position, touch.Position});
  if (auto* handler = dynamic_cast<IPointerHandler*>(target))
    handler->OnPointerDown(PointerEvent{touch.FingerId, touch.Position, {}});
}

void UIEventSystem::Move(const Touch& touch) {
  auto it = std::find_if(Presses.begin(), Presses.end(),
                         [&](const Press& p) { return p.Finger == touch.FingerId; });
  if (it == Presses.end()) return;
  Press& press = *it;
  Vector2 fromStart = touch.Position - press.Start;
  // Measured from where the finger went down, so a slow pull made of small steps still becomes a
  // drag. It then stays one, even if the finger comes back.
  if (!press.Dragging && std::hypot(fromStart.X, fromStart.Y) >= kDragThreshold) {
    press.Dragging = true;
    // The press becomes a drag of another control: it will not click.
    if (press.DragTarget.Get() != press.Target.Get()) {
      if (auto* pressed = dynamic_cast<IPointerHandler*>(press.Target.Get()))
        pressed->OnPointerCancel();
      // With no target left, End sends neither a release nor a click after the cancel.
      press.Target.Reset();
    }
  }
  Vector2 delta = touch.Position - press.Last;
  // Updated before the threshold is reached too, so a drag that starts late moves by the latest
  // step only and does not jump.
  press.Last = touch.Position;
  // A control that is both pressed and dragged, such as a slider, follows from the first movement;
  // a different drag target waits for the threshold.
  if (auto* dragged = dynamic_cast<IPointerHandler*>(press.DragTarget.Get())) {
    if (press.Dragging || press.DragTarget.Get() == press.Target.Get())
      dragged->OnDrag(PointerEvent{touch.FingerId, touch.Position, delta});
  }
}

void UIEventSystem::End(const Touch& touch) {
  auto it = std::find_if(Presses.begin(), Presses.end(),
                         [&](const Press& p) { return p.Finger == touch.FingerId; });
  if (it == Presses.end()) return;
  // Copied and erased before any handler runs, so nothing below relies on an entry in a list that
  // may change.
  Press press = *it;
  Presses.erase(it);
  auto* target = dynamic_cast<IPointerHandler*>(press.Target.Get());
  if (target == nullptr) return;
  PointerEvent event{touch.FingerId, touch.Position, touch.Position - press.Last};
  target->OnPointerUp(event);
  // The release is reported wherever the finger is, but a click needs the same control to be under
  // it still. The lookup comes after OnPointerUp, so it sees what that handler changed.
  bool overInterface = false;
  if (HandlerAt(touch.Position, false, overInterface) == press.Target.Get())
    target->OnPointerClick(event);
}

}  // namespace engine
