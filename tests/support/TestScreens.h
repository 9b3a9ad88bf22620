#pragma once

// Stand-ins for the screens of the stream elements: each records what the stream asked of it
// in a journal owned by the test, so a test can check which screen was shown, closed, and in
// which order.

#include <functional>
#include <string>
#include <vector>

#include "audio/IAudioController.h"
#include "core/IGameFlow.h"
#include "core/PlayerController.h"
#include "core/StreamScreens.h"
#include "engine/AudioClip.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "events/NewspaperSO.h"
#include "online/EventStatus.h"
#include "online/IAnalyticsClient.h"

namespace testing_support {

using Journal = std::vector<std::string>;

class TestScreenBase : public engine::Component {
 public:
  Journal* Calls = nullptr;
  // Runs inside a show call, to model a screen that finishes at once.
  std::function<void()> OnShow;

 protected:
  void Record(const std::string& call) {
    if (Calls != nullptr) Calls->push_back(call);
    if (OnShow && call.starts_with("Show")) OnShow();
  }
};

#define TOLVARIS_TEST_SCREEN(Type) \
  TOLVARIS_COMPONENT(Type)         \
 public:                           \
  template <class B>               \
  static void Reflect(B&) {}

class TestSituationBoxScreen : public TestScreenBase, public ISituationBoxScreen {
  TOLVARIS_TEST_SCREEN(TestSituationBoxScreen)
  void ShowSituationBox(const SituationBoxSO*) override { Record("Show:SituationBox"); }
  void CloseSituationBox() override { Record("Close:SituationBox"); }
};

class TestNarrativeBoxScreen : public TestScreenBase, public INarrativeBoxScreen {
  TOLVARIS_TEST_SCREEN(TestNarrativeBoxScreen)
  void ShowNarrativeBox(const NarrativeBoxSO*) override { Record("Show:NarrativeBox"); }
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

class TestCongressScreen : public TestScreenBase, public ICongressScreen {
  TOLVARIS_TEST_SCREEN(TestCongressScreen)
  void OpenCongress(const CongressSO*) override { Record("Show:Congress"); }
  void CloseCongress() override { Record("Close:Congress"); }
};

class TestCharacterSelectionScreen : public TestScreenBase, public ICharacterSelectionScreen {
  TOLVARIS_TEST_SCREEN(TestCharacterSelectionScreen)
  void ShowMenu(const CharacterSelectionSO*) override { Record("Show:CharacterSelection"); }
  void CloseMenu() override { Record("Close:CharacterSelection"); }
};

class TestNewspaperScreen : public TestScreenBase, public INewspaperScreen {
  TOLVARIS_TEST_SCREEN(TestNewspaperScreen)
  // The performance the player state had while the newspaper was being filled.
  std::vector<NewspaperPerformance> PerformanceAtShow;
  const NewspaperSO* LastShown = nullptr;
  void ShowNewspaper(bool fromOffice, const NewspaperSO* data) override {
    LastShown = data;
    if (auto* player = GetScene().FindObjectOfType<PlayerController>())
      PerformanceAtShow.push_back(player->PlayerCurrentNewspaperPerformance);
    Record(fromOffice ? "Show:Newspaper(office)" : "Show:Newspaper");
  }
  void CloseNewspaper() override { Record("Close:Newspaper"); }
};

class TestTurnResultScreen : public TestScreenBase, public ITurnResultScreen {
  TOLVARIS_TEST_SCREEN(TestTurnResultScreen)
  void ShowTurnResult(const TurnResultSO*) override { Record("Show:TurnResult"); }
  void CloseTurnResult() override { Record("Close:TurnResult"); }
};

class TestCalenderScreen : public TestScreenBase, public ICalenderScreen {
  TOLVARIS_TEST_SCREEN(TestCalenderScreen)
};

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
  TOLVARIS_COMPONENT(TestGameFlow)
 public:
  template <class B>
  static void Reflect(B&) {}
  Journal* Calls = nullptr;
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
  void SetTurn(int32_t turn) override { Turn = turn; }
};

class TestAudio : public engine::Component, public IAudioController {
  TOLVARIS_COMPONENT(TestAudio)
 public:
  template <class B>
  static void Reflect(B&) {}
  Journal* Calls = nullptr;
  bool MusicPlaying = false;
  bool VocalPlaying = false;
  void PlayMusic(const engine::AudioClip* clip, bool fadeIn, float volume, bool loop) override {
    MusicPlaying = true;
    Log("Audio:PlayMusic(" + (clip ? clip->Id() : std::string("none")) + "," +
        (fadeIn ? "fade" : "cut") + "," + engine::ToText(volume) + "," + (loop ? "loop" : "once") +
        ")");
  }
  bool MusicIsPlaying() const override { return MusicPlaying; }
  void FadeOutMusicMixer() override { Log("Audio:FadeOutMusic"); }
  bool VocalIsPlaying() const override { return VocalPlaying; }
  void StopVocal(bool fadeOut) override {
    Log(fadeOut ? "Audio:StopVocal(fade)" : "Audio:StopVocal");
  }

 private:
  void Log(const std::string& call) {
    if (Calls) Calls->push_back(call);
  }
};

class TestEventStatus : public engine::Component, public ICustomEventStatus {
  TOLVARIS_COMPONENT(TestEventStatus)
 public:
  template <class B>
  static void Reflect(B&) {}
  EventStatus Status = EventStatus::Running;
  EventStatus CurrentStatus() const override { return Status; }
};

class TestAnalytics : public engine::Component, public IAnalyticsClient {
  TOLVARIS_COMPONENT(TestAnalytics)
 public:
  template <class B>
  static void Reflect(B&) {}
  int Initialized = 0;
  int Closed = 0;
  void Initialize() override { ++Initialized; }
  void AnalyticsGameClose() override { ++Closed; }
};

#undef TOLVARIS_TEST_SCREEN

}  // namespace testing_support
