/*
 * Plays a mission's content through a prepared MissionIO and collects the points where a task
 * cannot be done, a trade is refused or the score makes no sense. PlaytestMissions takes each
 * mission in the asset database through ProveMainTasks and CheckScoring, then through
 * ReplayWalkthrough for the sample games that name it. Those three work on a PlaytestMission of
 * their own, which is removed when they return. Partner prices are read for the mission's current
 * partner, so SetCurrentCountryResource has to come before PartnerPrice. The faults they return
 * carry paths below an asset, and PlaytestMissions completes these with the asset's file and its
 * path there.
 */
#include "trade/MissionPlaytest.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "core/GameInstance.h"
#include "engine/Engine.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "trade/DealNegotiation.h"
#include "trade/MissionIO.h"
#include "trade/MissionWalkthroughSO.h"

namespace {

// A mission element of its own in the scene, prepared as the turn stream prepares one, and
// removed when the question is answered.
class PlaytestMission {
 public:
  // MissionData has to be set before Prepare runs, since the element is prepared for that mission.
  PlaytestMission(engine::Scene& scene, const MissionDataSO& mission) : Owner(scene) {
    Object = &scene.CreateObject("Playtest " + mission.Id());
    IO = Object->AddComponent<MissionIO>();
    IO->MissionData = &mission;
    IO->Prepare();
  }
  // Removed at once rather than later, because the next question puts another mission element into
  // the same scene within the same call.
  ~PlaytestMission() { Owner.DestroyImmediate(*Object); }
  PlaytestMission(const PlaytestMission&) = delete;
  PlaytestMission& operator=(const PlaytestMission&) = delete;

  MissionIO& Mission() { return *IO; }

 private:
  // The scene owns the object and its component; the two pointers only refer to them, so the scene
  // must outlive this helper.
  engine::Scene& Owner;
  engine::GameObject* Object = nullptr;
  MissionIO* IO = nullptr;
};

std::string Name(ResourceType source) {
  return std::string(engine::EnumName(source));
}
std::string Name(Country country) {
  return std::string(engine::EnumName(country));
}

// Only the kind of resource counts here; the Count of the hated entry is not looked at.
bool Refuses(const CountrySO& country, ResourceType source) {
  return std::any_of(country.AllHateResources.begin(), country.AllHateResources.end(),
                     [&](const Resource& hated) { return hated.Source == source; });
}

// The units of the first entry of the resource, as the mission's lookups read it.
int32_t Holds(const std::vector<Resource>& list, ResourceType source) {
  // Later entries of the same resource are not added: a list with Oil 3 and Oil 5 answers 3. A
  // negative count is passed on as it is, which ReplayWalkthrough relies on after a hand-in.
  for (const Resource& entry : list)
    if (entry.Source == source) return entry.Count;
  return 0;
}

// Every unit the player holds that the partner does not refuse, leaving out `excluded`.
OfferLines Everything(const MissionIO& io, const CountrySO& partner,
                      const std::set<ResourceType>& excluded) {
  OfferLines lines;
  for (const Resource& entry : io.IranResources->AllPossibleResources)
    if (entry.Count > 0 && !Refuses(partner, entry.Source) && !excluded.contains(entry.Source))
      lines.push_back({Country::Iran, entry.Source, entry.Count});
  return lines;
}

// The most units of `source` the partner accepts to give for everything else the player holds
// (at most what it holds), or 0.
int32_t MostUnitsFor(MissionIO& io, CountrySO& partner, ResourceType source,
                     const std::set<ResourceType>& excluded, OfferLines& give) {
  // Makes the partner current before its price is read, and leaves it current on return.
  io.SetCurrentCountryResource(partner._Country);
  give = Everything(io, partner, excluded);
  float unit = io.PartnerPrice(source, PriceSide::Sell);
  int32_t held = Holds(partner.AllPossibleResources, source);
  // Also keeps a zero price out of the division below. The caller's `give` has already been filled
  // by then, even though the answer is 0.
  if (give.empty() || unit <= 0.0f || held <= 0) return 0;
  // With nothing asked in return, the check's result is what the offered goods are worth to the
  // partner, and that is the budget. A budget of 100 at a unit price of 30 gives 3 units, or 2 if
  // the partner holds only 2. The cap by `held` is applied before the cast, so a huge quotient
  // never reaches the integer.
  float budget = 0.0f;
  io.CheckTradeIsPossible(give, {}, budget);
  auto units = static_cast<int32_t>(std::min<double>(std::floor(budget / unit), held));
  float result = 0.0f;
  // The division is only a first estimate; the mission's own acceptance test decides. Units are
  // taken off one at a time until the exchange is accepted or none are left.
  while (units > 0 && !io.CheckTradeIsPossible(give, {{partner._Country, source, units}}, result))
    --units;
  return units;
}

std::string TaskName(const Tasks& task) {
  return "«" + task.TaskTitle + "»";
}

}  // namespace

