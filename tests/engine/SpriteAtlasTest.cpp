/*
 * Tests sprite atlases from both ends: the baked pages a sprite library serves, and the list and
 * bake tool that make them. The first group reads the real content pack through an engine's
 * library and compares it with the plans read from the atlas list. The next writes small folders
 * holding a manifest and a page to reach the loading faults: manifest faults show at the first
 * lookup, picture faults only when a page's pixels are asked for. The last groups build a
 * temporary art tree, turn its list into plans, run the bake executable on it and hand the output
 * folder back to the library.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/Country.h"
#include "core/ResourceType.h"
#include "engine/Engine.h"
#include "engine/Graphics.h"
#include "engine/SpriteAtlas.h"
#include "support/GameFixture.h"
#include "tools/bake/AtlasPlan.h"

namespace {

using engine::Image;
using engine::Sprite;
using engine::SpriteLibrary;
using testing_support::TempFolder;

// Points at the list in the source tree rather than at the baked folder, so the baked sprites are
// compared with what was asked for.
std::filesystem::path AtlasList() {
  return std::filesystem::path(TOLVARIS_SOURCE_ASSETS) / "art" / "atlases.json";
}

// Parent folders are made first because an output stream does not create them. The unnamed stream
// closes at the end of its statement, so the file is complete when this returns.
void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string, not as an error.
std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// Scans only the sprite's own rectangle, so ink of a neighbour on a shared page does not count.
// One pixel with alpha above 0 is enough, and a rectangle without area has no ink.
bool HasInk(const Sprite& sprite) {
  std::shared_ptr<const Image> pixels = sprite.Page->Pixels();
  for (int y = sprite.Y; y < sprite.Y + sprite.H; ++y)
    for (int x = sprite.X; x < sprite.X + sprite.W; ++x)
      if (Image::AlphaOf(pixels->At(x, y)) > 0) return true;
  return false;
}

// The message of the exception `action` throws, or "" when it does not throw.
template <class Action>
std::string ErrorOf(Action&& action) {
  // Only std::exception and what derives from it is caught; anything else leaves this function. An
  // exception with an empty message looks the same as none, so callers search the text for what
  // they expect.
  try {
    action();
  } catch (const std::exception& error) {
    return error.what();
  }
  return "";
}

// --- The baked atlases of the content pack ---------------------------------------------------

class SpriteBakedTest : public ::testing::Test {
 protected:
  // Must stay declared before Library: members are initialised in this order, and Library asks
  // this engine for the service.
  engine::Engine Game;
  SpriteLibrary& Library = Game.Service<SpriteLibrary>();
};

TEST_F(SpriteBakedTest, EverySpriteOfTheListIsBakedWithItsSizeBorderAndPixels) {
  std::vector<bake::AtlasPlan> plans = bake::ReadAtlasPlans(AtlasList(), TOLVARIS_NODE_MODULES);
  std::set<std::string> atlasNames;
  size_t listed = 0;
  for (const bake::AtlasPlan& plan : plans) {
    atlasNames.insert(plan.Name);
    for (const bake::SpritePlan& planned : plan.Sprites) {
      // Each listed sprite has to be found below, so comparing this count with the number of
      // library names at the end also catches baked sprites that the list does not have.
      ++listed;
      std::string name = plan.Name + "/" + planned.Name;
      SCOPED_TRACE(name);
      const Sprite* sprite = Library.Find(name);
      // Fatal, unlike the comparisons that follow, because they dereference the pointer.
      ASSERT_NE(sprite, nullptr);
      EXPECT_EQ(sprite->Name, name);
      EXPECT_EQ(sprite->W, planned.W);
      EXPECT_EQ(sprite->H, planned.H);
      for (int i = 0; i < 4; ++i) EXPECT_EQ(sprite->Border[i], planned.Border[i]);
      ASSERT_NE(sprite->Page, nullptr);
      EXPECT_EQ(sprite->Page->Atlas(), plan.Name);
      // A sprite with its own page is baked without padding, so the page has exactly the sprite's
      // size. A shared page has no such fixed size to check.
      if (planned.OwnPage) {
        EXPECT_EQ(sprite->Page->Width(), sprite->W);
        EXPECT_EQ(sprite->Page->Height(), sprite->H);
      }
      EXPECT_TRUE(HasInk(*sprite)) << "no visible pixel inside the sprite's rectangle";
    }
  }
  EXPECT_EQ(Library.AtlasCount(), static_cast<int>(plans.size()));
  // Nothing stale: the bake removes atlases and sprites that left the list.
  EXPECT_EQ(Library.Names().size(), listed);
  // The names are spelled out because the checks above take their expectations from the list
  // itself and would still pass if an atlas vanished from the list and the bake together.
  EXPECT_EQ(atlasNames, (std::set<std::string>{"faces", "flags", "icons", "online", "ranks",
                                               "resources", "scenes", "stats", "ui"}));
}

TEST_F(SpriteBakedTest, SpritesOfAPageKeepTheirPaddingApart) {
  // Grouped by page pointer: rectangles on different pages may have the same coordinates without
  // touching.
  std::map<const engine::AtlasPage*, std::vector<const Sprite*>> pages;
  for (const std::string& name : Library.Names()) {
    const Sprite* sprite = Library.Find(name);
    pages[sprite->Page].push_back(sprite);
  }
  const int padding = 2;
  for (const auto& [_, page] : pages) {
    for (size_t i = 0; i < page.size(); ++i) {
      // Starting at i + 1 visits each pair once, which is enough because the condition below tests
      // both orders.
      for (size_t j = i + 1; j < page.size(); ++j) {
        const Sprite& a = *page[i];
        const Sprite& b = *page[j];
        // A gap on one axis is enough. With a at X 0 and W 10, a sprite b at X 12 passes since 0 +
        // 10 + 2 <= 12; at X 11 it passes only if the rows are far enough apart.
        bool apart = a.X + a.W + padding <= b.X || b.X + b.W + padding <= a.X ||
                     a.Y + a.H + padding <= b.Y || b.Y + b.H + padding <= a.Y;
        EXPECT_TRUE(apart) << a.Name << " and " << b.Name << " are closer than the padding";
      }
    }
  }
}

TEST_F(SpriteBakedTest, EveryCountryHasAnOpaqueFourByThreeFlag) {
  for (std::string_view country : kCountryNames) {
    SCOPED_TRACE(std::string(country));
    const Sprite* flag = Library.Find("flags/" + std::string(country));
    ASSERT_NE(flag, nullptr);
    std::shared_ptr<const Image> pixels = flag->Page->Pixels();
    // Multiplied crosswise so that no division rounds: 64x48 gives 192 on both sides, while 64x47
    // gives 192 and 188 and fails.
    EXPECT_EQ(flag->W * 3, flag->H * 4);
    // Flags fill their whole box; a letterboxed or half-drawn flag shows empty corners.
    for (auto [x, y] : {std::pair{0, 0},
                        {flag->W - 1, 0},
                        {0, flag->H - 1},
                        {flag->W - 1, flag->H - 1},
                        {flag->W / 2, flag->H / 2}})
      EXPECT_GE(Image::AlphaOf(pixels->At(flag->X + x, flag->Y + y)), 240)
          << "at " << x << "," << y;
  }
}

// Driven by the list of resource names, so a resource added there without a picture of the same
// name in the resources atlas fails here.
TEST_F(SpriteBakedTest, EveryResourceHasAPicture) {
  for (std::string_view resource : kResourceTypeNames) {
    const Sprite* picture = Library.Find("resources/" + std::string(resource));
    ASSERT_NE(picture, nullptr) << resource;
    EXPECT_TRUE(HasInk(*picture)) << resource;
  }
}

TEST_F(SpriteBakedTest, InterfaceIconsAreBakedWhiteForTinting) {
  // Counts the pixels that were judged, so the test cannot pass because there were no icons or
  // only empty ones.
  int checked = 0;
  for (const std::string& name : Library.Names()) {
    if (!name.starts_with("icons/")) continue;
    const Sprite& icon = *Library.Find(name);
    std::shared_ptr<const Image> pixels = icon.Page->Pixels();
    for (int y = icon.Y; y < icon.Y + icon.H; ++y) {
      for (int x = icon.X; x < icon.X + icon.W; ++x) {
        uint32_t pixel = pixels->At(x, y);
        // Faint edge pixels are not judged; only those at least half opaque have to be white.
        if (Image::AlphaOf(pixel) < 128) continue;
        ++checked;
        // The shifts pick the three colour channels and leave out alpha, which sits in the top
        // byte. A channel may fall short of 255 by at most 7, as 0xF8 is 248.
        for (int shift : {0, 8, 16})
          ASSERT_GE((pixel >> shift) & 0xFF, 0xF8u) << name << " at " << x << "," << y;
      }
    }
  }
  EXPECT_GT(checked, 0);
}

// A missing font makes file_size throw, which gtest reports as a failure. The lower bound on the
// size also catches an empty copy.
TEST_F(SpriteBakedTest, TheUiFontsAreCopiedBesideTheArt) {
  for (const char* font : {"Vazirmatn-Regular.ttf", "Vazirmatn-Bold.ttf"})
    EXPECT_GT(
        std::filesystem::file_size(std::filesystem::path(TOLVARIS_BAKED_DIR) / "fonts" / font),
        10000u)
        << font;
}

// A name needs both an atlas and a sprite; either half missing or unknown gives null without an
// exception. The last lookup shows that the nulls do not come from a library without sprites.
TEST_F(SpriteBakedTest, UnknownNamesAreNotFound) {
  for (const char* name : {"", "ui", "ui/", "/panel", "ui/no-such-sprite", "panel", "nope/panel"})
    EXPECT_EQ(Library.Find(name), nullptr) << name;
  EXPECT_NE(Library.Find("ui/panel"), nullptr);
}

// --- Loading faults --------------------------------------------------------------------------

TEST(SpriteLibraryTest, LoadsOnFirstLookupAndAFolderChangeStartsOver) {
  engine::Engine game;
  auto& library = game.Service<SpriteLibrary>();
  // Asked before IsLoaded on purpose: reading the folder must not start the load.
  EXPECT_EQ(library.Folder(), SpriteLibrary::DefaultFolder());
  EXPECT_FALSE(library.IsLoaded());
  ASSERT_NE(library.Find("ui/panel"), nullptr);
  EXPECT_TRUE(library.IsLoaded());

  TempFolder folder;
  // Opaque green, so the pixel read at the end of the test shows that the page came from this
  // folder.
  Image page(4, 4, 0xFF00FF00u);
  engine::SavePng(page, folder.Path() / "tiny.png");
  // The manifest's file name gives the atlas its name: tiny.json makes the sprite tiny/dot. This
  // is the form for a single page, with image and size at the top level instead of in a pages
  // array.
  WriteText(folder.Path() / "tiny.json",
            R"({"image": "tiny.png", "width": 4, "height": 4,
                "sprites": {"dot": {"x": 1, "y": 1, "w": 2, "h": 3, "border": [1, 0, 1, 2]}}})");
  // Changing the folder only drops the loaded state; the next Find reads the new folder. A sprite
  // of the old folder must then be gone, which the lookup of ui/panel checks.
  library.SetFolder(folder.Path());
  EXPECT_FALSE(library.IsLoaded());
  EXPECT_EQ(library.Find("ui/panel"), nullptr);
  const Sprite* dot = library.Find("tiny/dot");
  ASSERT_NE(dot, nullptr);
  EXPECT_EQ(library.Names(), std::vector<std::string>{"tiny/dot"});
  EXPECT_EQ((std::vector<int>{dot->X, dot->Y, dot->W, dot->H}), (std::vector<int>{1, 1, 2, 3}));
  EXPECT_EQ((std::vector<int>(dot->Border, dot->Border + 4)), (std::vector<int>{1, 0, 1, 2}));
  EXPECT_EQ(dot->Page->Pixels()->At(1, 1), 0xFF00FF00u);
}

TEST(SpriteLibraryTest, ABrokenBakeIsAnErrorNamingThePath) {
  struct Case {
    const char* Label;
    const char* Manifest;  // written as atlas.json unless null
    bool WritePage;        // a 4x4 atlas.png
    std::string Expected;  // in the message, besides the path
  };
  // Faults that show without decoding a page. In the case off the page, x 2 plus w 3 ends at 5 on
  // a page 4 wide; in the border case, left 3 plus right 2 is more than the width of 4. Where a
  // second page is missing, the first one exists, so the message has to name the right file.
  const std::vector<Case> cases = {
      {"empty folder", nullptr, false, "no atlas manifest"},
      {"not JSON", "{", true, "not a readable JSON object"},
      {"no image", R"({"width": 4, "height": 4, "sprites": {}})", true, "\"image\""},
      {"page missing", R"({"image": "atlas.png", "width": 4, "height": 4, "sprites": {}})", false,
       "is missing"},
      {"sprite on a page the atlas has not",
       R"({"pages": [{"image": "atlas.png", "width": 4, "height": 4}],
           "sprites": {"far": {"page": 1, "x": 0, "y": 0, "w": 1, "h": 1}}})",
       true, "sprite \"far\" names page 1"},
      {"second page missing",
       R"({"pages": [{"image": "atlas.png", "width": 4, "height": 4},
                     {"image": "atlas.big.png", "width": 4, "height": 4}], "sprites": {}})",
       true, "atlas.big.png is missing"},
      {"sprite off the page",
       R"({"image": "atlas.png", "width": 4, "height": 4,
           "sprites": {"big": {"x": 2, "y": 0, "w": 3, "h": 1}}})",
       true, "sprite \"big\" lies outside"},
      {"sprite without a width",
       R"({"image": "atlas.png", "width": 4, "height": 4, "sprites": {"thin": {"x": 0, "y": 0, "h": 1}}})",
       true, "sprite \"thin\" needs a whole number \"w\""},
      {"border too large",
       R"({"image": "atlas.png", "width": 4, "height": 4,
           "sprites": {"framed": {"x": 0, "y": 0, "w": 4, "h": 4, "border": [3, 0, 2, 0]}}})",
       true, "larger than the sprite"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    TempFolder folder;
    if (c.Manifest) WriteText(folder.Path() / "atlas.json", c.Manifest);
    if (c.WritePage) engine::SavePng(Image(4, 4, 0xFFFFFFFFu), folder.Path() / "atlas.png");
    engine::Engine game;
    auto& library = game.Service<SpriteLibrary>();
    library.SetFolder(folder.Path());
    // The name looked up does not matter, because loading fails before it can be searched for.
    std::string message = ErrorOf([&] { library.Find("atlas/any"); });
    EXPECT_NE(message.find(folder.Path().string()), std::string::npos) << message;
    EXPECT_NE(message.find(c.Expected), std::string::npos) << message;
    // A failed load must not count as loaded, or the broken bake would look like a library that
    // merely lacks the sprite.
    EXPECT_FALSE(library.IsLoaded());
  }

  // A folder that does not exist has its own message, different from that of an existing folder
  // without a manifest. Names starts the load just as Find does.
  engine::Engine game;
  auto& library = game.Service<SpriteLibrary>();
  TempFolder folder;
  library.SetFolder(folder.Path() / "absent");
  std::string message = ErrorOf([&] { library.Names(); });
  EXPECT_NE(message.find((folder.Path() / "absent").string()), std::string::npos) << message;
  EXPECT_NE(message.find("does not exist"), std::string::npos) << message;
}

// What only the PNG can tell is found when the page is decoded, and names the page's file.
TEST(SpriteLibraryTest, APageThatDoesNotMatchItsManifestFailsAtDecodeNamingTheFile) {
  struct Case {
    const char* Label;
    const char* Manifest;
    std::string Expected;
  };
  // The first manifest claims 8x4 for a page saved as 4x4. The second names the manifest itself as
  // its image, so the file exists when the library loads and fails only when it is decoded.
  const std::vector<Case> cases = {
      {"page of another size",
       R"({"image": "atlas.png", "width": 8, "height": 4,
           "sprites": {"dot": {"x": 0, "y": 0, "w": 1, "h": 1}}})",
       "is 4x4, not the 8x4 its manifest gives"},
      {"page that is not a PNG",
       R"({"image": "atlas.json", "width": 4, "height": 4,
           "sprites": {"dot": {"x": 0, "y": 0, "w": 1, "h": 1}}})",
       "cannot read the image"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    TempFolder folder;
    WriteText(folder.Path() / "atlas.json", c.Manifest);
    engine::SavePng(Image(4, 4, 0xFFFFFFFFu), folder.Path() / "atlas.png");
    engine::Engine game;
    auto& library = game.Service<SpriteLibrary>();
    library.SetFolder(folder.Path());
    // The lookup has to succeed, since the manifest agrees with itself; the fault must wait for
    // Pixels.
    const Sprite* dot = library.Find("atlas/dot");
    ASSERT_NE(dot, nullptr);
    std::string message = ErrorOf([&] { dot->Page->Pixels(); });
    EXPECT_NE(message.find(dot->Page->File().string()), std::string::npos) << message;
    EXPECT_NE(message.find(c.Expected), std::string::npos) << message;
    // The failed attempt must leave the page marked as not decoded.
    EXPECT_FALSE(dot->Page->IsDecoded());
  }
}

// --- The atlas list and its sources ----------------------------------------------------------

// A small list in a temporary art folder: our own SVG, a node_modules package file and an
// iconify set, so faults can be placed on purpose.
class SpriteAtlasListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteText(Art() / "ui" / "box.svg",
              R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">)"
              R"(<rect width="10" height="10" fill="#ff0000"/></svg>)");
    WriteText(Modules() / "shapes" / "dot.svg",
              R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4 4">)"
              R"(<circle cx="2" cy="2" r="2" fill="currentColor"/></svg>)");
    // The 8x6 box belongs to the whole set. The bar covers just the upper 3 of its 6 rows, so
    // flipping or moving it makes a difference that can be seen. The alias has no body of its own,
    // only a parent and a flip.
    WriteText(Modules() / "@sets" / "demo" / "icons.json",
              R"({"prefix": "demo", "width": 8, "height": 6, "icons": {
                    "bar": {"body": "<rect width='8' height='3' fill='#00ff00'/>"}},
                  "aliases": {"bar-flipped": {"parent": "bar", "vFlip": true}}})");
  }

  std::filesystem::path Art() const { return Root.Path() / "art"; }
  std::filesystem::path Modules() const { return Root.Path() / "node_modules"; }
  std::filesystem::path List() const { return Art() / "atlases.json"; }

  // Takes the raw JSON that goes between the braces of the sprites object. A sprite without its
  // own size or icon set gets 8 and @sets/demo from the defaults.
  void WriteList(const std::string& sprites) {
    WriteText(List(), R"({"atlases": {"demo": {"defaults": {"size": 8, "iconSet": "@sets/demo"},
                          "sprites": {)" +
                          sprites + "}}}}");
  }
  // Replaces the list on each call, so one test can read several. The list stays on disk
  // afterwards, where the bake tool finds it.
  std::vector<bake::AtlasPlan> Read(const std::string& sprites) {
    WriteList(sprites);
    return bake::ReadAtlasPlans(List(), Modules());
  }

  TempFolder Root;
};

TEST_F(SpriteAtlasListTest, EachKindOfSourceResolvesToSvg) {
  std::vector<bake::AtlasPlan> plans = Read(R"(
      "own": {"file": "ui/box.svg", "size": [20, 10], "border": [4, 3, 4, 3]},
      "package": {"package": "shapes/dot.svg", "tint": "#102030"},
      "icon": {"icon": "bar"},
      "flipped": {"icon": "bar-flipped"})");
  // Fatal, as is the check of the sprite count, because the fixed indexes below would otherwise
  // run past the end.
  ASSERT_EQ(plans.size(), 1u);
  const auto& sprites = plans[0].Sprites;
  ASSERT_EQ(sprites.size(), 4u);
  // Sorted by name.
  EXPECT_EQ(sprites[0].Name, "flipped");
  EXPECT_EQ(sprites[1].Name, "icon");
  EXPECT_EQ(sprites[2].Name, "own");
  EXPECT_EQ(sprites[3].Name, "package");

  EXPECT_EQ(sprites[2].W, 20);
  EXPECT_EQ(sprites[2].H, 10);
  EXPECT_EQ(sprites[2].Border, (std::array<int, 4>{4, 3, 4, 3}));
  EXPECT_NE(sprites[2].Svg.find("#ff0000"), std::string::npos);
  // Without a tint key the value is absent, which keeps "no tint" apart from a black one.
  EXPECT_FALSE(sprites[2].Tint.has_value());

  EXPECT_EQ(sprites[3].W, 8);  // from the defaults
  // The six hex digits become a plain number without an alpha byte.
  EXPECT_EQ(sprites[3].Tint, 0x102030u);
  EXPECT_NE(sprites[3].Source.find("shapes"), std::string::npos);

  // An iconify icon becomes a whole document with the set's box.
  const std::string& icon = sprites[1].Svg;
  EXPECT_TRUE(icon.starts_with("<svg ")) << icon;
  EXPECT_NE(icon.find("viewBox=\"0 0 8 6\""), std::string::npos) << icon;
  EXPECT_NE(icon.find("<rect width='8' height='3' fill='#00ff00'/>"), std::string::npos) << icon;
  EXPECT_TRUE(icon.ends_with("</svg>")) << icon;
  // The alias takes its body from the parent, and vFlip appears as a scale of -1 on the vertical
  // axis.
  EXPECT_NE(sprites[0].Svg.find("scale(1 -1)"), std::string::npos) << sprites[0].Svg;
}

TEST_F(SpriteAtlasListTest, FaultsNameTheListTheSpriteAndTheMissingFile) {
  struct Case {
    const char* Sprite;
    std::vector<std::string> Expected;
  };
  const std::string art = Art().string();
  const std::string modules = Modules().string();
  // Each fragment breaks one rule. In the first framed case no size is given, so the default of 8
  // applies and the borders 5 + 4 = 9 do not fit.
  const std::vector<Case> cases = {
      {R"("gone": {"file": "ui/gone.svg"})",
       {"sprite \"gone\"", "missing source file", (Art() / "ui" / "gone.svg").string()}},
      {R"("gone": {"package": "shapes/gone.svg"})",
       {"missing source file", (Modules() / "shapes" / "gone.svg").string()}},
      {R"("gone": {"icon": "no-such-icon"})", {"no icon \"no-such-icon\"", "icons.json"}},
      {R"("gone": {"icon": "bar", "iconSet": "@sets/absent"})",
       {"missing icon set", (Modules() / "@sets" / "absent" / "icons.json").string()}},
      {R"("two": {"file": "ui/box.svg", "package": "shapes/dot.svg"})", {"exactly one of"}},
      {R"("none": {"size": 4})", {"exactly one of"}},
      {R"("sized": {"file": "ui/box.svg", "size": [0, 4]})", {"size must be"}},
      {R"("sized": {"file": "ui/box.svg", "size": "big"})", {"\"size\" must be"}},
      {R"("tinted": {"file": "ui/box.svg", "tint": "red"})", {"\"tint\" must be"}},
      {R"("framed": {"file": "ui/box.svg", "border": [5, 0, 4, 0]})", {"larger than the sprite"}},
      {R"("framed": {"file": "ui/box.svg", "border": [1, 2]})", {"[left, top, right, bottom]"}},
      {R"("alone": {"file": "ui/box.svg", "page": 2})", {"\"page\" can only be \"own\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Sprite);
    std::string message = ErrorOf([&] { Read(c.Sprite); });
    // An empty message means that nothing was thrown; stopping here avoids a row of search
    // failures on an empty string.
    ASSERT_FALSE(message.empty());
    EXPECT_NE(message.find(List().string()), std::string::npos) << message;
    EXPECT_NE(message.find("atlas \"demo\""), std::string::npos) << message;
    for (const std::string& part : c.Expected)
      EXPECT_NE(message.find(part), std::string::npos) << message << "\n  lacks: " << part;
  }
}

// The bake tool itself, run as the build runs it.
class SpriteBakeToolTest : public SpriteAtlasListTest {
 protected:
  // Located relative to the baked folder of the build tree, so the tool must have been built
  // before. The tests assert that it exists before they run it.
  static std::filesystem::path Tool() {
    return std::filesystem::path(TOLVARIS_BAKED_DIR).parent_path() / "tools" / "bake" /
           "tolvaris-bake";
  }
  // The tool's exit status; its error output goes to `errors`.
  int Run(const std::filesystem::path& out, std::string& errors) {
    std::filesystem::path log = Root.Path() / "bake.log";
    // The arguments are the list, the modules folder and the output folder, in that order. Single
    // quotes keep a path with spaces in one piece; standard output is dropped and errors go to the
    // log, which lies beside the output folder, not in it.
    std::string command = "'" + Tool().string() + "' '" + List().string() + "' '" +
                          Modules().string() + "' '" + out.string() + "' >/dev/null 2>'" +
                          log.string() + "'";
    // On POSIX this is a wait status rather than the bare exit code, so callers compare it only
    // with 0, which means success in both.
    int status = std::system(command.c_str());
    errors = ReadText(log);
    return status;
  }
};

TEST_F(SpriteBakeToolTest, BakesPagesTheLibraryReadsWithTintAndEdgePadding) {
  ASSERT_TRUE(std::filesystem::exists(Tool())) << Tool();
  // Called for the list it leaves on disk; the returned plans are not used. A fault in the list
  // would already throw here.
  Read(R"("box": {"file": "ui/box.svg", "size": [6, 6]},
          "dot": {"package": "shapes/dot.svg", "size": 12, "tint": "#FFFFFF"},
          "bar": {"icon": "bar"},
          "backdrop": {"file": "ui/box.svg", "size": [10, 5], "page": "own"})");
  std::filesystem::path out = Root.Path() / "baked";
  // A leftover page of an atlas no longer listed must go.
  WriteText(out / "old.json", "{}");
  std::string errors;
  ASSERT_EQ(Run(out, errors), 0) << errors;
  EXPECT_FALSE(std::filesystem::exists(out / "old.json"));

  engine::Engine game;
  auto& library = game.Service<SpriteLibrary>();
  library.SetFolder(out);
  EXPECT_EQ(library.Names(),
            (std::vector<std::string>{"demo/backdrop", "demo/bar", "demo/box", "demo/dot"}));

  // A sprite on a page of its own fills that page exactly; the others share the first.
  const Sprite& backdrop = *library.Find("demo/backdrop");
  // A page for a single sprite is named after the atlas and the sprite, separated by a dot.
  EXPECT_EQ(backdrop.Page->File(), out / "demo.backdrop.png");
  EXPECT_EQ(
      (std::vector<int>{backdrop.X, backdrop.Y, backdrop.Page->Width(), backdrop.Page->Height()}),
      (std::vector<int>{0, 0, 10, 5}));
  // The middle is painted whether the square drawing is centred in the 10x5 box or stretched over
  // it.
  EXPECT_EQ(backdrop.Page->Pixels()->At(5, 2), 0xFFFF0000u);
  EXPECT_EQ(library.Find("demo/bar")->Page, library.Find("demo/box")->Page);
  EXPECT_NE(backdrop.Page, library.Find("demo/box")->Page);

  const Sprite& box = *library.Find("demo/box");
  std::shared_ptr<const Image> page = box.Page->Pixels();
  // A 6x6 sprite keeps the square shape of its 10x10 source, so the red has to reach each pixel of
  // it.
  ASSERT_EQ(box.W, 6);
  ASSERT_EQ(box.H, 6);
  for (int y = 0; y < box.H; ++y)
    for (int x = 0; x < box.W; ++x)
      ASSERT_EQ(page->At(box.X + x, box.Y + y), 0xFFFF0000u) << x << "," << y;
  // One pixel of the two-pixel padding repeats the edge; the other stays empty.
  EXPECT_EQ(page->At(box.X - 1, box.Y), 0xFFFF0000u);
  EXPECT_EQ(page->At(box.X + box.W, box.Y + box.H), 0xFFFF0000u);
  // Reading two columns to the left assumes that the packer starts sprites at least the padding
  // away from the page's edge.
  EXPECT_EQ(Image::AlphaOf(page->At(box.X - 2, box.Y)), 0);

  // The dot's SVG paints in currentColor (black); the tint makes it white.
  const Sprite& dot = *library.Find("demo/dot");
  // The circle of radius 2 in a 4x4 box has a radius of 6 at size 12, so (6, 6) lies at its centre
  // and the corner (0, 0) outside it. The page is the one taken from the box, which the dot
  // shares.
  EXPECT_EQ(page->At(dot.X + 6, dot.Y + 6), 0xFFFFFFFFu);
  EXPECT_EQ(Image::AlphaOf(page->At(dot.X, dot.Y)), 0);

  // The icon's box is 8x6 and the bar fills its upper half: drawn into 8x8, it is centred.
  const Sprite& bar = *library.Find("demo/bar");
  // Centring 6 rows in 8 leaves one above and one below, so the bar covers rows 1 to 3: row 2 is
  // painted and row 6 is empty.
  EXPECT_EQ(page->At(bar.X + 4, bar.Y + 2), 0xFF00FF00u);
  EXPECT_EQ(Image::AlphaOf(page->At(bar.X + 4, bar.Y + 6)), 0);
}

TEST_F(SpriteBakeToolTest, FailsNamingTheMissingSourceAndWritesNothing) {
  ASSERT_TRUE(std::filesystem::exists(Tool())) << Tool();
  // Uses WriteList, not Read, because planning this list inside the test would already throw.
  WriteList(R"("box": {"file": "ui/box.svg"}, "gone": {"package": "shapes/gone.svg"})");
  std::filesystem::path out = Root.Path() / "baked";
  std::string errors;
  EXPECT_NE(Run(out, errors), 0);
  EXPECT_NE(errors.find(List().string()), std::string::npos) << errors;
  EXPECT_NE(errors.find((Modules() / "shapes" / "gone.svg").string()), std::string::npos) << errors;
  // The box alone is fine, yet the atlas must not appear with only part of its sprites.
  EXPECT_FALSE(std::filesystem::exists(out / "demo.json"));
}

TEST_F(SpriteBakeToolTest, FailsOnASourceThatDrawsNothing) {
  ASSERT_TRUE(std::filesystem::exists(Tool())) << Tool();
  // One file is well-formed but paints nothing, the other is cut off in the middle of a tag.
  // Neither may end up as an invisible sprite.
  WriteText(Art() / "ui" / "blank.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4 4"></svg>)");
  WriteText(Art() / "ui" / "broken.svg", "<svg");
  for (const char* file : {"ui/blank.svg", "ui/broken.svg"}) {
    SCOPED_TRACE(file);
    // Reading the list has to accept both files, since they exist; that they draw nothing is for
    // the tool to find.
    Read(std::string(R"("bad": {"file": ")") + file + "\"}");
    std::string errors;
    EXPECT_NE(Run(Root.Path() / "baked", errors), 0);
    EXPECT_NE(errors.find("sprite \"bad\""), std::string::npos) << errors;
    EXPECT_NE(errors.find((Art() / file).string()), std::string::npos) << errors;
  }
}

}  // namespace
