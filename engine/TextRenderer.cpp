/*
 * Lays out and draws UTF-8 text with SDL_ttf. Layout and Render both go through BuildDocument,
 * which parses the text into one array of styled characters, splits it at newlines into
 * paragraphs, breaks those into lines and cuts the lines into pieces that are each shaped in a
 * single call. Render then composites the pieces onto a transparent image and keeps it in a cache
 * that drops the least recently used entry. Open fonts, measured sizes and cached images belong to
 * one renderer and are changed without a lock, so calls on the same renderer must not overlap;
 * only starting and stopping the font library is guarded.
 */
#include "engine/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fribidi.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <map>
#include <mutex>
#include <tuple>
#include <unordered_map>

#include "engine/text/Bidi.h"
#include "engine/text/RichText.h"
#include "engine/text/Utf8.h"

namespace engine {

namespace {

using text::SpanStyle;
using text::StyledText;

constexpr char32_t kZeroWidthJoiner = 0x200D;
// Upper bound for the base size and for the size of every span; the lower bound is 1.
constexpr int kLargestSize = 1000;
// Piece sizes are remembered between calls; past this many the memory is simply dropped.
constexpr size_t kMeasureMemory = 8192;

// SDL_ttf's library state is process-wide: the first renderer starts it, the last one stops it.
class TtfLease {
 public:
  TtfLease() {
    std::lock_guard lock(Mutex());
    // The throw comes before the count goes up, and a constructor that throws gets no destructor
    // call, so a failed start leaves the count right for the next attempt.
    if (Users() == 0 && TTF_Init() != 0)
      throw FontError(std::string("cannot start the font library: ") + TTF_GetError());
    ++Users();
  }
  ~TtfLease() {
    std::lock_guard lock(Mutex());
    if (--Users() == 0) TTF_Quit();
  }
  TtfLease(const TtfLease&) = delete;
  TtfLease& operator=(const TtfLease&) = delete;