// Judges each main task separately against the starting inventory, by one of three routes: value
// tasks by trying exchanges and undoing them, import tasks by the units a partner would give, and
// the remaining ones by stock and by a partner that takes the goods. Without a player inventory
// the list comes back empty.
std::vector<PlaytestFault> ProveMainTasks(engine::Scene& scene, const MissionDataSO& mission) {
  std::vector<PlaytestFault> faults;
  PlaytestMission play(scene, mission);
  MissionIO& io = play.Mission();
  if (!io.IranResources) return faults;
  // A copy, not a reference: ApplyTrade changes the live list, and this is what it is put back to.
  const std::vector<Resource> start = io.IranResources->AllPossibleResources;
  for (size_t i = 0; i < io.MainTaskList.size(); ++i) {
    Tasks& task = io.MainTaskList[i];
    const std::string path = ".MainTasks[" + std::to_string(i) + "]";
    if (task._TaskType == TaskType::TT_AV) {
      // CanAccomplishTask answers with a non-null pointer when the task can be done, so a value
      // already reached at the start needs no exchange.
      if (io.CanAccomplishTask(task) != nullptr) continue;
      // The resources that count towards the value are kept out of what the player gives; paying
      // with them would lower the very value the exchange is meant to raise.
      const std::set<ResourceType> valued(task.AV_Calc_Resources.begin(),
                                          task.AV_Calc_Resources.end());
      bool possible = false;
      for (auto& partner : io.OtherCountriesResources)
        for (ResourceType source : task.AV_Calc_Resources) {
          // This leaves only the inner loop. The remaining partners are still visited, but each
          // one breaks here before anything is tried.
          if (possible) break;
          OfferLines give;
          int32_t units = MostUnitsFor(io, *partner, source, valued, give);
          if (units <= 0) continue;
          // Settled as the game settles it, then undone.
          io.ApplyTrade({{partner->_Country, source, units}}, give);
          // The answer has to be taken before the inventory is put back. Each try then starts from
          // the same stock, so a pass means that a single exchange is enough, not a chain of them.
          possible = io.CanAccomplishTask(task) != nullptr;
          io.IranResources->AllPossibleResources = start;
          io.DealHistoryList.clear();
          io.AllDealHistoryList.clear();
        }
      if (!possible)
        faults.push_back({path, "main task " + TaskName(task) +
                                    ": no exchange with one partner brings the value to " +
                                    engine::ToText(task.NeededAV)});
    } else if (task.IsImportTask) {
      // No trade is applied here; the units a partner would give are compared with the task
      // directly. For a task of 10 units, partners good for 7 and 12 pass thanks to the second,
      // while two good for 7 each fail, as they are not added up. The imported resource itself is
      // not offered as payment.
      bool possible = false;
      for (auto& partner : io.OtherCountriesResources) {
        OfferLines give;
        if (MostUnitsFor(io, *partner, task.TaskResource, {task.TaskResource}, give) >=
            task.ResourceCount)
          possible = true;
      }
      if (!possible)
        faults.push_back({path, "main task " + TaskName(task) + ": no partner holds " +
                                    std::to_string(task.ResourceCount) + " " +
                                    Name(task.TaskResource) +
                                    " and accepts the player's goods for them"});
    } else {
      // Sent out in trades, then handed in once more when the task is done.
      int32_t held = Holds(start, task.TaskResource);
      // A task for 5 units needs 10 in stock: 5 to send and 5 to hand in, so a stock of 8 is
      // reported. The partner check below runs regardless, and one task can yield both faults.
      if (held < 2 * task.ResourceCount)
        faults.push_back({path, "main task " + TaskName(task) + ": the player needs " +
                                    std::to_string(2 * task.ResourceCount) + " " +
                                    Name(task.TaskResource) + " to send " +
                                    std::to_string(task.ResourceCount) + " and hand them in, " +
                                    "not " + std::to_string(held)});
      bool taken = false;
      for (auto& partner : io.OtherCountriesResources) {
        // PartnerPrice answers for the current partner, so each one is made current before it is
        // asked. A partner that does not refuse the resource but pays nothing for it does not
        // count as taking it.
        io.SetCurrentCountryResource(partner->_Country);
        if (!Refuses(*partner, task.TaskResource) &&
            io.PartnerPrice(task.TaskResource, PriceSide::Buy) > 0.0f)
          taken = true;
      }
      if (!taken)
        faults.push_back({path, "main task " + TaskName(task) + ": no partner takes " +
                                    Name(task.TaskResource)});
    }
  }
  // The loops above leave the last partner they tried as the current one.
  io.SetCurrentCountryResourceToNull();
  return faults;
}

