/*
 * Runs one trading mission from its set-up to its score. Prepare copies the authored tasks and
 * countries, and trades, bank loans and task hand-ins then change the copied inventory while
 * Update drives the clock, the timed ambassador messages and the deposit countdown. An exchange is
 * judged at the partner's prices, and ApplyTrade or OnTradeReject then files it in the histories,
 * which export tasks are later checked against. CalculateResult comes last: it turns the remaining
 * stock, the value of handed-in units, the loan and the task extras into two rewards. Prices come
 * from the authored player country or the current partner's copy, so most valuation depends on
 * CurrentDealerCountry or MissionData being set.
 */
#include "trade/MissionIO.h"

#include <algorithm>
#include <cmath>

#include "audio/BankSounds.h"
#include "core/Channels.h"
#include "core/GameInstance.h"
#include "core/IAnalyticsClient.h"
#include "core/IGameFlow.h"
#include "engine/Engine.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "save/SaveManager.h"
#include "trade/ConsultantDealHelperSO.h"
#include "trade/MissionScreens.h"
#include "tutorial/ConsultantAdvice.h"

namespace {

// Without a game flow the turn reads as 0, which Enter treats as an ordinary turn.
int32_t CurrentTurn() {
  IGameFlow* flow = GameInstance::Locate<IGameFlow>();
  return flow ? flow->GetTurn() : 0;
}

// Adds one to the saved tally for this grade. Without a save manager the trade still settles and
// just goes uncounted.
void CountGrade(TurnResultGeneralQualityStatus grade) {
  SaveManager* save = GameInstance::Locate<SaveManager>();
  if (save == nullptr) return;
  using Q = TurnResultGeneralQualityStatus;
  switch (grade) {
    case Q::Amazing:
      save->SaveDealQuality_AddNewAmazing();
      break;
    case Q::Great:
      save->SaveDealQuality_AddNewGreat();
      break;
    case Q::VeryGood:
      save->SaveDealQuality_AddNewVeryGood();
      break;
    case Q::Good:
      save->SaveDealQuality_AddNewGood();
      break;
    case Q::Medium:
      save->SaveDealQuality_AddNewMedium();
      break;
    case Q::Bad:
      save->SaveDealQuality_AddNewBad();
      break;
    case Q::VeryBad:
      save->SaveDealQuality_AddNewVeryBad();
      break;
    case Q::Terrible:
      save->SaveDealQuality_AddNewTerrible();
      break;
  }
}

// Takes the Y value before the X value, the reverse of the order in which the worth methods return
// them.
void LogWorth(const char* title, float YPosition, float XScale) {
  engine::Log::Info(std::string(title) + engine::ToText(YPosition) +
                    "\n\nIranTotalSellValue : " + engine::ToText(XScale) + "\n");
}

}  // namespace

// --- lifecycle -------------------------------------------------------------------------------

void MissionIO::Prepare() {
  // Start and Enter both call this, in whichever order they come. A second pass would append the
  // partner copies again and set a running clock back to zero.
  if (Prepared) return;
  Prepared = true;
  if (MissionData != nullptr) {
    // The copy's task records become the mission's own; the authored asset is never changed.
    std::unique_ptr<MissionDataSO> copy = engine::Clone(*MissionData);
    MainTaskList = std::move(copy->MainTasks);
    SideTaskList = std::move(copy->SideTasks);
    // The list holds pointers to authored countries, so each one is cloned separately. Position 0
    // is the player's country and the rest become partners; a null entry is skipped without
    // shifting the others, so a null at 0 leaves IranResources empty, which the inventory methods
    // check for.
    for (size_t i = 0; i < copy->ActiveCountries.size(); ++i) {
      const CountrySO* authored = copy->ActiveCountries[i];
      if (authored == nullptr) continue;
      std::unique_ptr<CountrySO> country = engine::Clone(*authored);
      if (i == 0)
        IranResources = std::move(country);
      else
        OtherCountriesResources.push_back(std::move(country));
    }
  }
  MissionTimer = 0.0f;
  BorrowedAVFromBank = 0.0f;
  MissionTotalSellValue = 0.0f;
}

void MissionIO::Start() {
  Prepare();
}

void MissionIO::OnEnable() {
  GameInstance* locator = GameInstance::Instance;
  if (locator == nullptr || locator->TaskAccomplishRequestEvent == nullptr) return;
  // The subscription is kept in a member so that OnDisable can end it; a disabled mission takes no
  // task requests.
  TaskRequests =
      locator->TaskAccomplishRequestEvent->OnRaise.Add<&MissionIO::RequestToAccomplishTask>(this);
}

