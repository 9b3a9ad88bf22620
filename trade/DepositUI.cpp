/*
 * Runs the bank page, where units move between the bank's stock and a list of taken lines,
 * WhatGotFromBank, until the player confirms. Each change of that list redraws the taken tiles and
 * recomputes CurrentCapacity, which feeds both the bar and the room test for the next unit.
 * InitBank has to run first, as it supplies the capacity and the entries that UnitValue prices
 * from. Button_Accept hands the lines to the transfer window, the mission and analytics, then
 * empties them but leaves CurrentCapacity standing, and covers the page if the withdrawal was
 * large enough.
 */
#include "trade/DepositUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/GameInstance.h"
#include "core/IAnalyticsClient.h"
#include "core/PersianText.h"
#include "engine/Engine.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/ui/Layout.h"
#include "trade/MissionIO.h"
#include "trade/RunningMission.h"
#include "tutorial/ConsultantAdvice.h"
#include "tutorial/TutorialListDataSO.h"

namespace {
constexpr int32_t kColumns = 5;
}

// The bar is drawn after InitBank because that sets the capacity without drawing it.
void DepositUI::OnEnable() {
  InitBank();
  UpdateCapacityBar();
  if (!PlayerSeenTutorial()) RunDepositTutorial();
}

void DepositUI::OnDisable() {
  // Its hiding routine stops with the page, so the box goes now.
  if (engine::GameObject* box = FullCapacityMessage.Get()) box->SetActive(false);
  // Dropped so that a later refusal does not try to stop a routine that ended with the page.
  FullCapacityRoutine = {};
}

void DepositUI::InitBank() {
  MissionIO* mission = RunningMission();
  // Reopening the page in the same mission returns here, which keeps the lines already taken and
  // the value counted against the capacity.
  if (mission == nullptr || mission->MissionData == nullptr || BuiltFor == mission) return;
  ClearItems(BankResourceUIList);
  ClearItems(IranResourceUIList);
  WhatGotFromBank.clear();
  CurrentCapacity = 0.0f;
  BuiltFor = mission;
  // Kept whole, hidden entries included, because UnitValue prices from this list as well.
  DefaultBankResources = mission->MissionData->BankResources;
  FullCapacity = mission->MissionData->DepositCapacity;
  for (size_t i = 0; i < DefaultBankResources.size(); ++i) {
    const Resource& entry = DefaultBankResources[i];
    if (entry.DoNotShowOnInventory) continue;
    // Hidden entries keep their cell when placed by arithmetic; a layout box closes up.
    if (auto* item = MakeItem(BankInventoryRoot.Get(), {Country::Iran, entry.Source, 0}, true,
                              static_cast<int32_t>(i)))
      BankResourceUIList.emplace_back(item);
  }
  if (Cargo) Cargo->SetActive(mission->DepositIsClose);
}

// The room test and CalculateCapacity both price through here; they must agree, or a unit could
// pass the test and still overfill the bar.
float DepositUI::UnitValue(ResourceType type) const {
  GameInstance* locator = GameInstance::Instance;
  return ResolvePrice(DefaultBankResources, type, PriceSide::Sell, Country::Iran,
                      locator ? locator->ResourcesDefaultValues : nullptr);
}

void DepositUI::GetNewItemFromBank(const SimpleOfferItemData& NewItem) {
  // The room test still counts a value just confirmed (CurrentCapacity keeps it until the
  // next change of the taken lines).
  if (FullCapacity < CurrentCapacity + UnitValue(NewItem.SourceType)) {
    if (engine::GameObject* box = FullCapacityMessage.Get()) {
      box->SetActive(true);
      // A second refusal within the second keeps the box up for a full second again.
      if (FullCapacityRoutine.IsSet()) StopRoutine(FullCapacityRoutine);
      FullCapacityRoutine = StartRoutine(HideFullCapacityMessageLater());
    }
    return;
  }
  auto taken = std::find_if(WhatGotFromBank.begin(), WhatGotFromBank.end(), [&](const auto& line) {
    return line.SourceType == NewItem.SourceType;
  });
  // One call takes one unit, whatever count NewItem carries; a resource has at most one line,
  // which the searches by SourceType rely on.
  if (taken != WhatGotFromBank.end()) {
    ++taken->ResourceCount;
  } else {
    SimpleOfferItemData line = NewItem;
    line.ResourceCount = 1;
    WhatGotFromBank.push_back(line);
  }
  DrawReceivedInventory();
  CalculateCapacity();
}

