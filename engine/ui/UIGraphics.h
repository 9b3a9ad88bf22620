#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Graphics.h"
#include "engine/TextRenderer.h"
#include "engine/render/DrawList.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Anything drawn in an interface tree: it has a colour and may catch the pointer.
class UIGraphic : public Component {
 public:
  Color Tint;
  bool RaycastTarget = true;
  // Set by a control to show its state (pressed, disabled) and multiplied into Tint when drawn,
  // so the colour a screen gives the graphic stays its own. Not authored.
  Color StateTint;

  template <class B>
  static void Reflect(B& b) {
    Component::Reflect(b);
    b.Field("Color", &UIGraphic::Tint);
    b.Field("RaycastTarget", &UIGraphic::RaycastTarget);
  }

  RectTransform* Transform() const { return GetGameObject().GetComponent<RectTransform>(); }
  bool Placement(CanvasPlacement& out) const;
  // Tint times StateTint: the colour drawn, before group alpha.
  Color DrawnColor() const;
  // The drawn alpha times every ancestor's group alpha (UIGroup).
  float EffectiveAlpha() const;

  // Adds what the graphic shows to the frame's draw list. Called in tree order for each active
  // graphic that is placed on a canvas, visible and larger than half a pixel.
  virtual void AddDrawCommands(DrawContext& context, const GraphicDraw& draw) const = 0;

  // Setters for code that changes a graphic after it was made: each says the canvas changed
  // when the value did.
  void SetColor(Color color);
  void SetAlpha(uint8_t alpha) { SetColor(Color{Tint.R, Tint.G, Tint.B, alpha}); }
  void SetStateTint(Color color);

 protected:
  // Says that something drawn changed, so the canvas is drawn again. Every setter of drawn data
  // calls it.
  void MarkChanged() const { MarkCanvasChanged(); }
};

// A picture: a sprite of a baked atlas ("ui/panel"), or a flat colour when no sprite is named.
// "Frame" takes the sprite, tint, slicing and borders of a theme frame.
class UIImage : public UIGraphic {
  TOLVARIS_COMPONENT(UIImage)
 public:
  std::string Sprite;
  bool Sliced = true;  // nine-slice when the sprite has borders
  bool PreserveAspect = false;
  float FillAmount = 1.0f;  // horizontal fill from the right (progress bars)
  // Nine-slice borders in sprite pixels [left, top, right, bottom]; empty: the sprite's own.
  std::vector<int> Border;
  std::string FrameName;  // "Frame" in content

  template <class B>
  static void Reflect(B& b) {
    UIGraphic::Reflect(b);
    b.NamedEntry("Frame", &UIImage::FrameName, &UIImage::ApplyFrame);
    b.Field("Sprite", &UIImage::Sprite);
    b.Field("Sliced", &UIImage::Sliced);
    b.Field("PreserveAspect", &UIImage::PreserveAspect);
    b.Field("FillAmount", &UIImage::FillAmount);
    b.Field("Border", &UIImage::Border);
  }
  void ApplyFrame(LoadContext& context);
  void SetSprite(std::string sprite);
  void SetBorder(std::vector<int> border);
  void SetFillAmount(float amount);
  void AddDrawCommands(DrawContext& context, const GraphicDraw& draw) const override;
};

// A text label, right-to-left Persian by default. "Style" takes the size, colour, weight and line
// spacing of a theme text style. With BestFit a text too long for its box is drawn smaller, down
// to MinFontSize, so it never leaves its frame.
class UIText : public UIGraphic {
  TOLVARIS_COMPONENT(UIText)
 public:
  std::string Text;
  std::string StyleName;  // "Style" in content
  bool BestFit = false;
  float MinFontSize = 16.0f;
  // When not empty, best fit measures this text instead of Text: a typewriter sets the whole
  // line here, so the size does not change while the line is typed.
  std::string FitText;
  float FontSize = 36.0f;
  TextAlign Align = TextAlign::Right;
  TextVerticalAlign Vertical = TextVerticalAlign::Middle;
  bool Wrap = true;
  bool RichText = true;
  bool Bold = false;
  float LineSpacing = 1.0f;

