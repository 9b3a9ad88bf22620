/*
 * Declares the leaderboard panel and a small helper that opens it. The panel's routines talk to
 * the server through one RequestFrame, whose single result slot is emptied at the start of every
 * request, so handles such as RankingChain, CodeRequest and IntroductionLoad exist to keep those
 * routines from overlapping. Authored settings, texts and control references are matched by name
 * in the Reflect templates, while the player's record, rankings and routine handles live only in
 * memory. An open request reaches LeaderboardOpener first, because the panel cannot listen while
 * it is switched off.
 */
#pragma once

// The leaderboard panel: registers the player with the game server, verifies the phone number
// with a code sent by SMS, then shows the turn rankings and the custom event's ranking. The
// panel is the object this component sits on; switching it on starts everything, switching it
// off stops its routines (a request then in flight is abandoned).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Channels.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Subscription.h"
#include "engine/ui/Controls.h"
#include "engine/ui/UIGraphics.h"
#include "online/RequestFrame.h"
#include "online/protocol/ServerProtocol.h"
#include "ui/ScoreItemUI.h"

// The loading bar, the custom event's ranking and the offline window have no value here, so this
// state alone does not tell which window is on screen. None is the value the panel holds before
// its first check.
enum class LeaderboardState {
  None = 0,
  NoInternetConnection = 1,
  PlayerIsNotRegisterd = 2,
  PlayerRegister = 3,
  PhoneActivation = 4,
  ShowLeaderboard = 5,
};

// Authored fields are public and appear in Reflect under their own names. Members that are not
// listed there, such as MyData, SmsSentAt and the handles, begin from the initializers in this
// class whenever the component is created. A new authored field therefore needs both a declaration
// here and a line in Reflect.
class LeaderboardManager : public engine::Component {
  TOLVARIS_COMPONENT(LeaderboardManager)
 public:
  // Operator settings that point the game at a server (settings.json); they override the
  // authored addresses below.
  static constexpr const char* kServerAddressSetting = "GameServerAddress";
  static constexpr const char* kLocalTestSetting = "GameServerLocalTest";
  static constexpr const char* kLocalTestAddressSetting = "GameServerLocalTestAddress";
  static constexpr const char* kRulesPageSetting = "RulesPageAddress";
  static constexpr const char* kRulesPageName = "tolvaris_rules.html";
  static constexpr const char* kShareImageName = "Tolvaris_Leaderboard.png";
  // Counted from SmsSentAt, on the same scaled clock. A request accepted at 300 s leaves 120 -
  // (345 - 300) = 75 s when the clock shows 345 s, and nothing from 420 s on. Because the clock is
  // scaled, a change of the game's time scale changes how long the player really waits.
  static constexpr double kSmsWaitSeconds = 120.0;

  // --- server address ----------------------------------------------------------------------
  // The developer's own test server is used only by a build made for it
  // (TOLVARIS_LOCAL_SERVER_TEST) or when the operator's settings say so: every configuration we
  // ship and test, debug or release, talks to the configured server or plays offline.
#ifdef TOLVARIS_LOCAL_SERVER_TEST
  bool bLocalTest = true;
#else
  // Only a starting value: the field is also listed in Reflect under this name, like the addresses
  // that follow.
  bool bLocalTest = false;
#endif
  // This address and the three after it start empty, unlike the paths below them, which have
  // defaults. Code that joins an address has to allow for an empty one, which is a normal case for
  // a game with no server configured.
  std::string LocalTestURL;
  std::string WebURL;
  std::string UrlBase;
  std::string RulesPageAddress;
  // Each path takes its default from a temporary ServerPaths, so the default text is written once,
  // in the protocol header, and is not repeated here. The string belongs to this object
  // afterwards; changing it does not touch ServerPaths or another manager.
  std::string UserdataUrl = protocol::ServerPaths{}.UserdataUrl;
  std::string UserCreation = protocol::ServerPaths{}.UserCreation;
  std::string PhoneActivationCreation = protocol::ServerPaths{}.PhoneActivationCreation;
  std::string leaderboardUrl = protocol::ServerPaths{}.leaderboardUrl;
  std::string MyleaderboardUrl = protocol::ServerPaths{}.MyleaderboardUrl;
  std::string CustomEventURL = protocol::ServerPaths{}.CustomEventURL;
  std::string CustomEventLeaderboardURL = protocol::ServerPaths{}.CustomEventLeaderboardURL;
  std::string CustomEventMyLeaderboardURL = protocol::ServerPaths{}.CustomEventMyLeaderboardURL;
  std::string CustomEventAttendCountURL = protocol::ServerPaths{}.CustomEventAttendCountURL;

