/*
 * Fetches the current event from the server, turns its two dates into a status, and hands the
 * event to the pages through a delegate. The manager's Start settles the address and the stored
 * status before it asks for the event, since the fetch depends on the first and a failed fetch
 * falls back on the second. The pages subscribe when enabled and unsubscribe when disabled, and
 * use the manager's cached event when it arrived before them. The server's save name is filtered
 * before it reaches the save manager.
 */
#include "online/CustomEventManager.h"

#include <algorithm>

#include "core/GameInstance.h"
#include "core/PersianText.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/WebBrowser.h"
#include "engine/text/Utf8.h"
#include "online/ServerAddress.h"
#include "save/SaveManager.h"

namespace {

// Holds the number of an EventStatus, not a yes or no.
constexpr const char* kIsCustomEventRunningKey = "IsCustomEventRunning";

// A reference that resolves to no object is skipped, so a page may leave a window unset.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* target = object.Get()) target->SetActive(shown);
}
// Event texts are written on the server: drawn as typed, never read as markup.
void SetServerText(const engine::Ref<engine::UIText>& label, const std::string& text) {
  if (engine::UIText* target = label.Get()) {
    target->RichText = false;
    target->SetText(text);
  }
}

// The gaps between the ranges matter: 0x06D4, the Arabic full stop, lies between two accepted
// ranges and is refused, as are the vowel marks from 0x064B.
bool IsSaveNameCharacter(char32_t c) {
  if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9')) return true;
  if (c == U'_' || c == U'-') return true;
  // Persian and Arabic letters and digits; their punctuation (comma, question mark, the
  // half-space) is not part of a name.
  return (c >= 0x0620 && c <= 0x064A) || (c >= 0x0660 && c <= 0x0669) ||
         (c >= 0x066E && c <= 0x06D3) || c == 0x06D5 || (c >= 0x06F0 && c <= 0x06F9);
}

// Without an animator nothing plays, and the close routines still go on to hide the page.
void PlayClip(engine::GameObject& page, const char* clip) {
  if (auto* animator = page.GetComponent<engine::Animator>()) animator->Play(clip);
}

}  // namespace

// Works on decoded characters, so the cut cannot split a UTF-8 sequence. The limit counts kept
// characters only: "Spring Cup!" becomes "SpringCup" and uses 9 of the 40. A name made up of
// refused characters comes back empty, which the caller must handle.
std::string CustomEventSaveName(const std::string& fromServer) {
  std::u32string kept;
  for (char32_t c : engine::text::DecodeUtf8(fromServer))
    if (IsSaveNameCharacter(c) && kept.size() < CustomEventManager::kMaxEventSaveNameLength)
      kept.push_back(c);
  return engine::text::EncodeUtf8(kept);
}

// --- manager -------------------------------------------------------------------------------------

void CustomEventManager::Start() {
  UrlBase = ResolveServerBase(GetEngine().GetSettings(), {bLocalTest, LocalTestURL, WebURL});
  // Loaded before the fetch, so the last known status stands when the game is offline or the
  // request fails.
  CurrentEventStatus = LoadIsCustomEventRunning();
  StartCatchingEventData();
}

void CustomEventManager::StartCatchingEventData() {
  if (IsOffline()) {
    NoteOffline(GetEngine());
    return;
  }
  Requests.ClearRequestData();
  StartRoutine(CatchEventData());
}