void MissionIO::OnDisable() {
  TaskRequests.Reset();
}

void MissionIO::OnDestroy() {
  // The timers point at the partner copies this element owns.
  for (auto& partner : OtherCountriesResources) {
    for (engine::Ref<DealThinkAlarm>* alarm :
         {&partner->_DealThinkAlarm, &partner->_DealCargoSendAlarm}) {
      if (DealThinkAlarm* running = alarm->Get()) {
        // The pointer is cleared before the timer is destroyed, so the timer no longer refers to a
        // partner copy that goes away with this element.
        running->DealerCountry = nullptr;
        running->GetScene().Destroy(running->GetGameObject());
      }
      alarm->Reset();
    }
  }
}

void MissionIO::Enter() {
  // Entry may come before Start, and everything below, the clock included, counts on the prepared
  // state.
  Prepare();
  StreamIO::Enter();
  ToggleTimer(true);
  if (IAudioController* audio = SceneAudio()) {
    // Turn 9 gets the last-mission loop, turns 4 and 8 the fast one, and the other turns the
    // normal one.
    int32_t turn = CurrentTurn();
    if (turn == 9)
      audio->PlayMusicLastMissionLoop(true);
    else if (turn == 8 || turn == 4)
      audio->PlayMusicFastMissionLoop(true);
    else
      audio->PlayMusicMissionLoop(true);
  }
  // Exit is what marks the tutorial list as done, so a mission entered again before it was left
  // loads its tutorials again.
  if (MissionData != nullptr && MissionData->TutorialList != nullptr &&
      !MissionData->TutorialList->TutorialIsDone(GetEngine().Preferences())) {
    if (auto* tutorial = GameInstance::Locate<ITutorialLoader>(true))
      tutorial->LoadTutorials(MissionData->TutorialList->Tutorials);
    else
      engine::Log::Warning("MissionIO: no tutorial manager in the scene for " +
                           MissionData->TutorialList->Id());
  }
}

void MissionIO::Exit() {
  StreamIO::Exit();
  ToggleTimer(false);
  if (MissionData != nullptr && MissionData->TutorialList != nullptr)
    MissionData->TutorialList->SetTutorialDone(GetEngine().Preferences());
  if (IAudioController* audio = SceneAudio()) audio->FadeOutMusicMixer();
  PlayBankFX(&AudioBankSO::SFX_NextDay, false);
}

void MissionIO::Update() {
  // The deposit countdown and the ambassador messages stop together with the clock, since all of
  // them advance below this check.
  if (!bStartMissionTime) return;
  float delta = GetEngine().GetTime().DeltaTime;
  MissionTimer += delta;
  // Reports the time on every 30th counted frame rather than at a fixed interval, then restarts
  // the count, so listeners see the clock in jumps that depend on the frame rate.
  if (++TimerUpdateCounter % kTimerReportFrames == 0) {
    RaiseIfSet(TimerChannel, MissionTimer);
    TimerUpdateCounter = 0;
  }

  // AmbassadorSelectIndex is the next message to show. At most one goes out per frame and strictly
  // in list order: with times 10 and 5, the second waits for the first and follows one frame
  // later. The cast to an unsigned type also makes a negative index fail the range check.
  const AmbassadorsSO* ambassadors = MissionData ? MissionData->Ambassadors : nullptr;
  if (ambassadors != nullptr && !ambassadors->_Ambassadors.empty() &&
      static_cast<size_t>(AmbassadorSelectIndex) < ambassadors->_Ambassadors.size() &&
      MissionTimer >=
          ambassadors->_Ambassadors[static_cast<size_t>(AmbassadorSelectIndex)].TimeToSay) {
    const AmbassadorData& message =
        ambassadors->_Ambassadors[static_cast<size_t>(AmbassadorSelectIndex)];
    if (auto* window = GameInstance::Locate<IAmbassadorsWindow>(true))
      window->AddNewAmbassadorMessage(message);
    // The index moves on even when no window was found, so a message is offered once and does not
    // hold back the ones after it.
    ++AmbassadorSelectIndex;
    if (auto* office = GameInstance::Locate<IOfficeScreen>(true)) office->AddNewAmbassadorMessage();
  }

  if (DepositIsClose) {
    DepositUnlockTimer -= delta;
    auto* deposit = GameInstance::Locate<IDepositPage>(true);
    // The flag is cleared along with the timer, so the reset reaches the page once. The deposit
    // opens on time even if its page is not there to be told.
    if (DepositUnlockTimer <= 0.0f) {
      DepositUnlockTimer = 0.0f;
      DepositIsClose = false;
      if (deposit) deposit->ResetDepositValues();
    } else if (deposit) {
      deposit->UpdateCargoTimer(DepositUnlockTimer);
    }
  }
}

