#include "ui/CanvasSafeArea.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"

void CanvasSafeArea::Awake() {
  for (engine::GameObject* at = &GetGameObject(); at != nullptr && !canvas; at = at->Parent())
    canvas = at->GetComponent<engine::Canvas>();
}

void CanvasSafeArea::Start() {
  ApplySafeArea();
}

void CanvasSafeArea::Update() {
  if (GetEngine().GetScreen().SafeArea != lastSafeArea) ApplySafeArea();
}

void CanvasSafeArea::ApplySafeArea() {
  engine::RectTransform* rect = SafeAreaRect.Get();
  if (rect == nullptr) return;
  const engine::ScreenInfo& screen = GetEngine().GetScreen();
  const engine::Rect safe = screen.SafeArea;
  lastSafeArea = safe;
  // The canvas covers the design size scaled to fit the screen, centred: that is its pixel
  // rectangle, which the anchors are fractions of. Both use y down.
  const float scale = engine::Canvas::ScaleFor(screen);
  const engine::Vector2 offset = engine::Canvas::OffsetFor(screen);
  const float width = engine::Canvas::kDesignWidth * scale;
  const float height = engine::Canvas::kDesignHeight * scale;
  if (width <= 0.0f || height <= 0.0f) return;
  auto fraction = [](float value) { return std::clamp(value, 0.0f, 1.0f); };
  rect->SetAnchors({fraction((safe.X - offset.X) / width), fraction((safe.Y - offset.Y) / height)},
                   {fraction((safe.X + safe.Width - offset.X) / width),
                    fraction((safe.Y + safe.Height - offset.Y) / height)});
}
