// The leaderboard panel's screen, the event pages and the custom events manager as authored in
// the game scene: every field their components read is bound to an object of the screen or
// holds its authored text, and the lists the player picks from are the ones the server knows.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Reflection.h"
#include "engine/ui/Controls.h"
#include "online/CustomEventManager.h"
#include "online/LeaderboardManager.h"
#include "online/protocol/ServerProtocol.h"
#include "support/GameFixture.h"
#include "ui/ScoreItemUI.h"

namespace {
using testing_support::GameFixture;
using testing_support::ScreenKind;

// The fields of a component that are unbound or empty, by name; `mayBeEmpty` are the ones
// that start empty on purpose (state in memory, addresses from the settings, blank warnings).
template <class T>
std::vector<std::string> UnsetFields(const T& component, const std::set<std::string>& mayBeEmpty) {
  std::vector<std::string> unset;
  for (const engine::FieldInfo& field : component.GetTypeInfo().Fields) {
    if (mayBeEmpty.contains(field.Name)) continue;
    const engine::Json value = field.Write(&component);
    bool empty = value.is_null() || (value.is_string() && value.get<std::string>().empty()) ||
                 (value.is_array() && value.empty());
    if (value.is_array())
      for (const auto& entry : value) empty = empty || entry.is_null();
    if (empty) unset.push_back(field.Name);
  }
  return unset;
}

// Every object a field refers to lies inside `root` (a path from the scene root).
template <class T>
std::vector<std::string> FieldsOutside(const T& component, const std::string& root) {
  std::vector<std::string> outside;
  auto inside = [&](const engine::Json& entry) {
    if (!entry.is_string()) return true;
    const std::string path = entry.get<std::string>();
    return path.rfind("Canvas/", 0) != 0 || path == root || path.rfind(root + "/", 0) == 0;
  };
  for (const engine::FieldInfo& field : component.GetTypeInfo().Fields) {
    const engine::Json value = field.Write(&component);
    bool ok = value.is_array() ? std::all_of(value.begin(), value.end(), inside) : inside(value);
    if (!ok) outside.push_back(field.Name);
  }
  return outside;
}

class LeaderboardScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Panel = Game.ScreenOf<LeaderboardManager>();
    ASSERT_NE(Panel, nullptr) << "the scene has no leaderboard panel";
  }
  GameFixture Game{ScreenKind::RealScreens};
  LeaderboardManager* Panel = nullptr;
};

TEST_F(LeaderboardScreenTest, EveryFieldOfThePanelIsBoundInsideItOrAuthored) {
  const std::set<std::string> mayBeEmpty = {
      "LocalTestURL",     "WebURL",          "UrlBase",
      "RulesPageAddress", "Warning_Default", "Warning_PhoneActivationDefaultWarning",
      "bLocalTest"};
  EXPECT_EQ(UnsetFields(*Panel, mayBeEmpty), std::vector<std::string>{});
  EXPECT_EQ(FieldsOutside(*Panel, Panel->GetGameObject().Path()), std::vector<std::string>{});
  EXPECT_FALSE(Panel->GetGameObject().ActiveSelf()) << "the panel waits to be opened";
}

TEST_F(LeaderboardScreenTest, TheEventPagesAndTheEventsManagerAreBoundAndAuthored) {
  auto* intro = Game.ScreenOf<EventPageOnLeaderboard>();
  auto* office = Game.ScreenOf<EventPageOnOffice>();
  auto* events = Game.ScreenOf<CustomEventManager>();
  ASSERT_NE(intro, nullptr);
  ASSERT_NE(office, nullptr);
  ASSERT_NE(events, nullptr);
  EXPECT_EQ(UnsetFields(*intro, {}), std::vector<std::string>{});
  EXPECT_EQ(FieldsOutside(*intro, Panel->CustomEventIntroductionPage->Path()),
            std::vector<std::string>{});
  EXPECT_EQ(Panel->CustomEventIntroductionPage.Get(), &intro->GetGameObject());
  EXPECT_EQ(UnsetFields(*office, {}), std::vector<std::string>{});
  EXPECT_EQ(FieldsOutside(*office, office->GetGameObject().Path()), std::vector<std::string>{});
  EXPECT_EQ(UnsetFields(*events, {"LocalTestURL", "WebURL", "UrlBase", "bLocalTest"}),
            std::vector<std::string>{});
}

