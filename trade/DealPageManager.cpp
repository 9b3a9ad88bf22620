/*
 * Runs the deal page as a small state machine over the current partner's negotiation step.
 * OpenPageBasedOnCountryState picks a form from that step, SetForm records the move, and
 * CloseFormsBasedOnPreviousState hides the form being left. The thinking and cargo forms share one
 * countdown coroutine, which follows the partner's alarm and opens the next form when the alarm is
 * gone. The selected country comes from a channel, while the negotiation state comes from the
 * running mission, so both must point to the same partner before a form opens. The history drawer
 * is separate and follows the handle's press, drag, active and cancel events.
 */
#include "trade/DealPageManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "audio/BankSounds.h"
#include "core/GameInstance.h"
#include "core/PersianText.h"
#include "core/ResourceTables.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "trade/CountrySO.h"
#include "trade/DealNegotiation.h"
#include "trade/MissionScreens.h"
#include "trade/RunningMission.h"

namespace {

// Negative time counts as zero and the rest rounds to the nearest second: 3.4 shows 3, 3.5 shows
// 4, -0.2 shows 0.
std::string WholeSeconds(float seconds) {
  return PersianNumber(static_cast<int64_t>(std::lround(std::max(seconds, 0.0f))));
}

}  // namespace

// Accepts null, so callers can pass unset references straight in, and skips SetActive when the
// object's own flag already matches.
void DealPageManager::Show(engine::GameObject* object, bool shown) {
  if (object != nullptr && object->ActiveSelf() != shown) object->SetActive(shown);
}

void DealPageManager::OnEnable() {
  // The handlers capture this, so the subscriptions are kept in Listening and dropped in
  // OnDisable, before the page can go away.
  if (NewOffserEvent != nullptr)
    Listening += NewOffserEvent->OnRaise.Add([this] { OnNewOfferButtonPressed(); });
  if (HistoryButtonChannel != nullptr) {
    Listening += HistoryButtonChannel->OnDrag.Add([this] { HistoryButton_OnDrag(); });
    Listening += HistoryButtonChannel->OnActive.Add([this] { HistoryButton_OnActive(); });
    Listening += HistoryButtonChannel->OnCancel.Add([this] { HistoryButton_OnCancel(); });
    Listening += HistoryButtonChannel->OnPressed.Add([this] { HistoryButton_OnPressed(); });
  }
}

void DealPageManager::OnDisable() {
  Listening.Reset();
}

void DealPageManager::Update() {
  if (!NewOfferShine || !NewOfferButton || !NewOfferButton->ActiveInHierarchy()) return;
  // Unscaled time keeps the glint moving at the same pace whatever the game's time scale. The
  // absolute sine gives one pulse about every 3.14 seconds; with ShineMaxAlpha at 0.3 the alpha
  // runs from 0 to 77 of 255. ShineMaxAlpha has to stay within 0 to 1 for the result to fit the
  // byte.
  const double seconds = GetEngine().GetTime().UnscaledTime;
  NewOfferShine->SetAlpha(
      static_cast<uint8_t>(std::lround(255.0 * ShineMaxAlpha * std::abs(std::sin(seconds)))));
}

Country DealPageManager::SelectedCountry() const {
  // A missing channel reads the same as no selection.
  return SelectedCountrySO != nullptr ? SelectedCountrySO->CurrentSelectedCountry : Country::Iran;
}

void DealPageManager::SetForm(FormNavigationStates form) {
  // Remembers one step back. Setting the same form twice makes both fields equal, which
  // CloseFormsBasedOnPreviousState takes as nothing to close.
  PreviousForm = FormNavigation;
  FormNavigation = form;
}

void DealPageManager::ShowNewOfferButton(bool shown) {
  Show(NewOfferButton.Get(), shown);
}

// Page navigation.

