// The score limits the server holds to must leave room for every score the shipped missions
// can make, so growing content cannot quietly make real scores unacceptable.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "content/PackPlaytest.h"
#include "online/protocol/ServerProtocol.h"
#include "results/TurnResultPageUI.h"
#include "support/GameFixture.h"
#include "trade/MissionIO.h"

namespace {

// Room above the best a mission is built for: players beat the best value, and content grows.
constexpr double kHeadroom = 10.0;

// The tasks' bonus value and time of each mission, read from its file.
struct Bonus {
  double Value = 0.0;
  double Time = 0.0;
};

Bonus BonusOf(const std::string& missionId) {
  const std::string number = missionId.substr(missionId.rfind('.') + 1);
  std::ifstream in(std::filesystem::path(testing_support::SourceAssets()) / "missions" /
                   ("mission_" + number + ".json"));
  std::stringstream text;
  text << in.rdbuf();
  const engine::Json pack = engine::Json::parse(text.str(), nullptr, false);
  Bonus bonus;
  for (const engine::Json& asset : pack.value("assets", engine::Json::array())) {
    if (asset.value("id", "") != missionId) continue;
    for (const char* list : {"MainTasks", "SideTasks"})
      for (const engine::Json& task : asset.value(list, engine::Json::array())) {
        bonus.Value += task.value("ExtraAV", 0.0);
        bonus.Time += task.value("ExtraTime", 0.0);
      }
  }
  return bonus;
}

TEST(ScoreRangeTest, EveryMissionsBestScoreFitsTheServersLimitsWithTenfoldRoom) {
  const auto reports = PlaytestGamePack(testing_support::SourceAssets());
  ASSERT_GE(reports.size(), 2u);
  double turnsTotal = 0.0, eventTotal = 0.0;
  int turn = 0;
  for (const MissionPlaytestReport& report : reports) {
    SCOPED_TRACE(report.MissionId);
    ASSERT_TRUE(report.Faults.empty());
    const Bonus bonus = BonusOf(report.MissionId);
    // The best turn: the best value with every bonus, all the time won back, nothing borrowed.
    MissionIO best;
    best.MissionTotalSellValue = static_cast<float>(report.BestValue + bonus.Value);
    best.MissionExtraTime = static_cast<float>(bonus.Time);
    best.MissionTimer = static_cast<float>(-bonus.Time);
    const double score = TurnResultPageUI::ScoreOf(best);
    EXPECT_GT(bonus.Time + bonus.Value, 0.0) << "the mission file was read";
    EXPECT_LE(score * kHeadroom, protocol::kMaxTurnScore) << score;
    EXPECT_TRUE(protocol::IsPlausibleTurnScore(turn, score * kHeadroom));
    // The worst turn this side of the bank: the worst value, twice the slowest time.
    MissionIO worst;
    worst.MissionTotalSellValue = report.WorstValue;
    worst.MissionTimer = 2.0f * 3600.0f;
    EXPECT_TRUE(protocol::IsPlausibleTurnScore(turn, TurnResultPageUI::ScoreOf(worst) * kHeadroom))
        << TurnResultPageUI::ScoreOf(worst);
    turnsTotal += score;
    if (turn >= protocol::kFirstEventTurn && turn <= protocol::kLastEventTurn) eventTotal += score;
    ++turn;
  }
  EXPECT_TRUE(protocol::IsPlausibleTurnScore(protocol::kFinalTurn, turnsTotal * kHeadroom))
      << turnsTotal;
  EXPECT_TRUE(protocol::IsPlausibleEventScore(eventTotal * kHeadroom)) << eventTotal;
}

}  // namespace