// The score is taken before any trade and handed out whatever the checks find. The three checks
// are independent, so one mission can collect several faults.
std::vector<PlaytestFault> CheckScoring(engine::Scene& scene, const MissionDataSO& mission,
                                        float& startingValue) {
  std::vector<PlaytestFault> faults;
  PlaytestMission play(scene, mission);
  MissionIO& io = play.Mission();
  io.CalculateResult();
  startingValue = io.MissionTotalSellValue;
  // Equal values are reported too, since the best must lie strictly above the worst.
  if (!(mission.MissionWorstAV < mission.MissionBestAV))
    faults.push_back({".MissionBestAV", "MissionBestAV " + engine::ToText(mission.MissionBestAV) +
                                            " must lie above MissionWorstAV " +
                                            engine::ToText(mission.MissionWorstAV)});
  // Time runs the other way from value: the best time is the shorter one.
  if (!(mission.MissionBestTime < mission.MissionWorstTime))
    faults.push_back({".MissionWorstTime", "MissionWorstTime " +
                                               engine::ToText(mission.MissionWorstTime) +
                                               " must lie above MissionBestTime " +
                                               engine::ToText(mission.MissionBestTime)});
  if (startingValue >= mission.MissionBestAV)
    faults.push_back({".MissionBestAV", "the starting inventory already scores " +
                                            engine::ToText(startingValue) + ": MissionBestAV " +
                                            engine::ToText(mission.MissionBestAV) +
                                            " is reached without a trade"});
  return faults;
}

