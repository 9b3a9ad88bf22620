// Text is checked on real pixels: every fixture is rendered headless into an Image and its ink
// (alpha) is measured, compared and searched.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "engine/Graphics.h"
#include "engine/PngEncoder.h"
#include "engine/TextRenderer.h"
#include "engine/text/Bidi.h"
#include "engine/text/RichText.h"
#include "engine/text/Utf8.h"
#include "engine/ui/UIGraphics.h"

namespace {

using engine::Color;
using engine::FontError;
using engine::Image;
using engine::TextAlign;
using engine::TextRenderer;
using engine::TextStyle;
using engine::TextVerticalAlign;

namespace fs = std::filesystem;

fs::path VazirmatnFolder() {
  return fs::path(TOLVARIS_NODE_MODULES) / "vazirmatn/fonts/ttf";
}
// Read from the system's own font folder, so the tests need DejaVu Sans installed at this place.
const fs::path kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The faces the game draws with, named as a content pack names them.
engine::FontSettings GameFonts(fs::path folder = VazirmatnFolder()) {
  // The two faces are bare file names to be found in Folders, while the fallback is a full path.
  // In the resolved list the main face is number 0 and DejaVu number 1, which the fallback tests
  // rely on.
  engine::FontSettings fonts;
  fonts.Folders = {std::move(folder)};
  fonts.Regular = "Vazirmatn-Regular.ttf";
  fonts.Bold = "Vazirmatn-Bold.ttf";
  fonts.Fallbacks = {kDejaVu};
  return fonts;
}

// A fresh folder under the system temporary folder, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    // The name of the running test keeps the folders of different tests apart. There is no current
    // test info outside a test, so this may only be constructed inside one. What an earlier run
    // left in the same place is cleared first.
    Path = fs::temp_directory_path() /
           ("tolvaris-text-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Path);
    fs::create_directories(Path);
  }
  ~TempFolder() {
    // The overload with an error code does not throw for a file system error, as a destructor must
    // not.
    std::error_code error;
    fs::remove_all(Path, error);
  }
  // A copy would remove the folder while the other object still uses it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  fs::path Path;
};

// ----- Reading ink ---------------------------------------------------------------------------

constexpr int kInk = 128;  // alpha from which a pixel counts as drawn

// Starts inside out, with Left and Top at the largest int and Right and Bottom at -1. The first
// pixel then sets all four sides through min and max, and a box that never got one reports Empty.
// Sides are inclusive: Left 3 and Right 5 make a width of 3.
struct Box {
  int Left = std::numeric_limits<int>::max();
  int Top = std::numeric_limits<int>::max();
  int Right = -1;  // inclusive
  int Bottom = -1;
  bool Empty() const { return Right < Left; }
  int Width() const { return Empty() ? 0 : Right - Left + 1; }
  int Height() const { return Empty() ? 0 : Bottom - Top + 1; }
};

int AlphaAt(const Image& image, int x, int y) {
  return Image::AlphaOf(image.At(x, y));
}

// Bounds of the drawn pixels in columns fromX to toX, both included. A negative toX stands for the
// last column, so a computed limit that falls below 0 would search the whole width. Columns beyond
// the image are cut off, and a range without ink gives an empty box.
Box InkBox(const Image& image, int fromX = 0, int toX = -1) {
  if (toX < 0) toX = image.Width - 1;
  Box box;
  for (int y = 0; y < image.Height; ++y)
    for (int x = std::max(0, fromX); x <= std::min(toX, image.Width - 1); ++x)
      if (AlphaAt(image, x, y) >= kInk) {
        box.Left = std::min(box.Left, x);
        box.Right = std::max(box.Right, x);
        box.Top = std::min(box.Top, y);
        box.Bottom = std::max(box.Bottom, y);
      }
  return box;
}

// Adds up alpha instead of counting drawn pixels, so half-covered edges weigh in too. That makes
// it a measure of how heavy strokes are.
long TotalInk(const Image& image) {
  long sum = 0;
  for (uint32_t pixel : image.Pixels) sum += Image::AlphaOf(pixel);
  return sum;
}

// Here toY is the first row not looked at, unlike the inclusive sides of Box, so neighbouring
// bands can share a limit without sharing a row.
bool RowsHaveInk(const Image& image, int fromY, int toY) {
  for (int y = std::max(0, fromY); y < std::min(toY, image.Height); ++y)
    for (int x = 0; x < image.Width; ++x)
      if (AlphaAt(image, x, y) >= kInk) return true;
  return false;
}

// Separate strokes: 8-connected groups of drawn pixels.
int InkComponents(const Image& image) {
  // A flood fill with its own stack: each drawn pixel not seen yet starts a new group, and the
  // inner loop marks all that hang together with it, diagonals included. Avoiding recursion keeps
  // a long stroke from using up the call stack.
  std::vector<char> seen(image.Pixels.size(), 0);
  std::vector<std::pair<int, int>> stack;
  int components = 0;
  for (int y = 0; y < image.Height; ++y)
    for (int x = 0; x < image.Width; ++x) {
      size_t at = static_cast<size_t>(y) * image.Width + x;
      if (seen[at] || AlphaAt(image, x, y) < kInk) continue;
      ++components;
      seen[at] = 1;
      stack.push_back({x, y});
      while (!stack.empty()) {
        auto [cx, cy] = stack.back();
        stack.pop_back();
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            int nx = cx + dx, ny = cy + dy;
            if (nx < 0 || ny < 0 || nx >= image.Width || ny >= image.Height) continue;
            size_t next = static_cast<size_t>(ny) * image.Width + nx;
            if (seen[next] || AlphaAt(image, nx, ny) < kInk) continue;
            // Marked when pushed, not when popped; otherwise several neighbours could push the
            // same pixel.
            seen[next] = 1;
            stack.push_back({nx, ny});
          }
      }
    }
  return components;
}

// Mean alpha difference per pixel between `part` of `pattern` and the same rows of `image` with
// the part's left edge at `left`.
double Difference(const Image& pattern, const Box& part, const Image& image, int left) {
  // Compares the same rows in both pictures, so `image` must be at least as tall as the part
  // reaches. In the tests both come from Draw at the same height.
  long sum = 0;
  for (int y = part.Top; y <= part.Bottom; ++y)
    for (int x = part.Left; x <= part.Right; ++x) {
      int ix = left + (x - part.Left);
      // Columns beyond the image count as empty: a part that hangs over the edge is charged for
      // its ink there instead of reading outside the picture.
      int other = ix >= 0 && ix < image.Width ? AlphaAt(image, ix, y) : 0;
      sum += std::abs(AlphaAt(pattern, x, y) - other);
    }
  // The result lies between 0 and 255. The part needs an area to divide by, which is why FindInk
  // returns before calling this for a pattern without ink.
  return static_cast<double>(sum) / (part.Width() * part.Height());
}

