/*
 * Runs the online ranking panel: it decides which window a player sees, registers and verifies a
 * phone number, uploads scores and fills the turn and event rankings. Enabling the panel starts a
 * registration check, whose answer sets CurrentLeaderboardState; DetermineWindow then turns that
 * state into a window and starts its work. The network steps are routines that leave their answer
 * in the shared Requests.Slot, so an answer must be read before the next request replaces it. The
 * ranking routines are therefore chained, and a new chain first stops the old one. A small opener
 * component raises the panel from an event.
 */
#include "online/LeaderboardManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/GameInstance.h"
#include "core/IAnalyticsClient.h"
#include "core/IGameFlow.h"
#include "core/IMissionClock.h"
#include "core/PersianText.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/WebBrowser.h"
#include "engine/WebRequests.h"
#include "online/CustomEventManager.h"
#include "online/ServerAddress.h"
#include "save/SaveManager.h"
#include "ui/ShareNotice.h"

namespace {

// The result can be null, so callers test it and go on without a save.
SaveManager* Save() {
  return GameInstance::Locate<SaveManager>();
}
CustomEventManager* Events() {
  return GameInstance::Locate<CustomEventManager>(true);
}

// An unset reference is skipped, so a panel with some windows left unassigned still works.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* target = object.Get()) target->SetActive(shown);
}
void ShowComponent(engine::Component* component, bool shown) {
  if (component != nullptr) component->GetGameObject().SetActive(shown);
}
void SetText(const engine::Ref<engine::UIText>& label, const std::string& text) {
  if (engine::UIText* target = label.Get()) target->SetText(text);
}
// Text written by the server's operator or by other players: drawn as typed, never as markup.
void SetServerText(const engine::Ref<engine::UIText>& label, const std::string& text) {
  if (engine::UIText* target = label.Get()) {
    target->RichText = false;
    target->SetText(text);
  }
}
// Changes just the button's response to taps; its visibility is handled apart through the game
// object.
void SetInteractable(const engine::Ref<engine::UIButton>& button, bool interactable) {
  if (engine::UIButton* target = button.Get()) target->Interactable = interactable;
}
void ScrollToTop(const engine::Ref<engine::UIScrollView>& view) {
  if (engine::UIScrollView* target = view.Get()) target->ScrollTo(0.0f);
}
void HideRows(const std::vector<engine::Ref<ScoreItemUI>>& rows) {
  for (const engine::Ref<ScoreItemUI>& row : rows) ShowComponent(row.Get(), false);
}

// The Persian digits zero to nine, for a panel whose list was not authored.
const std::vector<std::string>& DefaultPersianDigits() {
  static const std::vector<std::string> kDigits = {"۰", "۱", "۲", "۳", "۴",
                                                   "۵", "۶", "۷", "۸", "۹"};
  return kDigits;
}

// The whole text must be one number that fits 32 bits: "12" gives 12, while "12 ", "" and
// "3000000000" give nothing. A server answer that is not a plain count is thus told apart from a
// count of zero.
std::optional<int32_t> ParseCount(const std::string& text) {
  int32_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

// The handle is cleared whether or not it was set, so calling this twice in a row does no harm and
// a later IsSet() does not report the stopped routine.
void StopIfRunning(engine::Component& owner, engine::RoutineHandle& handle) {
  if (handle.IsSet()) owner.StopRoutine(handle);
  handle = {};
}

}  // namespace

// --- opening and closing
// ---------------------------------------------------------------------------

void LeaderboardManager::Awake() {
  // Subscribed here and released in OnDestroy, not on disable, so a closed panel still hears the
  // event and can open itself.
  if (LeaderboardOpenEvent != nullptr)
    OpenSubscription =
        LeaderboardOpenEvent->OnRaise
            .Add<&LeaderboardManager::Button_ActivateLeaderboardMainWindowByPreviousTurn>(this);
}

// The subscription holds this object, so it must end before the object does.
void LeaderboardManager::OnDestroy() {
  OpenSubscription.Reset();
}

// Stops a running mission clock while the panel is open and remembers having done so. If the clock
// already stood still, the flag stays false and closing the panel leaves it standing.
void LeaderboardManager::OnEnable() {
  bLeaderboardRunOnGame = false;
  if (IMissionClock* clock = GameInstance::Locate<IMissionClock>())
    if (clock->HasCurrentMission()) {
      bLeaderboardRunOnGame = clock->IsMissionClockRunning();
      if (bLeaderboardRunOnGame) clock->SetMissionClockRunning(false);
    }
  // Resolved on each opening and before the state check, which reads UrlBase to choose between
  // going offline and asking the server.
  UrlBase = ResolveServerBase(GetEngine().GetSettings(), {bLocalTest, LocalTestURL, WebURL});
  CheckLeaderboardState();
}

// Clears the handles without stopping anything, then restarts the mission clock if OnEnable was
// what stopped it. SmsIsSent and SmsSentAt are kept on purpose: RestoreSmsTimer needs them when
// the panel opens again.
void LeaderboardManager::OnDisable() {
  // The routines have been stopped; their handles mean nothing any more.
  Coroutine_SavePlayerScoreInServer = {};
  Coroutine_LoadLeaderboardData = {};
  Coroutine_SavePlayerScoreInServer_CustomEvent = {};
  Coroutine_LoadLeaderboardData_CustomEvent = {};
  SmsTimer = {};
  RankingChain = {};
  CodeRequest = {};
  IntroductionLoad = {};
  if (bLeaderboardRunOnGame)
    if (IMissionClock* clock = GameInstance::Locate<IMissionClock>())
      if (clock->HasCurrentMission()) clock->SetMissionClockRunning(true);
  // Cleared so that a second disable cannot start a clock that something else has stopped since.
  bLeaderboardRunOnGame = false;
}

