/*
 * Turns page requests into one visible page plus a one-step history for going back. Requests
 * arrive on the channels bound in OnEnable, the office's buttons among their senders; a handler
 * loads its page, closes the office and records the move through NavigateTo. PagesNavigation and
 * PreviousPage are the whole history, and some handlers overwrite PreviousPage after opening a
 * page, so the order of those calls matters. Mission is set by the start channel and emptied by
 * the end channel; the deposit test, the newspaper and the price panel all check for an empty one.
 * Work that spans frames runs in routines: waiting for the deal page, sliding the panel and
 * playing its voice line.
 */
#include "shell/PageManager.h"

#include <algorithm>
#include <cmath>

#include "audio/BankSounds.h"
#include "core/GameInstance.h"
#include "core/IAnalyticsClient.h"
#include "core/LoadingManager.h"
#include "core/StreamScreens.h"
#include "engine/Engine.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "events/NewspaperSO.h"
#include "shell/CanvasUI.h"
#include "trade/ResourceBaseValueItemTemplate.h"
#include "tutorial/ConsultantAdvice.h"

namespace {

// An empty reference and an object without the component both give null, so HasPage counts either
// as a missing page and the open and close methods skip the call.
template <class Page>
Page* PageOn(const engine::Ref<engine::GameObject>& object) {
  return object ? object->GetComponent<Page>() : nullptr;
}

// The newspaper has no page object among the fields; it is looked up by interface at each use, and
// callers must expect null.
INewspaperScreen* NewspaperScreen() {
  return GameInstance::Locate<INewspaperScreen>(true);
}

// An unset reference is skipped, so a scene may leave out any object shown or hidden through here.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

void PageManager::OnEnable() {
  // An unset channel is skipped. The stored lambda holds a bare this, so the subscription must not
  // outlive the component.
  auto on = [this](VoidChannelSO* channel, void (PageManager::*handler)()) {
    if (channel != nullptr)
      Listening += channel->OnRaise.Add([this, handler] { (this->*handler)(); });
  };
  // Bound separately because this channel hands over the StreamIO, while the helper above takes
  // handlers without arguments.
  if (MissionIOStartEvent != nullptr)
    Listening += MissionIOStartEvent->OnRaise.Add([this](StreamIO* io) { OnMissionIOStart(io); });
  on(MissionIOEndEvent, &PageManager::OnMissionIOExit);
  on(MissionPageOpenEvent, &PageManager::OpenMissionPage);
  on(BackButtonEvent, &PageManager::OnBackButtonPressed);
  on(BackToTaskButtonEvent, &PageManager::OnBackToTaskPressed);
  on(BackToOfficeButtonEvent, &PageManager::OnBackToOfficePressed);
  on(MapPageOpenEvent, &PageManager::OpenMapPage);
  on(DealPageOpenEvent, &PageManager::OpenDealPage);
  on(MainTaskCompletedEvent, &PageManager::OnAllMainTaskCompleted);
  on(NewspaperOpenEvent, &PageManager::OpenNewspaperFromMenu);
  on(DepositOpenEvent, &PageManager::OpenDepositPage);
  on(AcceptDealEvent, &PageManager::OnAcceptDeal);
  on(RejectDealEvent, &PageManager::OnRejectDeal);
}

void PageManager::OnDisable() {
  // Drops every subscription at once. Without it, a second OnEnable would bind each handler again
  // and one event would open a page twice.
  Listening.Reset();
}

void PageManager::Start() {
  Show(BasePriceCanvas, false);
  GetEngine().Preferences().DeleteKey(kBasePriceInfoKey);
  Show(MissionPageButton, HasPage(Pages::MissionPage));
  Show(MapPageButton, HasPage(Pages::MapPage));
  Show(DealPageButton, HasPage(Pages::DealPage));
  Show(NewspaperButton, HasPage(Pages::Newspaper));
  if (DepositButton) DepositButton->GetGameObject().SetActive(HasPage(Pages::Deposit));
}

// The office needs only its group to be set; the other pages need a component or screen that
// implements their interface.
bool PageManager::HasPage(Pages page) const {
  switch (page) {
    case Pages::MainOffice:
      return static_cast<bool>(MainOfficeGroup);
    case Pages::MissionPage:
      return PageOn<IMissionTaskPage>(_MissionPageManager) != nullptr;
    case Pages::MapPage:
      return PageOn<IMapPage>(_MapPageManager) != nullptr;
    case Pages::DealPage:
      return PageOn<IDealPage>(_DealPageManager) != nullptr;
    case Pages::Newspaper:
      return NewspaperScreen() != nullptr;
    case Pages::Deposit:
      return PageOn<IDepositAnnouncer>(_DepositPageManager) != nullptr;
  }
  return false;
}

// Buttons. A page opens through its channel, so every listener (this one too) hears it.

void PageManager::RaiseOrCall(VoidChannelSO* channel, void (PageManager::*open)()) {
  // Either the channel or the direct call, not both: OnEnable binds the same method to the same
  // channel, so doing both would open the page twice.
  if (channel != nullptr)
    channel->RiseEvent();
  else
    (this->*open)();
}

void PageManager::Button_OpenMissionPage() {
  RaiseOrCall(MissionPageOpenEvent, &PageManager::OpenMissionPage);
}

void PageManager::Button_OpenMapPage() {
  RaiseOrCall(MapPageOpenEvent, &PageManager::OpenMapPage);
}

void PageManager::Button_OpenDealPage() {
  RaiseOrCall(DealPageOpenEvent, &PageManager::OpenDealPage);
}

void PageManager::Button_OpenNewspaper() {
  RaiseOrCall(NewspaperOpenEvent, &PageManager::OpenNewspaperFromMenu);
}

void PageManager::Button_Deposit() {
  // Reads the answer left by the last SetDepositButtonState, which runs when the office or the
  // deal page opens and when a deal is rejected; the click itself does not work it out again.
  if (!bDepositButtonEnabled) {
    Button_DisabledDepositMessage();
    return;
  }
  RaiseOrCall(DepositOpenEvent, &PageManager::OpenDepositPage);
}

void PageManager::Button_DisabledDepositMessage() {
  if (auto* consultant = GameInstance::Locate<IConsultantAdvisor>(true)) {
    consultant->ShowAdvice(NotificationType::MediumNotification, DisabledDepositMessage, 0.0f,
                           nullptr);
    return;
  }
  // No advisor in the scene: the office says it itself, so the button never does nothing.
  if (auto* office = GameInstance::Locate<CanvasUI>(true))
    office->ShowNotice(DisabledDepositMessage);
}

// Pages.

void PageManager::Load(const engine::Ref<engine::GameObject>& page) const {
  // With a loading manager the switch is handed over to it, so callers must not count on the page
  // being active when this returns. Without one the page is active at once.
  if (!page) return;
  if (auto* loading =
          GameInstance::Instance ? GameInstance::Instance->GetLoadingManager() : nullptr)
    loading->LoadObjectByDelay(page.Get());
  else
    page->SetActive(true);
}

void PageManager::Unload(const engine::Ref<engine::GameObject>& page) const {
  if (!page) return;
  if (auto* loading =
          GameInstance::Instance ? GameInstance::Instance->GetLoadingManager() : nullptr)
    loading->UnloadObjectByDelay(page.Get());
  else
    page->SetActive(false);
}

void PageManager::NavigateTo(Pages page) {
  // Only one step is kept. Going office, map, deal leaves PreviousPage at the map and
  // PagesNavigation at the deal page; the office is forgotten.
  PreviousPage = PagesNavigation;
  PagesNavigation = page;
}

void PageManager::OpenMainOfficePage() {
  Load(MainOfficeGroup);
  // Recorded before the event is raised, so a listener that reads PagesNavigation already finds
  // the office there.
  NavigateTo(Pages::MainOffice);
  RaiseIfSet(BackToMainOfficeEvent);
  Show(BasePriceCanvas, false);
  SetDepositButtonState();
}

void PageManager::CloseMainOfficePage() {
  Unload(MainOfficeGroup);
}

void PageManager::OpenMissionPage() {
  Load(_MissionPageManager);
  if (auto* page = PageOn<IMissionTaskPage>(_MissionPageManager)) page->OpenMissionPage();
  CloseMainOfficePage();
  NavigateTo(Pages::MissionPage);
}

void PageManager::CloseMissionPage() {
  Unload(_MissionPageManager);
}

void PageManager::OpenMapPage() {
  Load(_MapPageManager);
  if (auto* map = PageOn<IMapPage>(_MapPageManager)) map->OpenMapPage();
  CloseMainOfficePage();
  NavigateTo(Pages::MapPage);
  ShowBasePriceCanvasByMission();
}

void PageManager::CloseMapPage() {
  // The map is told to shut down before its object is handed over for unloading.
  if (auto* map = PageOn<IMapPage>(_MapPageManager)) map->DeactivateMap();
  Unload(_MapPageManager);
}

void PageManager::OpenDealPage() {
  // Recorded first, unlike in the other open methods, because the lines below need PreviousPage to
  // name the page being left: the deal page receives it, and a map left behind is closed.
  NavigateTo(Pages::DealPage);
  Load(_DealPageManager);
  StartRoutine(OpenDealPageWhenShown(PreviousPage));
  CloseMainOfficePage();
  if (PreviousPage == Pages::MapPage) CloseMapPage();
  ShowBasePriceCanvasByMission();
  SetDepositButtonState();
}

// Takes the previous page by value, since the player may navigate again while this waits. If the
// page object goes away, the wait ends and PageOn yields null, so nothing is opened.
engine::Routine PageManager::OpenDealPageWhenShown(Pages previousPage) {
  engine::Ref<engine::GameObject> page = _DealPageManager;
  engine::WaitUntil shown{[page] { return !page || page->ActiveInHierarchy(); }};
  co_await shown;
  if (auto* deal = PageOn<IDealPage>(page)) deal->OpenDealPage(previousPage);
}

void PageManager::CloseDealPage() {
  if (auto* deal = PageOn<IDealPage>(_DealPageManager)) deal->CloseTradePage();
  Unload(_DealPageManager);
}

void PageManager::OpenNewspaperFromMenu() {
  // Both checks come before the office is closed, so a request that cannot be met leaves the
  // player where they were.
  if (!Mission) return;
  INewspaperScreen* newspaper = NewspaperScreen();
  if (newspaper == nullptr) return;
  CloseMainOfficePage();
  // The interface gives no access to the object behind it, so the cast finds it. A screen that is
  // not a component skips loading and is only asked to show itself.
  if (auto* component = dynamic_cast<engine::Component*>(newspaper)) {
    engine::Ref<engine::GameObject> object(&component->GetGameObject());
    Load(object);
  }
  const MissionDataSO* data = Mission->MissionData;
  newspaper->ShowNewspaper(true, data ? data->PreviousMissionNewspaper.As<NewspaperSO>() : nullptr);
  NavigateTo(Pages::Newspaper);
  if (auto* analytics = GameInstance::Locate<IAnalyticsClient>())
    analytics->AnalyticsNewspaperClick();
}

void PageManager::CloseNewspaperPage() {
  // The screen closes itself; its object is not passed to Unload as the other pages are.
  if (INewspaperScreen* newspaper = NewspaperScreen()) newspaper->CloseNewspaper();
}

void PageManager::OpenDepositPage() {
  NavigateTo(Pages::Deposit);
  Load(_DepositPageManager);
  CloseMainOfficePage();
}

void PageManager::CloseDepositPage() {
  Unload(_DepositPageManager);
}

// Channel handlers.

void PageManager::OnMissionIOStart(StreamIO* io) {
  // A stream of another kind casts to null: the office still opens, but with the deposit disabled,
  // no price panel and no newspaper.
  Mission = dynamic_cast<MissionIO*>(io);
  OpenMainOfficePage();
}

void PageManager::OnMissionIOExit() {
  engine::Log::Info("Exit IO");
  CloseMainOfficePage();
  Mission.Reset();
}

// First closes the current page, then picks the destination from PreviousPage. The close methods
// leave both history fields alone; the open method called afterwards rewrites them.
void PageManager::OnBackButtonPressed() {
  const Pages current = PagesNavigation;
  switch (current) {
    case Pages::MissionPage:
      CloseMissionPage();
      break;
    case Pages::MapPage:
      CloseMapPage();
      break;
    case Pages::DealPage:
      CloseDealPage();
      break;
    case Pages::Newspaper:
      CloseNewspaperPage();
      break;
    case Pages::Deposit:
      CloseDepositPage();
      break;
    case Pages::MainOffice:
      break;
  }
  switch (PreviousPage) {
    case Pages::MainOffice:
      OpenMainOfficePage();
      break;
    // A remembered task list leads to the map. After deal, task list and Back, the deal page has
    // the task list as its previous page; a second Back goes to the map, so the two do not lead to
    // each other forever.
    case Pages::MissionPage:
    case Pages::MapPage:
      OpenMapPage();
      break;
    case Pages::DealPage:
      // Stops Back from bouncing between map and deal. From office, map, deal, the first Back
      // reopens the map and makes the deal page the previous one; the second Back finds that pair
      // and goes to the office.
      if (current == Pages::MapPage)
        OpenMainOfficePage();
      else
        OpenDealPage();
      break;
    // Neither page leads anywhere back (they are only opened from the office), so Back closes
    // it if it is still open and goes home rather than leaving the player before an empty
    // screen.
    case Pages::Newspaper:
      CloseNewspaperPage();
      OpenMainOfficePage();
      break;
    case Pages::Deposit:
      CloseDepositPage();
      OpenMainOfficePage();
      break;
  }
}

void PageManager::OnBackToTaskPressed() {
  if (PagesNavigation == Pages::DealPage) CloseDealPage();
  // The channel opens the page (this component listens to it too) and tells everyone else;
  // opening it here as well would draw and load it twice.
  RaiseOrCall(MissionPageOpenEvent, &PageManager::OpenMissionPage);
  // Must follow the opening, where NavigateTo would overwrite it. Back from the task list then
  // returns to the deal page, whichever page was current before.
  PreviousPage = Pages::DealPage;
}

void PageManager::OnBackToOfficePressed() {
  if (PagesNavigation == Pages::MissionPage) CloseMissionPage();
  OpenMainOfficePage();
  RaiseIfSet(BackToMainOfficeEvent);
  // Replaces the page NavigateTo has just remembered, so Back pressed in the office stays in the
  // office.
  PreviousPage = Pages::MainOffice;
}

void PageManager::OnAllMainTaskCompleted() {
  Show(NextTurButton, true);
}

// The deposit.

float PageManager::DepositTrigger() const {
  const MissionDataSO* data = Mission ? Mission->MissionData : nullptr;
  // The zero is only a fallback: both callers check for mission data before they use the trigger.
  if (data == nullptr) return 0.0f;
  float trigger = data->DepositOpenTrigger;
  if (data->OpenDepositByTime && Mission->MissionTimer >= data->DepositOpenTime)
    trigger += data->DepositOpenTime;
  return trigger;
}

void PageManager::SetDepositButtonState() {
  bool enabled = false;
  if (Mission && Mission->MissionData != nullptr) {
    // With resources worth 120, a main mission worth 100 and a trigger of 30, the gap is 20 and
    // the button is enabled; at 130 the gap equals the trigger and it is not. Without a mission it
    // stays disabled.
    const float gap = Mission->GetIranTotalResourcesSellValue() -
                      Mission->GetMainMissionTotalResourcesSellValue();
    enabled = gap < DepositTrigger();
  }
  bDepositButtonEnabled = enabled;
  const engine::Color tint =
      enabled ? engine::Color{255, 255, 255, 255} : engine::Color{128, 128, 128, 255};
  if (DepositButton) DepositButton->SetColor(tint);
  if (DepositButtonIcon) DepositButtonIcon->SetColor(tint);
  // Despite its name, OnAcceptDeal here only tries the announcement, and its flag keeps repeated
  // calls silent.
  if (enabled) OnAcceptDeal();
  // A closed bank may be announced again once it opens.
  else if (bDepositAnnounced && !CanActiveDepositButton())
    bDepositAnnounced = false;
}

bool PageManager::CanActiveDepositButton() const {
  if (!Mission || Mission->MissionData == nullptr) return false;
  const float mainValue = Mission->GetMainMissionTotalResourcesSellValue();
  const float value = Mission->GetIranTotalResourcesSellValue() - mainValue;
  // The main mission's value is taken from both sides, so the test comes down to the total
  // resources value being below DepositTrigger. With a total of 25, a main value of 100 and a
  // trigger of 30, -75 is below -70 and it passes; a total of 120 gives 20 and fails.
  const float checkTrigger = DepositTrigger() - mainValue;
  engine::Log::Info("Check Value : " + engine::ToText(value) +
                    " -- CheckTrigger : " + engine::ToText(checkTrigger));
  return value < checkTrigger;
}

void PageManager::OnAcceptDeal() {
  if (!CanActiveDepositButton()) {
    bDepositAnnounced = false;
    return;
  }
  // Said once each time the bank becomes available, not at every page the player opens.
  if (bDepositAnnounced) return;
  // Set before the lookups, so the announcement counts as made, and analytics hears of it, even
  // when no bank page or advisor is found.
  bDepositAnnounced = true;
  engine::Log::Info("Can Active");
  if (auto* bank = PageOn<IDepositAnnouncer>(_DepositPageManager))
    if (auto* consultant = GameInstance::Locate<IConsultantAdvisor>(true))
      consultant->ShowAdvice(NotificationType::MediumNotification, bank->GetMessageOnOpenDeposit(),
                             0.0f, bank->GetMessageOnOpenDepositVoice());
  if (auto* analytics = GameInstance::Locate<IAnalyticsClient>())
    analytics->AnalyticsDepositActive();
}

void PageManager::OnRejectDeal() {
  SetDepositButtonState();
}

// The base-price panel.

const ResourcesVisualProperties* PageManager::GetResourceVisual(ResourceType Source) const {
  return ResourceVisual ? ResourceVisual->GetResourceVisual(Source) : nullptr;
}

void PageManager::ShowBasePriceCanvasByMission() {
  const MissionDataSO* data = Mission ? Mission->MissionData : nullptr;
  // Without a mission or its data the panel is hidden.
  Show(BasePriceCanvas, data != nullptr && data->ShowBaseValue);
}

void PageManager::Button_ToggleShowBasePrice() {
  BasePriceCanvasIsExpanded = !BasePriceCanvasIsExpanded;
  if (BasePriceUIRoot) {
    // A slide still running is stopped first; otherwise two routines would pull the panel towards
    // opposite ends. The new slide starts from wherever the panel stands.
    if (Coroutine_CanvasMove.IsSet()) StopRoutine(Coroutine_CanvasMove);
    Coroutine_CanvasMove = StartRoutine(MoveBasePriceCanvas(
        BasePriceCanvasIsExpanded ? BasePriceCanvasExpandedX : BasePriceCanvasBaseX));
  }
  if (ExpandButton)
    ExpandButton->SetSprite(BasePriceCanvasIsExpanded ? ContractSprite : ExpandSprite);
  if (BasePriceUIDarkBack)
    BasePriceUIDarkBack->GetGameObject().SetActive(BasePriceCanvasIsExpanded);
  // Runs once, with the mission present at the first toggle. With no mission data the list would
  // stay empty and every resource row would be hidden, so the panel needs a running mission before
  // it is toggled.
  if (!InitCatchingUniqueResources) CatchUniqueResources();
  ActiveInfoOnFirstTime();
  if (BasePriceCanvasIsExpanded) {
    RaiseIfSet(BasePriceShowEvent);
  } else {
    Show(BasePriceInfoWindow, false);
    // Closing the panel also cuts off speech, so the explanation does not talk on over a closed
    // window.
    if (IAudioController* audio = SceneAudio()) audio->StopVocal(true);
    RaiseIfSet(BasePriceCloseEvent);
  }
}

engine::Routine PageManager::MoveBasePriceCanvas(float targetX) {
  // Testing the reference on every pass ends the slide if the panel is destroyed between frames.
  while (BasePriceUIRoot) {
    engine::Vector2 position = BasePriceUIRoot->AnchoredPosition;
    const float distance = targetX - position.X;
    if (std::fabs(distance) <= 2.0f) break;
    // Each frame covers a share of the remaining distance, so the slide slows as it nears the
    // target. At speed 5 and 0.02 s a frame the share is 0.1: 100 units left become 90, then 81.
    // The cap at 1 prevents overshoot; at the default speed of 200, any frame of 5 ms or more
    // covers the whole distance.
    const float step = std::min(1.0f, GetEngine().GetTime().DeltaTime * BasePriceCanvasMoveSpeed);
    position.X += distance * step;
    BasePriceUIRoot->SetAnchoredPosition(position);
    co_await engine::WaitFrames{1};
  }
  // An empty handle tells the next toggle that there is no slide to stop.
  Coroutine_CanvasMove = {};
}

void PageManager::CatchUniqueResources() {
  InitCatchingUniqueResources = true;
  const MissionDataSO* data = Mission ? Mission->MissionData : nullptr;
  // Gathers each resource type once across the active countries, in the order first met, skipping
  // null countries.
  if (data != nullptr)
    for (const CountrySO* country : data->ActiveCountries)
      if (country != nullptr)
        for (const Resource& resource : country->AllPossibleResources)
          if (std::find(ThisLevelUniqueResources.begin(), ThisLevelUniqueResources.end(),
                        resource.Source) == ThisLevelUniqueResources.end())
            ThisLevelUniqueResources.push_back(resource.Source);
  // The list above is filled even when there are no rows to filter.
  if (!AllBaseResourceValueUIItemsParent) return;
  // Rows are only ever hidden here, and children without the item component are left as they are.
  for (engine::GameObject* row : AllBaseResourceValueUIItemsParent->Children())
    if (auto* item = row->GetComponent<ResourceBaseValueItemTemplate>())
      if (std::find(ThisLevelUniqueResources.begin(), ThisLevelUniqueResources.end(),
                    item->_ResourceType) == ThisLevelUniqueResources.end())
        row->SetActive(false);
}

void PageManager::ActiveInfoOnFirstTime() {
  engine::PreferenceStore& store = GetEngine().Preferences();
  if (store.HasKey(kBasePriceInfoKey)) return;
  Show(BasePriceInfoWindow, true);
  store.SetInt(kBasePriceInfoKey, 1);
  // The handle is set while the voice line waits or plays its turn, which prevents a second
  // routine from queueing the same line.
  if (!BasePriceVocalRoutine.IsSet()) BasePriceVocalRoutine = StartRoutine(PlayBasePriceVoice());
}

engine::Routine PageManager::PlayBasePriceVoice() {
  // Waits for other speech to finish. Having no audio controller also ends the wait, so the
  // routine cannot hang in a silent scene.
  engine::WaitUntil quiet{[] {
    IAudioController* audio = SceneAudio();
    return audio == nullptr || !audio->VocalIsPlaying();
  }};
  co_await quiet;
  // Looked up again because frames may have passed during the wait and the controller may have
  // gone.
  if (IAudioController* audio = SceneAudio())
    audio->PlayVocal(BankClip(&AudioBankSO::Sv_BasePrice_Info), false, true);
  BasePriceVocalRoutine = {};
}