// The starting values mean "not found": the huge Error fails a check such as EXPECT_LT(Error, 4)
// without a separate test.
struct Match {
  int Left = -1;
  double Error = 1e9;
};

// Where the ink of `pattern` (rendered alone, on the same line metrics) best lines up in
// `image`, sliding it along the row within columns [fromX, toX].
Match FindInk(const Image& pattern, const Image& image, int fromX = 0, int toX = -1) {
  if (toX < 0) toX = image.Width - 1;
  // Only the pattern's inked rectangle is compared, so the empty margin around a word drawn alone
  // has no effect on the match.
  Box part = InkBox(pattern);
  Match best;
  if (part.Empty()) return best;
  // The whole part has to stay inside the range: one that is 10 wide in columns 0 to 99 is tried
  // at left edges 0 to 90.
  for (int left = std::max(0, fromX); left + part.Width() - 1 <= std::min(toX, image.Width - 1);
       ++left) {
    double error = Difference(pattern, part, image, left);
    // The strict comparison keeps the leftmost of equally good places.
    if (error < best.Error) best = {left, error};
  }
  return best;
}

// The ink of an image cut to its bounds, for comparing drawings placed differently.
Image CropToInk(const Image& image) {
  Box box = InkBox(image);
  Image out(box.Width(), box.Height());
  for (int y = 0; y < out.Height; ++y)
    for (int x = 0; x < out.Width; ++x) out.At(x, y) = image.At(box.Left + x, box.Top + y);
  return out;
}

double CroppedDifference(const Image& a, const Image& b) {
  Image ca = CropToInk(a), cb = CropToInk(b);
  // Different sizes count as the largest possible difference, since the pixels cannot be paired.
  if (ca.Width != cb.Width || ca.Height != cb.Height) return 255;
  return Difference(ca, Box{0, 0, ca.Width - 1, ca.Height - 1}, cb, 0);
}

// ----- Fixture -------------------------------------------------------------------------------

class TextRendererTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 600;
  static constexpr int kHeight = 80;

  void SetUp() override {
    // A fatal failure in SetUp skips the test body, so a missing package shows up as this hint and
    // not as an error from the renderer.
    ASSERT_TRUE(fs::exists(VazirmatnFolder() / "Vazirmatn-Regular.ttf"))
        << "Vazirmatn is missing from " << VazirmatnFolder()
        << ": the setup step (scripts/setup.sh) installs it from the npm registry";
    Renderer = std::make_unique<TextRenderer>(TextRenderer::FontFiles(GameFonts(), false));
  }

  const Image& Draw(const std::string& text, const TextStyle& style = {}, int width = kWidth,
                    int height = kHeight) {
    // Keeping the shared pointer makes the returned reference last until the end of the test, even
    // after the renderer drops the picture from its cache. Growing the vector moves the pointers,
    // not the pictures, so earlier references stay good.
    Kept.push_back(Renderer->Render(text, style, width, height));
    return *Kept.back();
  }
  // A maximum width of 0 means no limit, so this is the natural width of the text on lines that
  // are not wrapped.
  int WidthOf(const std::string& text, const TextStyle& style = {}) {
    return Renderer->Layout(text, style, 0).Width;
  }

  std::unique_ptr<TextRenderer> Renderer;
  std::vector<std::shared_ptr<const Image>> Kept;
};

// ----- Direction ---------------------------------------------------------------------------

TEST_F(TextRendererTest, FirstPersianWordEndsAtTheRight) {
  const Image& sentence = Draw("سلام دنیا");
  const Image& first = Draw("سلام");
  const Image& second = Draw("دنیا");
  Box whole = InkBox(sentence), firstBox = InkBox(first);
  ASSERT_FALSE(whole.Empty());
  EXPECT_NEAR(whole.Right, firstBox.Right, 1) << "the sentence must end (at the right) with سلام";
  EXPECT_NEAR(whole.Right, kWidth - 1, 3) << "right-aligned by default";

  // Each word drawn alone is slid along the sentence. An error below 4 on a scale of 255 means the
  // same letter shapes, and only then does the place found say anything about order.
  Match firstAt = FindInk(first, sentence), secondAt = FindInk(second, sentence);
  EXPECT_LT(firstAt.Error, 4) << "سلام is drawn in the sentence as on its own";
  EXPECT_NEAR(firstAt.Left, firstBox.Left, 1);
  EXPECT_LT(secondAt.Error, 4) << "دنیا is drawn in the sentence as on its own";
  EXPECT_LT(secondAt.Left + InkBox(second).Width(), firstAt.Left)
      << "the second word lies to the left of the first";
}

