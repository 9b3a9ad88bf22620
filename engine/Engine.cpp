/*
 * Drives the game one frame at a time and owns what a frame uses. Step sets the times first, then
 * runs the services' BeginFrame, starts, updates, routines, the services' EndFrame, end-of-frame
 * routines, destruction and at last a requested scene load. Scene calls that take a build index
 * rely on SceneDescription for the bounds check. The destructor takes things down in a fixed
 * order: quit broadcast, scene objects, routines, assets, then services.
 */
#include "engine/Engine.h"

#include <stdexcept>

#include "engine/Log.h"

namespace engine {

Engine::Engine(EngineConfig config)
    : Headless(config.Headless),
      AssetStore(std::make_unique<AssetDatabase>(Registry)),
      Prefs(config.Preferences ? std::move(config.Preferences) : MakeMemoryPreferenceStore()),
      WallClock(config.WallClock  ? std::move(config.WallClock)
                : config.Headless ? std::unique_ptr<Clock>(std::make_unique<SimulatedClock>())
                                  : std::unique_ptr<Clock>(std::make_unique<RealClock>())),
      Options(std::move(config.Options)),
      Generator(config.Seed) {
  Screen.Width = config.ScreenWidth;
  Screen.Height = config.ScreenHeight;
  Screen.SafeArea = Rect{0, 0, static_cast<float>(Screen.Width), static_cast<float>(Screen.Height)};
  Registry.RegisterAsset<ObjectTemplate>();
  ActiveScene = std::make_unique<Scene>(*this);
}

Engine::~Engine() {
  Quit();
  // Scene objects go while the services, scheduler and assets they may use still exist.
  ActiveScene->DestroyAll();
  Scheduler.StopEverything();
  AssetStore->UnloadAll();
  while (!Services.empty()) Services.pop_back();
}

int Engine::AddScene(std::string label, Json description) {
  SceneList.emplace_back(std::move(label), std::move(description));
  return static_cast<int>(SceneList.size()) - 1;
}

const Json& Engine::SceneDescription(int buildIndex) const {
  if (buildIndex < 0 || buildIndex >= SceneCount())
    throw std::out_of_range("no scene has the build index " + std::to_string(buildIndex));
  return SceneList[static_cast<size_t>(buildIndex)].second;
}

const std::string& Engine::SceneLabel(int buildIndex) const {
  // Called only for its range check, which throws before the list is indexed.
  SceneDescription(buildIndex);
  return SceneList[static_cast<size_t>(buildIndex)].first;
}

void Engine::LoadScene(int buildIndex) {
  const Json& description = SceneDescription(buildIndex);
  ActiveIndex = buildIndex;
  ActiveScene->Load(description, SceneList[static_cast<size_t>(buildIndex)].first);
}

void Engine::RequestLoadScene(int buildIndex) {
  SceneDescription(buildIndex);  // fail at the request, not at the end of the frame
  PendingSceneLoad = buildIndex;
}

void Engine::Step() {
  ++FrameTime.FrameCount;
  // The frame loop is fixed at 60 frames per second in a window and headless alike; headless,
  // a service may hold the simulated clock while it waits on the world outside.
  bool bHeld = false;
  if (Headless)
    for (const auto& service : Services) bHeld = bHeld || service->HoldsSimulatedTime();
  const double frameSeconds = bHeld ? 0.0 : Time::kFrameSeconds;
  FrameTime.UnscaledDeltaTime = static_cast<float>(frameSeconds);
  // At a TimeScale of 0.5 a normal frame's scaled delta is 1/120 s; at 0 scaled time stands still
  // while unscaled time runs on.
  FrameTime.DeltaTime = FrameTime.UnscaledDeltaTime * FrameTime.TimeScale;
  FrameTime.UnscaledTime += frameSeconds;
  FrameTime.ScaledTime += frameSeconds * FrameTime.TimeScale;
  WallClock->AdvanceFrame(frameSeconds);
  Scheduler.BeginFrame(FrameTime.FrameCount, FrameTime.ScaledTime, FrameTime.UnscaledTime);

  Scene& scene = *ActiveScene;
  InputState.BeginFrame();
  // By index: a hook may make another service.
  for (size_t i = 0; i < Services.size(); ++i) Services[i]->BeginFrame();
  scene.RunPendingStarts();
  scene.RunUpdates();
  Scheduler.ResumeFrame();
  for (size_t i = 0; i < Services.size(); ++i) Services[i]->EndFrame();
  Scheduler.ResumeEndOfFrame();
  scene.ProcessDestroyQueue();
  if (PendingSceneLoad) {
    int index = *PendingSceneLoad;
    // Cleared before loading, so a request made during the load is kept for the end of the next
    // frame.
    PendingSceneLoad.reset();
    LoadScene(index);
  }
}

void Engine::RunFrames(int64_t count) {
  for (int64_t i = 0; i < count; ++i) Step();
}

void Engine::SetPaused(bool paused) {
  ActiveScene->BroadcastApplicationPause(paused);
}

void Engine::Quit() {
  if (QuitSent) return;
  // Set before the broadcast, so a component that calls Quit from its hook does not start it
  // again; the destructor's call then does nothing if the game has already quit.
  QuitSent = true;
  ActiveScene->BroadcastApplicationQuit();
}

}  // namespace engine
