#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Reflection.h"

namespace engine {

// A colour with straight (not premultiplied) alpha.
struct Color {
  static constexpr const char* TypeName = "Color";
  uint8_t R = 255;
  uint8_t G = 255;
  uint8_t B = 255;
  uint8_t A = 255;
  friend bool operator==(Color, Color) = default;
  Color WithAlpha(float alpha) const {
    float a = alpha < 0 ? 0 : (alpha > 1 ? 1 : alpha);
    return Color{R, G, B, static_cast<uint8_t>(A * a + 0.5f)};
  }
  // "#RRGGBB" or "#RRGGBBAA"; false when the text is not one.
  static bool Parse(std::string_view text, Color& out);
  std::string ToHex() const;
};

// Colours are written "#RRGGBB" or "#RRGGBBAA" in content.
template <>
struct FieldTraits<Color> {
  static void Read(Color& out, const Json& value, LoadContext& context);
  static Json Write(const Color& value) { return value.ToHex(); }
};

// A block of 32-bit pixels, 0xAARRGGBB, rows top to bottom, straight alpha.
struct Image {
  int Width = 0;
  int Height = 0;
  std::vector<uint32_t> Pixels;

  Image() = default;
  Image(int width, int height, uint32_t fill = 0)
      : Width(width), Height(height), Pixels(static_cast<size_t>(width) * height, fill) {}
  bool Empty() const { return Width <= 0 || Height <= 0; }
  uint32_t At(int x, int y) const { return Pixels[static_cast<size_t>(y) * Width + x]; }
  uint32_t& At(int x, int y) { return Pixels[static_cast<size_t>(y) * Width + x]; }
  static uint8_t AlphaOf(uint32_t pixel) { return static_cast<uint8_t>(pixel >> 24); }
};

// Reads a PNG into an image, decoding straight into its pixels. With an expected size, a file
// of another size fails from its header, before anything is decoded. Throws
// std::runtime_error naming the file on failure.
Image LoadPng(const std::filesystem::path& file, int expectWidth = 0, int expectHeight = 0);
// Writes an image as PNG; throws std::runtime_error naming the file on failure.
void SavePng(const Image& image, const std::filesystem::path& file);

}  // namespace engine
