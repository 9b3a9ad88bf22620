/*
 * Scrolls a list of world objects by moving their root between two heights, and tells a drag from
 * a tap. Initialize works out from the item count whether the list scrolls and how far; a drag
 * changes ScrollValue, which Update turns into positions. Button_ScrollPressed has to run before
 * the touch begin for the gesture to count, and the press state outlasts the release by a few
 * frames so that OnTouchEnd still sees it.
 */
#include "ui/ListBoxMaker.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/GameInstance.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "ui/ButtonAction.h"

namespace {
// The nearest ancestor's transform: a world height is turned into a local one through it.
const engine::Transform2D* ParentTransform(const engine::Transform2D& node) {
  for (const engine::GameObject* up = node.GetGameObject().Parent(); up != nullptr;
       up = up->Parent())
    if (const auto* parent = up->GetComponent<engine::Transform2D>()) return parent;
  return nullptr;
}

// Heights are kept in world units; a transform's local height is what can be set.
void SetWorldY(engine::Transform2D& node, float y) {
  if (const engine::Transform2D* parent = ParentTransform(node)) {
    // Undoes the parent's offset and scale: under a parent at height 3 with scale 2, world height
    // 7 becomes local 2. A zero scale cannot be divided by, so the local height becomes 0.
    float scale = parent->WorldScale().Y;
    node.SetLocalPosition(
        {node.LocalPosition.X, scale != 0.0f ? (y - parent->WorldPosition().Y) / scale : 0.0f});
  } else {
    node.SetLocalPosition({node.LocalPosition.X, y});
  }
}

float Clamp01(float value) {
  return std::clamp(value, 0.0f, 1.0f);
}
}  // namespace

void ListBoxMaker::Awake() {
  // Taken once only: a later reading could catch the root already scrolled and shift the whole
  // range.
  if (engine::Transform2D* root = Root.Get(); root != nullptr && !RootBeginPosIsSet) {
    RootBeginPos = root->WorldPosition().Y;
    RootBeginPosIsSet = true;
  }
  if (engine::Transform2D* bar = ClickBlocker.Get())
    ClickBlockerDefaultHeight = bar->WorldPosition().Y;
}

void ListBoxMaker::OnEnable() {
  Subscribe(true);
}

void ListBoxMaker::OnDisable() {
  Subscribe(false);
}

void ListBoxMaker::Subscribe(bool subscribe) {
  Listening.Reset();
  if (!subscribe) return;
  if (TouchBeginEvent != nullptr)
    Listening += TouchBeginEvent->OnRaise.Add<&ListBoxMaker::OnTouchBegin>(this);
  if (TouchMoveEvent != nullptr)
    Listening += TouchMoveEvent->OnRaise.Add<&ListBoxMaker::OnTouchMove>(this);
  if (TouchEndEvent != nullptr)
    Listening += TouchEndEvent->OnRaise.Add<&ListBoxMaker::OnTouchEnd>(this);
}

void ListBoxMaker::Start() {
  Initialize();
}

void ListBoxMaker::Update() {
  if (!IsScroolable) return;
  float value = Clamp01(ScrollValue);
  SetRootY(RootBeginPos + (RootEndPos - RootBeginPos) * value);
  if (engine::Transform2D* bar = ClickBlocker.Get()) {
    // Grows from 0.1 to ClickBlocker_MaxHeight: with a maximum of 2, value 0.5 gives 0.5 * 1.9 +
    // 0.1 = 1.05, and the bar is set 0.525 above its resting height.
    float height = value * (ClickBlocker_MaxHeight - 0.1f) + 0.1f;
    bar->LocalScale.Y = height;
    SetWorldY(*bar, ClickBlockerDefaultHeight + height * 0.5f);
  }
}

void ListBoxMaker::SetRootY(float y) {
  if (engine::Transform2D* root = Root.Get()) SetWorldY(*root, y);
}