void LeaderboardManager::Button_ActivateLeaderboardMainWindow() {
  if (!GetGameObject().ActiveSelf()) GetGameObject().SetActive(true);
}

// An open panel keeps the filter its user chose, hence the early return. The turn is set after
// activation; the ranking reads TurnFilter() when it builds its requests, once the registration
// answer is in.
void LeaderboardManager::Button_ActivateLeaderboardMainWindowByTurn() {
  if (GetGameObject().ActiveSelf()) return;
  GetGameObject().SetActive(true);
  const IGameFlow* flow = GameInstance::Locate<IGameFlow>();
  SetTurnFilter(flow ? flow->GetTurn() : 0);
}

// Opens on the turn just finished: during turn 5 the filter shows 4. At turn 0, or with no game
// flow, the subtraction would give -1, so it is held at 0 before SetTurnFilter clamps it to the
// valid turns.
void LeaderboardManager::Button_ActivateLeaderboardMainWindowByPreviousTurn() {
  if (GetGameObject().ActiveSelf()) return;
  GetGameObject().SetActive(true);
  const IGameFlow* flow = GameInstance::Locate<IGameFlow>();
  SetTurnFilter(std::max(0, (flow ? flow->GetTurn() : 0) - 1));
}

void LeaderboardManager::Button_ActivateLeaderboardMainWindowOnFinalResult() {
  if (GetGameObject().ActiveSelf()) return;
  GetGameObject().SetActive(true);
  SetTurnFilter(protocol::kFinalTurn);
}

void LeaderboardManager::Button_CloseLeaderboardWindow() {
  GetGameObject().SetActive(false);
}

// Clamping keeps a turn outside the game's range from selecting an entry the server has no ranking
// for.
void LeaderboardManager::SetTurnFilter(int32_t turn) {
  if (engine::UIDropdown* filter = Leaderboard_Filter_Turn.Get())
    filter->Select(std::clamp(turn, protocol::kFirstTurn, protocol::kFinalTurn));
}

// The dropdown's index is used directly as the turn number, so its entries must stand in turn
// order. Without a dropdown the value is 0, clamped like the rest.
int32_t LeaderboardManager::TurnFilter() const {
  const engine::UIDropdown* filter = Leaderboard_Filter_Turn.Get();
  return std::clamp(filter ? filter->Value : 0, protocol::kFirstTurn, protocol::kFinalTurn);
}

int32_t LeaderboardManager::GenderFilter() const {
  const engine::UIDropdown* filter = Leaderboard_Filter_Gender.Get();
  return filter ? filter->Value : protocol::kGenderFilterAll;
}

// The server gets the option's text, not its index. A missing dropdown or an index outside the
// options falls back to the value for all provinces, so the lookup below cannot run past the list.
std::string LeaderboardManager::StateFilter() const {
  const engine::UIDropdown* filter = Leaderboard_Filter_State.Get();
  if (filter == nullptr || filter->Value < 0 ||
      filter->Value >= static_cast<int>(filter->Options.size()))
    return std::string(protocol::kAllProvinces);
  return filter->Options[static_cast<size_t>(filter->Value)];
}

std::string LeaderboardManager::DeviceId() {
  return engine::DeviceUniqueIdentifier(GetEngine().Preferences());
}

// Built anew for each call, so a request uses the UrlBase and authored paths as they are at that
// moment.
protocol::CallAddresses LeaderboardManager::Addresses() const {
  protocol::CallAddresses calls;
  calls.Base = UrlBase;
  calls.Paths.UserdataUrl = UserdataUrl;
  calls.Paths.UserCreation = UserCreation;
  calls.Paths.PhoneActivationCreation = PhoneActivationCreation;
  calls.Paths.leaderboardUrl = leaderboardUrl;
  calls.Paths.MyleaderboardUrl = MyleaderboardUrl;
  calls.Paths.CustomEventURL = CustomEventURL;
  calls.Paths.CustomEventLeaderboardURL = CustomEventLeaderboardURL;
  calls.Paths.CustomEventMyLeaderboardURL = CustomEventMyLeaderboardURL;
  calls.Paths.CustomEventAttendCountURL = CustomEventAttendCountURL;
  return calls;
}

// --- windows
// -----------------------------------------------------------------------------------------

void LeaderboardManager::CloseAllWindows() {
  Show(Window_NoInternetConnection, false);
  Show(Window_NoRegister, false);
  Show(Window_PlayerRegisteration, false);
  Show(Window_PhoneActivation, false);
  Show(Window_Leaderboard, false);
  Show(Window_LoadingBar, false);
  Show(Window_Leaderboard_CustomEvent, false);
  Show(Window_Offline, false);
}

void LeaderboardManager::ActiveLoadingWindow() {
  Show(Window_LoadingBar, true);
}

// Used when no server address is configured. The state is None, for which DetermineWindow shows
// nothing, so the offline window is raised directly.
void LeaderboardManager::GoOffline() {
  CloseAllWindows();
  CurrentLeaderboardState = LeaderboardState::None;
  Show(Window_Offline, true);
  NoteOffline(GetEngine());
}

// Picks the first window in order of cost: no address means offline, an unreachable host means no
// connection, and otherwise the loading window stays up until CheckPlayerRegisteration has an
// answer and calls DetermineWindow.
void LeaderboardManager::CheckLeaderboardState() {
  CloseAllWindows();
  if (UrlBase.empty()) {
    GoOffline();
    return;
  }
  if (!GetEngine().Service<engine::WebRequests>().IsNetworkReachable(UrlBase)) {
    CurrentLeaderboardState = LeaderboardState::NoInternetConnection;
    DetermineWindow();
    return;
  }
  ActiveLoadingWindow();
  StartRoutine(CheckPlayerRegisteration());
}

