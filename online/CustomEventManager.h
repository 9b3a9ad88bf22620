#pragma once

// The custom events manager: fetches the current timed event's description from the game
// server, works out whether it has not started, runs or has finished by the device's clock,
// keeps that status in the save store and tells the pages that show the event.

#include <chrono>
#include <optional>
#include <string>

#include "core/EventStatus.h"
#include "engine/Component.h"
#include "engine/Delegate.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Subscription.h"
#include "engine/ui/Controls.h"
#include "engine/ui/UIGraphics.h"
#include "online/RequestFrame.h"
#include "online/protocol/ServerProtocol.h"

class CustomEventManager : public engine::Component, public ICustomEventStatus {
  TOLVARIS_COMPONENT(CustomEventManager)
 public:
  // A save name from the server becomes part of save keys: longer ones are cut to this many
  // characters (whole UTF-8 characters).
  static constexpr size_t kMaxEventSaveNameLength = 40;

  engine::MulticastDelegate<const protocol::EventData&> OnCatchEventData;
#ifdef NDEBUG
  bool bLocalTest = false;
#else
  bool bLocalTest = true;
#endif
  std::string LocalTestURL = "http://127.0.0.1:5000/api/v1";
  std::string WebURL;
  std::string UrlBase;
  RequestFrame Requests;
  std::optional<protocol::EventData> CurrentEventData;
  std::string Address_EventDataAddress = protocol::ServerPaths{}.Address_EventDataAddress;
  std::string DayInPersian;
  std::string HourInPersian;
  std::string MinutesInPersian;
  EventStatus CurrentEventStatus = EventStatus::NotStartedYet;
  std::string Msg_EventNotStarted;
  std::string Msg_EventRunning;
  std::string Msg_EventFinished;

  template <class B>
  static void Reflect(B& b);

  void StartCatchingEventData();
  std::string GetCurrentEventStatusMsg() const;
  // "{days} {day word}, {hours} {hour word}, {minutes} {minute word}"; seconds dropped.
  std::string GetTimeSpanInPersian(std::chrono::seconds timeSpan) const;
  void SaveIsCustomEventRunning();
  EventStatus LoadIsCustomEventRunning() const;
  EventStatus CurrentStatus() const override {
    return CurrentEventStatus;
  }
  // No server address is configured: nothing is fetched and the game plays offline.
  bool IsOffline() const {
    return UrlBase.empty();
  }

  void Start() override;

 private:
  engine::Routine CatchEventData();
};

// The event window on the office screen.
class EventPageOnOffice : public engine::Component {
  TOLVARIS_COMPONENT(EventPageOnOffice)
 public:
  engine::Ref<engine::GameObject> EventDataWindow;
  engine::Ref<engine::GameObject> NoConnectionWindow;
  engine::Ref<engine::UIButton> Button_JoinEvent;
  engine::Ref<engine::UIText> TextHolder_Title_01;
  engine::Ref<engine::UIText> TextHolder_Title_02;
  engine::Ref<engine::UIText> TextHolder_Text_01;
  engine::Ref<engine::UIText> TextHolder_Text_02;
  engine::Ref<engine::UIText> TextHolder_EventTimeCounter;
  std::string Text_ToStartEvent;
  std::string Text_ToEndEvent;
  std::string Text_EventFinished;
  engine::Ref<engine::UIText> Sponser_Text;

  template <class B>
  static void Reflect(B& b);

  void OnReceiveNewEventData(const protocol::EventData& eventData);
  void CloseWindow();
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  engine::Routine CloseRoutine();
  engine::Subscription EventSubscription;
};

// The event's introduction page inside the leaderboard panel.
class EventPageOnLeaderboard : public engine::Component {
  TOLVARIS_COMPONENT(EventPageOnLeaderboard)
 public:
  engine::Ref<engine::GameObject> EventDataWindow;
  engine::Ref<engine::GameObject> NoConnectionWindow;
  engine::Ref<engine::UIText> TextHolder_Title_CurrentEvent;
  engine::Ref<engine::UIText> TextHolder_Description_CurrentEvent;
  engine::Ref<engine::UIText> TextHolder_TotalEventCounter;
  engine::Ref<engine::UIText> TextHolder_Description_LeftColumn;
  engine::Ref<engine::UIText> TextHolder_Description_RightColumn;

  template <class B>
  static void Reflect(B& b);

  void OnReceiveNewEventData(const protocol::EventData& eventData);
  void CloseWindow();
  void OpenSocialMediaLink(const std::string& link);
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  engine::Routine CloseRoutine();
  engine::Subscription EventSubscription;
};