// --- tasks -----------------------------------------------------------------------------------

void MissionIO::RequestToAccomplishTask(Tasks* TaskToComplete) {
  if (TaskToComplete == nullptr) return;
  // The result points into the inventory vector, so no entry may be added before ComplateTask has
  // used it. The check for all main tasks has to follow ComplateTask, which sets IsDone.
  if (Resource* resource = CanAccomplishTask(*TaskToComplete)) {
    engine::Log::Info("Task Complete");
    ComplateTask(TaskToComplete, resource);
    CheckAllTaskAreCompleted();
    PlayBankFX(&AudioBankSO::SFX_Task_TaskCompleteSuccess, true);
  } else {
    if (auto* page = GameInstance::Locate<IMissionPage>(true))
      page->ShowMissionAccomplishFailMessage();
    PlayBankFX(&AudioBankSO::SFX_Task_TaskCompleteFail, true);
  }
}

// Sums price times count over the listed types. For example, 10 units with an own buy price of 3
// and 5 units with a base price of 2 give 30 + 10 = 40. An entry without a price adds nothing.
float MissionIO::TaskHeldValue(const Tasks& task, Resource** firstPriced) {
  if (firstPriced != nullptr) *firstPriced = nullptr;
  if (!IranResources) return 0.0f;
  // Held units are valued at their own price when it is fixed for this country, else at the
  // first base price of the player's country.
  const ResourcesDefaultValuesSO* base = BaseValues();
  const SimpleCountryInventory* iranBase = base ? base->FindRecord(Country::Iran) : nullptr;
  float sum = 0.0f;
  for (ResourceType type : task.AV_Calc_Resources) {
    for (Resource& entry : IranResources->AllPossibleResources) {
      if (entry.Source != type) continue;
      float price = 0.0f;
      bool found = false;
      if (entry.OverrideBuySellValues) {
        price = entry.BuyValue;
        found = true;
      } else if (iranBase != nullptr) {
        for (const ResourceValues& value : iranBase->Resources)
          if (value.Source == type) {
            price = value.BuyValue;
            found = true;
            break;
          }
      }
      // Set as soon as a price is known, even for an entry with a count of 0, so it tells "nothing
      // could be priced" apart from "priced but worth nothing".
      if (found && firstPriced != nullptr && *firstPriced == nullptr) *firstPriced = &entry;
      sum += price * static_cast<float>(entry.Count);
    }
  }
  return sum;
}

int64_t MissionIO::UnitsSentInTrades(ResourceType source) const {
  int64_t sent = 0;
  // DealHistoryList holds settled trades only; AllDealHistoryList also has the rejected ones,
  // whose units were not sent. The sum is 64-bit, wider than a single line's count.
  for (const TradeHistory& trade : DealHistoryList)
    for (const SimpleOfferItemData& line : trade.WhatIranOffered)
      if (line.SourceType == source) sent += line.ResourceCount;
  return sent;
}

// Decides by kind of task: a value task compares worth, an import task compares what is held now,
// and an export task compares what has left in trades. It changes nothing itself.
Resource* MissionIO::CanAccomplishTask(const Tasks& task) {
  if (!IranResources) return nullptr;
  std::vector<Resource>& inventory = IranResources->AllPossibleResources;
  if (task._TaskType == TaskType::TT_AV) {
    Resource* priced = nullptr;
    float sum = TaskHeldValue(task, &priced);
    // A value task needs at least one priced entry, so a NeededAV of 0 is still refused when none
    // of its resources has a price.
    return priced != nullptr && sum >= task.NeededAV ? priced : nullptr;
  }
  if (task.IsImportTask) {
    for (Resource& entry : inventory)
      if (entry.Source == task.TaskResource && entry.Count >= task.ResourceCount) return &entry;
    return nullptr;
  }
  // An export task also needs an inventory entry of its type, though its count may be 0. With 50
  // units asked for, trades of 30 and 25 are enough, since 55 were sent.
  Resource* held = nullptr;
  for (Resource& entry : inventory)
    if (entry.Source == task.TaskResource) {
      held = &entry;
      break;
    }
  if (held == nullptr) return nullptr;
  return UnitsSentInTrades(task.TaskResource) >= task.ResourceCount ? held : nullptr;
}

