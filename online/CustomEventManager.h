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
  // The developer's own test server is used only by a build made for it
  // (TOLVARIS_LOCAL_SERVER_TEST) or when the operator's settings say so: every configuration we
  // ship and test, debug or release, talks to the configured server or plays offline.
#ifdef TOLVARIS_LOCAL_SERVER_TEST
  bool bLocalTest = true;
#else
  bool bLocalTest = false;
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

// An event save name from the server as it may enter save keys: letters, digits, "_" and "-"
// only, at most kMaxEventSaveNameLength whole characters.
std::string CustomEventSaveName(const std::string& fromServer);

template <class B>
void CustomEventManager::Reflect(B& b) {
  engine::Component::Reflect(b);
  b.Field("bLocalTest", &CustomEventManager::bLocalTest);
  b.Field("LocalTestURL", &CustomEventManager::LocalTestURL);
  b.Field("WebURL", &CustomEventManager::WebURL);
  b.Field("Address_EventDataAddress", &CustomEventManager::Address_EventDataAddress);
  b.Field("DayInPersian", &CustomEventManager::DayInPersian);
  b.Field("HourInPersian", &CustomEventManager::HourInPersian);
  b.Field("MinutesInPersian", &CustomEventManager::MinutesInPersian);
  b.Field("CurrentEventStatus", &CustomEventManager::CurrentEventStatus);
  b.Field("Msg_EventNotStarted", &CustomEventManager::Msg_EventNotStarted);
  b.Field("Msg_EventRunning", &CustomEventManager::Msg_EventRunning);
  b.Field("Msg_EventFinished", &CustomEventManager::Msg_EventFinished);
  b.Operation("StartCatchingEventData", &CustomEventManager::StartCatchingEventData);
}

template <class B>
void EventPageOnOffice::Reflect(B& b) {
  engine::Component::Reflect(b);
  b.Field("EventDataWindow", &EventPageOnOffice::EventDataWindow);
  b.Field("NoConnectionWindow", &EventPageOnOffice::NoConnectionWindow);
  b.Field("Button_JoinEvent", &EventPageOnOffice::Button_JoinEvent);
  b.Field("TextHolder_Title_01", &EventPageOnOffice::TextHolder_Title_01);
  b.Field("TextHolder_Title_02", &EventPageOnOffice::TextHolder_Title_02);
  b.Field("TextHolder_Text_01", &EventPageOnOffice::TextHolder_Text_01);
  b.Field("TextHolder_Text_02", &EventPageOnOffice::TextHolder_Text_02);
  b.Field("TextHolder_EventTimeCounter", &EventPageOnOffice::TextHolder_EventTimeCounter);
  b.Field("Text_ToStartEvent", &EventPageOnOffice::Text_ToStartEvent);
  b.Field("Text_ToEndEvent", &EventPageOnOffice::Text_ToEndEvent);
  b.Field("Text_EventFinished", &EventPageOnOffice::Text_EventFinished);
  b.Field("Sponser_Text", &EventPageOnOffice::Sponser_Text);
  b.Operation("CloseWindow", &EventPageOnOffice::CloseWindow);
}

template <class B>
void EventPageOnLeaderboard::Reflect(B& b) {
  engine::Component::Reflect(b);
  b.Field("EventDataWindow", &EventPageOnLeaderboard::EventDataWindow);
  b.Field("NoConnectionWindow", &EventPageOnLeaderboard::NoConnectionWindow);
  b.Field("TextHolder_Title_CurrentEvent", &EventPageOnLeaderboard::TextHolder_Title_CurrentEvent);
  b.Field("TextHolder_Description_CurrentEvent",
          &EventPageOnLeaderboard::TextHolder_Description_CurrentEvent);
  b.Field("TextHolder_TotalEventCounter", &EventPageOnLeaderboard::TextHolder_TotalEventCounter);
  b.Field("TextHolder_Description_LeftColumn",
          &EventPageOnLeaderboard::TextHolder_Description_LeftColumn);
  b.Field("TextHolder_Description_RightColumn",
          &EventPageOnLeaderboard::TextHolder_Description_RightColumn);
  b.Operation("CloseWindow", &EventPageOnLeaderboard::CloseWindow);
}
