/*
 * Checks the arithmetic of trading: what a deal is worth to either side, how it is graded and
 * recorded, and how a mission is scored. The tests work on a mission with Turkey as the partner
 * unless they pick another, and change single prices where they need round numbers. Most expected
 * values can be worked out by hand as count times unit price. A second fixture builds small
 * missions with fixed limits to test the rewards at the end.
 */
#include <gtest/gtest.h>

#include "trade/MissionFixture.h"
#include "trade/MissionIO.h"

namespace {

using namespace testing_support;
using Q = TurnResultGeneralQualityStatus;

// Mission and the countries it points to are reached through Game, so each test starts with a new
// mission and new prices. The consultant's three rows are set because settling a trade counts its
// grade.
class TradeValuationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Game.Locator->ConsultantDealHelperData.Set(&ThreeRowConsultant(Game));
    Mission = MakeMission(Game, LoadFixtureMission(Game));
    Mission->SetCurrentCountryResource(Country::Turkey);
  }
  // Returns a reference into the country's own list, so tests can use it to change a price as well
  // as to read one. It must not be kept across a trade that may add an entry to that list.
  Resource& Held(CountrySO& country, ResourceType type) {
    for (Resource& entry : country.AllPossibleResources)
      if (entry.Source == type) return entry;
    // A missing entry fails the test without stopping it, as a function that returns a reference
    // can't use the fatal checks. The first entry is returned just to have something to return, so
    // the list must not be empty.
    ADD_FAILURE() << "no entry";
    return country.AllPossibleResources.front();
  }

  GameFixture Game;
  MissionIO* Mission = nullptr;
};

TEST_F(TradeValuationTest, PartnerAcceptsWhatIsWorthAtLeastWhatItGives) {
  // At 10 the partner gives 6 × 10 = 60 and gets 3 × 20 = 60, a difference of 0, which is still
  // accepted. At 10.5 it gives 63, so the result is -3 and it declines.
  struct Case {
    float WheatSellPrice;
    float ExpectedResult;
    bool Accepted;
  };
  for (const Case& c : {Case{10.0f, 0.0f, true}, Case{10.5f, -3.0f, false}}) {
    SCOPED_TRACE(c.WheatSellPrice);
    Held(*Mission->CurrentDealerCountry, ResourceType::Wheat).SellValue = c.WheatSellPrice;
    // A value no case expects, so a check that left the result untouched would fail.
    float result = 99.0f;
    // 3 Oil bought by the partner at 20 against 6 Wheat it sells.
    bool accepted = Mission->CheckTradeIsPossible(
        {Line(ResourceType::Oil, 3)}, {Line(ResourceType::Wheat, 6, Country::Turkey)}, result);
    EXPECT_EQ(accepted, c.Accepted);
    EXPECT_FLOAT_EQ(result, c.ExpectedResult);
  }
}

TEST_F(TradeValuationTest, AcceptanceIsReportedAsOneTextPerCheck) {
  // Raised to 30 so that the two checks fall on either side: 2 × 30 = 60 against 5 × 10 = 50 is
  // accepted, while 30 + 2 × 95 = 220 against 25 × 10 = 250 is refused.
  Held(*Mission->CurrentDealerCountry, ResourceType::Oil).BuyValue = 30.0f;
  float result = 0.0f;
  Mission->CheckTradeIsPossible({Line(ResourceType::Oil, 2)},
                                {Line(ResourceType::Wheat, 5, Country::Turkey)}, result);
  Mission->CheckTradeIsPossible({Line(ResourceType::Oil, 1), Line(ResourceType::Saffron, 2)},
                                {Line(ResourceType::Wheat, 25, Country::Turkey)}, result);
  // The size is checked first because the lines below index the events. A refused check is
  // reported like an accepted one.
  ASSERT_EQ(Game.Analytics->Events.size(), 2u);
  // Each line reads resource, count and unit price joined by colons, and lines are joined by a
  // dash. Exclamation marks then part the total, the partner, the other side's lines, its total
  // and the answer.
  EXPECT_EQ(Game.Analytics->Events[0], "SingleDealRequest:Oil:2:30!60!Turkey!Wheat:5:10!50!True");
  EXPECT_EQ(Game.Analytics->Events[1],
            "SingleDealRequest:Oil:1:30-Saffron:2:95!220!Turkey!Wheat:25:10!250!False");
}

