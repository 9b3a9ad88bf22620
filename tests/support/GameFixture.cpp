#include "support/GameFixture.h"

#include <cmath>
#include <random>

#include "content/GamePack.h"
#include "content/GameTypes.h"
#include "engine/ui/RectTransform.h"

namespace testing_support {

std::filesystem::path SourceAssets() {
  return TOLVARIS_SOURCE_ASSETS;
}

// The random 64-bit number keeps test programs that run at the same time out of each other's
// folders.
TempFolder::TempFolder() {
  std::random_device seed;
  std::mt19937_64 random(seed());
  Folder = std::filesystem::temp_directory_path() / ("tolvaris-test-" + std::to_string(random()));
  std::filesystem::create_directories(Folder);
}

// The error_code form does not throw on a file system error, which a destructor must not let out.
// A folder that cannot be removed is left behind.
TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(Folder, ignored);
}

namespace {
void RegisterTestTypes(engine::TypeRegistry& types) {
  types.RegisterComponent<TestSituationBoxScreen>();
  types.RegisterComponent<TestNarrativeBoxScreen>();
  types.RegisterComponent<TestUnitedNationsScreen>();
  types.RegisterComponent<TestIranStatsScreen>();
  types.RegisterComponent<TestSpecialInterviewScreen>();
  types.RegisterComponent<TestSpokespersonScreen>();
  types.RegisterComponent<TestCongressScreen>();
  types.RegisterComponent<TestCharacterSelectionScreen>();
  types.RegisterComponent<TestNewspaperScreen>();
  types.RegisterComponent<TestTurnResultScreen>();
  types.RegisterComponent<TestCalenderScreen>();
  types.RegisterComponent<TestNoblemanScreen>();
  types.RegisterComponent<TestFinalResultScreen>();
  types.RegisterComponent<TestInformationAgentScreen>();
  types.RegisterComponent<TestGameFlow>();
  types.RegisterComponent<TestAudio>();
  types.RegisterComponent<TestEventStatus>();
  types.RegisterComponent<TestAnalytics>();
  types.RegisterComponent<TestMissionScreens>();
}

// The single screens start switched off, while Mission Screens starts on. AddTestObjects picks
// entries by the names "Test Game Flow", "Test Screens" and "Mission Screens", so renaming one
// here means changing it there.
const char* const kTestObjects = R"([
  {"name": "Test Game Flow", "components": [{"type": "TestGameFlow"}]},
  {"name": "Test Audio", "components": [{"type": "TestAudio", "AudioBank": "audio.bank"}]},
  {"name": "Test Analytics", "components": [{"type": "TestAnalytics"}]},
  {"name": "Test Screens", "children": [
    {"name": "SituationBox", "active": false, "components": [{"type": "TestSituationBoxScreen"}]},
    {"name": "NarrativeBox", "active": false, "components": [{"type": "TestNarrativeBoxScreen"}]},
    {"name": "UnitedNations", "active": false, "components": [{"type": "TestUnitedNationsScreen"}]},
    {"name": "IranStats", "active": false, "components": [{"type": "TestIranStatsScreen"}]},
    {"name": "SpecialInterview", "active": false,
     "components": [{"type": "TestSpecialInterviewScreen"}]},
    {"name": "Spokesperson", "active": false, "components": [{"type": "TestSpokespersonScreen"}]},
    {"name": "Congress", "active": false, "components": [{"type": "TestCongressScreen"}]},
    {"name": "CharacterSelection", "active": false,
     "components": [{"type": "TestCharacterSelectionScreen"}]},
    {"name": "Newspaper", "active": false, "components": [{"type": "TestNewspaperScreen"}]},
    {"name": "TurnResult", "active": false, "components": [{"type": "TestTurnResultScreen"}]},
    {"name": "Calender", "active": false, "components": [{"type": "TestCalenderScreen"}]},
    {"name": "Nobleman", "active": false, "components": [{"type": "TestNoblemanScreen"}]},
    {"name": "FinalResult", "active": false, "components": [{"type": "TestFinalResultScreen"}]},
    {"name": "InformationAgent", "active": false,
     "components": [{"type": "TestInformationAgentScreen"}]},
    {"name": "Mission Screens", "components": [{"type": "TestMissionScreens"}]}
  ]}
])";
}  // namespace