TEST_F(LeaderboardScreenTest, TheFormAndTheFiltersOfferWhatTheServerKnows) {
  std::vector<std::string> everyProvince = {std::string(protocol::kAllProvinces)};
  everyProvince.insert(everyProvince.end(), protocol::Provinces().begin(),
                       protocol::Provinces().end());
  struct Case {
    const char* Name;
    engine::UIDropdown* Field;
    std::vector<std::string> Options;
  };
  for (const Case& c :
       {Case{"the form's province", Panel->StateField.Get(), protocol::Provinces()},
        Case{"the filter's province", Panel->Leaderboard_Filter_State.Get(), everyProvince},
        Case{"the form's gender", Panel->GenderField.Get(), {"مرد", "زن"}},
        Case{"the filter's gender (0 all, 1 male, 2 female)",
             Panel->Leaderboard_Filter_Gender.Get(),
             {"همه", Panel->MaleInPersian, Panel->FemaleInPersian}}}) {
    SCOPED_TRACE(c.Name);
    ASSERT_NE(c.Field, nullptr);
    EXPECT_EQ(c.Field->Options, c.Options);
    EXPECT_EQ(c.Field->Value, 0);
  }
  // The turn filter's index is the turn: the ten turns, then the final result.
  ASSERT_NE(Panel->Leaderboard_Filter_Turn.Get(), nullptr);
  const auto& turns = Panel->Leaderboard_Filter_Turn->Options;
  ASSERT_EQ(turns.size(), static_cast<size_t>(protocol::kFinalTurn + 1));
  EXPECT_EQ(turns.back(), "نتیجه‌ی نهایی");
  EXPECT_EQ(std::set<std::string>(turns.begin(), turns.end()).size(), turns.size());
}

TEST_F(LeaderboardScreenTest, RowsDigitsAndUnitWordsAreReadyForTheLogic) {
  EXPECT_EQ(Panel->PersianDigits,
            (std::vector<std::string>{"۰", "۱", "۲", "۳", "۴", "۵", "۶", "۷", "۸", "۹"}));
  ASSERT_EQ(Panel->BestThreeScoresUIItems.size(), 3u);
  ASSERT_EQ(Panel->BestThreeScoresUIItems_CustomEvent.size(), 3u);
  // A ranking fills list row i for place i + 1 from the fourth place on: the list has a row
  // for every place the server sends beyond the podium, and the two lists match.
  EXPECT_GE(Panel->OtherScoresUIItems.size(), 50u);
  EXPECT_EQ(Panel->OtherScoresUIItems.size(), Panel->OtherScoresUIItems_CustomEvent.size());
  std::set<const ScoreItemUI*> distinct;
  for (const auto* list :
       {&Panel->BestThreeScoresUIItems, &Panel->OtherScoresUIItems,
        &Panel->BestThreeScoresUIItems_CustomEvent, &Panel->OtherScoresUIItems_CustomEvent})
    for (const auto& row : *list) {
      distinct.insert(row.Get());
      ASSERT_NE(row.Get(), nullptr);
      EXPECT_FALSE(row->GetGameObject().ActiveSelf())
          << row->GetGameObject().Path() << " shows before any ranking arrived";
      for (auto* text : {row->Rank.Get(), row->Username.Get(), row->Gender.Get(), row->State.Get(),
                         row->Score.Get()})
        EXPECT_NE(text, nullptr) << row->GetGameObject().Path();
    }
  EXPECT_EQ(distinct.size(), 6 + 2 * Panel->OtherScoresUIItems.size()) << "a row is listed twice";
  auto* events = Game.ScreenOf<CustomEventManager>();
  ASSERT_NE(events, nullptr);
  EXPECT_EQ(events->DayInPersian, "روز");
  EXPECT_EQ(events->HourInPersian, "ساعت");
  EXPECT_EQ(events->MinutesInPersian, "دقیقه");
}

}  // namespace