TEST_F(TradeValuationTest, LargeDealsAreReportedInPlainDecimals) {
  // Both sides come to 1000000 (8 × 125000 and 10 × 100000). That is large enough for default
  // stream formatting of a float to switch to an exponent, which would change the event's text.
  Held(*Mission->CurrentDealerCountry, ResourceType::Oil).BuyValue = 125000.0f;
  Held(*Mission->CurrentDealerCountry, ResourceType::Wheat).SellValue = 100000.0f;
  float result = 0.0f;
  Mission->CheckTradeIsPossible({Line(ResourceType::Oil, 8)},
                                {Line(ResourceType::Wheat, 10, Country::Turkey)}, result);
  ASSERT_EQ(Game.Analytics->Events.size(), 1u);
  EXPECT_EQ(Game.Analytics->Events[0],
            "SingleDealRequest:Oil:8:125000!1000000!Turkey!Wheat:10:100000!1000000!True");
}

TEST_F(TradeValuationTest, PricesFallBackToTheBaseTableAndThenToZero) {
  // Turkey's copy holds no Car: its base prices apply.
  EXPECT_FLOAT_EQ(Mission->PartnerPrice(ResourceType::Car, PriceSide::Sell), 299.82f);
  // Buy and sell are looked up separately, so both sides of the fallback are checked.
  EXPECT_FLOAT_EQ(Mission->PartnerPrice(ResourceType::Car, PriceSide::Buy), 335.49f);
  // An entry's own price is used even when it is 0.
  Held(*Mission->CurrentDealerCountry, ResourceType::Oil).BuyValue = 0.0f;
  // It is the presence of an entry that decides, not its value: a 0 here does not lead on to the
  // base table.
  EXPECT_FLOAT_EQ(Mission->PartnerPrice(ResourceType::Oil, PriceSide::Buy), 0.0f);
  // Without a base entry either, the line is worth nothing on that side.
  for (SimpleCountryInventory& record : Game.Locator->ResourcesDefaultValues->List)
    if (record._Country == Country::Turkey)
      std::erase_if(record.Resources,
                    [](const ResourceValues& v) { return v.Source == ResourceType::Car; });
  // With Turkey's base Car removed as well, both sides come to 3 × 0, and 0 against 0 is accepted
  // like any other even trade.
  float result = 0.0f;
  EXPECT_TRUE(Mission->CheckTradeIsPossible({Line(ResourceType::Car, 3)},
                                            {Line(ResourceType::Car, 3, Country::Turkey)}, result));
  EXPECT_FLOAT_EQ(result, 0.0f);
}

TEST_F(TradeValuationTest, BothViewsUseTheirOwnPricesAndSides) {
  // x receives the worth of what is given and y the worth of what is received, seen from the side
  // that is asked.
  float x = 0, y = 0;
  // The player's view: gives at Iran's authored sell prices, receives at its buy prices.
  Mission->CalculateTradeWorth({Line(ResourceType::Saffron, 4)},
                               {Line(ResourceType::Wheat, 30, Country::Turkey)}, x, y);
  // 4 Saffron at 90 and 30 Wheat at 12 both come to 360, an even trade for the player.
  EXPECT_FLOAT_EQ(x, 360.0f);
  EXPECT_FLOAT_EQ(y, 360.0f);
  // The partner's view: gives at its sell prices, receives at its buy prices.
  Mission->CalculateDealerTradeWorth({Line(ResourceType::Wheat, 30, Country::Turkey)},
                                     {Line(ResourceType::Saffron, 4)}, x, y);
  // The same goods at Turkey's prices: 30 Wheat at 10 given and 4 Saffron at 95 received. The two
  // views need not agree, and here the partner gains 80 where the player breaks even.
  EXPECT_FLOAT_EQ(x, 300.0f);
  EXPECT_FLOAT_EQ(y, 380.0f);
}

TEST(TradeGradingTest, TheLastRowWhoseThresholdIsReachedGrades) {
  // The grade compares (Position - Scale) / Scale with these thresholds, and the rows must rise
  // for the last one reached to be the best.
  const std::vector<DealGeneralQuality> rows = {
      {Q::Terrible, -0.5f}, {Q::Medium, 0.0f}, {Q::Amazing, 0.5f}};
  struct Case {
    float Position, Scale;
    Q Expected;
  };
  // 40 against 100 is -0.6, below every row, and gets the first. 120 gives 0.2, which reaches 0
  // but not 0.5; 150 gives exactly 0.5 and reaches it. With a Scale of 0 there is nothing to
  // divide by, and such a gift gets the best grade.
  for (const Case& c : {Case{40, 100, Q::Terrible}, Case{120, 100, Q::Medium},
                        Case{150, 100, Q::Amazing}, Case{0, 0, Q::Amazing}}) {
    SCOPED_TRACE(c.Position);
    EXPECT_EQ(GradeTradeWorth(rows, c.Position, c.Scale).Mode, c.Expected);
  }
}

