#include <gtest/gtest.h>

#include <algorithm>

#include "results/TurnResultSO.h"
#include "trade/DealNegotiation.h"
#include "trade/MissionFixture.h"

namespace {

using namespace testing_support;
using Step = CountryDecisionSteps;

// One whole mission through the turn stream on the simulated clock: offers to two partners,
// their decisions, one exchange settled and one refused, both main tasks handed in, the end of
// the mission scored and the turn moving on to its result.
TEST(MissionEndToEndTest, AMissionIsTradedCompletedScoredAndLeft) {
  GameFixture game;
  game.Save->SavePlayerPassedCongressLoop(true);
  game.Locator->ConsultantDealHelperData.Set(&ThreeRowConsultant(game));
  game.Flow->Turn = 1;
  const MissionDataSO* data = LoadFixtureMission(game);
  game.LoadTurn(game.MakeGame({{data, game.Content<TurnResultSO>("fx.result")}}), 0);
  MissionIO* mission = game.Turns->CurrentMission.Get();
  ASSERT_NE(mission, nullptr);
  ASSERT_EQ(game.Turns->CurrentStream(), mission);
  EXPECT_TRUE(mission->bStartMissionTime);

  auto waitFor = [&](Country country, Step step) {
    for (int frame = 0; frame < 60 * 120; ++frame) {
      if (mission->GetCountryResource(country)->CountryDecisionStep == step) return;
      game.Frames(1);
    }
    FAIL() << "the partner never reached the step";
  };
  int announced = 0;
  engine::Subscription watch =
      game.Channel("AllMainTaskCompleted").OnRaise.Add([&] { ++announced; });

  // Turkey: 4 Saffron for 30 Wheat. Turkey values what it gets at 380 and what it gives at 300.
  const OfferLines toTurkey = {Line(ResourceType::Saffron, 4)};
  const OfferLines fromTurkey = {Line(ResourceType::Wheat, 30, Country::Turkey)};
  deal::OnNewOfferButtonPressed(*mission, Country::Turkey);
  deal::SendOfferToDealer(*mission, toTurkey, fromTurkey, "ترکیه");
  // Germany: 1 Oil for a Car; Germany gives 400 and values the Oil at its base price.
  const OfferLines toGermany = {Line(ResourceType::Oil, 1)};
  const OfferLines fromGermany = {Line(ResourceType::Car, 1, Country::Germany)};
  deal::OnNewOfferButtonPressed(*mission, Country::Germany);
  deal::SendOfferToDealer(*mission, toGermany, fromGermany, "آلمان");

  waitFor(Country::Turkey, Step::MadeDecisionAboutOffer);
  mission->SetCurrentCountryResource(Country::Turkey);
  float result = 0;
  ASSERT_TRUE(mission->CheckTradeIsPossible(toTurkey, fromTurkey, result));
  deal::AcceptOffer(*mission, toTurkey, fromTurkey);

  waitFor(Country::Germany, Step::MadeDecisionAboutOffer);
  mission->SetCurrentCountryResource(Country::Germany);
  ASSERT_FALSE(mission->CheckTradeIsPossible(toGermany, fromGermany, result));
  deal::RejectOffer(*mission, toGermany, fromGermany);
  EXPECT_EQ(mission->GetCountryResource(Country::Germany)->CountryDecisionStep, Step::DealRejected);
  EXPECT_EQ(mission->DealHistoryList.size(), 1u);
  EXPECT_EQ(mission->AllDealHistoryList.size(), 2u);

  // Hand in both main tasks from the mission page: 30 Wheat in, 4 Saffron out.
  auto& request = game.ChannelOf<RequestToAccomplishTaskChannelSO>("TaskAccomplishRequest");
  for (Tasks& task : mission->MainTaskList) request.RiseEvent(&task);
  EXPECT_EQ(announced, 1);
  game.Frames(60);
  // Turkey's cargo keeps sailing while the player is on the mission page.
  EXPECT_EQ(mission->GetCountryResource(Country::Turkey)->CountryDecisionStep, Step::DealAccepted);

  float timer = mission->MissionTimer;
  game.Channel("RequestForExitMissionIO").RiseEvent();
  EXPECT_EQ(game.Turns->StreamIndex, 1);
  EXPECT_NE(std::find(game.Calls.begin(), game.Calls.end(), "Show:TurnResult"), game.Calls.end());
  EXPECT_FALSE(mission->bStartMissionTime);

  // Left: 10 Oil (50), 2 Saffron (90: the send-out task took its 4 again), 1000 Rial (1),
  // 0 Wheat; handed in 30 Wheat at 10 and 4 Saffron at 90; the first task's extra value 15.
  EXPECT_FLOAT_EQ(mission->MissionTotalSellValue, 500 + 180 + 1000 + 300 + 360 + 15);
  EXPECT_FLOAT_EQ(mission->MissionExtraTime, 30);
  EXPECT_FLOAT_EQ(mission->MissionTimer, timer - 30);
  // Between the worst (1000) and best (3000) value: −20 + 0.6775 × 40.
  EXPECT_NEAR(mission->AVReward, 7.1f, 1e-4);
  float g = std::clamp((mission->MissionTimer - 120.0f) / 480.0f, 0.0f, 1.0f);
  EXPECT_NEAR(mission->TimeReward, 10.0f - 20.0f * g, 1e-4);
  // The exchange was even for the player (360 for 360): one Medium trade, nothing else.
  EXPECT_EQ(game.Save->LoadDealQualityCount_GetMedium(), 1);
  EXPECT_EQ(
      game.Save->LoadDealQualityCount_GetAmazing() + game.Save->LoadDealQualityCount_GetGreat() +
          game.Save->LoadDealQualityCount_GetVeryGood() +
          game.Save->LoadDealQualityCount_GetGood() + game.Save->LoadDealQualityCount_GetBad() +
          game.Save->LoadDealQualityCount_GetVeryBad() +
          game.Save->LoadDealQualityCount_GetTerrible(),
      0);
  EXPECT_EQ(game.Analytics->Events.back(), "TurnReward:" + engine::ToText(mission->TimeReward) +
                                               "," + engine::ToText(mission->AVReward));
}

}  // namespace