// Finds the task by address, so the caller must pass the record in this mission's own list; a copy
// of it would match nothing and only the update event would be raised.
void MissionIO::ComplateTask(const Tasks* task, Resource* resource) {
  // Handed-in units leave the stock, and their sell value is kept aside so the final score does
  // not drop for them: 10 units at 4 take 40 off the stock and add 40 here, which
  // GetIranTotalResourcesSellValue adds back.
  auto handIn = [&](Tasks& record) {
    if (resource != nullptr) resource->Count -= record.ResourceCount;
    SavePassedTaskSellValue += PlayerPrice(record.TaskResource, PriceSide::Sell) *
                               static_cast<float>(record.ResourceCount);
  };
  for (Tasks& record : MainTaskList) {
    if (&record != task) continue;
    record.IsDone = true;
    if (record._TaskType == TaskType::TT_ResourceCount) handIn(record);
  }
  for (Tasks& record : SideTaskList) {
    if (&record != task) continue;
    record.IsDone = true;
    // A side task to send out takes nothing: its units already left with the trades.
    if (record._TaskType == TaskType::TT_ResourceCount && record.IsImportTask) handIn(record);
  }
  // The mission page listens to this event and redraws its task rows from the changed records.
  if (GameInstance* locator = GameInstance::Instance) RaiseIfSet(locator->OnTasksValuesUpdated);
}

// Runs after each completed task, so a side task finished after the last main one raises the event
// again. An empty main list counts as all done.
void MissionIO::CheckAllTaskAreCompleted() {
  bool allDone = std::all_of(MainTaskList.begin(), MainTaskList.end(),
                             [](const Tasks& task) { return task.IsDone; });
  if (!allDone) return;
  if (GameInstance* locator = GameInstance::Instance) RaiseIfSet(locator->AllMainTaskCompleted);
}

void MissionIO::GetTotalTasksExtraReward(float& extraAV, float& extraTime) const {
  extraAV = 0.0f;
  extraTime = 0.0f;
  for (const auto* list : {&MainTaskList, &SideTaskList})
    for (const Tasks& task : *list)
      if (task.IsDone) {
        extraAV += task.ExtraAV;
        extraTime += task.ExtraTime;
      }
}

// --- countries and timers --------------------------------------------------------------------

CountrySO* MissionIO::GetCountryResource(Country country) {
  if (country == Country::Iran) return IranResources.get();
  for (auto& partner : OtherCountriesResources)
    if (partner->_Country == country) return partner.get();
  return nullptr;
}

// A second call replaces the time left instead of adding to it. Update does the counting, so the
// deposit waits while the mission clock is stopped.
void MissionIO::UnlockDepositWithTimer(float TotalUnlockTime) {
  DepositUnlockTimer = TotalUnlockTime;
  DepositIsClose = true;
}

void MissionIO::StartAlarm(CountrySO& partner, AlarmType type, const std::string& name) {
  engine::GameObject& object = GetScene().CreateObject(name);
  auto* alarm = object.AddComponent<DealThinkAlarm>();
  (type == AlarmType::Thinking ? partner._DealThinkAlarm : partner._DealCargoSendAlarm) = alarm;
  alarm->RunAlarm(&partner, type);
}

void MissionIO::OfferSentToDealer() {
  CountrySO* partner = CurrentDealerCountry;
  if (partner == nullptr) return;
  // The time of the offer is recorded every time, even while a think timer is running; only the
  // creation of a second timer is held back.
  partner->ReceivedNewOffer(GetEngine().GetClock().Now());
  if (!partner->_DealThinkAlarm)
    StartAlarm(*partner, AlarmType::Thinking, "Alarm_" + partner->Id());
}

void MissionIO::CargoSendToDealer() {
  CountrySO* partner = CurrentDealerCountry;
  if (partner == nullptr || partner->_DealCargoSendAlarm) return;
  StartAlarm(*partner, AlarmType::CargoSending, "Alarm_Cargo_" + partner->Id());
}

// --- valuation and settlement ----------------------------------------------------------------