  // --- windows -------------------------------------------------------------------------------
  engine::Ref<engine::GameObject> Window_NoInternetConnection;
  engine::Ref<engine::GameObject> Window_NoRegister;
  engine::Ref<engine::GameObject> Window_PlayerRegisteration;
  engine::Ref<engine::GameObject> Window_PhoneActivation;
  engine::Ref<engine::GameObject> Window_Leaderboard;
  // Not tied to a LeaderboardState value: a wait can happen in the middle of several states, so
  // this window has to be switched on and off apart from the state.
  engine::Ref<engine::GameObject> Window_LoadingBar;
  engine::Ref<engine::GameObject> Window_Leaderboard_CustomEvent;
  // Shown instead of all the others when no server is configured: the game plays offline.
  engine::Ref<engine::GameObject> Window_Offline;

  // --- registration form and phone verification -------------------------------------------
  engine::Ref<engine::UIInputField> PhoneField;
  engine::Ref<engine::UIInputField> UsernameField;
  engine::Ref<engine::UIDropdown> GenderField;
  engine::Ref<engine::UIDropdown> StateField;
  engine::Ref<engine::UIToggle> RulesField;
  engine::Ref<engine::UIText> RegisterFormWarning;
  engine::Ref<engine::UIText> PhoneLabel;
  engine::Ref<engine::UIText> SmsTimerLabel;
  engine::Ref<engine::UIInputField> PhoneValidationCodeField;
  engine::Ref<engine::UIText> PhoneActivationFormWarning;
  engine::Ref<engine::UIButton> PhoneActivation_ChangeNumberButton;
  engine::Ref<engine::UIButton> PhoneActivation_ResendSMS;
  // The warning texts are authored data and stay empty until they are filled in, so a field left
  // out of the data gives a blank message and no error here.
  std::string Warning_Default;
  std::string Warning_PhoneIsEmpty;
  std::string Warning_UsernameIsEmpty;
  std::string Warning_UsernameIsLong;
  std::string Warning_UsernameIsShort;
  std::string Warning_RulesNoAccepted;
  std::string Warning_PhoneNumberIsNotValid;
  std::string Warning_PhoneActivationDefaultWarning;
  std::string Warning_CodeFieldIsEmpty;
  std::string Warning_CodeIsWrong;
  // The Persian digits zero to nine, one character each.
  std::vector<std::string> PersianDigits;

  // --- turn leaderboard ------------------------------------------------------------------------
  engine::Ref<engine::GameObject> LeaderboardFilterGroup;
  engine::Ref<engine::UIDropdown> Leaderboard_Filter_Turn;
  engine::Ref<engine::UIDropdown> Leaderboard_Filter_Gender;
  engine::Ref<engine::UIDropdown> Leaderboard_Filter_State;
  engine::Ref<engine::UIButton> Leaderboard_UpdateButton;
  // The event has its own podium, list and player row further down. The two sets have the same
  // types, which lets ShowRanking and FillRow serve both; keep the types alike when changing one
  // of them.
  std::vector<engine::Ref<ScoreItemUI>> BestThreeScoresUIItems;
  std::vector<engine::Ref<ScoreItemUI>> OtherScoresUIItems;
  engine::Ref<ScoreItemUI> MyScoreUIItem;
  engine::Ref<engine::UIScrollView> OtherLeaderboardScrollRect;
  std::string MaleInPersian;
  std::string FemaleInPersian;
  engine::Ref<engine::UIText> Leaderboard_CustomEventButton_Text;
  engine::Ref<engine::UIText> CustomEvent_Leaderboard_WarningTextHolder;
  std::string ShareSubject;
  std::string ShareText_StartText;
  std::string ShareText_OfState;
  std::string ShareText_EndText;
  std::string ShareText_DownloadLink;
  std::string ShareText_ChannelLink;

