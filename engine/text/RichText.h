#pragma once

// The markup of labels: <color=#RRGGBB[AA]>, <size=N> and <b>, each closed by its </name>.
// Anything else that looks like a tag is ordinary text, so a stray "<" never vanishes.

#include <string_view>
#include <vector>

#include "engine/Graphics.h"

namespace engine::text {

struct SpanStyle {
  Color Tint;
  int Size = 36;  // pixels
  bool Bold = false;
  friend bool operator==(const SpanStyle&, const SpanStyle&) = default;
};

// Displayed characters with the style of each. Styles[0] is always the base style.
struct StyledText {
  std::u32string Chars;
  std::vector<int> StyleOf;
  std::vector<SpanStyle> Styles;
};

// Line feeds (also U+2028, U+2029 and CR LF) become '\n', tabs become spaces and other control
// characters are dropped. With `rich` false no tag is read: the markup is shown as written.
StyledText ParseStyledText(std::u32string_view text, const SpanStyle& base, bool rich);

}  // namespace engine::text
