#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Asset.h"
#include "engine/FontSettings.h"
#include "engine/Input.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"

namespace engine {

class Engine;

// An engine-wide subsystem (audio, drawing, input...). Made on first use by Service<T>(), from
// the engine, and kept until the engine shuts down; the frame loop calls its hooks each frame.
class EngineService {
 public:
  virtual ~EngineService() = default;
  // Before the frame's start work and updates (input is read here).
  virtual void BeginFrame() {}
  // After the frame's updates and routines, before destruction and scene loads.
  virtual void EndFrame() {}
  // Headless only: while true, frames run without moving the simulated clock. Work that takes
  // real time outside the game (a web request) then takes no simulated time, so a scripted or
  // tested run sees the same frames however long the machine takes to answer.
  virtual bool HoldsSimulatedTime() const { return false; }
};

struct EngineConfig {
  // Headless: simulated clock and no window. A window backend sets this false.
  bool Headless = true;
  uint64_t Seed = 0;
  std::unique_ptr<PreferenceStore> Preferences;  // a memory store when empty
  std::unique_ptr<Clock> WallClock;              // simulated or real by Headless when empty
  Settings Options;
  int ScreenWidth = 1920;
  int ScreenHeight = 1080;
};

// One running game: its services, its scene and its frame loop. Components reach every
// service through GetEngine(); nothing here is global, so tests run engines side by side.
class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  TypeRegistry& Types() { return Registry; }
  AssetDatabase& Assets() { return *AssetStore; }
  Scene& GetScene() { return *ActiveScene; }
  const Time& GetTime() const { return FrameTime; }
  Time& GetTime() { return FrameTime; }
  Clock& GetClock() { return *WallClock; }
  Random& GetRandom() { return Generator; }
  PreferenceStore& Preferences() { return *Prefs; }
  const Settings& GetSettings() const { return Options; }
  Input& GetInput() { return InputState; }
  ScreenInfo& GetScreen() { return Screen; }
  RoutineScheduler& Routines() { return Scheduler; }
  bool IsHeadless() const { return Headless; }

  // Counts changes to anything drawn: objects made, destroyed, shown, hidden or moved in the
  // tree, components enabled or disabled, and every setter of drawn data. The renderer builds
  // its draw list again only when the count moved.
  void MarkCanvasChanged() { ++CanvasChanges; }
  uint64_t CanvasChangeCount() const { return CanvasChanges; }

  // The engine's subsystem of type T, made at the first call as T(Engine&).
  template <class T>
  T& Service() {
    auto it = ServiceIndex.find(std::type_index(typeid(T)));
    if (it != ServiceIndex.end()) return static_cast<T&>(*Services[it->second]);
    auto made = std::make_unique<T>(*this);
    T& ref = *made;
    ServiceIndex.emplace(std::type_index(typeid(T)), Services.size());
    Services.push_back(std::move(made));
    return ref;
  }
  template <class T>
  T* FindService() {
    auto it = ServiceIndex.find(std::type_index(typeid(T)));
    return it == ServiceIndex.end() ? nullptr : static_cast<T*>(Services[it->second].get());
  }

  // The folder of the content pack, for assets that name files (sounds, pictures).
  const std::filesystem::path& ContentFolder() const { return ContentRoot; }
  void SetContentFolder(std::filesystem::path folder) { ContentRoot = std::move(folder); }
  // The faces text is drawn with, as the game names them.
  const FontSettings& Fonts() const { return FontFiles; }
  void SetFonts(FontSettings fonts) {
    FontFiles = std::move(fonts);
    MarkCanvasChanged();
  }

  // Scenes by build index.
  int AddScene(std::string label, Json description);
  int SceneCount() const { return static_cast<int>(SceneList.size()); }
  const Json& SceneDescription(int buildIndex) const;
  const std::string& SceneLabel(int buildIndex) const;
  // Loads at once; throws ContentLoadError for a bad description.
  void LoadScene(int buildIndex);
  // Loads at the end of the present frame, once every update and routine of it has run.
  void RequestLoadScene(int buildIndex);
  int ActiveSceneIndex() const { return ActiveIndex; }

  // Runs one frame: starts, updates, routines, end of frame, destruction, scene loads.
  void Step();
  void RunFrames(int64_t count);
  // Application events broadcast to every component.
  void SetPaused(bool paused);
  void Quit();

 private:
  bool Headless;
  TypeRegistry Registry;
  std::unique_ptr<AssetDatabase> AssetStore;
  std::unique_ptr<PreferenceStore> Prefs;
  std::unique_ptr<Clock> WallClock;
  Settings Options;
  FontSettings FontFiles;
  Random Generator;
  Time FrameTime;
  Input InputState;
  ScreenInfo Screen;
  RoutineScheduler Scheduler;
  std::vector<std::pair<std::string, Json>> SceneList;
  std::optional<int> PendingSceneLoad;
  int ActiveIndex = -1;
  bool QuitSent = false;
  uint64_t CanvasChanges = 0;
  std::filesystem::path ContentRoot;
  // Destroyed after the scene (declared before it), newest first.
  std::vector<std::unique_ptr<EngineService>> Services;
  std::unordered_map<std::type_index, size_t> ServiceIndex;
  std::unique_ptr<Scene> ActiveScene;
};

}  // namespace engine