const ResourcesDefaultValuesSO* MissionIO::BaseValues() const {
  // Null without a game instance; TaskHeldValue then has only the entries' own prices to go by.
  GameInstance* locator = GameInstance::Instance;
  return locator ? locator->ResourcesDefaultValues : nullptr;
}

const ConsultantDealHelperSO* MissionIO::Consultant() const {
  GameInstance* locator = GameInstance::Instance;
  return locator ? locator->ConsultantDealHelperData.As<ConsultantDealHelperSO>() : nullptr;
}

float MissionIO::PlayerPrice(ResourceType source, PriceSide side) const {
  // The empty list is a named object so that the conditional yields a reference; with a temporary
  // in its place the whole resource list would be copied at each price lookup.
  static const std::vector<Resource> none;
  const std::vector<Resource>& list =
      MissionData && !MissionData->ActiveCountries.empty() && MissionData->ActiveCountries[0]
          ? MissionData->ActiveCountries[0]->AllPossibleResources
          : none;
  return ResolvePrice(list, source, side, Country::Iran, BaseValues());
}

float MissionIO::PartnerPrice(ResourceType source, PriceSide side) const {
  static const std::vector<Resource> none;
  // With no partner chosen there is neither a resource list nor a base table to look in, and the
  // country passed is only a filler.
  if (CurrentDealerCountry == nullptr)
    return ResolvePrice(none, source, side, Country::Iran, nullptr);
  return ResolvePrice(CurrentDealerCountry->AllPossibleResources, source, side,
                      CurrentDealerCountry->_Country, BaseValues());
}

// Measures both sides at the player's own prices: what is given at sell price in XScale, what is
// received at buy price in YPosition. Giving 10 units at 3 for 4 units at 9 yields 30 and 36.
void MissionIO::CalculateTradeWorth(const OfferLines& IranOffer, const OfferLines& DealerOffer,
                                    float& XScale, float& YPosition) const {
  XScale = 0.0f;
  YPosition = 0.0f;
  for (const SimpleOfferItemData& line : IranOffer)
    XScale +=
        PlayerPrice(line.SourceType, PriceSide::Sell) * static_cast<float>(line.ResourceCount);
  for (const SimpleOfferItemData& line : DealerOffer)
    YPosition +=
        PlayerPrice(line.SourceType, PriceSide::Buy) * static_cast<float>(line.ResourceCount);
  LogWorth("Trade Worth - DealerTotalBuyValue Bv : ", YPosition, XScale);
}

// The same measure seen from the partner, with its prices and the sides swapped: the dealer's
// goods are now the ones given, so they go first and at sell price.
void MissionIO::CalculateDealerTradeWorth(const OfferLines& DealerOffer, const OfferLines& IrOffer,
                                          float& XScale, float& YPosition) const {
  XScale = 0.0f;
  YPosition = 0.0f;
  for (const SimpleOfferItemData& line : DealerOffer)
    XScale +=
        PartnerPrice(line.SourceType, PriceSide::Sell) * static_cast<float>(line.ResourceCount);
  for (const SimpleOfferItemData& line : IrOffer)
    YPosition +=
        PartnerPrice(line.SourceType, PriceSide::Buy) * static_cast<float>(line.ResourceCount);
  LogWorth("Dealer Trade Worth - DealerTotalBuyValue Bv : ", YPosition, XScale);
}

bool MissionIO::CheckTradeIsPossible(const OfferLines& IranOffer, const OfferLines& DealerOffer,
                                     float& ResultAV) const {
  // The report text: "type:count:price" lines joined by "-", each side followed by its total.
  std::string text;
  // Only an estimate to save reallocations; a longer report still grows the string.
  text.reserve(40 + 28 * (IranOffer.size() + DealerOffer.size()));
  // Writes one side into the report and returns its total in the same pass, so the two calls below
  // must stay in this order, with the separators between them.
  auto side = [&](const OfferLines& lines, PriceSide priceSide) {
    float total = 0.0f;
    for (size_t i = 0; i < lines.size(); ++i) {
      float price = PartnerPrice(lines[i].SourceType, priceSide);
      total += price * static_cast<float>(lines[i].ResourceCount);
      if (i > 0) text += '-';
      text += engine::EnumName(lines[i].SourceType);
      text += ':';
      engine::AppendText(text, static_cast<int64_t>(lines[i].ResourceCount));
      text += ':';
      engine::AppendText(text, price);
    }
    return total;
  };
  float FullBV = side(IranOffer, PriceSide::Buy);
  text += '!';
  engine::AppendText(text, FullBV);
  text += '!';
  // Without a partner this field stays empty but keeps its separators, so the later fields do not
  // shift.
  if (CurrentDealerCountry) text += engine::EnumName(CurrentDealerCountry->_Country);
  text += '!';
  float FullSV = side(DealerOffer, PriceSide::Sell);
  // The margin is the partner's gain: receiving 30 for goods worth 28 leaves 2 and is accepted. An
  // even exchange leaves 0 and passes too, as do two empty offers.
  ResultAV = FullBV - FullSV;
  bool accepted = ResultAV >= 0.0f;
  text += '!';
  engine::AppendText(text, FullSV);
  text += accepted ? "!True" : "!False";
  if (auto* analytics = GameInstance::Locate<IAnalyticsClient>())
    analytics->AnalyticsSingleDealRequest(text);
  return accepted;
}