// Set CurrentLeaderboardState before calling this. Two cases do more than show a window: phone
// activation requests or resumes a code, and the leaderboard starts a new ranking chain.
void LeaderboardManager::DetermineWindow() {
  CloseAllWindows();
  switch (CurrentLeaderboardState) {
    case LeaderboardState::None:
      break;
    case LeaderboardState::NoInternetConnection:
      Show(Window_NoInternetConnection, true);
      break;
    case LeaderboardState::PlayerIsNotRegisterd:
      Show(Window_NoRegister, true);
      break;
    case LeaderboardState::PlayerRegister:
      Show(Window_PlayerRegisteration, true);
      // The slot may still hold an earlier answer, which must not be taken for the reply to this
      // registration.
      Requests.ClearRequestData();
      break;
    case LeaderboardState::PhoneActivation:
      Show(Window_PhoneActivation, true);
      // Entering this state again replaces a pending code request, so two answers cannot both
      // start a countdown.
      StopIfRunning(*this, CodeRequest);
      CodeRequest = StartRoutine(OnPhoneActivationStart());
      break;
    case LeaderboardState::ShowLeaderboard:
      Show(Window_Leaderboard, true);
      ManageLeaderboard();
      break;
  }
}

void LeaderboardManager::Button_RecheckOnNoInternet() {
  CheckLeaderboardState();
}

void LeaderboardManager::Button_GoToRegisterWindow() {
  CurrentLeaderboardState = LeaderboardState::PlayerRegister;
  DetermineWindow();
}

void LeaderboardManager::Button_ShowRegisterRules() {
  // Trailing slashes are trimmed below so that exactly one stands before the page name, whether
  // the configured address ends with none, one or several. An address made only of slashes ends up
  // empty and is refused.
  std::string address = GetEngine().GetSettings().GetText(kRulesPageSetting, RulesPageAddress);
  while (!address.empty() && address.back() == '/') address.pop_back();
  if (address.empty()) {
    engine::Log::Warning("online: no rules page address is configured");
    return;
  }
  GetEngine().Service<engine::WebBrowser>().OpenAddress(address + "/" + kRulesPageName);
}

// --- registration
// ----------------------------------------------------------------------------------

engine::Routine LeaderboardManager::CheckPlayerRegisteration() {
  MyData.reset();
  co_await Requests.GetRequest(GetEngine(), Addresses().ReadPlayer(DeviceId()));
  // A reference into the shared slot, not a copy: it is valid for this answer only until another
  // request is made.
  const RequestResult& result = Requests.Slot;
  if (result.Failed()) {
    CurrentLeaderboardState = result.ErrorCode == 404 ? LeaderboardState::PlayerIsNotRegisterd
                                                      : LeaderboardState::NoInternetConnection;
  } else if (std::optional<protocol::UserDataModel> record =
                 protocol::ReadUserData(result.CurrentRequestResponse)) {
    MyData = std::move(record);
    if (MyData->IsActivated) {
      // The server's record fills the local save only where no username is stored, so a name
      // already saved on the device is not overwritten.
      if (SaveManager* save = Save(); save && save->LoadPlayerDataLocally_Username().empty())
        save->SavePlayerDataLocally(MyData->Username, MyData->State,
                                    static_cast<int32_t>(MyData->UserGender));
      CurrentLeaderboardState = LeaderboardState::ShowLeaderboard;
    } else {
      CurrentLeaderboardState = LeaderboardState::PhoneActivation;
    }
  } else {
    CurrentLeaderboardState = LeaderboardState::NoInternetConnection;
  }
  DetermineWindow();
}

// The position in the list is the digit's value, so the list must run from zero to nine; entries
// past the tenth are ignored.
std::string LeaderboardManager::ConvertPersianDigitsToEnglish(const std::string& input) const {
  const std::vector<std::string>& digits =
      PersianDigits.empty() ? DefaultPersianDigits() : PersianDigits;
  std::string text = input;
  for (size_t i = 0; i < digits.size() && i < 10; ++i) {
    const std::string& from = digits[i];
    // An empty entry would match at every position and insert digits throughout the text.
    if (from.empty()) continue;
    const std::string to(1, static_cast<char>('0' + i));
    // Each match shrinks to one byte, so the search goes on at the next byte. A phone typed as
    // "۰۹۱" goes from six bytes in UTF-8 to the three of "091"; characters that match no entry
    // stay as they are.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1))
      text.replace(at, from.size(), to);
  }
  return text;
}

// Checks the form in a fixed order and shows just the first problem found, so an empty phone is
// reported before a short username.
void LeaderboardManager::Button_RegisterPlayer() {
  SetText(RegisterFormWarning, Warning_Default);
  const std::string phone = PhoneField ? PhoneField->Text : std::string();
  const std::string username = UsernameField ? UsernameField->Text : std::string();
  // Counted in UTF-16 units, not bytes: a Persian letter takes two bytes in UTF-8 but counts as
  // one here, so the limits mean the same for Persian and Latin names.
  const size_t length = protocol::Utf16Length(username);
  const std::string* warning = nullptr;
  if (phone.empty())
    warning = &Warning_PhoneIsEmpty;
  else if (username.empty())
    warning = &Warning_UsernameIsEmpty;
  else if (length > static_cast<size_t>(protocol::kMaxUsernameLength))
    warning = &Warning_UsernameIsLong;
  else if (length < static_cast<size_t>(protocol::kMinUsernameLength))
    warning = &Warning_UsernameIsShort;
  else if (!RulesField || !RulesField->IsOn)
    warning = &Warning_RulesNoAccepted;
  if (warning != nullptr) {
    SetText(RegisterFormWarning, *warning);
    return;
  }
  // Converted before the digit check, as Persian digits would fail it otherwise. The result is
  // written back to the field because RegisterPlayer reads the phone from there.
  const std::string converted = ConvertPersianDigitsToEnglish(phone);
  PhoneField->SetText(converted);
  if (protocol::IsDigitsOnly(converted))
    StartRoutine(RegisterPlayer());
  else
    SetText(RegisterFormWarning, Warning_PhoneNumberIsNotValid);
}

