/*
 * Builds a game scene with a leaderboard panel and an events manager, wires up the objects they
 * refer to, and gives tests the means to step the game and read what shows. The constructor
 * settles the events manager first, then the panel under a switched-off root, and finally runs one
 * frame. A test then calls the panel's operations directly, lets frames pass through Until or
 * UntilWindow, and reads the result from ShownWindow or Texts. All of it works on the one scene
 * inside Game, which Events and Panel point into.
 */
#pragma once

// The leaderboard panel built in code on the test game scene: its windows, form, filters, a
// handful of score rows and the event page, with a custom events manager beside it, pointed at
// a server on loopback. Driven through its operations frame by frame; network answers take real
// time, so waits are bounded in real time, never asserted.

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/ui/Controls.h"
#include "engine/ui/UIGraphics.h"
#include "online/CustomEventManager.h"
#include "online/LeaderboardManager.h"
#include "online/ServerAddress.h"
#include "support/GameFixture.h"

namespace testing_support {

// Events and Panel are plain pointers to components of Game's scene. The fixture never deletes
// them, and they must not be used after it is gone.
class PanelFixture {
 public:
  // `base` is the server's base address ("http://127.0.0.1:port/api/v1"); empty: offline.
  explicit PanelFixture(const std::string& base, engine::EngineConfig config = {},
                        ScreenKind screens = ScreenKind::Test)
      : Game(nullptr, std::move(config), screens) {
    engine::Scene& scene = Game.GetEngine().GetScene();
    // The scene's own manager when it has one: the panel and the save store find that one.
    Events = scene.FindObjectOfType<CustomEventManager>(true);
    // Remembered before the next line fills Events in, because afterwards a found manager and a
    // new one look the same.
    const bool bReused = Events != nullptr;
    if (!bReused) Events = scene.CreateObject("Custom Events").AddComponent<CustomEventManager>();
    // Both addresses get the same base, so the local-test flag makes no difference here. The
    // operator's settings in the config can still choose another address.
    Events->bLocalTest = false;
    Events->WebURL = base;
    Events->LocalTestURL = base;
    Events->DayInPersian = "روز";
    Events->HourInPersian = "ساعت";
    Events->MinutesInPersian = "دقیقه";
    Events->Msg_EventNotStarted = "not started";
    Events->Msg_EventRunning = "running";
    Events->Msg_EventFinished = "finished";

    engine::GameObject& root = scene.CreateObject("Leaderboard Panel");
    // Switched off before the component is added, so the panel does not become active while its
    // fields are still unset. It stays off until a test opens it.
    root.SetActive(false);
    Panel = root.AddComponent<LeaderboardManager>();
    LeaderboardManager& p = *Panel;
    p.bLocalTest = false;
    p.WebURL = base;
    p.LocalTestURL = base;
    p.Window_NoInternetConnection = Window(root, "No Internet");
    p.Window_NoRegister = Window(root, "No Register");
    p.Window_PlayerRegisteration = Window(root, "Register");
    p.Window_PhoneActivation = Window(root, "Phone Activation");
    p.Window_Leaderboard = Window(root, "Leaderboard");
    p.Window_LoadingBar = Window(root, "Loading");
    p.Window_Leaderboard_CustomEvent = Window(root, "Event Leaderboard");
    p.Window_Offline = Window(root, "Offline");
    p.PhoneField = Add<engine::UIInputField>(root, "Phone");
    p.UsernameField = Add<engine::UIInputField>(root, "Username");
    p.GenderField = Add<engine::UIDropdown>(root, "Gender");
    p.GenderField->Options = {"آقا", "خانم"};
    p.StateField = Add<engine::UIDropdown>(root, "State");
    // These indexes are one lower than in the state filter below, which has the all-provinces
    // entry first: فارس is 1 here and 2 there.
    p.StateField->Options = {"تهران", "فارس", "گیلان"};
    p.RulesField = Add<engine::UIToggle>(root, "Rules");
    p.RegisterFormWarning = Add<engine::UIText>(root, "Register Warning");
    p.PhoneLabel = Add<engine::UIText>(root, "Phone Label");
    p.SmsTimerLabel = Add<engine::UIText>(root, "Sms Timer");
    p.PhoneValidationCodeField = Add<engine::UIInputField>(root, "Code");
    p.PhoneActivationFormWarning = Add<engine::UIText>(root, "Code Warning");
    p.PhoneActivation_ChangeNumberButton = Add<engine::UIButton>(root, "Change Number");
    p.PhoneActivation_ResendSMS = Add<engine::UIButton>(root, "Resend");
    p.Warning_Default = "default";
    p.Warning_PhoneIsEmpty = "phone empty";
    p.Warning_UsernameIsEmpty = "name empty";
    p.Warning_UsernameIsLong = "name long";
    p.Warning_UsernameIsShort = "name short";
    p.Warning_RulesNoAccepted = "rules";
    p.Warning_PhoneNumberIsNotValid = "phone invalid";
    p.Warning_PhoneActivationDefaultWarning = "code default";
    p.Warning_CodeFieldIsEmpty = "code empty";
    p.Warning_CodeIsWrong = "code wrong";
    p.PersianDigits = {"۰", "۱", "۲", "۳", "۴", "۵", "۶", "۷", "۸", "۹"};

    p.LeaderboardFilterGroup = Window(root, "Filters");
    p.Leaderboard_Filter_Turn = Add<engine::UIDropdown>(root, "Turn Filter");
    // Eleven options whose index is the turn itself, so Value can be compared with a turn
    // directly; index 10 stands for the final result.
    for (int turn = 0; turn <= 10; ++turn)
      p.Leaderboard_Filter_Turn->Options.push_back(std::to_string(turn));
    p.Leaderboard_Filter_Gender = Add<engine::UIDropdown>(root, "Gender Filter");
    p.Leaderboard_Filter_Gender->Options = {"همه", "آقایان", "خانم‌ها"};
    p.Leaderboard_Filter_State = Add<engine::UIDropdown>(root, "State Filter");
    p.Leaderboard_Filter_State->Options = {std::string(protocol::kAllProvinces), "تهران", "فارس"};
    p.Leaderboard_UpdateButton = Add<engine::UIButton>(root, "Update");
    p.BestThreeScoresUIItems = Rows(root, "Podium", 3);
    p.OtherScoresUIItems = Rows(root, "List", kListRows);
    // Made by Row and not by Rows, so the player's own row starts switched on, unlike the podium
    // and list rows.
    p.MyScoreUIItem = Row(root, "Mine");
    p.OtherLeaderboardScrollRect = Add<engine::UIScrollView>(root, "Scroll");
    p.MaleInPersian = "مرد";
    p.FemaleInPersian = "زن";
    p.Leaderboard_CustomEventButton_Text = Add<engine::UIText>(root, "Event Button Text");
    p.CustomEvent_Leaderboard_WarningTextHolder = Add<engine::UIText>(root, "Event Status");

    p.CustomEventIntroductionPage = Window(root, "Event Introduction");
    p.Text_CustomEvent_PlayersCount = Add<engine::UIText>(root, "Players Count");
    p.Text_AttendEventButtonText = Add<engine::UIText>(root, "Attend Label");
    p.AttendEventButtonText_Default = "Default";
    p.AttendEventButtonText_SeeScores = "SeeScores";
    p.AttendEventButtonText_Attend = "Attend";
    p.BestThreeScoresUIItems_CustomEvent = Rows(root, "Event Podium", 3);
    p.OtherScoresUIItems_CustomEvent = Rows(root, "Event List", kListRows);
    p.MyScoreUIItem_CustomEvent = Row(root, "Event Mine");
    p.OtherLeaderboardScrollRect_CustomEvent = Add<engine::UIScrollView>(root, "Event Scroll");
    p.Leaderboard_CustomEvent_EventName_TextHolder = Add<engine::UIText>(root, "Event Name");
    p.TextHolder_EventTimeCounter = Add<engine::UIText>(root, "Event Counter");
    p.TextHolder_EventTimeCounter_Status = Add<engine::UIText>(root, "Event Counter Status");
    p.Text_ToStartEvent = "to start";
    p.Text_ToEndEvent = "to end";
    p.Text_EventFinished = "ended";
    // This is the channel a test gets from Game under the same name, so raising it there reaches
    // the panel once it listens.
    p.LeaderboardOpenEvent = &Game.Channel("LeaderboardOpen");
    if (bReused) {
      // It may have started already, offline: pointed at the server again as a start would.
      Events->UrlBase =
          ResolveServerBase(Game.GetEngine().GetSettings(),
                            {Events->bLocalTest, Events->LocalTestURL, Events->WebURL});
      Events->StartCatchingEventData();
    }
    Game.Frames(1);
  }

