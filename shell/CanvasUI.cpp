/*
 * Shows and hides the widgets laid over the game's pages: back buttons, popularity and clock,
 * notices, the country card, the inventory, the ambassador window and the deal-history handle.
 * OnEnable subscribes to the event channels that announce page changes, and several button
 * handlers raise channels in turn, so the page itself changes elsewhere and is read back through
 * PageManager. Changes that have to wait for a delay or an animation run as routines, and the two
 * that follow a page change look at the current page again when they wake. Channels and scene
 * references are tested before use, so either may be left unset.
 */
#include "shell/CanvasUI.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "audio/BankSounds.h"
#include "core/GameInstance.h"
#include "core/IGameFlow.h"
#include "core/PersianText.h"
#include "core/ResourceTables.h"
#include "engine/Engine.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/ui/EventSystem.h"
#include "save/PlayerController.h"
#include "shell/PageManager.h"
#include "trade/MissionIO.h"
#include "trade/RunningMission.h"
#include "tutorial/ConsultantAdvice.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

template <class Control>
void ShowControl(const engine::Ref<Control>& control, bool shown) {
  if (control) control->GetGameObject().SetActive(shown);
}

// Asks for the state in the hierarchy, so an active object under a hidden parent counts as not
// showing.
bool Showing(const engine::Ref<engine::GameObject>& object) {
  return object && object->ActiveInHierarchy();
}

