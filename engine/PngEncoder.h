#pragma once

// PNG encoding for screenshots, tuned for speed: libdeflate at its lowest level without row
// filters. On the game's own pictures that is the fastest setting and within a sixth of the
// size of the best (bench/MediaBench.cpp, BM_PngEncodeSettings).

#include <cstdint>
#include <vector>

#include "engine/Graphics.h"

namespace engine {

enum class PngRowFilter : uint8_t { None = 0, Sub = 1, Up = 2 };

struct PngSettings {
  int Level = 1;  // libdeflate's compression level, 1 (fastest) to 12
  PngRowFilter Filter = PngRowFilter::None;
};

// The PNG file of an image: 8-bit RGB when every pixel is opaque, else 8-bit RGBA. Throws
// std::runtime_error when the image has no pixels.
std::vector<uint8_t> EncodePng(const Image& image, const PngSettings& settings = {});

}  // namespace engine
