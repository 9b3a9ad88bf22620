#include "engine/ui/UIGraphics.h"

#include "engine/GameObject.h"

namespace engine {

bool UIGraphic::Placement(CanvasPlacement& out) const {
  RectTransform* transform = Transform();
  return transform != nullptr && PlaceOnCanvas(*transform, out);
}

Color UIGraphic::DrawnColor() const {
  auto times = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); };
  return Color{times(Tint.R, StateTint.R), times(Tint.G, StateTint.G), times(Tint.B, StateTint.B),
               times(Tint.A, StateTint.A)};
}

float UIGraphic::EffectiveAlpha() const {
  float alpha = DrawnColor().A / 255.0f;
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

TextService::TextService(Engine&) {}

std::filesystem::path TextService::FontFolder() {
  std::filesystem::path baked = std::filesystem::path(TOLVARIS_BAKED_DIR) / "fonts";
  if (std::filesystem::exists(baked / "Vazirmatn-Regular.ttf")) return baked;
  return std::filesystem::path(TOLVARIS_NODE_MODULES) / "vazirmatn" / "fonts" / "ttf";
}

TextRenderer& TextService::Regular() {
  if (!RegularFonts)
    RegularFonts = std::make_unique<TextRenderer>(TextRenderer::DefaultFonts(FontFolder()));
  return *RegularFonts;
}

TextRenderer& TextService::Bold() {
  if (!BoldFonts) {
    std::filesystem::path bold = FontFolder() / "Vazirmatn-Bold.ttf";
    if (!std::filesystem::exists(bold)) return Regular();
    std::vector<std::filesystem::path> fonts = TextRenderer::DefaultFonts(FontFolder());
    fonts[0] = bold;
    const std::filesystem::path boldFallback =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    if (std::filesystem::exists(boldFallback)) fonts[1] = boldFallback;
    BoldFonts = std::make_unique<TextRenderer>(std::move(fonts));
  }
  return *BoldFonts;
}

}  // namespace engine