  // --- custom event ------------------------------------------------------------------------------
  engine::Ref<engine::GameObject> CustomEventIntroductionPage;
  engine::Ref<engine::UIText> Text_CustomEvent_PlayersCount;
  engine::Ref<engine::UIText> Text_AttendEventButtonText;
  std::string AttendEventButtonText_Default;
  std::string AttendEventButtonText_SeeScores;
  std::string AttendEventButtonText_Attend;
  std::vector<engine::Ref<ScoreItemUI>> BestThreeScoresUIItems_CustomEvent;
  std::vector<engine::Ref<ScoreItemUI>> OtherScoresUIItems_CustomEvent;
  engine::Ref<ScoreItemUI> MyScoreUIItem_CustomEvent;
  engine::Ref<engine::UIScrollView> OtherLeaderboardScrollRect_CustomEvent;
  engine::Ref<engine::UIText> Leaderboard_CustomEvent_EventName_TextHolder;
  engine::Ref<engine::UIText> TextHolder_EventTimeCounter;
  engine::Ref<engine::UIText> TextHolder_EventTimeCounter_Status;
  std::string Text_ToStartEvent;
  std::string Text_ToEndEvent;
  std::string Text_EventFinished;

  // Raised by the calendar's leaderboard button: opens the panel on the previous turn.
  VoidChannelSO* LeaderboardOpenEvent = nullptr;

  // The body stands at the end of this header, not in a source file, because a template must be
  // visible wherever it is instantiated with a new B.
  template <class B>
  static void Reflect(B& b);

  // --- operations bound to controls --------------------------------------------------------------
  void Button_ActivateLeaderboardMainWindow();
  void Button_ActivateLeaderboardMainWindowByTurn();
  void Button_ActivateLeaderboardMainWindowByPreviousTurn();
  void Button_ActivateLeaderboardMainWindowOnFinalResult();
  void Button_CloseLeaderboardWindow();
  void Button_RecheckOnNoInternet();
  void Button_GoToRegisterWindow();
  void Button_ShowRegisterRules();
  void Button_RegisterPlayer();
  void Button_CheckSmsCodeValidation();
  void Button_ChangePhoneNumber();
  void Button_ResendSMS();
  // Takes no argument, so it is not told which dropdown changed or to what. The new values have to
  // be read from the controls, which is what TurnFilter, GenderFilter and StateFilter are there
  // for.
  void OnFilterValueChanged();
  void Button_UpdateLeaderboard();
  void Button_Share();
  void Button_StartCustomEvent();
  void Button_CloseCustomEventIntroductionPage();
  // A control's call returns at once and cannot wait for a server answer. Work that has to wait
  // belongs in a routine, here ManageCustomEventRoutine.
  void ManageCustomEvent();

  // --- internal operations (public for tests) ---------------------------------------------------
  void CheckLeaderboardState();
  void CloseAllWindows();
  void ActiveLoadingWindow();
  void DetermineWindow();
  void ManageLeaderboard();
  void DisableAllLeaderboardUIItems();
  // Phone keyboards can enter Persian digits, and each takes two bytes in UTF-8 where an ASCII
  // digit takes one. Four Persian digits are eight bytes and their English form is four, so the
  // text cannot be converted byte for byte in place; the input stays as it is and a new string is
  // returned.
  std::string ConvertPersianDigitsToEnglish(const std::string& input) const;

