/*
 * Turns interface images and labels into draw commands, and holds the setters and theme look-ups
 * that decide what they show. Setters compare first and report a canvas change only for a new
 * value. When drawing, an image becomes one command or up to nine slices, while a label is fitted,
 * rendered to a picture and drawn as that picture. Labels remember their last fit and last picture
 * in mutable members, so the const drawing methods do write to the object. Sizes are authored in
 * canvas units and multiplied by the context's unit to get pixels.
 */
#include "engine/ui/UIGraphics.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SpriteAtlas.h"
#include "engine/ui/Theme.h"

namespace engine {

namespace {

// Cuts the sprite and the target into a 3×3 grid and adds a command for each cell that has an
// area. Source cuts stay in sprite pixels, while target cuts use the borders multiplied by
// unitScale.
void AddNineSlice(DrawList& list, const Sprite& sprite, const Rect& dst, float angle, Color tint,
                  const std::optional<Rect>& clip, float unitScale) {
  // Borders keep their size; the middle stretches. Rotated slices would not meet, so a turned
  // image is drawn whole.
  float left = sprite.Border[0] * unitScale, top = sprite.Border[1] * unitScale;
  float right = sprite.Border[2] * unitScale, bottom = sprite.Border[3] * unitScale;
  // When opposite borders are together larger than the target, both shrink in proportion so they
  // meet instead of overlapping: borders of 30 and 30 in a width of 40 become 20 and 20. The inner
  // max keeps a sprite without borders on this axis from dividing by zero.
  float shrinkX = std::min(1.0f, dst.Width / std::max(1.0f, left + right));
  float shrinkY = std::min(1.0f, dst.Height / std::max(1.0f, top + bottom));
  left *= shrinkX;
  right *= shrinkX;
  top *= shrinkY;
  bottom *= shrinkY;
  const int sx[4] = {sprite.X, sprite.X + sprite.Border[0], sprite.X + sprite.W - sprite.Border[2],
                     sprite.X + sprite.W};
  const int sy[4] = {sprite.Y, sprite.Y + sprite.Border[1], sprite.Y + sprite.H - sprite.Border[3],
                     sprite.Y + sprite.H};
  const float dx[4] = {dst.X, dst.X + left, dst.X + dst.Width - right, dst.X + dst.Width};
  const float dy[4] = {dst.Y, dst.Y + top, dst.Y + dst.Height - bottom, dst.Y + dst.Height};
  // Source start and length of each third. Borders that meet (a pill whose caps take its whole
  // height) leave no middle in the picture: the line where they meet is stretched instead, or
  // the middle of the box would be left empty.
  int srcX[3], srcW[3], srcY[3], srcH[3];
  for (int i = 0; i < 3; ++i) {
    srcX[i] = sx[i];
    srcW[i] = sx[i + 1] - sx[i];
    srcY[i] = sy[i];
    srcH[i] = sy[i + 1] - sy[i];
  }
  // With a 32 pixel wide sprite at X 0 and borders of 16 and 16, the middle starts at 16 with
  // width 0, so column 16 is used with width 1. The min keeps that column inside the sprite when
  // the left border takes the whole width.
  if (srcW[1] <= 0 && sprite.W > 0) {
    srcX[1] = std::min(sx[1], sprite.X + sprite.W - 1);
    srcW[1] = 1;
  }
  if (srcH[1] <= 0 && sprite.H > 0) {
    srcY[1] = std::min(sy[1], sprite.Y + sprite.H - 1);
    srcH[1] = 1;
  }
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      int w = srcW[column];
      int h = srcH[row];
      float dw = dx[column + 1] - dx[column];
      float dh = dy[row + 1] - dy[row];
      // Cells without area are dropped, such as the corners of a border of zero or the middle of a
      // target no larger than its borders.
      if (w <= 0 || h <= 0 || dw <= 0 || dh <= 0) continue;
      DrawCommand command;
      command.Pixels = sprite.AtlasPixels;
      command.SrcX = srcX[column];
      command.SrcY = srcY[row];
      command.SrcW = w;
      command.SrcH = h;
      command.Dst = Rect{dx[column], dy[row], dw, dh};
      command.Angle = angle;
      command.Tint = tint;
      command.Clip = clip;
      list.Commands.push_back(std::move(command));
    }
  }
}

}  // namespace

bool UIGraphic::Placement(CanvasPlacement& out) const {
  RectTransform* transform = Transform();
  return transform != nullptr && PlaceOnCanvas(*transform, out);
}

Color UIGraphic::DrawnColor() const {
  // Multiplies two channels as fractions of 255, rounding to the nearest value, so 255 leaves the
  // other channel unchanged and 128 times 128 gives 64. The product is computed as int and cannot
  // overflow a byte before the division.
  auto times = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); };
  return Color{times(Tint.R, StateTint.R), times(Tint.G, StateTint.G), times(Tint.B, StateTint.B),
               times(Tint.A, StateTint.A)};
}