void DealPageManager::OpenDealPage(Pages previousPage) {
  // Sidebar marks an existing entry without clearing the others, so the old selection has to be
  // cleared first.
  UnselectAll();
  Sidebar();
  MissionIO* mission = RunningMission();
  const Country selected = SelectedCountry();
  // The mission needs its partner before OpenPageBasedOnCountryState below, which reads
  // CurrentDealerCountry.
  if (mission != nullptr && selected != Country::Iran) mission->SetCurrentCountryResource(selected);
  CloseDealForm();
  if (previousPage == Pages::MainOffice) {
    SetForm(FormNavigationStates::OpenFromMenu);
    Show(NoCountryIsSelectedMsgBox.Get(), true);
    CloseThinkingForm();
  } else if (previousPage == Pages::MapPage) {
    // Read before SetForm overwrites it. The old thinking form is then closed before the partner's
    // step is looked at, so a partner who is still thinking gets it opened again rather than
    // hidden.
    const bool thinkingBefore = FormNavigation == FormNavigationStates::ThinkingForm;
    SetForm(FormNavigationStates::OpenFromMap);
    Show(NoCountryIsSelectedMsgBox.Get(),
         selected == Country::Iran &&
             (mission == nullptr || mission->CurrentDealerCountry == nullptr));
    if (thinkingBefore) CloseThinkingForm();
    OpenPageBasedOnCountryState();
  }
  SetHistoryPlacement(0.0f, 0.0f);
}

void DealPageManager::CloseTradePage() {
  StopCountdown();
  // Iran stands for no selection, so this clears the choice for whoever reads the channel.
  // FormNavigation is not reset here, which is how OpenDealPage can still find ThinkingForm on the
  // next visit.
  if (SelectedCountrySO != nullptr) SelectedCountrySO->RiseEvent(Country::Iran);
  CloseDealForm();
  CloseCargoForm();
  CloseThinkingForm();
  HistoryButton_OnCancel();
  if (MissionIO* mission = RunningMission()) mission->SetCurrentCountryResourceToNull();
}

// Sidebar.

void DealPageManager::UnselectAll() {
  for (engine::Ref<CountryItemOnTradeList>& entry : CountryListOnSidebar)
    if (entry) entry->UnSelectMode();
}

void DealPageManager::Sidebar() {
  if (SelectedCountrySO == nullptr) return;
  const Country selected = SelectedCountry();
  ShowNewOfferButton(selected != Country::Iran);
  if (selected == Country::Iran) return;
  // Keeps one entry per country: a partner already listed is marked and the method ends, and a new
  // entry is built just when the search finds none.
  for (engine::Ref<CountryItemOnTradeList>& entry : CountryListOnSidebar) {
    if (entry && entry->_Country == selected) {
      entry->SelectMode();
      return;
    }
  }
  if (CountriesListItemTemplate == nullptr || !CountriesListContent) return;
  engine::GameObject& object =
      GetScene().Instantiate(*CountriesListItemTemplate, CountriesListContent.Get());
  auto* entry = object.GetComponent<CountryItemOnTradeList>();
  if (entry == nullptr) return;
  // Button_Select reports through Page, so without this link a tap on the entry does nothing.
  entry->Page = this;
  entry->InitItem(selected);
  UnselectAll();
  entry->SelectMode();
  CountryListOnSidebar.emplace_back(entry);
  Show(SidebarEmptyNote.Get(), false);
}

void DealPageManager::OnSidebarEntryTapped(CountryItemOnTradeList& entry) {
  UnselectAll();
  // The choice goes out on the channel first because OnCountrySelectedFromSidebar takes the
  // country from there, not from the entry.
  if (SelectedCountrySO != nullptr) SelectedCountrySO->RiseEvent(entry._Country);
  OnCountrySelectedFromSidebar();
  entry.SelectMode();
}

void DealPageManager::OnCountrySelectedFromSidebar() {
  const Country selected = SelectedCountry();
  Show(NoCountryIsSelectedMsgBox.Get(), selected == Country::Iran);
  MissionIO* mission = RunningMission();
  if (mission == nullptr) return;
  // The countdown on show belongs to the partner being left.
  StopCountdown();
  mission->SetCurrentCountryResource(selected);
  Show(DealFaceReactionGroup.Get(), false);
  OpenPageBasedOnCountryState();
}

// Forms.

