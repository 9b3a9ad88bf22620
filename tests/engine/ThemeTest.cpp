/*
 * Checks how a Theme asset feeds named colours, text styles, frames and button styles into UI
 * components. The fixture registers the engine types, loads one theme and instantiates objects
 * from JSON, so names in component fields resolve against that theme. The parameterised cases send
 * a description through validation instead and compare the file, path and reason of the fault it
 * returns. The remaining tests start from an engine without a theme and check which loaded theme
 * FindTheme picks and that faults inside a theme surface while its document loads.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/EngineTypes.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Theme.h"

namespace {

using namespace engine;
using ::testing::HasSubstr;

// Entries refer to each other by name: Heading takes the palette's Gold, and the Primary button
// style takes the Primary frame. Frames and button styles are looked up separately, so both can
// own a "Primary". Six hex digits give alpha 255; with eight, the last pair is the alpha, so Glass
// has 0xE8.
constexpr const char* kTheme = R"({"assets": [{"type": "Theme", "id": "theme.test",
  "Palette": {"Ink": "#1E2A40", "Gold": "#E8B84A", "Glass": "#FFFFFFE8", "Clear": "#00000000"},
  "TextStyles": {
    "Heading": {"Size": 34, "Color": "Gold", "Bold": true, "LineSpacing": 1.1},
    "Line": {"Size": 40, "Color": "#F5F1E6", "LineSpacing": 1.15, "MinSize": 28}},
  "Frames": {
    "Panel": {"Sprite": "ui/panel", "Color": "Glass"},
    "Badge": {"Sprite": "ui/badge", "Border": [30, 10, 30, 10], "Sliced": true},
    "Primary": {"Sprite": "ui/button_primary"}},
  "ButtonStyles": {
    "Primary": {"Normal": "#FFFFFF", "Pressed": "#D8C9A8", "Disabled": "#9AA3B0B0", "Frame": "Primary"},
    "Hidden": {"Normal": "Clear", "Pressed": "Clear"}}}]})";

class ThemeTest : public ::testing::Test {
 protected:
  // Registration comes before loading, so the type names used in the JSON are known when the
  // document is read.
  ThemeTest() {
    RegisterEngineTypes(Game.Types());
    Game.Assets().LoadDocument("theme/game.json", Json::parse(kTheme));
  }
  // Returns the first root object created, so the JSON must be an array with at least one object.
  // The object is reached by reference and stays in the scene of Game.
  GameObject& Build(const char* objects) {
    return *Game.GetScene()
                .InstantiateDescription(Json::parse(objects), nullptr, "level.json")
                .front();
  }
  Engine Game;
};

TEST_F(ThemeTest, ComponentsTakeTheNamedEntriesAndLaterFieldsOverrideThem) {
  GameObject& root = Build(R"([{"name": "Root", "children": [
    {"name": "Heading", "components": [{"type": "UIText", "Style": "Heading"}]},
    {"name": "Gold Line", "components": [{"type": "UIText", "Style": "Line", "FontSize": 44}]},
    {"name": "Ink", "components": [{"type": "UIImage", "Color": "Ink"}]},
    {"name": "Literal", "components": [{"type": "UIImage", "Color": "#10203040"}]},
    {"name": "Panel", "components": [{"type": "UIImage", "Frame": "Panel"}]},
    {"name": "Badge", "components": [{"type": "UIImage", "Frame": "Badge", "Color": "Gold"}]},
    {"name": "Button", "components": [{"type": "UIImage"}, {"type": "UIButton", "Style": "Primary"}]},
    {"name": "Own Sprite", "components": [{"type": "UIButton", "Style": "Primary"},
                                          {"type": "UIImage", "Sprite": "ui/card"}]}]}])");
  auto* heading = root.FindChild("Heading")->GetComponent<UIText>();
  EXPECT_FLOAT_EQ(heading->FontSize, 34);
  EXPECT_EQ(heading->Tint, (Color{0xE8, 0xB8, 0x4A, 255}));
  EXPECT_TRUE(heading->Bold);
  EXPECT_FLOAT_EQ(heading->LineSpacing, 1.1f);
  // Heading has no MinSize, so best fit stays off; Line below has one, which both turns best fit
  // on and becomes MinFontSize 28.
  EXPECT_FALSE(heading->BestFit);

  auto* line = root.FindChild("Gold Line")->GetComponent<UIText>();
  EXPECT_FLOAT_EQ(line->FontSize, 44);  // written after the style
  EXPECT_TRUE(line->BestFit);
  EXPECT_FLOAT_EQ(line->MinFontSize, 28);
  EXPECT_EQ(line->StyleName, "Line");

  EXPECT_EQ(root.FindChild("Ink")->GetComponent<UIImage>()->Tint, (Color{0x1E, 0x2A, 0x40, 255}));
  EXPECT_EQ(root.FindChild("Literal")->GetComponent<UIImage>()->Tint,
            (Color{0x10, 0x20, 0x30, 0x40}));

  auto* panel = root.FindChild("Panel")->GetComponent<UIImage>();
  EXPECT_EQ(panel->Sprite, "ui/panel");
  // The frame brings its colour along with its sprite: Glass is white with alpha 0xE8.
  EXPECT_EQ(panel->Tint, (Color{255, 255, 255, 0xE8}));
  auto* badge = root.FindChild("Badge")->GetComponent<UIImage>();
  EXPECT_EQ(badge->Sprite, "ui/badge");
  EXPECT_EQ(badge->Border, (std::vector<int>{30, 10, 30, 10}));
  // The Badge frame names no colour, so the tint is the component's own Gold, while sprite and
  // border still come from the frame.
  EXPECT_EQ(badge->Tint, (Color{0xE8, 0xB8, 0x4A, 255}));

  auto* button = root.FindChild("Button")->GetComponent<UIButton>();
  EXPECT_EQ(button->PressedColor, (Color{0xD8, 0xC9, 0xA8, 255}));
  EXPECT_EQ(button->DisabledColor, (Color{0x9A, 0xA3, 0xB0, 0xB0}));
  // A button style's frame lands on the image of the same object. The bare image of "Button" takes
  // the frame's sprite, while "Own Sprite" writes its sprite after the button and keeps it.
  EXPECT_EQ(root.FindChild("Button")->GetComponent<UIImage>()->Sprite, "ui/button_primary");
  EXPECT_EQ(root.FindChild("Own Sprite")->GetComponent<UIImage>()->Sprite, "ui/card");
}

// Component is the JSON of one component, Path the exact place of the fault, and Reason only a
// part of its text.
struct ThemeFaultCase {
  const char* Name;
  const char* Component;
  const char* Path;
  const char* Reason;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// the struct. Failures then show the case's name instead of its raw bytes.
void PrintTo(const ThemeFaultCase& c, std::ostream* os) {
  *os << c.Name;
}

class ThemeFaultTest : public ThemeTest, public ::testing::WithParamInterface<ThemeFaultCase> {};

TEST_P(ThemeFaultTest, AnUnknownNameIsAFaultNamingFilePathAndName) {
  const ThemeFaultCase& c = GetParam();
  // One object holding one component, which is why the expected paths start with
  // $.objects[0].components[0].
  Json description = {{"objects", {{{"name", "A"}, {"components", {Json::parse(c.Component)}}}}}};
  std::vector<ContentError> errors = Game.GetScene().ValidateDescription(description, "level.json");
  // Exactly one error: a bad name must not be reported twice. The assertion also stops the test
  // before errors[0] is read from an empty list.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].File, "level.json");
  EXPECT_EQ(errors[0].Path, c.Path);
  EXPECT_THAT(errors[0].Reason, HasSubstr(c.Reason));
}

// The first case also pins the list of known names that ends the message. ButtonFrameWithoutImage
// names a style that does exist; the fault is that the style's frame needs an image and the object
// has none.
const ThemeFaultCase kThemeFaultCases[] = {
    {"TextStyle", R"({"type": "UIText", "Style": "Title"})", "$.objects[0].components[0].Style",
     "the theme 'theme.test' has no text style named 'Title' (it has Heading, Line)"},
    {"Colour", R"({"type": "UIText", "Color": "Inky"})", "$.objects[0].components[0].Color",
     "has no colour named 'Inky'"},
    {"Frame", R"({"type": "UIImage", "Frame": "Card"})", "$.objects[0].components[0].Frame",
     "has no frame named 'Card'"},
    {"ButtonStyle", R"({"type": "UIButton", "Style": "Secondary"})",
     "$.objects[0].components[0].Style", "has no button style named 'Secondary'"},
    {"ButtonFrameWithoutImage", R"({"type": "UIButton", "Style": "Primary"})",
     "$.objects[0].components[0].Style", "no image"},
    {"StyleThatIsNotAName", R"({"type": "UIText", "Style": 3})", "$.objects[0].components[0].Style",
     "expected a name"},
};

// The case names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores, so Name must hold no spaces.
INSTANTIATE_TEST_SUITE_P(Names, ThemeFaultTest, ::testing::ValuesIn(kThemeFaultCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// One engine goes through four states in turn: no theme is a fault, a single theme is chosen
// without being marked, two unmarked themes are ambiguous and a fault again, and a third marked
// Default settles the choice.
TEST(ThemeChoiceTest, ThePackThemeIsTheOnlyOneOrTheDefaultOne) {
  Engine game;
  RegisterEngineTypes(game.Types());
  EXPECT_THROW(FindTheme(&game.Assets()), FieldError);
  game.Assets().LoadDocument("a.json", Json::parse(R"({"assets": [
    {"type": "Theme", "id": "theme.a", "Palette": {"Ink": "#000000"}}]})"));
  EXPECT_EQ(FindTheme(&game.Assets()).Id(), "theme.a");
  game.Assets().LoadDocument("b.json", Json::parse(R"({"assets": [
    {"type": "Theme", "id": "theme.b", "Palette": {"Ink": "#FFFFFF"}}]})"));
  EXPECT_THROW(FindTheme(&game.Assets()), FieldError);
  game.Assets().LoadDocument("c.json", Json::parse(R"({"assets": [
    {"type": "Theme", "id": "theme.c", "Default": true, "Palette": {"Ink": "#808080"}}]})"));
  EXPECT_EQ(FindTheme(&game.Assets()).Id(), "theme.c");
}

// Turns the load error into one string per fault, in the form file, path, reason. An empty result
// means the document loaded; an exception of another type is not caught here.
std::vector<std::string> LoadFaults(Engine& game, const char* document) {
  std::vector<std::string> faults;
  try {
    game.Assets().LoadDocument("theme/game.json", Json::parse(document));
  } catch (const ContentLoadError& error) {
    for (const ContentError& fault : error.Errors()) faults.push_back(fault.ToString());
  }
  return faults;
}

// No component uses these themes, so the faults come from loading the document and not from a
// later lookup.
TEST(ThemeChoiceTest, ThemeFaultsAreFoundWhenThePackLoads) {
  Engine game;
  RegisterEngineTypes(game.Types());
  EXPECT_THAT(LoadFaults(game, R"({"assets": [{"type": "Theme", "id": "theme.a",
      "Palette": {"Ink": "#000000"}, "TextStyles": {"Body": {"Color": "Paper"}}}]})"),
              ::testing::ElementsAre(
                  "theme/game.json: $.assets[0].TextStyles.Body.Color: the theme 'theme.a' has "
                  "no colour named 'Paper' (it has Ink)"));
  // A new engine keeps the first document out of the second check. That theme has two faults and
  // both must be reported, in whichever order they are found.
  Engine other;
  RegisterEngineTypes(other.Types());
  EXPECT_THAT(LoadFaults(other, R"({"assets": [{"type": "Theme", "id": "theme.b",
      "Frames": {"Badge": {"Sprite": "ui/badge", "Border": [1, 2]}},
      "ButtonStyles": {"Primary": {"Frame": "Nope"}}}]})"),
              ::testing::UnorderedElementsAre(
                  "theme/game.json: $.assets[0].Frames.Badge.Border: a border is four numbers "
                  "[left, top, right, bottom]",
                  "theme/game.json: $.assets[0].ButtonStyles.Primary.Frame: the theme has no "
                  "frame named 'Nope'"));
}

}  // namespace