TEST_F(TradeValuationTest, SettlementChangesOnlyThePlayersInventoryAndCountsTheGrade) {
  // Replaces the fixture's Turkey, so the partner has to be read from the mission after this call.
  Mission->SetCurrentCountryResource(Country::Germany);
  CountrySO& partner = *Mission->CurrentDealerCountry;
  // A copy, not a reference: it has to keep the state from before the trade.
  const auto partnerBefore = partner.AllPossibleResources;
  // 3 Saffron (Iran sells at 90: 270) for a Car Iran never held (its base buy price 454.86).
  Mission->ApplyTrade({Line(ResourceType::Car, 1, Country::Iran)},
                      {Line(ResourceType::Saffron, 3)});

  ASSERT_EQ(Mission->DealHistoryList.size(), 1u);
  // An accepted trade goes into both histories; a rejected one goes into this list alone.
  ASSERT_EQ(Mission->AllDealHistoryList.size(), 1u);
  const TradeHistory& trade = Mission->DealHistoryList[0];
  EXPECT_TRUE(trade.TradeAccepted);
  EXPECT_EQ(trade.DealerCountry, Country::Germany);
  // Scale is the worth given and Position the worth received, both at the player's prices. Here
  // (454.86 - 270) / 270 is about 0.68, above 0.5, hence the Amazing counted below.
  EXPECT_FLOAT_EQ(trade.TradeScale, 270.0f);
  EXPECT_FLOAT_EQ(trade.TradePosition, 454.86f);
  ASSERT_EQ(trade.WhatDealerOffered.size(), 1u);
  // The line was passed with Iran as its owner, and the record names the partner instead.
  EXPECT_EQ(trade.WhatDealerOffered[0].OwnerCountry, Country::Germany);
  EXPECT_EQ(Game.Save->LoadDealQualityCount_GetAmazing(), 1);

  EXPECT_EQ(Held(*Mission->IranResources, ResourceType::Saffron).Count, 7);
  // A resource not held before is added at the end of the list, which is why the last entry is
  // read.
  const Resource& car = Mission->IranResources->AllPossibleResources.back();
  EXPECT_EQ(car.Source, ResourceType::Car);
  EXPECT_EQ(car.Count, 1);
  // The new entry carries no price of its own, yet the total below counts it at 400.98. The
  // player's total therefore takes the base price here, unlike PartnerPrice, which lets an entry's
  // 0 stand.
  EXPECT_FLOAT_EQ(car.SellValue, 0.0f);
  EXPECT_EQ(partner.AllPossibleResources.size(), partnerBefore.size());
  EXPECT_EQ(partner.AllPossibleResources[0].Count, partnerBefore[0].Count);
  // The new Car is valued at Iran's base sell price: 10 Oil, 7 Saffron, 1000 Rial, 1 Car.
  EXPECT_NEAR(Mission->GetIranTotalResourcesSellValue(), 500 + 630 + 1000 + 400.98, 1e-3);
}

TEST_F(TradeValuationTest, ARejectionIsRecordedWithoutGradeOrChange) {
  // The line claims Iran as its owner on purpose: the record below must show Turkey, as for an
  // accepted trade.
  Mission->OnTradeReject({Line(ResourceType::Wheat, 6, Country::Iran)},
                         {Line(ResourceType::Oil, 3)});
  EXPECT_TRUE(Mission->DealHistoryList.empty());
  // Must hold before the record below is read by index.
  ASSERT_EQ(Mission->AllDealHistoryList.size(), 1u);
  const TradeHistory& trade = Mission->AllDealHistoryList[0];
  EXPECT_FALSE(trade.TradeAccepted);
  EXPECT_EQ(trade.WhatDealerOffered[0].OwnerCountry, Country::Turkey);
  EXPECT_EQ(trade.WhatIranOffered[0].SourceType, ResourceType::Oil);
  // A rejected trade is not valued, so its worth stays at 0.
  EXPECT_EQ(trade.TradeScale, 0.0f);
  EXPECT_EQ(Held(*Mission->IranResources, ResourceType::Oil).Count, 10);
  // The three counts are checked together, so a rejection that was graded under any of them would
  // be noticed.
  for (auto count :
       {Game.Save->LoadDealQualityCount_GetAmazing(), Game.Save->LoadDealQualityCount_GetMedium(),
        Game.Save->LoadDealQualityCount_GetTerrible()})
    EXPECT_EQ(count, 0);
}