void DepositUI::RemoveItemFromReceivedInvnetory(const SimpleOfferItemData& ItemToRemove) {
  auto taken = std::find_if(WhatGotFromBank.begin(), WhatGotFromBank.end(), [&](const auto& line) {
    return line.SourceType == ItemToRemove.SourceType;
  });
  if (taken == WhatGotFromBank.end()) return;
  // The line goes with its last unit, so that the redraw drops its tile and an emptied list stops
  // Button_Accept.
  if (--taken->ResourceCount <= 0) WhatGotFromBank.erase(taken);
  DrawReceivedInventory();
  CalculateCapacity();
}

// Summed afresh from the lines instead of adjusted by one unit: 3 units worth 12.5 give 37.5. This
// is also where a value left over from a confirmed withdrawal drops out.
void DepositUI::CalculateCapacity() {
  float value = 0.0f;
  for (const SimpleOfferItemData& line : WhatGotFromBank)
    value += UnitValue(line.SourceType) * static_cast<float>(line.ResourceCount);
  CurrentCapacity = value;
  UpdateCapacityBar();
}

void DepositUI::UpdateCapacityBar() {
  // A capacity of zero shows an empty bar instead of dividing by it. CapacityProgressValue keeps
  // the plain ratio, 0.75 for 45 of 60; just the drawn scale is clamped.
  const float x = FullCapacity > 0.0f ? CurrentCapacity / FullCapacity : 0.0f;
  CapacityProgressValue = x;
  // The bar is pinned at its right end, where a Persian reader starts; its scale alone places
  // its free end.
  if (engine::RectTransform* top = CapacityProgressTop.Get()) {
    top->SetScale({std::clamp(x, 0.0f, 1.0f), 1.0f});
  }
  if (engine::UIText* label = ResultCountText.Get())
    label->SetText(engine::Format(ResultCountFormat, PersianNumber(std::lround(CurrentCapacity)),
                                  PersianNumber(std::lround(FullCapacity))));
}

void DepositUI::DrawReceivedInventory() {
  // Items whose resource is no longer taken go; the others keep their object.
  std::erase_if(IranResourceUIList, [&](const engine::Ref<ResourceItemOnTradeTemplate>& ref) {
    ResourceItemOnTradeTemplate* item = ref.Get();
    // Dropping empty references here is what lets the search below use ref.Get() without a check.
    if (item == nullptr) return true;
    bool taken = std::any_of(WhatGotFromBank.begin(), WhatGotFromBank.end(), [&](const auto& l) {
      return l.SourceType == item->ItemData.SourceType;
    });
    if (!taken) GetScene().Destroy(item->GetGameObject());
    return !taken;
  });
  // Rebuilt in the order of WhatGotFromBank, so tiles close up when a line before them goes.
  std::vector<engine::Ref<ResourceItemOnTradeTemplate>> ordered;
  for (size_t i = 0; i < WhatGotFromBank.size(); ++i) {
    const SimpleOfferItemData& line = WhatGotFromBank[i];
    auto found = std::find_if(
        IranResourceUIList.begin(), IranResourceUIList.end(),
        [&](const auto& ref) { return ref.Get()->ItemData.SourceType == line.SourceType; });
    ResourceItemOnTradeTemplate* item = found != IranResourceUIList.end() ? found->Get() : nullptr;
    if (item != nullptr)
      item->UpdateCount(line.ResourceCount);
    else
      item = MakeItem(IranInventoryRoot.Get(), line, false, static_cast<int32_t>(i));
    if (item == nullptr) continue;
    // Placed by the number of tiles kept so far, not by i: a line whose tile could not be made
    // leaves no gap.
    PlaceInGrid(*item, static_cast<int32_t>(ordered.size()));
    ordered.emplace_back(item);
  }
  IranResourceUIList = std::move(ordered);
}

void DepositUI::Button_Accept() {
  // This also stops a second press from confirming again the value that CurrentCapacity still
  // holds.
  if (WhatGotFromBank.empty()) return;
  MissionIO* mission = RunningMission();
  if (mission == nullptr) return;
  engine::Log::Info("Accept deposit");
  if (auto* transfer = GameInstance::Locate<IResourceTransfer>(true))
    transfer->ShowTransfer({}, WhatGotFromBank);
  mission->GetResourcesFromBank(WhatGotFromBank, CurrentCapacity);
  if (auto* analytics = GameInstance::Locate<IAnalyticsClient>())
    analytics->AnalyticsDealWithDeposit(WhatGotFromBank);
  // Emptied only after the window, the mission and analytics have been handed the lines.
  WhatGotFromBank.clear();
  ClearItems(IranResourceUIList);
  // Exactly half does not close the bank: with a capacity of 100, a value of 50 leaves it open and
  // 51 closes it.
  if (CurrentCapacity > FullCapacity * kLockShare) {
    if (Cargo) Cargo->SetActive(true);
    UpdateCargoTimer(DepositUnlockTime);
    // The countdown belongs to the mission; the label was given the full time above, so it reads
    // correctly from the moment the cover appears.
    mission->UnlockDepositWithTimer(DepositUnlockTime);
  }
}

