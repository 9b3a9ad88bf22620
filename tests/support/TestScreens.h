#pragma once

// Stand-ins for the screens of the stream elements: each records what the stream asked of it
// in a journal owned by the test, so a test can check which screen was shown, closed, and in
// which order.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "audio/AudioBankSO.h"
#include "audio/IAudioController.h"
#include "core/IAnalyticsClient.h"
#include "core/IGameFlow.h"
#include "core/StreamScreens.h"
#include "engine/AudioClip.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "events/NewspaperSO.h"
#include "core/EventStatus.h"
#include "save/PlayerController.h"
#include "trade/MissionScreens.h"
#include "trade/Tasks.h"
#include "tutorial/ConsultantAdvice.h"

namespace testing_support {

using Journal = std::vector<std::string>;

// Gives a screen its journal and its show hook. Derived screens build one line per call and pass
// it to Record, so the text of that line also decides whether the hook runs.
class TestScreenBase : public engine::Component {
 public:
  // Not owned: the journal must outlive the calls made on this component. While it is null, Record
  // writes nothing but still runs OnShow.
  Journal* Calls = nullptr;
  // Runs inside a show call, to model a screen that finishes at once.
  std::function<void()> OnShow;

 protected:
  // The line goes in before the hook runs, so whatever the hook sets off, such as a close, is
  // journaled after the show that caused it.
  void Record(const std::string& call) {
    if (Calls != nullptr) Calls->push_back(call);
    // Decided by the prefix alone: "Show:Newspaper(office)" runs the hook, "Close:Newspaper" does
    // not. A new show method must keep this prefix or its hook stays silent.
    if (OnShow && call.starts_with("Show")) OnShow();
  }
};

#define TOLVARIS_TEST_SCREEN(Type) \
  TOLVARIS_COMPONENT(Type)         \
 public:                           \
  template <class B>               \
  static void Reflect(B&) {}

// The data argument is dropped, so the journal tells that a box was shown but not which one. The
// same holds for the other screens that have no LastShown.
class TestSituationBoxScreen : public TestScreenBase, public ISituationBoxScreen {
  TOLVARIS_TEST_SCREEN(TestSituationBoxScreen)
  void ShowSituationBox(const SituationBoxSO*) override { Record("Show:SituationBox"); }
  void CloseSituationBox() override { Record("Close:SituationBox"); }
};

// Only the show is overridden here, so no "Close:NarrativeBox" line is ever written by this class.
class TestNarrativeBoxScreen : public TestScreenBase, public INarrativeBoxScreen {
  TOLVARIS_TEST_SCREEN(TestNarrativeBoxScreen)
  void ShowNarrativeBox(const NarrativeBoxSO* data) override {
    // Set before Record, so an OnShow hook can already read the data being shown.
    LastShown = data;
    Record("Show:NarrativeBox");
  }
  // Not owned, null until the first show, then the data of the latest one.
  const NarrativeBoxSO* LastShown = nullptr;
};

class TestUnitedNationsScreen : public TestScreenBase, public IUnitedNationsScreen {
  TOLVARIS_TEST_SCREEN(TestUnitedNationsScreen)
  void ShowUnitedNationsVoting(const UnitedNationsSO*) override { Record("Show:UnitedNations"); }
  void CloseUnitedNationsVoting() override { Record("Close:UnitedNations"); }
};

class TestIranStatsScreen : public TestScreenBase, public IIranStatsScreen {
  TOLVARIS_TEST_SCREEN(TestIranStatsScreen)
  void ShowIranStats(const IranStatsSO*) override { Record("Show:IranStats"); }
  void CloseIranStats() override { Record("Close:IranStats"); }
};

class TestSpecialInterviewScreen : public TestScreenBase, public ISpecialInterviewScreen {
  TOLVARIS_TEST_SCREEN(TestSpecialInterviewScreen)
  void ShowSpecialInterview(const SpecialInterviewSO*) override { Record("Show:SpecialInterview"); }
  void CloseSpecialInterview() override { Record("Close:SpecialInterview"); }
};

class TestSpokespersonScreen : public TestScreenBase, public ISpokespersonScreen {
  TOLVARIS_TEST_SCREEN(TestSpokespersonScreen)
  void ShowSpokesperson(const SpokespersonSO*) override { Record("Show:Spokesperson"); }
  void CloseSpokesperson() override { Record("Close:Spokesperson"); }
};

// OpenCongress is journaled with the "Show" prefix, not "Open", which is what makes OnShow run for
// it like for the other screens.
class TestCongressScreen : public TestScreenBase, public ICongressScreen {
  TOLVARIS_TEST_SCREEN(TestCongressScreen)
  void OpenCongress(const CongressSO*) override { Record("Show:Congress"); }
  void CloseCongress() override { Record("Close:Congress"); }
};

// ShowMenu and CloseMenu do not name their screen, so the journal line does.
class TestCharacterSelectionScreen : public TestScreenBase, public ICharacterSelectionScreen {
  TOLVARIS_TEST_SCREEN(TestCharacterSelectionScreen)
  void ShowMenu(const CharacterSelectionSO*) override { Record("Show:CharacterSelection"); }
  void CloseMenu() override { Record("Close:CharacterSelection"); }
};

// Besides the call, this screen samples the player's state at the moment of the show, to let a
// test check that it was set beforehand and not after.
class TestNewspaperScreen : public TestScreenBase, public INewspaperScreen {
  TOLVARIS_TEST_SCREEN(TestNewspaperScreen)
  // The performance the player state had while the newspaper was being filled.
  std::vector<NewspaperPerformance> PerformanceAtShow;
  const NewspaperSO* LastShown = nullptr;
  // Data and performance are stored before Record, so the hook sees both, and a change the hook
  // makes to the player does not alter the sample.
  void ShowNewspaper(bool fromOffice, const NewspaperSO* data) override {
    LastShown = data;
    // Without a player in the scene no sample is added, so PerformanceAtShow can be shorter than
    // the number of shows.
    if (auto* player = GetScene().FindObjectOfType<PlayerController>())
      PerformanceAtShow.push_back(player->PlayerCurrentNewspaperPerformance);
    // The two origins give different lines, so a test comparing whole lines must expect the right
    // one.
    Record(fromOffice ? "Show:Newspaper(office)" : "Show:Newspaper");
  }
  void CloseNewspaper() override { Record("Close:Newspaper"); }
};

class TestTurnResultScreen : public TestScreenBase, public ITurnResultScreen {
  TOLVARIS_TEST_SCREEN(TestTurnResultScreen)
  void ShowTurnResult(const TurnResultSO*) override { Record("Show:TurnResult"); }
  void CloseTurnResult() override { Record("Close:TurnResult"); }
};

// Overrides nothing of its interface and so adds no line to the journal.
class TestCalenderScreen : public TestScreenBase, public ICalenderScreen {
  TOLVARIS_TEST_SCREEN(TestCalenderScreen)
};

// InitData is the call that opens this screen, hence its "Show" line, which also runs OnShow.
// TestInformationAgentScreen does the same.
class TestNoblemanScreen : public TestScreenBase, public INoblemanScreen {
  TOLVARIS_TEST_SCREEN(TestNoblemanScreen)
  void InitData(const NoblemanSO*) override { Record("Show:Nobleman"); }
  void CloseNoblemanEvent() override { Record("Close:Nobleman"); }
};

class TestFinalResultScreen : public TestScreenBase, public IFinalResultScreen {
  TOLVARIS_TEST_SCREEN(TestFinalResultScreen)
};

class TestInformationAgentScreen : public TestScreenBase, public IInformationAgentScreen {
  TOLVARIS_TEST_SCREEN(TestInformationAgentScreen)
  void InitData(const InformationAgentSO*) override { Record("Show:InformationAgent"); }
  void CloseInformationAgentEvent() override { Record("Close:InformationAgent"); }
};

// The game flow as the turn stream and the save store see it.
class TestGameFlow : public engine::Component, public IGameFlow {
  // Derives from the component directly and not from TestScreenBase, so it has its own Calls
  // pointer, checked at each use, and no OnShow hook.
  TOLVARIS_COMPONENT(TestGameFlow)
 public:
  template <class B>
  static void Reflect(B&) {}
  Journal* Calls = nullptr;
  // Raised by RunCongressLoop and ImpeachPlayer and lowered by no method here; a test that wants
  // the flow to give control back sets it to false itself.
  bool Control = false;
  int32_t Turn = 0;
  void RunCongressLoop() override {
    Control = true;
    if (Calls) Calls->push_back("Flow:RunCongressLoop");
  }
  void ImpeachPlayer() override {
    Control = true;
    if (Calls) Calls->push_back("Flow:ImpeachPlayer");
  }
  bool HasControl() const override { return Control; }
  int32_t GetTurn() const override { return Turn; }
  // Not journaled; read Turn to see the change.
  void SetTurn(int32_t turn) override { Turn = turn; }
  // Public, so a test can move the threshold before the code under test asks for it.
  float ImpeachTrigger = 30.0f;
  float GetImpeachTriggerValue() const override { return ImpeachTrigger; }
  // Journals the call but, unlike the two above, does not take control.
  void ActiveNobleman() override {
    if (Calls) Calls->push_back("Flow:ActiveNobleman");
  }
};

// Logs playback requests without playing anything. Its state does not follow the calls fully, so a
// test drives the playing flags where the code under test waits on them.
class TestAudio : public engine::Component, public IAudioController {
  TOLVARIS_COMPONENT(TestAudio)
 public:
  const AudioBankSO* AudioBank = nullptr;
  template <class B>
  static void Reflect(B& b) {
    // The one field here declared to the reflection, under the name "AudioBank".
    b.Field("AudioBank", &TestAudio::AudioBank);
  }
  Journal* Calls = nullptr;
  // PlayMusic sets it, but StopMusic, FadeOutMusicMixer and the PlayMusic...Loop methods leave it
  // as it is.
  bool MusicPlaying = false;
  // Changed by no method, PlayVocal and StopVocal included: the test decides how long a vocal
  // lasts.
  bool VocalPlaying = false;
  void PlayMusic(const engine::AudioClip* clip, bool fadeIn, float volume, bool loop) override {
    MusicPlaying = true;
    // For a null clip faded in and looped the line is "Audio:PlayMusic(none,fade,V,loop)", V being
    // the volume as engine::ToText writes it.
    Log("Audio:PlayMusic(" + Name(clip) + "," + (fadeIn ? "fade" : "cut") + "," +
        engine::ToText(volume) + "," + (loop ? "loop" : "once") + ")");
  }
  bool MusicIsPlaying() const override { return MusicPlaying; }
  void FadeOutMusicMixer() override { Log("Audio:FadeOutMusic"); }
  void PlayFX(const engine::AudioClip* clip, bool fadeIn) override {
    // The fade shows only when asked for: "Audio:PlayFX(none,fade)" against "Audio:PlayFX(none)".
    Log("Audio:PlayFX(" + Name(clip) + (fadeIn ? ",fade)" : ")"));
  }
  void PlayVocal(const engine::AudioClip* clip, bool, bool) override {
    Log("Audio:PlayVocal(" + Name(clip) + ")");
  }
  bool VocalIsPlaying() const override { return VocalPlaying; }
  void StopVocal(bool fadeOut) override {
    Log(fadeOut ? "Audio:StopVocal(fade)" : "Audio:StopVocal");
  }
  void PlayMusicMissionLoop(bool) override { Log("Audio:MissionMusic"); }
  void PlayMusicLastMissionLoop(bool) override { Log("Audio:LastMissionMusic"); }
  void PlayMusicFastMissionLoop(bool) override { Log("Audio:FastMissionMusic"); }
  void PlayMusicNarrativeBoxLoop(bool) override { Log("Audio:NarrativeMusic"); }
  void PlayMusicConsultantLoop(bool) override { Log("Audio:ConsultantMusic"); }
  void StopMusic(bool fadeOut) override {
    Log(fadeOut ? "Audio:StopMusic(fade)" : "Audio:StopMusic");
  }
  void PlayFXOnShot(const engine::AudioClip* clip) override {
    Log("Audio:PlayFXOnShot(" + Name(clip) + ")");
  }
  void StopFX(bool fadeOut) override { Log(fadeOut ? "Audio:StopFX(fade)" : "Audio:StopFX"); }
  float GetFXVolume() const override { return FXVolume; }
  // Kept within 0 to 1 and not logged: 1.5 reads back as 1, -0.2 as 0.
  void SetFXVolume(float volume) override { FXVolume = std::clamp(volume, 0.0f, 1.0f); }
  float FXVolume = 1.0f;
  const AudioBankSO* GetAudioBank() const override { return AudioBank; }

