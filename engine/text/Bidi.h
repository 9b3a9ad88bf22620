#pragma once

// Direction runs of a line of Persian text through FriBidi. The paragraph direction is always
// right to left: the interface is Persian, and a label that starts with a Latin name or a number
// must still read from the right.

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine::text {

struct BidiParagraph {
  std::vector<uint32_t> Types;  // FriBidi character types
  std::vector<int8_t> Levels;   // resolved embedding levels, before the line rules
};

// One stretch of a line at one level, as indices into the paragraph.
struct LevelRun {
  int Begin = 0;
  int End = 0;
  int Level = 0;
  bool RightToLeft() const { return (Level & 1) != 0; }
};

BidiParagraph AnalyseParagraph(std::u32string_view paragraph);

// The runs of the line [begin, end) of a paragraph, left to right as they are drawn. Each run
// is in logical order; a right-to-left one is shaped as such and so comes out mirrored.
std::vector<LevelRun> VisualRuns(const BidiParagraph& paragraph, int begin, int end);

// Characters that belong with the one before them (combining marks, joiners and other
// invisible format characters): never the start of a run of another font or a broken line.
bool ClingsToPrevious(uint32_t bidiType);

}  // namespace engine::text