float UIGraphic::EffectiveAlpha() const {
  float alpha = DrawnColor().A / 255.0f;
  // The walk starts at the graphic's own object, so a group beside the graphic counts too. Nested
  // groups multiply: two at 0.5 leave a quarter of the drawn alpha.
  for (const GameObject* at = &GetGameObject(); at != nullptr; at = at->Parent())
    if (const auto* group = at->GetComponent<UIGroup>()) alpha *= group->Alpha;
  return alpha;
}

void UIGraphic::SetColor(Color color) {
  if (Tint == color) return;
  Tint = color;
  MarkChanged();
}

// Kept apart from Tint, so a control can return to its normal state without having to remember the
// authored colour.
void UIGraphic::SetStateTint(Color color) {
  if (StateTint == color) return;
  StateTint = color;
  MarkChanged();
}

void UIImage::SetSprite(std::string sprite) {
  if (Sprite == sprite) return;
  Sprite = std::move(sprite);
  MarkChanged();
}

void UIImage::SetBorder(std::vector<int> border) {
  if (Border == border) return;
  Border = std::move(border);
  MarkChanged();
}

// The amount is stored as given and clamped to 0..1 only when drawn.
void UIImage::SetFillAmount(float amount) {
  if (FillAmount == amount) return;
  FillAmount = amount;
  MarkChanged();
}

void UIText::SetText(std::string text) {
  if (Text == text) return;
  Text = std::move(text);
  MarkChanged();
}

void UIText::SetFitText(std::string text) {
  if (FitText == text) return;
  FitText = std::move(text);
  MarkChanged();
}

void UIText::SetFontSize(float size) {
  if (FontSize == size) return;
  FontSize = size;
  MarkChanged();
}

// The size here is still in canvas units, so callers that lay out or render must scale it to
// pixels. Bold is not part of the style because it selects the renderer instead.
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

// Copies the frame's values over the image's own, so later changes to the theme entry do not reach
// this image. An unknown frame name, or no usable theme, throws FieldError.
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
  // A style without a minimum size leaves BestFit and MinFontSize as they were rather than turning
  // fitting off.
  if (style.MinSize > 0) {
    BestFit = true;
    MinFontSize = style.MinSize;
  }
}

float UIText::FittedSize(TextRenderer& fonts, float unit, int boxWidth, int boxHeight) const {
  // Without room to shrink there is nothing to search, so the authored size is returned without
  // measuring.
  if (!BestFit || MinFontSize >= FontSize || unit <= 0) return FontSize;
  const std::string& measured = FitText.empty() ? Text : FitText;
  if (Fitted.Text == measured && Fitted.FontSize == FontSize && Fitted.MinFontSize == MinFontSize &&
      Fitted.Unit == unit && Fitted.LineSpacing == LineSpacing && Fitted.Width == boxWidth &&
      Fitted.Height == boxHeight && Fitted.Wrap == Wrap && Fitted.RichText == RichText)
    return Fitted.Size;
  TextStyle style = Style();
  // Measures in pixels, since the box is in pixels. Without wrapping the layout gets a width of 0,
  // and a line that is too long then fails the width test.
  auto fits = [&](float size) {
    style.Size = size * unit;
    TextLayout layout = fonts.Layout(measured, style, Wrap ? boxWidth : 0);
    return layout.Width <= boxWidth && layout.Height <= boxHeight;
  };
  float size = FontSize;
  if (!fits(FontSize)) {
    // The largest fitting size, to a tenth of a canvas unit; the minimum when nothing fits.
    float low = MinFontSize, high = FontSize;
    // Halves the range while high stays a size that did not fit and low one that did, or the
    // untested minimum. From 16 to 36 the first try is 26, and eight halvings bring the gap from
    // 20 down to about 0.08. This relies on smaller text never needing more room.
    while (high - low > 0.1f) {
      float middle = (low + high) / 2;
      (fits(middle) ? low : high) = middle;
    }
    // Rounds down, since rounding up could pass the largest size that fits: 27.38 becomes 27.3.
    size = std::floor(low * 10.0f) / 10.0f;
  }
  Fitted = FitMemo{measured, FontSize,  MinFontSize, unit,     LineSpacing,
                   boxWidth, boxHeight, Wrap,        RichText, size};
  return size;
}

TextService::TextService(Engine& owner) : Owner(owner) {}

// The renderer is built on first use and kept, so the returned reference stays valid as long as
// the service does.
TextRenderer& TextService::Regular() {
  if (!RegularFonts)
    RegularFonts = std::make_unique<TextRenderer>(TextRenderer::FontFiles(Owner.Fonts(), false));
  return *RegularFonts;
}

TextRenderer& TextService::Bold() {
  if (!BoldFonts) {
    // Without a bold font, bold text shares the regular renderer instead of failing.
    if (Owner.Fonts().Bold.empty()) return Regular();
    BoldFonts = std::make_unique<TextRenderer>(TextRenderer::FontFiles(Owner.Fonts(), true));
  }
  return *BoldFonts;
}

}  // namespace engine