GameFixture::GameFixture(std::unique_ptr<engine::PreferenceStore> store,
                         engine::EngineConfig config, ScreenKind screens)
    : Screens(screens) {
  // This flag is static and outlives a fixture, so it is reset to keep one test's value from the
  // next.
  GameInstance::firebaseInitialized = false;
  // A null store leaves the preferences that came with the config.
  if (store) config.Preferences = std::move(store);
  Game = std::make_unique<engine::Engine>(std::move(config));
  RegisterGameTypes(Game->Types());
  RegisterTestTypes(Game->Types());
  LoadGamePack(*Game, SourceAssets());
  Game->LoadScene(0);
  // The swap comes before the first frame, so the scene's own audio and game flow are gone before
  // start work runs.
  AddTestObjects();
  // The first frame runs every component's start work.
  Frames(1);
}

GameFixture::~GameFixture() = default;

void GameFixture::AddTestObjects() {
  // The test double stands in for the scene's audio, so tests can see what was asked of it.
  if (engine::GameObject* audio = Game->GetScene().FindByPath("Audio"))
    Game->GetScene().DestroyImmediate(*audio);
  // So does the test game flow for the scene's own, which would start the authored game; with
  // the scene's own screens the authored game is played.
  if (Screens != ScreenKind::Real)
    if (engine::GameObject* flow = Game->GetScene().FindByPath("Game Systems/GameManager"))
      Game->GetScene().DestroyImmediate(*flow);
  engine::Json objects = engine::Json::parse(kTestObjects);
  if (Screens == ScreenKind::Test) {
    // The stand-ins answer instead of the scene's screens.
    for (const char* path : {"Canvas/Narrative Box", "Canvas/Situation Box", "Canvas/Congress",
                             "Canvas/Character Selection", "Canvas/Office", "Canvas/Mission Page",
                             "Canvas/Deposit Page", "Canvas/Iran Stats", "Canvas/Turn Result",
                             "Canvas/Final Result", "Canvas/Nobleman", "Canvas/Information Agent",
                             "Canvas/United Nations", "Canvas/Newspaper",
                             "Canvas/Calender", "Canvas/Consultant",
                             "Canvas/Special Interview", "Canvas/Spokesperson",
                             // The online panel and the events manager, whose event status the
                             // save store would otherwise read instead of a test's own.
                             "Canvas/Leaderboard", "Game Systems/CustomEventManager"})
      if (engine::GameObject* screen = Game->GetScene().FindByPath(path))
        Game->GetScene().DestroyImmediate(*screen);
  } else {
    // Entries to keep are copied to a new array, which avoids erasing from the one being walked.
    engine::Json kept = engine::Json::array();
    for (auto& object : objects)
      if (Screens == ScreenKind::RealScreens || object["name"] != "Test Game Flow")
        kept.push_back(object);
    objects = kept;
    // Only the mission's screens are stood in for: the scene has none of its own yet.
    for (auto& object : objects)
      if (object["name"] == "Test Screens") {
        // The loop holds a reference, so replacing the children here changes the description that
        // is instantiated below.
        engine::Json kept = engine::Json::array();
        for (auto& child : object["children"])
          if (child["name"] == "Mission Screens") kept.push_back(child);
        object["children"] = kept;
      }
  }
  Game->GetScene().InstantiateDescription(objects, nullptr, "test objects");
  FindComponents();
}

// Runs after every swap, as pointers into the previous scene are no longer good. Pointers that a
// test saved for itself are not renewed.
void GameFixture::FindComponents() {
  engine::Scene& scene = Game->GetScene();
  Locator = GameInstance::Instance;
  Save = scene.FindObjectOfType<SaveManager>();
  Player = scene.FindObjectOfType<PlayerController>();
  Turns = scene.FindObjectOfType<TurnManager>();
  Loading = scene.FindObjectOfType<LoadingManager>();
  Flow = scene.FindObjectOfType<TestGameFlow>();
  Audio = scene.FindObjectOfType<TestAudio>();
  Analytics = scene.FindObjectOfType<TestAnalytics>();
  MissionScreens = scene.FindObjectOfType<TestMissionScreens>(true);
  // Under ScreenKind::Real no TestGameFlow is created, so Flow is null there.
  if (Flow) Flow->Calls = &Calls;
  if (Audio) Audio->Calls = &Calls;
  for (TestScreenBase* screen : scene.FindObjectsOfType<TestScreenBase>(true))
    screen->Calls = &Calls;
}

// Gives the centre of the object on the screen, or {-1, -1} when it is missing or cannot be
// placed. Whether it is active is not checked here; Tap does that itself.
engine::Vector2 GameFixture::ScreenPointOf(const std::string& path) {
  engine::GameObject* object = Game->GetScene().FindByPath(path);
  auto* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
  engine::CanvasPlacement placement;
  if (rect == nullptr || !engine::PlaceOnCanvas(*rect, placement)) return {-1, -1};
  return engine::Canvas::CanvasToScreen(Game->GetScreen(), placement.Center);
}

