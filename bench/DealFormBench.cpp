// One frame of the deal page's offer form with all 44 resources in each inventory, on the real
// game scene over the first mission's office: idle, and with one tap on an item in each frame.
// bench/README.md has the figures.

#include <benchmark/benchmark.h>

#include <memory>

#include "GameFixture.h"
#include "core/Channels.h"
#include "core/GameInstance.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/render/RenderSystem.h"
#include "engine/script/PlayScript.h"
#include "flow/TurnManager.h"
#include "shell/PageManager.h"
#include "trade/DealFormUI.h"
#include "trade/DealPageManager.h"
#include "trade/MissionIO.h"

namespace {

using namespace bench_support;

constexpr int kResources = 44;

// The first mission's office as the opening and the office script reach it, then the deal
// page's form for its first partner, with both inventories holding every resource and a
// capacity large enough that a tap is never refused.
struct FormScene {
  std::unique_ptr<engine::Engine> Game;
  DealFormUI* Form = nullptr;
};

FormScene OpenForm(benchmark::State& state) {
  FormScene scene{NewGame(), nullptr};
  engine::Engine& game = *scene.Game;
  engine::ScriptResult reached = engine::RunPlayScript(game, OpeningScript(state));
  if (reached.Ok)
    reached =
        engine::RunPlayScript(game, ScriptUpTo(ExampleScript(state, "office"), "Canvas/Office"));
  MissionIO* mission = GameInstance::Instance->GetTurnManager()->EnteredMission.Get();
  if (!reached.Ok || mission == nullptr || mission->OtherCountriesResources.empty() ||
      !mission->IranResources) {
    state.SkipWithError(
        ("no mission with a partner: " + reached.Describe("office.script")).c_str());
    return scene;
  }
  CountrySO& partner = *mission->OtherCountriesResources.front();
  std::vector<Resource> all;
  for (int i = 0; i < kResources; ++i) {
    Resource entry;
    entry.Source = static_cast<ResourceType>(i);
    entry.Count = 100;
    entry.SellValue = 10.0f + static_cast<float>(i);
    entry.BuyValue = 12.0f + static_cast<float>(i);
    all.push_back(entry);
  }
  mission->IranResources->AllPossibleResources = all;
  mission->IranResources->AllHateResources.clear();
  partner.AllPossibleResources = all;
  partner.AllHateResources.clear();
  game.Assets()
      .Find<SelectedCountryChannelSO>("channel.SelectedCountry")
      ->RiseEvent(partner._Country);
  mission->SetCurrentCountryResource(partner._Country);
  // The country card's deal button, pressed on the map: the page opens the form.
  game.GetScene().FindObjectOfType<PageManager>(true)->PagesNavigation = Pages::MapPage;
  game.Assets().Find<VoidChannelSO>("channel.DealPageOpen")->RiseEvent();
  game.RunFrames(20);
  scene.Form = game.GetScene().FindByPath("Canvas/Deal Form")->GetComponent<DealFormUI>();
  if (!scene.Form->GetGameObject().ActiveInHierarchy()) {
    state.SkipWithError("the deal page did not open the form");
    scene.Form = nullptr;
    return scene;
  }
  scene.Form->FullCapacity = scene.Form->DealerFullCapacity = 1.0e9f;
  game.RunFrames(60);
  return scene;
}

enum class FormFrame { Idle, Tapped };

void BM_DealFormFrame(benchmark::State& state, FormFrame kind) {
  if (!HasBakedContent(state)) return;
  FormScene scene = OpenForm(state);
  if (scene.Form == nullptr) return;
  engine::Engine& game = *scene.Game;
  DealFormUI& form = *scene.Form;
  if (form.ResourceUIItemsOnIranInventory.size() != kResources ||
      form.ResourceUIItemsOnDealerInventory.size() != kResources) {
    state.SkipWithError("the form does not list every resource");
    return;
  }
  engine::RenderSystem& render = game.Service<engine::RenderSystem>();
  render.CheckUnmarkedChanges = false;
  render.CurrentDrawList();
  const int64_t builds = render.DrawListBuilds();
  size_t commands = 0;
  bool offered = false;
  for (auto _ : state) {
    if (kind == FormFrame::Tapped) {
      // Oil goes onto the offer and comes back on the next frame, as a player's taps move it.
      auto& list =
          offered ? form.ResourceUIItemsOnIranOfferBox : form.ResourceUIItemsOnIranInventory;
      for (const auto& ref : list)
        if (ResourceItemOnTradeTemplate* item = ref.Get();
            item && item->ItemData.SourceType == ResourceType::Oil) {
          item->Button_ResourceSelect();
          break;
        }
      offered = !offered;
    }
    game.Step();
    const engine::DrawList& list = render.CurrentDrawList();
    commands = list.Commands.size();
    benchmark::DoNotOptimize(list.Commands.data());
  }
  state.counters["draw_commands"] = static_cast<double>(commands);
  state.counters["objects"] = static_cast<double>(game.GetScene().ObjectCount());
  state.counters["builds_per_frame"] = benchmark::Counter(
      static_cast<double>(render.DrawListBuilds() - builds), benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(BM_DealFormFrame, idle, FormFrame::Idle)
    ->Unit(benchmark::kMicrosecond)
    ->Apply(Repeated);
BENCHMARK_CAPTURE(BM_DealFormFrame, tap, FormFrame::Tapped)
    ->Unit(benchmark::kMicrosecond)
    ->Apply(Repeated);

}  // namespace