namespace engine {

void UIImage::AddDrawCommands(DrawContext& context, const GraphicDraw& draw) const {
  const engine::Sprite* sprite = context.FindSprite(Sprite);
  // Borders given on the image (or its frame) replace the sprite's own.
  engine::Sprite bordered;
  if (sprite != nullptr && Border.size() == 4) {
    // Works on a local copy so that the shared sprite keeps its borders; the pointer then refers
    // to this local, which must outlive every use below. Negative borders count as 0.
    bordered = *sprite;
    for (int i = 0; i < 4; ++i) bordered.Border[i] = std::max(0, Border[i]);
    sprite = &bordered;
  }
  Rect dst = draw.Dst;
  float fill = std::clamp(FillAmount, 0.0f, 1.0f);
  // A partly filled image skips slicing, because the fill below crops one whole picture.
  if (sprite != nullptr && Sliced && draw.Placement.Angle == 0.0f && fill >= 1.0f &&
      (sprite->Border[0] || sprite->Border[1] || sprite->Border[2] || sprite->Border[3])) {
    AddNineSlice(context.List, *sprite, dst, 0.0f, draw.Tint, context.Clip, context.Unit);
    return;
  }
  DrawCommand command;
  command.Tint = draw.Tint;
  command.Angle = draw.Placement.Angle;
  command.Clip = context.Clip;
  if (sprite != nullptr) {
    command.Pixels = sprite->AtlasPixels;
    command.SrcX = sprite->X;
    command.SrcY = sprite->Y;
    command.SrcW = sprite->W;
    command.SrcH = sprite->H;
    // Fits the largest rectangle of the sprite's shape into the box and centres it. A 200×100
    // sprite in a 300×100 box is drawn 200 wide, 50 in from the left. This comes before the fill,
    // which then crops the fitted rectangle.
    if (PreserveAspect && sprite->H > 0 && sprite->W > 0) {
      float aspect = static_cast<float>(sprite->W) / sprite->H;
      float w = std::min(dst.Width, dst.Height * aspect);
      float h = w / aspect;
      dst = Rect{dst.X + (dst.Width - w) / 2, dst.Y + (dst.Height - h) / 2, w, h};
    }
  }
  if (fill < 1.0f) {
    // Fills from the right, as a Persian reader expects progress to grow.
    float keep = dst.Width * fill;
    dst = Rect{dst.X + dst.Width - keep, dst.Y, keep, dst.Height};
    // The source is cropped by the same share so the picture is cut, not squeezed. At 0.25 a 64
    // pixel sprite shows its last 16 pixels, starting 48 further right.
    if (sprite != nullptr) {
      int keepSrc = static_cast<int>(std::round(command.SrcW * fill));
      command.SrcX += command.SrcW - keepSrc;
      command.SrcW = keepSrc;
    }
  }
  command.Dst = dst;
  context.List.Commands.push_back(std::move(command));
}

void UIText::AddDrawCommands(DrawContext& context, const GraphicDraw& draw) const {
  if (Text.empty()) return;
  TextRenderer* fonts = context.Fonts(Bold);
  if (fonts == nullptr) return;
  TextStyle style = Style();
  // The label's colour is baked into the glyphs (so rich-text colours stay exact); only the
  // fading alpha is applied when drawing.
  const Color drawn = DrawnColor();
  // Full alpha here keeps a fade from changing the style, so the remembered picture still matches
  // and is not rendered again.
  style.Tint = Color{drawn.R, drawn.G, drawn.B, 255};
  int boxW = static_cast<int>(std::ceil(draw.Dst.Width));
  int boxH = static_cast<int>(std::ceil(draw.Dst.Height));
  std::shared_ptr<const Image> rendered;
  try {
    // The fitted size must be set before the comparison below, since it is part of the style
    // compared.
    style.Size = FittedSize(*fonts, context.Unit, boxW, boxH) * context.Unit;
    if (Rendered.Picture && Rendered.Fonts == fonts && Rendered.Width == boxW &&
        Rendered.Height == boxH && Rendered.Style == style && Rendered.Text == Text) {
      rendered = Rendered.Picture;
    } else {
      rendered = fonts->Render(Text, style, boxW, boxH);
      Rendered = RenderMemo{fonts, Text, style, boxW, boxH, rendered};
    }
  } catch (const FontError&) {
    // Font errors go on to the caller, while other failures are logged and cost only this label.
    throw;
  } catch (const std::exception& error) {
    Log::Error(error.what());
    return;
  }
  if (!rendered || rendered->Empty()) return;
  DrawCommand command;
  command.Pixels = rendered.get();
  // Shares ownership with the command, so the pixels outlive a later replacement of the remembered
  // picture.
  command.Keep = rendered;
  command.SrcW = rendered->Width;
  command.SrcH = rendered->Height;
  command.Dst = Rect{draw.Dst.X, draw.Dst.Y, static_cast<float>(boxW), static_cast<float>(boxH)};
  command.Angle = draw.Placement.Angle;
  // White leaves the baked glyph colours as they are, and the alpha carries the fade.
  command.Tint = Color{255, 255, 255, draw.Tint.A};
  command.Clip = context.Clip;
  context.List.Commands.push_back(std::move(command));
}

}  // namespace engine