 private:
  static std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
  }
  static int& Users() {
    static int users = 0;
    return users;
  }
};

struct FontCloser {
  void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};
using FontPtr = std::unique_ptr<TTF_Font, FontCloser>;

struct SurfaceFree {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Only these two characters separate words and are trimmed from line ends; a tab or a no-break
// space counts as part of a word.
bool IsSpace(char32_t c) {
  return c == U' ' || c == 0x3000;
}

bool InRange(char32_t c, char32_t first, char32_t last) {
  return c >= first && c <= last;
}

// The script HarfBuzz shapes a piece as; the direction decides for digits and punctuation.
const char* ScriptOf(std::u32string_view chars, bool rightToLeft) {
  // The first character that belongs to a listed script decides for the whole piece: "12 abc"
  // passes over the digits and the space and gives "Latn", while "12" alone falls through to the
  // direction.
  for (char32_t c : chars) {
    if (InRange(c, 0x0600, 0x06FF) || InRange(c, 0x0750, 0x077F) || InRange(c, 0x08A0, 0x08FF) ||
        InRange(c, 0xFB50, 0xFDFF) || InRange(c, 0xFE70, 0xFEFF))
      return "Arab";
    if (InRange(c, 0x0590, 0x05FF)) return "Hebr";
    if (InRange(c, 0x0370, 0x03FF) || InRange(c, 0x1F00, 0x1FFF)) return "Grek";
    if (InRange(c, 0x0400, 0x052F)) return "Cyrl";
    if (InRange(c, U'A', U'Z') || InRange(c, U'a', U'z') || InRange(c, 0x00C0, 0x024F))
      return "Latn";
  }
  return rightToLeft ? "Arab" : "Latn";
}

// Whether the letter at the end of one piece would join the letter that starts the next one
// (marks between them are transparent to joining).
bool JoinsAcross(std::u32string_view before, std::u32string_view after) {
  // Both skipped joining types, transparent and ignored, leave the letters around them free to
  // connect, so the test looks past them.
  auto significant = [](char32_t c) {
    FriBidiJoiningType type = fribidi_get_joining_type(c);
    return !FRIBIDI_IS_JOINING_TYPE_T(type) && !FRIBIDI_IS_JOINING_TYPE_G(type);
  };
  auto last = std::find_if(before.rbegin(), before.rend(), significant);
  auto first = std::find_if(after.begin(), after.end(), significant);
  if (last == before.rend() || first == after.end()) return false;
  // Left and right are meant as in right-to-left writing: the earlier letter must connect to its
  // left and the later one to its right. Beh then alef joins; alef then beh does not, since alef
  // connects only to its right.
  return FRIBIDI_JOINS_LEFT(fribidi_get_joining_type(*last)) &&
         FRIBIDI_JOINS_RIGHT(fribidi_get_joining_type(*first));
}

// Straight-alpha "over": the glyph coverage of `surface` (scaled by `alpha`) onto `target`.
void Composite(const SDL_Surface& surface, int left, int top, uint8_t alpha, Image& target) {
  // Clips to the target, so callers may pass positions partly or wholly outside it: left = -3
  // starts at source column 3, and left = 90 on a target 100 wide stops after 10 columns.
  int x0 = std::max(0, -left), y0 = std::max(0, -top);
  int x1 = std::min(surface.w, target.Width - left), y1 = std::min(surface.h, target.Height - top);
  for (int y = y0; y < y1; ++y) {
    // The pitch is in bytes and may exceed four times the width, so rows are stepped in bytes
    // before the cast to pixels.
    const auto* row = reinterpret_cast<const uint32_t*>(
        static_cast<const uint8_t*>(surface.pixels) + static_cast<size_t>(y) * surface.pitch);
    for (int x = x0; x < x1; ++x) {
      uint32_t source = row[x];
      uint32_t sa = ((source >> 24) * alpha + 127) / 255;
      if (sa == 0) continue;
      uint32_t& pixel = target.At(left + x, top + y);
      uint32_t da = pixel >> 24;
      // An opaque source or an empty destination needs no mixing. With sa == 0 already skipped,
      // outA255 below is at least 255 and never a zero divisor.
      if (sa == 255 || da == 0) {
        pixel = (sa << 24) | (source & 0xFFFFFF);
        continue;
      }
      // Worked case: sa = 128 over da = 255 gives keep = 255 * 127 = 32385 and outA255 = 32640 +
      // 32385 = 65025, so outA is 255. White over black then gives a channel of 128. The largest
      // sums stay far below the 32-bit limit.
      uint32_t keep = da * (255 - sa);  // destination weight, scaled by 255
      uint32_t outA255 = sa * 255 + keep;
      auto channel = [&](int shift) {
        uint32_t s = (source >> shift) & 0xFF, d = (pixel >> shift) & 0xFF;
        return ((s * sa * 255 + d * keep) + outA255 / 2) / outA255;
      };
      uint32_t outA = (outA255 + 127) / 255;
      pixel = (outA << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
    }
  }
}

// Appends the raw bytes of a value. Such keys are compared only inside this process, so byte order
// does not matter, and fixed sizes keep neighbouring fields from running together.
void AppendBytes(std::string& key, const void* data, size_t size) {
  key.append(static_cast<const char*>(data), size);
}

}  // namespace

struct TextRenderer::Impl {
  // One stretch of a line shaped in one call: a single font, style and direction.
  struct Piece {
    int Begin = 0;  // into the styled characters
    int End = 0;
    int Style = 0;
    int Font = 0;  // index into the font list
    bool RightToLeft = false;
    // Joiners around the text keep the joined letter forms where a piece splits a word.
    bool JoinBefore = false;
    bool JoinAfter = false;
    int Width = 0;
  };

  // A blank line has Begin == End and no pieces, but still gets an ascent and a height from a
  // font, so it takes up its row.
  struct Line {
    int Begin = 0;  // into the styled characters; trailing spaces left out
    int End = 0;
    int Width = 0;
    int Ascent = 0;
    int Height = 0;
    std::vector<Piece> Pieces;  // left to right
  };

  // Bidi is computed on the paragraph's characters alone, so its indices start at 0 where Begin
  // is; code that uses it subtracts Begin going in and adds it back coming out.
  struct Paragraph {
    int Begin = 0;
    int End = 0;
    text::BidiParagraph Bidi;
  };

  // LineTops runs parallel to Lines and holds each line's top relative to the top of the text
  // block.
  struct Document {
    StyledText Styled;
    std::vector<Paragraph> Paragraphs;
    std::vector<Line> Lines;
    std::vector<int> LineTops;
    int Width = 0;
    int Height = 0;
  };

  // A piece's advance, and how far its drawing starts left of the pen.
  struct Extent {
    int Width = 0;
    int Lead = 0;
  };

  using CacheEntry = std::pair<std::string, std::shared_ptr<const Image>>;

