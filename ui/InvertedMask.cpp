#include "ui/InvertedMask.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace {
// Product of the scales from the canvas down to `node`: how many canvas units one local unit
// of its children is.
engine::Vector2 AccumulatedScale(const engine::RectTransform& node) {
  engine::Vector2 scale{1.0f, 1.0f};
  for (const engine::RectTransform* at = &node; at != nullptr; at = at->ParentTransform())
    scale = {scale.X * std::abs(at->Scale.X), scale.Y * std::abs(at->Scale.Y)};
  return scale;
}
}  // namespace

void InvertedMask::Awake() {
  engine::GameObject& self = GetGameObject();
  Image = self.GetComponent<engine::UIImage>();
  const std::vector<engine::GameObject*> ownChildren = self.Children();
  bool made = false;
  for (int i = 0; i < StripCount; ++i) {
    engine::GameObject* object = self.FindChild(kStripNames[i]);
    if (object == nullptr) {
      object = &GetScene().CreateObject(kStripNames[i], &self);
      object->AddComponent<engine::RectTransform>();
      object->AddComponent<engine::UIImage>();
      made = true;
    }
    if (auto* transform = object->GetComponent<engine::RectTransform>()) {
      // Placed from this rectangle's top left corner, in its own units.
      transform->SetAnchors({0, 0}, {0, 0});
      transform->SetPivot({0, 0});
      transform->SetScale({1, 1});
      transform->SetRotation(0);
    }
    Strips[i] = object->GetComponent<engine::UIImage>();
  }
  // Children are drawn in order and the strips stand in for this object's own image, so the
  // other children (a hint text, an arrow) are moved after them to stay on top.
  if (made)
    for (engine::GameObject* child : ownChildren) {
      if (std::find(kStripNames.begin(), kStripNames.end(), child->Name()) != kStripNames.end())
        continue;
      child->SetParent(nullptr);
      child->SetParent(&self);
    }
}

void InvertedMask::OnEnable() {
  if (engine::UIImage* image = Image.Get()) image->SetEnabled(false);
  for (const auto& strip : Strips)
    if (engine::UIImage* image = strip.Get()) image->GetGameObject().SetActive(true);
  Layout();
}

void InvertedMask::OnDisable() {
  for (const auto& strip : Strips)
    if (engine::UIImage* image = strip.Get()) image->GetGameObject().SetActive(false);
  if (engine::UIImage* image = Image.Get()) image->SetEnabled(true);
}

void InvertedMask::Update() {
  Layout();
}

engine::Rect InvertedMask::StripRect(Strip strip) const {
  engine::UIImage* image = Strips[strip].Get();
  engine::CanvasPlacement placement;
  if (image == nullptr || !image->Placement(placement)) return {};
  return placement.Bounds();
}

void InvertedMask::Layout() {
  auto* own = GetGameObject().GetComponent<engine::RectTransform>();
  engine::CanvasPlacement placement;
  if (own == nullptr || !engine::PlaceOnCanvas(*own, placement)) return;
  const engine::Rect area = placement.Bounds();

  // The hole, cut to this rectangle; an empty hole sits at the top left with no size.
  engine::Rect hole{area.X, area.Y, 0, 0};
  engine::CanvasPlacement holePlacement;
  if (const engine::RectTransform* mask = Mask.Get(); mask != nullptr &&
                                                      mask->IsActiveAndEnabled() &&
                                                      engine::PlaceOnCanvas(*mask, holePlacement)) {
    hole = holePlacement.Bounds().Intersect(area);
    if (hole.Width <= 0 || hole.Height <= 0) hole = {area.X, area.Y, 0, 0};
  }

  const float right = area.X + area.Width;
  const float bottom = area.Y + area.Height;
  const float holeRight = hole.X + hole.Width;
  const float holeBottom = hole.Y + hole.Height;
  std::array<engine::Rect, StripCount> rects{};
  rects[Top] = {area.X, area.Y, area.Width, hole.Y - area.Y};
  rects[Bottom] = {area.X, holeBottom, area.Width, bottom - holeBottom};
  rects[Left] = {area.X, hole.Y, hole.X - area.X, hole.Height};
  rects[Right] = {holeRight, hole.Y, right - holeRight, hole.Height};
  if (hole.Width <= 0 || hole.Height <= 0) {
    // No hole: the top strip covers everything.
    rects[Top] = area;
    rects[Bottom] = rects[Left] = rects[Right] = {area.X, area.Y, 0, 0};
  }

  const engine::Vector2 scale = AccumulatedScale(*own);
  const engine::UIImage* source = Image.Get();
  for (int i = 0; i < StripCount; ++i) {
    engine::UIImage* strip = Strips[i].Get();
    if (strip == nullptr) continue;
    if (engine::RectTransform* transform = strip->Transform()) {
      transform->SetAnchoredPosition(
          {(rects[i].X - area.X) / scale.X, (rects[i].Y - area.Y) / scale.Y});
      transform->SetSizeDelta(
          {std::max(0.0f, rects[i].Width) / scale.X, std::max(0.0f, rects[i].Height) / scale.Y});
    }
    if (source != nullptr) {
      strip->SetSprite(source->Sprite);
      strip->SetColor(source->Tint);
      strip->SetStateTint(source->StateTint);
      if (strip->Sliced != source->Sliced) {
        strip->Sliced = source->Sliced;
        strip->MarkCanvasChanged();
      }
      strip->RaycastTarget = source->RaycastTarget;
    }
  }
}