void ListBoxMaker::Initialize() {
  engine::Transform2D* root = Root.Get();
  if (root == nullptr) {
    engine::Log::Warning("Root is null");
    return;
  }
  if (GetEngine().Types().FindComponent(ItemTemplate) == nullptr) {
    engine::Log::Warning(GetGameObject().Name() + ": ItemTemplate '" + ItemTemplate +
                         "' is not a component type");
    return;
  }
  std::vector<engine::Component*> components;
  root->GetGameObject().GetComponentsInChildren(components, false);
  const auto count = static_cast<int32_t>(std::count_if(
      components.begin(), components.end(),
      [this](const engine::Component* c) { return c->GetTypeInfo().Name == ItemTemplate; }));
  if (count == 0) return;

  const int32_t perRow = std::max(ChildOnRow, 1);
  // Rounds up so a part-filled last row counts: 7 items at 3 per row give (7 + 2) / 3 = 3 rows.
  const int32_t rows = (count + perRow - 1) / perRow;
  if (rows <= DefaultChildrenSize) {
    IsScroolable = false;
    RootEndPos = RootBeginPos;
    ToggleMaskCollision(false);
  } else {
    // With 12 rows, 5 visible and ItemSize 2, 7 rows are left over and the root ends 14 units
    // above its start.
    ChildToScroll = rows - DefaultChildrenSize;
    RootEndPos = RootBeginPos + ItemSize * static_cast<float>(ChildToScroll);
    IsScroolable = true;
    ToggleMaskCollision(true);
  }
  if (engine::Transform2D* bar = ClickBlocker.Get()) bar->GetGameObject().SetActive(IsScroolable);
  // Update no longer places the root of a list that has stopped scrolling, so it is put back here;
  // RootEndPos equals RootBeginPos by now.
  if (!IsScroolable && ScrollValue > 0.0f) {
    ScrollValue = 0.0f;
    SetRootY(RootEndPos);
  }
}

void ListBoxMaker::ResetSliderValue() {
  ScrollValue = 0.0f;
  SetRootY(RootBeginPos);
}

void ListBoxMaker::SetScrolValue(float NewValue) {
  ScrollValue = Clamp01(NewValue);
}

void ListBoxMaker::ToggleMaskCollision(bool Toggle) {
  if (engine::BoxCollider2D* mask = Mask.Get()) mask->SetEnabled(Toggle);
}

void ListBoxMaker::Button_ScrollPressed() {
  if (!IsScroolable) {
    // The press goes through to the rows from now on.
    ToggleMaskCollision(false);
    return;
  }
  ScroolIsPressed = true;
}

void ListBoxMaker::Button_ScrollReleased() {
  StartRoutine(ReleaseAfterFrames());
}

engine::Routine ListBoxMaker::ReleaseAfterFrames() {
  // The touch end of the same release is raised after the mask's click, so the press state
  // must outlive this frame.
  co_await engine::WaitFrames{kReleaseFrames};
  ScroolIsPressed = false;
  PlayerIsScrolling = false;
  // A tapped button may have shortened the list through Initialize, which lifts the mask;
  // OnTouchEnd then lays it back, so it is lifted again here.
  if (!IsScroolable) ToggleMaskCollision(false);
}

void ListBoxMaker::OnTouchBegin(engine::Vector2 Pos) {
  if (!ScroolIsPressed || !IsScroolable) return;
  TouchBeginPos = Pos;
  OldScrollValue = ScrollValue;
}

void ListBoxMaker::OnTouchMove(engine::Vector2 Pos) {
  if (!ScroolIsPressed || !IsScroolable) return;
  TouchMovePos = Pos;
  const float height = static_cast<float>(GetEngine().GetScreen().Height);
  // Screen y grows down and the list's world y grows up: a finger moving up scrolls on.
  const float d = height > 0.0f ? (TouchBeginPos.Y - Pos.Y) / height : 0.0f;
  // Stays set until the release, so a finger that returns to its start is still scrolling, not
  // tapping.
  if (std::abs(d) > kTapTravel) PlayerIsScrolling = true;
  // Counted from the value at touch begin, so moves do not add up: on a screen 1000 high, y 800 to
  // 600 gives d = 0.2, and at ScrollSpeed 1 a start of 0.3 becomes 0.5.
  ScrollValue = Clamp01(OldScrollValue + d * ScrollSpeed);
}

void ListBoxMaker::OnTouchEnd(engine::Vector2) {
  if (!ScroolIsPressed || !IsScroolable) return;
  // The mask lies over the rows, so it is lifted while the ray looks for a button and laid back
  // afterwards.
  ToggleMaskCollision(false);
  if (!PlayerIsScrolling) ForwardTapToButton();
  PlayerIsScrolling = false;
  ToggleMaskCollision(true);
}

void ListBoxMaker::ForwardTapToButton() {
  engine::Engine& engine = GetEngine();
  engine::Camera* camera = GameInstance::Instance != nullptr
                               ? GameInstance::Instance->GetMainCamera()
                               : engine::Camera::Main(GetScene());
  engine::Vector2 world =
      engine::ScreenToWorld(camera, engine.GetScreen(), engine.GetInput().PointerPosition);
  engine::Collider2D* hit = engine::Physics2D::Raycast(GetScene(), world);
  if (hit == nullptr) {
    engine::Log::Info(GetGameObject().Name() + " -> Scroll trace for finding button return null");
    return;
  }
  // Only the object that owns the collider is asked for a ButtonAction; its parents are not
  // searched.
  if (auto* button = hit->GetGameObject().GetComponent<ButtonAction>()) button->ForwardedPress();
}