void MissionIO::AddToInventory(const SimpleOfferItemData& line) {
  if (!IranResources) return;
  for (Resource& entry : IranResources->AllPossibleResources)
    if (entry.Source == line.SourceType) {
      entry.Count += line.ResourceCount;
      return;
    }
  // A type not held yet gets a new entry with default values for the rest. This can move the
  // vector's storage, so pointers to entries taken earlier must not be used afterwards.
  Resource added;
  added.Source = line.SourceType;
  added.Count = line.ResourceCount;
  IranResources->AllPossibleResources.push_back(added);
}

void MissionIO::ApplyTrade(const OfferLines& NewResources, const OfferLines& SinkResources) {
  TradeHistory history;
  Country partner = CurrentDealerCountry ? CurrentDealerCountry->_Country : Country::Iran;
  history.DealerCountry = partner;
  // SinkResources is what the player gives, so it goes first here although it is this method's
  // second parameter. The grading below takes the position before the scale.
  CalculateTradeWorth(SinkResources, NewResources, history.TradeScale, history.TradePosition);
  if (const ConsultantDealHelperSO* consultant = Consultant()) {
    DealGeneralQuality grade =
        consultant->GetTradeStatusBasedOnTradeWorth(history.TradePosition, history.TradeScale);
    engine::Log::Info("DGC : " + QualityName(grade.Mode));
    CountGrade(grade.Mode);
  } else {
    engine::Log::Warning("MissionIO: no deal consultant to grade the trade with");
  }
  for (const SimpleOfferItemData& line : NewResources) {
    AddToInventory(line);
    SimpleOfferItemData copy = SimpleOfferItemData::Clone(line);
    // The partner is stamped on a copy because the caller's lines are const; the inventory gets
    // the original line.
    copy.OwnerCountry = partner;
    history.WhatDealerOffered.push_back(copy);
  }
  for (const SimpleOfferItemData& line : SinkResources) {
    if (IranResources) {
      for (Resource& entry : IranResources->AllPossibleResources)
        if (entry.Source == line.SourceType) {
          entry.Count -= line.ResourceCount;
          break;
        }
    }
    history.WhatIranOffered.push_back(SimpleOfferItemData::Clone(line));
  }
  history.TradeAccepted = true;
  // Copied into the first list and moved into the second. The order matters, since a moved-from
  // record would lose its lines.
  DealHistoryList.push_back(history);
  AllDealHistoryList.push_back(std::move(history));
}

// Files the refused offer in the full history only, so its units do not count towards export
// tasks. The inventory stays as it is, and no worth or grade is worked out.
void MissionIO::OnTradeReject(const OfferLines& NewResources, const OfferLines& SinkResources) {
  TradeHistory history;
  history.DealerCountry = CurrentDealerCountry ? CurrentDealerCountry->_Country : Country::Iran;
  for (const SimpleOfferItemData& line : NewResources) {
    SimpleOfferItemData copy = SimpleOfferItemData::Clone(line);
    copy.OwnerCountry = history.DealerCountry;
    history.WhatDealerOffered.push_back(copy);
  }
  for (const SimpleOfferItemData& line : SinkResources)
    history.WhatIranOffered.push_back(SimpleOfferItemData::Clone(line));
  history.TradeAccepted = false;
  AllDealHistoryList.push_back(std::move(history));
}

