#pragma once

// The look of a content pack in one asset: named colours, text styles, frames and button
// styles. Interface components name its entries ("Style": "Heading", "Color": "Ink",
// "Frame": "Panel") instead of repeating literals, so a colour or a size is changed in one place.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Asset.h"
#include "engine/Graphics.h"

namespace engine {

// A text look: what UIText "Style" sets.
struct ThemeTextStyle {
  static constexpr const char* TypeName = "ThemeTextStyle";
  float Size = 36.0f;
  Color Tint;
  bool Bold = false;
  float LineSpacing = 1.0f;
  float MinSize = 0.0f;  // above 0: the text shrinks to fit its box, down to this size
  template <class B>
  static void Reflect(B& b) {
    b.Field("Size", &ThemeTextStyle::Size);
    b.Field("Color", &ThemeTextStyle::Tint);
    b.Field("Bold", &ThemeTextStyle::Bold);
    b.Field("LineSpacing", &ThemeTextStyle::LineSpacing);
    b.Field("MinSize", &ThemeTextStyle::MinSize);
  }
};

// A picture for panels and buttons: what UIImage "Frame" sets.
struct ThemeFrame {
  static constexpr const char* TypeName = "ThemeFrame";
  std::string Sprite;
  Color Tint;
  bool Sliced = true;
  // Nine-slice borders in sprite pixels [left, top, right, bottom]; empty: the sprite's own.
  std::vector<int> Border;
  template <class B>
  static void Reflect(B& b) {
    b.Field("Sprite", &ThemeFrame::Sprite);
    b.Field("Color", &ThemeFrame::Tint);
    b.Field("Sliced", &ThemeFrame::Sliced);
    b.Field("Border", &ThemeFrame::Border);
  }
};

// A button look: what UIButton "Style" sets. The frame, when named, dresses the button's image.
struct ThemeButtonStyle {
  static constexpr const char* TypeName = "ThemeButtonStyle";
  Color Normal{255, 255, 255, 255};
  Color Pressed{200, 200, 200, 255};
  Color Disabled{160, 160, 160, 128};
  std::string Frame;
  template <class B>
  static void Reflect(B& b) {
    b.Field("Normal", &ThemeButtonStyle::Normal);
    b.Field("Pressed", &ThemeButtonStyle::Pressed);
    b.Field("Disabled", &ThemeButtonStyle::Disabled);
    b.Field("Frame", &ThemeButtonStyle::Frame);
  }
};

// Palette first in the file: the other entries may name its colours, which are looked up as
// they are read.
class Theme : public Asset {
  TOLVARIS_ASSET(Theme)
 public:
  bool Default = false;  // the pack's theme when it has several
  std::map<std::string, Color, std::less<>> Palette;
  std::map<std::string, ThemeTextStyle, std::less<>> TextStyles;
  std::map<std::string, ThemeFrame, std::less<>> Frames;
  std::map<std::string, ThemeButtonStyle, std::less<>> ButtonStyles;

  template <class B>
  static void Reflect(B& b) {
    Asset::Reflect(b);
    b.Field("Default", &Theme::Default);
    b.Field("Palette", &Theme::Palette);
    b.Field("TextStyles", &Theme::TextStyles);
    b.Field("Frames", &Theme::Frames);
    b.Field("ButtonStyles", &Theme::ButtonStyles);
  }

  void Validate(LoadContext& context) const override;

  // Entries by name; each throws FieldError naming the theme and the known names.
  const Color& PaletteColor(std::string_view name) const;
  const ThemeTextStyle& TextStyle(std::string_view name) const;
  const ThemeFrame& Frame(std::string_view name) const;
  const ThemeButtonStyle& ButtonStyle(std::string_view name) const;
};

// The pack's theme: the one marked Default, else the only one. Throws FieldError when there is
// none (or several and none is the default).
const Theme& FindTheme(const AssetDatabase* assets);

}  // namespace engine