// Plays the trades in order on one mission, so each is checked against the stock that the earlier
// ones left. The first trade with a fault ends the replay before it is settled; only when all have
// gone through are the tasks handed in and the score taken.
std::vector<PlaytestFault> ReplayWalkthrough(engine::Scene& scene,
                                             const MissionWalkthroughSO& walkthrough,
                                             std::optional<float>& reached) {
  std::vector<PlaytestFault> faults;
  // Stays empty on every early return, which tells the caller that the trades did not play
  // through.
  reached.reset();
  // No fault is added here, because MissionWalkthroughSO::Validate already reports a missing
  // mission.
  if (walkthrough.Mission == nullptr) return faults;
  const MissionDataSO& mission = *walkthrough.Mission;
  PlaytestMission play(scene, mission);
  MissionIO& io = play.Mission();
  if (!io.IranResources) return faults;

  for (size_t i = 0; i < walkthrough.Trades.size(); ++i) {
    const WalkthroughTrade& trade = walkthrough.Trades[i];
    const std::string path = ".Trades[" + std::to_string(i) + "]";
    // `where` names the part of the trade at fault; an empty one points at the trade as a whole.
    auto fail = [&](const std::string& where, const std::string& reason) {
      faults.push_back({path + where, "trade " + std::to_string(i) + " with " +
                                          Name(trade.Partner) + ": " + reason});
    };
    CountrySO* partner = io.GetCountryResource(trade.Partner);
    // Iran is the player's side and also the default of WalkthroughTrade::Partner, so a trade
    // whose partner was never set ends here.
    if (partner == nullptr || trade.Partner == Country::Iran) {
      fail(".Partner", "not a partner of the mission");
      return faults;
    }
    OfferLines give;
    OfferLines receive;
    for (size_t l = 0; l < trade.Give.size(); ++l) {
      const WalkthroughLine& line = trade.Give[l];
      const std::string where = ".Give[" + std::to_string(l) + "]";
      int32_t held = Holds(io.IranResources->AllPossibleResources, line.Source);
      if (held < line.Count)
        fail(where, "the player has " + std::to_string(held) + " " + Name(line.Source) + ", not " +
                        std::to_string(line.Count));
      if (Refuses(*partner, line.Source))
        fail(where, Name(trade.Partner) + " refuses " + Name(line.Source));
      give.push_back({Country::Iran, line.Source, line.Count});
    }
    for (size_t l = 0; l < trade.Receive.size(); ++l) {
      const WalkthroughLine& line = trade.Receive[l];
      int32_t held = Holds(partner->AllPossibleResources, line.Source);
      if (held < line.Count)
        fail(".Receive[" + std::to_string(l) + "]",
             Name(trade.Partner) + " holds " + std::to_string(held) + " " + Name(line.Source) +
                 ", not " + std::to_string(line.Count));
      receive.push_back({trade.Partner, line.Source, line.Count});
    }
    // Each side as the offer form loads it, the partner priced as the current one.
    io.SetCurrentCountryResource(trade.Partner);
    // Both price functions read the mission when they are called, so they follow whichever partner
    // is current at that moment.
    const deal::UnitPrice player = [&io](ResourceType t, PriceSide side) {
      return io.PlayerPrice(t, side);
    };
    const deal::UnitPrice dealer = [&io](ResourceType t, PriceSide side) {
      return io.PartnerPrice(t, side);
    };
    // Each side is measured by itself, with the giver's prices first and the other party's second.
    // With a capacity of 100, sides loading 80 and 70 pass, while one of 101 fails.
    for (auto [load, side] :
         {std::pair{deal::OfferSideLoad(give, player, dealer), "the player's"},
          std::pair{deal::OfferSideLoad(receive, dealer, player), "the partner's"}})
      if (load > mission.MissionDealCapacity)
        fail("", std::string(side) + " side loads " + engine::ToText(std::round(load)) +
                     " of the offer form's capacity of " +
                     engine::ToText(mission.MissionDealCapacity));
    // Line and capacity faults are gathered first so that a trade shows them together. Any fault
    // found here belongs to this trade, as an earlier one would have returned already.
    if (!faults.empty()) return faults;
    deal::OnNewOfferButtonPressed(io, trade.Partner);
    float result = 0.0f;
    // A refusal's result is turned round for the message: -12 reads as 12 more given than
    // received.
    if (!io.CheckTradeIsPossible(give, receive, result)) {
      fail("", "refused: what the partner gives is worth " + engine::ToText(-result) +
                   " more to it than what it receives");
      return faults;
    }
    deal::AcceptOffer(io, give, receive);
  }

  // Value tasks first: they take nothing, and a hand-in could lower the value they count.
  std::vector<std::pair<Tasks*, std::string>> tasks;
  // The pointers reach into the mission's own lists, so they hold only while those lists keep
  // their size.
  for (auto* list : {&io.MainTaskList, &io.SideTaskList})
    for (size_t i = 0; i < list->size(); ++i)
      tasks.push_back(
          {&(*list)[i], std::string(list == &io.MainTaskList ? ".MainTasks[" : ".SideTasks[") +
                            std::to_string(i) + "]"});
  // The stable sort keeps main tasks ahead of side tasks within each group: a main count task, a
  // main value task and a side value task become main value, side value, main count.
  std::stable_sort(tasks.begin(), tasks.end(), [](const auto& a, const auto& b) {
    return a.first->_TaskType == TaskType::TT_AV && b.first->_TaskType != TaskType::TT_AV;
  });
  for (auto& [task, path] : tasks) {
    // Asked just before each hand-in, since the earlier ones may have used up stock. A side task
    // that cannot be done is passed over without a fault.
    if (io.CanAccomplishTask(*task) == nullptr) {
      if (path.starts_with(".MainTasks"))
        faults.push_back({"", "the sample game leaves main task " + TaskName(*task) + " undone"});
      continue;
    }
    io.RequestToAccomplishTask(task);
    // A stock below zero after the hand-in means that more was taken than was there: 4 held and 5
    // handed in leave -1. Value tasks are left out of this test.
    int32_t left = Holds(io.IranResources->AllPossibleResources, task->TaskResource);
    if (task->_TaskType == TaskType::TT_ResourceCount && left < 0)
      faults.push_back({"", "the sample game hands in more " + Name(task->TaskResource) +
                                " than it holds for " + TaskName(*task)});
  }
  // Scored after the hand-ins, so what they took no longer counts. `reached` is set even if a task
  // fault was recorded, but a low score is reported only when nothing else went wrong.
  io.CalculateResult();
  reached = io.MissionTotalSellValue;
  if (faults.empty() && io.MissionTotalSellValue < mission.MissionBestAV)
    faults.push_back({"", "the sample game ends at " + engine::ToText(io.MissionTotalSellValue) +
                              ", under MissionBestAV " + engine::ToText(mission.MissionBestAV)});
  return faults;
}

