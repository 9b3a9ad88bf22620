#pragma once

// Right-to-left Persian text, also mixed with digits and Latin: FriBidi orders each line,
// HarfBuzz (through SDL2_ttf) shapes each direction run, lines are broken on the logical text,
// and glyphs missing from the main font come from a fallback font on the same baseline.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/FontSettings.h"
#include "engine/Graphics.h"

namespace engine {

enum class TextAlign { Right, Center, Left };
enum class TextVerticalAlign { Top, Middle, Bottom };

struct TextStyle {
  float Size = 36.0f;  // pixels
  Color Tint;
  TextAlign Align = TextAlign::Right;
  TextVerticalAlign Vertical = TextVerticalAlign::Middle;
  bool Wrap = true;
  // Parses <color=#RRGGBB>…</color>, <size=N>…</size> and <b>…</b>; off for untrusted text
  // (names from the server), which is then drawn exactly as given.
  bool RichText = true;
  float LineSpacing = 1.0f;
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// Raised when a font cannot be opened; names the file.
class FontError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One laid-out line, in logical order, with its measured width in pixels.
struct TextLine {
  std::string Text;
  int Width = 0;
};

struct TextLayout {
  std::vector<TextLine> Lines;
  int Width = 0;   // widest line
  int Height = 0;  // all lines with spacing
};

class TextRenderer {
 public:
  // At most this many rendered images are kept; the least recently drawn goes first.
  static constexpr size_t CacheCapacity = 512;

  // `fonts`: the main font first, then fallbacks. Throws FontError for a missing file. <b> uses
  // the main font's "-Bold" sibling when there is one next to a "-Regular" file (as Vazirmatn
  // ships), else an emboldened main font.
  explicit TextRenderer(std::vector<std::filesystem::path> fonts);
  // As above with the bold face named; an empty path means emboldening the main font.
  TextRenderer(std::vector<std::filesystem::path> fonts, std::filesystem::path boldFont);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // Breaks `text` into lines no wider than `maxWidth` (0, or style.Wrap false: no limit), on the
  // logical text, as Render would for a box that wide. Lines hold the shown text, without tags.
  TextLayout Layout(std::string_view text, const TextStyle& style, int maxWidth);
  // Draws `text` aligned inside a box of the given size. Results are cached by every input,
  // so drawing the same label again costs a lookup.
  std::shared_ptr<const Image> Render(std::string_view text, const TextStyle& style, int boxWidth,
                                      int boxHeight);
  size_t CachedCount() const;
  void ClearCache();

  // Whether fonts[fontIndex] of the constructor has its own glyph for `codepoint`.
  bool HasGlyph(size_t fontIndex, char32_t codepoint);

  // The files the settings name, main face first, then its fallbacks; for `bold`, the bold
  // face and fallbacks where the settings have them. Throws FontError naming what is missing.
  static std::vector<std::filesystem::path> FontFiles(const FontSettings& settings, bool bold);

 private:
  struct Impl;
  std::unique_ptr<Impl> State;
};

}  // namespace engine