void DealPageManager::OpenPageBasedOnCountryState() {
  MissionIO* mission = RunningMission();
  if (mission == nullptr || mission->CurrentDealerCountry == nullptr) return;
  switch (mission->CurrentDealerCountry->CountryDecisionStep) {
    case CountryDecisionSteps::ThinkingAboutOffer:
      OpenThinkingForm();
      break;
    // An unanswered decision and a rejection share the result page; OpenResultPage tells them
    // apart by showing the new-offer button for a rejection.
    case CountryDecisionSteps::MadeDecisionAboutOffer:
    case CountryDecisionSteps::DealRejected:
      OpenResultPage();
      break;
    case CountryDecisionSteps::DealAccepted:
      OpenCargoForm();
      break;
    case CountryDecisionSteps::WaitForOffer:
      // With no offer pending the page goes straight to an empty form: OnNewOfferButtonPressed
      // hides the button again and opens the offer form.
      ShowNewOfferButton(true);
      CloseThinkingForm();
      CloseCargoForm();
      CloseDealForm();
      OnNewOfferButtonPressed();
      break;
  }
}

void DealPageManager::OnNewOfferButtonPressed() {
  MissionIO* mission = RunningMission();
  if (mission == nullptr) return;
  ShowNewOfferButton(false);
  deal::OnNewOfferButtonPressed(*mission, SelectedCountry());
  OpenDealForm();
}

void DealPageManager::OpenDealForm() {
  SetForm(FormNavigationStates::DealForm);
  // The offer and result forms use the same _DealFormUI object. Coming from the result form, this
  // closes it, so it must run before the object is activated below or the new form would be closed
  // at once.
  CloseFormsBasedOnPreviousState();
  if (!_DealFormUI) return;
  _DealFormUI->GetGameObject().SetActive(true);
  _DealFormUI->InitUI(false);
}

void DealPageManager::OpenThinkingForm() {
  Show(DealWaitTimeObject.Get(), true);
  if (FormNavigation == FormNavigationStates::DealForm) CloseDealForm();
  SetForm(FormNavigationStates::ThinkingForm);
  ShowNewOfferButton(false);
  // Needs the partner's step to be ThinkingAboutOffer already, since Countdown ends at once on
  // another step. Going from one thinking partner to another leaves both form fields equal, so the
  // call after this keeps the form open.
  SimulateThinkingTimer(AlarmType::Thinking);
  CloseFormsBasedOnPreviousState();
}

void DealPageManager::OpenResultPage() {
  MissionIO* mission = RunningMission();
  if (mission == nullptr || mission->CurrentDealerCountry == nullptr) return;
  const CountryDecisionSteps state = mission->CurrentDealerCountry->CountryDecisionStep;
  if (state == CountryDecisionSteps::WaitForOffer) return;
  // When the result form is opened twice in a row, CloseFormsBasedOnPreviousState sees no change
  // and closes nothing, so the shared form is closed here before it is set up again.
  if (FormNavigation == FormNavigationStates::ResultForm ||
      PreviousForm == FormNavigationStates::ResultForm)
    CloseDealForm();
  SetForm(FormNavigationStates::ResultForm);
  CloseFormsBasedOnPreviousState();
  if (_DealFormUI) {
    _DealFormUI->GetGameObject().SetActive(true);
    _DealFormUI->InitResultMode();
  }
  // The form's result may have turned the answer into a rejection.
  ShowNewOfferButton(mission->CurrentDealerCountry != nullptr &&
                     mission->CurrentDealerCountry->CountryDecisionStep ==
                         CountryDecisionSteps::DealRejected);
}

void DealPageManager::OpenCargoForm() {
  SetForm(FormNavigationStates::CargoForm);
  Show(CargoSendGroup.Get(), true);
  if (const CountryVisualProperties* visuals = GameInstance::CountryVisuals(SelectedCountry()))
    if (CargoDealerFlag) CargoDealerFlag->SetSprite(visuals->BigFlag);
  ShowNewOfferButton(false);
  SimulateThinkingTimer(AlarmType::CargoSending);
  CloseFormsBasedOnPreviousState();
}

void DealPageManager::CloseDealForm() {
  if (_DealFormUI) _DealFormUI->CloseDealForm();
}

void DealPageManager::CloseThinkingForm() {
  Show(DealWaitTimeObject.Get(), false);
  Show(DealFaceReactionGroup.Get(), false);
}

void DealPageManager::CloseCargoForm() {
  Show(CargoSendGroup.Get(), false);
}