  // Declared first so that it outlives every font below.
  TtfLease Library;
  std::vector<std::filesystem::path> Files;  // the font list, then the bold face if any
  size_t FontCount = 0;
  bool HasBoldFile = false;
  // Keyed by file index, size and whether the bold is synthesised. Entries are never erased, so
  // the raw pointers Open returns stay valid as long as the Impl.
  std::map<std::tuple<size_t, int, bool>, FontPtr> Fonts;
  std::unordered_map<std::string, Extent> Measures;
  std::list<CacheEntry> Recent;  // most recently used first
  // Holds iterators into Recent. A list keeps its iterators valid when nodes are moved, so
  // reordering Recent needs no change here.
  std::unordered_map<std::string, std::list<CacheEntry>::iterator> Cached;

  Impl(std::vector<std::filesystem::path> fonts, std::filesystem::path boldFont) {
    if (fonts.empty()) throw FontError("no font was given to the text renderer");
    // Counted before the bold file is appended: the bold face then sits at index FontCount,
    // outside the range that the fallback search and HasGlyph cover.
    FontCount = fonts.size();
    Files = std::move(fonts);
    if (!boldFont.empty()) {
      Files.push_back(std::move(boldFont));
      HasBoldFile = true;
    }
    for (size_t i = 0; i < Files.size(); ++i) {
      std::error_code error;
      if (!std::filesystem::is_regular_file(Files[i], error))
        throw FontError("font file not found: " + Files[i].string());
      Open(i, 36, false);  // a file that is not a font fails here rather than mid-game
    }
  }

  TTF_Font* Open(size_t file, int size, bool emboldened) {
    // The style is state of the font object, so an emboldened face needs its own entry; sharing
    // one would turn regular text bold as well.
    auto key = std::make_tuple(file, size, emboldened);
    auto found = Fonts.find(key);
    if (found != Fonts.end()) return found->second.get();
    FontPtr font(TTF_OpenFont(Files[file].string().c_str(), size));
    if (!font) throw FontError("cannot open font " + Files[file].string() + ": " + TTF_GetError());
    if (emboldened) TTF_SetFontStyle(font.get(), TTF_STYLE_BOLD);
    return Fonts.emplace(key, std::move(font)).first->second.get();
  }

  // The face for fonts[index] in a style: the bold file stands in for the main font.
  TTF_Font* FontFor(int index, const SpanStyle& style) {
    int size = std::clamp(style.Size, 1, kLargestSize);
    // The bold file is opened without added emboldening, as it is bold already. Fallback fonts,
    // and the main font when there is no bold file, get SDL_ttf's synthetic bold instead.
    if (style.Bold && index == 0 && HasBoldFile) return Open(FontCount, size, false);
    return Open(static_cast<size_t>(index), size, style.Bold);
  }

