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

enum class LeaderboardState {
  None = 0,
  NoInternetConnection = 1,
  PlayerIsNotRegisterd = 2,
  PlayerRegister = 3,
  PhoneActivation = 4,
  ShowLeaderboard = 5,
};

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
  static constexpr double kSmsWaitSeconds = 120.0;

  // --- server address ----------------------------------------------------------------------
#ifdef NDEBUG
  bool bLocalTest = false;
#else
  bool bLocalTest = true;
#endif
  std::string LocalTestURL;
  std::string WebURL;
  std::string UrlBase;
  std::string RulesPageAddress;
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
  void OnFilterValueChanged();
  void Button_UpdateLeaderboard();
  void Button_Share();
  void Button_StartCustomEvent();
  void Button_CloseCustomEventIntroductionPage();
  void ManageCustomEvent();

  // --- internal operations (public for tests) ---------------------------------------------------
  void CheckLeaderboardState();
  void CloseAllWindows();
  void ActiveLoadingWindow();
  void DetermineWindow();
  void ManageLeaderboard();
  void DisableAllLeaderboardUIItems();
  std::string ConvertPersianDigitsToEnglish(const std::string& input) const;

  // --- state in memory
  // -----------------------------------------------------------------------------
  LeaderboardState CurrentLeaderboardState = LeaderboardState::None;
  std::optional<protocol::UserDataModel> MyData;
  bool SmsIsSent = false;
  bool bLeaderboardRunOnGame = false;
  std::vector<protocol::ScoreBoardModel> CurrentLeaderboardData;
  std::optional<protocol::ScoreBoardModel> MyScoresInCurrentLeaderboard;
  std::optional<protocol::ScoreBoardModel> MyScoresInCurrentLeaderboard_CustomEvent;
  int32_t CustomEvent_AttendCount = 0;
  bool CustomEvent_PlayerAttend = false;
  RequestFrame Requests;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // Waiting routines; their handles are cleared by each routine when it ends.
  engine::Routine CheckPlayerRegisteration();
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
  void LoadCustomEventScores();

  engine::RoutineHandle Coroutine_SavePlayerScoreInServer;
  engine::RoutineHandle Coroutine_LoadLeaderboardData;
  engine::RoutineHandle Coroutine_SavePlayerScoreInServer_CustomEvent;
  engine::RoutineHandle Coroutine_LoadLeaderboardData_CustomEvent;
  engine::Subscription OpenSubscription;
};