// Must run after SetForm. For example, going from ThinkingForm to ResultForm leaves PreviousForm
// at ThinkingForm, so the wait display is hidden while the result form stays.
void DealPageManager::CloseFormsBasedOnPreviousState() {
  if (FormNavigation == PreviousForm) return;
  switch (PreviousForm) {
    case FormNavigationStates::DealForm:
    case FormNavigationStates::ResultForm:
      CloseDealForm();
      break;
    case FormNavigationStates::ThinkingForm:
      CloseThinkingForm();
      if (FaceReactionResult) Show(&FaceReactionResult->GetGameObject(), true);
      break;
    case FormNavigationStates::CargoForm:
      CloseCargoForm();
      break;
    default:
      break;
  }
}

void DealPageManager::OnCargoCameBack() {
  // The player may have moved to another form meanwhile; that form is left alone. Setting None
  // makes the next SetForm record None as the previous form, so the cargo form has to be closed
  // explicitly here.
  if (FormNavigation != FormNavigationStates::CargoForm) return;
  SetForm(FormNavigationStates::None);
  CloseCargoForm();
  OpenPageBasedOnCountryState();
}

// Countdowns.

void DealPageManager::StopCountdown() {
  // An Id of 0 means that no countdown was recorded.
  if (CountdownRoutine.Id != 0) StopRoutine(CountdownRoutine);
  CountdownRoutine = {};
}

bool DealPageManager::IsCountdownRunning() const {
  // The handle alone is not enough: a countdown that ends early through co_return leaves its old
  // handle in CountdownRoutine.
  return CountdownRoutine.Id != 0 && GetEngine().Routines().IsRunning(CountdownRoutine);
}

void DealPageManager::SimulateThinkingTimer(AlarmType SimulateType) {
  const Country selected = SelectedCountry();
  if (selected == Country::Iran) return;
  MissionIO* mission = RunningMission();
  if (mission == nullptr || mission->CurrentDealerCountry == nullptr) return;
  if (SimulateType == AlarmType::Thinking && DealTitleLabel) {
    std::string title = DealTitleString;
    const CountryVisualProperties* visuals = GameInstance::CountryVisuals(selected);
    const std::string name = visuals ? visuals->Name : "";
    // Each capital C in the title is replaced, and the search resumes after the inserted name.
    // With "Deal with C" and the name "China", it goes on behind "China"; starting at the same
    // place would find the new C and loop forever.
    for (size_t at = title.find('C'); at != std::string::npos;
         at = title.find('C', at + name.size()))
      title.replace(at, 1, name);
    DealTitleLabel->SetText(title);
  }
  // One countdown at a time: two would write to the same labels and could both open a form.
  StopCountdown();
  CountdownRoutine = StartRoutine(Countdown(SimulateType, mission, mission->CurrentDealerCountry));
}

// Follows the partner's timer every frame. The partner is the one the countdown started for: when
// the page lets it go (another partner, the page left, the mission over) the countdown ends
// without opening anything.
engine::Routine DealPageManager::Countdown(AlarmType type, engine::Ref<MissionIO> mission,
                                           CountrySO* partner) {
  const CountryDecisionSteps expected = type == AlarmType::Thinking
                                            ? CountryDecisionSteps::ThinkingAboutOffer
                                            : CountryDecisionSteps::DealAccepted;
  if (partner->CountryDecisionStep != expected) co_return;
  while (true) {
    // Checked on each pass before partner is used, because the mission can end or switch partner
    // between frames.
    if (!mission || mission->CurrentDealerCountry != partner) co_return;
    if (type == AlarmType::CargoSending) {
      // A cleared alarm is the sign that the cargo's trip is over; the loop does not judge by the
      // remaining time.
      if (!partner->_DealCargoSendAlarm) break;
      if (CargoSendTimer)
        CargoSendTimer->SetText(WholeSeconds(partner->_DealCargoSendAlarm->GetRemainedTime()));
    } else {
      if (!partner->_DealThinkAlarm) {
        PlayBankFXOnce(&AudioBankSO::SFX_ThinkingCompleteSFX);
        Show(DealFaceReactionGroup.Get(), false);
        break;
      }
      const float remaining = partner->_DealThinkAlarm->GetRemainedTime();
      if (DealWaitTimer) DealWaitTimer->SetText(WholeSeconds(remaining));
      // The face appears in the last four seconds as a hint of the answer. The label rounds, so at
      // 4.2 seconds it reads 4 without a face, and at 3.8 it reads 4 with one.
      if (remaining < 4.0f && partner->_DealRequestData) {
        Show(DealFaceReactionGroup.Get(), true);
        if (FaceReactionResult)
          FaceReactionResult->SetSprite(FaceSpriteFolder +
                                        partner->_DealRequestData->DealerDealQualitySprite);
      }
    }
    co_await engine::WaitForEndOfFrame{};
  }
  // Cleared before the next form opens, because that form may start a countdown of its own.
  // StopCountdown would otherwise stop this routine while it is still running, and clearing
  // afterwards would lose the new handle.
  CountdownRoutine = {};
  if (DealWaitTimer) DealWaitTimer->SetText(PersianNumber(0));
  if (type == AlarmType::CargoSending)
    OnCargoCameBack();
  else
    OpenResultPage();
}

