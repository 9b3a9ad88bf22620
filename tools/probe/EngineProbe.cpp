// A program on the engine's part without a display: a scene with a component whose routine
// waits on the simulated clock, writes through the SQLite preference store and logs. It shows
// that objects, assets, preferences, log, time and routines stand without SDL, as the game
// server and the tools need them.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Routine.h"
#include "engine/Scene.h"

namespace {

class Ticker : public engine::Component {
  TOLVARIS_COMPONENT(Ticker)
 public:
  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
  }
  int Ticks = 0;
  void Start() override { StartRoutine(Tick()); }

 private:
  engine::Routine Tick() {
    for (int i = 0; i < 3; ++i) {
      co_await engine::WaitForSeconds{0.5f};
      ++Ticks;
      GetEngine().Preferences().SetInt("probe.ticks", Ticks);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path folder = argc > 1 ? argv[1] : std::filesystem::temp_directory_path();
  std::filesystem::create_directories(folder);
  engine::EngineConfig config;
  config.Preferences = engine::OpenSqlitePreferenceStore(folder / "probe.sqlite3");
  engine::Engine game(std::move(config));
  game.Types().RegisterComponent<Ticker>();
  int scene = game.AddScene(
      "probe", engine::Json::parse(
                   R"({"objects": [{"name": "Clock", "components": [{"type": "Ticker"}]}]})"));
  game.LoadScene(scene);
  game.RunFrames(120);  // two simulated seconds
  auto* ticker = game.GetScene().FindObjectOfType<Ticker>();
  const int stored = game.Preferences().GetInt("probe.ticks", 0);
  engine::Log::Info("probe: " + std::to_string(stored) + " ticks stored");
  std::printf("ticks %d stored %d\n", ticker ? ticker->Ticks : -1, stored);
  return ticker != nullptr && ticker->Ticks == 3 && stored == 3 ? 0 : 1;
}