TEST_F(TradeValuationTest, MainTaskSellValueCountsWhatIsHeldUpToTheTask) {
  // Main tasks: 30 Wheat (none held) and 4 Saffron (10 held, sold at 90).
  EXPECT_FLOAT_EQ(Mission->GetMainMissionTotalResourcesSellValue(), 360.0f);
}

// Builds its own missions on top of the trade fixture, with limits chosen so that the middle of
// each scale is a round number: 200 for value and 360 for time.
class MissionScoringTest : public TradeValuationTest {
 protected:
  // A mission of the given constants whose player holds `value` in Rial (sold at 1).
  void Score(float value, float timer) {
    // Each call adds an asset under a new id, so a test can score several missions in one engine.
    auto& data = Game.GetEngine().Assets().Add<MissionDataSO>("score" + std::to_string(Made++));
    data.ActiveCountries = {Game.GetEngine().Assets().Find<CountrySO>("fx.iran")};
    data.MissionWorstAV = 100;
    data.MissionBestAV = 300;
    data.AvRewardStep = 10;
    data.MissionBestTime = 120;
    data.MissionWorstTime = 600;
    Scored = MakeMission(Game, &data);
    // Replaces the whole stock, so that the Rial set below is all the player owns.
    Scored->IranResources->AllPossibleResources = {Resource{}};
    Scored->IranResources->AllPossibleResources[0].Source = ResourceType::Rial;
    // The count is a whole number, so a fraction in value would be cut off.
    Scored->IranResources->AllPossibleResources[0].Count = static_cast<int32_t>(value);
    // Has to be set before the result is calculated, which reads it for the time reward.
    Scored->MissionTimer = timer;
    Scored->CalculateResult();
  }
  MissionIO* Scored = nullptr;
  int Made = 0;
};

TEST_F(MissionScoringTest, ValueAndTimeRewardsFollowTheirScales) {
  struct Case {
    float Value, Timer, AVReward, TimeReward;
  };
  // A value of 200 and a time of 360 lie midway and earn 0. A time of 100 beats the best of 120
  // and earns 10, and 700 is past the worst of 600 and earns -10. The value reward goes further
  // beyond its limits, to 25 and -42.
  for (const Case& c : {Case{350, 360, 25, 0}, Case{200, 100, 0, 10}, Case{80, 700, -42, -10}}) {
    SCOPED_TRACE(c.Value);
    Score(c.Value, c.Timer);
    EXPECT_NEAR(Scored->AVReward, c.AVReward, 1e-4);
    EXPECT_NEAR(Scored->TimeReward, c.TimeReward, 1e-4);
  }
  // The time reward comes before the value reward. The event is that of the last case, so the
  // order of the cases matters here.
  EXPECT_EQ(Game.Analytics->Events.back(), "TurnReward:-10,-42");
}

TEST_F(MissionScoringTest, BorrowingChargesTwoThirdsAndDoneTasksAddTheirExtras) {
  Score(350, 300);
  // Read from a first mission with the same stock and time, as the baseline without a loan or
  // tasks.
  float unborrowed = Scored->MissionTotalSellValue;
  Score(350, 300);
  // The line has a count of 0, so the loan of 300 adds no goods that would raise the total and
  // hide the charge.
  Scored->GetResourcesFromBank({Line(ResourceType::Oil, 0)}, 300);
  Scored->MainTaskList = {Tasks{}};
  Scored->MainTaskList[0].IsDone = true;
  Scored->MainTaskList[0].ExtraAV = 7;
  Scored->MainTaskList[0].ExtraTime = 40;
  // Set again because the calculation writes the timer back less the extra time, and Score has run
  // it once already.
  Scored->MissionTimer = 300;
  Scored->CalculateResult();
  EXPECT_FLOAT_EQ(Scored->BorrowedAVFromBank, 300);
  // Two thirds of 300 is 200, so an unborrowed 350 would become 350 - 200 + 7 = 157. The total is
  // worked out anew on the second calculation, not added to the first.
  EXPECT_FLOAT_EQ(Scored->MissionTotalSellValue, unborrowed - 200 + 7);
  EXPECT_FLOAT_EQ(Scored->MissionExtraTime, 40);
  // The turn result reads the time less the tasks' extra time.
  EXPECT_FLOAT_EQ(Scored->MissionTimer, 260);
}

}  // namespace