// Expects the form to have been checked by Button_RegisterPlayer. It posts the record and, if
// accepted, moves on to phone activation.
engine::Routine LeaderboardManager::RegisterPlayer() {
  CloseAllWindows();
  ActiveLoadingWindow();
  // Index 0 of the dropdown is male and any other index female; a missing dropdown counts as male.
  const protocol::Gender gender =
      GenderField && GenderField->Value != 0 ? protocol::Gender::Female : protocol::Gender::Male;
  std::string state;
  if (const engine::UIDropdown* field = StateField.Get())
    if (field->Value >= 0 && field->Value < static_cast<int>(field->Options.size()))
      state = field->Options[static_cast<size_t>(field->Value)];
  // Kept in MyData beyond this request, since the activation window takes the phone number it
  // displays from there.
  MyData = protocol::UserDataModel(DeviceId(), UsernameField ? UsernameField->Text : "",
                                   PhoneField ? PhoneField->Text : "", state, gender, false);
  MyData->ID = "";
  co_await Requests.PostRequest(GetEngine(), Addresses().CreatePlayer(),
                                protocol::WriteJson(*MyData));
  const RequestResult& result = Requests.Slot;
  // Success needs both a request that went through and the accepting answer; a refusal in the body
  // is treated like a lost connection.
  if (result.Failed() || result.CurrentRequestResponse != protocol::kValid) {
    CurrentLeaderboardState = LeaderboardState::NoInternetConnection;
  } else {
    CurrentLeaderboardState = LeaderboardState::PhoneActivation;
    // Saved locally only after the server has accepted the record, so a refused name does not end
    // up on the device.
    if (SaveManager* save = Save())
      save->SavePlayerDataLocally(MyData->Username, MyData->State, static_cast<int32_t>(gender));
  }
  DetermineWindow();
}

// --- phone verification --------------------------------------------------------------------------

void LeaderboardManager::SetSmsButtonsInteractable(bool interactable) {
  SetInteractable(PhoneActivation_ChangeNumberButton, interactable);
  SetInteractable(PhoneActivation_ResendSMS, interactable);
}

// Requests a code unless one was already sent, in which case it just brings the countdown back.
// Without that check, reopening the panel would send another message each time.
engine::Routine LeaderboardManager::OnPhoneActivationStart() {
  if (SmsIsSent) {
    CodeRequest = {};
    RestoreSmsTimer();
    co_return;
  }
  co_await Requests.PostRequest(GetEngine(), Addresses().RequestCode(DeviceId()), "");
  // This routine is past its wait, so the handle is dropped before anything else can try to stop
  // it.
  CodeRequest = {};
  SetServerText(PhoneLabel, MyData ? engine::PersianDigits(MyData->PhoneNumber) : std::string());
  SetSmsButtonsInteractable(false);
  const RequestResult& result = Requests.Slot;
  if (result.Failed() || result.CurrentRequestResponse != protocol::kValid) {
    CurrentLeaderboardState = LeaderboardState::NoInternetConnection;
    DetermineWindow();
    co_return;
  }
  SmsIsSent = true;
  // The countdown is worked out from this moment and not from a stored remainder, so it stays
  // right when the panel is closed in between. StartSMSTimer must read the same clock.
  SmsSentAt = GetEngine().GetTime().ScaledTime;
  StopIfRunning(*this, SmsTimer);
  SmsTimer = StartRoutine(StartSMSTimer());
}

// A code was requested earlier in this run and the panel was closed meanwhile, which stopped
// the timer: the countdown goes on from where the clock is, and once it has run out the resend
// and change-number buttons are back.
void LeaderboardManager::RestoreSmsTimer() {
  // A countdown that is still running already owns the label and the buttons; a second one would
  // write over it.
  if (SmsTimer.IsSet()) return;
  SetServerText(PhoneLabel, MyData ? engine::PersianDigits(MyData->PhoneNumber) : std::string());
  SetSmsButtonsInteractable(false);
  SmsTimer = StartRoutine(StartSMSTimer());
}

// Counts down from the wait time less the whole seconds already passed since SmsSentAt, then frees
// the buttons. If the wait is over, the loop is skipped and they are freed at once.
engine::Routine LeaderboardManager::StartSMSTimer() {
  const double elapsed = std::floor(GetEngine().GetTime().ScaledTime - SmsSentAt);
  // The lower bound keeps a clock that reads earlier than SmsSentAt from making the wait longer
  // than authored.
  double t = kSmsWaitSeconds - std::max(0.0, elapsed);
  while (t > 1) {
    // With 75 seconds left this gives 1 and 15, shown as "1:15" in Persian digits. The last value
    // shown is above one second; at 1 the loop ends and the label is emptied.
    const auto minutes = static_cast<int64_t>(t / 60);
    const auto seconds = static_cast<int64_t>(std::fmod(t, 60.0));
    SetText(SmsTimerLabel,
            engine::PersianDigits(std::to_string(minutes) + ":" + std::to_string(seconds)));
    t -= 1;
    co_await engine::WaitForSeconds{1.0};
  }
  SetText(SmsTimerLabel, "");
  SetSmsButtonsInteractable(true);
  SmsTimer = {};
}