  // --- state in memory
  // -----------------------------------------------------------------------------
  LeaderboardState CurrentLeaderboardState = LeaderboardState::None;
  // Empty means that no user record is held. Test it before reading, since dereferencing an empty
  // optional is undefined behaviour.
  std::optional<protocol::UserDataModel> MyData;
  bool SmsIsSent = false;
  bool bLeaderboardRunOnGame = false;
  std::vector<protocol::ScoreBoardModel> CurrentLeaderboardData;
  // Optional because a player need not have a row in the ranking being shown; an empty value is
  // different from a row with a score of zero.
  std::optional<protocol::ScoreBoardModel> MyScoresInCurrentLeaderboard;
  // Kept apart from the turn ranking's row, so that reading one does not overwrite the other.
  std::optional<protocol::ScoreBoardModel> MyScoresInCurrentLeaderboard_CustomEvent;
  // Zero is also the value before any count was read, so it cannot by itself tell an event without
  // players from one not asked about yet. The same goes for the false in CustomEvent_PlayerAttend.
  int32_t CustomEvent_AttendCount = 0;
  bool CustomEvent_PlayerAttend = false;
  // Holds one result at a time, so read or copy the slot before starting the next request, which
  // clears it. After a success the body is in CurrentRequestResponse. After a failure
  // ErrorAppeared is true and ErrorCode is the server's status: 404 if it answered so, 0 if no
  // answer came, as after a time-out. Requests keep a reference to this member while they wait, so
  // it must outlive them.
  RequestFrame Requests;
  // Whether a ranking (turn or event) is being uploaded or read.
  bool IsRankingLoading() const {
    // True for as long as the handle is set, which makes it depend on the routine clearing the
    // handle on every way out. An early co_return that skips this would leave the panel looking
    // busy for good. It does not say whether the turn or the event ranking is loading.
    return RankingChain.IsSet();
  }
  // Whether the introduction page's attendance and count are being read.
  bool IsIntroductionLoading() const {
    // Rests on the same rule as IsRankingLoading: the handle must be cleared when the routine
    // ends, whether the load succeeded or failed.
    return IntroductionLoad.IsSet();
  }

  void Awake() override;
  void OnEnable() override;
  // A routine stopped during a wait never reaches the step that fills the result slot. The request
  // it had out is dropped by the destructor of the PendingRequest in its frame, so no late answer
  // can land in the slot of a later request.
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // Waiting routines; their handles are cleared by each routine when it ends.
  engine::Routine CheckPlayerRegisteration();
  // A member coroutine keeps only a pointer to this object, so the component must stay alive while
  // one is suspended. After each co_await the fields and controls may have changed, so values read
  // before the wait should not be taken as current.
  engine::Routine RegisterPlayer();
  engine::Routine OnPhoneActivationStart();
  engine::Routine StartSMSTimer();
  engine::Routine ActivateVerificationCode();
  engine::Routine LoadDefaultAndMyScore();
  engine::Routine SaveMyScoreOnServer();
  engine::Routine LoadLeaderboardData();
  engine::Routine LoadMyLeaderboard();
  engine::Routine Share_Coroutine();
  engine::Routine InitCustomEventDataLoad();
  engine::Routine IsPlayerAttendOnCustomEvent();
  engine::Routine CatchCustomEventAttendCount();
  engine::Routine LoadDefaultAndMyScore_CustomEvent();
  engine::Routine SaveMyScoreOnServer_CustomEvent();
  engine::Routine LoadLeaderboardData_CustomEvent();
  engine::Routine LoadMyLeaderboard_CustomEvent();
  engine::Routine ManageCustomEventRoutine();
  // Not a routine, so it cannot co_await: when it returns, the scores it asks for have not arrived
  // yet.
  void LoadCustomEventScores();