 private:
  // Accepts null, so a missing clip shows up in the journal as "none" and does not crash the test.
  static std::string Name(const engine::AudioClip* clip) {
    return clip ? clip->Id() : std::string("none");
  }
  void Log(const std::string& call) {
    if (Calls) Calls->push_back(call);
  }
};

// The screens a running mission talks to, in one object.
class TestMissionScreens : public TestScreenBase,
                           public IAmbassadorsWindow,
                           public IOfficeScreen,
                           public IDepositPage,
                           public IMissionPage,
                           public IConsultantAdvisor,
                           public ITutorialLoader {
  // None of its lines starts with "Show", so OnShow never runs for this object; the prefix tells
  // which of the interfaces was called.
  TOLVARIS_COMPONENT(TestMissionScreens)
 public:
  template <class B>
  static void Reflect(B&) {}
  std::vector<std::string> Advice;
  void AddNewAmbassadorMessage(const AmbassadorData& data) override {
    // Country and time are joined by "@", so a test can check both in one line.
    Record("Ambassador:" + std::string(engine::EnumName(data._Country)) + "@" +
           engine::ToText(data.TimeToSay));
  }
  // The overload without data gets its own "Office" prefix, which keeps it apart from the message
  // above.
  void AddNewAmbassadorMessage() override { Record("Office:Ambassador"); }
  void ResetDepositValues() override { Record("Deposit:Reset"); }
  // Counted in DepositTicks, not journaled, so repeated timer calls do not crowd out the other
  // lines. The time passed in is ignored.
  void UpdateCargoTimer(float) override { ++DepositTicks; }
  void ShowMissionAccomplishFailMessage() override { Record("MissionPage:TaskFailed"); }
  void ShowAdvice(NotificationType, const std::string& advice, float,
                  const engine::AudioClip*) override {
    // The text goes here and the journal gets only a fixed line, so with a journal set from the
    // start the n-th "Consultant:Advice" belongs to the n-th entry of Advice.
    Advice.push_back(advice);
    Record("Consultant:Advice");
  }
  void CloseAllNotifications() override { Record("Consultant:CloseAll"); }
  void LoadTutorials(const std::vector<const TutorialDataSO*>& list) override {
    // Only the list's size is kept: three tutorials give "Tutorial:Load(3)", and an empty list
    // still leaves "Tutorial:Load(0)".
    Record("Tutorial:Load(" + std::to_string(list.size()) + ")");
  }
  int DepositTicks = 0;
};

// Reports whatever the test last put in Status, starting as running; nothing here ends the event
// by itself.
class TestEventStatus : public engine::Component, public ICustomEventStatus {
  TOLVARIS_COMPONENT(TestEventStatus)
 public:
  template <class B>
  static void Reflect(B&) {}
  EventStatus Status = EventStatus::Running;
  EventStatus CurrentStatus() const override { return Status; }
};

// Has no journal, so the order of events among themselves is known, but not their order against
// screen or audio calls.
class TestAnalytics : public engine::Component, public IAnalyticsClient {
  TOLVARIS_COMPONENT(TestAnalytics)
 public:
  template <class B>
  static void Reflect(B&) {}
  // Counters rather than flags, so a test can tell a second Initialize or close from the first.
  int Initialized = 0;
  int Closed = 0;
  // Every event reported, as "Name:arguments".
  std::vector<std::string> Events;
  void Initialize() override { ++Initialized; }
  void AnalyticsGameClose() override { ++Closed; }
  void AnalyticsSingleDealRequest(const std::string& text) override {
    Events.push_back("SingleDealRequest:" + text);
  }
  void AnalyticsConsultantAudioGroup(const std::string& group) override {
    Events.push_back("ConsultantAudioGroup:" + group);
  }
  void AnalyticsTurnResult(float value, float timer) override {
    Events.push_back("TurnResult:" + engine::ToText(value) + "," + engine::ToText(timer));
  }
  void AnalyticsTurnReward(float time, float value) override {
    Events.push_back("TurnReward:" + engine::ToText(time) + "," + engine::ToText(value));
  }
  void AnalyticsCongressQuestion(int32_t question, int32_t answer) override {
    // Question 0 with answer 2 gives "CongressQuestion:Q : 0, Ans : 2"; the indices are written as
    // received.
    Events.push_back(engine::Format("CongressQuestion:Q : {0}, Ans : {1}", question, answer));
  }
  void AnalyticsCongressResult(const std::string& result) override {
    Events.push_back("CongressResult:" + result);
  }
  void AnalyticsSpecialInterview(int32_t question, int32_t answer) override {
    Events.push_back(engine::Format("SpecialInterview:Q : {0}, Ans : {1}", question, answer));
  }
  void AnalyticsSpokesperson(int32_t question, int32_t answer) override {
    Events.push_back(engine::Format("Spokesperson:Q : {0}, Ans : {1}", question, answer));
  }
  void AnalyticsUnitedNation(const std::string& answer) override {
    Events.push_back("UnitedNation:" + answer);
  }
  void AnalyticsPlayerParty() override { Events.push_back("PlayerParty"); }
  void AnalyticsCharacterSelection() override { Events.push_back("CharacterSelection"); }
  void Analytics_Test_SupportFajr() override { Events.push_back("SupportFajr"); }
  void AnalyticsNewspaperClick() override { Events.push_back("NewspaperClick"); }
  void AnalyticsDepositActive() override { Events.push_back("DepositActive"); }
  void AnalyticsDealWithDeposit(const std::vector<SimpleOfferItemData>& taken) override {
    std::string lines;
    // The comma goes before every item but the first. Types A and B with counts 3 and 5 give
    // "DealWithDeposit:Ax3,Bx5"; an empty list gives the bare prefix.
    for (const SimpleOfferItemData& line : taken)
      lines += (lines.empty() ? "" : ",") + std::string(engine::EnumName(line.SourceType)) + "x" +
               std::to_string(line.ResourceCount);
    Events.push_back("DealWithDeposit:" + lines);
  }
  void AnalyticsSelectedCountryOnMap(Country country) override {
    Events.push_back("SelectedCountryOnMap:" + std::string(engine::EnumName(country)));
  }
  void LogEvent(const std::string& name, const std::string& parameter,
                const std::string& input) override {
    // Name "a", parameter "b" and input "c" become "Log:a/b=c".
    Events.push_back("Log:" + name + "/" + parameter + "=" + input);
  }
  void AnalyticsFinalPopularity() override { Events.push_back("FinalPopularity"); }
  void AnalyticsPlayAgain(int32_t count) override {
    Events.push_back("PlayAgain:" + std::to_string(count));
  }
  void AnalyticsPopularityReward(float old, float next, float delta) override {
    // The delta is written as the caller passed it, not worked out from old and next, so a wrong
    // one stays visible to the test.
    Events.push_back("PopularityReward:" + engine::ToText(old) + "," + engine::ToText(next) + "," +
                     engine::ToText(delta));
  }
  void AnalyticsImpeachment() override { Events.push_back("Impeachment"); }
  void AnalyticsDealHistory(const std::string& text) override {
    Events.push_back("DealHistory:" + text);
  }
  void AnalyticsLevelsPopularity(int32_t level) override {
    Events.push_back("LevelsPopularity:" + std::to_string(level));
  }
  void AnalyticsLevelsTime(int32_t level, float time) override {
    Events.push_back("LevelsTime:" + std::to_string(level) + "," + engine::ToText(time));
  }
  void AnalyticsGameShared() override { Events.push_back("GameShared"); }
};

#undef TOLVARIS_TEST_SCREEN

}  // namespace testing_support