engine::Routine CustomEventManager::CatchEventData() {
  // Dropped before the request goes out: after a failed or unreadable answer there is no cached
  // event, while the status keeps its earlier value.
  CurrentEventData.reset();
  protocol::CallAddresses calls;
  calls.Base = UrlBase;
  calls.Paths.Address_EventDataAddress = Address_EventDataAddress;
  co_await Requests.GetRequest(GetEngine(), calls.EventDescription());
  if (Requests.Slot.Failed()) co_return;
  std::optional<protocol::EventData> event =
      protocol::ReadEventData(Requests.Slot.CurrentRequestResponse);
  if (!event) co_return;
  // Cached before the delegate runs, so a listener finds the same event in the manager. The status
  // is worked out only afterwards; during the call it is still the earlier one.
  CurrentEventData = event;
  OnCatchEventData.Invoke(*event);

  const auto now = GetEngine().GetClock().Now();
  const auto start = protocol::ParseLocalDateTime(event->StartDate);
  const auto end = protocol::ParseLocalDateTime(event->EndDate);
  // At exactly one of the two dates the status stays as it was.
  if (start && end) {
    // With dates of 10:00 and 12:00 on one day, 11:00 gives Running, 09:00 NotStartedYet and 13:00
    // Finished. If either date cannot be parsed, none of this runs and the earlier status is saved
    // again.
    if (now > *start && now < *end)
      CurrentEventStatus = EventStatus::Running;
    else if (now < *start)
      CurrentEventStatus = EventStatus::NotStartedYet;
    else if (now > *end)
      CurrentEventStatus = EventStatus::Finished;
  }
  SaveIsCustomEventRunning();

  // The name becomes part of save keys: only letters, digits, "_" and "-", and not too long.
  const std::string saveName = CustomEventSaveName(event->EventSaveName);
  if (saveName != event->EventSaveName)
    engine::Log::Warning("online: the event's save name from the server was changed to \"" +
                         saveName + "\" to be usable in save keys");
  if (saveName.empty()) {
    engine::Log::Warning("online: the event's save name is empty; the saved name is kept");
  } else if (SaveManager* save = GameInstance::Locate<SaveManager>()) {
    save->UpdateCustomEventSaveName(saveName);
  }
}

std::string CustomEventManager::GetCurrentEventStatusMsg() const {
  switch (CurrentEventStatus) {
    case EventStatus::Running:
      return Msg_EventRunning;
    case EventStatus::NotStartedYet:
      return Msg_EventNotStarted;
    case EventStatus::Finished:
      break;
  }
  return Msg_EventFinished;
}

std::string CustomEventManager::GetTimeSpanInPersian(std::chrono::seconds timeSpan) const {
  // A negative span counts as zero. For 93784 seconds: 1 day leaves 7384, which holds 2 hours, and
  // the 184 seconds past the last full hour give 3 minutes.
  const int64_t total = std::max<int64_t>(0, timeSpan.count());
  const int64_t days = total / 86400;
  const int64_t hours = total % 86400 / 3600;
  const int64_t minutes = total % 3600 / 60;
  // The Persian comma between the parts; the numbers in Persian digits.
  return engine::FormatIndexed("{0} {1}، {2} {3}، {4} {5}",
                               {PersianNumber(days), DayInPersian, PersianNumber(hours),
                                HourInPersian, PersianNumber(minutes), MinutesInPersian});
}

void CustomEventManager::SaveIsCustomEventRunning() {
  GetEngine().Preferences().SetInt(kIsCustomEventRunningKey,
                                   static_cast<int32_t>(CurrentEventStatus));
}

EventStatus CustomEventManager::LoadIsCustomEventRunning() const {
  const int32_t saved = GetEngine().Preferences().GetInt(kIsCustomEventRunningKey, 0);
  // The range check relies on Finished having the highest number; a status numbered above it would
  // be read back as NotStartedYet. Renumbering the statuses would also change what stored values
  // mean.
  if (saved < 0 || saved > static_cast<int32_t>(EventStatus::Finished))
    return EventStatus::NotStartedYet;
  return static_cast<EventStatus>(saved);
}

// --- the office's event window
// ---------------------------------------------------------------------

void EventPageOnOffice::OnEnable() {
  CustomEventManager* manager = GameInstance::Locate<CustomEventManager>(true);
  if (manager == nullptr) return;
  EventSubscription =
      manager->OnCatchEventData.Add<&EventPageOnOffice::OnReceiveNewEventData>(this);
  // The delegate reports only new arrivals, so an event fetched before this page was enabled is
  // drawn from the cache.
  if (manager->CurrentEventData) OnReceiveNewEventData(*manager->CurrentEventData);
}

