#include "engine/text/Bidi.h"

#include <fribidi.h>

#include <numeric>
#include <stdexcept>
#include <type_traits>

namespace engine::text {

static_assert(std::is_same_v<FriBidiCharType, uint32_t>);
static_assert(sizeof(FriBidiLevel) == sizeof(int8_t));
static_assert(sizeof(FriBidiChar) == sizeof(char32_t));

BidiParagraph AnalyseParagraph(std::u32string_view paragraph) {
  BidiParagraph out;
  auto length = static_cast<FriBidiStrIndex>(paragraph.size());
  if (length == 0) return out;
  const auto* chars = reinterpret_cast<const FriBidiChar*>(paragraph.data());
  out.Types.resize(paragraph.size());
  std::vector<FriBidiBracketType> brackets(paragraph.size());
  out.Levels.resize(paragraph.size());
  fribidi_get_bidi_types(chars, length, out.Types.data());
  fribidi_get_bracket_types(chars, length, out.Types.data(), brackets.data());
  FriBidiParType base = FRIBIDI_PAR_RTL;
  if (fribidi_get_par_embedding_levels_ex(out.Types.data(), brackets.data(), length, &base,
                                          reinterpret_cast<FriBidiLevel*>(out.Levels.data())) == 0)
    throw std::runtime_error("FriBidi could not resolve the embedding levels of a paragraph");
  return out;
}

std::vector<LevelRun> VisualRuns(const BidiParagraph& paragraph, int begin, int end) {
  std::vector<LevelRun> runs;
  if (end <= begin) return runs;
  int length = end - begin;
  // The line rules change the levels of trailing white space, so each line gets its own copy;
  // only the line's part of the paragraph is read, so the arrays start at the line.
  std::vector<int8_t> levels(paragraph.Levels.begin() + begin, paragraph.Levels.begin() + end);
  std::vector<FriBidiStrIndex> map(static_cast<size_t>(length));
  std::iota(map.begin(), map.end(), 0);
  // Only marks are reordered here: shaping and mirroring are HarfBuzz's job, which knows the
  // font's own forms.
  if (fribidi_reorder_line(FRIBIDI_FLAG_REORDER_NSM, paragraph.Types.data() + begin, length, 0,
                           FRIBIDI_PAR_RTL, reinterpret_cast<FriBidiLevel*>(levels.data()), nullptr,
                           map.data()) == 0)
    throw std::runtime_error("FriBidi could not reorder a line");

  std::vector<int> runOf(levels.size());
  std::vector<LevelRun> logical;
  for (int i = 0; i < length; ++i) {
    if (logical.empty() || logical.back().Level != levels[i])
      logical.push_back(LevelRun{begin + i, begin + i, levels[i]});
    logical.back().End = begin + i + 1;
    runOf[i] = static_cast<int>(logical.size()) - 1;
  }
  int last = -1;
  for (int visual = 0; visual < length; ++visual) {
    int run = runOf[map[visual]];
    if (run != last) runs.push_back(logical[run]);
    last = run;
  }
  return runs;
}

bool ClingsToPrevious(uint32_t bidiType) {
  return bidiType == FRIBIDI_TYPE_NSM || bidiType == FRIBIDI_TYPE_BN;
}

}  // namespace engine::text