void MissionIO::GetResourcesFromBank(const OfferLines& NewResources, float AvFromBank) {
  // Loans add up over the mission, and CalculateResult charges part of the sum. The borrowed goods
  // join the normal stock and count in its sell value.
  BorrowedAVFromBank += AvFromBank;
  for (const SimpleOfferItemData& line : NewResources) AddToInventory(line);
}

float MissionIO::GetIranTotalResourcesSellValue() const {
  if (!IranResources) return 100000.0f;
  float total = 0.0f;
  for (const Resource& entry : IranResources->AllPossibleResources)
    total += PlayerPrice(entry.Source, PriceSide::Sell) * static_cast<float>(entry.Count);
  // Units handed in for tasks are no longer in the stock, so their kept value is added here.
  return total + SavePassedTaskSellValue;
}

float MissionIO::GetMainMissionTotalResourcesSellValue() const {
  if (!IranResources) return 0.0f;
  float total = 0.0f;
  if (MissionData != nullptr) {
    for (const Tasks& task : MissionData->MainTasks) {
      for (const Resource& entry : IranResources->AllPossibleResources) {
        if (entry.Source != task.TaskResource) continue;
        // Counts no more than the task asks for: with 50 needed, 30 held count as 30 and 80 held
        // as 50. The tasks come from the authored list, so whether they are done plays no part.
        total += PlayerPrice(task.TaskResource, PriceSide::Sell) *
                 static_cast<float>(std::min(task.ResourceCount, entry.Count));
        break;
      }
    }
  }
  engine::Log::Info("TaskSellValue : " + engine::ToText(total));
  return total;
}

// Must run once per mission, because it takes the extra time off MissionTimer and a second call
// would take it off again.
void MissionIO::CalculateResult() {
  static const MissionDataSO defaults;
  const MissionDataSO& d = MissionData ? *MissionData : defaults;
  // Two thirds of the borrowed value is charged, so a loan of 90 costs 60.
  float bank = BorrowedAVFromBank / 3.0f * 2.0f;
  MissionTotalSellValue = GetIranTotalResourcesSellValue() - bank;
  float extraAV = 0.0f;
  float extraTime = 0.0f;
  GetTotalTasksExtraReward(extraAV, extraTime);
  MissionExtraTime = extraTime;
  MissionTotalSellValue += extraAV;
  float S = MissionTotalSellValue;

  // Places the value between worst and best as 0 to 1. With worst 100, best 300 and S 250, f is
  // 0.75, and rewards from 10 to 50 give a base of 40. Equal limits would divide by zero, so they
  // give 0 and the worst reward.
  float f =
      d.MissionWorstAV == d.MissionBestAV
          ? 0.0f
          : std::clamp((S - d.MissionWorstAV) / (d.MissionBestAV - d.MissionWorstAV), 0.0f, 1.0f);
  float base = d.RewardWorstAV + f * (d.RewardBestAV - d.RewardWorstAV);
  // Beyond either end one point per step, measured from the best value in both directions.
  float step = (S - d.MissionBestAV) / d.AvRewardStep;
  if (S > d.MissionBestAV)
    AVReward = base + step;
  else if (S < d.MissionWorstAV)
    AVReward = base - std::fabs(step);
  else
    AVReward = base;

  MissionTimer -= extraTime;
  // Runs from best to worst, as less time is better: with best 60, worst 120 and 90 on the clock,
  // g is 0.5 and rewards of 20 and 10 give 15. The clamp also covers a clock the extra time pushed
  // below zero. Unlike the value reward, nothing is added beyond the limits.
  float g = d.MissionBestTime == d.MissionWorstTime
                ? 0.0f
                : std::clamp(
                      (MissionTimer - d.MissionBestTime) / (d.MissionWorstTime - d.MissionBestTime),
                      0.0f, 1.0f);
  TimeReward = d.RewardBestTime + g * (d.RewardWorstTime - d.RewardBestTime);

  if (auto* analytics = GameInstance::Locate<IAnalyticsClient>()) {
    analytics->AnalyticsTurnResult(MissionTotalSellValue, MissionTimer);
    analytics->AnalyticsTurnReward(TimeReward, AVReward);
  }
  engine::Log::Info(engine::Format(
      "Mission result - sell value : {0}, bank charge : {1}, extra value : {2}, extra time : {3}, "
      "time : {4}, value reward : {5}, time reward : {6}",
      MissionTotalSellValue, bank, extraAV, extraTime, MissionTimer, AVReward, TimeReward));
}