// Finds the first and last rows, both included, where the label's text leaves a visible pixel. It
// renders the text again with the label's font and style at the size of its box, then adds the
// box's top. With the box at 100.6 and ink in rows 5 to 20, the result is 105 and 120.
std::optional<std::pair<int, int>> GameFixture::InkRows(const engine::UIText& label) {
  if (label.Text.empty() || !label.GetGameObject().ActiveInHierarchy()) return std::nullopt;
  engine::CanvasPlacement placement;
  if (label.Transform() == nullptr || !engine::PlaceOnCanvas(*label.Transform(), placement))
    return std::nullopt;
  engine::Rect box = placement.Bounds();
  engine::TextService& fonts = Game->Service<engine::TextService>();
  // The box's size is rounded up, so a part pixel at its edge still gets a row or column.
  auto image = (label.Bold ? fonts.Bold() : fonts.Regular())
                   .Render(label.Text, label.Style(), static_cast<int>(std::ceil(box.Width)),
                           static_cast<int>(std::ceil(box.Height)));
  int first = -1, last = -1;
  for (int y = 0; y < image->Height; ++y)
    for (int x = 0; x < image->Width; ++x)
      if (engine::Image::AlphaOf(image->At(x, y)) > 0) {
        // One visible pixel settles a row: the first such row is kept, the last moves down with
        // each later one, and the rest of the row is skipped.
        if (first < 0) first = y;
        last = y;
        break;
      }
  // Text that draws nothing, such as spaces, ends here.
  if (first < 0) return std::nullopt;
  int top = static_cast<int>(std::floor(box.Y));
  return std::pair{top + first, top + last};
}

// True says that the object was showing and a press was sent, not that anything answered it.
bool GameFixture::Tap(const std::string& path) {
  engine::GameObject* object = Game->GetScene().FindByPath(path);
  if (object == nullptr || !object->ActiveInHierarchy()) return false;
  engine::Vector2 at = ScreenPointOf(path);
  Game->GetInput().PointerDown(0, at);
  // A frame runs between down and up, so the game sees the press and the release as separate
  // steps.
  Game->Step();
  Game->GetInput().PointerUp(0, at);
  Game->Step();
  return true;
}

bool GameFixture::ShowingPath(const std::string& path) {
  engine::GameObject* object = Game->GetScene().FindByPath(path);
  return object != nullptr && object->ActiveInHierarchy();
}

// Time is counted in game frames, 60 a second: 0.5 allows 30 steps. The condition is tested before
// each step and once after the last, so one that already holds costs no frame.
bool GameFixture::WaitFor(const std::function<bool()>& condition, double seconds) {
  for (int64_t frame = 0; frame < static_cast<int64_t>(seconds * 60); ++frame) {
    if (condition()) return true;
    Game->Step();
  }
  return condition();
}

void GameFixture::ReloadScene() {
  Game->RequestLoadScene(0);
  Frames(1);
  AddTestObjects();
  Frames(1);
}

VoidChannelSO& GameFixture::Channel(const std::string& name) {
  return ChannelOf<VoidChannelSO>(name);
}

const GameDataSO* GameFixture::MakeGame(
    std::initializer_list<std::vector<const SerializedBaseData*>> turns) {
  // The number keeps asset names apart when a test makes several games. The first, with two turns,
  // adds test.game0.turn0, test.game0.turn1 and then test.game0.
  int id = GamesMade++;
  auto game = std::make_unique<GameDataSO>();
  int index = 0;
  for (const auto& items : turns) {
    auto turn = std::make_unique<TurnDataSO>();
    // Only the pointers are copied, so the caller's items must outlive the game's use of them.
    turn->TurnData = items;
    game->GameData.push_back(&Game->Assets().Add(
        "test.game" + std::to_string(id) + ".turn" + std::to_string(index++), std::move(turn)));
  }
  return &Game->Assets().Add("test.game" + std::to_string(id), std::move(game));
}

void GameFixture::LoadTurn(const GameDataSO* game, int32_t turn) {
  // The turn is loaded by raising the channel, so it reaches the game through its listeners and
  // not by a direct call.
  ChannelOf<LoadGameDataChannelSO>("GameManagerLoad").RiseEvent(game, turn);
}

}  // namespace testing_support