TEST(TextBidiTest, LineRunsComeInDrawingOrder) {
  struct Case {
    const char* Text;
    std::vector<std::pair<std::string, bool>> Runs;  // left to right: text, right to left
  };
  // Runs are listed from left to right on screen, while the text is stored in reading order. In
  // the second case the paragraph runs right to left, so 2026, read last, comes first here, though
  // its digits keep their own order. In the third, the exclamation mark after the Latin words
  // follows the paragraph and lands at the far left.
  const Case cases[] = {
      {"سلام دنیا", {{"سلام دنیا", true}}},
      {"سال ۱۴۰۵ و 2026", {{"2026", false}, {" و ", true}, {"۱۴۰۵", false}, {"سال ", true}}},
      {"سلام Hello world!", {{"!", true}, {"Hello world", false}, {"سلام ", true}}},
      {"Hello world", {{"Hello world", false}}},
      {"(نام)", {{"(نام)", true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    // Runs are given as positions of whole characters, so the text is decoded before it is cut.
    // Byte positions in UTF-8 would split the Persian letters.
    std::u32string chars = engine::text::DecodeUtf8(c.Text);
    auto paragraph = engine::text::AnalyseParagraph(chars);
    auto runs = engine::text::VisualRuns(paragraph, 0, static_cast<int>(chars.size()));
    std::vector<std::pair<std::string, bool>> got;
    // End is the first position after the run. The slice keeps the stored order, so a
    // right-to-left run reads normally in the expected text.
    for (const auto& run : runs)
      got.push_back({engine::text::EncodeUtf8(
                         std::u32string_view(chars).substr(run.Begin, run.End - run.Begin)),
                     run.RightToLeft()});
    EXPECT_EQ(got, c.Runs);
  }
}

TEST_F(TextRendererTest, NumbersAndLatinKeepLeftToRightOrder) {
  const Image& dated = Draw("سال ۱۴۰۵ و 2026");
  const Image& named = Draw("نام بازی Tolvaris است");
  struct Case {
    const Image* Sentence;
    const char* Segment;
    const char* First;  // single glyphs, drawn the same in either direction
    const char* Last;
  };
  // 2026 is looked for by its 0 and 6, because the digit 2 occurs twice and could be matched at
  // either place.
  const Case cases[] = {
      {&dated, "2026", "0", "6"}, {&dated, "۱۴۰۵", "۱", "۵"}, {&named, "Tolvaris", "T", "s"}};
  // Filled in the order of the cases, so below found[0] is the left edge of 2026 and found[1] that
  // of ۱۴۰۵.
  std::vector<int> found;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Segment);
    const Image& segment = Draw(c.Segment);
    Match at = FindInk(segment, *c.Sentence);
    ASSERT_LT(at.Error, 4) << "the segment appears whole, as drawn on its own";
    // The single glyphs are searched for only inside the columns of their segment; a similar shape
    // elsewhere in the sentence could otherwise match better.
    int right = at.Left + InkBox(segment).Width() - 1;
    Match first = FindInk(Draw(c.First), *c.Sentence, at.Left, right);
    Match last = FindInk(Draw(c.Last), *c.Sentence, at.Left, right);
    EXPECT_LT(first.Error, 8);
    EXPECT_LT(last.Error, 8);
    EXPECT_LT(first.Left, last.Left) << "read left to right, not mirrored";
    found.push_back(at.Left);
  }
  Match year = FindInk(Draw("سال"), dated);
  EXPECT_LT(found[0], found[1]) << "2026 comes after (left of) ۱۴۰۵";
  EXPECT_LT(found[1], year.Left) << "۱۴۰۵ comes after (left of) سال";
}

// ----- Shaping -----------------------------------------------------------------------------

TEST_F(TextRendererTest, LettersOfAWordJoin) {
  const std::string word = "سلام";
  const Image& joined = Draw(word);
  int joinedWidth = WidthOf(word);
  // Counts connected strokes: letters that join share one, so the joined word must have fewer than
  // the same letters kept apart.
  int joinedParts = InkComponents(joined);
  // Two ways of keeping the letters apart: with spaces, and with the zero-width non-joiner, which
  // stops the joining without taking up room.
  for (const char* apart : {"س ل ا م", "س\u200Cل\u200Cا\u200Cم"}) {
    SCOPED_TRACE(apart);
    EXPECT_LT(joinedWidth, WidthOf(apart));
    EXPECT_LT(joinedParts, InkComponents(Draw(apart)));
  }
  EXPECT_EQ(joinedParts, 2) << "سلا joins into one stroke; م stands apart after the alef";
}

TEST_F(TextRendererTest, ZeroWidthNonJoinerBreaksJoiningWithoutABox) {
  const std::string with = "می\u200Cخواهم", without = "میخواهم";
  // If the half-space were drawn as a missing glyph, the text would grow by this width. It has to
  // be more than 4 pixels to stand out from the tolerance of 2 used below.
  int box = WidthOf("\uE000");  // a character no font has: the missing-glyph mark
  ASSERT_GT(box, 4) << "the missing-glyph mark must be visible for this check to mean anything";
  EXPECT_GT(WidthOf(with), WidthOf(without)) << "the half-space must stop می joining خواهم";
  EXPECT_NEAR(WidthOf(with), WidthOf("می") + WidthOf("خواهم"), 2)
      << "the half-space itself takes no room (no missing-glyph mark)";
  // The number of strokes adds up exactly only if nothing joins across the half-space.
  EXPECT_EQ(InkComponents(Draw(with)), InkComponents(Draw("می")) + InkComponents(Draw("خواهم")));
  auto layout = Renderer->Layout(with, {}, 0);
  ASSERT_EQ(layout.Lines.size(), 1u);
  EXPECT_EQ(layout.Lines[0].Text, with) << "the half-space is kept in the text";
}

// ----- Lines -------------------------------------------------------------------------------

TEST_F(TextRendererTest, LongTextWrapsOnWordsWithinTheWidth) {
  struct Case {
    const char* Text;
    int MaxWidth;
    const char* Joiner;  // what was between two lines
  };
  // The first two texts can break at their spaces, so a space is put back between lines. The last
  // two hold a word too wide for the box, which has to be cut inside, where nothing stood between
  // the pieces.
  const Case cases[] = {
      {"این یک جمله‌ی طولانی است که باید در یک "
       "جعبه‌ی باریک به چند خط شکسته شود",
       220, " "},
      {"the quick brown fox jumps over the lazy dog", 160, " "},
      {"Supercalifragilisticexpialidocious", 120, ""},
      {"سلام کشورهای‌همسایه‌وهم‌پیمان‌خاورمیانه", 150,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    auto layout = Renderer->Layout(c.Text, {}, c.MaxWidth);
    ASSERT_GT(layout.Lines.size(), 1u);
    std::string joined;
    for (const auto& line : layout.Lines) {
      EXPECT_LE(line.Width, c.MaxWidth) << line.Text;
      EXPECT_GT(line.Width, 0) << line.Text;
      // Each line is laid out again on its own. A space left at the break, or a letter still
      // shaped as if it joined the next line, would give another width.
      EXPECT_EQ(line.Width, WidthOf(line.Text)) << "measured as it is drawn: " << line.Text;
      if (!joined.empty()) joined += c.Joiner;
      joined += line.Text;
    }
    // Lines cut inside a word are compared without the spaces that the cuts do not keep.
    auto comparable = [&](std::string text) {
      if (*c.Joiner == '\0') std::erase(text, ' ');
      return text;
    };
    EXPECT_EQ(comparable(joined), comparable(c.Text));
    // The layout as a whole is as wide as its widest line.
    EXPECT_EQ(layout.Width,
              std::max_element(layout.Lines.begin(), layout.Lines.end(), [](auto& a, auto& b) {
                return a.Width < b.Width;
              })->Width);

    // Aligned to the top, line i starts at i times the band height, which the check of the bands
    // needs. The ten extra rows then stay below the last line.
    TextStyle top;
    top.Vertical = TextVerticalAlign::Top;
    const Image& drawn = Draw(c.Text, top, c.MaxWidth, layout.Height + 10);
    // The lines share one style, so the height divides evenly among them: three lines in 90 rows
    // make the bands 0 to 30, 30 to 60 and 60 to 90, each without its last number.
    int band = layout.Height / static_cast<int>(layout.Lines.size());
    for (size_t i = 0; i < layout.Lines.size(); ++i)
      EXPECT_TRUE(RowsHaveInk(drawn, static_cast<int>(i) * band, static_cast<int>(i + 1) * band))
          << "line " << i << " is drawn in its band";
  }
}

TEST_F(TextRendererTest, LineBreaksFollowTheTextAndTheWrapSetting) {
  const std::string text = "سلام دنیا و همه‌ی مردم جهان";
  TextStyle noWrap;
  noWrap.Wrap = false;
  // The same text and width, with only the wrap setting changed. The check after the next uses a
  // width of 0, which turns the limit off even with wrapping on.
  EXPECT_EQ(Renderer->Layout(text, noWrap, 100).Lines.size(), 1u);
  EXPECT_GT(Renderer->Layout(text, {}, 100).Lines.size(), 1u);
  EXPECT_EQ(Renderer->Layout(text, {}, 0).Lines.size(), 1u);

  auto twoLines = Renderer->Layout("سلام\nدنیا", {}, 0);
  ASSERT_EQ(twoLines.Lines.size(), 2u);
  EXPECT_EQ(twoLines.Lines[0].Text, "سلام");
  EXPECT_EQ(twoLines.Lines[1].Text, "دنیا");
  auto one = Renderer->Layout("سلام", {}, 0);
  // Two lines are exactly twice as tall as one, so the default spacing adds nothing between them.
  EXPECT_EQ(twoLines.Height, 2 * one.Height);

  TextStyle spaced;
  spaced.LineSpacing = 1.5f;
  EXPECT_GT(Renderer->Layout("سلام\nدنیا", spaced, 0).Height, twoLines.Height);
  // Empty text has no line at all, not one empty line.
  EXPECT_TRUE(Renderer->Layout("", {}, 0).Lines.empty());
}

TEST_F(TextRendererTest, ImageIsTheBoxWithTheTextAligned) {
  struct Case {
    TextAlign Align;
    TextVerticalAlign Vertical;
  };
  const Case cases[] = {{TextAlign::Right, TextVerticalAlign::Middle},
                        {TextAlign::Left, TextVerticalAlign::Top},
                        {TextAlign::Center, TextVerticalAlign::Bottom},
                        {TextAlign::Left, TextVerticalAlign::Middle}};
  const int width = 400, height = 200;
  int textWidth = WidthOf("سلام دنیا");
  int textHeight = Renderer->Layout("سلام دنیا", {}, 0).Height;
  for (const Case& c : cases) {
    // The trace shows both settings as one number, the horizontal one in the tens and the vertical
    // one in the ones.
    SCOPED_TRACE(static_cast<int>(c.Align) * 10 + static_cast<int>(c.Vertical));
    TextStyle style;
    style.Align = c.Align;
    style.Vertical = c.Vertical;
    const Image& drawn = Draw("سلام دنیا", style, width, height);
    ASSERT_EQ(drawn.Width, width);
    ASSERT_EQ(drawn.Height, height);
    ASSERT_EQ(drawn.Pixels.size(), static_cast<size_t>(width * height));
    Box ink = InkBox(drawn);
    // For a text 100 wide in the box of 400, the left edge is expected at 0, 300 or 150 for left,
    // right and centre.
    int expectedLeft = c.Align == TextAlign::Left    ? 0
                       : c.Align == TextAlign::Right ? width - textWidth
                                                     : (width - textWidth) / 2;
    int expectedTop = c.Vertical == TextVerticalAlign::Top      ? 0
                      : c.Vertical == TextVerticalAlign::Bottom ? height - textHeight
                                                                : (height - textHeight) / 2;
    // Ink need not fill the measured width exactly, because glyphs carry a little space at their
    // sides; hence the tolerance of 3.
    EXPECT_NEAR(ink.Left, expectedLeft, 3);
    EXPECT_NEAR(ink.Left + ink.Width(), expectedLeft + textWidth, 3);
    // Vertically the ink is only required to stay within its line box, because a line also
    // reserves room above and below these letters.
    EXPECT_GE(ink.Top, expectedTop);
    EXPECT_LE(ink.Bottom, expectedTop + textHeight);
  }
}

TEST_F(TextRendererTest, PixelsHaveStraightAlpha) {
  TextStyle faded;
  faded.Tint = Color{40, 200, 90, 128};
  const Image& drawn = Draw("سلام", faded);
  int strongest = 0;
  for (uint32_t pixel : drawn.Pixels) {
    int alpha = Image::AlphaOf(pixel);
    strongest = std::max(strongest, alpha);
    if (alpha >= 16) {
      // 40, 200 and 90 are 28, C8 and 5A in hex. If the colour were multiplied by alpha, the red
      // channel would drop to about 20 at alpha 128. Pixels with alpha below 16 are not judged.
      ASSERT_EQ(pixel & 0xFFFFFF, 0x28C85Au) << "colour is not scaled by coverage";
    }
  }
  // A fully covered pixel takes just the alpha of the tint, so the strongest one should be about
  // 128.
  EXPECT_NEAR(strongest, 128, 2);
  faded.Tint.A = 0;
  EXPECT_EQ(TotalInk(Draw("سلام", faded)), 0) << "a fully transparent tint draws nothing";
}

// ----- Rich text ---------------------------------------------------------------------------

TEST(TextRichTextTest, TagsStyleTheTextBetweenThem) {
  struct Case {
    const char* Input;
    bool Rich;
    const char* Shown;
    const char* Styles;  // per shown character: . base, b bold, r red, s size 20, h half red
  };
  // Tag names match in either letter case, and eight digits add alpha: 80 in hex is 128. An
  // unknown tag, a value that cannot be used, a closing tag without its opening one and an
  // unfinished tag stay in the text, with the base style. In the last row the carriage return and
  // the control character vanish and the tab becomes a space.
  const Case cases[] = {
      {"a<b>b</b>c", true, "abc", ".b."},
      {"<color=#FF0000>x</color>y", true, "xy", "r."},
      {"<COLOR=#ff0000>x</COLOR>", true, "x", "r"},
      {"<color=#FF000080>x</color>", true, "x", "h"},
      {"<size=20>x</size>y", true, "xy", "s."},
      {"<i>x</i>", true, "<i>x</i>", "........"},
      {"</b>x", true, "</b>x", "....."},
      {"<color=red>x</color>", true, "<color=red>x</color>", "...................."},
      {"<size=0>x", true, "<size=0>x", "........."},
      {"<b>x</b>", false, "<b>x</b>", "........"},
      {"a <b", true, "a <b", "...."},
      {"a\r\nb\tc\x01", true, "a\nb c", "....."},
  };
  engine::text::SpanStyle base;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Input);
    auto styled = engine::text::ParseStyledText(engine::text::DecodeUtf8(c.Input), base, c.Rich);
    EXPECT_EQ(engine::text::EncodeUtf8(styled.Chars), c.Shown);
    std::string styles;
    // StyleOf holds, for each shown character, an index into Styles. Turning each into one letter
    // gives a string as long as the text, so a mismatch shows which character has the wrong style.
    for (int index : styled.StyleOf) {
      const auto& style = styled.Styles[index];
      if (style == base)
        styles += '.';
      else if (style.Bold)
        styles += 'b';
      else if (style.Size == 20)
        styles += 's';
      else if (style.Tint == Color{255, 0, 0, 255})
        styles += 'r';
      else if (style.Tint == Color{255, 0, 0, 128})
        styles += 'h';
      else
        styles += '?';
    }
    EXPECT_EQ(styles, c.Styles);
  }
}