  // Both score lists take their length from this, so they match each other. It is much shorter
  // than the list in the real scene, which has at least 50 rows.
  static constexpr int kListRows = 6;

  // The id is kept in this game's preference store, so repeated calls on one fixture agree, while
  // another store gives another id.
  std::string DeviceId() { return engine::DeviceUniqueIdentifier(Game.Prefs()); }

  // An unbound reference counts as not showing. The check covers the parents too, so a window left
  // on under a closed panel does not count either.
  bool Shows(const engine::Ref<engine::GameObject>& window) {
    return window && window->ActiveInHierarchy();
  }
  // The one window of the panel showing, by its name; "" for none, "+" between several.
  std::string ShownWindow() {
    // Names are joined in the order of the list below: with the leaderboard and the loading bar
    // both on, the result is "Leaderboard+Loading". The filter group and the event introduction
    // page are not in the list, so they never appear in the result.
    std::string shown;
    for (const engine::Ref<engine::GameObject>* window :
         {&Panel->Window_NoInternetConnection, &Panel->Window_NoRegister,
          &Panel->Window_PlayerRegisteration, &Panel->Window_PhoneActivation,
          &Panel->Window_Leaderboard, &Panel->Window_LoadingBar,
          &Panel->Window_Leaderboard_CustomEvent, &Panel->Window_Offline})
      if (Shows(*window)) shown += (shown.empty() ? "" : "+") + (*window)->Name();
    return shown;
  }

