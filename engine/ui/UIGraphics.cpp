#include "engine/ui/UIGraphics.h"

#include "engine/GameObject.h"

namespace engine {

bool UIGraphic::Placement(CanvasPlacement& out) const {
  RectTransform* transform = Transform();
  return transform != nullptr && PlaceOnCanvas(*transform, out);
}

float UIGraphic::EffectiveAlpha() const {
  float alpha = Tint.A / 255.0f;
  for (const GameObject* at = &GetGameObject(); at != nullptr; at = at->Parent())
    if (const auto* group = at->GetComponent<UIGroup>()) alpha *= group->Alpha;
  return alpha;
}

TextStyle UIText::Style() const {
  TextStyle style;
  style.Size = FontSize;
  style.Tint = Tint;
  style.Align = Align;
  style.Vertical = Vertical;
  style.Wrap = Wrap;
  style.RichText = RichText;
  style.LineSpacing = LineSpacing;
  return style;
}

TextService::TextService(Engine& owner) : Owner(owner) {}

TextRenderer& TextService::Regular() {
  if (!RegularFonts)
    RegularFonts = std::make_unique<TextRenderer>(TextRenderer::FontFiles(Owner.Fonts(), false));
  return *RegularFonts;
}

TextRenderer& TextService::Bold() {
  if (!BoldFonts) {
    if (Owner.Fonts().Bold.empty()) return Regular();
    BoldFonts = std::make_unique<TextRenderer>(TextRenderer::FontFiles(Owner.Fonts(), true));
  }
  return *BoldFonts;
}

}  // namespace engine