TEST_F(TextRendererTest, ColourTagPaintsItsSpan) {
  const std::string text = "سلام <color=#FF0000>دنیا</color>";
  const Image& drawn = Draw(text);
  // The coloured word comes second and therefore lies to the left of this one, so the left edge of
  // the first word divides the red columns from the white ones.
  Box first = InkBox(Draw("سلام"));
  int red = 0, white = 0;
  for (int y = 0; y < drawn.Height; ++y)
    for (int x = 0; x < drawn.Width; ++x) {
      uint32_t pixel = drawn.At(x, y);
      if (Image::AlphaOf(pixel) < 200) continue;
      // The three columns around the dividing edge fall into neither branch, as ink of either word
      // may reach into them.
      if (x < first.Left - 1) {
        ++red;
        EXPECT_EQ(pixel & 0xFFFFFF, 0xFF0000u) << "at " << x << "," << y;
      } else if (x > first.Left + 1) {
        ++white;
        EXPECT_EQ(pixel & 0xFFFFFF, 0xFFFFFFu) << "at " << x << "," << y;
      }
    }
  // The counts make sure that both words were really seen; without ink the colour checks above
  // would pass unused.
  EXPECT_GT(red, 50);
  EXPECT_GT(white, 50);

  int strongest = 0;
  // Looping straight over the returned picture is fine because the fixture keeps it alive, so the
  // reference does not dangle.
  for (uint32_t pixel : Draw("<color=#00FF0080>دنیا</color>").Pixels) {
    strongest = std::max(strongest, static_cast<int>(Image::AlphaOf(pixel)));
    if (Image::AlphaOf(pixel) > 16) {
      ASSERT_EQ(pixel & 0xFFFFFF, 0x00FF00u);
    }
  }
  EXPECT_NEAR(strongest, 0x80, 2);

  TextStyle plain;
  plain.RichText = false;
  // With rich text off, the letters of the tags take up room of their own, and the layout keeps
  // the text as it was given.
  EXPECT_GT(WidthOf(text, plain), WidthOf(text) + 50) << "the tags are drawn as text";
  EXPECT_EQ(Renderer->Layout(text, plain, 0).Lines[0].Text, text);
  EXPECT_EQ(Renderer->Layout(text, {}, 0).Lines[0].Text, "سلام دنیا");
}