void LeaderboardManager::Button_CheckSmsCodeValidation() {
  StartRoutine(ActivateVerificationCode());
}

// Sends the typed code for checking. An empty field is refused while the form is still up, so its
// warning can be seen and no request is spent on it.
engine::Routine LeaderboardManager::ActivateVerificationCode() {
  SetText(PhoneActivationFormWarning, Warning_PhoneActivationDefaultWarning);
  const std::string code = PhoneValidationCodeField ? PhoneValidationCodeField->Text : "";
  if (code.empty()) {
    SetText(PhoneActivationFormWarning, Warning_CodeFieldIsEmpty);
    co_return;
  }
  CloseAllWindows();
  ActiveLoadingWindow();
  co_await Requests.PostRequest(GetEngine(), Addresses().CheckCode(DeviceId(), code), "");
  const RequestResult& result = Requests.Slot;
  if (!result.Failed()) {
    CurrentLeaderboardState = result.CurrentRequestResponse == protocol::kValid
                                  ? LeaderboardState::ShowLeaderboard
                                  : LeaderboardState::NoInternetConnection;
    DetermineWindow();
  } else if (result.ErrorCode == 400) {
    SetText(PhoneActivationFormWarning, Warning_CodeIsWrong);
    CloseAllWindows();
    // Shown directly and not through DetermineWindow, whose activation case would also start the
    // code-request routine.
    Show(Window_PhoneActivation, true);
  } else {
    CurrentLeaderboardState = LeaderboardState::NoInternetConnection;
    DetermineWindow();
  }
}

void LeaderboardManager::Button_ChangePhoneNumber() {
  // With the flag cleared, the next visit to phone activation requests a fresh code instead of
  // resuming the old countdown.
  SmsIsSent = false;
  // A code request still on its way would otherwise count as sent for the new number.
  StopIfRunning(*this, CodeRequest);
  StopIfRunning(*this, SmsTimer);
  CurrentLeaderboardState = LeaderboardState::PlayerRegister;
  DetermineWindow();
}

void LeaderboardManager::Button_ResendSMS() {
  // Must be cleared before the routine starts, or OnPhoneActivationStart would only restore the
  // countdown and send nothing.
  SmsIsSent = false;
  StopIfRunning(*this, CodeRequest);
  StopIfRunning(*this, SmsTimer);
  CodeRequest = StartRoutine(OnPhoneActivationStart());
}

// --- turn leaderboard
// --------------------------------------------------------------------------------

void LeaderboardManager::StopRankingRoutines() {
  StopIfRunning(*this, RankingChain);
  StopIfRunning(*this, IntroductionLoad);
  StopIfRunning(*this, Coroutine_SavePlayerScoreInServer);
  StopIfRunning(*this, Coroutine_LoadLeaderboardData);
  StopIfRunning(*this, Coroutine_SavePlayerScoreInServer_CustomEvent);
  StopIfRunning(*this, Coroutine_LoadLeaderboardData_CustomEvent);
}

// Resets the panel and starts a full reload. The leaderboard window gives way to the loading
// window here and comes back in LoadLeaderboardData.
void LeaderboardManager::ManageLeaderboard() {
  Show(LeaderboardFilterGroup, true);
  ScrollToTop(OtherLeaderboardScrollRect);
  if (engine::UIButton* update = Leaderboard_UpdateButton.Get()) {
    update->GetGameObject().SetActive(true);
    // The button stays off until OnFilterValueChanged turns it on, so the same ranking is not
    // requested again by repeated taps.
    update->Interactable = false;
  }
  // Rows are hidden up front because ShowRanking only turns rows on; a shorter list would
  // otherwise leave old entries below it.
  DisableAllLeaderboardUIItems();
  CloseAllWindows();
  ActiveLoadingWindow();
  // One ranking at a time: the routines share the panel's result slot.
  StopRankingRoutines();
  RankingChain = StartRoutine(LoadDefaultAndMyScore());
  ShowComponent(CustomEvent_Leaderboard_WarningTextHolder.Get(), false);
  if (const CustomEventManager* events = Events())
    if (events->CurrentEventData)
      SetServerText(Leaderboard_CustomEventButton_Text,
                    events->CurrentEventData->CurrentEventTitle);
}

// Uploads, then reads the ranking, then the player's own row. The order matters: a ranking read
// before the upload would lack the score just sent.
engine::Routine LeaderboardManager::LoadDefaultAndMyScore() {
  Coroutine_SavePlayerScoreInServer = StartRoutine(SaveMyScoreOnServer());
  co_await engine::WaitForRoutine{Coroutine_SavePlayerScoreInServer};
  Coroutine_SavePlayerScoreInServer = {};
  Coroutine_LoadLeaderboardData = StartRoutine(LoadLeaderboardData());
  co_await engine::WaitForRoutine{Coroutine_LoadLeaderboardData};
  Coroutine_LoadLeaderboardData = {};
  // A ranking that failed leaves the no-connection window up: the own row must not cover it
  // with the leaderboard window again.
  if (CurrentLeaderboardState == LeaderboardState::NoInternetConnection) {
    RankingChain = {};
    co_return;
  }
  co_await LoadMyLeaderboard();
  RankingChain = {};
}