// The offer form's calls.

void DealPageManager::SendOfferToDealer(const OfferLines& IranOffer,
                                        const OfferLines& DealerOffer) {
  MissionIO* mission = RunningMission();
  if (mission == nullptr || mission->CurrentDealerCountry == nullptr) return;
  const CountryVisualProperties* country = GameInstance::CountryVisuals(SelectedCountry());
  // The offer goes to the negotiation before the thinking form opens, since the form's countdown
  // depends on the partner's step. A country without visuals is passed with an empty name.
  deal::SendOfferToDealer(*mission, IranOffer, DealerOffer, country ? country->Name : "");
  OpenThinkingForm();
}

void DealPageManager::AcceptDeal() {
  MissionIO* mission = RunningMission();
  if (mission == nullptr) return;
  // Has to come first: the code below takes the last entry of DealHistoryList as the trade just
  // settled.
  deal::AcceptDeal(*mission);
  // Nothing else asks for a post, so the page posts about each trade as it is accepted: the
  // last accepted record is the trade just settled, the partner's lines first.
  if (!mission->DealHistoryList.empty()) {
    const TradeHistory& settled = mission->DealHistoryList.back();
    OfferLines lines = settled.WhatDealerOffered;
    lines.insert(lines.end(), settled.WhatIranOffered.begin(), settled.WhatIranOffered.end());
    WriteTradeTwitte(SettledTradeWorth(settled), lines);
  }
  if (FormNavigation != FormNavigationStates::CargoForm)
    CargoLater = Invoke(
        [this] {
          // Tested again when the second is over, because the cargo form may have been opened in
          // the meantime and opening it again would restart its countdown.
          if (FormNavigation != FormNavigationStates::CargoForm) OpenCargoForm();
        },
        1.0f);
}

void DealPageManager::RejectDeal() {
  ShowNewOfferButton(true);
  if (MissionIO* mission = RunningMission()) deal::RejectDeal(*mission);
}

void DealPageManager::ShowTransferAnim(const OfferLines& IranOffer, const OfferLines& DealerOffer) {
  if (auto* transfer = GameInstance::Locate<IResourceTransfer>(true))
    transfer->ShowTransfer(IranOffer, DealerOffer);
}

// History drawer.

std::vector<const TradeHistory*> DealPageManager::PartnerHistory() const {
  std::vector<const TradeHistory*> records;
  MissionIO* mission = RunningMission();
  if (mission == nullptr || mission->CurrentDealerCountry == nullptr) return records;
  const Country partner = mission->CurrentDealerCountry->_Country;
  // The result holds pointers into the mission's own list, so use them at once and do not keep
  // them across a change to that list.
  for (const TradeHistory& record : mission->AllDealHistoryList)
    if (record.DealerCountry == partner) records.push_back(&record);
  return records;
}

void DealPageManager::SetHistoryPlacement(float backAlpha, float drop) {
  if (HistoryGroup_Back) {
    const float alpha = std::clamp(backAlpha, 0.0f, 1.0f);
    HistoryGroup_Back->SetAlpha(alpha);
    // The shade takes taps only while it shows.
    Show(&HistoryGroup_Back->GetGameObject(), alpha > 0.0f);
  }
  // The canvas grows downwards: the form sinks while the drawer comes down from above.
  if (_DealFormUI) {
    if (auto* form = _DealFormUI->GetGameObject().GetComponent<engine::RectTransform>())
      form->SetAnchoredPosition({form->AnchoredPosition.X, FormDropDistance * drop});
  }
  if (HistoryGroup_Parent)
    HistoryGroup_Parent->SetAnchoredPosition(
        {HistoryGroup_Parent->AnchoredPosition.X, -HistoryTravel * (1.0f - drop)});
}