  // Direction and script stick to the font object, which pieces of both directions share, so they
  // must be set again before each measuring or drawing.
  static void Prepare(TTF_Font* font, bool rightToLeft, const char* script) {
    TTF_SetFontDirection(font, rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(font, script);
  }

  // SDL_ttf sizes a text by its ink as well as its advance, so a glyph reaching past its
  // advance would push the next piece away and open a gap in a joined word. Padded with a space
  // at each end, the ink stays inside and the advance is the width less the two spaces.
  std::string PieceText(const StyledText& styled, const Piece& piece, bool padded) const {
    // The characters stay in logical order, since the shaper handles direction. The joiners go
    // inside the padding spaces, because they only work directly beside the letter they affect.
    std::string out;
    if (padded) out.push_back(' ');
    if (piece.JoinBefore) text::AppendUtf8(out, kZeroWidthJoiner);
    for (int i = piece.Begin; i < piece.End; ++i) text::AppendUtf8(out, styled.Chars[i]);
    if (piece.JoinAfter) text::AppendUtf8(out, kZeroWidthJoiner);
    if (padded) out.push_back(' ');
    return out;
  }

  const char* PieceScript(const StyledText& styled, const Piece& piece) const {
    return ScriptOf(std::u32string_view(styled.Chars).substr(piece.Begin, piece.End - piece.Begin),
                    piece.RightToLeft);
  }

  // A text that cannot be sized counts as zero wide, so it takes no room on the line instead of
  // failing the layout.
  static int WidthOf(TTF_Font* font, const std::string& utf8) {
    int width = 0, height = 0;
    return TTF_SizeUTF8(font, utf8.c_str(), &width, &height) == 0 ? width : 0;
  }

  // A font without a space glyph would put its missing-glyph mark at both ends, so its pieces are
  // measured and drawn bare.
  bool Padded(const Piece& piece, const SpanStyle& style) {
    return TTF_GlyphIsProvided32(FontFor(piece.Font, style), U' ') != 0;
  }

  Extent Measure(const StyledText& styled, const Piece& piece) {
    const SpanStyle& style = styled.Styles[piece.Style];
    bool padded = Padded(piece, style);
    std::string utf8 = PieceText(styled, piece, padded);
    // The key holds what affects the advance: font, size, weight, direction and the exact text
    // with joiners and padding. Colour is left out, so spans differing only in tint share an
    // entry; the script follows from text and direction.
    std::string key;
    AppendBytes(key, &piece.Font, sizeof piece.Font);
    AppendBytes(key, &style.Size, sizeof style.Size);
    key.push_back(style.Bold ? 'b' : 'r');
    key.push_back(piece.RightToLeft ? '<' : '>');
    key += utf8;
    auto found = Measures.find(key);
    // A hit returns without touching the font's direction or script, so a caller about to draw
    // must have called Prepare itself.
    if (found != Measures.end()) return found->second;
    TTF_Font* font = FontFor(piece.Font, style);
    Prepare(font, piece.RightToLeft, PieceScript(styled, piece));
    Extent extent;
    extent.Width = WidthOf(font, utf8);
    // For example, a padded width of 50 with 12 for two spaces and 6 for one gives an advance of
    // 38 and a lead of 6.
    if (padded) {
      extent.Width = std::max(0, extent.Width - WidthOf(font, "  "));
      extent.Lead = WidthOf(font, " ");
    }
    if (Measures.size() >= kMeasureMemory) Measures.clear();
    Measures.emplace(std::move(key), extent);
    return extent;
  }

  // A character that clings to the one before it keeps that one's font, so a change of font never
  // separates the two. Otherwise the first font in list order that has the glyph wins. A previous
  // of -1 marks the start of a run, where there is nothing to cling to.
  int ChooseFont(const StyledText& styled, const Paragraph& paragraph, int index, int previous) {
    char32_t c = styled.Chars[index];
    if (previous >= 0 && text::ClingsToPrevious(paragraph.Bidi.Types[index - paragraph.Begin]))
      return previous;
    const SpanStyle& style = styled.Styles[styled.StyleOf[index]];
    for (size_t i = 0; i < FontCount; ++i)
      if (TTF_GlyphIsProvided32(FontFor(static_cast<int>(i), style), c)) return static_cast<int>(i);
    return 0;  // nobody has it: the main font's missing-glyph mark says so
  }

  // Ascent and the space below it are maximised separately, since they may come from different
  // fonts: 30 + 10 and 28 + 14 give a line of 30 + 14 = 44.
  void AddMetrics(TTF_Font* font, int& ascent, int& below) {
    ascent = std::max(ascent, TTF_FontAscent(font));
    below = std::max(below, TTF_FontLineSkip(font) - TTF_FontAscent(font));
  }

  // Lays out [begin, end) of a paragraph as one line: runs by direction, pieces by style and
  // font, in the order they are drawn, each measured.
  Line BuildLine(const StyledText& styled, const Paragraph& paragraph, int begin, int end) {
    Line line;
    while (end > begin && IsSpace(styled.Chars[end - 1])) --end;
    line.Begin = begin;
    line.End = end;
    int ascent = 0, below = 0;
    // Nothing to shape, so the height comes from the main font in the style found at this
    // position. When the text ends with a newline, begin lies past the last character and style 0
    // is used.
    if (begin == end) {
      int style = begin < static_cast<int>(styled.StyleOf.size()) ? styled.StyleOf[begin] : 0;
      AddMetrics(FontFor(0, styled.Styles[style]), ascent, below);
      line.Ascent = ascent;
      line.Height = ascent + below;
      return line;
    }
    std::u32string_view chars(styled.Chars);
    for (const text::LevelRun& run :
         text::VisualRuns(paragraph.Bidi, begin - paragraph.Begin, end - paragraph.Begin)) {
      // Marks where this run's pieces start. Comparing against it keeps a piece from continuing
      // across runs, even when font and style match.
      size_t first = line.Pieces.size();
      int previousFont = -1;
      for (int i = run.Begin + paragraph.Begin; i < run.End + paragraph.Begin; ++i) {
        int font = ChooseFont(styled, paragraph, i, previousFont);
        previousFont = font;
        int style = styled.StyleOf[i];
        // A new piece starts at the start of the run and wherever the font or the style changes;
        // otherwise the current piece just grows by one character.
        if (line.Pieces.size() == first || line.Pieces.back().Font != font ||
            line.Pieces.back().Style != style) {
          if (line.Pieces.size() > first) {
            Piece& before = line.Pieces.back();
            // Must be settled before the new piece is pushed, because that piece copies the answer
            // into its JoinBefore. Both halves of a split word then agree on whether they connect.
            before.JoinAfter = JoinsAcross(chars.substr(before.Begin, i - before.Begin),
                                           chars.substr(i, run.End + paragraph.Begin - i));
          }
          Piece piece;
          piece.Begin = i;
          piece.Font = font;
          piece.Style = style;
          piece.RightToLeft = run.RightToLeft();
          piece.JoinBefore = line.Pieces.size() > first && line.Pieces.back().JoinAfter;
          line.Pieces.push_back(piece);
        }
        line.Pieces.back().End = i + 1;
      }
      // Measured only once the whole run is cut: End and JoinAfter keep changing until then, and
      // both alter the text that is measured.
      for (size_t p = first; p < line.Pieces.size(); ++p) {
        Piece& piece = line.Pieces[p];
        piece.Width = Measure(styled, piece).Width;
        line.Width += piece.Width;
        AddMetrics(FontFor(piece.Font, styled.Styles[piece.Style]), ascent, below);
      }
      // A right-to-left run starts at its right end.
      if (run.RightToLeft())
        std::reverse(line.Pieces.begin() + static_cast<std::ptrdiff_t>(first), line.Pieces.end());
    }
    line.Ascent = ascent;
    line.Height = ascent + below;
    return line;
  }

  // Where a line may end inside a word that is wider than the whole line.
  static bool MayBreakBefore(const Paragraph& paragraph, int index) {
    return !text::ClingsToPrevious(paragraph.Bidi.Types[index - paragraph.Begin]);
  }

  // The longest start of the word [wordBegin, wordEnd) that fits on a line from lineBegin; at
  // least one character, so every line makes progress.
  int LongestFit(const StyledText& styled, const Paragraph& paragraph, int lineBegin, int wordBegin,
                 int wordEnd, int maxWidth) {
    // A visible character takes at least a pixel, so no more than maxWidth of them can fit.
    int limit = std::min(wordEnd, wordBegin + maxWidth + 1);
    std::vector<int> ends;
    for (int i = wordBegin + 1; i < limit; ++i)
      if (MayBreakBefore(paragraph, i)) ends.push_back(i);
    // The loop stops short of limit, so the word's own end is added here. This also keeps the list
    // from being empty, which the return below relies on.
    if (limit == wordEnd || ends.empty()) ends.push_back(limit);
    size_t low = 0, high = ends.size();  // ends[0, low) fit, ends[high, ...) do not
    // Binary search that takes the width to grow with the end. With ends {1, 2, 3, 4} measuring
    // 10, 20, 30, 40 and a maximum of 25, it tries 3 (too wide), then 2 (fits), and returns 2.
    while (low < high) {
      size_t middle = (low + high) / 2;
      if (BuildLine(styled, paragraph, lineBegin, ends[middle]).Width <= maxWidth)
        low = middle + 1;
      else
        high = middle;
    }
    return low == 0 ? ends[0] : ends[low - 1];
  }

  // Greedy breaking; a maxWidth of 0 means no wrapping. If "aaa bbb" measures 90 and "aaa bbb ccc"
  // 140 with a maximum of 100, the first line is "aaa bbb" and "ccc" starts the next.
  void BreakParagraph(Document& document, const Paragraph& paragraph, int maxWidth) {
    const StyledText& styled = document.Styled;
    const std::u32string& chars = styled.Chars;
    int end = paragraph.End;
    int lineBegin = paragraph.Begin;
    // Most labels fit on one line: one measurement instead of one per word.
    if (maxWidth > 0) {
      Line whole = BuildLine(styled, paragraph, lineBegin, end);
      if (whole.Width <= maxWidth) {
        document.Lines.push_back(std::move(whole));
        return;
      }
    }
    bool hasWord = false;
    // The last candidate that fitted, meaningful only while hasWord is true; after it is moved
    // into the document it is not read until assigned again.
    Line accepted;
    int at = lineBegin;
    while (true) {
      int wordBegin = at;
      while (wordBegin < end && IsSpace(chars[wordBegin])) ++wordBegin;
      if (wordBegin == end) break;
      int wordEnd = wordBegin;
      while (wordEnd < end && !IsSpace(chars[wordEnd])) ++wordEnd;
      if (maxWidth <= 0) {
        hasWord = true;
        at = wordEnd;
        continue;
      }
      // Rebuilt from the start of the line for each word instead of adding up word widths, because
      // visual order, piece boundaries and joined forms depend on everything the line contains.
      Line candidate = BuildLine(styled, paragraph, lineBegin, wordEnd);
      if (candidate.Width <= maxWidth) {
        accepted = std::move(candidate);
        hasWord = true;
        at = wordEnd;
      } else if (hasWord) {
        // The line ends before this word, and the next one starts at the word itself, so the
        // spaces between them belong to neither. The word is tried again on the new line in the
        // next round.
        document.Lines.push_back(std::move(accepted));
        lineBegin = at = wordBegin;
        hasWord = false;
      } else {
        // The word is too wide even as the only one on its line, so it is cut, and its remainder
        // goes through the loop like a new word.
        int cut = LongestFit(styled, paragraph, lineBegin, wordBegin, wordEnd, maxWidth);
        document.Lines.push_back(BuildLine(styled, paragraph, lineBegin, cut));
        lineBegin = at = cut;
      }
    }
    if (maxWidth <= 0 || !hasWord)
      document.Lines.push_back(BuildLine(styled, paragraph, lineBegin, end));
    else
      document.Lines.push_back(std::move(accepted));
  }

  Document BuildDocument(std::string_view utf8, const TextStyle& style, int maxWidth) {
    Document document;
    // The size is rounded to whole pixels before clamping: 17.6 becomes 18, and 0.2 becomes 0 and
    // then 1.
    SpanStyle base{style.Tint,
                   std::clamp(static_cast<int>(std::lround(style.Size)), 1, kLargestSize), false};
    document.Styled = text::ParseStyledText(text::DecodeUtf8(utf8), base, style.RichText);
    const std::u32string& chars = document.Styled.Chars;
    // Empty text has no lines and no size, unlike a lone newline, which gives two blank lines.
    if (chars.empty()) return document;
    int begin = 0;
    // Runs one step past the last character so that the end of the text closes the final paragraph
    // too: "a\n" gives [0, 1) and the empty [2, 2).
    for (int i = 0; i <= static_cast<int>(chars.size()); ++i) {
      if (i < static_cast<int>(chars.size()) && chars[i] != U'\n') continue;
      Paragraph paragraph;
      paragraph.Begin = begin;
      paragraph.End = i;
      paragraph.Bidi = text::AnalyseParagraph(std::u32string_view(chars).substr(begin, i - begin));
      document.Paragraphs.push_back(std::move(paragraph));
      begin = i + 1;
    }
    // BreakParagraph appends to Lines only; adding to Paragraphs there would invalidate the
    // reference this loop holds.
    for (const Paragraph& paragraph : document.Paragraphs)
      BreakParagraph(document, paragraph, style.Wrap ? maxWidth : 0);
    float spacing = style.LineSpacing > 0 ? style.LineSpacing : 1.0f;
    int top = 0;
    for (size_t i = 0; i < document.Lines.size(); ++i) {
      const Line& line = document.Lines[i];
      document.LineTops.push_back(top);
      document.Width = std::max(document.Width, line.Width);
      // Spacing moves the next line but is not counted after the last: two lines of 20 at spacing
      // 1.5 have tops 0 and 30 and a height of 50.
      document.Height = top + line.Height;
      top += static_cast<int>(std::lround(line.Height * spacing));
    }
    return document;
  }

  // SDL_ttf moves the whole line down when a glyph reaches above the ascent; that shift is not
  // reported, so it is worked out from the glyph tops (never more than the extra height).
  int TopOverflow(TTF_Font* font, const StyledText& styled, const Piece& piece, int height) {
    // Without extra height nothing was shifted. Otherwise, with an ascent of 30, a highest glyph
    // top of 34 and 6 extra rows, the shift is 4.
    int extra = height - TTF_FontHeight(font);
    if (extra <= 0) return 0;
    int highest = 0;
    for (int i = piece.Begin; i < piece.End; ++i) {
      int top = 0;
      if (TTF_GlyphMetrics32(font, styled.Chars[i], nullptr, nullptr, nullptr, &top, nullptr) == 0)
        highest = std::max(highest, top);
    }
    return std::clamp(highest - TTF_FontAscent(font), 0, extra);
  }

  void DrawLine(const Document& document, const Line& line, int left, int top, Image& image) {
    const StyledText& styled = document.Styled;
    int pen = left;
    int baseline = top + line.Ascent;
    for (const Piece& piece : line.Pieces) {
      const SpanStyle& style = styled.Styles[piece.Style];
      TTF_Font* font = FontFor(piece.Font, style);
      Prepare(font, piece.RightToLeft, PieceScript(styled, piece));
      Extent extent = Measure(styled, piece);
      std::string utf8 = PieceText(styled, piece, Padded(piece, style));
      // Drawn opaque and faded while compositing: SDL_ttf treats an alpha of 0 as opaque.
      SDL_Color color{style.Tint.R, style.Tint.G, style.Tint.B, 255};
      SurfacePtr surface(TTF_RenderUTF8_Blended(font, utf8.c_str(), color));
      // Composite reads pixels as 32-bit ARGB, so other formats are not drawn. A piece skipped
      // here still moves the pen, which keeps the following pieces where the layout put them.
      if (surface && style.Tint.A > 0 && surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
        // Inside the surface the baseline lies one ascent, plus any shift, below the top;
        // subtracting both puts pieces of different fonts on the same baseline.
        int glyphTop =
            baseline - TTF_FontAscent(font) - TopOverflow(font, styled, piece, surface->h);
        bool locked = SDL_MUSTLOCK(surface.get()) && SDL_LockSurface(surface.get()) == 0;
        // Starting left of the pen by the lead puts the padding space before the pen and the first
        // letter's origin on it.
        Composite(*surface, pen - extent.Lead, glyphTop, style.Tint.A, image);
        if (locked) SDL_UnlockSurface(surface.get());
      }
      pen += piece.Width;
    }
  }

  Image Draw(const Document& document, const TextStyle& style, int width, int height) {
    Image image(width, height, 0);
    if (image.Empty()) return image;
    int top = 0;
    // Text taller than the box gives a negative top, and Composite clips it: 60 rows centred in 40
    // start at -10 and lose 10 rows at each end. Lines wider than the box behave the same way
    // sideways.
    if (style.Vertical == TextVerticalAlign::Middle) top = (height - document.Height) / 2;
    if (style.Vertical == TextVerticalAlign::Bottom) top = height - document.Height;
    for (size_t i = 0; i < document.Lines.size(); ++i) {
      const Line& line = document.Lines[i];
      int left = 0;
      if (style.Align == TextAlign::Right) left = width - line.Width;
      if (style.Align == TextAlign::Center) left = (width - line.Width) / 2;
      DrawLine(document, line, left, top + document.LineTops[i], image);
    }
    return image;
  }

  static std::string CacheKey(std::string_view text, const TextStyle& style, int width,
                              int height) {
    // Fields are added one by one, since copying the whole struct could bring in padding bytes
    // that differ between equal styles. The text goes last, being the only part of varying length.
    // A style field that changes the picture must be added here, or Render returns an image drawn
    // with another value.
    std::string key;
    key.reserve(text.size() + 48);
    AppendBytes(key, &style.Size, sizeof style.Size);
    uint8_t tint[4] = {style.Tint.R, style.Tint.G, style.Tint.B, style.Tint.A};
    AppendBytes(key, tint, sizeof tint);
    key.push_back(static_cast<char>(style.Align));
    key.push_back(static_cast<char>(style.Vertical));
    key.push_back(style.Wrap ? 'w' : '-');
    key.push_back(style.RichText ? 'r' : '-');
    AppendBytes(key, &style.LineSpacing, sizeof style.LineSpacing);
    AppendBytes(key, &width, sizeof width);
    AppendBytes(key, &height, sizeof height);
    key += text;
    return key;
  }
};

// The font list is passed on as a copy, not moved: the lambda beside it reads the same parameter,
// and the order in which arguments are evaluated is not fixed. With no bold sibling the path stays
// empty, and bold is synthesised.
TextRenderer::TextRenderer(std::vector<std::filesystem::path> fonts)
    : TextRenderer(fonts, [&] {
        // Vazirmatn ships its weights side by side: X-Regular.ttf next to X-Bold.ttf.
        std::filesystem::path bold;
        if (fonts.empty()) return bold;
        std::string stem = fonts.front().stem().string();
        constexpr std::string_view kRegular = "-Regular";
        if (!stem.ends_with(kRegular)) return bold;
        std::filesystem::path candidate =
            fonts.front().parent_path() / (stem.substr(0, stem.size() - kRegular.size()) + "-Bold" +
                                           fonts.front().extension().string());
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error)) bold = candidate;
        return bold;
      }()) {}

TextRenderer::TextRenderer(std::vector<std::filesystem::path> fonts, std::filesystem::path boldFont)
    : State(std::make_unique<Impl>(std::move(fonts), std::move(boldFont))) {}

// Defined here because destroying the unique_ptr needs the complete Impl type.
TextRenderer::~TextRenderer() = default;

// A maxWidth of 0 or less, or a style without Wrap, breaks only at newlines. Each returned line
// holds its characters in logical order after styling is parsed, without trailing spaces. The
// result is not cached, though piece measurements are.
TextLayout TextRenderer::Layout(std::string_view text, const TextStyle& style, int maxWidth) {
  Impl::Document document = State->BuildDocument(text, style, std::max(0, maxWidth));
  TextLayout layout;
  for (const Impl::Line& line : document.Lines)
    layout.Lines.push_back(TextLine{
        text::EncodeUtf8(
            std::u32string_view(document.Styled.Chars).substr(line.Begin, line.End - line.Begin)),
        line.Width});
  layout.Width = document.Width;
  layout.Height = document.Height;
  return layout;
}

std::shared_ptr<const Image> TextRenderer::Render(std::string_view text, const TextStyle& style,
                                                  int boxWidth, int boxHeight) {
  // Negative sizes become 0 before the key is made, so they share one entry with 0.
  boxWidth = std::max(0, boxWidth);
  boxHeight = std::max(0, boxHeight);
  std::string key = Impl::CacheKey(text, style, boxWidth, boxHeight);
  auto found = State->Cached.find(key);
  if (found != State->Cached.end()) {
    // Moves the entry to the front without copying it, so eviction at the back takes the one
    // unused for longest.
    State->Recent.splice(State->Recent.begin(), State->Recent, found->second);
    return found->second->second;
  }
  Impl::Document document = State->BuildDocument(text, style, boxWidth);
  auto image = std::make_shared<const Image>(State->Draw(document, style, boxWidth, boxHeight));
  // The list keeps its own copy of the key, because eviction starts from the list and needs it to
  // find the map entry.
  State->Recent.emplace_front(key, image);
  State->Cached.emplace(std::move(key), State->Recent.begin());
  if (State->Recent.size() > CacheCapacity) {
    // The map entry goes first, as its key is read from the node that pop_back destroys. Callers
    // still holding the evicted image keep it alive through their shared pointer.
    State->Cached.erase(State->Recent.back().first);
    State->Recent.pop_back();
  }
  return image;
}

size_t TextRenderer::CachedCount() const {
  return State->Recent.size();
}

// Opened fonts are kept, so the next call measures and draws again without reopening files.
void TextRenderer::ClearCache() {
  State->Cached.clear();
  State->Recent.clear();
  State->Measures.clear();
}

bool TextRenderer::HasGlyph(size_t fontIndex, char32_t codepoint) {
  if (fontIndex >= State->FontCount) return false;
  // Uses the size the constructor already opened for every file, so asking about a glyph loads
  // nothing new.
  return TTF_GlyphIsProvided32(State->Open(fontIndex, 36, false), codepoint) != 0;
}

// Returns the main font first and the fallbacks after it, the order in which ChooseFont searches.
// A bold request replaces the main font and the fallback list independently, each staying regular
// when its bold setting is empty.
std::vector<std::filesystem::path> TextRenderer::FontFiles(const FontSettings& settings,
                                                           bool bold) {
  if (settings.Empty())
    throw FontError("no font is named for drawing text (the content pack names its fonts)");
  std::error_code error;
  // Folders are tried in their given order and the first one holding the name wins; the error
  // lists them all.
  auto find = [&](const std::string& name) -> std::filesystem::path {
    for (const std::filesystem::path& folder : settings.Folders)
      if (std::filesystem::is_regular_file(folder / name, error)) return folder / name;
    std::string searched;
    for (const std::filesystem::path& folder : settings.Folders)
      searched += (searched.empty() ? "" : ", ") + folder.string();
    throw FontError("font file not found: " + name + " (looked in " +
                    (searched.empty() ? std::string("no folder") : searched) + ")");
  };
  std::vector<std::filesystem::path> files;
  files.push_back(find(bold && !settings.Bold.empty() ? settings.Bold : settings.Regular));
  const auto& fallbacks =
      bold && !settings.BoldFallbacks.empty() ? settings.BoldFallbacks : settings.Fallbacks;
  // Fallbacks are used as the paths they are, without the folder search. One missing file fails
  // the whole call.
  for (const std::filesystem::path& fallback : fallbacks) {
    if (!std::filesystem::is_regular_file(fallback, error))
      throw FontError("font file not found: " + fallback.string());
    files.push_back(fallback);
  }
  return files;
}

}  // namespace engine