  UIText() { RaycastTarget = false; }

  template <class B>
  static void Reflect(B& b) {
    UIGraphic::Reflect(b);
    b.Field("Text", &UIText::Text);
    b.Field("FontSize", &UIText::FontSize);
    b.Field("Align", &UIText::Align);
    b.Field("Vertical", &UIText::Vertical);
    b.Field("Wrap", &UIText::Wrap);
    b.Field("RichText", &UIText::RichText);
    b.Field("Bold", &UIText::Bold);
    b.Field("LineSpacing", &UIText::LineSpacing);
    b.NamedEntry("Style", &UIText::StyleName, &UIText::ApplyStyle);
    b.Field("BestFit", &UIText::BestFit);
    b.Field("MinFontSize", &UIText::MinFontSize);
  }

  TextStyle Style() const;
  void ApplyStyle(LoadContext& context);
  void SetText(std::string text);
  void SetFitText(std::string text);
  void SetFontSize(float size);
  // The font size (canvas units) the text is drawn at in a box of boxWidth × boxHeight pixels
  // with `unit` pixels per canvas unit: FontSize, or with BestFit the largest size down to
  // MinFontSize at which every wrapped line fits. Remembered until an input changes.
  float FittedSize(TextRenderer& fonts, float unit, int boxWidth, int boxHeight) const;
  void AddDrawCommands(DrawContext& context, const GraphicDraw& draw) const override;

 private:
  struct FitMemo {
    std::string Text;
    float FontSize = 0, MinFontSize = 0, Unit = 0, LineSpacing = 0;
    int Width = 0, Height = 0;
    bool Wrap = false, RichText = false;
    float Size = 0;
  };
  mutable FitMemo Fitted;
  // The picture last drawn and what it was drawn from, so a label drawn again unchanged costs
  // a comparison rather than a look-up in the fonts' cache.
  struct RenderMemo {
    const TextRenderer* Fonts = nullptr;
    std::string Text;
    TextStyle Style;
    int Width = 0, Height = 0;
    std::shared_ptr<const Image> Picture;
  };
  mutable RenderMemo Rendered;
};

// Fades a whole branch of the tree.
class UIGroup : public Component {
  TOLVARIS_COMPONENT(UIGroup)
 public:
  float Alpha = 1.0f;
  bool BlocksRaycasts = true;
  void SetAlpha(float alpha) {
    if (Alpha == alpha) return;
    Alpha = alpha;
    MarkCanvasChanged();
  }
  template <class B>
  static void Reflect(B& b) {
    Component::Reflect(b);
    b.Field("Alpha", &UIGroup::Alpha);
    b.Field("BlocksRaycasts", &UIGroup::BlocksRaycasts);
  }
};

// Clips the drawing and the pointer of its children to its own rectangle.
class UIMask : public Component {
  TOLVARIS_COMPONENT(UIMask)
 public:
  template <class B>
  static void Reflect(B& b) {
    Component::Reflect(b);
  }
};

inline constexpr std::array<std::string_view, 3> kTextAlignNames = {"Right", "Center", "Left"};
inline EnumInfo DescribeEnum(TextAlign) {
  return {"TextAlign", kTextAlignNames};
}
inline constexpr std::array<std::string_view, 3> kTextVerticalAlignNames = {"Top", "Middle",
                                                                            "Bottom"};
inline EnumInfo DescribeEnum(TextVerticalAlign) {
  return {"TextVerticalAlign", kTextVerticalAlignNames};
}

// The fonts and the text cache of the engine.
class TextService : public EngineService {
 public:
  explicit TextService(Engine& engine);
  TextRenderer& Regular();
  TextRenderer& Bold();

 private:
  Engine& Owner;
  std::unique_ptr<TextRenderer> RegularFonts;
  std::unique_ptr<TextRenderer> BoldFonts;
};

}  // namespace engine
