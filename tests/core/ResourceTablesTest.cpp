/*
 * Checks the per-country tables of prices and friendship, and the rules for choosing between
 * stored, listed and base values. The fixture builds a three-country table and an in-memory
 * preference store, so friendship changes can be followed through the record, the stored key and
 * the getter that reads them. Two further tests use the full game fixture: one resets a game
 * through the save manager, the other loads faulty JSON and reads the error text.
 */
#include <gtest/gtest.h>

#include "core/ResourceTables.h"
#include "engine/Log.h"
#include "support/GameFixture.h"
#include "trade/CountrySO.h"

namespace {

class ResourceTablesTest : public ::testing::Test {
 protected:
  // The values are picked for their edges: USA and Iraq sit close to the ends of the friendship
  // range, USA lists Oil twice, and Japan keeps the record's default friendship and an empty price
  // list.
  ResourceTablesTest() : Store(engine::MakeMemoryPreferenceStore()) {
    SimpleCountryInventory usa;
    usa._Country = Country::USA;
    usa.FriendShip = usa.DynamicFriendShip = 0.95f;
    usa.Resources = {{"resources/Oil", ResourceType::Oil, 80, 90},
                     {"resources/Rial", ResourceType::Rial, 1, 1.5f},
                     {"resources/Oil2", ResourceType::Oil, 70, 75}};
    SimpleCountryInventory iraq;
    iraq._Country = Country::Iraq;
    iraq.FriendShip = iraq.DynamicFriendShip = 0.02f;
    SimpleCountryInventory japan;
    japan._Country = Country::Japan;  // authored without prices
    Table.List = {usa, iraq, japan};
  }
  // Dereferences the lookup directly, so ask only for countries that are in the table.
  SimpleCountryInventory& Record(Country country) { return *Table.FindRecord(country); }
  std::unique_ptr<engine::PreferenceStore> Store;
  ResourcesDefaultValuesSO Table;
};

TEST_F(ResourceTablesTest, FriendshipChangesAreClampedLoggedAndStored) {
  engine::CaptureLogSink log;
  struct Case {
    Country Who;
    float Change;
    float Expected;
  };
  // Each change overshoots its limit: 0.95 + 0.1 gives 1.05 and is cut to 1, and 0.02 - 0.5 gives
  // -0.48 and is raised to 0.
  const Case cases[] = {{Country::USA, 0.1f, 1.0f}, {Country::Iraq, -0.5f, 0.0f}};
  for (const Case& c : cases) {
    Record(c.Who).UpdateDynamicFriendShip(*Store, c.Change);
    // The fallback of -1 lies outside the range, so a value that was never stored cannot pass.
    EXPECT_FLOAT_EQ(Store->GetFloat(FriendshipKey(c.Who), -1), c.Expected);
    EXPECT_FLOAT_EQ(Table.GetCountryDynamicFrindship(c.Who, *Store), c.Expected);
  }
  EXPECT_TRUE(log.Contains("Country : USA  -- ChangeValue : 0.1 -- DynamicFriendShip : 1"));
  EXPECT_TRUE(log.Contains("Country : Iraq  -- ChangeValue : -0.5 -- DynamicFriendShip : 0"));
}

TEST_F(ResourceTablesTest, WithoutAStoredKeyAndAfterAResetTheAuthoredFriendshipIsRead) {
  // No key exists yet, so the 0.5 comes from Japan's record.
  EXPECT_FLOAT_EQ(Table.GetCountryDynamicFrindship(Country::Japan, *Store), 0.5f);
  Record(Country::Japan).UpdateDynamicFriendShip(*Store, -0.3f);
  EXPECT_FLOAT_EQ(Table.GetCountryDynamicFrindship(Country::Japan, *Store), 0.2f);
  // The reset must undo both copies of the value: the stored key and the record's working
  // friendship.
  Table.ResetDynamicFriendship(*Store);
  EXPECT_FALSE(Store->HasKey("DFRJapan"));
  EXPECT_FLOAT_EQ(Record(Country::Japan).DynamicFriendShip, 0.5f);
  EXPECT_FLOAT_EQ(Table.GetCountryDynamicFrindship(Country::Japan, *Store), 0.5f);
  EXPECT_FLOAT_EQ(Table.GetCountryDynamicFrindship(Country::Brazil, *Store), 0.0f)
      << "a country the table lacks";
}

TEST_F(ResourceTablesTest, BasePricesTakeTheLastMatchingEntry) {
  float sell = -1, buy = -1;
  // Oil appears as 80/90 and later as 70/75; the later entry wins.
  Table.GetResourceBuySellValues(Country::USA, ResourceType::Oil, sell, buy);
  EXPECT_FLOAT_EQ(sell, 70);
  EXPECT_FLOAT_EQ(buy, 75);
  // The variables still hold 70 and 75 here, so the zeros show that a failed lookup overwrites
  // them.
  Table.GetResourceBuySellValues(Country::Japan, ResourceType::Oil, sell, buy);
  EXPECT_FLOAT_EQ(sell, 0);
  EXPECT_FLOAT_EQ(buy, 0);
}

TEST_F(ResourceTablesTest, AResolvedPriceIsTheListsFirstEntryElseTheBasePrice) {
  // The last two numbers of an entry are its sell and buy prices. The second Rial entry, with 9
  // for both, must never be reached.
  std::vector<Resource> list = {{"", ResourceType::Rial, 3, false, false, 0.0f, 2.0f},
                                {"", ResourceType::Rial, 3, false, false, 9.0f, 9.0f}};
  struct Case {
    ResourceType Source;
    PriceSide Side;
    Country Who;
    float Expected;
  };
  // The list has no Oil, so those rows fall through to the table, where Japan has no prices and
  // yields 0.
  const Case cases[] = {
      {ResourceType::Rial, PriceSide::Sell, Country::USA, 0.0f},  // the entry's 0 is used
      {ResourceType::Rial, PriceSide::Buy, Country::USA, 2.0f},
      {ResourceType::Oil, PriceSide::Sell, Country::USA, 70.0f},  // from the base table
      {ResourceType::Oil, PriceSide::Buy, Country::Japan, 0.0f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(ResolvePrice(list, c.Source, c.Side, c.Who, &Table), c.Expected);
}

TEST_F(ResourceTablesTest, AuthoringCopiesKeepOverriddenPricesButTakeThePicture) {
  CountrySO usa;
  usa._Country = Country::USA;
  usa.DefaultValues = &Table;
  // The true flag on Oil marks its prices as overridden: it keeps 11 where the table says 70, yet
  // still takes the picture of the table's last Oil entry. Rial has no override and receives the
  // table's prices.
  usa.AllPossibleResources = {{"", ResourceType::Oil, 5, false, true, 11, 12},
                              {"", ResourceType::Rial, 9, false, false, 0, 0}};
  usa.UpdateValues();
  EXPECT_FLOAT_EQ(usa.AllPossibleResources[0].SellValue, 11);
  EXPECT_EQ(usa.AllPossibleResources[0].PreviewIcon, "resources/Oil2");
  EXPECT_FLOAT_EQ(usa.AllPossibleResources[1].BuyValue, 1.5f);

  // USA grows from three entries to four, and the new one copies the buy price of Rial.
  Table.AddNewResourceToAllCountry(ResourceType::Contract);
  ASSERT_EQ(Record(Country::USA).Resources.size(), 4u);
  EXPECT_FLOAT_EQ(Record(Country::USA).Resources.back().BuyValue, 1.5f) << "the Rial prices";
  EXPECT_TRUE(Record(Country::Japan).Resources.empty()) << "records without prices are skipped";
}

TEST(ResourceTablesTryAgain, TryAgainResetsTheTablesWorkingFriendship) {
  testing_support::GameFixture game;
  auto& table = game.GetEngine().Assets().Add<ResourcesDefaultValuesSO>("test.table");
  SimpleCountryInventory france;
  france._Country = Country::France;
  france.FriendShip = france.DynamicFriendShip = 0.6f;
  table.List = {france};
  // Points the game at this table, so the reset below reaches it and not the pack's own.
  game.Locator->ResourcesDefaultValues = &table;
  // Looked up again because the list holds a copy of the local record. The change takes the
  // friendship from 0.6 to 0.9 and writes the key that the reset must remove.
  table.FindRecord(Country::France)->UpdateDynamicFriendShip(game.Prefs(), 0.3f);
  game.Save->ResetGameAndTryAgain();
  EXPECT_FLOAT_EQ(table.FindRecord(Country::France)->DynamicFriendShip, 0.6f);
  EXPECT_FALSE(game.Prefs().HasKey("DFRFrance"));
}

TEST(ResourceTablesContent, TablesNameEveryCountryAndResourceAndOneRecordEach) {
  testing_support::GameFixture game;
  // Three faults in one document: an empty name for USA, countries missing from the list, and Iraq
  // at positions 0 and 2. The single exception must report them together.
  engine::Json document = engine::Json::parse(R"({"assets": [
    {"type": "CountryVisualPropertiesSO", "id": "v", "CountryList": [
      {"_Country": "Iran", "Name": "ایران"}, {"_Country": "USA", "Name": ""}]},
    {"type": "ResourcesDefaultValuesSO", "id": "t", "List": [
      {"_Country": "Iraq"}, {"_Country": "Chine"}, {"_Country": "Iraq"}]}
  ]})");
  try {
    game.GetEngine().Assets().LoadDocument("tables.json", document);
    // Reached only when the load throws nothing, which would otherwise let the test pass without
    // checking the messages.
    FAIL() << "expected content faults";
  } catch (const engine::ContentLoadError& error) {
    std::string text = error.what();
    EXPECT_NE(text.find("tables.json: $.assets[0].CountryList: the entry for USA has no Name"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("$.assets[0].CountryList: no entry for Colombia"), std::string::npos);
    EXPECT_NE(text.find("tables.json: $.assets[1].List[2]: Iraq already has record 0"),
              std::string::npos);
  }
}

}  // namespace
