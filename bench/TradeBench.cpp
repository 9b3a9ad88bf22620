/*
 * Measures what trading costs, once for a single acceptance check and once for a whole mission.
 * Both benchmarks start from a booted engine with the game pack and scene 0 loaded, plus an
 * analytics component that sends nothing. The first builds a two-country mission by hand and times
 * repeated checks of one fixed offer. The second loads an authored mission through the load
 * channel, then drives it through offers, decisions, tasks and exit by stepping frames itself,
 * with no rendering calls of its own.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "content/GamePack.h"
#include "content/GameTypes.h"
#include "core/GameInstance.h"
#include "core/IAnalyticsClient.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "flow/TurnManager.h"
#include "save/SaveManager.h"
#include "trade/DealNegotiation.h"
#include "trade/MissionIO.h"

namespace {

// Takes the reports a real client would send, and drops them.
class NullAnalytics : public engine::Component, public IAnalyticsClient {
  TOLVARIS_COMPONENT(NullAnalytics)
 public:
  template <class B>
  static void Reflect(B&) {}
  void Initialize() override {}
  void AnalyticsGameClose() override {}
  // The one report that leaves a trace: the length of each deal request is added to Bytes, while
  // the other overrides have empty bodies.
  void AnalyticsSingleDealRequest(const std::string& text) override { Bytes += text.size(); }
  void AnalyticsConsultantAudioGroup(const std::string&) override {}
  void AnalyticsTurnResult(float, float) override {}
  void AnalyticsTurnReward(float, float) override {}
  void AnalyticsCongressQuestion(int32_t, int32_t) override {}
  void AnalyticsSpecialInterview(int32_t, int32_t) override {}
  void AnalyticsSpokesperson(int32_t, int32_t) override {}
  void AnalyticsUnitedNation(const std::string&) override {}
  void AnalyticsCongressResult(const std::string&) override {}
  void AnalyticsPlayerParty() override {}
  void AnalyticsCharacterSelection() override {}
  void Analytics_Test_SupportFajr() override {}
  void AnalyticsNewspaperClick() override {}
  void AnalyticsDepositActive() override {}
  void AnalyticsDealWithDeposit(const std::vector<SimpleOfferItemData>&) override {}
  void AnalyticsSelectedCountryOnMap(Country) override {}
  void LogEvent(const std::string&, const std::string&, const std::string&) override {}
  void AnalyticsFinalPopularity() override {}
  void AnalyticsPlayAgain(int32_t) override {}
  void AnalyticsPopularityReward(float, float, float) override {}
  void AnalyticsImpeachment() override {}
  void AnalyticsDealHistory(const std::string&) override {}
  void AnalyticsLevelsPopularity(int32_t) override {}
  void AnalyticsLevelsTime(int32_t, float) override {}
  void AnalyticsGameShared() override {}
  size_t Bytes = 0;
};

// The order matters: component types are registered before the pack that is built from them, and
// the analytics object goes in after LoadScene because it is added to the current scene. One frame
// runs so callers receive a scene that has already been stepped.
std::unique_ptr<engine::Engine> GameScene() {
  auto game = std::make_unique<engine::Engine>();
  RegisterGameTypes(game->Types());
  LoadGamePack(*game, TOLVARIS_SOURCE_ASSETS);
  game->LoadScene(0);
  game->GetScene().CreateObject("Analytics").AddComponent<NullAnalytics>();
  game->RunFrames(1);
  return game;
}

// One side of an offer: a line of `lines` different resources, starting at `first`.
OfferLines Side(int first, int lines, Country owner) {
  OfferLines offer;
  for (int i = 0; i < lines; ++i)
    offer.push_back({owner, static_cast<ResourceType>((first + i) % 44), 1 + i});
  return offer;
}

// The partner's acceptance test on an offer of 20 lines (10 a side) against a partner whose
// copy lists all 44 resources; each line is priced by a scan of its list.
void BM_AcceptanceTest(benchmark::State& state) {
  auto game = GameScene();
  auto& assets = game->Assets();
  auto& player = assets.Add<CountrySO>("bench.iran");
  auto& partner = assets.Add<CountrySO>("bench.partner");
  partner._Country = Country::Germany;
  // Entry i holds resource i, so Iran's lines from 30 up sit deep in the list and the partner's
  // start at the front. Prices rise with the number: resource 30 sells at 40 and buys at 42.
  for (int i = 0; i < 44; ++i) {
    Resource entry;
    entry.Source = static_cast<ResourceType>(i);
    entry.Count = 100;
    entry.SellValue = 10.0f + static_cast<float>(i);
    entry.BuyValue = 12.0f + static_cast<float>(i);
    partner.AllPossibleResources.push_back(entry);
    player.AllPossibleResources.push_back(entry);
  }
  auto& mission = assets.Add<MissionDataSO>("bench.mission");
  mission.ActiveCountries = {&player, &partner};
  auto* io = game->GetScene().CreateObject("MissionIO").AddComponent<MissionIO>();
  // The mission data has to be attached before Prepare, and the partner is selected only after it.
  io->MissionData = &mission;
  io->Prepare();
  io->SetCurrentCountryResource(Country::Germany);
  // The argument counts both sides together: 20 gives 10 lines each, 40 gives 20 each.
  const int perSide = static_cast<int>(state.range(0)) / 2;
  OfferLines iran = Side(30, perSide, Country::Iran);
  OfferLines dealer = Side(0, perSide, Country::Germany);
  float result = 0.0f;
  for (auto _ : state) {
    bool accepted = io->CheckTradeIsPossible(iran, dealer, result);
    benchmark::DoNotOptimize(accepted);
  }
  state.SetLabel(std::to_string(state.range(0)) + " lines, 44 partner resources");
}
BENCHMARK(BM_AcceptanceTest)->Arg(20)->Arg(40);

// A whole authored mission played headless at full speed: every partner is sent an offer,
// the decisions are awaited, fair offers settled and the others refused, every task requested
// and the mission scored and left. Reports simulated seconds per real second.
void BM_WholeMissionHeadless(benchmark::State& state) {
  int64_t frames = 0;
  for (auto _ : state) {
    // Booting the game and choosing a mission stay out of the measured time. The engine is local
    // to the iteration, so its destruction happens with the clock running.
    state.PauseTiming();
    auto game = GameScene();
    const MissionDataSO* data = nullptr;
    for (MissionDataSO* mission : game->Assets().FindAll<MissionDataSO>())
      if (mission->ActiveCountries.size() > 1) {
        data = mission;
        break;
      }
    if (data == nullptr) {
      state.SkipWithError("the pack has no mission with partners");
      return;
    }
    auto* turn = &game->Assets().Add<TurnDataSO>("bench.turn");
    turn->TurnData = {data};
    auto* gameData = &game->Assets().Add<GameDataSO>("bench.game");
    gameData->GameData = {turn};
    GameInstance::Instance->GetSaveManager()->SavePlayerPassedCongressLoop(true);
    state.ResumeTiming();

    auto* load = game->Assets().Find<LoadGameDataChannelSO>("channel.GameManagerLoad");
    load->RiseEvent(gameData, 0);
    // Read straight after the event with no frame in between, so this relies on the load handlers
    // setting the current mission before RiseEvent returns.
    MissionIO* io = GameInstance::Instance->GetTurnManager()->CurrentMission.Get();
    const auto& player = io->IranResources->AllPossibleResources;
    for (const auto& partner : io->OtherCountriesResources) {
      // Both lists are indexed at 0 below, so a partner is passed over when either is empty.
      if (partner->AllPossibleResources.empty() || player.empty()) continue;
      deal::OnNewOfferButtonPressed(*io, partner->_Country);
      deal::SendOfferToDealer(*io, {{Country::Iran, player[0].Source, 1}},
                              {{partner->_Country, partner->AllPossibleResources[0].Source, 1}},
                              "partner");
    }
    // Only a partner still thinking holds this up; one that was never sent an offer does not. The
    // wait below has no frame limit and ends when no partner is in that step.
    auto allDecided = [&] {
      for (const auto& partner : io->OtherCountriesResources)
        if (partner->CountryDecisionStep == CountryDecisionSteps::ThinkingAboutOffer) return false;
      return true;
    };
    while (!allDecided()) {
      game->RunFrames(1);
      ++frames;
    }
    for (const auto& partner : io->OtherCountriesResources) {
      // Partners in any other step have no decision to settle.
      if (partner->CountryDecisionStep != CountryDecisionSteps::MadeDecisionAboutOffer) continue;
      io->CurrentDealerCountry = partner.get();
      // Rebuilds the same one-for-one offer that was sent above, so the first entry of each list
      // must still be the same resource.
      OfferLines give = {{Country::Iran, player[0].Source, 1}};
      OfferLines take = {{partner->_Country, partner->AllPossibleResources[0].Source, 1}};
      float result = 0.0f;
      if (io->CheckTradeIsPossible(give, take, result))
        deal::AcceptOffer(*io, give, take);
      else
        deal::RejectOffer(*io, give, take);
    }
    for (Tasks& task : io->MainTaskList) io->RequestToAccomplishTask(&task);
    // Ten simulated seconds at 60 frames per second, added to the count by hand.
    game->RunFrames(600);
    frames += 600;
    game->Assets().Find<VoidChannelSO>("channel.RequestForExitMissionIO")->RiseEvent();
    // The mission is still read after the exit event, so the object must outlive that event's
    // handlers.
    benchmark::DoNotOptimize(io->MissionTotalSellValue);
  }
  // Frames add up over all iterations, and kIsRate divides by the measured time: 1200 frames are
  // 20 simulated seconds, which over half a second reports 40.
  state.counters["simulated_s"] =
      benchmark::Counter(static_cast<double>(frames) / 60.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeMissionHeadless)->Unit(benchmark::kMillisecond);

}  // namespace
