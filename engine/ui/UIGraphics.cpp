#include "engine/ui/UIGraphics.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/Theme.h"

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

void UIImage::ApplyFrame(LoadContext& context) {
  const ThemeFrame& frame = FindTheme(context.Assets).Frame(FrameName);
  Sprite = frame.Sprite;
  Tint = frame.Tint;
  Sliced = frame.Sliced;
  Border = frame.Border;
}

void UIText::ApplyStyle(LoadContext& context) {
  const ThemeTextStyle& style = FindTheme(context.Assets).TextStyle(StyleName);
  FontSize = style.Size;
  Tint = style.Tint;
  Bold = style.Bold;
  LineSpacing = style.LineSpacing;
  if (style.MinSize > 0) {
    BestFit = true;
    MinFontSize = style.MinSize;
  }
}

float UIText::FittedSize(TextRenderer& fonts, float unit, int boxWidth, int boxHeight) const {
  if (!BestFit || MinFontSize >= FontSize || unit <= 0) return FontSize;
  const std::string& measured = FitText.empty() ? Text : FitText;
  if (Fitted.Text == measured && Fitted.FontSize == FontSize && Fitted.MinFontSize == MinFontSize &&
      Fitted.Unit == unit && Fitted.LineSpacing == LineSpacing && Fitted.Width == boxWidth &&
      Fitted.Height == boxHeight && Fitted.Wrap == Wrap && Fitted.RichText == RichText)
    return Fitted.Size;
  TextStyle style = Style();
  auto fits = [&](float size) {
    style.Size = size * unit;
    TextLayout layout = fonts.Layout(measured, style, Wrap ? boxWidth : 0);
    return layout.Width <= boxWidth && layout.Height <= boxHeight;
  };
  float size = FontSize;
  if (!fits(FontSize)) {
    // The largest fitting size, to a tenth of a canvas unit; the minimum when nothing fits.
    float low = MinFontSize, high = FontSize;
    while (high - low > 0.1f) {
      float middle = (low + high) / 2;
      (fits(middle) ? low : high) = middle;
    }
    size = std::floor(low * 10.0f) / 10.0f;
  }
  Fitted = FitMemo{measured, FontSize,  MinFontSize, unit,     LineSpacing,
                   boxWidth, boxHeight, Wrap,        RichText, size};
  return size;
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
