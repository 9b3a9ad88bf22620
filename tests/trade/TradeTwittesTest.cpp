/*
 * Tests how a post is chosen for a trade, from a single list of rows up to the deal page. The
 * search tests call the static row search directly, the selection test adds the rows kept per
 * resource, and the validation test feeds whole JSON documents to the asset loader. The last part
 * runs DealPageManager in a scene, with a recording component in the place of the post panel.
 * Posts carry the tag of their row, so a test can tell from the text alone which row was picked,
 * whatever the random draw.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "trade/DealPageManager.h"
#include "trade/MissionFixture.h"
#include "trade/MissionScreens.h"
#include "trade/TradeTwittesSO.h"

namespace {

using namespace testing_support;

// Rows whose posts say which row they belong to: "<tag> <n>".
TradeTwitte Row(float value, const std::string& tag, int posts = 1) {
  // With posts = 0 the row keeps its threshold but has nothing to draw, which the tests for
  // missing posts rely on.
  TradeTwitte row;
  row.AVValue = value;
  for (int i = 0; i < posts; ++i)
    row.Twiites.push_back({"writer", "title", tag + " " + std::to_string(i)});
  return row;
}

// The row a post came from; empty for none.
std::string RowOf(const std::optional<TwitteData>& post) {
  // No row in these tests has an empty tag, so an empty result can't be mistaken for a real row.
  if (!post) return {};
  // Cuts at the last space, since tags hold spaces themselves: "oil bad 0" gives "oil bad".
  return post->TwitteText.substr(0, post->TwitteText.rfind(' '));
}

TEST(TradeTwitteSearchTest, TheLastRowWhoseThresholdIsReachedIsChosenAndTheFirstBelowAll) {
  // The thresholds rise, as the search expects. A worth of 5 reaches -10 and 0 but not 10, so the
  // later of the two reached rows, "0", is taken.
  std::vector<TradeTwitte> rows = {Row(-10, "-10"), Row(0, "0"), Row(10, "10")};
  struct Case {
    float Worth;
    const char* Row;
  };
  // The cases sit on the edges: a worth equal to a threshold reaches it, -0.01 falls just short of
  // 0 and drops back to "-10", and -20 reaches no row and still gets the first one instead of
  // none.
  for (const Case& c : {Case{5, "0"}, Case{-20, "-10"}, Case{0, "0"}, Case{-10, "-10"},
                        Case{10, "10"}, Case{1e6f, "10"}, Case{-0.01f, "-10"}}) {
    SCOPED_TRACE(c.Worth);
    // Each row here has one post, so the seed has no bearing on the expected row.
    engine::Random random(3);
    EXPECT_EQ(RowOf(TradeTwittesSO::SearchOnTradeTwitteList(rows, c.Worth, random)), c.Row);
  }
}

TEST(TradeTwitteSearchTest, EveryPostOfTheChosenRowIsDrawnAndNoOther) {
  // The neighbours have posts too, so a draw that strayed into another row would add a "low" or
  // "high" text to the set.
  std::vector<TradeTwitte> rows = {Row(-10, "low", 2), Row(0, "even", 3), Row(10, "high", 2)};
  engine::Random random(11);
  std::set<std::string> seen;
  // With three posts to draw from, 300 draws leave practically no chance of missing one, and the
  // fixed seed makes the run repeatable. The result is dereferenced unchecked because the "even"
  // row has posts.
  for (int i = 0; i < 300; ++i)
    seen.insert(TradeTwittesSO::SearchOnTradeTwitteList(rows, 5, random)->TwitteText);
  EXPECT_EQ(seen, (std::set<std::string>{"even 0", "even 1", "even 2"}));
}

TEST(TradeTwitteSearchTest, RowsWithoutPostsGiveNoneAndSayWhichRows) {
  // The row with the highest threshold is the empty one. A worth of 5 picks it and yields none;
  // the search does not step back to "low", which does have a post.
  std::vector<TradeTwitte> rows = {Row(-10, "low"), Row(0, "even", 0)};
  engine::Random random(1);
  EXPECT_EQ(TradeTwittesSO::SearchOnTradeTwitteList({}, 0, random), std::nullopt);
  EXPECT_EQ(TradeTwittesSO::SearchOnTradeTwitteList(rows, 5, random), std::nullopt);
  // The same list still answers for a worth that lands on a row with posts: -5 reaches -10 but not
  // 0.
  EXPECT_EQ(RowOf(TradeTwittesSO::SearchOnTradeTwitteList(rows, -5, random)), "low");

  // This table has no general rows and an Oil exception without rows, so both paths of the
  // selection end without a post.
  TradeTwittesSO table;
  ExceptionTwitte oil;
  oil._ResourceType = ResourceType::Oil;
  table.ExceptionTradeTwittes = {oil};
  // The sink is set up before the two selections whose warnings are checked below.
  engine::CaptureLogSink log;
  EXPECT_EQ(table.SelectTwitteBasedOnAV(0, {Line(ResourceType::Wheat, 1)}, random), std::nullopt);
  // An exception without rows still claims its resource: the warning names Oil, not the general
  // rows.
  EXPECT_EQ(table.SelectTwitteBasedOnAV(0, {Line(ResourceType::Oil, 1)}, random), std::nullopt);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "the general rows hold no post"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "the rows of Oil hold no post"));
}

TEST(TradeTwitteSelectionTest, AnExceptionOfAResourceTheTradeMovesWinsOverTheGeneralRows) {
  TradeTwittesSO table;
  table.TradeTwittes = {Row(-10, "general low"), Row(0, "general even")};
  ExceptionTwitte saffron{ResourceType::Saffron, {Row(-10, "saffron low"), Row(0, "saffron")}};
  ExceptionTwitte oil{ResourceType::Oil, {Row(-10, "oil low"), Row(0, "oil")}};
  // Oil stands before Saffron here, and the case with both resources depends on that order.
  table.ExceptionTradeTwittes = {oil, saffron};
  struct Case {
    const char* Name;
    // The lines decide which list is searched and the worth then decides the row in it, so a case
    // needs both.
    OfferLines Lines;
    float Worth;
    const char* Row;
  };
  const Case cases[] = {
      {"oil among the lines", {Line(ResourceType::Wheat, 5), Line(ResourceType::Oil, 2)}, 5, "oil"},
      {"its own rows are searched by worth", {Line(ResourceType::Oil, 2)}, -20, "oil low"},
      // Exceptions are tried in their order, whichever line comes first.
      {"the first listed exception",
       {Line(ResourceType::Saffron, 1), Line(ResourceType::Oil, 1)},
       5,
       "oil"},
      {"a later exception", {Line(ResourceType::Saffron, 1)}, 5, "saffron"},
      {"no exception for the resource", {Line(ResourceType::Car, 1)}, 5, "general even"},
      {"no lines", {}, -20, "general low"},
  };
  // Each row used here has a single post, so the tag can be compared without regard to the draw.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    engine::Random random(5);
    EXPECT_EQ(RowOf(table.SelectTwitteBasedOnAV(c.Worth, c.Lines, random)), c.Row);
  }
}

// --- validation ------------------------------------------------------------------------------

TEST(TradeTwitteValidationTest, ATableThatWouldHideOrLackPostsIsAContentFault) {
  const char* post = R"({"TwitteWriter": "w", "WriterTitle": "t", "TwitteText": "x"})";
  // These three helpers nest: rows go into a table or an exception, and exceptions go into a
  // table. Values are passed as text and placed in the JSON unchanged, so a case shows the very
  // thresholds the loader reads.
  auto row = [&](const char* value, bool withPost = true) {
    return std::string(R"({"AVValue": )") + value + R"(, "Twiites": [)" + (withPost ? post : "") +
           "]}";
  };
  auto table = [&](const std::string& general, const std::string& exceptions = "") {
    return R"({"assets": [{"type": "TradeTwittesSO", "id": "fx.tweets", "TradeTwittes": [)" +
           general + R"(], "ExceptionTradeTwittes": [)" + exceptions + "]}]}";
  };
  auto exception = [&](const char* type, const std::string& rows) {
    return std::string(R"({"_ResourceType": ")") + type + R"(", "TradeTwittes": [)" + rows + "]}";
  };
  // Path is compared in full and Reason as a part of the message, so the wording around it may
  // change but the reported place may not.
  struct Case {
    const char* Name;
    std::string Document;
    const char* Path;
    const char* Reason;
  };
  // Each document breaks one rule and is otherwise valid. In "a row below the one before it" the
  // thresholds are -1, 1, 0, and the fault is put on index 2, the row that falls, not on the one
  // before it.
  const Case cases[] = {
      {"a row without posts", table(row("-1") + "," + row("0", false)),
       "$.assets[0].TradeTwittes[1].Twiites", "at least one post"},
      {"no general rows", table(""), "$.assets[0].TradeTwittes", "at least one row"},
      {"a row below the one before it", table(row("-1") + "," + row("1") + "," + row("0")),
       "$.assets[0].TradeTwittes[2].AVValue", "rows must rise"},
      {"two rows at one threshold", table(row("0") + "," + row("0")),
       "$.assets[0].TradeTwittes[1].AVValue", "rows must rise"},
      {"an exception without rows", table(row("0"), exception("Oil", "")),
       "$.assets[0].ExceptionTradeTwittes[0].TradeTwittes", "at least one row"},
      {"an exception row without posts", table(row("0"), exception("Oil", row("0", false))),
       "$.assets[0].ExceptionTradeTwittes[0].TradeTwittes[0].Twiites", "at least one post"},
      {"exception rows out of order",
       table(row("0"), exception("Oil", row("0.5") + "," + row("-0.5"))),
       "$.assets[0].ExceptionTradeTwittes[0].TradeTwittes[1].AVValue", "rows must rise"},
      {"a second exception for a resource",
       table(row("0"), exception("Oil", row("0")) + "," + exception("Oil", row("0"))),
       "$.assets[0].ExceptionTradeTwittes[1]._ResourceType", "Oil already has its rows at 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new engine per case, since the documents all use the id "fx.tweets" and must not meet one
    // another.
    engine::Engine game;
    game.Types().RegisterAsset<TradeTwittesSO>();
    // Stays empty if loading does not throw, and the size check below then fails the case.
    std::vector<engine::ContentError> faults;
    try {
      game.Assets().LoadDocument("trade/tweets.json", engine::Json::parse(c.Document));
    } catch (const engine::ContentLoadError& error) {
      faults = error.Errors();
    }
    // Must stop the test on a mismatch, because the lines below index the first fault.
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].File, "trade/tweets.json");
    EXPECT_EQ(faults[0].Path, c.Path);
    EXPECT_NE(faults[0].Reason.find(c.Reason), std::string::npos) << faults[0].Reason;
  }

  // The counterpart of the faults: rising rows load, and an Oil row at 0 beside a general row at 0
  // is no duplicate, as thresholds are compared within one list.
  engine::Engine game;
  game.Types().RegisterAsset<TradeTwittesSO>();
  EXPECT_NO_THROW(game.Assets().LoadDocument(
      "trade/tweets.json",
      engine::Json::parse(table(row("-1") + "," + row("0"), exception("Oil", row("0"))))));
}

// --- the deal page ---------------------------------------------------------------------------

class RecordingTwitter : public engine::Component, public ITwitterManager {
  TOLVARIS_COMPONENT(RecordingTwitter)
 public:
  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
  }
  // Keeps the text alone, in the order of the requests, so a test can check both how many posts
  // were made and which.
  void RequestTwitte(const TwitteData& twitte) override { Posts.push_back(twitte.TwitteText); }
  std::vector<std::string> Posts;
};

// Sets up a mission with Turkey as the partner and a deal page whose table has known rows.
// Mission, Twitter and Page are plain pointers to objects reached through Game.
class DealPageTwitteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Game.Locator->ConsultantDealHelperData.Set(&ThreeRowConsultant(Game));
    Mission = MakeMission(Game, LoadFixtureMission(Game));
    Mission->Enter();
    Mission->SetCurrentCountryResource(Country::Turkey);
    engine::Scene& scene = Game.GetEngine().GetScene();
    // The scene's own post panel would answer otherwise.
    if (engine::GameObject* panel = scene.FindByPath("Canvas/Trade Tweet"))
      scene.DestroyImmediate(*panel);
    // Added after the scene's own panel is gone, so that the page's requests end up here.
    Twitter = scene.CreateObject("Recording Twitter").AddComponent<RecordingTwitter>();
    Page = scene.CreateObject("Deal Page").AddComponent<DealPageManager>();
    // Rows at the consultant's three grades, and rows of their own for Oil.
    auto& twittes = Game.GetEngine().Assets().Add<TradeTwittesSO>("fx.tweets");
    twittes.TradeTwittes = {Row(-0.5f, "bad"), Row(0, "even"), Row(0.5f, "good")};
    // Oil has no middle row: any worth below 0.5 gives "oil bad", even one that the general rows
    // would call "even".
    twittes.ExceptionTradeTwittes = {
        {ResourceType::Oil, {Row(-0.5f, "oil bad"), Row(0.5f, "oil good")}}};
    Page->Twittes = &twittes;
  }
  // Makes the mission the entered one or leaves none entered. AcceptDeal does its work in an
  // entered mission, so a test has to call this first.
  void Run(bool running) { Game.Turns->EnteredMission = running ? Mission : nullptr; }

  GameFixture Game;
  MissionIO* Mission = nullptr;
  RecordingTwitter* Twitter = nullptr;
  DealPageManager* Page = nullptr;
};

TEST_F(DealPageTwitteTest, AnAcceptedDealSendsTheCargoAndPostsAboutTheTradeByItsWorth) {
  Run(true);
  // The player's prices: Saffron sells at 90, Oil at 50; Wheat is bought at 12.
  struct Case {
    const char* Name;
    OfferLines Given;
    float Worth;
    const char* Row;
  };
  const Case cases[] = {
      {"an even trade", {Line(ResourceType::Saffron, 4)}, 0.0f, "even"},
      {"half lost", {Line(ResourceType::Saffron, 8)}, -0.5f, "bad"},
      {"twice received", {Line(ResourceType::Saffron, 2)}, 1.0f, "good"},
      {"a gift counts as the best", {}, 0.0f, "good"},
      // 360 received for 350 given: an even trade, but Oil has rows of its own.
      {"oil given", {Line(ResourceType::Oil, 7)}, 10.0f / 350.0f, "oil bad"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The cases share one mission and one recorder. Posts are cleared here, while trades pile up
    // in the history, so the latest one is read from its end.
    Twitter->Posts.clear();
    Mission->ApplyTrade({Line(ResourceType::Wheat, 30, Country::Turkey)}, c.Given);
    // A gift has nothing given to divide by, so its worth is not compared; its row is.
    if (!c.Given.empty()) {
      EXPECT_FLOAT_EQ(DealPageManager::SettledTradeWorth(Mission->DealHistoryList.back()), c.Worth);
    }
    Page->AcceptDeal();
    ASSERT_EQ(Twitter->Posts.size(), 1u);
    // Each row was built with one post, numbered 0.
    EXPECT_EQ(Twitter->Posts[0], std::string(c.Row) + " 0");
  }
  EXPECT_TRUE(Mission->CurrentDealerCountry->_DealCargoSendAlarm);
}

TEST_F(DealPageTwitteTest, NothingIsPostedWithoutAMissionATradeOrATable) {
  // A trade is in the history already, so the missing entered mission is what holds back both the
  // cargo and the post.
  Mission->ApplyTrade({Line(ResourceType::Wheat, 30, Country::Turkey)},
                      {Line(ResourceType::Saffron, 4)});
  Run(false);
  Page->AcceptDeal();
  EXPECT_FALSE(Mission->CurrentDealerCountry->_DealCargoSendAlarm);

  Run(true);
  // With a mission but no trade left to talk about, the cargo is still sent and just the post is
  // left out.
  Mission->DealHistoryList.clear();
  Page->AcceptDeal();
  EXPECT_TRUE(Mission->CurrentDealerCountry->_DealCargoSendAlarm);

  // Puts a trade back, so that the missing table is the one reason left for staying silent.
  Mission->ApplyTrade({Line(ResourceType::Wheat, 30, Country::Turkey)},
                      {Line(ResourceType::Saffron, 4)});
  Page->Twittes = nullptr;
  Page->AcceptDeal();
  // Checked once at the end, as the recorder is never cleared here: a post from any of the three
  // calls would show.
  EXPECT_TRUE(Twitter->Posts.empty());
}

}  // namespace