engine::Routine LeaderboardManager::SaveMyScoreOnServer() {
  // Read once before the wait, so the turn marked as sent is the one uploaded even if the filter
  // changes meanwhile.
  const int32_t turn = TurnFilter();
  SaveManager* save = Save();
  // A score the server already has is not sent again; the chain simply goes on to the ranking.
  if (save == nullptr || save->IsPlayerScoreUpdatedInServer(turn)) co_return;
  const double score = save->LoadBestScoreOfEachTurn(turn);
  co_await Requests.PostRequest(GetEngine(), Addresses().UploadTurnScore(turn, DeviceId(), score),
                                "");
  // Marked as sent only once the server has it: a failed upload goes again next time.
  if (!Requests.Slot.ErrorAppeared)
    if (SaveManager* after = Save()) after->SetPlayerScoreInServerIsUpdated(turn);
}

void LeaderboardManager::FillRow(ScoreItemUI* item, const std::string& rank,
                                 const protocol::ScoreBoardModel& row) {
  if (item == nullptr) return;
  const protocol::UserDataInScoreBoard& info = row.UserScoreInfo;
  item->InitItem(rank, info.Userename,
                 info.UserGender != protocol::Gender::Male ? FemaleInPersian : MaleInPersian,
                 info.State, engine::PersianDecimal(info.Score, 2));
}

// Turns the slot's answer into rows for either the turn or the event lists. A failed, unreadable
// or empty answer sets the no-connection state, which the calling chain checks before it loads the
// own row.
bool LeaderboardManager::ShowRanking(std::vector<engine::Ref<ScoreItemUI>>& bestThree,
                                     std::vector<engine::Ref<ScoreItemUI>>& others) {
  const RequestResult& result = Requests.Slot;
  std::optional<std::vector<protocol::ScoreBoardModel>> rows;
  if (!result.Failed()) rows = protocol::ReadScoreBoardList(result.CurrentRequestResponse);
  if (!rows || rows->empty()) {
    CurrentLeaderboardData.clear();
    CurrentLeaderboardState = LeaderboardState::NoInternetConnection;
    DetermineWindow();
    return false;
  }
  // Moved out of the local list, so the rows below must be filled from the member.
  CurrentLeaderboardData = std::move(*rows);
  for (size_t i = 0; i < CurrentLeaderboardData.size(); ++i) {
    ScoreItemUI* item = nullptr;
    // The first three places go to the podium rows. The others list is indexed by overall place,
    // not from its own start: the fourth row, i = 3, uses others[3] and is numbered 4.
    if (i < 3)
      item = i < bestThree.size() ? bestThree[i].Get() : nullptr;
    else
      item = i < others.size() ? others[i].Get() : nullptr;
    // Rows beyond the authored ones are not shown.
    if (item == nullptr) continue;
    FillRow(item, PersianNumber(static_cast<int64_t>(i) + 1), CurrentLeaderboardData[i]);
    ShowComponent(item, true);
  }
  return true;
}

engine::Routine LeaderboardManager::LoadLeaderboardData() {
  co_await Requests.GetRequest(
      GetEngine(), Addresses().TurnLeaderboard(TurnFilter(), GenderFilter(), StateFilter()));
  CloseAllWindows();
  Show(Window_Leaderboard, true);
  // An empty ranking is a valid answer and is caught before ShowRanking, which would turn it into
  // the no-connection window. The state is left alone, so the own row still loads.
  if (Requests.Slot.CurrentRequestResponse == protocol::kNoUser && !Requests.Slot.ErrorAppeared) {
    CurrentLeaderboardData.clear();
    co_return;
  }
  ShowRanking(BestThreeScoresUIItems, OtherScoresUIItems);
}

engine::Routine LeaderboardManager::LoadMyLeaderboard() {
  co_await Requests.GetRequest(
      GetEngine(), Addresses().MyTurnRow(TurnFilter(), DeviceId(), GenderFilter(), StateFilter()));
  CloseAllWindows();
  Show(Window_Leaderboard, true);
  // A failed own row costs only that row; the ranking already loaded stays visible.
  if (Requests.Slot.Failed()) co_return;
  if (std::optional<protocol::ScoreBoardModel> row =
          protocol::ReadScoreBoard(Requests.Slot.CurrentRequestResponse)) {
    MyScoresInCurrentLeaderboard = row;
    FillRow(MyScoreUIItem.Get(), PersianNumber(row->Rank), *row);
  }
}

void LeaderboardManager::DisableAllLeaderboardUIItems() {
  HideRows(OtherScoresUIItems);
  HideRows(BestThreeScoresUIItems);
  HideRows(OtherScoresUIItems_CustomEvent);
  HideRows(BestThreeScoresUIItems_CustomEvent);
}

void LeaderboardManager::ClearMyScoreRow() {
  MyScoresInCurrentLeaderboard.reset();
  if (ScoreItemUI* row = MyScoreUIItem.Get()) row->InitItem("", "", "", "", "");
}

// Changing a filter does not reload by itself; it just enables the update button, so several
// filters can be set before one request.
void LeaderboardManager::OnFilterValueChanged() {
  SetInteractable(Leaderboard_UpdateButton, true);
  // The own row belongs to the filters it was read with.
  ClearMyScoreRow();
}

void LeaderboardManager::Button_UpdateLeaderboard() {
  ManageLeaderboard();
}

void LeaderboardManager::Button_Share() {
  StartRoutine(Share_Coroutine());
}

