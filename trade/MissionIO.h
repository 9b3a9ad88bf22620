#pragma once

#include <memory>
#include <vector>

#include "core/StreamIO.h"
#include "trade/CountrySO.h"
#include "trade/MissionDataSO.h"
#include "trade/Offers.h"

class TimerUpdateChannelSO;
class ConsultantDealHelperSO;

// The stream element of a trading mission and its run-time state: the mission's own copies of
// the tasks and of the countries that trades change, the trade history, the clock and the bank
// borrowing. The mission's screens read and change it through the turn stream's current
// mission. The turn stream scores it (CalculateResult) and leaves it when the mission page asks
// to end the mission.
class MissionIO : public StreamIO {
  TOLVARIS_COMPONENT(MissionIO)
 public:
  static constexpr int kTimerReportFrames = 30;

  const MissionDataSO* MissionData = nullptr;
  std::vector<Tasks> MainTaskList;
  std::vector<Tasks> SideTaskList;
  float SavePassedTaskSellValue = 0.0f;
  std::unique_ptr<CountrySO> IranResources;
  std::vector<std::unique_ptr<CountrySO>> OtherCountriesResources;
  CountrySO* CurrentDealerCountry = nullptr;
  std::vector<TradeHistory> DealHistoryList;
  std::vector<TradeHistory> AllDealHistoryList;
  bool bStartMissionTime = false;
  float MissionTimer = 0.0f;
  TimerUpdateChannelSO* TimerChannel = nullptr;
  int32_t TimerUpdateCounter = 0;
  float TimeReward = 0.0f;
  float AVReward = 0.0f;
  float BorrowedAVFromBank = 0.0f;
  int32_t AmbassadorSelectIndex = 0;
  float MissionTotalSellValue = 0.0f;
  float MissionExtraTime = 0.0f;
  bool DepositIsClose = false;
  float DepositUnlockTimer = 0.0f;

  template <class B>
  static void Reflect(B& b) {
    StreamIO::Reflect(b);
  }

  // Lifecycle: the mission is prepared before its first frame (or at its entry, if that comes
  // first) and listens to task requests while enabled.
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void Enter() override;
  void Exit() override;
  // Makes the run-time copies; runs once.
  void Prepare();
  bool IsPrepared() const { return Prepared; }

  void ToggleTimer(bool bActive) { bStartMissionTime = bActive; }

  // Tasks.
  void RequestToAccomplishTask(Tasks* TaskToComplete);
  // The inventory entry a task would take from, or none when it cannot be done. A value task
  // takes nothing; its result only signals success.
  Resource* CanAccomplishTask(const Tasks& TaskToComplete);
  // What a value task's listed resources are worth in the inventory (at buy prices, a type
  // listed twice counting twice); `firstPriced` receives the first entry that had a price.
  float TaskHeldValue(const Tasks& task, Resource** firstPriced = nullptr);
  // Units of a resource the player gave away in accepted trades.
  int64_t UnitsSentInTrades(ResourceType source) const;
  void ComplateTask(const Tasks* TaskToComplete, Resource* resourceToModify);
  void CheckAllTaskAreCompleted();
  void GetTotalTasksExtraReward(float& extraAV, float& extraTime) const;

  // Countries.
  CountrySO* GetCountryResource(Country country);
  void SetCurrentCountryResource(Country country) {
    CurrentDealerCountry = GetCountryResource(country);
  }
  void SetCurrentCountryResourceToNull() { CurrentDealerCountry = nullptr; }

  // Deposit countdown.
  void UnlockDepositWithTimer(float TotalUnlockTime);

  // Negotiation with the current partner: the think timer after an offer, the cargo timer
  // after an accepted exchange. Neither starts while the partner already has one of its kind.
  void OfferSentToDealer();
  void CargoSendToDealer();

  // Valuation. The player's prices come from the authored player country, the partner's from
  // the mission's copy of the current partner.
  void CalculateTradeWorth(const OfferLines& IranOffer, const OfferLines& DealerOffer,
                           float& XScale, float& YPosition) const;
  void CalculateDealerTradeWorth(const OfferLines& DealerOffer, const OfferLines& IrOffer,
                                 float& XScale, float& YPosition) const;
  // The partner accepts when what it receives is worth at least what it gives, at its prices.
  bool CheckTradeIsPossible(const OfferLines& IranOffer, const OfferLines& DealerOffer,
                            float& ResultAV) const;
  // Settles an accepted exchange: the player receives NewResources and gives SinkResources.
  void ApplyTrade(const OfferLines& NewResources, const OfferLines& SinkResources);
  void OnTradeReject(const OfferLines& NewResources, const OfferLines& SinkResources);
  void GetResourcesFromBank(const OfferLines& NewResources, float AvFromBank);
  float GetIranTotalResourcesSellValue() const;
  float GetMainMissionTotalResourcesSellValue() const;
  // Scores the mission before it is left (it reduces MissionTimer by the tasks' extra time).
  virtual void CalculateResult();

  // One unit of a resource at the player's or the current partner's price.
  float PlayerPrice(ResourceType source, PriceSide side) const;
  float PartnerPrice(ResourceType source, PriceSide side) const;

 private:
  void AddToInventory(const SimpleOfferItemData& line);
  const ResourcesDefaultValuesSO* BaseValues() const;
  const ConsultantDealHelperSO* Consultant() const;
  void StartAlarm(CountrySO& partner, AlarmType type, const std::string& name);
  bool Prepared = false;
  engine::Subscription TaskRequests;
};
