/*
 * Times three engine paths on synthetic workloads: the frame loop, raising a delegate, and
 * rebuilding a scene from its JSON description. Setup stays outside the timed loops, and the two
 * engine benchmarks afterwards check a total and report an error if work went missing. Ticker
 * serves both of these: one adds it directly in code, the other has it created by name from
 * ReloadScene's description, so its type is registered before the scene loads.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Delegate.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Scene.h"

namespace {

// The cheapest useful Update: the frame loop's own cost is what is measured.
class Ticker : public engine::Component {
  TOLVARIS_COMPONENT(Ticker)
 public:
  int64_t Ticks = 0;
  float Speed = 1.0f;
  std::string Label;
  // Ticks is left out of the reflected fields, because it is a running count and not scene data.
  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("Speed", &Ticker::Speed);
    b.Field("Label", &Ticker::Label);
  }
  void Update() override { ++Ticks; }
};

// A component with a few fields of different kinds, including an object reference.
class Follower : public engine::Component {
  TOLVARIS_COMPONENT(Follower)
 public:
  engine::Ref<engine::GameObject> Leader;
  int Distance = 0;
  bool Loose = false;
  std::vector<int> Steps;
  // The strings are the keys ReloadScene writes, so renaming one here means renaming it there too.
  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("Leader", &Follower::Leader);
    b.Field("Distance", &Follower::Distance);
    b.Field("Loose", &Follower::Loose);
    b.Field("Steps", &Follower::Steps);
  }
};

void BM_FrameWith10000Components(benchmark::State& state) {
  constexpr int kComponents = 10000;
  constexpr int kPerObject = 4;
  engine::Engine game;
  std::vector<Ticker*> tickers;
  // 10000 / 4 gives 2500 objects with four Tickers each.
  for (int i = 0; i < kComponents / kPerObject; ++i) {
    engine::GameObject& object = game.GetScene().CreateObject("Object " + std::to_string(i));
    for (int c = 0; c < kPerObject; ++c) tickers.push_back(object.AddComponent<Ticker>());
  }
  game.Step();  // runs every Start, so the loop measures steady frames only
  for (auto _ : state) game.Step();

  int64_t total = 0;
  for (const Ticker* ticker : tickers) total += ticker->Ticks;
  benchmark::DoNotOptimize(total);
  // The extra 1 is the warm-up Step, which must update every Ticker as well: after 3 timed frames
  // the total has to be 4 * 10000 = 40000.
  if (total != static_cast<int64_t>(state.iterations() + 1) * kComponents)
    state.SkipWithError("not every component updated every frame");
  state.counters["components"] = kComponents;
  // Seconds per component update, shown with a prefix (n = nanoseconds).
  state.counters["per_component"] = benchmark::Counter(
      kComponents, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWith10000Components)->Unit(benchmark::kMicrosecond);

struct Listener {
  int64_t Calls = 0;
  void OnRaise() { ++Calls; }
};

void BM_ChannelRaise100Listeners(benchmark::State& state) {
  constexpr int kListeners = 100;
  // Sized once and never grown, since the channel is given pointers to the elements and a
  // reallocation would leave them dangling.
  std::vector<Listener> listeners(kListeners);
  engine::MulticastDelegate<> channel;
  engine::Subscriptions handles;
  for (Listener& listener : listeners) handles += channel.Add<&Listener::OnRaise>(&listener);
  for (auto _ : state) channel.Invoke();
  int64_t total = 0;
  for (const Listener& listener : listeners) total += listener.Calls;
  // Using the summed counts keeps the increments observable, so the raises cannot be optimised
  // away.
  benchmark::DoNotOptimize(total);
  // Time divided by iterations and by 100 listeners: a raise of 1 microsecond shows as 10
  // nanoseconds.
  state.counters["per_listener"] = benchmark::Counter(
      kListeners, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ChannelRaise100Listeners);

// 400 groups of five objects: a root with a Ticker, two children with a Ticker and a Follower
// of the root, and a grandchild under each child.
engine::Json ReloadScene() {
  // 400 groups of five make 2000 objects, with 2000 Tickers and 800 Followers.
  constexpr int kGroups = 400;
  engine::Json objects = engine::Json::array();
  for (int g = 0; g < kGroups; ++g) {
    // The number keeps root names distinct, so each Leader below names the root of its own group,
    // while the child and leaf names repeat in every group.
    const std::string root = "Group " + std::to_string(g);
    engine::Json group = {{"name", root},
                          {"tag", "Group"},
                          {"components", {{{"type", "Ticker"}, {"Speed", 1.5}, {"Label", root}}}},
                          {"children", engine::Json::array()}};
    for (int c = 0; c < 2; ++c) {
      // Distance is 1 for the first child and 2 for the second.
      engine::Json child = {
          {"name", "Child " + std::to_string(c)},
          {"components",
           {{{"type", "Ticker"}, {"Speed", 0.5}},
            {{"type", "Follower"}, {"Leader", root}, {"Distance", c + 1}, {"Steps", {1, 2, 3}}}}},
          {"children",
           {{{"name", "Leaf"}, {"components", {{{"type", "Ticker"}, {"Label", "leaf"}}}}}}}};
      group["children"].push_back(std::move(child));
    }
    objects.push_back(std::move(group));
  }
  return engine::Json{{"name", "Reload"}, {"objects", std::move(objects)}};
}

void BM_SceneReload2000Objects(benchmark::State& state) {
  engine::Engine game;
  game.Types().RegisterComponent<Ticker>();
  game.Types().RegisterComponent<Follower>();
  int scene = game.AddScene("reload", ReloadScene());
  game.LoadScene(scene);
  game.Step();  // a scene that has run, with started components and routines stopped on unload
  const size_t objects = game.GetScene().ObjectCount();
  // No Step follows a load, so frame time stays out of the figure.
  for (auto _ : state) game.LoadScene(scene);
  if (game.GetScene().ObjectCount() != objects) state.SkipWithError("the reload lost objects");
  state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_SceneReload2000Objects)->Unit(benchmark::kMillisecond);

}  // namespace