// Forgets the value that a confirmed withdrawal left standing, which gives the room test the full
// capacity again.
void DepositUI::ResetDepositValues() {
  CurrentCapacity = 0.0f;
  if (Cargo) Cargo->SetActive(false);
  UpdateCapacityBar();
}

void DepositUI::UpdateCargoTimer(float remainingSeconds) {
  if (CargoTimer == nullptr) return;
  // Rounded to whole seconds and held at zero: 65.3 becomes 1:05, and a negative remainder shows
  // 0:00.
  const long seconds = std::max(0L, std::lround(remainingSeconds));
  const long rest = seconds % 60;
  const std::string clock =
      std::to_string(seconds / 60) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
  CargoTimer->SetText(engine::Format(CargoTimerFormat, engine::PersianDigits(clock)));
}

bool DepositUI::PlayerSeenTutorial() const {
  // A missing key reads as 0, so a new player counts as not having seen the tutorial, and deleting
  // the key makes it run again at the next opening.
  return GetEngine().Preferences().GetInt(DepositSaveFileName, 0) == 1;
}

void DepositUI::SetPlayerSeeTutorial() {
  GetEngine().Preferences().SetInt(DepositSaveFileName, 1);
}

void DepositUI::DeleteDepsoitTutorialFile() {
  GetEngine().Preferences().DeleteKey(DepositSaveFileName);
}

void DepositUI::RunDepositTutorial() {
  engine::Log::Info("RunDepsoitTutorial");
  // The tutorial manager marks the flag once its steps are played (SetPlayerSeeTutorial).
  if (DepositTutorial == nullptr) return;
  if (auto* tutorial = GameInstance::Locate<ITutorialLoader>(true))
    tutorial->LoadTutorials(DepositTutorial->Tutorials);
}

ResourceItemOnTradeTemplate* DepositUI::MakeItem(engine::GameObject* root,
                                                 const SimpleOfferItemData& line, bool bankItem,
                                                 int32_t index) {
  // Callers must expect null: InitBank and DrawReceivedInventory both leave such an entry out of
  // their lists.
  if (ResourceTemplate == nullptr || root == nullptr) return nullptr;
  engine::GameObject& object = GetScene().Instantiate(*ResourceTemplate, root);
  // Named by resource, so each tile has a path of its own ("Bank Items/Oil").
  object.SetName(std::string(engine::EnumName(line.SourceType)));
  auto* item = object.GetComponent<ResourceItemOnTradeTemplate>();
  if (item == nullptr) return nullptr;
  item->Init(line, bankItem, this);
  PlaceInGrid(*item, index);
  return item;
}

void DepositUI::PlaceInGrid(ResourceItemOnTradeTemplate& item, int32_t index) const {
  engine::GameObject& object = item.GetGameObject();
  engine::GameObject* root = object.Parent();
  if (root == nullptr) return;
  if (root->GetComponent<engine::LayoutGroup>() != nullptr) {
    // The layout box orders by child index.
    object.SetSiblingIndex(index);
    return;
  }
  if (auto* rect = object.GetComponent<engine::RectTransform>()) {
    // Columns run towards negative x, from right to left. At the default size of 200, index 7 is
    // column 2 of row 1 and lands at (-300, 180).
    rect->SetAnchoredPosition(
        {-ResourceTemplateWidth * 0.75f * static_cast<float>(index % kColumns),
         ResourceTemplateHeight * 0.9f * static_cast<float>(index / kColumns)});
  }
}

// The lists hold references, so emptying one would leave its tiles in the scene; each object still
// alive is destroyed first.
void DepositUI::ClearItems(std::vector<engine::Ref<ResourceItemOnTradeTemplate>>& list) {
  for (const engine::Ref<ResourceItemOnTradeTemplate>& ref : list)
    if (ResourceItemOnTradeTemplate* item = ref.Get()) GetScene().Destroy(item->GetGameObject());
  list.clear();
}

engine::Routine DepositUI::HideFullCapacityMessageLater() {
  co_await engine::WaitForSeconds{kFullCapacityMessageSeconds};
  // Cleared once the wait is over, so the next refusal starts a new routine without stopping this
  // finished one.
  FullCapacityRoutine = {};
  if (engine::GameObject* box = FullCapacityMessage.Get()) box->SetActive(false);
}