// Clamps before scaling because PopularityColor can give a red of up to 1.45; unclamped, that
// would round to 370 and wrap to 114 in eight bits.
uint8_t Channel(float value) {
  return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

// Connects the channels to their handlers and skips unset ones. The subscriptions gather in
// Listening, so that OnDisable can drop them together and no channel calls into a disabled canvas.
void CanvasUI::OnEnable() {
  auto on = [this](VoidChannelSO* channel, void (CanvasUI::*handler)()) {
    if (channel != nullptr)
      Listening += channel->OnRaise.Add([this, handler] { (this->*handler)(); });
  };
  on(OnOpenMissionPageEvent, &CanvasUI::OnOpenTaskPage);
  on(OnOpenMapPageEvent, &CanvasUI::OnMapPageOpen);
  on(OnOpenDealPageEvent, &CanvasUI::OnDealPageOpen);
  on(NewspaperLoadEvent, &CanvasUI::PageOpened);
  on(DepositLoadEvent, &CanvasUI::PageOpened);
  on(OnOpenOfficePageEvent, &CanvasUI::BackToMainOffice);
  on(CountryInfoOpenEvent, &CanvasUI::OpenCountryInfoOnMap);
  on(CountryInfoCloseEvent, &CanvasUI::CloseCountryInfoOnMap);
  on(NextMissionLoadEvent, &CanvasUI::OnGoToNextMission);
  if (TimerUpdateEvent != nullptr)
    Listening += TimerUpdateEvent->OnRaise.Add([this](float timer) { UpdateTimer(timer); });
  Listening += GetEngine().Service<engine::UIEventSystem>().OnBack.Add([this] { OnBackKey(); });
}

void CanvasUI::OnDisable() {
  Listening.Reset();
  // Button_BackButtonPressed and Button_CloseInventory refuse to act while their handle is set, so
  // a handle left over from an unfinished routine would keep them blocked after the canvas is
  // enabled again.
  NoticeRoutine = {};
  BackButtonCoroutine = {};
  CloseInventoryRoutine = {};
}

void CanvasUI::Start() {
  bShowDiagnostics = GetEngine().GetSettings().GetFlag(kDiagnosticsSetting, false);
  ShowControl(BackButton, false);
  ShowControl(BackToOffice, false);
  ShowControl(BackToTask, false);
  ShowControl(HistoryButton, false);
  UpdatePopularityUIs();
  // Hidden while the turn is 0 or 1; TurnIndex also gives 0 when there is no game flow.
  Show(CustomEventButton, TurnIndex() > 1);
}

void CanvasUI::Update() {
  if (!Debug) return;
  const bool shown = bShowDiagnostics && IsOnMap;
  // Compared first, so SetActive is called only on a change and not on every update; the text
  // below is handled the same way.
  if (Debug->GetGameObject().ActiveSelf() != shown) Debug->GetGameObject().SetActive(shown);
  if (!shown) return;
  // The tutorial and the map report their state here once they exist; until then the line
  // says what it knows.
  std::string line = "TI : 0\nZ: False\nP: False\nMA: False";
  if (Debug->Text != line) Debug->SetText(line);
}

int32_t CanvasUI::TurnIndex() const {
  const IGameFlow* flow = GameInstance::Locate<IGameFlow>();
  return flow ? flow->GetTurn() : 0;
}

// May be null. ShowBackButtonsByPage then assumes the main office, while the delayed routines skip
// their page test and go on.
const PageManager* CanvasUI::Pages() const {
  return GameInstance::Instance ? GameInstance::Instance->GetPageManager() : nullptr;
}

// Popularity and clock.

std::array<float, 4> CanvasUI::PopularityColor(float popularity) {
  // Red grows as popularity falls, and green fades only while red goes from 0.85 to 1. At 50 this
  // gives red 0.725 with full green, at 36 red 0.928 with green 0.48, and from about 31 down green
  // is 0.
  const float a = std::clamp(popularity / 100.0f, 0.0f, 1.0f);
  const float red = 1.45f * (1.0f - a);
  const float green = 1.0f - std::clamp((red - 0.85f) / 0.15f, 0.0f, 1.0f);
  return {red, green, 0.0f, 1.0f};
}

void CanvasUI::UpdatePopularityUIs() {
  const auto* player =
      GameInstance::Instance ? GameInstance::Instance->GetPlayerController() : nullptr;
  const float p = player ? player->Popularity : 0.0f;
  if (PopularityLabel) PopularityLabel->SetText(PersianNumber(std::lround(p)) + "٪");
  if (PopularityBar) PopularityBar->SetValue(p / 100.0f);
  if (PopularityBar_FillImage) {
    const std::array<float, 4> color = PopularityColor(p);
    PopularityBar_FillImage->SetColor(
        {Channel(color[0]), Channel(color[1]), Channel(color[2]), Channel(color[3])});
  }
}

// Drops the fraction and treats negative time as zero: 125.9 gives 02 and 05. Minutes are not
// carried into hours, so 3725 gives 62 and 05.
std::string CanvasUI::TimerText(float seconds) {
  const int64_t s = static_cast<int64_t>(std::max(0.0f, seconds));
  const int64_t minutes = s / 60;
  const int64_t rest = s - 60 * minutes;
  auto two = [](int64_t value) { return (value < 10 ? "0" : "") + std::to_string(value); };
  return two(minutes) + "   " + two(rest);
}

void CanvasUI::UpdateTimer(float timer) {
  // Isolated left to right, so minutes stay left of seconds in the right-to-left interface.
  if (TimerLabel)
    TimerLabel->SetText("\u2066" + engine::PersianDigits(TimerText(timer)) + "\u2069");
}

void CanvasUI::ShowNotice(const std::string& text) {
  if (!NoticeBox) return;
  if (NoticeText) NoticeText->SetText(text);
  NoticeBox->SetActive(true);
  // The earlier countdown has to stop, or it would hide the new notice before its own
  // NoticeSeconds are over.
  if (NoticeRoutine.IsSet()) StopRoutine(NoticeRoutine);
  NoticeRoutine = StartRoutine(HideNoticeLater());
}

engine::Routine CanvasUI::HideNoticeLater() {
  co_await engine::WaitForSeconds{NoticeSeconds};
  Show(NoticeBox, false);
  // Cleared at the end so that ShowNotice does not try to stop a routine that has already
  // finished.
  NoticeRoutine = {};
}

// Pages.

void CanvasUI::BackToMainOffice() {
  ShowControl(BackButton, false);
  ShowControl(BackToTask, false);
  ShowControl(BackToOffice, false);
  UpdatePopularityUIs();
  // The office widgets return only after a delay, and only if the office is still the current page
  // by then.
  StartRoutine(ShowOfficeWidgetsLater());
}

engine::Routine CanvasUI::ShowOfficeWidgetsLater() {
  co_await engine::WaitForSeconds{WFS_Half};
  // Still in the office: a page opened in the meantime keeps them hidden.
  const PageManager* pages = Pages();
  if (pages != nullptr && pages->PagesNavigation != ::Pages::MainOffice) co_return;
  Show(Leaderboard_Button_Group, TurnIndex() > 1);
  Show(PopularityGroup, true);
  Show(TimerGroup, true);
  Show(InventoryButton, true);
  Show(AmbassadorButton, true);
}

// Picks the extra back button from the current and previous page. The deal page offers the way
// back to the task; the mission page offers the office only when it was reached from the deal
// page. In other cases both are hidden.
void CanvasUI::ShowBackButtonsByPage() {
  const PageManager* pages = Pages();
  const ::Pages current = pages ? pages->PagesNavigation : ::Pages::MainOffice;
  const ::Pages previous = pages ? pages->PreviousPage : ::Pages::MainOffice;
  ShowControl(BackToTask, current == ::Pages::DealPage);
  ShowControl(BackToOffice, current == ::Pages::MissionPage && previous == ::Pages::DealPage);
}

void CanvasUI::PageOpened() {
  // The back buttons appear after WFS_Half, while the office widgets below disappear at once.
  StartRoutine(ShowBackButtonsLater());
  Show(PopularityGroup, false);
  Show(TimerGroup, false);
  Show(Leaderboard_Button_Group, false);
  ShowControl(HistoryButton, false);
  PlayOfficeButtonSound();
}

engine::Routine CanvasUI::ShowBackButtonsLater() {
  co_await engine::WaitForSeconds{WFS_Half};
  const PageManager* pages = Pages();
  // The player may have returned to the office during the wait, and BackToMainOffice has then
  // already hidden these buttons.
  if (pages != nullptr && pages->PagesNavigation == ::Pages::MainOffice) co_return;
  ShowControl(BackButton, true);
  ShowBackButtonsByPage();
}

void CanvasUI::OnOpenTaskPage() {
  PageOpened();
}

void CanvasUI::OnMapPageOpen() {
  // Update shows the diagnostics line only while this is set; opening the deal page or pressing
  // the back button clears it.
  IsOnMap = true;
  PageOpened();
}

void CanvasUI::OnDealPageOpen() {
  IsOnMap = false;
  PageOpened();
  SetHistoryHandle(0.0f);
  // Has to come after PageOpened, which hides the history button for every page.
  ShowControl(HistoryButton, true);
}

void CanvasUI::OnGoToNextMission() {
  Show(PopularityGroup, false);
  Show(TimerGroup, false);
  Show(InventoryButton, false);
  Show(AmbassadorButton, false);
  Show(Leaderboard_Button_Group, false);
}

void CanvasUI::PlayOfficeButtonSound() const {
  PlayBankFXOnce(&AudioBankSO::SFX_Office_MainButton);
}

void CanvasUI::CloseConsultantNotifications() const {
  if (auto* consultant = GameInstance::Locate<IConsultantAdvisor>(true))
    consultant->CloseAllNotifications();
}

// Back buttons.

void CanvasUI::Button_BackButtonPressed() {
  // The handle stays set until ReactivateBackButton ends, so a second press within WFS_One raises
  // no second event.
  if (BackButtonCoroutine.IsSet()) return;
  IsOnMap = false;
  RaiseIfSet(BackButtonPressedEvent);
  CloseConsultantNotifications();
  PlayBankFXOnce(&AudioBankSO::SFX_BackButton);
  BackButtonCoroutine = StartRoutine(ReactivateBackButton());
  // Read after the event was raised, so a page change that a listener makes during the call is
  // already taken into account.
  ShowBackButtonsByPage();
}

engine::Routine CanvasUI::ReactivateBackButton() {
  // OnBackKey tests this flag too, so the pause holds for the back key as well as for the button.
  if (BackButton) BackButton->Interactable = false;
  co_await engine::WaitForSeconds{WFS_One};
  if (BackButton) BackButton->Interactable = true;
  BackButtonCoroutine = {};
}

void CanvasUI::Button_BackToTaskPressed() {
  RaiseIfSet(BackToTaskButtonPressedEvent);
  PlayOfficeButtonSound();
  CloseConsultantNotifications();
}

void CanvasUI::Button_BackToDealPressed() {
  RaiseIfSet(BackToDealButtonPressedEvent);
  PlayOfficeButtonSound();
  CloseConsultantNotifications();
}

void CanvasUI::Button_BackToOfficePressed() {
  RaiseIfSet(BackToOfficeButtonPressedEvent);
  PlayOfficeButtonSound();
  CloseConsultantNotifications();
}

// Closes one layer for each press: the inventory first, then the ambassador window, then the
// country card, and only with none of them open does it act as the back button. While the
// inventory plays its closing animation it still counts as showing, so further presses are
// absorbed there.
void CanvasUI::OnBackKey() {
  if (Showing(InventoryWindow)) {
    Button_CloseInventory();
    return;
  }
  if (AmbassadorWindowIsOpen) {
    Button_CloseAmbassador();
    return;
  }
  if (Showing(CountryInfoWindow)) {
    Button_CloseCountryCard();
    return;
  }
  // The key works only when the button could be pressed itself, so it does nothing where the
  // button is hidden or during the pause after a press.
  if (BackButton && BackButton->GetGameObject().ActiveInHierarchy() && BackButton->Interactable)
    Button_BackButtonPressed();
}

// The country card.

void CanvasUI::FillRows(std::vector<engine::Ref<ResourceBaseValueItemTemplate>>& rows,
                        const engine::Ref<engine::GameObject>& parent,
                        const std::vector<Resource>& from,
                        const std::function<bool(const Resource&)>& listed, bool bShowCount) {
  // Counts the listed resources and serves as the index of the row each one takes; existing rows
  // are reused and new ones are made from the template when they run out. Rows past the last
  // resource are not touched, so they must be hidden beforehand: with three hidden rows and two
  // resources, the first two are shown and the third stays hidden.
  size_t next = 0;
  for (const Resource& resource : from) {
    if (!listed(resource)) continue;
    ResourceBaseValueItemTemplate* row = nullptr;
    if (next < rows.size() && rows[next]) {
      if (bShowCount)
        engine::Log::Info(engine::Format("idx : {0}, count : {1}", next, rows.size()));
      row = rows[next].Get();
      row->GetGameObject().SetActive(true);
    } else if (const engine::ObjectTemplate* made =
                   bShowCount ? InventoryResourceTemplate : CountryInfoResourceTemplate;
               made != nullptr && parent) {
      engine::GameObject& object = GetScene().Instantiate(*made, parent.Get());
      row = object.GetComponent<ResourceBaseValueItemTemplate>();
      if (row != nullptr) rows.emplace_back(row);
    }
    ++next;
    if (row == nullptr) continue;
    // Init and ShowCount take no arguments, so the resource and its count have to be in the row's
    // fields before they are called.
    row->_ResourceType = resource.Source;
    if (bShowCount) {
      row->ShowCountInsteadOfPrice = true;
      row->ResourceCount = resource.Count;
    }
    row->Init();
    if (bShowCount) row->ShowCount();
  }
}

void CanvasUI::OpenCountryInfoOnMap() {
  Show(CountryInfoWindow, true);
  if (CountryInfoAnimComp) CountryInfoAnimComp->Play("A_Map_CountryInfo_Open");
  // Hides the rows of the country shown before, since FillRows only turns rows on. Without this, a
  // country with fewer resources would keep some of the last one's.
  for (auto* list : {&PossibleResourceUIOnCountryInfoList, &LoveToBuyResourceUIOnCountryInfoList,
                     &LoveToSellResourceUIOnCountryInfoList})
    for (const auto& row : *list)
      if (row) row->GetGameObject().SetActive(false);
  const Country selected =
      SelectedCountrySO ? SelectedCountrySO->CurrentSelectedCountry : Country::Iran;
  MissionIO* mission = RunningMission();
  const CountrySO* country = mission ? mission->GetCountryResource(selected) : nullptr;
  if (country != nullptr) {
    // Only the list of possible resources leaves out those marked DoNotShowOnInventory; the two
    // lists of preferred trades show everything they hold.
    auto shown = [](const Resource& resource) { return !resource.DoNotShowOnInventory; };
    auto all = [](const Resource&) { return true; };
    FillRows(PossibleResourceUIOnCountryInfoList, CountryInfoPossibleResourcesParent,
             country->AllPossibleResources, shown, false);
    FillRows(LoveToBuyResourceUIOnCountryInfoList, CountryInfoLoveToBuyResourcesParent,
             country->LoveToBuyResources, all, false);
    FillRows(LoveToSellResourceUIOnCountryInfoList, CountryInfoLoveToSellResourcesParent,
             country->LoveToSellResources, all, false);
  }
  // The player does not trade with the player's own country.
  Show(StartDealButton, selected != Country::Iran);
  if (const CountryVisualProperties* visual = GameInstance::CountryVisuals(selected)) {
    if (CountryInfoBigFlag) CountryInfoBigFlag->SetSprite(visual->BigFlag);
    if (CountryInfoCountryName) CountryInfoCountryName->SetText(visual->Name);
  }
}

void CanvasUI::CloseCountryInfoOnMap() {
  PlayBankFXOnce(&AudioBankSO::SFX_Map_CountryUnselect);
  if (CountryInfoAnimComp) CountryInfoAnimComp->Play("A_Map_CountryInfo_Close");
  StartRoutine(HideCountryInfoLater());
}

engine::Routine CanvasUI::HideCountryInfoLater() {
  // Keeps the window active for a while so that the closing animation can be seen.
  co_await engine::WaitForSeconds{DelayToDactiveCountryInfo};
  Show(CountryInfoWindow, false);
}

// Goes through the channel when there is one, so its other listeners hear of the closing too;
// OnEnable connects it to CloseCountryInfoOnMap. Calling that method here as well would play the
// sound and animation twice.
void CanvasUI::Button_CloseCountryCard() {
  if (CountryInfoCloseEvent != nullptr)
    CountryInfoCloseEvent->RiseEvent();
  else
    CloseCountryInfoOnMap();
}

void CanvasUI::Button_OpenCountryFromMap() {
  // Hidden at once, without the closing animation or the close event, as the deal page is
  // requested next.
  Show(CountryInfoWindow, false);
  RaiseIfSet(DealPageOpenEvent);
}

// Inventory.

void CanvasUI::Button_OpenInventory() {
  // The window is still active while its closing animation runs, so a press during that time is
  // ignored too.
  if (Showing(InventoryWindow)) return;
  Show(InventoryWindow, true);
  if (auto* animator =
          InventoryWindow ? InventoryWindow->GetComponent<engine::Animator>() : nullptr)
    animator->Play("A_Inv_Open");
  // Lists only resources the player has some of, and the final true makes the rows show counts in
  // place of prices. Rows from the last opening were hidden by Button_CloseInventory.
  if (MissionIO* mission = RunningMission(); mission != nullptr && mission->IranResources)
    FillRows(
        IranInventoryUIOnCountryInfoList, InventoryResourcesParent,
        mission->IranResources->AllPossibleResources,
        [](const Resource& resource) { return resource.Count > 0; }, true);
  RaiseIfSet(InventoryWindowOpenEvent);
  PlayBankFXOnce(&AudioBankSO::SFX_OpenInventoryWindow);
}

void CanvasUI::Button_CloseInventory() {
  // A close already under way is left to finish, so the animation, the sound and the close event
  // are not repeated.
  if (CloseInventoryRoutine.IsSet()) return;
  for (const auto& row : IranInventoryUIOnCountryInfoList)
    if (row) row->GetGameObject().SetActive(false);
  if (auto* animator =
          InventoryWindow ? InventoryWindow->GetComponent<engine::Animator>() : nullptr)
    animator->Play("A_Inv_Close");
  CloseInventoryRoutine = StartRoutine(CloseInventoryLater());
  PlayBankFXOnce(&AudioBankSO::SFX_CloseInventoryWindow);
}

engine::Routine CanvasUI::CloseInventoryLater() {
  co_await engine::WaitForSeconds{0.3};
  Show(InventoryWindow, false);
  // Raised only once the window is hidden, not when the button is pressed. Clearing the handle
  // afterwards lets the next close go ahead.
  RaiseIfSet(InventoryWindowCloseEvent);
  CloseInventoryRoutine = {};
}

// Ambassadors.

void CanvasUI::Button_OpenAmbassador() {
  AmbassadorWindowIsOpen = true;
  ShowControl(AmbassadorNotifText, false);
  Show(AmbassadorWindow, true);
  if (AmbassadorButton) {
    // Returns the button to rest: the new-message animation may still be playing, so the scale is
    // set back to 1 as well.
    if (auto* animator = AmbassadorButton->GetComponent<engine::Animator>()) animator->Play("Idle");
    if (auto* rect = AmbassadorButton->GetComponent<engine::RectTransform>())
      rect->SetScale({1.0f, 1.0f});
  }
  NumOfUnreadAmbassadorMessage = 0;
  RaiseIfSet(OpenAmbassadorWindowEvent);
  PlayBankFXOnce(&AudioBankSO::SFX_OpenAmbassadorWindow);
}

void CanvasUI::Button_CloseAmbassador() {
  AmbassadorWindowIsOpen = false;
  Show(AmbassadorWindow, false);
  NumOfUnreadAmbassadorMessage = 0;
  RaiseIfSet(CloseAmbassadorWindowEvent);
  PlayBankFXOnce(&AudioBankSO::SFX_CloseAmbassadorWindow);
}

void CanvasUI::AddNewAmbassadorMessage() {
  // With the window closed, two messages in a row give 1 and then 2. With it open the count stays
  // 0, and the return below skips both the badge and the animation.
  NumOfUnreadAmbassadorMessage = AmbassadorWindowIsOpen ? 0 : NumOfUnreadAmbassadorMessage + 1;
  if (NumOfUnreadAmbassadorMessage <= 0) return;
  if (AmbassadorNotifText) {
    AmbassadorNotifText->GetGameObject().SetActive(true);
    AmbassadorNotifText->SetText(PersianNumber(NumOfUnreadAmbassadorMessage));
  }
  if (auto* animator =
          AmbassadorButton ? AmbassadorButton->GetComponent<engine::Animator>() : nullptr)
    animator->Play("A_AmbassadorBtn_NewMessage");
}

// The deal-history handle.

float CanvasUI::HistoryDragValue(float pointerHeight, float screenHeight) {
  // Expects the pointer height measured from the bottom of the screen and reaches full pull a
  // quarter of the way down. On a screen 1080 high, 1080 gives 0, 945 gives 0.5, and 810 or less
  // gives 1. The test on the height avoids dividing by zero.
  if (screenHeight <= 0.0f) return 0.0f;
  return std::clamp((pointerHeight / screenHeight - 1.0f) * -4.0f, 0.0f, 1.0f);
}

float CanvasUI::PointerDragValue() const {
  const float height = static_cast<float>(GetEngine().GetScreen().Height);
  // Screen pixels grow downwards; the pull is measured from the top.
  return HistoryDragValue(height - GetEngine().GetInput().PointerPosition.Y, height);
}

void CanvasUI::SetHistoryHandle(float y) {
  if (!HistoryButton) return;
  // Works on a copy of the whole position, so only the height changes and the handle keeps its x.
  engine::Vector2 position = HistoryButton->AnchoredPosition;
  position.Y = y;
  HistoryButton->SetAnchoredPosition(position);
}

void CanvasUI::Button_DealHistoryPressed() {
  if (HistoryButtonChannel != nullptr) HistoryButtonChannel->RiseEvent_Pressed();
}

// The canvas's y grows downwards: pulled down by v is +travel × v.
void CanvasUI::Button_DragDealHistory() {
  const float v = PointerDragValue();
  // The handle moves by a distance, while the channel receives the plain fraction from 0 to 1.
  SetHistoryHandle(kHistoryHandleTravel * v);
  if (HistoryButtonChannel != nullptr) HistoryButtonChannel->RiseEvent_Drag(v);
}

void CanvasUI::Button_EndDragDealHistory() {
  const float v = PointerDragValue();
  // Releasing at or past kHistoryActivateAt raises Active and leaves the handle where it was let
  // go; anything less raises Cancel and sends it back to 0. The pull is measured afresh at release
  // and not taken from the last drag call.
  if (v >= kHistoryActivateAt) {
    if (HistoryButtonChannel != nullptr) HistoryButtonChannel->RiseEvent_Active();
    SetHistoryHandle(kHistoryHandleTravel * v);
  } else {
    if (HistoryButtonChannel != nullptr) HistoryButtonChannel->RiseEvent_Cancel();
    SetHistoryHandle(0.0f);
  }
}