engine::Routine LeaderboardManager::Share_Coroutine() {
  if (IAnalyticsClient* analytics = GameInstance::Locate<IAnalyticsClient>())
    analytics->AnalyticsGameShared();
  // A frame after the tap, so the picture shows the panel as the tap left it.
  co_await engine::WaitFrames{1};
  // Without a save the name and state are left blank and the picture is shared with the remaining
  // text.
  const SaveManager* save = Save();
  const std::string text =
      ShareText_StartText + " " + (save ? save->LoadPlayerDataLocally_Username() : "") + " " +
      ShareText_OfState + " " + (save ? save->LoadPlayerDataLocally_State() : "") + " " +
      ShareText_EndText + "\n" + ShareText_DownloadLink + "\n" + ShareText_ChannelLink;
  SharePicture(*this, kShareImageName, ShareSubject, text);
}

// --- custom event
// ------------------------------------------------------------------------------------

void LeaderboardManager::Button_StartCustomEvent() {
  Show(CustomEventIntroductionPage, true);
  SetText(Text_AttendEventButtonText, AttendEventButtonText_Default);
  // Without a server address the introduction still opens, with its default button text and no
  // requests.
  if (UrlBase.empty()) return;
  // Also stops an earlier introduction load, so reopening the page does not leave two of them
  // writing to the slot.
  StopRankingRoutines();
  IntroductionLoad = StartRoutine(InitCustomEventDataLoad());
}

void LeaderboardManager::Button_CloseCustomEventIntroductionPage() {
  Show(CustomEventIntroductionPage, false);
}

// The two questions are asked one after the other, not side by side, because both answers land in
// the same slot.
engine::Routine LeaderboardManager::InitCustomEventDataLoad() {
  co_await IsPlayerAttendOnCustomEvent();
  co_await CatchCustomEventAttendCount();
  IntroductionLoad = {};
}

engine::Routine LeaderboardManager::IsPlayerAttendOnCustomEvent() {
  MyData.reset();
  co_await Requests.GetRequest(GetEngine(), Addresses().EventAttendance(DeviceId()));
  // On failure the button falls back to its default text and CustomEvent_PlayerAttend keeps its
  // earlier value.
  if (Requests.Slot.Failed()) {
    SetText(Text_AttendEventButtonText, AttendEventButtonText_Default);
    co_return;
  }
  CustomEvent_PlayerAttend = Requests.Slot.CurrentRequestResponse == protocol::kValid;
  SetText(Text_AttendEventButtonText, CustomEvent_PlayerAttend ? AttendEventButtonText_SeeScores
                                                               : AttendEventButtonText_Attend);
}

engine::Routine LeaderboardManager::CatchCustomEventAttendCount() {
  MyData.reset();
  co_await Requests.GetRequest(GetEngine(), Addresses().EventPlayerCount());
  if (Requests.Slot.Failed()) co_return;
  // An answer that is not a number leaves the last known count on the page.
  if (std::optional<int32_t> count = ParseCount(Requests.Slot.CurrentRequestResponse)) {
    CustomEvent_AttendCount = *count;
    SetText(Text_CustomEvent_PlayersCount, PersianNumber(*count));
  }
}

// Leaves the introduction for the event ranking, with the loading window up until the routine has
// confirmed the player's record.
void LeaderboardManager::ManageCustomEvent() {
  Show(Window_Leaderboard_CustomEvent, true);
  Show(CustomEventIntroductionPage, false);
  ScrollToTop(OtherLeaderboardScrollRect_CustomEvent);
  DisableAllLeaderboardUIItems();
  CloseAllWindows();
  ActiveLoadingWindow();
  StopRankingRoutines();
  RankingChain = StartRoutine(ManageCustomEventRoutine());
}

// Reads the player's record again, as the introduction's requests cleared MyData, and goes on to
// the scores only if one is found.
engine::Routine LeaderboardManager::ManageCustomEventRoutine() {
  co_await Requests.GetRequest(GetEngine(), Addresses().ReadPlayer(DeviceId()));
  std::optional<protocol::UserDataModel> record;
  if (!Requests.Slot.Failed())
    record = protocol::ReadUserData(Requests.Slot.CurrentRequestResponse);
  // Cleared before LoadCustomEventScores, which stops the ranking routines: with the handle still
  // set, this routine would ask to stop itself while running.
  RankingChain = {};
  if (!record) {
    CurrentLeaderboardState = LeaderboardState::NoInternetConnection;
    DetermineWindow();
    co_return;
  }
  MyData = std::move(record);
  // Removes a no-connection state left by an earlier attempt; the score chain would read it as a
  // failed ranking and skip the own row.
  CurrentLeaderboardState = LeaderboardState::ShowLeaderboard;
  LoadCustomEventScores();
}

void LeaderboardManager::LoadCustomEventScores() {
  ScrollToTop(OtherLeaderboardScrollRect_CustomEvent);
  DisableAllLeaderboardUIItems();
  CloseAllWindows();
  ActiveLoadingWindow();
  StopRankingRoutines();
  RankingChain = StartRoutine(LoadDefaultAndMyScore_CustomEvent());
  // Comes after CloseAllWindows, so the event window with its status message stands together with
  // the loading window while the chain runs.
  Show(Window_Leaderboard_CustomEvent, true);
  if (engine::UIText* status = CustomEvent_Leaderboard_WarningTextHolder.Get()) {
    status->GetGameObject().SetActive(true);
    const CustomEventManager* events = Events();
    status->SetText(events ? events->GetCurrentEventStatusMsg() : std::string());
  }
}

