/*
 * Tests how JSON content becomes live engine data: single asset documents, folders of them, scene
 * descriptions, and object templates instanced into scenes. Small asset and component types
 * declare their fields through Reflect, and the fixtures register those that documents name before
 * anything loads. The parameterised fault tests take one broken document per table row and compare
 * the file, the JSON path and a fragment of the reason; the other tests follow loaded pointers and
 * references to their targets. The scene tests also share a tally asset that components raise in
 * Awake, which shows whether anything was built and woken.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Asset.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Scene.h"

namespace {

using engine::ContentError;
using engine::ContentLoadError;
using engine::Json;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

// --- Test content types ---------------------------------------------------------------------

enum class Rarity { Common, Rare, Legendary };
// The order must match the enumerators, because no values are given alongside the names:
// "Legendary" sits at index 2, the value of Rarity::Legendary.
constexpr std::array<std::string_view, 3> kRarityNames = {"Common", "Rare", "Legendary"};
// The argument is unnamed because only its type matters: it selects this overload for Rarity. The
// first string is the name that fault messages print, as in "'Epic' is not a member of Rarity".
engine::EnumInfo DescribeEnum(Rarity) {
  return {"Rarity", kRarityNames};
}

// An asset with one field for each scalar kind the loader reads: text, enum, signed and unsigned
// integers of several widths, and a float. Each kind has its own rows in the fault table below.
class Item : public engine::Asset {
  TOLVARIS_ASSET(Item)
 public:
  std::string Title;
  Rarity Grade = Rarity::Common;
  int Weight = 0;
  // The narrowest integer here, used for range checks: 255 loads, while 256 and -1 are reported as
  // out of range instead of wrapping to 0 and 255.
  uint8_t Stars = 0;
  int64_t Score = 0;
  // Reaches past the signed 64-bit range, so the loader has to keep unsigned values apart:
  // 18446744073709551615 must load and -1 must be refused.
  uint64_t Serial = 0;
  // Accepts a whole number in the JSON as well as a fraction: "Price": 2 loads as 2.0f. The
  // reverse does not hold, as 2.5 for the integer Weight is a fault.
  float Price = 0.0f;

  // Being a template, the one field list serves whichever builder the engine passes in. The quoted
  // names are the JSON keys and are matched exactly, so "Wieght" is a fault and not ignored.
  template <class B>
  static void Reflect(B& b) {
    engine::Asset::Reflect(b);
    b.Field("Title", &Item::Title);
    b.Field("Grade", &Item::Grade);
    b.Field("Weight", &Item::Weight);
    b.Field("Stars", &Item::Stars);
    b.Field("Score", &Item::Score);
    b.Field("Serial", &Item::Serial);
    b.Field("Price", &Item::Price);
  }
};

// A nested record: how many of which item.
struct Stack {
  // A plain record has no asset macro to name it, so it carries its own name. Messages use it, as
  // in "expected an object (Stack)".
  static constexpr const char* TypeName = "Stack";
  // Written in JSON as the id of an Item. Both an omitted key and an explicit null leave it null.
  const Item* What = nullptr;
  // The default stays when the JSON omits the key, so {"What": null} gives a Count of 1.
  int Count = 1;
  template <class B>
  static void Reflect(B& b) {
    b.Field("What", &Stack::What);
    b.Field("Count", &Stack::Count);
  }
};

// An asset that holds the composite kinds: a reference to another asset, a list of records, a list
// of texts and a single record by value. Its faults therefore have longer paths, such as
// $.assets[0].Items[2].Count.
class Recipe : public engine::Asset {
  TOLVARIS_ASSET(Recipe)
 public:
  const Item* Result = nullptr;
  std::vector<Stack> Items;
  std::vector<std::string> Notes;
  // A record outside a list, so its faults have no index in the path: $.assets[0].Bonus.Cuont.
  Stack Bonus;

  template <class B>
  static void Reflect(B& b) {
    engine::Asset::Reflect(b);
    b.Field("Result", &Recipe::Result);
    b.Field("Items", &Recipe::Items);
    b.Field("Notes", &Recipe::Notes);
    b.Field("Bonus", &Recipe::Bonus);
  }
};

// Keeps only where each fault lies, so a test can match a set of places without fixing the wording
// of the reasons.
std::vector<std::string> PathsOf(const std::vector<ContentError>& errors) {
  std::vector<std::string> paths;
  for (const ContentError& error : errors) paths.push_back(error.Path);
  return paths;
}

// Whole messages, for failure output.
std::vector<std::string> Describe(const std::vector<ContentError>& errors) {
  std::vector<std::string> lines;
  for (const ContentError& error : errors) lines.push_back(error.ToString());
  return lines;
}

// Gives each test its own engine, as googletest constructs a new fixture object per test. Ids such
// as "sword" or "r" can therefore recur between tests without counting as duplicates.
class AssetLoadingTest : public testing::Test {
 protected:
  AssetLoadingTest() {
    // Registration has to come before any load, because a document names its types by text and a
    // name without a registered type is a fault, as "Potion" shows.
    Game.Types().RegisterAsset<Item>();
    Game.Types().RegisterAsset<Recipe>();
  }

  // The faults of loading `text` as the document "pack.json"; empty when it loads.
  std::vector<ContentError> FaultsOf(std::string_view text) {
    // Only ContentLoadError is turned into a result. Any other exception leaves this method and
    // fails the test, so an empty list does mean that the document loaded.
    try {
      Game.Assets().LoadDocument("pack.json", Json::parse(text));
    } catch (const ContentLoadError& error) {
      return error.Errors();
    }
    return {};
  }

  engine::Engine Game;
};

// --- One fault per document: where it is reported and why ------------------------------------

struct BadContentCase {
  // Becomes the last part of the test's name, so it must be unique within its table and hold only
  // letters, digits and underscores, as googletest requires.
  const char* Name;
  const char* Document;
  // The place of the fault, counted from "$" for the whole document, with list indexes from 0.
  const char* Path;
  const char* Reason;  // a fragment of the reason
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Failures then show the case's name instead of a dump of the struct.
void PrintTo(const BadContentCase& c, std::ostream* os) {
  *os << c.Name;
}

// Adds a table row to the loading fixture, so these tests keep the same registered types and
// FaultsOf.
class AssetFaultTest : public AssetLoadingTest,
                       public testing::WithParamInterface<BadContentCase> {};

// Expects exactly one fault per row, so a follow-on error caused by the first would fail the test
// too. The size is asserted, not just expected, because the lines after it index errors[0].
TEST_P(AssetFaultTest, ReportsTheFileThePathAndTheReason) {
  const BadContentCase& c = GetParam();
  std::vector<ContentError> errors = FaultsOf(c.Document);
  ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(Describe(errors));
  EXPECT_EQ(errors[0].File, "pack.json");
  EXPECT_EQ(errors[0].Path, c.Path);
  EXPECT_THAT(errors[0].Reason, HasSubstr(c.Reason));
}

// Each row is sound apart from one fault. DuplicateId uses two different types to show that ids
// are shared by all assets, and that the later entry is the one blamed. AboveTheSigned64Range uses
// 9223372036854775808, one more than the largest int64_t. In NestedRecordField the two empty
// records are valid Stacks that keep their defaults, which puts the fault at index 2. The reasons
// say "a Item" because the article does not change with the type name.
const BadContentCase kBadContentCases[] = {
    // The document and its asset entries.
    {"NoAssetsList", R"({"asset": []})", "$", "\"assets\" list"},
    {"UnknownTopLevelKey", R"({"assets": [], "version": 2})", "$.version", "unknown key"},
    {"AssetNotAnObject", R"({"assets": ["sword"]})", "$.assets[0]", "expected an asset object"},
    {"UnknownAssetType", R"({"assets": [{"type": "Potion", "id": "p"}]})", "$.assets[0].type",
     "unknown asset type 'Potion'"},
    {"MissingType", R"({"assets": [{"id": "p"}]})", "$.assets[0].type", "\"type\""},
    {"MissingId", R"({"assets": [{"type": "Item"}]})", "$.assets[0].id", "\"id\""},
    {"EmptyId", R"({"assets": [{"type": "Item", "id": ""}]})", "$.assets[0].id", "non-empty"},
    {"DuplicateId",
     R"({"assets": [{"type": "Item", "id": "sword"}, {"type": "Recipe", "id": "sword"}]})",
     "$.assets[1].id", "'sword' is used by another asset"},
    // Fields.
    {"MisspeltField", R"({"assets": [{"type": "Item", "id": "a", "Wieght": 3}]})",
     "$.assets[0].Wieght", "'Wieght' is not a field of Item"},
    {"TextForAWholeNumber", R"({"assets": [{"type": "Item", "id": "a", "Weight": "heavy"}]})",
     "$.assets[0].Weight", "expected a whole number, found a text"},
    {"FractionForAWholeNumber", R"({"assets": [{"type": "Item", "id": "a", "Weight": 2.5}]})",
     "$.assets[0].Weight", "expected a whole number, found a number"},
    {"TextForANumber", R"({"assets": [{"type": "Item", "id": "a", "Price": "cheap"}]})",
     "$.assets[0].Price", "expected a number, found a text"},
    {"NumberForAText", R"({"assets": [{"type": "Item", "id": "a", "Title": 7}]})",
     "$.assets[0].Title", "expected a text, found a whole number"},
    {"AboveASmallRange", R"({"assets": [{"type": "Item", "id": "a", "Stars": 256}]})",
     "$.assets[0].Stars", "256 is out of range"},
    {"NegativeForUnsigned", R"({"assets": [{"type": "Item", "id": "a", "Stars": -1}]})",
     "$.assets[0].Stars", "out of range"},
    {"NegativeForUnsigned64", R"({"assets": [{"type": "Item", "id": "a", "Serial": -1}]})",
     "$.assets[0].Serial", "out of range"},
    {"AboveTheSigned64Range",
     R"({"assets": [{"type": "Item", "id": "a", "Score": 9223372036854775808}]})",
     "$.assets[0].Score", "out of range"},
    {"UnknownEnumMember", R"({"assets": [{"type": "Item", "id": "a", "Grade": "Epic"}]})",
     "$.assets[0].Grade", "'Epic' is not a member of Rarity"},
    {"EnumAsANumber", R"({"assets": [{"type": "Item", "id": "a", "Grade": 1}]})",
     "$.assets[0].Grade", "expected a member name of Rarity"},
    {"ObjectForAList", R"({"assets": [{"type": "Recipe", "id": "r", "Items": {"Count": 1}}]})",
     "$.assets[0].Items", "expected a list, found an object"},
    {"WrongListElement", R"({"assets": [{"type": "Recipe", "id": "r", "Notes": ["a", 2]}]})",
     "$.assets[0].Notes[1]", "expected a text"},
    {"NumberForARecord", R"({"assets": [{"type": "Recipe", "id": "r", "Items": [5]}]})",
     "$.assets[0].Items[0]", "expected an object (Stack)"},
    {"NestedRecordField",
     R"({"assets": [{"type": "Recipe", "id": "r", "Items": [{}, {}, {"Count": "three"}]}]})",
     "$.assets[0].Items[2].Count", "expected a whole number"},
    {"MisspeltFieldOfASingleRecord",
     R"({"assets": [{"type": "Recipe", "id": "r", "Bonus": {"Cuont": 2}}]})",
     "$.assets[0].Bonus.Cuont", "'Cuont' is not a field of Stack"},
    // References.
    {"DanglingReference", R"({"assets": [{"type": "Recipe", "id": "r", "Result": "nothing"}]})",
     "$.assets[0].Result", "no asset has the id 'nothing'"},
    {"ReferenceToTheWrongType",
     R"({"assets": [{"type": "Recipe", "id": "r", "Result": "r2"}, {"type": "Recipe", "id": "r2"}]})",
     "$.assets[0].Result", "asset 'r2' is a Recipe, not a Item"},
    {"ReferenceNotAText", R"({"assets": [{"type": "Recipe", "id": "r", "Result": 3}]})",
     "$.assets[0].Result", "expected the id of a Item"},
    {"DanglingReferenceInAListedRecord",
     R"({"assets": [{"type": "Item", "id": "a"},
                    {"type": "Recipe", "id": "r", "Items": [{"What": "a"}, {"What": "ghost"}]}]})",
     "$.assets[1].Items[1].What", "no asset has the id 'ghost'"},
};

// The lambda replaces googletest's numeric suffix with the row's name, giving for example
// Content/AssetFaultTest.ReportsTheFileThePathAndTheReason/EmptyId.
INSTANTIATE_TEST_SUITE_P(Content, AssetFaultTest, testing::ValuesIn(kBadContentCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// One fault must not hide another, whether in the same asset, in a later one or in a reference.
TEST_F(AssetLoadingTest, EveryFaultOfADocumentIsReported) {
  // Six faults in three entries. In the last record "r" does exist, but it is the Recipe itself
  // where an Item is needed, so it counts as a wrong type and not as a dangling id. Items[0] is
  // sound and must not appear.
  std::vector<ContentError> errors = FaultsOf(R"({"assets": [
    {"type": "Item", "id": "a", "Wieght": 1, "Grade": "Epic"},
    {"type": "Potion", "id": "p"},
    {"type": "Recipe", "id": "r", "Result": "missing",
     "Items": [{"Count": 1}, {"Count": "x"}, {"What": "r"}]}
  ]})");
  // Compared without order, since field faults and reference faults may be found at different
  // stages of the load.
  EXPECT_THAT(PathsOf(errors),
              UnorderedElementsAre("$.assets[0].Wieght", "$.assets[0].Grade", "$.assets[1].type",
                                   "$.assets[2].Result", "$.assets[2].Items[1].Count",
                                   "$.assets[2].Items[2].What"));
}

TEST_F(AssetLoadingTest, ReadsEveryKindOfFieldToItsFullRange) {
  // The "//" keys at the top and inside an asset are accepted as notes, although other unknown
  // keys are faults. Score and Serial sit at the ends of their ranges, where a detour through a
  // double would lose digits.
  EXPECT_THAT(Describe(FaultsOf(R"({"//": "authors' note", "assets": [
    {"type": "Item", "id": "gem", "//": "a comment", "Title": "Gem", "Grade": "Legendary",
     "Weight": -3, "Stars": 255, "Score": -9223372036854775808,
     "Serial": 18446744073709551615, "Price": 2},
    {"type": "Recipe", "id": "cut", "Result": "gem", "Notes": ["slow", "loud"],
     "Items": [{"What": "gem", "Count": 2}, {"What": null}], "Bonus": {"Count": 4}}
  ]})")),
              IsEmpty());
  const Item* gem = Game.Assets().Find<Item>("gem");
  // Stops the test here if the asset is absent, since the lines below dereference the pointer.
  ASSERT_NE(gem, nullptr);
  EXPECT_EQ(gem->Id(), "gem");
  EXPECT_EQ(gem->Title, "Gem");
  EXPECT_EQ(gem->Grade, Rarity::Legendary);
  EXPECT_EQ(gem->Weight, -3);
  EXPECT_EQ(gem->Stars, 255);
  EXPECT_EQ(gem->Score, INT64_MIN);
  EXPECT_EQ(gem->Serial, UINT64_MAX);
  EXPECT_EQ(gem->Price, 2.0f);

  const Recipe* cut = Game.Assets().Find<Recipe>("cut");
  ASSERT_NE(cut, nullptr);
  // Compares addresses: a reference resolves to the very object the database holds, not to a copy
  // with equal fields.
  EXPECT_EQ(cut->Result, gem);
  EXPECT_THAT(cut->Notes, testing::ElementsAre("slow", "loud"));
  ASSERT_EQ(cut->Items.size(), 2u);
  EXPECT_EQ(cut->Items[0].What, gem);
  EXPECT_EQ(cut->Items[0].Count, 2);
  EXPECT_EQ(cut->Items[1].What, nullptr);
  EXPECT_EQ(cut->Items[1].Count, 1);  // the record's default
  EXPECT_EQ(cut->Bonus.Count, 4);
  // Asking for the wrong type finds nothing.
  EXPECT_EQ(Game.Assets().Find<Recipe>("gem"), nullptr);
}

// The recipe names an item that is listed after it, both directly and inside a record. This works
// only if ids are resolved once all the entries have been read.
TEST_F(AssetLoadingTest, ForwardReferencesResolve) {
  ASSERT_THAT(Describe(FaultsOf(R"({"assets": [
    {"type": "Recipe", "id": "early", "Result": "later", "Items": [{"What": "later"}]},
    {"type": "Item", "id": "later"}
  ]})")),
              IsEmpty());
  const Recipe* early = Game.Assets().Find<Recipe>("early");
  const Item* later = Game.Assets().Find<Item>("later");
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(early->Result, later);
  EXPECT_EQ(early->Items[0].What, later);
}

// Cloning copies what the asset owns, its lists and records, but keeps pointing at the same
// referenced assets. Copying those as well would detach the clone from the database.
TEST_F(AssetLoadingTest, CloneIsADeepCopyThatKeepsReferences) {
  ASSERT_THAT(Describe(FaultsOf(R"({"assets": [
    {"type": "Item", "id": "ore"},
    {"type": "Recipe", "id": "smelt", "Result": "ore", "Items": [{"What": "ore", "Count": 3}],
     "Notes": ["hot"]}
  ]})")),
              IsEmpty());
  const Recipe& original = *Game.Assets().Find<Recipe>("smelt");
  // Taken before cloning, so that the check at the end can show that the clone was not added to
  // the database.
  const size_t assetCount = Game.Assets().Count();

  std::unique_ptr<Recipe> copy = engine::Clone(original);
  ASSERT_NE(copy.get(), &original);
  // Changes an existing element, the length of one list and the content of another. If either list
  // shared storage with the original, one of the checks below would see it.
  copy->Items[0].Count = 9;
  copy->Items.push_back(Stack{});
  copy->Notes.clear();

  EXPECT_EQ(original.Items.size(), 1u);
  EXPECT_EQ(original.Items[0].Count, 3);
  EXPECT_THAT(original.Notes, testing::ElementsAre("hot"));
  EXPECT_EQ(copy->Result, original.Result);
  EXPECT_EQ(copy->Items[0].What, Game.Assets().Find<Item>("ore"));
  // The id is copied too, so the clone and the original answer to the same id. Find must still
  // return the original.
  EXPECT_EQ(copy->Id(), "smelt");
  // The copy is the caller's; the database still holds the original only.
  EXPECT_EQ(Game.Assets().Count(), assetCount);
  EXPECT_EQ(Game.Assets().Find<Recipe>("smelt"), &original);
}

// --- Content folders -------------------------------------------------------------------------

// A fresh folder under the system's temporary folder, removed with the object.
class TempFolder {
 public:
  TempFolder() {
    // Two random numbers in the name keep test runs that overlap on one machine from sharing a
    // folder, where one would delete the other's files.
    std::random_device entropy;
    Root = std::filesystem::temp_directory_path() /
           ("tolvaris-content-" + std::to_string(entropy()) + std::to_string(entropy()));
    std::filesystem::create_directories(Root);
  }
  ~TempFolder() {
    // The overload with an error code does not report a failed removal by throwing. An exception
    // leaving a destructor would end the whole test program.
    std::error_code ignored;
    std::filesystem::remove_all(Root, ignored);
  }
  // A copy would hold the same path, and the first of the two to be destroyed would delete the
  // folder under the other.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  void Write(const std::string& relative, std::string_view text) const {
    std::filesystem::path file = Root / relative;
    // Lets a test name a file in a subfolder, such as "sub/fine.json", without creating the
    // subfolder first.
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // loader can read the whole text at once. Binary mode keeps "\n" as a single byte on every
    // platform.
    std::ofstream(file, std::ios::binary) << text;
  }
  const std::filesystem::path& Path() const { return Root; }

 private:
  std::filesystem::path Root;
};

// Loads a folder tree as one pack: ids are shared between its files, and files that do not hold
// assets are passed over.
TEST_F(AssetLoadingTest, FolderResolvesReferencesAcrossFilesAndSkipsScenes) {
  TempFolder folder;
  // The recipe's file comes before the items' file by name, so its references point forward across
  // files when the folder is read in alphabetical order.
  folder.Write("a-recipes/smith.json", R"({"assets": [
    {"type": "Recipe", "id": "blade", "Result": "sword", "Items": [{"What": "iron"}]}]})");
  folder.Write("b-items.json", R"({"assets": [
    {"type": "Item", "id": "sword"}, {"type": "Item", "id": "iron"}]})");
  // Read by the scene loader, not as assets: their contents would be faults here.
  folder.Write("level.scene.json", "not an asset file");
  // Has no "assets" list, which would be a fault at "$" if it were read as an asset file.
  folder.Write("project.json", R"({"name": "test"})");
  // Its text is not valid JSON, so an empty error list shows that the file was skipped and not
  // parsed.
  folder.Write("readme.txt", "{");

  std::vector<ContentError> errors = Game.Assets().LoadFolderCollectingErrors(folder.Path());
  EXPECT_TRUE(errors.empty()) << testing::PrintToString(Describe(errors));
  const Recipe* blade = Game.Assets().Find<Recipe>("blade");
  ASSERT_NE(blade, nullptr);
  EXPECT_EQ(blade->Result, Game.Assets().Find<Item>("sword"));
  EXPECT_EQ(blade->Items[0].What, Game.Assets().Find<Item>("iron"));
  // Sword, iron and blade. A higher count would mean that one of the skipped files had added
  // something.
  EXPECT_EQ(Game.Assets().Count(), 3u);
}

TEST_F(AssetLoadingTest, FolderFaultsNameTheirFilesAndMalformedJsonItsLineAndColumn) {
  TempFolder folder;
  folder.Write("broken.json",
               "{\n"
               "  \"assets\": [\n"
               "    {\"type\": \"Item\", \"id\": \"a\"},,\n"
               "    {\"type\": \"Item\", \"id\": \"b\"}\n"
               "  ]\n"
               "}\n");
  folder.Write("sub/dangling.json",
               R"({"assets": [{"type": "Recipe", "id": "r", "Result": "ghost"}]})");
  folder.Write("sub/fine.json", R"({"assets": [{"type": "Item", "id": "c"}]})");

  std::vector<ContentError> errors = Game.Assets().LoadFolderCollectingErrors(folder.Path());
  ASSERT_EQ(errors.size(), 2u) << testing::PrintToString(Describe(errors));
  // Picked out by file name, so the test does not depend on the order in which the files were
  // read. The pointers refer into `errors`, which must not change while they are in use.
  const ContentError* broken = nullptr;
  const ContentError* dangling = nullptr;
  for (const ContentError& error : errors) {
    if (error.File == "broken.json") broken = &error;
    if (error.File == "sub/dangling.json") dangling = &error;
  }
  ASSERT_NE(broken, nullptr);
  ASSERT_NE(dangling, nullptr);
  // A file that cannot be parsed has no tree to point into, so the fault is placed at the root and
  // the reason carries the position.
  EXPECT_EQ(broken->Path, "$");
  // The second comma of line 3.
  EXPECT_THAT(broken->Reason, HasSubstr("line 3, column 33"));
  EXPECT_EQ(dangling->Path, "$.assets[0].Result");
  EXPECT_THAT(dangling->Reason, HasSubstr("'ghost'"));
  // A pack with faults stays loaded so a checker can go on.
  EXPECT_NE(Game.Assets().Find<Item>("c"), nullptr);
}

// LoadFolder reads the whole folder before it throws, so a single exception carries the faults of
// both files.
TEST_F(AssetLoadingTest, LoadFolderThrowsEveryFaultAndAMissingFolderIsOne) {
  TempFolder folder;
  folder.Write("one.json", R"({"assets": [{"type": "Nope", "id": "x"}]})");
  folder.Write("two.json", R"({"assets": [{"type": "Item", "id": "y", "Weight": "w"}]})");
  try {
    Game.Assets().LoadFolder(folder.Path());
    // Reached only when LoadFolder returns normally. Without it the test would pass although
    // nothing was thrown.
    ADD_FAILURE() << "no ContentLoadError";
  } catch (const ContentLoadError& error) {
    EXPECT_EQ(error.Errors().size(), 2u);
    // The text of the exception joins file, path and reason with colons, so it can be read without
    // going through Errors().
    EXPECT_THAT(error.what(), HasSubstr("one.json: $.assets[0].type: unknown asset type 'Nope'"));
    EXPECT_THAT(error.what(), HasSubstr("two.json: $.assets[0].Weight"));
  }

  // The collecting form does not throw for a folder that is absent. It returns that as one
  // ordinary fault, so callers have a single way to handle failure.
  std::vector<ContentError> missing =
      Game.Assets().LoadFolderCollectingErrors(folder.Path() / "absent");
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_THAT(missing[0].Reason, HasSubstr("does not exist"));
}

// --- Scene descriptions ----------------------------------------------------------------------

// Counts Awake calls of the components below; kept in the engine's own asset database.
class AwakeTally : public engine::Asset {
  TOLVARIS_ASSET(AwakeTally)
 public:
  // Left out of Reflect, so it is a plain counter and not a field that content could set.
  int Count = 0;
  template <class B>
  static void Reflect(B& b) {
    engine::Asset::Reflect(b);
  }
};

// Reaches the tally through the component's own engine, so no global is needed and tests cannot
// disturb each other's counts. Without a "tally" asset it does nothing.
void CountAwake(const engine::Component& component) {
  if (auto* tally = component.GetEngine().Assets().Find<AwakeTally>("tally")) ++tally->Count;
}

// The simplest component, with no fields of its own. It serves as the thing a Buddy reference
// looks for and as a sign that an object was woken.
class Beacon : public engine::Component {
  TOLVARIS_COMPONENT(Beacon)
 public:
  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
  }
  void Awake() override { CountAwake(*this); }
};

// Holds both kinds of scene reference. In JSON each is written as the path of an object: Target
// resolves to that object, while Buddy resolves to the Beacon on it and is a fault if there is
// none.
class Pointer : public engine::Component {
  TOLVARIS_COMPONENT(Pointer)
 public:
  engine::Ref<engine::GameObject> Target;
  engine::Ref<Beacon> Buddy;
  int Range = 0;
  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("Target", &Pointer::Target);
    b.Field("Buddy", &Pointer::Buddy);
    b.Field("Range", &Pointer::Range);
  }
  void Awake() override { CountAwake(*this); }
};

class SceneDescriptionTest : public testing::Test {
 protected:
  SceneDescriptionTest() {
    Game.Types().RegisterComponent<Beacon>();
    Game.Types().RegisterComponent<Pointer>();
    // Added straight to the database, not loaded from a document, so the type needs no
    // registration here. Tests read through this pointer after loading more assets, so they rely
    // on the address staying the same.
    Tally = &Game.Assets().Add<AwakeTally>("tally");
  }
  engine::Engine Game;
  AwakeTally* Tally = nullptr;
};

// Reuses the asset tests' row type; here Document holds a scene description.
class SceneFaultTest : public SceneDescriptionTest,
                       public testing::WithParamInterface<BadContentCase> {};

// Puts each fault through both routes, a dry validation and a real load. They must agree, so that
// a checker which only validates reports what the game would meet.
TEST_P(SceneFaultTest, ValidationAndLoadingReportTheFaultAndBuildNothing) {
  const BadContentCase& c = GetParam();
  const Json description = Json::parse(c.Document);

  std::vector<ContentError> errors =
      Game.GetScene().ValidateDescription(description, "level.scene.json");
  ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(Describe(errors));
  EXPECT_EQ(errors[0].File, "level.scene.json");
  EXPECT_EQ(errors[0].Path, c.Path);
  EXPECT_THAT(errors[0].Reason, HasSubstr(c.Reason));
  EXPECT_EQ(Game.GetScene().ObjectCount(), 0u);

  // Adding a scene only hands over the description. The call stands outside the try block because
  // the fault is expected from LoadScene alone.
  int scene = Game.AddScene("level.scene.json", description);
  try {
    Game.LoadScene(scene);
    ADD_FAILURE() << "no ContentLoadError";
  } catch (const ContentLoadError& error) {
    ASSERT_EQ(error.Errors().size(), 1u);
    EXPECT_EQ(error.Errors()[0].File, "level.scene.json");
    EXPECT_EQ(error.Errors()[0].Path, c.Path);
    EXPECT_THAT(error.Errors()[0].Reason, HasSubstr(c.Reason));
  }
  // The load checks the description before it leaves any objects behind, so sound objects next to
  // the fault must not remain in the scene either.
  EXPECT_EQ(Game.GetScene().ObjectCount(), 0u);
  EXPECT_EQ(Tally->Count, 0);
  Game.RunFrames(2);  // nothing half-built is left to run
  EXPECT_EQ(Tally->Count, 0);
}

// Every description has a sound Beacon object next to the fault, so building nothing is visible.
const BadContentCase kSceneFaultCases[] = {
    {"UnknownComponentType",
     R"({"objects": [{"name": "Ok", "components": [{"type": "Beacon"}]},
                     {"name": "A", "components": [{"type": "Nope"}]}]})",
     "$.objects[1].components[0]", "unknown component type 'Nope'"},
    {"ComponentWithoutType",
     R"({"objects": [{"name": "Ok", "components": [{"type": "Beacon"}, {"Range": 1}]}]})",
     "$.objects[0].components[1]", "\"type\""},
    {"UnknownObjectPath",
     R"({"objects": [{"name": "Ok", "components": [{"type": "Beacon"}]},
                     {"name": "A", "components": [{"type": "Pointer", "Target": "Ok/Child"}]}]})",
     "$.objects[1].components[0].Target", "no object at 'Ok/Child'"},
    {"ObjectLacksTheComponent",
     R"({"objects": [{"name": "A", "components": [{"type": "Pointer", "Buddy": "B"}]},
                     {"name": "B"}, {"name": "Ok", "components": [{"type": "Beacon"}]}]})",
     "$.objects[0].components[0].Buddy", "object 'B' has no Beacon"},
    {"FaultInANestedChild",
     R"({"objects": [{"name": "Ok", "components": [{"type": "Beacon"}],
                      "children": [{"name": "B"},
                                   {"name": "C", "components": [{"type": "Pointer", "Target": "Ok/D"}]}]}]})",
     "$.objects[0].children[1].components[0].Target", "no object at 'Ok/D'"},
    {"MisspeltComponentField",
     R"({"objects": [{"name": "Ok", "components": [{"type": "Beacon"}, {"type": "Pointer", "Rnage": 3}]}]})",
     "$.objects[0].components[1].Rnage", "'Rnage' is not a field of Pointer"},
    {"PathThatIsNotAText",
     R"({"objects": [{"name": "Ok", "components": [{"type": "Beacon"}, {"type": "Pointer", "Target": 5}]}]})",
     "$.objects[0].components[1].Target", "expected the path of an object"},
    {"EnabledThatIsNotAFlag",
     R"({"objects": [{"name": "Ok", "components": [{"type": "Beacon", "enabled": "yes"}]}]})",
     "$.objects[0].components[0]", "\"enabled\" must be true or false"},
    {"UnknownObjectKey",
     R"({"objects": [{"name": "Ok", "colour": "red", "components": [{"type": "Beacon"}]}]})",
     "$.objects[0].colour", "is not a key of an object description"},
    {"NoObjectsList", R"({"things": []})", "$", "\"objects\" list"},
    {"ObjectsNotAList", R"({"objects": {"name": "Ok"}})", "$.objects",
     "expected a list of objects"},
};

INSTANTIATE_TEST_SUITE_P(Content, SceneFaultTest, testing::ValuesIn(kSceneFaultCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Seeker comes first and points at an object listed later and at that object's child, so paths can
// only be resolved once the whole tree is known.
TEST_F(SceneDescriptionTest, ObjectReferencesResolveForwardAndToTheirComponent) {
  int scene = Game.AddScene("level.scene.json", Json::parse(R"({"objects": [
    {"name": "Seeker", "components": [
      {"type": "Pointer", "Target": "Later/Child", "Buddy": "Later", "Range": 4}]},
    {"name": "Later", "components": [{"type": "Beacon"}],
     "children": [{"name": "Child"}]}
  ]})"));
  Game.LoadScene(scene);
  auto* seeker = Game.GetScene().FindByPath("Seeker")->GetComponent<Pointer>();
  ASSERT_NE(seeker, nullptr);
  EXPECT_EQ(seeker->Target.Get(), Game.GetScene().FindByPath("Later/Child"));
  EXPECT_EQ(seeker->Buddy.Get(), Game.GetScene().FindByPath("Later")->GetComponent<Beacon>());
  EXPECT_EQ(seeker->Range, 4);
  // Seeker's Pointer and Later's Beacon. Child has no components and adds nothing.
  EXPECT_EQ(Tally->Count, 2);
}

TEST_F(SceneDescriptionTest, ValidatingASoundDescriptionLeavesTheLiveSceneAlone) {
  Game.GetScene().CreateObject("Live").AddComponent<Beacon>();
  // Confirms that adding a component to a live object wakes it at once, so any rise after this
  // point would come from the validation.
  ASSERT_EQ(Tally->Count, 1);
  std::vector<ContentError> errors = Game.GetScene().ValidateDescription(
      Json::parse(R"({"objects": [{"name": "New", "components": [{"type": "Beacon"}]}]})"),
      "level.scene.json");
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(Game.GetScene().ObjectCount(), 1u);
  EXPECT_EQ(Game.GetScene().FindByPath("New"), nullptr);
  EXPECT_EQ(Tally->Count, 1);
}

// --- Screen templates instanced into a scene ----------------------------------------------

// A screen in its own file: its fields name objects by paths relative to its own root, and a
// leading "/" names a scene object outside it.
constexpr const char* kBoxTemplates = R"({"assets": [
  {"type": "ObjectTemplate", "id": "screen.box", "Object": {
    "name": "Box",
    "components": [{"type": "Pointer", "Target": "Panel/Label", "Buddy": "Panel"}],
    "children": [
      {"name": "Panel", "components": [{"type": "Beacon"},
                                       {"type": "Pointer", "Target": ".", "Buddy": "/Systems"}],
       "children": [{"name": "Label"}, {"name": "Badge", "template": "screen.badge"}]}]}},
  {"type": "ObjectTemplate", "id": "screen.badge", "Object": {
    "name": "Badge", "components": [{"type": "Pointer", "Target": "Dot", "Buddy": "/Systems"}],
    "children": [{"name": "Dot", "components": [{"type": "Beacon"}]}]}}
]})";

class SceneTemplateTest : public SceneDescriptionTest {
 protected:
  SceneTemplateTest() {
    // Templates are assets that a scene names by id, so they must be loaded before a scene that
    // uses them. The ObjectTemplate type is not registered by these fixtures, as the engine
    // already knows it.
    Game.Assets().LoadDocument("screens/box.json", Json::parse(kBoxTemplates));
  }
  // Returns null for an absent object instead of dereferencing it, so that callers can assert on
  // the result.
  Pointer* PointerAt(std::string_view path) {
    engine::GameObject* object = Game.GetScene().FindByPath(path);
    return object != nullptr ? object->GetComponent<Pointer>() : nullptr;
  }
};

// The first instance gives no name and takes the template's "Box"; the second overrides the name
// and the active flag. Both must resolve their paths within their own tree, even the inactive one.
TEST_F(SceneTemplateTest, AnInstanceIsTheTemplateRootAndItsPathsStayInsideIt) {
  int scene = Game.AddScene("level.scene.json", Json::parse(R"({"objects": [
    {"name": "Canvas", "children": [
      {"template": "screen.box"},
      {"template": "screen.box", "name": "Second Box", "active": false}]},
    {"name": "Systems", "components": [{"type": "Beacon"}]}
  ]})"));
  Game.LoadScene(scene);
  engine::Scene& live = Game.GetScene();
  for (std::string_view box : {"Canvas/Box", "Canvas/Second Box"}) {
    SCOPED_TRACE(std::string(box));
    // Needed as a std::string because the paths below are built with +, which a string_view does
    // not offer.
    std::string root(box);
    Pointer* top = PointerAt(root);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->Target.Get(), live.FindByPath(root + "/Panel/Label"));
    EXPECT_EQ(top->Buddy.Get(), live.FindByPath(root + "/Panel")->GetComponent<Beacon>());
    Pointer* panel = PointerAt(root + "/Panel");
    ASSERT_NE(panel, nullptr);
    // "." means the root of the template instance, not the Panel object that carries the
    // component.
    EXPECT_EQ(panel->Target.Get(), live.FindByPath(root));
    // The leading slash leaves the instance, so both boxes reach the one Systems object of the
    // scene.
    EXPECT_EQ(panel->Buddy.Get(), live.FindByPath("Systems")->GetComponent<Beacon>());
    // A template inside a template: its paths are relative to its own root.
    Pointer* badge = PointerAt(root + "/Panel/Badge");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->Target.Get(), live.FindByPath(root + "/Panel/Badge/Dot"));
  }
  EXPECT_TRUE(live.FindByPath("Canvas/Box")->ActiveSelf());
  EXPECT_FALSE(live.FindByPath("Canvas/Second Box")->ActiveSelf());
  // In the shown box these are the Pointer on Box, the Beacon and the Pointer on Panel, the
  // Pointer on Badge and the Beacon on Dot.
  EXPECT_EQ(Tally->Count, 6);  // five in the shown box and the systems; the hidden copy sleeps
}

TEST_F(SceneTemplateTest, RunTimeCopiesResolveTheirPathsLikeInstances) {
  engine::GameObject& systems = Game.GetScene().CreateObject("Systems");
  // Created before the copies because their "/Systems" paths are resolved during Instantiate, and
  // a path that leads nowhere makes that call throw.
  systems.AddComponent<Beacon>();
  const auto* box = Game.Assets().Find<engine::ObjectTemplate>("screen.box");
  ASSERT_NE(box, nullptr);
  engine::GameObject& holder = Game.GetScene().CreateObject("Holder");
  engine::GameObject& first = Game.GetScene().Instantiate(*box, &holder);
  engine::GameObject& second = Game.GetScene().Instantiate(*box, &holder);
  // Looks up the children from each copy, not by scene path: both copies come from one template
  // under one holder, so a path by name might not tell them apart.
  for (engine::GameObject* copy : {&first, &second}) {
    Pointer* top = copy->GetComponent<Pointer>();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->Target.Get(), copy->FindChild("Panel/Label"));
    EXPECT_EQ(copy->FindChild("Panel")->GetComponent<Pointer>()->Buddy.Get(),
              systems.GetComponent<Beacon>());
  }
}

struct TemplateFaultCase {
  const char* Name;
  const char* Templates;  // loaded as screens/faulty.json
  const char* Scene;
  // The file that contains the faulty text: the template's document, or the scene's when the
  // instancing entry itself is wrong.
  const char* File;
  const char* Path;
  const char* Reason;
};

void PrintTo(const TemplateFaultCase& c, std::ostream* os) {
  *os << c.Name;
}

// Builds on the plain scene fixture and not on SceneTemplateTest, so the only templates loaded are
// those of the row.
class SceneTemplateFaultTest : public SceneDescriptionTest,
                               public testing::WithParamInterface<TemplateFaultCase> {};

TEST_P(SceneTemplateFaultTest, FaultsNameTheFileTheyAreIn) {
  const TemplateFaultCase& c = GetParam();
  // Must succeed even for a faulty template. What is inside "Object" is checked when a scene or a
  // call uses the template, not when its document loads.
  Game.Assets().LoadDocument("screens/faulty.json", Json::parse(c.Templates));
  std::vector<ContentError> errors =
      Game.GetScene().ValidateDescription(Json::parse(c.Scene), "level.scene.json");
  ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(Describe(errors));
  EXPECT_EQ(errors[0].File, c.File);
  EXPECT_EQ(errors[0].Path, c.Path);
  EXPECT_THAT(errors[0].Reason, HasSubstr(c.Reason));
  EXPECT_EQ(Game.GetScene().ObjectCount(), 0u);
  EXPECT_EQ(Tally->Count, 0);
}

// A sound template for the rows whose fault is in the scene, so that the template cannot be the
// source of the error.
constexpr const char* kOneScreen = R"({"assets": [{"type": "ObjectTemplate", "id": "screen.a",
  "Object": {"name": "A", "children": [{"name": "In", "components": [{"type": "Beacon"}]}]}}]})";

// In MissingPathInsideTheTemplate the unused filler moves the faulty template to index 1, which
// shows that the path counts entries in the document. In AScenePathWithoutSlashIsRelative the
// scene does have a Canvas, but a path without a slash is searched for only inside the template.
// TemplateThatInstancesItself must end with one error at the inner "template" key and not expand
// without limit.
const TemplateFaultCase kTemplateFaultCases[] = {
    {"MissingPathInsideTheTemplate",
     R"({"assets": [{"type": "ObjectTemplate", "id": "screen.filler", "Object": {"name": "F"}},
        {"type": "ObjectTemplate", "id": "screen.a",
        "Object": {"name": "A", "children": [{"name": "In",
                   "components": [{"type": "Pointer", "Target": "Out"}]}]}}]})",
     R"({"objects": [{"name": "Canvas", "children": [{"template": "screen.a"}]}]})",
     "screens/faulty.json", "$.assets[1].Object.children[0].components[0].Target",
     "no object at 'Out'"},
    {"AScenePathWithoutSlashIsRelative",
     R"({"assets": [{"type": "ObjectTemplate", "id": "screen.a",
        "Object": {"name": "A", "components": [{"type": "Pointer", "Target": "Canvas"}]}}]})",
     R"({"objects": [{"name": "Canvas", "children": [{"template": "screen.a"}]}]})",
     "screens/faulty.json", "$.assets[0].Object.components[0].Target", "no object at 'Canvas'"},
    {"UnknownFieldInsideTheTemplate",
     R"({"assets": [{"type": "ObjectTemplate", "id": "screen.a",
        "Object": {"name": "A", "components": [{"type": "Beacon", "Size": 3}]}}]})",
     R"({"objects": [{"template": "screen.a"}]})", "screens/faulty.json",
     "$.assets[0].Object.components[0].Size", "'Size' is not a field of Beacon"},
    {"UnknownTemplate", kOneScreen,
     R"({"objects": [{"name": "Canvas", "children": [{"template": "screen.b"}]}]})",
     "level.scene.json", "$.objects[0].children[0].template",
     "no ObjectTemplate has the id 'screen.b'"},
    {"ComponentsGivenToAnInstance", kOneScreen,
     R"({"objects": [{"template": "screen.a", "components": [{"type": "Beacon"}]}]})",
     "level.scene.json", "$.objects[0].components", "edit the template"},
    {"NameThatIsNotAText", kOneScreen, R"({"objects": [{"template": "screen.a", "name": 4}]})",
     "level.scene.json", "$.objects[0].name", "expected a text"},
    {"TemplateThatInstancesItself",
     R"({"assets": [{"type": "ObjectTemplate", "id": "screen.a",
        "Object": {"name": "A", "children": [{"template": "screen.a"}]}}]})",
     R"({"objects": [{"template": "screen.a"}]})", "screens/faulty.json",
     "$.assets[0].Object.children[0].template", "instances itself"},
};

INSTANTIATE_TEST_SUITE_P(Content, SceneTemplateFaultTest, testing::ValuesIn(kTemplateFaultCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Covers the route that has no scene file at all: the template is copied by code, so the fault can
// only be placed in the template's own document.
TEST_F(SceneDescriptionTest, ARunTimeCopyWithAFaultThrowsNamingTheTemplateFile) {
  Game.Assets().LoadDocument("screens/line.json", Json::parse(R"({"assets": [
    {"type": "ObjectTemplate", "id": "template.line",
     "Object": {"name": "Line", "components": [{"type": "Pointer", "Target": "Nope"}]}}]})"));
  const auto* line = Game.Assets().Find<engine::ObjectTemplate>("template.line");
  ASSERT_NE(line, nullptr);
  try {
    Game.GetScene().Instantiate(*line);
    ADD_FAILURE() << "no ContentLoadError";
  } catch (const ContentLoadError& error) {
    ASSERT_EQ(error.Errors().size(), 1u);
    EXPECT_EQ(error.Errors()[0].File, "screens/line.json");
    EXPECT_EQ(error.Errors()[0].Path, "$.assets[0].Object.components[0].Target");
  }
  // The copy has to be undone, or never begun, when its path cannot be resolved; a half-built Line
  // must not stay in the scene.
  EXPECT_EQ(Game.GetScene().ObjectCount(), 0u);
  // Gives the same single fault as a list, without throwing, for callers that want to check a
  // template before copying it.
  EXPECT_THAT(Game.GetScene().ValidateTemplate(*line), testing::SizeIs(1));
}

}  // namespace