TEST_F(TextRendererTest, SizeBoldAndUnknownTags) {
  const Image& plain = Draw("دنیا");
  // Integer arithmetic for one and a half times the plain size.
  EXPECT_GT(InkBox(Draw("<size=60>دنیا</size>")).Height(), InkBox(plain).Height() * 3 / 2);
  EXPECT_GT(WidthOf("<size=60>دنیا</size>"), WidthOf("دنیا") * 3 / 2);
  EXPECT_GT(TotalInk(Draw("<b>دنیا</b>")), TotalInk(plain) * 6 / 5) << "bold strokes are heavier";

  TextStyle literal;
  literal.RichText = false;
  const Image& unknown = Draw("<i>دنیا</i>");
  const Image& asText = Draw("<i>دنیا</i>", literal);
  EXPECT_EQ(unknown.Pixels, asText.Pixels) << "an unknown tag is shown as written";
}

TEST_F(TextRendererTest, BoldWithoutABoldFileIsEmboldened) {
  // The list of bold files is empty, so the bold tag has only the regular face to work with. Its
  // ink must still grow by more than a tenth, against a fifth in the test above, where a bold file
  // exists.
  TextRenderer synthetic({VazirmatnFolder() / "Vazirmatn-Regular.ttf", kDejaVu}, {});
  long regular = TotalInk(*synthetic.Render("دنیا", {}, kWidth, kHeight));
  long bold = TotalInk(*synthetic.Render("<b>دنیا</b>", {}, kWidth, kHeight));
  EXPECT_GT(bold, regular * 11 / 10);
}

TEST_F(TextRendererTest, TagInsideAWordKeepsTheLettersJoined) {
  // The colour changes between two letters that join, so the word has to be shaped across the
  // style boundary and only painted in parts.
  const std::string whole = "سلام", split = "سل<color=#FF0000>ام</color>";
  EXPECT_NEAR(WidthOf(split), WidthOf(whole), 3);
  EXPECT_EQ(InkComponents(Draw(split)), InkComponents(Draw(whole)));
  // The lam and the alef would take their unjoined forms if the parts were shaped separately, and
  // the word would be as wide as both parts together.
  EXPECT_LT(WidthOf(split), WidthOf("سل") + WidthOf("ام") - 5) << "not two separate words";
}

// ----- Fallback ----------------------------------------------------------------------------

TEST_F(TextRendererTest, GlyphsMissingFromTheMainFontComeFromTheFallback) {
  // Draws with DejaVu alone, as the reference for what the fallback should produce.
  TextRenderer dejaVu({kDejaVu});
  for (const char* symbol : {"Ω", "─", "♥"}) {
    SCOPED_TRACE(symbol);
    char32_t c = engine::text::DecodeUtf8(symbol)[0];
    // The first argument is the position in the font list: 0 is the Vazirmatn face and 1 the
    // fallback. Both conditions must hold, or the drawing below would say nothing about falling
    // back.
    ASSERT_FALSE(Renderer->HasGlyph(0, c)) << "pick a character Vazirmatn lacks";
    ASSERT_TRUE(Renderer->HasGlyph(1, c));
    const Image& drawn = Draw(symbol);
    ASSERT_GT(TotalInk(drawn), 0);
    // Compared after cropping, because the two renderers have different main fonts and may place
    // the same glyph at a different height.
    EXPECT_LT(CroppedDifference(drawn, *dejaVu.Render(symbol, {}, kWidth, kHeight)), 3)
        << "drawn by DejaVu Sans";
  }

  // Fallback glyphs and the digits sit on one baseline although they come from two fonts, also
  // when the glyph reaches above the fallback's ascent (SDL_ttf then moves its drawing down).
  // Both are left-to-right runs of a right-to-left line, so the symbol, second, is on the left.
  Box digits = InkBox(Draw("2026"));
  for (const char* symbol : {"Ω", "Ấ"}) {
    SCOPED_TRACE(symbol);
    ASSERT_FALSE(Renderer->HasGlyph(0, engine::text::DecodeUtf8(symbol)[0]));
    const Image& mixed = Draw(std::string("2026 ") + symbol);
    Match digitsAt = FindInk(Draw("2026"), mixed);
    ASSERT_LT(digitsAt.Error, 4);
    // What lies to the left of the digits is the symbol. Stopping two columns before them keeps
    // their soft edge out of the box.
    Box drawn = InkBox(mixed, 0, digitsAt.Left - 2);
    ASSERT_FALSE(drawn.Empty());
    // Neither the digits nor these symbols reach below the baseline, so equal lower edges mean a
    // shared baseline. One pixel is allowed for round shapes.
    EXPECT_NEAR(drawn.Bottom, digits.Bottom, 1);
  }
}