// The event's counterpart of the turn chain, with the same order of upload, ranking and own row,
// and the same stop when the ranking has failed.
engine::Routine LeaderboardManager::LoadDefaultAndMyScore_CustomEvent() {
  Coroutine_SavePlayerScoreInServer_CustomEvent = StartRoutine(SaveMyScoreOnServer_CustomEvent());
  co_await engine::WaitForRoutine{Coroutine_SavePlayerScoreInServer_CustomEvent};
  Coroutine_SavePlayerScoreInServer_CustomEvent = {};
  Coroutine_LoadLeaderboardData_CustomEvent = StartRoutine(LoadLeaderboardData_CustomEvent());
  co_await engine::WaitForRoutine{Coroutine_LoadLeaderboardData_CustomEvent};
  Coroutine_LoadLeaderboardData_CustomEvent = {};
  if (CurrentLeaderboardState == LeaderboardState::NoInternetConnection) {
    RankingChain = {};
    co_return;
  }
  co_await LoadMyLeaderboard_CustomEvent();
  RankingChain = {};
}

engine::Routine LeaderboardManager::SaveMyScoreOnServer_CustomEvent() {
  const CustomEventManager* events = Events();
  // No upload before or after the event.
  if (events == nullptr || events->CurrentEventStatus != EventStatus::Running) co_return;
  SaveManager* save = Save();
  if (save == nullptr || save->IsPlayerScoreUpdatedInServer_CustomEvent()) co_return;
  const double score = save->LoadPlayerScoreOnCustomEvent();
  co_await Requests.PostRequest(GetEngine(), Addresses().UploadEventScore(DeviceId(), score), "");
  if (!Requests.Slot.ErrorAppeared)
    if (SaveManager* after = Save()) after->SetPlayerScoreInServerIsUpdated_CustomEvent();
  // Reached only when an upload was made; the early returns leave the windows to the ranking load
  // that follows.
  CloseAllWindows();
  Show(Window_Leaderboard_CustomEvent, true);
}

engine::Routine LeaderboardManager::LoadLeaderboardData_CustomEvent() {
  co_await Requests.GetRequest(GetEngine(), Addresses().EventLeaderboard());
  CloseAllWindows();
  Show(Window_Leaderboard_CustomEvent, true);
  // An event nobody has scored in yet is a valid, empty ranking and not a failure.
  if (Requests.Slot.CurrentRequestResponse == protocol::kNoUser && !Requests.Slot.ErrorAppeared) {
    CurrentLeaderboardData.clear();
    co_return;
  }
  ShowRanking(BestThreeScoresUIItems_CustomEvent, OtherScoresUIItems_CustomEvent);
}

// Writes the time to the event's start or end. For an event from 10:00 to 12:00, 9:30 shows 30
// minutes to the start, 11:30 shows 30 minutes to the end, and a later time shows dashes.
void LeaderboardManager::ShowEventCountdown() {
  const CustomEventManager* events = Events();
  if (events == nullptr || !events->CurrentEventData) return;
  const protocol::EventData& event = *events->CurrentEventData;
  SetServerText(Leaderboard_CustomEvent_EventName_TextHolder, event.CurrentEventTitle);
  const auto start = protocol::ParseLocalDateTime(event.StartDate);
  const auto end = protocol::ParseLocalDateTime(event.EndDate);
  // If either date cannot be read, the title is already in place and the counter keeps its
  // previous text.
  if (!start || !end) return;
  const auto now = GetEngine().GetClock().Now();
  auto span = [](auto from, auto to) {
    return std::chrono::duration_cast<std::chrono::seconds>(to - from);
  };
  if (now < *start) {
    SetText(TextHolder_EventTimeCounter, events->GetTimeSpanInPersian(span(now, *start)));
    SetText(TextHolder_EventTimeCounter_Status, Text_ToStartEvent);
  } else if (now > *start && now < *end) {
    SetText(TextHolder_EventTimeCounter, events->GetTimeSpanInPersian(span(now, *end)));
    SetText(TextHolder_EventTimeCounter_Status, Text_ToEndEvent);
  } else if (now > *end) {
    SetText(TextHolder_EventTimeCounter, "- : - : -");
    SetText(TextHolder_EventTimeCounter_Status, Text_EventFinished);
  } else {
    SetText(TextHolder_EventTimeCounter, "");
    SetText(TextHolder_EventTimeCounter_Status, "");
  }
}

engine::Routine LeaderboardManager::LoadMyLeaderboard_CustomEvent() {
  co_await Requests.GetRequest(GetEngine(), Addresses().MyEventRow(DeviceId()));
  co_await engine::WaitForSeconds{1.0};
  CloseAllWindows();
  Show(Window_Leaderboard_CustomEvent, true);
  // Set once: the counter does not tick.
  ShowEventCountdown();
  // Checked after the countdown is written, because that depends on the event data and not on this
  // answer.
  if (Requests.Slot.Failed()) co_return;
  if (std::optional<protocol::ScoreBoardModel> row =
          protocol::ReadScoreBoard(Requests.Slot.CurrentRequestResponse)) {
    MyScoresInCurrentLeaderboard_CustomEvent = row;
    FillRow(MyScoreUIItem_CustomEvent.Get(), PersianNumber(row->Rank), *row);
  }
}

// --- opener
// ------------------------------------------------------------------------------------------

void LeaderboardOpener::OnEnable() {
  if (LeaderboardOpenEvent != nullptr)
    OpenSubscription = LeaderboardOpenEvent->OnRaise.Add<&LeaderboardOpener::Open>(this);
}

void LeaderboardOpener::OnDisable() {
  OpenSubscription.Reset();
}

// Prefers the assigned panel and looks one up otherwise. If the panel hears the same event too,
// the second call finds it active and returns, so it is not opened or filtered twice.
void LeaderboardOpener::Open() {
  LeaderboardManager* panel = Panel.Get();
  if (panel == nullptr) panel = GameInstance::Locate<LeaderboardManager>(true);
  if (panel != nullptr) panel->Button_ActivateLeaderboardMainWindowByPreviousTurn();
}