  // Frames until the condition holds, at most `limit` of real time (answers cross a socket).
  bool Until(const std::function<bool()>& condition,
             std::chrono::milliseconds limit = std::chrono::milliseconds(20000)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the deadline, so one that already holds returns true without
    // running a frame, and one met by the last frame still counts even if time has run out.
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Game.Frames(1);
      // The short sleep gives the server's side time to answer; without it the loop would spin
      // through frames while waiting.
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }
  bool UntilWindow(const std::string& name,
                   std::chrono::milliseconds limit = std::chrono::milliseconds(20000)) {
    // The whole string has to match, so waiting for "Leaderboard" goes on while the result is
    // still "Leaderboard+Loading".
    return Until([&] { return ShownWindow() == name; }, limit);
  }

  // Gender and province keep whatever their dropdowns hold, and nothing is submitted; the test
  // presses the button itself.
  void FillForm(const std::string& phone, const std::string& name, bool rules = true) {
    Panel->PhoneField->SetText(phone);
    Panel->UsernameField->SetText(name);
    Panel->RulesField->SetIsOn(rules);
  }

  // Gives the row as rank|name|gender|province|score, so one comparison covers all five labels.
  // The labels are dereferenced unchecked, so the row must have them all bound, as Row does.
  static std::string Texts(const ScoreItemUI& row) {
    return row.Rank->Text + "|" + row.Username->Text + "|" + row.Gender->Text + "|" +
           row.State->Text + "|" + row.Score->Text;
  }

  GameFixture Game;
  CustomEventManager* Events = nullptr;
  LeaderboardManager* Panel = nullptr;

 private:
  engine::Ref<engine::GameObject> Window(engine::GameObject& root, const std::string& name) {
    engine::GameObject& window = Game.GetEngine().GetScene().CreateObject(name, &root);
    // Windows start off, so one that ShownWindow reports has been switched on since.
    window.SetActive(false);
    return engine::Ref<engine::GameObject>(&window);
  }
  template <class T>
  T* Add(engine::GameObject& root, const std::string& name) {
    // The object stays active under the given parent and belongs to the scene; the caller gets a
    // plain pointer to its component.
    engine::GameObject& object = Game.GetEngine().GetScene().CreateObject(name, &root);
    return object.AddComponent<T>();
  }
  ScoreItemUI* Row(engine::GameObject& root, const std::string& name) {
    engine::GameObject& object = Game.GetEngine().GetScene().CreateObject(name, &root);
    auto* row = object.AddComponent<ScoreItemUI>();
    // The labels are children of the row's own object, not of the panel root, so switching the row
    // off hides them with it.
    row->Rank = Add<engine::UIText>(object, "Rank");
    row->Username = Add<engine::UIText>(object, "Username");
    row->Gender = Add<engine::UIText>(object, "Gender");
    row->State = Add<engine::UIText>(object, "State");
    row->Score = Add<engine::UIText>(object, "Score");
    return row;
  }
  std::vector<engine::Ref<ScoreItemUI>> Rows(engine::GameObject& root, const std::string& name,
                                             int count) {
    std::vector<engine::Ref<ScoreItemUI>> rows;
    for (int i = 0; i < count; ++i) {
      // Numbering starts at 0: a count of 3 with the name "Podium" gives "Podium 0" to "Podium 2",
      // in the same order as the returned vector.
      ScoreItemUI* row = Row(root, name + " " + std::to_string(i));
      // Off from the start, so a row that is active later was filled in by the panel.
      row->GetGameObject().SetActive(false);
      rows.emplace_back(row);
    }
    return rows;
  }
};

}  // namespace testing_support
