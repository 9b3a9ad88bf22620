#pragma once

// A running game scene for tests: the real content pack's scene and channels, the test screens
// and a test game flow, on a memory store (or a given one), driven frame by frame with the
// simulated clock.

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Channels.h"
#include "core/GameInstance.h"
#include "core/LoadingManager.h"
#include "engine/Engine.h"
#include "engine/ui/UIGraphics.h"
#include "flow/GameDataSO.h"
#include "flow/TurnManager.h"
#include "save/PlayerController.h"
#include "save/SaveManager.h"
#include "support/TestScreens.h"

namespace testing_support {

std::filesystem::path SourceAssets();

// A fresh empty folder under the system's temporary folder, removed with the object.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return Folder; }

 private:
  std::filesystem::path Folder;
};

// Which screens answer the stream elements: recording stand-ins, or the scene's own with the
// authored game flow (the game is played), or the scene's own with the test game flow.
enum class ScreenKind { Test, Real, RealScreens };

class GameFixture {
 public:
  explicit GameFixture(std::unique_ptr<engine::PreferenceStore> store = nullptr,
                       engine::EngineConfig config = {}, ScreenKind screens = ScreenKind::Test);
  explicit GameFixture(ScreenKind screens) : GameFixture(nullptr, {}, screens) {}
  ~GameFixture();

  engine::Engine& GetEngine() { return *Game; }
  engine::PreferenceStore& Prefs() { return Game->Preferences(); }
  void Frames(int64_t count) { Game->RunFrames(count); }
  // Enough frames for the loading overlay's delayed switches.
  void Settle() { Frames(20); }

  VoidChannelSO& Channel(const std::string& name);
  template <class T>
  T& ChannelOf(const std::string& name) {
    return *Game->Assets().Find<T>("channel." + name);
  }

  // Content made in code: each kind gets an asset with the given id.
  template <class T>
  const T* Content(const std::string& id) {
    if (auto* existing = Game->Assets().Find<T>(id)) return existing;
    return &Game->Assets().Add<T>(id);
  }
  // A game of the given turns, each a list of content items.
  const GameDataSO* MakeGame(std::initializer_list<std::vector<const SerializedBaseData*>> turns);
  // What the game flow does at start: hand turn `turn` to the turn stream.
  void LoadTurn(const GameDataSO* game, int32_t turn);

  // Which test screen objects are showing.
  template <class Screen>
  bool Showing() {
    auto* screen = Game->GetScene().FindObjectOfType<Screen>(true);
    return screen != nullptr && screen->GetGameObject().ActiveSelf();
  }
  template <class Screen>
  Screen* ScreenOf() {
    return Game->GetScene().FindObjectOfType<Screen>(true);
  }

  // Input as a player gives it: a tap at the centre of the object at `path` (false when it is
  // not showing), whether a path is showing, and frames until a condition holds.
  bool Tap(const std::string& path);
  bool ShowingPath(const std::string& path);
  bool WaitFor(const std::function<bool()>& condition, double seconds);
  engine::Vector2 ScreenPointOf(const std::string& path);
  // The first and last canvas rows where a label puts ink, rendered as the renderer draws it
  // on a canvas of the screen's size; nothing for an empty or hidden label.
  std::optional<std::pair<int, int>> InkRows(const engine::UIText& label);

  // Reloads the scene as a new turn does, and wires the new test objects.
  void ReloadScene();

  Journal Calls;
  GameInstance* Locator = nullptr;
  SaveManager* Save = nullptr;
  PlayerController* Player = nullptr;
  TurnManager* Turns = nullptr;
  LoadingManager* Loading = nullptr;
  TestGameFlow* Flow = nullptr;
  TestAudio* Audio = nullptr;
  TestAnalytics* Analytics = nullptr;
  TestMissionScreens* MissionScreens = nullptr;

 private:
  void AddTestObjects();
  void FindComponents();

  std::unique_ptr<engine::Engine> Game;
  ScreenKind Screens = ScreenKind::Test;
  int GamesMade = 0;
};

}  // namespace testing_support
