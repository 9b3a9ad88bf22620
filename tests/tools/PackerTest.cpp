/*
 * Checks rectangle packing mostly by its properties instead of by fixed coordinates, so another
 * placement strategy could pass as long as it keeps the rules. A shared set of size lists, some
 * fixed and some drawn from seeded random numbers, goes through both packers, and one helper
 * checks each result for page bounds and spacing. The remaining tests cover page shape,
 * repeatability, empty input and refused input.
 */
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/bake/Packer.h"

namespace {

using bake::PackAtlas;
using bake::PackResult;
using bake::PackShelves;
using bake::PackSize;

// A fixed seed repeats the same list on each run. The standard does not fix how the distribution
// maps the generator's numbers, so the sizes may differ between standard libraries and no test
// should expect particular ones.
std::vector<PackSize> RandomSizes(unsigned seed, int count, int minSide, int maxSide) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> side(minSide, maxSide);
  std::vector<PackSize> sizes;
  for (int i = 0; i < count; ++i) sizes.push_back({side(random), side(random)});
  return sizes;
}

// Every placement lies on the page with `padding` to the edges and to every other rectangle.
void ExpectValidPacking(const std::vector<PackSize>& sizes, const PackResult& result, int padding) {
  // This keeps the loop from indexing past Places. A failed ASSERT leaves just this helper, and
  // the calling test goes on.
  ASSERT_EQ(result.Places.size(), sizes.size());
  for (size_t i = 0; i < sizes.size(); ++i) {
    const auto& a = result.Places[i];
    EXPECT_GE(a.X, padding) << "rectangle " << i;
    EXPECT_GE(a.Y, padding) << "rectangle " << i;
    EXPECT_LE(a.X + sizes[i].W + padding, result.Width) << "rectangle " << i;
    EXPECT_LE(a.Y + sizes[i].H + padding, result.Height) << "rectangle " << i;
    for (size_t j = i + 1; j < sizes.size(); ++j) {
      const auto& b = result.Places[j];
      // One gap of at least the padding, on either axis and in either order, is enough. With
      // padding 2, a rectangle at X 2 that is 10 wide lets its neighbour start at X 14. With
      // padding 0, shared edges pass.
      bool apart = a.X + sizes[i].W + padding <= b.X || b.X + sizes[j].W + padding <= a.X ||
                   a.Y + sizes[i].H + padding <= b.Y || b.Y + sizes[j].H + padding <= a.Y;
      EXPECT_TRUE(apart) << "rectangles " << i << " and " << j << " overlap or touch";
    }
  }
}

struct PackCase {
  const char* Label;
  std::vector<PackSize> Sizes;
};

// Widths here must stay at or below 1014, because the shelf test uses a 1024 page with up to 5 of
// padding at each side. The widest is 1000.
std::vector<PackCase> PackCases() {
  return {
      {"one", {{10, 10}}},
      {"identical squares", std::vector<PackSize>(40, PackSize{32, 32})},
      {"thin strips", {{500, 2}, {1, 300}, {250, 1}, {1, 1}, {3, 400}}},
      {"one wide among small", {{1000, 20}, {16, 16}, {16, 40}, {40, 16}}},
      {"small random", RandomSizes(1, 60, 1, 24)},
      {"mixed random", RandomSizes(2, 120, 4, 200)},
      {"large random", RandomSizes(3, 30, 100, 600)},
      // The sizes of the real atlases: panels, buttons, icons, backgrounds.
      {"interface",
       {{960, 540},
        {480, 270},
        {256, 256},
        {192, 192},
        {128, 128},
        {192, 72},
        {192, 72},
        {104, 56},
        {48, 48},
        {96, 24},
        {44, 44},
        {160, 64},
        {20, 96},
        {512, 40},
        {56, 40}}},
  };
}

TEST(PackerTest, ShelvesNeverOverlapAndKeepThePadding) {
  for (const PackCase& c : PackCases()) {
    for (int padding : {0, 2, 5}) {
      SCOPED_TRACE(std::string(c.Label) + ", padding " + std::to_string(padding));
      ExpectValidPacking(c.Sizes, PackShelves(c.Sizes, 1024, padding), padding);
    }
  }
}

