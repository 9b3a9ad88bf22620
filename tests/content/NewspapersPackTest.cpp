// The shipped newspapers: each mission opens the papers of its own turn from the office, a turn's
// stream shows that turn's papers, and every text a player can be shown is written.

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "content/GamePack.h"
#include "content/GameTypes.h"
#include "engine/Engine.h"
#include "events/NewspaperSO.h"
#include "flow/GameDataSO.h"
#include "support/GameFixture.h"
#include "trade/MissionDataSO.h"

namespace {

std::string TwoDigits(size_t number) {
  return (number < 10 ? "0" : "") + std::to_string(number);
}

class NewspapersPackTest : public testing::Test {
 protected:
  NewspapersPackTest() {
    RegisterGameTypes(Game.Types());
    LoadGamePack(Game, testing_support::SourceAssets());
  }
  const GameDataSO& Data() {
    const auto* data = Game.Assets().Find<GameDataSO>("game.data");
    EXPECT_NE(data, nullptr);
    return *data;
  }
  engine::Engine Game;
};

// The ids follow the turn number, so a mission file copied to make the next one, or a stream
// item pasted into the wrong turn, shows last month's papers without failing any load.
TEST_F(NewspapersPackTest, EachTurnsMissionAndStreamShowThePapersOfThatTurn) {
  std::set<size_t> turnsWithPapers;
  for (size_t turn = 1; turn <= Data().GameData.size(); ++turn) {
    const TurnDataSO* content = Data().GameData[turn - 1];
    ASSERT_NE(content, nullptr);
    const std::string expected = "newspaper.turn" + TwoDigits(turn);
    for (const SerializedBaseData* item : content->TurnData) {
      if (const auto* mission = dynamic_cast<const MissionDataSO*>(item)) {
        const auto* papers = mission->PreviousMissionNewspaper.As<NewspaperSO>();
        const auto* financial = mission->FinancialMissionNewspaper.As<NewspaperFinancialSO>();
        ASSERT_NE(papers, nullptr) << mission->Id();
        ASSERT_NE(financial, nullptr) << mission->Id();
        EXPECT_EQ(papers->Id(), expected) << mission->Id();
        EXPECT_EQ(financial->Id(), "newspaper.financial." + TwoDigits(turn)) << mission->Id();
      }
      if (const auto* papers = dynamic_cast<const NewspaperSO*>(item)) {
        EXPECT_EQ(papers->Id(), expected) << "turn " << turn;
        turnsWithPapers.insert(turn);
      }
    }
  }
  EXPECT_EQ(turnsWithPapers, (std::set<size_t>{2, 5, 9}));
}

// Validation only asks for texts that are not empty; a draft left in place or a number written
// with Latin digits would still load and reach the player's screen.
TEST_F(NewspapersPackTest, EveryTextIsWrittenOnceAndInPersianDigits) {
  std::vector<std::string> ids = {"newspaper.nobleman.revealed"};
  for (size_t turn = 1; turn <= 10; ++turn) ids.push_back("newspaper.turn" + TwoDigits(turn));
  constexpr std::array kParties = {PartyType::Reformist, PartyType::Independent,
                                   PartyType::Principlist};
  constexpr std::array kPerformances = {NewspaperPerformance::Excellent,
                                        NewspaperPerformance::Medium, NewspaperPerformance::Bad};
  std::vector<std::pair<std::string, std::string>> texts;  // where, text
  for (const std::string& id : ids) {
    const auto* papers = Game.Assets().Find<NewspaperSO>(id);
    ASSERT_NE(papers, nullptr) << id;
    for (PartyType party : kParties)
      for (NewspaperPerformance performance : kPerformances) {
        const std::string where = id + " " + std::to_string(static_cast<int>(party)) + "/" +
                                  std::to_string(static_cast<int>(performance));
        texts.emplace_back(where + " reformist", papers->GetReformistNews(party, performance));
        texts.emplace_back(where + " independent", papers->GetIndependentNews(party, performance));
        texts.emplace_back(where + " principlist", papers->GetPrinciplistNews(party, performance));
      }
  }
  for (size_t turn = 1; turn <= 10; ++turn) {
    const std::string id = "newspaper.financial." + TwoDigits(turn);
    const auto* financial = Game.Assets().Find<NewspaperFinancialSO>(id);
    ASSERT_NE(financial, nullptr) << id;
    texts.emplace_back(id + " first", financial->Reformist);
    texts.emplace_back(id + " second", financial->Independent);
    texts.emplace_back(id + " third", financial->Principlist);
  }

  std::set<std::string> seen;
  for (const auto& [where, text] : texts) {
    SCOPED_TRACE(where);
    EXPECT_EQ(text.find("پیش‌نویس"), std::string::npos);
    EXPECT_EQ(text.find_first_of("0123456789"), std::string::npos);
    EXPECT_TRUE(seen.insert(text).second) << "written twice: " << text;
  }
}

}  // namespace