void EventPageOnOffice::Start() {
  // Asks for a fresh event even when one is cached; the answer comes through the subscription.
  if (CustomEventManager* manager = GameInstance::Locate<CustomEventManager>(true))
    manager->StartCatchingEventData();
}

void EventPageOnOffice::OnDisable() {
  // The handler is bound to this page, so the subscription ends with its enabled time; OnEnable
  // makes a new one.
  EventSubscription.Reset();
}

void EventPageOnOffice::OnReceiveNewEventData(const protocol::EventData& eventData) {
  Show(EventDataWindow, true);
  Show(NoConnectionWindow, false);
  SetServerText(TextHolder_Title_01, eventData.EventGeneralTitle);
  // A counter of "3" and the title "Spring" give "3:Spring".
  SetServerText(TextHolder_Title_02,
                eventData.TotalEventCounter + ":" + eventData.CurrentEventTitle);
  SetServerText(TextHolder_Text_01, eventData.EventGeneralDescription);
  SetServerText(TextHolder_Text_02, eventData.CurrentEventDescription);
  SetServerText(Sponser_Text, eventData.Sponsor);
}

void EventPageOnOffice::CloseWindow() {
  StartRoutine(CloseRoutine());
}

engine::Routine EventPageOnOffice::CloseRoutine() {
  PlayClip(GetGameObject(), "A_Window_CustomEvent_Close");
  // Gives the closing clip time to be seen before the page is hidden. The wait is a fixed number,
  // not read from the clip, so a longer clip needs a longer wait.
  co_await engine::WaitForSeconds{1.3};
  GetGameObject().SetActive(false);
}

// --- the introduction page in the leaderboard panel
// ------------------------------------------------

void EventPageOnLeaderboard::OnEnable() {
  CustomEventManager* manager = GameInstance::Locate<CustomEventManager>(true);
  if (manager == nullptr) {
    Show(EventDataWindow, false);
    Show(NoConnectionWindow, true);
    return;
  }
  EventSubscription =
      manager->OnCatchEventData.Add<&EventPageOnLeaderboard::OnReceiveNewEventData>(this);
  if (!manager->CurrentEventData) {
    Show(EventDataWindow, false);
    manager->StartCatchingEventData();
  }
}

void EventPageOnLeaderboard::Start() {
  const CustomEventManager* manager = GameInstance::Locate<CustomEventManager>(true);
  if (manager != nullptr && manager->CurrentEventData) {
    OnReceiveNewEventData(*manager->CurrentEventData);
  } else {
    // Shown until an event arrives: OnReceiveNewEventData then swaps the two windows.
    Show(EventDataWindow, false);
    Show(NoConnectionWindow, true);
  }
}

void EventPageOnLeaderboard::OnDisable() {
  EventSubscription.Reset();
}

void EventPageOnLeaderboard::OnReceiveNewEventData(const protocol::EventData& eventData) {
  Show(EventDataWindow, true);
  Show(NoConnectionWindow, false);
  SetServerText(TextHolder_Title_CurrentEvent, eventData.CurrentEventTitle);
  SetServerText(TextHolder_Description_CurrentEvent, eventData.CurrentEventDescription);
  SetServerText(TextHolder_TotalEventCounter, eventData.TotalEventCounter);
  SetServerText(TextHolder_Description_LeftColumn, eventData.CurrentEventLeftColumn);
  SetServerText(TextHolder_Description_RightColumn, eventData.CurrentEventRightColumn);
}

void EventPageOnLeaderboard::CloseWindow() {
  StartRoutine(CloseRoutine());
}

engine::Routine EventPageOnLeaderboard::CloseRoutine() {
  PlayClip(GetGameObject(), "A_Window_CustomEventIntroduction_Close");
  // This page's clip has its own wait, to be kept in step with it separately from the office
  // window's.
  co_await engine::WaitForSeconds{1.05};
  GetGameObject().SetActive(false);
}

void EventPageOnLeaderboard::OpenSocialMediaLink(const std::string& link) {
  GetEngine().Service<engine::WebBrowser>().OpenAddress(link);
}