  engine::RoutineHandle Coroutine_SavePlayerScoreInServer;
  engine::RoutineHandle Coroutine_LoadLeaderboardData;
  engine::RoutineHandle Coroutine_SavePlayerScoreInServer_CustomEvent;
  engine::RoutineHandle Coroutine_LoadLeaderboardData_CustomEvent;
  // Of use only while the panel is on. The first opening has to come through LeaderboardOpener,
  // which holds a subscription of its own.
  engine::Subscription OpenSubscription;

  // --- added here
  // ---------------------------------------------------------------------------------
  std::string DeviceId();
  // Returned by value, so a routine can hold on to the result across a wait even if the address
  // fields change meanwhile.
  protocol::CallAddresses Addresses() const;
  void SetTurnFilter(int32_t turn);
  int32_t TurnFilter() const;
  int32_t GenderFilter() const;
  std::string StateFilter() const;
  void GoOffline();
  void ClearMyScoreRow();
  // Shows a ranking in the podium and list rows; false when the answer is unreadable or empty
  // (the panel then shows the no-connection window).
  bool ShowRanking(std::vector<engine::Ref<ScoreItemUI>>& bestThree,
                   std::vector<engine::Ref<ScoreItemUI>>& others);
  // The rank comes separately from the row and as text, so the caller decides how it is written.
  // The item is a plain pointer and is not owned here.
  void FillRow(ScoreItemUI* item, const std::string& rank, const protocol::ScoreBoardModel& row);
  void SetSmsButtonsInteractable(bool interactable);
  // Needed because the countdown's routine ends when the panel is switched off, while the time the
  // player still has to wait does not start again. The remainder follows from SmsSentAt and
  // kSmsWaitSeconds.
  void RestoreSmsTimer();
  // A stopped routine does not reach the line at its end that clears its handle. The handles must
  // end up cleared on this path too, or IsRankingLoading would go on answering true.
  void StopRankingRoutines();
  void ShowEventCountdown();

  // When the server accepted the last request for a code, in scaled seconds: the timer routine
  // dies with the panel, and reopening it picks the countdown up from here.
  double SmsSentAt = 0.0;
  // Kept out of the group below because the countdown sends no request and leaves the result slot
  // alone, so it may run beside a routine that does.
  engine::RoutineHandle SmsTimer;
  // The routines that talk through the result slot, so one never runs beside another.
  engine::RoutineHandle RankingChain;
  // Shows why overlap is harmful: say an answer is put in the slot on frame 10. The request
  // routine still waits one frame before it returns, and if another request starts in that gap it
  // clears the slot, so the first caller wakes on frame 11 and finds its answer gone. Check all
  // three handles before starting a routine that uses Requests.
  engine::RoutineHandle CodeRequest;
  engine::RoutineHandle IntroductionLoad;
};

// Opens the leaderboard panel when the calendar's leaderboard button asks for it, from an object
// that is always active: the panel itself is switched off until it is opened, and a switched-off
// object takes no calls from channels.
class LeaderboardOpener : public engine::Component {
  TOLVARIS_COMPONENT(LeaderboardOpener)
 public:
  // A separate field from the panel's channel of the same name. Each starts null and is set on its
  // own, so setting one does not set the other.
  VoidChannelSO* LeaderboardOpenEvent = nullptr;
  // The panel; found in the scene when not set.
  engine::Ref<LeaderboardManager> Panel;

  template <class B>
  static void Reflect(B& b) {
    // Adds what the base class reflects; without this call the base's own entries would be missing
    // for this component.
    engine::Component::Reflect(b);
    b.Field("LeaderboardOpenEvent", &LeaderboardOpener::LeaderboardOpenEvent);
    b.Field("Panel", &LeaderboardOpener::Panel);
  }

  // Starts and ends the listening together with OnDisable, so this object has to stay active for
  // the calendar's button to have an effect.
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Open();
  // A member and not a local in OnEnable, because the subscription has to last after that call
  // returns.
  engine::Subscription OpenSubscription;
};