DealFormCanvas* DealPageManager::FirstCard() {
  if (!HistoryGroup_ScrollContentHolder) return nullptr;
  const auto& children = HistoryGroup_ScrollContentHolder->Children();
  for (engine::GameObject* child : children)
    if (!child->IsPendingDestroy())
      if (auto* card = child->GetComponent<DealFormCanvas>()) return card;
  if (HistoryUITemplate == nullptr) return nullptr;
  return GetScene()
      .Instantiate(*HistoryUITemplate, HistoryGroup_ScrollContentHolder.Get())
      .GetComponent<DealFormCanvas>();
}

void DealPageManager::HistoryButton_OnPressed() {
  const std::vector<const TradeHistory*> records = PartnerHistory();
  // A partner with no trade yet gets an empty drawer that says so.
  Show(HistoryEmptyNote.Get(), records.empty());
  DealFormCanvas* card = FirstCard();
  if (card == nullptr) return;
  // The card is hidden rather than destroyed when there is no trade, so the next press can reuse
  // it. The press fills just the oldest record; the others wait for HistoryButton_OnActive.
  card->GetGameObject().SetActive(!records.empty());
  if (!records.empty())
    card->Init(records[0]->WhatIranOffered, records[0]->WhatDealerOffered,
               records[0]->TradeAccepted);
}

void DealPageManager::HistoryButton_OnDrag() {
  const float v =
      std::clamp(HistoryButtonChannel ? HistoryButtonChannel->DragValue : 0.0f, 0.0f, 1.0f);
  // The shade darkens twice as fast as the drawer moves: at 0.25 it is half opaque, from 0.5 on it
  // is full, as SetHistoryPlacement clamps the doubled value.
  SetHistoryPlacement(2.0f * v, v);
}

void DealPageManager::HistoryButton_OnActive() {
  SetHistoryPlacement(1.0f, 1.0f);
  engine::Log::Info("InitOtherHistories");
  const std::vector<const TradeHistory*> records = PartnerHistory();
  DealFormCanvas* first = FirstCard();
  if (first == nullptr || !HistoryGroup_ScrollContentHolder) return;
  // Clears the cards left from an earlier opening, or they would pile up with each one. The first
  // card stays, as the press has already filled it.
  for (engine::GameObject* child : HistoryGroup_ScrollContentHolder->Children())
    if (child != &first->GetGameObject() && !child->IsPendingDestroy()) GetScene().Destroy(*child);
  if (HistoryUITemplate == nullptr) return;
  // Starts at 1 because record 0 is on the first card: three records add two cards here, and none
  // or one adds nothing.
  for (size_t i = 1; i < records.size(); ++i) {
    auto* card = GetScene()
                     .Instantiate(*HistoryUITemplate, HistoryGroup_ScrollContentHolder.Get())
                     .GetComponent<DealFormCanvas>();
    if (card != nullptr)
      card->Init(records[i]->WhatIranOffered, records[i]->WhatDealerOffered,
                 records[i]->TradeAccepted);
  }
}

void DealPageManager::HistoryButton_OnCancel() {
  SetHistoryPlacement(0.0f, 0.0f);
}

void DealPageManager::WriteTradeTwitte(float TradeWorth, const OfferLines& RequestedResources) {
  if (Twittes == nullptr) return;
  auto* twitter = GameInstance::Locate<ITwitterManager>(true);
  if (twitter == nullptr) return;
  // The table may have no post that fits, in which case nothing is sent.
  if (std::optional<TwitteData> post =
          Twittes->SelectTwitteBasedOnAV(TradeWorth, RequestedResources))
    twitter->RequestTwitte(*post);
}

float DealPageManager::SettledTradeWorth(const TradeHistory& trade) {
  // Avoids dividing by zero and ranks such a trade above the others. Otherwise a position of 150
  // against a scale of 100 gives 0.5, and 80 against 100 gives -0.2.
  if (trade.TradeScale == 0.0f) return std::numeric_limits<float>::max();
  return (trade.TradePosition - trade.TradeScale) / trade.TradeScale;
}