// ----- Cache and fonts ---------------------------------------------------------------------

TEST_F(TextRendererTest, RendersAreCachedByEveryInput) {
  auto first = Renderer->Render("سلام", {}, 200, 50);
  // Compares shared pointers, not pixels: the second request must return the very same picture.
  EXPECT_EQ(Renderer->Render("سلام", {}, 200, 50), first);
  EXPECT_EQ(Renderer->CachedCount(), 1u);
  TextStyle other;
  other.Tint = Color{255, 0, 0, 255};
  // Each of the three requests differs from the first in just one input: the width, the style, and
  // a space at the end of the text. Together with the first they make four entries.
  EXPECT_NE(Renderer->Render("سلام", {}, 201, 50), first);
  EXPECT_NE(Renderer->Render("سلام", other, 200, 50), first);
  EXPECT_NE(Renderer->Render("سلام ", {}, 200, 50), first);
  EXPECT_EQ(Renderer->CachedCount(), 4u);
  Renderer->ClearCache();
  EXPECT_EQ(Renderer->CachedCount(), 0u);
  auto again = Renderer->Render("سلام", {}, 200, 50);
  // Because `first` still holds the old picture, a new one cannot land at the same address, so
  // different pointers prove that it was drawn again.
  EXPECT_NE(again, first);
  EXPECT_EQ(again->Pixels, first->Pixels);
}

TEST_F(TextRendererTest, CacheKeepsTheMostRecentlyUsed) {
  auto oldest = Renderer->Render("0", {}, 40, 40);
  auto kept = Renderer->Render("1", {}, 40, 40);
  // Two texts are in the cache already and the loop adds those from 2 to CacheCapacity + 4, so
  // CacheCapacity + 5 different texts compete for the places and five have to go.
  for (size_t i = 2; i < TextRenderer::CacheCapacity + 5; ++i) {
    Renderer->Render(std::to_string(i), {}, 40, 40);
    // Asking for "1" again has to happen before enough new texts arrive to push it out, so the
    // interval of 100 must stay below the capacity.
    if (i % 100 == 0) {
      EXPECT_EQ(Renderer->Render("1", {}, 40, 40), kept);  // keeps it recent
    }
  }
  EXPECT_EQ(Renderer->CachedCount(), TextRenderer::CacheCapacity);
  EXPECT_EQ(Renderer->Render("1", {}, 40, 40), kept);
  // `oldest` is still held, so a picture drawn anew must have a different address.
  EXPECT_NE(Renderer->Render("0", {}, 40, 40), oldest) << "the least recently used went first";
}

TEST(TextFontsTest, MissingOrBrokenFontsAreNamed) {
  TempFolder folder;
  struct Case {
    std::vector<fs::path> Fonts;
    fs::path Named;
  };
  fs::path missing = folder.Path / "Missing-Regular.ttf";
  fs::path broken = folder.Path / "Broken.ttf";
  std::ofstream(broken) << "not a font";
  // In the second case the first font is good, so the message has to name the file at fault and
  // not just the start of the list.
  const Case cases[] = {{{missing}, missing}, {{kDejaVu, missing}, missing}, {{broken}, broken}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Named.string());
    try {
      TextRenderer renderer(c.Fonts);
      // Reached only if the constructor did not throw; without this line such a case would pass
      // unnoticed.
      ADD_FAILURE() << "no FontError";
    } catch (const FontError& error) {
      EXPECT_NE(std::string(error.what()).find(c.Named.string()), std::string::npos)
          << error.what();
    }
  }
  EXPECT_THROW(TextRenderer({}), FontError);
}

TEST(TextFontsTest, NamedFontsAreFoundInTheirFoldersOrNamedWhenMissing) {
  TempFolder folder;
  try {
    TextRenderer::FontFiles(GameFonts(folder.Path), false);
    ADD_FAILURE() << "no FontError for a folder without the named face";
  } catch (const FontError& error) {
    std::string message = error.what();
    EXPECT_NE(message.find("Vazirmatn-Regular.ttf"), std::string::npos) << message;
    EXPECT_NE(message.find(folder.Path.string()), std::string::npos) << message;
  }
  EXPECT_THROW(TextRenderer::FontFiles(engine::FontSettings{}, false), FontError)
      << "nothing named is a fault, not a silent default";
  ASSERT_TRUE(fs::exists(VazirmatnFolder() / "Vazirmatn-Regular.ttf"))
      << "the setup step (scripts/setup.sh) installs Vazirmatn from the npm registry";
  // The first folder holding the face wins.
  engine::FontSettings later = GameFonts();
  // The empty folder goes in front, so the search has to pass over a folder without the face and
  // carry on with the next one.
  later.Folders.insert(later.Folders.begin(), folder.Path);
  auto fonts = TextRenderer::FontFiles(later, false);
  ASSERT_EQ(fonts.size(), 2u);
  EXPECT_EQ(fonts[0], VazirmatnFolder() / "Vazirmatn-Regular.ttf");
  EXPECT_EQ(fonts[1], kDejaVu);
  // For bold, the bold face takes the place of the regular one at the front of the list.
  auto bold = TextRenderer::FontFiles(GameFonts(), true);
  EXPECT_EQ(bold[0], VazirmatnFolder() / "Vazirmatn-Bold.ttf");
}

TEST(TextFontsTest, RenderersShareTheFontLibrary) {
  ASSERT_TRUE(fs::exists(VazirmatnFolder() / "Vazirmatn-Regular.ttf"));
  auto fonts = TextRenderer::FontFiles(GameFonts(), false);
  auto first = std::make_unique<TextRenderer>(fonts);
  {
    TextRenderer second(fonts);
    EXPECT_GT(TotalInk(*second.Render("سلام", {}, 100, 60)), 0);
  }
  // The library must still be up for the first renderer after the second has gone.
  EXPECT_GT(TotalInk(*first->Render("سلام", {}, 100, 60)), 0);
  // After this no renderer is left, so the third one has to bring the font library up again by
  // itself.
  first.reset();
  TextRenderer third(fonts);
  EXPECT_GT(TotalInk(*third.Render("سلام", {}, 100, 60)), 0);
}