// Each line ties a text name to a member, and B decides what is done with the pair. The name is
// the key that authored data and controls use, so odd spellings such as Window_PlayerRegisteration
// must stay: a renamed key no longer matches data saved under the old one. The compiler checks the
// member pointer but not the text, so a mistyped name still builds.
template <class B>
void LeaderboardManager::Reflect(B& b) {
  engine::Component::Reflect(b);
  b.Field("bLocalTest", &LeaderboardManager::bLocalTest);
  b.Field("LocalTestURL", &LeaderboardManager::LocalTestURL);
  b.Field("WebURL", &LeaderboardManager::WebURL);
  b.Field("UrlBase", &LeaderboardManager::UrlBase);
  b.Field("RulesPageAddress", &LeaderboardManager::RulesPageAddress);
  b.Field("UserdataUrl", &LeaderboardManager::UserdataUrl);
  b.Field("UserCreation", &LeaderboardManager::UserCreation);
  b.Field("PhoneActivationCreation", &LeaderboardManager::PhoneActivationCreation);
  b.Field("leaderboardUrl", &LeaderboardManager::leaderboardUrl);
  b.Field("MyleaderboardUrl", &LeaderboardManager::MyleaderboardUrl);
  b.Field("CustomEventURL", &LeaderboardManager::CustomEventURL);
  b.Field("CustomEventLeaderboardURL", &LeaderboardManager::CustomEventLeaderboardURL);
  b.Field("CustomEventMyLeaderboardURL", &LeaderboardManager::CustomEventMyLeaderboardURL);
  b.Field("CustomEventAttendCountURL", &LeaderboardManager::CustomEventAttendCountURL);
  b.Field("Window_NoInternetConnection", &LeaderboardManager::Window_NoInternetConnection);
  b.Field("Window_NoRegister", &LeaderboardManager::Window_NoRegister);
  b.Field("Window_PlayerRegisteration", &LeaderboardManager::Window_PlayerRegisteration);
  b.Field("Window_PhoneActivation", &LeaderboardManager::Window_PhoneActivation);
  b.Field("Window_Leaderboard", &LeaderboardManager::Window_Leaderboard);
  b.Field("Window_LoadingBar", &LeaderboardManager::Window_LoadingBar);
  b.Field("Window_Leaderboard_CustomEvent", &LeaderboardManager::Window_Leaderboard_CustomEvent);
  b.Field("Window_Offline", &LeaderboardManager::Window_Offline);
  b.Field("PhoneField", &LeaderboardManager::PhoneField);
  b.Field("UsernameField", &LeaderboardManager::UsernameField);
  b.Field("GenderField", &LeaderboardManager::GenderField);
  b.Field("StateField", &LeaderboardManager::StateField);
  b.Field("RulesField", &LeaderboardManager::RulesField);
  b.Field("RegisterFormWarning", &LeaderboardManager::RegisterFormWarning);
  b.Field("PhoneLabel", &LeaderboardManager::PhoneLabel);
  b.Field("SmsTimerLabel", &LeaderboardManager::SmsTimerLabel);
  b.Field("PhoneValidationCodeField", &LeaderboardManager::PhoneValidationCodeField);
  b.Field("PhoneActivationFormWarning", &LeaderboardManager::PhoneActivationFormWarning);
  b.Field("PhoneActivation_ChangeNumberButton",
          &LeaderboardManager::PhoneActivation_ChangeNumberButton);
  b.Field("PhoneActivation_ResendSMS", &LeaderboardManager::PhoneActivation_ResendSMS);
  b.Field("Warning_Default", &LeaderboardManager::Warning_Default);
  b.Field("Warning_PhoneIsEmpty", &LeaderboardManager::Warning_PhoneIsEmpty);
  b.Field("Warning_UsernameIsEmpty", &LeaderboardManager::Warning_UsernameIsEmpty);
  b.Field("Warning_UsernameIsLong", &LeaderboardManager::Warning_UsernameIsLong);
  b.Field("Warning_UsernameIsShort", &LeaderboardManager::Warning_UsernameIsShort);
  b.Field("Warning_RulesNoAccepted", &LeaderboardManager::Warning_RulesNoAccepted);
  b.Field("Warning_PhoneNumberIsNotValid", &LeaderboardManager::Warning_PhoneNumberIsNotValid);
  b.Field("Warning_PhoneActivationDefaultWarning",
          &LeaderboardManager::Warning_PhoneActivationDefaultWarning);
  b.Field("Warning_CodeFieldIsEmpty", &LeaderboardManager::Warning_CodeFieldIsEmpty);
  b.Field("Warning_CodeIsWrong", &LeaderboardManager::Warning_CodeIsWrong);
  // B's Field has to accept several kinds of member: a bool, strings, Refs, vectors of strings or
  // Refs, and the plain channel pointer near the end. A field of a new kind may need support in
  // every B.
  b.Field("PersianDigits", &LeaderboardManager::PersianDigits);
  b.Field("LeaderboardFilterGroup", &LeaderboardManager::LeaderboardFilterGroup);
  b.Field("Leaderboard_Filter_Turn", &LeaderboardManager::Leaderboard_Filter_Turn);
  b.Field("Leaderboard_Filter_Gender", &LeaderboardManager::Leaderboard_Filter_Gender);
  b.Field("Leaderboard_Filter_State", &LeaderboardManager::Leaderboard_Filter_State);
  b.Field("Leaderboard_UpdateButton", &LeaderboardManager::Leaderboard_UpdateButton);
  b.Field("BestThreeScoresUIItems", &LeaderboardManager::BestThreeScoresUIItems);
  b.Field("OtherScoresUIItems", &LeaderboardManager::OtherScoresUIItems);
  b.Field("MyScoreUIItem", &LeaderboardManager::MyScoreUIItem);
  b.Field("OtherLeaderboardScrollRect", &LeaderboardManager::OtherLeaderboardScrollRect);
  b.Field("MaleInPersian", &LeaderboardManager::MaleInPersian);
  b.Field("FemaleInPersian", &LeaderboardManager::FemaleInPersian);
  b.Field("Leaderboard_CustomEventButton_Text",
          &LeaderboardManager::Leaderboard_CustomEventButton_Text);
  b.Field("CustomEvent_Leaderboard_WarningTextHolder",
          &LeaderboardManager::CustomEvent_Leaderboard_WarningTextHolder);
  b.Field("ShareSubject", &LeaderboardManager::ShareSubject);
  b.Field("ShareText_StartText", &LeaderboardManager::ShareText_StartText);
  b.Field("ShareText_OfState", &LeaderboardManager::ShareText_OfState);
  b.Field("ShareText_EndText", &LeaderboardManager::ShareText_EndText);
  b.Field("ShareText_DownloadLink", &LeaderboardManager::ShareText_DownloadLink);
  b.Field("ShareText_ChannelLink", &LeaderboardManager::ShareText_ChannelLink);
  b.Field("CustomEventIntroductionPage", &LeaderboardManager::CustomEventIntroductionPage);
  b.Field("Text_CustomEvent_PlayersCount", &LeaderboardManager::Text_CustomEvent_PlayersCount);
  b.Field("Text_AttendEventButtonText", &LeaderboardManager::Text_AttendEventButtonText);
  b.Field("AttendEventButtonText_Default", &LeaderboardManager::AttendEventButtonText_Default);
  b.Field("AttendEventButtonText_SeeScores", &LeaderboardManager::AttendEventButtonText_SeeScores);
  b.Field("AttendEventButtonText_Attend", &LeaderboardManager::AttendEventButtonText_Attend);
  b.Field("BestThreeScoresUIItems_CustomEvent",
          &LeaderboardManager::BestThreeScoresUIItems_CustomEvent);
  b.Field("OtherScoresUIItems_CustomEvent", &LeaderboardManager::OtherScoresUIItems_CustomEvent);
  b.Field("MyScoreUIItem_CustomEvent", &LeaderboardManager::MyScoreUIItem_CustomEvent);
  b.Field("OtherLeaderboardScrollRect_CustomEvent",
          &LeaderboardManager::OtherLeaderboardScrollRect_CustomEvent);
  b.Field("Leaderboard_CustomEvent_EventName_TextHolder",
          &LeaderboardManager::Leaderboard_CustomEvent_EventName_TextHolder);
  b.Field("TextHolder_EventTimeCounter", &LeaderboardManager::TextHolder_EventTimeCounter);
  b.Field("TextHolder_EventTimeCounter_Status",
          &LeaderboardManager::TextHolder_EventTimeCounter_Status);
  b.Field("Text_ToStartEvent", &LeaderboardManager::Text_ToStartEvent);
  b.Field("Text_ToEndEvent", &LeaderboardManager::Text_ToEndEvent);
  b.Field("Text_EventFinished", &LeaderboardManager::Text_EventFinished);
  b.Field("LeaderboardOpenEvent", &LeaderboardManager::LeaderboardOpenEvent);
  // Only methods listed from here on can be reached by name from a control. All of them take no
  // arguments and return nothing. Methods such as CheckLeaderboardState and DetermineWindow are
  // public but left out, so a control cannot be bound to them.
  b.Operation("Button_ActivateLeaderboardMainWindow",
              &LeaderboardManager::Button_ActivateLeaderboardMainWindow);
  b.Operation("Button_ActivateLeaderboardMainWindowByTurn",
              &LeaderboardManager::Button_ActivateLeaderboardMainWindowByTurn);
  b.Operation("Button_ActivateLeaderboardMainWindowByPreviousTurn",
              &LeaderboardManager::Button_ActivateLeaderboardMainWindowByPreviousTurn);
  b.Operation("Button_ActivateLeaderboardMainWindowOnFinalResult",
              &LeaderboardManager::Button_ActivateLeaderboardMainWindowOnFinalResult);
  b.Operation("Button_CloseLeaderboardWindow", &LeaderboardManager::Button_CloseLeaderboardWindow);
  b.Operation("Button_RecheckOnNoInternet", &LeaderboardManager::Button_RecheckOnNoInternet);
  b.Operation("Button_GoToRegisterWindow", &LeaderboardManager::Button_GoToRegisterWindow);
  b.Operation("Button_ShowRegisterRules", &LeaderboardManager::Button_ShowRegisterRules);
  b.Operation("Button_RegisterPlayer", &LeaderboardManager::Button_RegisterPlayer);
  b.Operation("Button_CheckSmsCodeValidation", &LeaderboardManager::Button_CheckSmsCodeValidation);
  b.Operation("Button_ChangePhoneNumber", &LeaderboardManager::Button_ChangePhoneNumber);
  b.Operation("Button_ResendSMS", &LeaderboardManager::Button_ResendSMS);
  b.Operation("OnFilterValueChanged", &LeaderboardManager::OnFilterValueChanged);
  b.Operation("Button_UpdateLeaderboard", &LeaderboardManager::Button_UpdateLeaderboard);
  b.Operation("Button_Share", &LeaderboardManager::Button_Share);
  b.Operation("Button_StartCustomEvent", &LeaderboardManager::Button_StartCustomEvent);
  b.Operation("Button_CloseCustomEventIntroductionPage",
              &LeaderboardManager::Button_CloseCustomEventIntroductionPage);
  // Listed although its name lacks the Button_ prefix; the prefix is only a habit, and it is this
  // line that makes the method available to a control.
  b.Operation("ManageCustomEvent", &LeaderboardManager::ManageCustomEvent);
}
