#pragma once

// Places sprite rectangles on an atlas page. Header-only so the tests compile it directly.

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

namespace bake {

struct PackSize {
  int W = 0;
  int H = 0;
};

struct PackPlacement {
  int X = 0;
  int Y = 0;
};

struct PackResult {
  int Width = 0;
  int Height = 0;
  // One per input size, in input order.
  std::vector<PackPlacement> Places;
};

// Shelf packing, tallest first: rows of sprites left to right, a new row when the next one
// does not fit. Every sprite keeps `padding` empty pixels to its neighbours and to the page
// edges, so linear filtering never bleeds one sprite into another. Throws
// std::invalid_argument for an empty size or one wider than the page.
inline PackResult PackShelves(const std::vector<PackSize>& sizes, int width, int padding) {
  if (padding < 0) throw std::invalid_argument("padding must not be negative");
  for (size_t i = 0; i < sizes.size(); ++i) {
    const PackSize& size = sizes[i];
    if (size.W <= 0 || size.H <= 0)
      throw std::invalid_argument("rectangle " + std::to_string(i) + " has no area (" +
                                  std::to_string(size.W) + "x" + std::to_string(size.H) + ")");
    if (size.W + 2 * padding > width)
      throw std::invalid_argument("rectangle " + std::to_string(i) + " (" + std::to_string(size.W) +
                                  " px) is wider than the page (" + std::to_string(width) + " px)");
  }

  std::vector<size_t> order(sizes.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Stable, so equal sizes keep their input order and the same input packs the same way.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (sizes[a].H != sizes[b].H) return sizes[a].H > sizes[b].H;
    return sizes[a].W > sizes[b].W;
  });

  PackResult result;
  result.Width = width;
  result.Places.resize(sizes.size());
  int x = padding;
  int y = padding;
  int shelfHeight = 0;
  for (size_t index : order) {
    const PackSize& size = sizes[index];
    if (x + size.W + padding > width) {
      y += shelfHeight + padding;
      x = padding;
      shelfHeight = 0;
    }
    result.Places[index] = {x, y};
    x += size.W + padding;
    shelfHeight = std::max(shelfHeight, size.H);
  }
  result.Height = sizes.empty() ? 0 : y + shelfHeight + padding;
  return result;
}

// Packs onto the narrowest power-of-two page (from 64 px) whose packed height does not exceed
// its width, so pages stay near square, falling back to maxWidth however tall that makes it;
// then trims the page to the columns in use.
inline PackResult PackAtlas(const std::vector<PackSize>& sizes, int padding, int maxWidth = 4096) {
  int widest = 0;
  for (const PackSize& size : sizes) widest = std::max(widest, size.W);
  PackResult result;
  int width = 64;
  for (; width < maxWidth; width *= 2) {
    if (widest + 2 * padding > width) continue;
    result = PackShelves(sizes, width, padding);
    if (result.Height <= width) break;
  }
  if (width >= maxWidth) result = PackShelves(sizes, maxWidth, padding);
  int used = 0;
  for (size_t i = 0; i < sizes.size(); ++i)
    used = std::max(used, result.Places[i].X + sizes[i].W + padding);
  result.Width = sizes.empty() ? 0 : used;
  return result;
}

}  // namespace bake