std::vector<MissionPlaytestReport> PlaytestMissions(engine::Engine& game) {
  std::vector<MissionPlaytestReport> reports;
  if (game.Assets().FindAll<MissionDataSO>().empty()) return reports;
  GameInstance* locator = GameInstance::Instance;
  // The locator is a single static instance, so it must also belong to this engine. Otherwise one
  // report without a mission id carries the fault, and no mission is played.
  if (locator == nullptr || &locator->GetEngine() != &game) {
    MissionPlaytestReport report;
    report.Faults.push_back(
        {"", "$", "the missions cannot be played: the game scene's locator is not running"});
    reports.push_back(std::move(report));
    return reports;
  }
  engine::AssetDatabase& assets = game.Assets();
  engine::Scene& scene = game.GetScene();
  for (const MissionDataSO* mission : assets.FindAll<MissionDataSO>()) {
    MissionPlaytestReport report;
    report.MissionId = mission->Id();
    report.WorstValue = mission->MissionWorstAV;
    report.BestValue = mission->MissionBestAV;
    // Joins the asset's place in its file with the fault's path: "$" and ".MainTasks[1]" give
    // "$.MainTasks[1]". An empty fault path points at the asset itself.
    auto record = [&](const std::string& id, const std::vector<PlaytestFault>& faults) {
      engine::AssetDatabase::Origin origin = assets.OriginOf(id);
      for (const PlaytestFault& fault : faults)
        report.Faults.push_back({origin.File, origin.Path + fault.Path, fault.Reason});
    };
    record(mission->Id(), ProveMainTasks(scene, *mission));
    record(mission->Id(), CheckScoring(scene, *mission, report.StartingValue));
    for (const MissionWalkthroughSO* walkthrough : assets.FindAll<MissionWalkthroughSO>()) {
      if (walkthrough->Mission != mission) continue;
      std::optional<float> reached;
      // Filed under the sample game's id, so the fault names the file of the walkthrough and not
      // that of the mission.
      record(walkthrough->Id(), ReplayWalkthrough(scene, *walkthrough, reached));
      // With several sample games the last one that plays through supplies the value; one that
      // stops early does not erase it.
      if (reached) report.WalkthroughValue = reached;
    }
    reports.push_back(std::move(report));
  }
  return reports;
}