// ----- Colour and pictures -----------------------------------------------------------------

TEST(ColorTest, ParsesAndWritesHexColours) {
  struct Case {
    const char* Text;
    bool Valid;
    Color Expected;
    const char* Written;
  };
  // Valid text is a # followed by exactly six or eight hex digits; six mean opaque. An alpha of
  // 255 is left out when writing, so #000000FF comes back as #000000.
  const Case cases[] = {
      {"#FF8000", true, {255, 128, 0, 255}, "#FF8000"},
      {"#ff8000", true, {255, 128, 0, 255}, "#FF8000"},
      {"#01020380", true, {1, 2, 3, 128}, "#01020380"},
      {"#000000FF", true, {0, 0, 0, 255}, "#000000"},
      {"#000000", true, {0, 0, 0, 255}, "#000000"},
      {"FF8000", false, {}, ""},
      {"#FF800", false, {}, ""},
      {"#FF80000", false, {}, ""},
      {"#GG8000", false, {}, ""},
      {"#FF 800", false, {}, ""},
      {"", false, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    // Filled with a value that none of the cases uses, to tell an untouched result from one reset
    // to the default colour.
    Color parsed{9, 9, 9, 9};
    ASSERT_EQ(Color::Parse(c.Text, parsed), c.Valid);
    if (!c.Valid) {
      EXPECT_EQ(parsed, (Color{9, 9, 9, 9})) << "left alone on failure";
      continue;
    }
    EXPECT_EQ(parsed, c.Expected);
    EXPECT_EQ(parsed.ToHex(), c.Written);
    Color back;
    ASSERT_TRUE(Color::Parse(parsed.ToHex(), back));
    EXPECT_EQ(back, parsed);
  }
}

TEST(ColorTest, ContentFieldsReadColoursOrSayWhy) {
  std::vector<engine::ContentError> errors;
  engine::LoadContext context("test.json", nullptr, errors);
  Color read;
  engine::FieldTraits<Color>::Read(read, engine::Json("#10203040"), context);
  EXPECT_EQ(read, (Color{16, 32, 48, 64}));
  EXPECT_EQ(engine::FieldTraits<Color>::Write(read), engine::Json("#10203040"));

  struct Case {
    engine::Json Value;
    const char* Mentions;
  };
  // Text that is not a colour is quoted or answered with the expected form. A value of another
  // JSON type gets a message about what was found instead.
  const Case cases[] = {{engine::Json("red"), "'red' is not a colour"},
                        {engine::Json("#12345"), "#RRGGBB"},
                        {engine::Json(12), "found"},
                        {engine::Json::array(), "found"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Value.dump());
    try {
      engine::FieldTraits<Color>::Read(read, c.Value, context);
      ADD_FAILURE() << "no FieldError";
    } catch (const engine::FieldError& error) {
      EXPECT_NE(std::string(error.what()).find(c.Mentions), std::string::npos) << error.what();
    }
  }
}

TEST(PngTest, SavedPicturesLoadBackExactly) {
  TempFolder folder;
  Image image(5, 3);
  // Fifteen pixels for 5x3, several of them faint but strongly coloured. 0x010000FF has full blue
  // at alpha 1, and scaling by alpha anywhere on the way would lose such a colour.
  const uint32_t pixels[] = {0xFF000000, 0xFFFFFFFF, 0x80FF0000, 0x4000FF00, 0x010000FF,
                             0x00000000, 0xC0123456, 0xFF808080, 0x7FABCDEF, 0x20FFFFFF,
                             0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x10101010, 0xEEEEEEEE};
  std::copy(std::begin(pixels), std::end(pixels), image.Pixels.begin());
  fs::path file = folder.Path / "picture.png";
  engine::SavePng(image, file);
  Image loaded = engine::LoadPng(file);
  EXPECT_EQ(loaded.Width, 5);
  EXPECT_EQ(loaded.Height, 3);
  EXPECT_EQ(loaded.Pixels, image.Pixels);
}

struct PngSettingsCase {
  engine::PngSettings Settings;
  Image Picture;
  bool Opaque;
};

// A picture with what filters and compression get wrong: colour steps, runs, a repeating
// pattern, rows unlike the row above, and a width that is no multiple of anything.
Image TestPicture(int width, int height, bool opaque) {
  Image image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Red steps by 7 per column and 3 per row and wraps at 256. Green is constant in the left
      // half and depends only on the row in the right half, which gives long runs.
      const auto r = static_cast<uint32_t>((x * 7 + y * 3) & 0xFF);
      const auto g = static_cast<uint32_t>(x < width / 2 ? 0x40 : (y * 13) & 0xFF);
      const auto b = static_cast<uint32_t>((x ^ y) & 0xFF);
      // Without `opaque`, the pixel at (0, 0) has alpha 0, so even a tiny picture contains
      // transparency and cannot be stored as if it had none.
      const uint32_t a = opaque ? 0xFF : static_cast<uint32_t>((x * 31 + y) & 0xFF);
      // Alpha sits in the top byte, then red, green and blue.
      image.At(x, y) = a << 24 | r << 16 | g << 8 | b;
    }
  return image;
}

TEST(PngTest, EverySettingWritesThePixelsExactly) {
  using engine::PngRowFilter;
  std::vector<PngSettingsCase> cases;
  // Three levels, three filters and both kinds of alpha make 18 cases; the two below add the
  // smallest pictures, one pixel and one column, with the default settings.
  for (int level : {1, 6, 12})
    for (PngRowFilter filter : {PngRowFilter::None, PngRowFilter::Sub, PngRowFilter::Up})
      for (bool opaque : {true, false})
        cases.push_back({{level, filter}, TestPicture(37, 11, opaque), opaque});
  cases.push_back({{}, TestPicture(1, 1, true), true});
  cases.push_back({{}, TestPicture(1, 9, false), false});
  TempFolder folder;
  for (const PngSettingsCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "level " << c.Settings.Level << ", filter "
                 << static_cast<int>(c.Settings.Filter) << ", " << c.Picture.Width << "x"
                 << c.Picture.Height << (c.Opaque ? " opaque" : " with alpha"));
    const std::vector<uint8_t> png = engine::EncodePng(c.Picture, c.Settings);
    // Opaque pictures are stored without their alpha: a quarter less to compress.
    ASSERT_GT(png.size(), 26u);
    // Byte 25 is the colour type in the PNG header: 8 bytes of signature, 4 of length, 4 of chunk
    // name, 8 of width and height and 1 of bit depth come before it. 2 stands for RGB and 6 for
    // RGB with alpha.
    EXPECT_EQ(png[25], c.Opaque ? 2 : 6);
    fs::path file = folder.Path / "picture.png";
    // The unnamed stream closes at the end of this statement, so the bytes are on disk before the
    // picture is loaded back.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    Image loaded = engine::LoadPng(file);
    EXPECT_EQ(loaded.Width, c.Picture.Width);
    EXPECT_EQ(loaded.Height, c.Picture.Height);
    EXPECT_EQ(loaded.Pixels, c.Picture.Pixels);
  }
}

