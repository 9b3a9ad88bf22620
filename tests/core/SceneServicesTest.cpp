/*
 * Tests the services that a running scene relies on: the locator that finds managers, the camera
 * fit, the player's saved state, the loading overlay and the timed hiding of objects. Most tests
 * build a GameFixture, change preferences or objects, step a number of frames and look at the
 * result. Delays are counted in frames of 1/60 s, so an expectation just before and one just after
 * a deadline pin the moment down. The first-screen tests load the real pack instead and run its
 * scene in two object orders.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "content/GamePack.h"
#include "content/GameTypes.h"
#include "core/AutoDisabler.h"
#include "core/CameraOrthographicSizeFixer.h"
#include "engine/Log.h"
#include "engine/ui/UIGraphics.h"
#include "support/GameFixture.h"

namespace {

using namespace testing_support;

TEST(GameInstanceTest, TheLocatorSurvivesAReloadAndItsGettersFindTheNewScene) {
  GameFixture game;
  // Kept as a raw pointer because the locator itself must live through the reload; the turn
  // manager below is watched through a Ref, which turns false once its target is destroyed.
  GameInstance* locator = GameInstance::Instance;
  auto startTime = locator->StartTime;
  engine::Ref<TurnManager> oldTurns(locator->GetTurnManager());
  ASSERT_TRUE(oldTurns);
  game.Frames(30);

  game.ReloadScene();

  EXPECT_EQ(GameInstance::Instance, locator);
  EXPECT_EQ(game.GetEngine().GetScene().FindObjectsOfType<GameInstance>(true).size(), 1u)
      << "the new scene's locator removed itself";
  EXPECT_EQ(locator->StartTime, startTime);
  // The getter has to notice that its earlier result is gone and search the new scene.
  TurnManager* newTurns = locator->GetTurnManager();
  EXPECT_NE(newTurns, nullptr);
  EXPECT_FALSE(oldTurns) << "the old scene's turn stream is gone";
  EXPECT_EQ(newTurns, game.GetEngine().GetScene().FindObjectOfType<TurnManager>());
  EXPECT_EQ(locator->GetSaveManager(), game.GetEngine().GetScene().FindObjectOfType<SaveManager>());
  EXPECT_NE(locator->Find<TestCongressScreen>(true), nullptr);
}

TEST(GameInstanceTest, GettersSearchActiveOnlyOrInactiveToo) {
  GameFixture game;
  // Screens start hidden: found only by the inactive-too search.
  EXPECT_EQ(game.Locator->Find<TestCongressScreen>(false), nullptr);
  EXPECT_NE(game.Locator->Find<TestCongressScreen>(true), nullptr);
  // The getter has already found this component, so a hidden one must be turned away even when it
  // is remembered.
  game.Turns->GetGameObject().SetActive(false);
  EXPECT_EQ(game.Locator->GetTurnManager(), nullptr)
      << "a hidden cached component is not handed out";
}

TEST(GameInstanceTest, StartsTheAnalyticsClientAndReportsPauseAndQuit) {
  // Created before the fixture so that it catches the warning logged while the scene starts.
  engine::CaptureLogSink log;
  GameFixture game;
  auto* analytics = game.GetEngine().GetScene().FindObjectOfType<TestAnalytics>();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "firebaseInitializing"));
  EXPECT_EQ(analytics->Initialized, 1);
  game.GetEngine().SetPaused(true);
  game.GetEngine().SetPaused(false);
  game.GetEngine().Quit();
  // The pause, the resume and the quit together account for the three reports.
  EXPECT_EQ(analytics->Closed, 3);
}

TEST(GameInstanceTest, ThePointerTestAsksTheInterfaceRaycaster) {
  GameFixture game;
  EXPECT_FALSE(game.Locator->IsPointerOverUIObject());
  // Stands in for the real interface: only points left of x = 100 count as covered, so 50 hits and
  // 500 misses.
  game.GetEngine().GetInput().InterfaceRaycaster = [](engine::Vector2 point) {
    return point.X < 100;
  };
  game.GetEngine().GetInput().PointerPosition = {50, 50};
  EXPECT_TRUE(game.Locator->IsPointerOverUIObject());
  game.GetEngine().GetInput().PointerPosition = {500, 50};
  EXPECT_FALSE(game.Locator->IsPointerOverUIObject());
}

TEST(CameraFitTest, NarrowScreensWidenTheCameraAndWideOnesKeepIt) {
  struct Case {
    int Width, Height;
    float Size;
  };
  // The size keeps a half-width of 9.6 in view but never drops below 5.4. At 1440x1080 the aspect
  // is 1.333 and 9.6 / 1.333 = 7.2; a square screen gives 9.6. At 2560x1080 the division would
  // give 4.05, so 5.4 stays.
  const Case cases[] = {
      {1440, 1080, 7.2f}, {1920, 1080, 5.4f}, {2560, 1080, 5.4f}, {1080, 1080, 9.6f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Width) + "x" + std::to_string(c.Height));
    engine::EngineConfig config;
    config.ScreenWidth = c.Width;
    config.ScreenHeight = c.Height;
    // The screen size has to be in the config before the fixture starts the scene, which is why
    // each case builds a new game.
    GameFixture game(nullptr, std::move(config));
    EXPECT_NEAR(game.Locator->GetMainCamera()->OrthographicSize, c.Size, 1e-4);
    EXPECT_NEAR(game.Locator->DefaultOrthographicSize, c.Size, 1e-4);
  }
}

class PlayerStateTest : public ::testing::Test {
 protected:
  // Three looks; the first two showing, the third hidden, as authored.
  void AddSkins() {
    game.GetEngine().GetScene().InstantiateDescription(engine::Json::parse(R"([
      {"name": "Skin0", "components": [{"type": "PlayerSkinActivator", "SkinID": 0}]},
      {"name": "Skin1", "components": [{"type": "PlayerSkinActivator", "SkinID": 1}]},
      {"name": "Skin2", "active": false, "components": [{"type": "PlayerSkinActivator", "SkinID": 2}]}
    ])"),
                                                       nullptr, "skins");
    // The skins join a scene that is already running, so the player is told to collect them again;
    // the hidden third one must be found as well.
    game.Player->FindAllSkins();
  }
  // Reads each object's own active flag, in the order of the skin ids.
  std::vector<bool> Shown() {
    std::vector<bool> shown;
    for (const char* name : {"Skin0", "Skin1", "Skin2"})
      shown.push_back(game.GetEngine().GetScene().FindByPath(name)->ActiveSelf());
    return shown;
  }
  GameFixture game;
};

TEST_F(PlayerStateTest, AFreshSaveGivesTheStartingState) {
  EXPECT_FLOAT_EQ(game.Player->Popularity, 50.0f);
  EXPECT_EQ(game.Player->PlayerParty, PartyType::Independent);
  EXPECT_EQ(game.Player->PlayerCurrentNewspaperPerformance, NewspaperPerformance::Medium);
  // -1 means that no look has been saved.
  EXPECT_EQ(game.Player->SkinID, -1);
}

TEST_F(PlayerStateTest, StartLoadsTheSavedStateAndLook) {
  // Written to the preferences before the reload, since the state is read when the new scene's
  // player starts.
  game.Prefs().SetFloat("PlayerPopularitySave_Record01", 31.5f);
  game.Prefs().SetString("PlayerParty_SaveName", "Principlist");
  game.Prefs().SetString("PlayerNewspaper_SaveName", "Bad");
  game.Prefs().SetInt("PlayerSkinIDSaveName", 2);
  game.ReloadScene();
  // The reload replaced the player, so the fixture's pointer has to be fetched again before use.
  game.Player = game.Locator->GetPlayerController();
  EXPECT_FLOAT_EQ(game.Player->Popularity, 31.5f);
  EXPECT_EQ(game.Player->PlayerParty, PartyType::Principlist);
  EXPECT_EQ(game.Player->PlayerCurrentNewspaperPerformance, NewspaperPerformance::Bad);
  EXPECT_EQ(game.Player->SkinID, 2);
}

TEST_F(PlayerStateTest, OnlyASavedLookSwitchesTheSkins) {
  AddSkins();
  ASSERT_EQ(game.Player->PlayerSkins.size(), 3u);
  game.Player->ActiveCurrentAvatar();
  EXPECT_EQ(Shown(), (std::vector<bool>{true, true, false})) << "no look saved: nothing switched";
  EXPECT_EQ(game.Player->SkinID, -1);

  // With a look saved, the one with that id is shown and the others are hidden, including the two
  // that were showing before.
  game.Save->SavePlayerSkinID(2);
  game.Player->ActiveCurrentAvatar();
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(game.Player->SkinID, 2);
}

TEST_F(PlayerStateTest, InitPopularityStoresAtOnce) {
  game.Player->InitPopularity(72.25f);
  // Read straight from the preferences, with no save call in between.
  EXPECT_FLOAT_EQ(game.Prefs().GetFloat("PlayerPopularitySave_Record01", 0), 72.25f);
}

TEST(LoadingOverlayTest, SwitchesAfterTheCoveredDelayWhichIsASecondBeforeStart) {
  GameFixture game;
  engine::GameObject& target = game.GetEngine().GetScene().CreateObject("Target");
  target.SetActive(false);
  // A second overlay whose start work has not run yet still waits a whole second.
  engine::GameObject& fresh = game.GetEngine().GetScene().CreateObject("Fresh Overlay");
  auto* early = fresh.AddComponent<LoadingManager>();
  early->LoadObjectByDelay(&target);
  // One second is 60 frames: after 59 the target is still hidden, and the next frame shows it.
  game.Frames(59);
  EXPECT_FALSE(target.ActiveSelf());
  game.Frames(1);
  EXPECT_TRUE(target.ActiveSelf());

  // The scene's overlay has started: 0.25 s, with the covering animation.
  game.Loading->UnloadObjectByDelay(&target);
  EXPECT_FALSE(game.Loading->IsLoading()) << "hiding plays no animation";
  // 0.25 s is 15 frames. The target was showing from the first part, so this hides it, and the
  // load that follows shows it again after another 15.
  game.Frames(15);
  EXPECT_FALSE(target.ActiveSelf());
  game.Loading->LoadObjectByDelay(&target);
  EXPECT_TRUE(game.Loading->IsLoading());
  EXPECT_FLOAT_EQ(game.Loading->LoadingAnimator->GetFloat("SpeedMultiplier"),
                  game.Loading->SpeedMuliplier);
  game.Frames(15);
  EXPECT_TRUE(target.ActiveSelf());
}

TEST(LoadingOverlayTest, SeveralSwitchesEachEndOnTheirOwn) {
  GameFixture game;
  engine::GameObject& first = game.GetEngine().GetScene().CreateObject("First");
  engine::GameObject& second = game.GetEngine().GetScene().CreateObject("Second");
  first.SetActive(false);
  game.Loading->LoadObjectByDelay(&first);
  // The two delays overlap: the first ends at frame 15, the second starts at frame 5 and ends at
  // frame 20. At frame 15 the second object must therefore still be showing.
  game.Frames(5);
  game.Loading->UnloadObjectByDelay(&second);
  game.Frames(10);
  EXPECT_TRUE(first.ActiveSelf());
  EXPECT_TRUE(second.ActiveSelf());
  game.Frames(5);
  EXPECT_FALSE(second.ActiveSelf());
}

// The real game scene, as authored or with the order of every list of objects reversed: the
// first screen of a new game is switched on while the loading overlay covers the screen, not
// after the overlay has uncovered the bare backdrop.
class FirstScreenTest : public ::testing::TestWithParam<bool> {
 protected:
  // Works in place and descends into the children, so siblings are reversed at every depth; other
  // lists, such as components, keep their order.
  static void Reverse(engine::Json& objects) {
    std::reverse(objects.begin(), objects.end());
    for (engine::Json& object : objects)
      if (object.contains("children")) Reverse(object["children"]);
  }
};

TEST_P(FirstScreenTest, IsShownWhileTheOverlayCoversTheScreen) {
  const bool reversed = GetParam();
  // A static flag outlives the engines of earlier tests in the same process, so it is cleared to
  // give this run a first start.
  GameInstance::firebaseInitialized = false;
  engine::Engine game;
  RegisterGameTypes(game.Types());
  LoadGamePack(game, SourceAssets());
  int scene = 0;
  if (reversed) {
    // A copy is reversed and added as a further scene, leaving the pack's scene 0 as authored.
    engine::Json description = game.SceneDescription(0);
    Reverse(description["objects"]);
    // Confirms that the reversal took effect: the last authored object now comes first. Adding an
    // object after it in the scene means changing this name.
    ASSERT_EQ(description["objects"].front()["name"], "Audio");
    scene = game.AddScene("Game.reversed", std::move(description));
  }
  game.LoadScene(scene);
  // A missing object counts as not showing, and a hidden parent hides its children too.
  auto showing = [&](const char* path) {
    engine::GameObject* object = game.GetScene().FindByPath(path);
    return object != nullptr && object->ActiveInHierarchy();
  };
  auto* curtain = game.GetScene().FindByPath("Canvas/Loading Overlay/Curtain");
  ASSERT_NE(curtain, nullptr);
  int64_t frames = 0;
  // The cap of 180 frames, three seconds, ends the loop if the screen never appears.
  while (!showing("Canvas/Narrative Box") && frames < 180) {
    game.Step();
    ++frames;
  }
  ASSERT_TRUE(showing("Canvas/Narrative Box")) << "no first screen within three seconds";
  // The overlay is fully drawn between 0.25 s and 0.45 s of its animation.
  EXPECT_FLOAT_EQ(curtain->GetComponent<engine::UIGroup>()->Alpha, 1.0f)
      << "switched on at frame " << frames;
  // The overlay's delay of 0.25 s takes 15 frames, which leaves two for starting up.
  EXPECT_LE(frames, 17);
}

INSTANTIATE_TEST_SUITE_P(AuthoredAndReversed, FirstScreenTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Reversed" : "Authored"; });

TEST(AutoDisablerTest, HidesItsObjectAfterItsTime) {
  GameFixture game;
  engine::GameObject& notice = game.GetEngine().GetScene().CreateObject("Notice");
  notice.AddComponent<AutoDisabler>();
  game.Frames(150);  // starts in the first of these frames, then 2.5 s
  EXPECT_TRUE(notice.ActiveSelf());
  // The object starts during its first frame, so the 150 frames of its 2.5 s run out one frame
  // later.
  game.Frames(1);
  EXPECT_FALSE(notice.ActiveSelf());
}

}  // namespace
