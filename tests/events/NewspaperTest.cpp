/*
 * Checks which text each of the three papers prints and how the newspaper screen is entered and
 * left. The test newspapers carry texts that spell out their own position, so a wrong lookup shows
 * in the failure message. The screen is shown directly, by the turn stream, from the office during
 * a mission, or ahead of the nobleman's revelation. The stream offers a confirm button, the office
 * an exit and two tabs, and the tests count the raises of both ways out. The last test measures
 * long articles against their page bodies.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "engine/Scene.h"
#include "engine/ui/Controls.h"
#include "engine/ui/RectTransform.h"
#include "events/NewspaperUI.h"
#include "events/NoblemanSO.h"
#include "support/GameFixture.h"
#include "trade/MissionFixture.h"

namespace {

using namespace testing_support;

// These names are also path segments of the pages in the scene, so they must be spelled as the
// objects are.
const std::array<const char*, 3> kPapers = {"Reformist", "Independent", "Principlist"};

// A newspaper whose every text names where it sits: "Principlist.Bad.Reformist" is what the
// reformist paper writes of a principlist player after a bad turn.
const NewspaperSO* NamedTexts(GameFixture& game, const std::string& id,
                              const std::string& mark = "") {
  auto& paper = game.GetEngine().Assets().Add<NewspaperSO>(id);
  // Runs over the numeric values 0 to 2, which must match both the enum and the order of its name
  // table, since the name written into the text comes from the same number.
  for (int party = 0; party < 3; ++party) {
    // The asset is filled through its own lookup, so a text lands wherever the lookup points for
    // that party, whatever the order of the fields. The lookup returns const, but the asset just
    // added is not, which makes the cast legitimate.
    auto& block = const_cast<NewspaperBasedOnPerformance&>(
        *paper.GetProperNewspaper(static_cast<PartyType>(party)));
    for (int performance = 0; performance < 3; ++performance) {
      auto& texts = const_cast<NewspaperBasedOnParty&>(*NewspaperSO::GetProperNewspaperParty(
          block, static_cast<NewspaperPerformance>(performance)));
      // With the mark "mission:", party Principlist and performance Bad the stem is
      // "mission:Principlist.Bad.", to which each column adds its own name. The mark tells two
      // newspapers apart that are read for the same player.
      const std::string stem = mark + std::string(kPartyTypeNames[party]) + "." +
                               std::string(kNewspaperPerformanceNames[performance]) + ".";
      texts.Reformist = stem + "Reformist";
      texts.Independent = stem + "Independent";
      texts.Principlist = stem + "Principlist";
    }
  }
  return &paper;
}

// A plain helper rather than a test fixture, built inside each test. It holds a game with the real
// screens and counts how often each of the two ways out is raised.
class NewspaperScene {
 public:
  static constexpr const char* kRoot = "Canvas/Newspaper";
  static constexpr const char* kConfirm = "Canvas/Newspaper/Confirm";
  static constexpr const char* kExit = "Canvas/Newspaper/Exit";
  static constexpr const char* kPolitical = "Canvas/Newspaper/Tabs/Political";
  static constexpr const char* kFinancial = "Canvas/Newspaper/Tabs/Financial";

  NewspaperScene() : Game(ScreenKind::RealScreens) {
    // The handlers keep a pointer to this object, so it must stay where it was built for as long
    // as the subscriptions last.
    Listening += Game.Channel("RequestForExitNewspaper").OnRaise.Add([this] { ++Confirms; });
    Listening += Game.Channel("BackButton").OnRaise.Add([this] { ++Exits; });
  }
  NewspaperUI& Screen() { return *Game.GetEngine().GetScene().FindObjectOfType<NewspaperUI>(true); }
  // Reformist, independent, principlist: Titles and Expected use the same order, so the arrays can
  // be compared whole.
  std::array<std::string, 3> Texts() {
    return {Screen().ReformistText->Text, Screen().IndependentText->Text,
            Screen().PrinciplistText->Text};
  }
  std::array<std::string, 3> Titles() {
    return {Screen().ReformistTitle->Text, Screen().IndependentTitle->Text,
            Screen().PrinciplistTitle->Text};
  }
  static std::array<std::string, 3> Expected(const std::string& stem) {
    return {stem + "Reformist", stem + "Independent", stem + "Principlist"};
  }
  engine::UIButton& Tab(const char* path) {
    return *Game.GetEngine().GetScene().FindByPath(path)->GetComponent<engine::UIButton>();
  }
  const std::string& TabSprite(const char* path) {
    return Game.GetEngine().GetScene().FindByPath(path)->GetComponent<engine::UIImage>()->Sprite;
  }

  GameFixture Game;
  int Confirms = 0;
  int Exits = 0;
  // Declared last and therefore destroyed first: the subscriptions end while the game, with its
  // channels, and the counters still exist.
  engine::Subscriptions Listening;
};

// Three of the nine combinations, chosen so that every party and every performance occurs once.
// The titles belong to the papers and must not change with the player.
TEST(NewspaperTest, EachPaperWritesByThePlayersPartyAndPerformance) {
  NewspaperScene scene;
  const NewspaperSO* paper = NamedTexts(scene.Game, "fx.paper");
  struct Case {
    PartyType Party;
    NewspaperPerformance Performance;
    const char* Stem;
  };
  for (const Case& c :
       {Case{PartyType::Principlist, NewspaperPerformance::Bad, "Principlist.Bad."},
        Case{PartyType::Reformist, NewspaperPerformance::Excellent, "Reformist.Excellent."},
        Case{PartyType::Independent, NewspaperPerformance::Medium, "Independent.Medium."}}) {
    SCOPED_TRACE(c.Stem);
    scene.Game.Player->PlayerParty = c.Party;
    scene.Game.Player->PlayerCurrentNewspaperPerformance = c.Performance;
    scene.Screen().ShowNewspaper(false, paper);
    EXPECT_EQ(scene.Texts(), NewspaperScene::Expected(c.Stem));
    EXPECT_EQ(scene.Titles(),
              (std::array<std::string, 3>{"افق تازه", "راه میانه", "سنگر ارزش‌ها"}));
  }
  // Without a newspaper of its own the screen keeps the one it showed last.
  scene.Game.Player->PlayerParty = PartyType::Reformist;
  // The last case left the performance at Medium and just the party has changed since, so this
  // text shows that the kept newspaper is read again for the player as he is now.
  scene.Screen().ShowNewspaper(false, nullptr);
  EXPECT_EQ(scene.Texts(), NewspaperScene::Expected("Reformist.Medium."));
}

// From the stream on a fresh save: the party and performance stored by default, the confirm
// button and no tabs; the office's exit does nothing and the confirm leaves once.
TEST(NewspaperTest, InTheStreamAFreshSaveReadsIndependentMediumAndOnlyTheConfirmLeaves) {
  // The player's party and performance are deliberately not set here, since the defaults are what
  // is tested.
  NewspaperScene scene;
  EXPECT_EQ(scene.Game.Player->PlayerParty, PartyType::Independent);
  EXPECT_EQ(scene.Game.Player->PlayerCurrentNewspaperPerformance, NewspaperPerformance::Medium);
  scene.Game.Save->SavePlayerPassedCongressLoop(true);
  scene.Game.LoadTurn(scene.Game.MakeGame({{NamedTexts(scene.Game, "fx.paper")}}), 0);
  ASSERT_TRUE(scene.Game.WaitFor([&] { return scene.Game.ShowingPath(NewspaperScene::kRoot); }, 2));
  scene.Game.Frames(60);
  EXPECT_EQ(scene.Texts(), NewspaperScene::Expected("Independent.Medium."));
  EXPECT_TRUE(scene.Game.ShowingPath(NewspaperScene::kConfirm));
  EXPECT_FALSE(scene.Game.ShowingPath(NewspaperScene::kPolitical));
  EXPECT_FALSE(scene.Game.ShowingPath(NewspaperScene::kFinancial));
  EXPECT_FALSE(scene.Game.ShowingPath(NewspaperScene::kExit));
  EXPECT_FALSE(scene.Screen().OpenedFromOfficeMenu);

  // The exit button is hidden, so it cannot be tapped; its handler is called directly to show that
  // it refuses by itself.
  scene.Screen().Button_Exit();
  scene.Game.Frames(30);
  EXPECT_EQ(scene.Exits, 0);
  EXPECT_TRUE(scene.Game.ShowingPath(NewspaperScene::kRoot));

  ASSERT_TRUE(scene.Game.Tap(NewspaperScene::kConfirm));
  // A second press while the screen is leaving must not raise again. The count is checked at once
  // and once more after the screen has gone, to catch a late raise.
  scene.Game.Tap(NewspaperScene::kConfirm);
  EXPECT_EQ(scene.Confirms, 1);
  ASSERT_TRUE(
      scene.Game.WaitFor([&] { return !scene.Game.ShowingPath(NewspaperScene::kRoot); }, 2));
  EXPECT_EQ(scene.Confirms, 1);
}

// From the office's page button during a mission: the mission's political newspaper with its two
// tabs, the financial one and back, then the exit home to the office.
TEST(NewspaperTest, FromTheOfficeTheTabsSwitchBetweenTheMissionsPapersAndTheExitGoesHome) {
  NewspaperScene scene;
  GameFixture& game = scene.Game;
  // The fixture hands its mission out as const, but the test has to give it newspapers of its own.
  auto* data = const_cast<MissionDataSO*>(LoadFixtureMission(game));
  data->PreviousMissionNewspaper.Set(NamedTexts(game, "fx.paper.mission", "mission:"));
  // A financial newspaper has one text per paper, independent of the player's party and
  // performance.
  auto& financial = game.GetEngine().Assets().Add<NewspaperFinancialSO>("fx.paper.financial");
  financial.Reformist = "بازار آرام است.";
  financial.Independent = "نرخ ارز ثابت ماند.";
  financial.Principlist = "تولید ملی رونق گرفت.";
  data->FinancialMissionNewspaper.Set(&financial);
  // A newspaper of the stream shown before, which the office must not show again.
  game.Player->PlayerParty = PartyType::Principlist;
  game.Player->PlayerCurrentNewspaperPerformance = NewspaperPerformance::Bad;
  // Puts a text marked "stream:" on the screen first. Should the office fall back to the last
  // newspaper, that mark would appear where "mission:" is expected.
  scene.Screen().ShowNewspaper(false, NamedTexts(game, "fx.paper.stream", "stream:"));

  MissionIO* mission = MakeMission(game, data);
  // The mission is entered by hand instead of through a loaded turn: it is set as the entered one
  // first and announced on the channel afterwards.
  game.Turns->EnteredMission = mission;
  game.ChannelOf<MissionIOChannelSO>("MissionIOStart").RiseEvent(mission);
  game.Settle();
  ASSERT_TRUE(game.Tap("Canvas/Office/Page Dock/Newspaper Button"));
  ASSERT_TRUE(game.WaitFor([&] { return game.ShowingPath(NewspaperScene::kRoot); }, 2));
  game.Frames(60);

  // Principlist and Bad are the values given to the player above; the mark shows that the
  // mission's newspaper was chosen.
  const auto political = NewspaperScene::Expected("mission:Principlist.Bad.");
  EXPECT_EQ(scene.Texts(), political);
  EXPECT_TRUE(scene.Screen().OpenedFromOfficeMenu);
  EXPECT_FALSE(game.ShowingPath(NewspaperScene::kConfirm));
  EXPECT_TRUE(game.ShowingPath(NewspaperScene::kExit));
  // One flag is enough for both tabs, because exactly one of them is clickable: the one not on
  // show.
  struct Tabs {
    bool PoliticalClickable;
    const char* PoliticalSprite;
    const char* FinancialSprite;
  };
  auto expectTabs = [&](Tabs tabs) {
    EXPECT_TRUE(game.ShowingPath(NewspaperScene::kPolitical));
    EXPECT_TRUE(game.ShowingPath(NewspaperScene::kFinancial));
    EXPECT_EQ(scene.Tab(NewspaperScene::kPolitical).Interactable, tabs.PoliticalClickable);
    EXPECT_EQ(scene.Tab(NewspaperScene::kFinancial).Interactable, !tabs.PoliticalClickable);
    EXPECT_EQ(scene.TabSprite(NewspaperScene::kPolitical), tabs.PoliticalSprite);
    EXPECT_EQ(scene.TabSprite(NewspaperScene::kFinancial), tabs.FinancialSprite);
  };
  expectTabs({false, "ui/tab_selected", "ui/tab"});

  // Clears away the sounds of opening the screen, so that the counts below belong to the tabs.
  game.Calls.clear();
  ASSERT_TRUE(game.Tap(NewspaperScene::kFinancial));
  EXPECT_EQ(scene.Texts(), (std::array<std::string, 3>{financial.Reformist, financial.Independent,
                                                       financial.Principlist}));
  EXPECT_EQ(scene.Titles(),
            (std::array<std::string, 3>{"ترازوی بازار", "نبض اقتصاد", "سرمایه و صنعت"}));
  expectTabs({true, "ui/tab", "ui/tab_selected"});
  // The tab on show takes no tap.
  game.Tap(NewspaperScene::kFinancial);
  // Two taps on the financial tab but one sound: the tap on the selected tab was ignored.
  EXPECT_EQ(std::count(game.Calls.begin(), game.Calls.end(),
                       "Audio:PlayFXOnShot(audio.SFX_Newspaper_SwitchButton)"),
            1);

  ASSERT_TRUE(game.Tap(NewspaperScene::kPolitical));
  EXPECT_EQ(scene.Texts(), political);
  EXPECT_EQ(scene.Titles(),
            (std::array<std::string, 3>{"افق تازه", "راه میانه", "سنگر ارزش‌ها"}));
  expectTabs({false, "ui/tab_selected", "ui/tab"});
  game.Frames(60);
  // The log was cleared after the screen had opened, so this sound comes from the switching of
  // tabs.
  EXPECT_GE(std::count(game.Calls.begin(), game.Calls.end(),
                       "Audio:PlayFXOnShot(audio.SFX_Newspaper_OpenNewspaper)"),
            1);

  // The confirm of the stream is not there to leave by; the exit goes home.
  scene.Screen().Button_Confirm();
  EXPECT_EQ(scene.Confirms, 0);
  ASSERT_TRUE(game.Tap(NewspaperScene::kExit));
  EXPECT_EQ(scene.Exits, 1);
  ASSERT_TRUE(game.WaitFor([&] { return !game.ShowingPath(NewspaperScene::kRoot); }, 2));
  // Leaving must bring the office back, not merely hide the newspaper.
  EXPECT_TRUE(game.WaitFor([&] { return game.ShowingPath("Canvas/Office"); }, 2));
}

// The nobleman's revealed affair, reported by the papers at their best for the player whatever
// the last turn was, then the performance as it was; the confirm leads on to the nobleman.
TEST(NewspaperTest, TheNoblemansNewspaperShowsTheExcellentTextsAndRestoresThePerformance) {
  // Joins two screens: the nobleman's element opens the newspaper first, with a performance
  // borrowed for the time of filling it.
  NewspaperScene scene;
  GameFixture& game = scene.Game;
  auto& nobleman = game.GetEngine().Assets().Add<NoblemanSO>("fx.nobleman");
  nobleman.ShowOnlyResult = true;
  nobleman.ResultOnly_NewsPaper = NamedTexts(game, "fx.paper.nobleman");
  // The stored acceptance is a precondition. After a refusal the revelation leaves at once and no
  // newspaper appears.
  game.Save->SaveNobleman(true);
  game.Player->PlayerParty = PartyType::Reformist;
  game.Player->PlayerCurrentNewspaperPerformance = NewspaperPerformance::Bad;
  game.Save->SavePlayerPassedCongressLoop(true);
  game.LoadTurn(game.MakeGame({{&nobleman}}), 0);
  ASSERT_TRUE(game.WaitFor([&] { return game.ShowingPath(NewspaperScene::kRoot); }, 2));
  EXPECT_EQ(scene.Texts(), NewspaperScene::Expected("Reformist.Excellent."));
  // Checked while the paper is still on screen: the player's own performance is back as soon as
  // the texts are filled, not first when the paper closes.
  EXPECT_EQ(game.Player->PlayerCurrentNewspaperPerformance, NewspaperPerformance::Bad);
  game.Frames(60);
  EXPECT_TRUE(game.ShowingPath(NewspaperScene::kConfirm));
  EXPECT_FALSE(game.ShowingPath(NewspaperScene::kPolitical));
  ASSERT_TRUE(game.Tap(NewspaperScene::kConfirm));
  EXPECT_EQ(scene.Confirms, 1);
}

// The longest text the pack gives a paper, and a lead article of four long sentences, each kept
// within its page's body: a longer one is drawn smaller, never over the page's foot.
TEST(NewspaperTest, TheLongestArticleStaysWithinItsPage) {
  // Measures instead of comparing texts: it repeats the fitting the label does and lays the text
  // out at the resulting size.
  NewspaperScene scene;
  GameFixture& game = scene.Game;
  std::string longest;
  // Length is counted in bytes, which for Persian text is more than the number of letters. Of two
  // equally long texts the first one found stays.
  auto consider = [&](const std::string& text) {
    if (text.size() > longest.size()) longest = text;
  };
  // Goes through the newspapers of the whole asset store, 3 parties × 3 performances × 3 papers =
  // 27 texts for each, so content added later is covered without a change here.
  for (const NewspaperSO* paper : game.GetEngine().Assets().FindAll<NewspaperSO>())
    for (int party = 0; party < 3; ++party)
      for (int performance = 0; performance < 3; ++performance)
        for (int column = 0; column < 3; ++column) {
          const auto p = static_cast<PartyType>(party);
          const auto n = static_cast<NewspaperPerformance>(performance);
          consider(column == 0   ? paper->GetReformistNews(p, n)
                   : column == 1 ? paper->GetIndependentNews(p, n)
                                 : paper->GetPrinciplistNews(p, n));
        }
  for (const NewspaperFinancialSO* paper :
       game.GetEngine().Assets().FindAll<NewspaperFinancialSO>())
    for (const std::string* text : {&paper->Reformist, &paper->Independent, &paper->Principlist})
      consider(*text);
  // An empty text would fit any page and make the first round of the check meaningless.
  ASSERT_FALSE(longest.empty());
  const std::string sentence =
      "کارشناسان بازار می‌گویند تصمیم‌های تجاری این هفته اثر خود را تا پایان فصل "
      "بر "
      "قیمت "
      "کالاهای "
      "اساسی و سفرهٔ خانواده‌ها خواهد گذاشت. ";
  scene.Game.Save->SavePlayerPassedCongressLoop(true);
  // A turn is played just to bring the pages on screen; its short texts are replaced below.
  game.LoadTurn(game.MakeGame({{NamedTexts(game, "fx.paper")}}), 0);
  ASSERT_TRUE(game.WaitFor([&] { return game.ShowingPath(NewspaperScene::kRoot); }, 2));
  game.Frames(60);
  for (const std::string& text : {longest, sentence + sentence + sentence + sentence}) {
    SCOPED_TRACE(text);
    for (const char* kind : kPapers) {
      SCOPED_TRACE(kind);
      const std::string path = std::string(NewspaperScene::kRoot) + "/Pages/" + kind + "/Body";
      engine::GameObject* body = game.GetEngine().GetScene().FindByPath(path);
      ASSERT_NE(body, nullptr);
      auto& label = *body->GetComponent<engine::UIText>();
      label.SetText(text);
      // Gives the scene a frame with the new text before the box is measured.
      game.Frames(1);
      engine::CanvasPlacement placement;
      ASSERT_TRUE(engine::PlaceOnCanvas(*body->GetComponent<engine::RectTransform>(), placement));
      const engine::Rect box = placement.Bounds();
      // Laid out at the size the label draws at: wholly inside its box.
      engine::TextService& fonts = game.GetEngine().Service<engine::TextService>();
      // The measurement has to use the same face as the label, since bold letters are wider and
      // break lines elsewhere.
      engine::TextRenderer& renderer = label.Bold ? fonts.Bold() : fonts.Regular();
      // Cutting off the fraction makes the box slightly smaller, never larger: a height of 300.7
      // is tested as 300.
      const int width = int(box.Width), height = int(box.Height);
      engine::TextStyle style = label.Style();
      style.Size = label.FittedSize(renderer, 1.0f, width, height);
      const engine::TextLayout layout = renderer.Layout(label.Text, style, width);
      // All three are needed. Staying at or above the minimum size alone would also hold for a
      // text that still overflows at that size.
      EXPECT_LE(layout.Height, height);
      EXPECT_LE(layout.Width, width);
      EXPECT_GE(style.Size, label.MinFontSize);
    }
  }
}

}  // namespace