TEST(PngTest, FailuresNameTheFile) {
  TempFolder folder;
  fs::path missing = folder.Path / "missing.png";
  fs::path unwritable = folder.Path / "no-such-folder" / "out.png";
  // Expects a std::runtime_error that mentions the path. An action that returns normally is
  // reported as a failure too.
  auto expectNamed = [](const fs::path& file, auto action) {
    try {
      action();
      ADD_FAILURE() << "no error for " << file;
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
    }
  };
  expectNamed(missing, [&] { engine::LoadPng(missing); });
  expectNamed(unwritable, [&] { engine::SavePng(Image(2, 2, 0xFFFFFFFF), unwritable); });
  // A picture without pixels cannot be saved, and the error must still name the file that was
  // meant to be written.
  expectNamed(missing, [&] { engine::SavePng(Image(), missing); });
  fs::path notPicture = folder.Path / "text.png";
  std::ofstream(notPicture) << "plain text";
  expectNamed(notPicture, [&] { engine::LoadPng(notPicture); });
}

// ----- Text that shrinks to fit its box ------------------------------------------------------

struct FitCase {
  const char* Name;
  const char* Text;
  bool Wrap;
  bool BestFit;
  int BoxWidth, BoxHeight;
  // Full keeps the authored size, Shrunk ends between it and the minimum, and Minimum stops at the
  // smallest size even though the text still overflows.
  enum Expect { Full, Shrunk, Minimum } Outcome;
};

// gtest finds this overload through the argument's namespace and prints the case's name in
// messages instead of its raw bytes.
void PrintTo(const FitCase& c, std::ostream* os) {
  *os << c.Name;
}

// WithParamInterface adds GetParam without a second test base class, so the cases can use the
// renderer set up by the other fixture.
class TextFitTest : public TextRendererTest, public ::testing::WithParamInterface<FitCase> {};

constexpr const char* kLongNews =
    "بینندگان عزیز، عصرتان به خیر. در صدر اخبار امشب: وزیر پیشنهادی تجارت خارجی به مجلس معرفی "
    "شد و نمایندگان فردا دربارهٔ برنامه‌های او رأی "
    "می‌دهند.";

TEST_P(TextFitTest, ALabelShrinksOnlyAsFarAsItsBoxNeeds) {
  const FitCase& c = GetParam();
  engine::UIText label;
  label.Text = c.Text;
  label.FontSize = 40;
  label.MinFontSize = 20;
  label.BestFit = c.BestFit;
  label.Wrap = c.Wrap;
  // The authored size of 40 is laid out at 30 pixels and the minimum of 20 at 15.
  const float unit = 0.75f;  // a 1440×810 window: the box is in pixels, sizes in canvas units
  float size = label.FittedSize(*Renderer, unit, c.BoxWidth, c.BoxHeight);
  // Measures the text again through Layout, independently of how FittedSize finds its answer. A
  // label that does not wrap gets a width of 0, so its line keeps its full length and the
  // comparison with the box decides.
  auto fits = [&](float at) {
    TextStyle style = label.Style();
    style.Size = at * unit;
    engine::TextLayout layout = Renderer->Layout(label.Text, style, c.Wrap ? c.BoxWidth : 0);
    return layout.Width <= c.BoxWidth && layout.Height <= c.BoxHeight;
  };
  switch (c.Outcome) {
    case FitCase::Full:
      EXPECT_FLOAT_EQ(size, 40.0f);
      break;
    case FitCase::Shrunk:
      EXPECT_LT(size, 40.0f);
      EXPECT_GT(size, 20.0f);
      EXPECT_TRUE(fits(size)) << size;
      // The result has to be the largest size that fits, to within one canvas unit; a size that is
      // merely small enough fails here.
      EXPECT_FALSE(fits(size + 1.0f)) << "a larger size fits too: " << size + 1.0f;
      break;
    case FitCase::Minimum:
      EXPECT_FLOAT_EQ(size, 20.0f);
      break;
  }
  // Asked again with the same inputs, the answer is remembered and the same.
  EXPECT_FLOAT_EQ(label.FittedSize(*Renderer, unit, c.BoxWidth, c.BoxHeight), size);
}

// The last two cases share the text and a box far too small for it. With best fit the size stops
// at 20; without it the size stays at 40 and the text overflows.
const FitCase kFitCases[] = {
    {"ShortTextKeepsItsSize", "خبر فوری", true, true, 400, 60, FitCase::Full},
    {"LongWrappedTextShrinksUntilItsLinesFitTheHeight", kLongNews, true, true, 500, 140,
     FitCase::Shrunk},
    {"OneLineShrinksUntilItFitsTheWidth", "اخبار ساعت نُه: بازار ارز آرام است", false, true, 300, 60,
     FitCase::Shrunk},
    {"WhatNeverFitsStopsAtTheMinimum", kLongNews, true, true, 120, 30, FitCase::Minimum},
    {"WithoutBestFitTheSizeIsAsAuthored", kLongNews, true, false, 120, 30, FitCase::Full},
};

// The case names become part of the test names, so they must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(BestFit, TextFitTest, ::testing::ValuesIn(kFitCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TextRendererTest, ATypedLineIsFittedOnTheWholeLine) {
  engine::UIText label;
  label.FontSize = 40;
  label.MinFontSize = 20;
  label.BestFit = true;
  // While FitText is set it is measured instead of Text, so the size does not jump as more of the
  // line appears.
  label.FitText = kLongNews;
  label.Text = "بینندگان";  // the first word typed so far
  float typing = label.FittedSize(*Renderer, 1.0f, 600, 120);
  // With FitText empty, the text itself is measured again. The whole line must give the size
  // already used while typing.
  label.Text = kLongNews;
  label.FitText.clear();
  EXPECT_FLOAT_EQ(label.FittedSize(*Renderer, 1.0f, 600, 120), typing);
  // Below the authored size, so the two results are not equal merely because nothing had to
  // shrink.
  EXPECT_LT(typing, 40.0f);
}

}  // namespace