TEST(PackerTest, AtlasPagesNeverOverlapAndAreTrimmedToTheirContents) {
  for (const PackCase& c : PackCases()) {
    SCOPED_TRACE(c.Label);
    PackResult result = PackAtlas(c.Sizes, 2);
    ExpectValidPacking(c.Sizes, result, 2);
    // Recomputes the furthest right edge, padding included, which the trimmed page width must
    // equal exactly.
    int right = 0;
    for (size_t i = 0; i < c.Sizes.size(); ++i)
      right = std::max(right, result.Places[i].X + c.Sizes[i].W + 2);
    EXPECT_EQ(result.Width, right);
    EXPECT_LE(result.Width, 4096);
  }
}

TEST(PackerTest, AtlasPagesStayNearSquare) {
  // 64 squares of 30 px (32 with padding): 7 to a row make a 256 px page too tall, so the
  // 512 px page takes 15 to a row in 5 rows and is trimmed to them.
  std::vector<PackSize> sizes(64, PackSize{30, 30});
  PackResult result = PackAtlas(sizes, 2);
  // A 256 page fits 7 × 32 + 2 = 226, while an eighth square would need 258. At 15 to a row, 64
  // squares need 5 rows, and the extra 2 is the padding at the far edge: 482 by 162.
  EXPECT_EQ(result.Width, 15 * 32 + 2);
  EXPECT_EQ(result.Height, 5 * 32 + 2);
  // Too tall for every narrower page, one column falls back to the widest page.
  std::vector<PackSize> column(3, PackSize{10, 2000});
  // The 512 limits the width alone: strips of 2000 plus padding make the page at least 2004 high,
  // and that is accepted.
  PackResult tall = PackAtlas(column, 2, 512);
  ExpectValidPacking(column, tall, 2);
  EXPECT_LE(tall.Width, 512);
}

TEST(PackerTest, SamePlacementsForTheSameInput) {
  std::vector<PackSize> sizes = RandomSizes(4, 80, 2, 90);
  PackResult first = PackAtlas(sizes, 2);
  PackResult second = PackAtlas(sizes, 2);
  ASSERT_EQ(first.Places.size(), second.Places.size());
  EXPECT_EQ(first.Width, second.Width);
  EXPECT_EQ(first.Height, second.Height);
  for (size_t i = 0; i < sizes.size(); ++i) {
    EXPECT_EQ(first.Places[i].X, second.Places[i].X);
    EXPECT_EQ(first.Places[i].Y, second.Places[i].Y);
  }
}

TEST(PackerTest, NothingToPackIsAnEmptyPage) {
  PackResult result = PackAtlas({}, 2);
  EXPECT_TRUE(result.Places.empty());
  // With no rectangles the padding does not count either: the height is 0, not 4.
  EXPECT_EQ(result.Height, 0);
}

TEST(PackerTest, RejectsRectanglesItCannotPlace) {
  struct Case {
    const char* Label;
    std::vector<PackSize> Sizes;
    int Width;
    int Padding;
  };
  // In the first case a good rectangle comes before the bad one, so checking just the first is not
  // enough. The width 61 needs 61 + 2 + 2 = 65 on a page of 64.
  const std::vector<Case> cases = {
      {"no width", {{4, 4}, {0, 4}}, 64, 2},
      {"no height", {{4, -1}}, 64, 2},
      {"wider than the page", {{61, 4}}, 64, 2},
      {"negative padding", {{4, 4}}, 64, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    EXPECT_THROW(PackShelves(c.Sizes, c.Width, c.Padding), std::invalid_argument);
  }
  // The exact limit: 60 + 2 + 2 = 64 still fits.
  EXPECT_NO_THROW(PackShelves({{60, 4}}, 64, 2));
  EXPECT_THROW(PackAtlas({{5000, 4}}, 2), std::invalid_argument);
}

}  // namespace
