/*
 * Checks the audio controller by starting fades and voice lines, advancing an engine frame by
 * frame and comparing the mixer's decibel levels with ones computed here from gains. A shared
 * fixture builds a scene and a clip bank in code for the controller tests; a smaller one runs the
 * fade routines on a bare component with a mixer of its own. The last part loads the sound pack
 * and compares bank, clips, synthesiser recipes, baked WAV headers and game scene. The frame
 * counts rest on one rule: a fade writes step 1 when started, so step 60 comes 59 frames later.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "audio/AudioBankSO.h"
#include "audio/AudioController.h"
#include "audio/AudioTypes.h"
#include "audio/FadeMixerGroup.h"
#include "audio/IAudioController.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/EngineTypes.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::DecibelsToGain;
using engine::GainToDecibels;

// The level a group holds once a fade has stopped its source. No gain above zero converts to it,
// so it can be told apart from the -80 dB floor where a fade ends.
constexpr float kSilence = -std::numeric_limits<float>::infinity();
constexpr int kFadeFrames = 60;  // one second at 60 frames per second

// Step `k` of a one-second fade from gain `from` to gain `to`; step 1 is written as the fade
// starts and step 60 is the target itself.
float FadeStep(float from, float to, int k) {
  // The last step converts the target itself instead of interpolating, so tests may compare it
  // with EXPECT_EQ; the steps before it carry rounding and are compared within 1e-4 dB. The ramp
  // is linear in gain, not in decibels: from 0.5 to 1.0, step 30 is a gain of 0.75, about -2.5 dB.
  if (k >= kFadeFrames) return GainToDecibels(to);
  const float progress = static_cast<float>(k) / kFadeFrames;
  return GainToDecibels(from + progress * (to - from));
}

// The gain a level has once the mixer has stored it in decibels and it is read back.
float AsStored(float gain) {
  // Converting to decibels and back can change the last bits of a float. A fade that begins at the
  // mixer's present level begins from this rounded gain, so expected values start from it too.
  return DecibelsToGain(GainToDecibels(gain));
}

// About 0.0001, the gain of -80 dB. Fade ins start here and not at zero, whose level in decibels
// is minus infinity.
const float kMinimumGain = AsStored(FadeMixerGroup::kMinimumVolume);

// The audio object of the game scene, built in code around a bank of clips made in code. The
// clips name no file: they play as silence of their length, which is all timing needs.
const char* const kAudioObject = R"([{
  "name": "Audio",
  "children": [
    {"name": "FXPlayer", "components": [{"type": "AudioSource"}]},
    {"name": "MusicPlayer", "components": [{"type": "AudioSource"}]},
    {"name": "VocalPlayer", "components": [{"type": "AudioSource"}]}
  ],
  "components": [{
    "type": "AudioController",
    "FXPlayer": "Audio/FXPlayer",
    "MusicPlayer": "Audio/MusicPlayer",
    "VocalPlayer": "Audio/VocalPlayer",
    "AudioBank": "test.bank"
  }]
}])";

// gtest constructs the fixture anew for each test, so no level or fade carries over. The members
// are public because LoweredMusic and the case lambdas, which take an AudioControllerTest&, use
// them from outside.
class AudioControllerTest : public testing::Test {
 public:
  // Three different volumes, none equal to the bank's default of 1, so a shortcut that read the
  // wrong volume field would end at a level the tests can tell apart.
  static constexpr float kMissionVolume = 0.8f;
  static constexpr float kConsultantVolume = 0.5f;
  static constexpr float kNarrativeVolume = 0.6f;

  AudioControllerTest() {
    // The order matters: both sets of types are registered before the description that names
    // AudioSource and AudioController is instantiated, and the bank exists as test.bank before the
    // controller's AudioBank field refers to it.
    engine::RegisterEngineTypes(Game.Types());
    RegisterAudioTypes(Game.Types());
    Bank = &Game.Assets().Add<AudioBankSO>("test.bank");
    Bank->Music_Mission_Volume = kMissionVolume;
    Bank->Music_Consultant_Volume = kConsultantVolume;
    Bank->Music_NarrativeBox_Volume = kNarrativeVolume;
    Bank->Music_Mission_Loop = Clip("music.mission", 30.0f);
    Bank->Music_LastLevel_Loop = Clip("music.last", 30.0f);
    Bank->Music_FastLevel_Loop = Clip("music.fast", 30.0f);
    Bank->Music_Suspension_Loop = Clip("music.suspension", 30.0f);
    Bank->Music_FinalResult_Back = Clip("music.final", 30.0f);
    Bank->Consultant_Music_Loop = Clip("music.consultant", 30.0f);
    Bank->Music_NarrativeBox_Back = Clip("music.narrative", 30.0f);
    Bank->Music_Nobleman_Back = Clip("music.nobleman", 30.0f);
    Game.GetScene().InstantiateDescription(engine::Json::parse(kAudioObject), nullptr, "audio");
    Audio = Game.GetScene().FindObjectOfType<AudioController>();
    // Start work, and a frame time for the first step of a fade.
    Game.RunFrames(1);
  }

  const AudioClip* Clip(const std::string& id, float length) {
    auto& clip = Game.Assets().Add<AudioClip>(id);
    clip.Length = length;
    return &clip;
  }
  float Level(const char* parameter) {
    // Starts at a level no fade writes, so a read that leaves the variable alone also shows up in
    // the caller's comparison. The check is an EXPECT because ASSERT cannot be used in a function
    // that returns a value.
    float decibels = 999.0f;
    EXPECT_TRUE(Mixer().GetFloat(parameter, decibels)) << parameter;
    return decibels;
  }
  engine::AudioMixer& Mixer() { return Game.Service<engine::AudioSystem>().Mixer(); }
  AudioSource& Music() { return *Audio->MusicPlayer; }
  AudioSource& FX() { return *Audio->FXPlayer; }
  AudioSource& Vocal() { return *Audio->VocalPlayer; }
  void Frames(int count) { Game.RunFrames(count); }
  // Mission music playing at its full level.
  void PlayMissionMusic() {
    Audio->PlayMusicMissionLoop(true);
    // Step 60 arrives after 59 frames and the sixtieth frame lets the fade return, so no routine
    // still writes the level when the test goes on.
    Frames(kFadeFrames);
    ASSERT_EQ(Level("MusicVolume"), GainToDecibels(kMissionVolume));
  }

  engine::CaptureLogSink Log;
  engine::Engine Game;
  AudioBankSO* Bank = nullptr;
  AudioController* Audio = nullptr;
};

TEST_F(AudioControllerTest, SetsUpTheMixerAndRoutesEachSourceToItsGroup) {
  ASSERT_NE(Audio, nullptr);
  EXPECT_EQ(Audio->Mixer, &Mixer());
  EXPECT_EQ(FX().OutputGroup, "FX");
  EXPECT_EQ(Music().OutputGroup, "Music");
  EXPECT_EQ(Vocal().OutputGroup, "Vocal");
  for (const char* parameter : {"FXVolume", "MusicVolume", "VocalVolume"})
    EXPECT_EQ(Level(parameter), 0.0f) << parameter;
  EXPECT_EQ(Audio->AudioBank, Bank);
}

// ---------------------------------------------------------------------------------------------
// Fades in and out

struct GroupCase {
  const char* Name;
  const char* Parameter;
  float Volume;  // asked for
  float Target;  // as the fade clamps it
  std::function<void(AudioController&, const AudioClip*, float)> FadeIn;
  std::function<void(AudioController&, const AudioClip*)> PlayAtOnce;
  std::function<void(AudioController&)> FadeOut;
  std::function<AudioSource&(AudioControllerTest&)> Source;
};

std::ostream& operator<<(std::ostream& out, const GroupCase& c) {
  return out << c.Name;
}

class AudioControllerGroupTest : public AudioControllerTest {
 protected:
  // Brings calls with different parameter lists into one shape. In PlayMusic the arguments after
  // the clip are fade, volume and loop; PlayFX takes only the fade flag, and PlayVocal the fade
  // flag and whether to lower the music, which stays off here so that a voice case starts no music
  // fade.
  static std::vector<GroupCase> Cases() {
    auto music = [](AudioControllerTest& t) -> AudioSource& { return t.Music(); };
    auto musicIn = [](AudioController& a, const AudioClip* c, float v) {
      a.PlayMusic(c, true, v, true);
    };
    auto musicNow = [](AudioController& a, const AudioClip* c) { a.PlayMusic(c, false, 1, true); };
    auto musicOut = [](AudioController& a) { a.StopMusic(true); };
    return {
        {"music at volume 1", "MusicVolume", 1.0f, 1.0f, musicIn, musicNow, musicOut, music},
        {"music at volume 0.3", "MusicVolume", 0.3f, 0.3f, musicIn, musicNow, musicOut, music},
        {"music above 1 is clamped", "MusicVolume", 1.7f, 1.0f, musicIn, musicNow, musicOut, music},
        {"effects", "FXVolume", 1.0f, 1.0f,
         [](AudioController& a, const AudioClip* c, float) { a.PlayFX(c, true); },
         [](AudioController& a, const AudioClip* c) { a.PlayFX(c, false); },
         [](AudioController& a) { a.StopFX(true); },
         [](AudioControllerTest& t) -> AudioSource& { return t.FX(); }},
        {"voice", "VocalVolume", 1.0f, 1.0f,
         [](AudioController& a, const AudioClip* c, float) { a.PlayVocal(c, true, false); },
         [](AudioController& a, const AudioClip* c) { a.PlayVocal(c, false, false); },
         [](AudioController& a) { a.StopVocal(true); },
         [](AudioControllerTest& t) -> AudioSource& { return t.Vocal(); }},
    };
  }
};

TEST_F(AudioControllerGroupTest, AFadeInRunsFromMinus80DecibelsToTheVolumeInOneSecond) {
  const AudioClip* clip = Clip("clip.long", 60.0f);
  for (const GroupCase& c : Cases()) {
    SCOPED_TRACE(c);
    // Starting from full level shows that the fade begins at the minimum gain and not at the
    // present level. For a target of 1 the first step is 0.0001 + 0.9999 / 60, a gain of about
    // 0.0168 or -35.5 dB.
    ASSERT_TRUE(Mixer().SetFloat(c.Parameter, 0.0f));
    c.FadeIn(*Audio, clip, c.Volume);
    EXPECT_TRUE(c.Source(*this).IsPlaying());  // started with the fade
    EXPECT_EQ(c.Source(*this).Clip, clip);
    EXPECT_NEAR(Level(c.Parameter), FadeStep(kMinimumGain, c.Target, 1), 1e-4f);
    for (int k = 2; k < kFadeFrames; ++k) {
      Frames(1);
      ASSERT_NEAR(Level(c.Parameter), FadeStep(kMinimumGain, c.Target, k), 1e-4f) << "step " << k;
    }
    Frames(1);
    EXPECT_EQ(Level(c.Parameter), GainToDecibels(c.Target));
    Frames(30);
    EXPECT_EQ(Level(c.Parameter), GainToDecibels(c.Target));
    EXPECT_TRUE(c.Source(*this).IsPlaying());
  }
  // With a volume of 1 the music ends at 0 dB.
  EXPECT_EQ(GainToDecibels(1.0f), 0.0f);
}

TEST_F(AudioControllerGroupTest, AFadeToZeroEndsAtMinus80AndAtSilenceOnceTheSourceStops) {
  const AudioClip* clip = Clip("clip.long", 60.0f);
  for (const GroupCase& c : Cases()) {
    if (c.Volume != 1.0f) continue;  // one case a group
    SCOPED_TRACE(c);
    ASSERT_TRUE(Mixer().SetFloat(c.Parameter, 0.0f));
    c.PlayAtOnce(*Audio, clip);
    Frames(1);
    c.FadeOut(*Audio);
    // Here the check comes before the frame: pass 1 sees the step written by the call, and the
    // frame at the end of pass 59 writes step 60, the -80 dB read after the loop.
    for (int k = 1; k < kFadeFrames; ++k) {
      ASSERT_NEAR(Level(c.Parameter), FadeStep(1.0f, kMinimumGain, k), 1e-4f) << "step " << k;
      Frames(1);
    }
    EXPECT_FLOAT_EQ(Level(c.Parameter), -80.0f);
    EXPECT_TRUE(c.Source(*this).IsPlaying());
    // Stopping the source is a step of its own, one frame after the last level was written. With
    // the stop the level falls from -80 dB to minus infinity.
    Frames(1);
    EXPECT_FALSE(c.Source(*this).IsPlaying());
    EXPECT_EQ(Level(c.Parameter), kSilence);

    // Playing without a fade keeps the level: the group stays silent until the next fade in.
    c.PlayAtOnce(*Audio, clip);
    Frames(10);
    EXPECT_TRUE(c.Source(*this).IsPlaying());
    EXPECT_EQ(Level(c.Parameter), kSilence);
    c.FadeIn(*Audio, clip, 1.0f);
    EXPECT_NEAR(Level(c.Parameter), FadeStep(kMinimumGain, 1.0f, 1), 1e-4f);
    Frames(kFadeFrames);
  }
}

TEST_F(AudioControllerTest, PlayingAndStoppingWithoutAFadeLeaveTheLevel) {
  const AudioClip* clip = Clip("clip.long", 60.0f);
  // This differs from the 0 dB the group starts at, so finding it unchanged shows that neither
  // play nor stop wrote to the mixer. EXPECT_EQ fits because the value is set and read in
  // decibels, without conversion.
  ASSERT_TRUE(Mixer().SetFloat("MusicVolume", -12.0f));
  Audio->PlayMusic(clip, false, 0.3f, true);  // the volume is not used
  EXPECT_EQ(Music().Clip, clip);
  EXPECT_TRUE(Music().Loop);
  EXPECT_TRUE(Music().IsPlaying());
  Frames(30);
  EXPECT_EQ(Level("MusicVolume"), -12.0f);
  Audio->StopMusic(false);
  EXPECT_FALSE(Music().IsPlaying());
  EXPECT_EQ(Level("MusicVolume"), -12.0f);

  Audio->PlayMusic(clip, false, 1.0f, false);
  EXPECT_FALSE(Music().Loop);
  Audio->PlayFX(clip, false);
  Audio->StopFX(false);
  EXPECT_FALSE(FX().IsPlaying());
  EXPECT_EQ(Level("FXVolume"), 0.0f);
}

struct PartialFadeCase {
  const char* Name;
  float Target;
  // Decides what follows the last step: without it the music plays on at the target, with it the
  // source stops and the level drops to silence, even for a target of half.
  bool StopAtEnd;
  float EndLevel;
  bool Playing;
};

std::ostream& operator<<(std::ostream& out, const PartialFadeCase& c) {
  return out << c.Name;
}

TEST_F(AudioControllerTest, AMusicFadeOutToATargetStopsTheMusicOnlyWhenAsked) {
  const PartialFadeCase cases[] = {
      {"down to half, playing on", 0.5f, false, GainToDecibels(0.5f), true},
      {"down to zero, playing on", 0.0f, false, GainToDecibels(FadeMixerGroup::kMinimumVolume),
       true},
      {"down to half, then stopped", 0.5f, true, kSilence, false},
  };
  const AudioClip* clip = Clip("clip.long", 60.0f);
  for (const PartialFadeCase& c : cases) {
    SCOPED_TRACE(c);
    ASSERT_TRUE(Mixer().SetFloat("MusicVolume", 0.0f));
    Audio->PlayMusic(clip, false, 1.0f, true);
    Audio->FadeOutMusicMixer(c.Target, c.StopAtEnd);
    Frames(kFadeFrames);
    EXPECT_EQ(Music().IsPlaying(), c.Playing);
    EXPECT_EQ(Level("MusicVolume"), c.EndLevel);
    Frames(10);
    EXPECT_EQ(Level("MusicVolume"), c.EndLevel);
  }
}

TEST_F(AudioControllerTest, AGroupHasOneRunningFadeAndANewOneStartsWhereTheOldOneLeftIt) {
  const AudioClip* clip = Clip("clip.long", 60.0f);
  Audio->PlayMusic(clip, true, 1.0f, true);
  Audio->FadeInFXMixer();
  // Step 20 of the fade in: 0.0001 + 20 / 60 * 0.9999, a gain of about 0.333. The call named a
  // fade out therefore rises here, from 0.333 to 0.5, because it heads for its target from
  // wherever the level is.
  Frames(19);
  const float present = DecibelsToGain(Level("MusicVolume"));
  Audio->FadeOutMusicMixer(0.5f, false);
  EXPECT_NEAR(Level("MusicVolume"), FadeStep(present, 0.5f, 1), 1e-4f);
  Frames(kFadeFrames - 1);
  EXPECT_EQ(Level("MusicVolume"), GainToDecibels(0.5f));
  Frames(20);  // the first fade, had it gone on, would have pushed the level back up
  EXPECT_EQ(Level("MusicVolume"), GainToDecibels(0.5f));
  // The effects group's own fade went on meanwhile.
  EXPECT_EQ(Level("FXVolume"), 0.0f);

  // A fade out that would stop the music is stopped by the fade in that follows it.
  Audio->StopMusic(true);
  // The fade out is left unfinished; it would have stopped the source 40 frames later. The 80
  // frames after the new fade in pass that point, so music still playing shows that the old fade
  // was ended and not merely overwritten.
  Frames(20);
  Audio->PlayMusic(clip, true, 0.5f, true);
  Frames(kFadeFrames + 20);
  EXPECT_TRUE(Music().IsPlaying());
  EXPECT_EQ(Level("MusicVolume"), GainToDecibels(0.5f));

  // Unlike a fade in by PlayMusic, this one starts at the stored level of 0.5. Ten frames later it
  // is at step 11, 0.5 + 11 / 60 * 0.5, a gain of about 0.592 or -4.56 dB, and stopping the fade
  // must leave it there.
  Audio->FadeInMusicMixerFromCurrentVolume(1.0f);
  Frames(10);
  const float stoppedAt = Level("MusicVolume");
  Audio->StopMusicFadeCroutine();
  Frames(kFadeFrames);
  EXPECT_EQ(Level("MusicVolume"), stoppedAt);
  EXPECT_NEAR(stoppedAt, FadeStep(AsStored(0.5f), 1.0f, 11), 1e-4f);
}

TEST_F(AudioControllerTest, FadesStandStillWhileTheGameTimeIsStopped) {
  const AudioClip* clip = Clip("clip.long", 60.0f);
  Audio->PlayMusic(clip, true, 1.0f, true);
  // Nine frames after the call the fade is at step 10. At a time scale of 0 frames still run but
  // progress does not grow, so the first frame back at scale 1 writes step 11, not step 111.
  Frames(9);
  const float held = Level("MusicVolume");
  Game.GetTime().TimeScale = 0.0f;
  Frames(100);
  EXPECT_EQ(Level("MusicVolume"), held);
  Game.GetTime().TimeScale = 1.0f;
  Frames(1);
  EXPECT_NEAR(Level("MusicVolume"), FadeStep(kMinimumGain, 1.0f, 11), 1e-4f);
}

TEST_F(AudioControllerTest, DisablingTheControllerStopsItsFadesWhereTheyAre) {
  const AudioClip* clip = Clip("clip.long", 60.0f);
  Audio->PlayMusic(clip, true, 1.0f, true);
  Frames(20);
  const float held = Level("MusicVolume");
  // Disabling ends the routines the controller started, which leaves the level at step 21. The
  // source is a component of another object and plays on.
  Audio->SetEnabled(false);
  Frames(kFadeFrames);
  EXPECT_EQ(Level("MusicVolume"), held);
  EXPECT_TRUE(Music().IsPlaying());
}

// ---------------------------------------------------------------------------------------------
// Music shortcuts

struct ShortcutCase {
  const char* Name;
  void (AudioController::*Play)(bool);
  const AudioClip* AudioBankSO::*Clip;
  float AudioBankSO::*Volume;
};

std::ostream& operator<<(std::ostream& out, const ShortcutCase& c) {
  return out << c.Name;
}

TEST_F(AudioControllerTest, MusicShortcutsFadeInTheirBankClipAtTheirBankVolume) {
  const ShortcutCase cases[] = {
      {"mission", &AudioController::PlayMusicMissionLoop, &AudioBankSO::Music_Mission_Loop,
       &AudioBankSO::Music_Mission_Volume},
      {"last mission", &AudioController::PlayMusicLastMissionLoop,
       &AudioBankSO::Music_LastLevel_Loop, &AudioBankSO::Music_Mission_Volume},
      {"fast mission", &AudioController::PlayMusicFastMissionLoop,
       &AudioBankSO::Music_FastLevel_Loop, &AudioBankSO::Music_Mission_Volume},
      {"agent group page", &AudioController::PlayMusicAgentGroupPage,
       &AudioBankSO::Music_Suspension_Loop, &AudioBankSO::Music_Mission_Volume},
      {"final result", &AudioController::PlayMusicFinalResultLoop,
       &AudioBankSO::Music_FinalResult_Back, &AudioBankSO::Music_Mission_Volume},
      {"consultant", &AudioController::PlayMusicConsultantLoop, &AudioBankSO::Consultant_Music_Loop,
       &AudioBankSO::Music_Consultant_Volume},
      {"narrative box", &AudioController::PlayMusicNarrativeBoxLoop,
       &AudioBankSO::Music_NarrativeBox_Back, &AudioBankSO::Music_NarrativeBox_Volume},
      {"nobleman", &AudioController::PlayMusicNoblemanLoop, &AudioBankSO::Music_Nobleman_Back,
       &AudioBankSO::Music_NarrativeBox_Volume},
  };
  bool loop = false;
  for (const ShortcutCase& c : cases) {
    SCOPED_TRACE(c);
    // From the second case on, each shortcut gets the opposite of what the one before it left in
    // Loop, so a shortcut that ignored its argument would fail.
    loop = !loop;
    std::invoke(c.Play, *Audio, loop);
    EXPECT_EQ(Music().Clip, std::invoke(c.Clip, *Bank));
    EXPECT_EQ(Music().Loop, loop);
    EXPECT_TRUE(Music().IsPlaying());
    EXPECT_NEAR(Level("MusicVolume"), FadeStep(kMinimumGain, std::invoke(c.Volume, *Bank), 1),
                1e-4f);
    Frames(kFadeFrames - 1);
    EXPECT_EQ(Level("MusicVolume"), GainToDecibels(std::invoke(c.Volume, *Bank)));
  }
}

// ---------------------------------------------------------------------------------------------
// Voice lines

TEST_F(AudioControllerTest, StopVocalWithoutAFadeLeavesTheVoiceAtPlusOneDecibel) {
  PlayMissionMusic();
  const AudioClip* line = Clip("line.five", 5.0f);
  Audio->PlayVocal(line, true, true);
  Frames(30);
  EXPECT_TRUE(Vocal().IsPlaying());
  Audio->StopVocal(false);
  EXPECT_FALSE(Vocal().IsPlaying());
  EXPECT_EQ(Level("VocalVolume"), 1.0f);
  Frames(kFadeFrames);  // the voice fade was stopped: it no longer writes
  EXPECT_EQ(Level("VocalVolume"), 1.0f);

  // The lowering of that line still raises the music once the line's length has passed.
  const float low = kMissionVolume / 3.0f;
  // 30 and then 60 frames have passed since the line started, so this reaches frame 299, the last
  // one at the low level. The line lasts 5 * 60 = 300 frames, and on frame 300 the rise writes its
  // first step even though the voice was cut off after 30.
  Frames(299 - 30 - kFadeFrames);
  EXPECT_EQ(Level("MusicVolume"), GainToDecibels(low));
  Frames(1);
  EXPECT_NEAR(Level("MusicVolume"), FadeStep(AsStored(low), kMissionVolume, 1), 1e-4f);
  Frames(kFadeFrames - 1);
  EXPECT_EQ(Level("MusicVolume"), GainToDecibels(kMissionVolume));
}

TEST_F(AudioControllerTest, VocalIsPlayingStaysTrueOnceAVoiceFadeHasStarted) {
  const AudioClip* line = Clip("line.short", 0.5f);
  EXPECT_FALSE(Audio->VocalIsPlaying());
  Audio->PlayVocal(line, false, false);
  EXPECT_TRUE(Audio->VocalIsPlaying());
  Frames(30);
  EXPECT_FALSE(Audio->VocalIsPlaying());  // no fade yet: only the source counts

  Audio->PlayVocal(line, true, false);
  Frames(120);
  EXPECT_FALSE(Vocal().IsPlaying());
  EXPECT_TRUE(Audio->VocalIsPlaying());
  Audio->StopVocal(false);
  EXPECT_TRUE(Audio->VocalIsPlaying());

  // What the turn stream sees through the interface.
  IAudioController& stream = *Audio;
  EXPECT_TRUE(stream.VocalIsPlaying());
  EXPECT_FALSE(stream.MusicIsPlaying());
  stream.PlayMusic(Bank->Music_Mission_Loop, true, 1.0f, true);
  EXPECT_TRUE(stream.MusicIsPlaying());
  // Called without arguments, the fade out also stops the source. That happens on the sixtieth
  // frame, one after the last step, so a shorter wait would still find the music playing.
  stream.FadeOutMusicMixer();
  Frames(kFadeFrames);
  EXPECT_FALSE(stream.MusicIsPlaying());
}

// The music level `frame` frames after a voice line of `seconds` started, from gain `start`.
float LoweredMusic(float start, float seconds, int frame) {
  // Frame 0 is the moment of the call and already shows step 1 of the fall. For 5 seconds the rise
  // starts at frame 300: frames 59 to 299 hold the low gain of about 0.267, because FadeStep
  // returns its target from step 60 on, and frame 359 is back at the mission volume. The rise is
  // taken to begin at the low gain, so the line must last at least one second; the callers use 2,
  // 4 and 5.
  const float low = AudioControllerTest::kMissionVolume / 3.0f;
  const int raise = static_cast<int>(std::lround(seconds * 60.0f));
  if (frame < raise) return FadeStep(start, low, frame + 1);
  return FadeStep(AsStored(low), AudioControllerTest::kMissionVolume, frame - raise + 1);
}

struct LoweringCase {
  const char* Name;
  void (AudioController::*PlayMusic)(bool);
  float MusicVolume;
};

std::ostream& operator<<(std::ostream& out, const LoweringCase& c) {
  return out << c.Name;
}

TEST_F(AudioControllerTest, AVoiceLineLowersTheMusicToAThirdOfTheMissionVolumeUntilItEnds) {
  // Both levels come from the mission music volume, whatever music plays.
  const LoweringCase cases[] = {
      {"under the mission music", &AudioController::PlayMusicMissionLoop, kMissionVolume},
      {"under the consultant music", &AudioController::PlayMusicConsultantLoop, kConsultantVolume},
  };
  const AudioClip* line = Clip("line.five", 5.0f);
  for (const LoweringCase& c : cases) {
    SCOPED_TRACE(c);
    std::invoke(c.PlayMusic, *Audio, true);
    Frames(kFadeFrames);
    ASSERT_EQ(Level("MusicVolume"), GainToDecibels(c.MusicVolume));
    const float start = AsStored(c.MusicVolume);

    // In the consultant case the music falls from 0.5 but rises to 0.8, so it ends louder than it
    // was before the line.
    Audio->PlayVocal(line, false, true);
    // Falls for one second, stays low until five seconds after the line started, then rises
    // for one second.
    for (int frame = 0; frame <= 420; ++frame) {
      if (frame > 0) Frames(1);
      ASSERT_NEAR(Level("MusicVolume"), LoweredMusic(start, 5.0f, frame), 1e-4f)
          << "frame " << frame;
    }
    EXPECT_TRUE(Music().IsPlaying());
    Frames(1);
    EXPECT_EQ(Level("MusicVolume"), GainToDecibels(kMissionVolume));
  }
}

TEST_F(AudioControllerTest, TheLoweringHoldsExactLevelsAtTheTurningPoints) {
  PlayMissionMusic();
  const float low = kMissionVolume / 3.0f;
  Audio->PlayVocal(Clip("line.five", 5.0f), false, true);
  Frames(kFadeFrames - 1);  // the sixtieth step of the fall
  EXPECT_EQ(Level("MusicVolume"), GainToDecibels(low));
  Frames(299 - (kFadeFrames - 1));  // the last frame before five seconds have passed
  EXPECT_EQ(Level("MusicVolume"), GainToDecibels(low));
  Frames(1);
  EXPECT_GT(Level("MusicVolume"), GainToDecibels(low));
  Frames(kFadeFrames - 1);
  EXPECT_EQ(Level("MusicVolume"), GainToDecibels(kMissionVolume));
}

struct OverlapCase {
  const char* Name;
  int SecondAt;         // frames after the first line
  float SecondSeconds;  // length of the second line
};

std::ostream& operator<<(std::ostream& out, const OverlapCase& c) {
  return out << c.Name;
}

TEST_F(AudioControllerTest, ANewVoiceLineRestartsTheLoweringFromThePresentLevel) {
  // The first line lasts 300 frames. A second one that starts at frame 30 and lasts 2 seconds ends
  // at frame 150, before it; one that starts at 120 and lasts 4 seconds ends at frame 360, after
  // it.
  const OverlapCase cases[] = {
      {"during the fall, ending before the first", 30, 2.0f},
      {"while low, ending after the first", 120, 4.0f},
  };
  const AudioClip* first = Clip("line.first", 5.0f);
  for (const OverlapCase& c : cases) {
    SCOPED_TRACE(c);
    PlayMissionMusic();
    const AudioClip* second =
        Clip(std::string("line.") + std::to_string(c.SecondAt), c.SecondSeconds);
    Audio->PlayVocal(first, false, true);
    Frames(c.SecondAt);
    ASSERT_NEAR(Level("MusicVolume"), LoweredMusic(AsStored(kMissionVolume), 5.0f, c.SecondAt),
                1e-4f);
    // In the first case this is step 31 of the fall, a gain of about 0.524. The new fall takes a
    // full second from there to the same low level, so its first step is near 0.520. In the second
    // case the level is already low and stays flat until the rise.
    const float present = DecibelsToGain(Level("MusicVolume"));
    Audio->PlayVocal(second, false, true);
    const int end = static_cast<int>(std::lround(c.SecondSeconds * 60.0f)) + kFadeFrames + 30;
    // Only the newest line's lowering runs: the first line's rise never comes.
    for (int frame = 0; frame <= end; ++frame) {
      if (frame > 0) Frames(1);
      ASSERT_NEAR(Level("MusicVolume"), LoweredMusic(present, c.SecondSeconds, frame), 1e-4f)
          << "frame " << frame;
    }
    EXPECT_EQ(Level("MusicVolume"), GainToDecibels(kMissionVolume));
    // In the first case only 240 frames have passed since the first line began, so its rise, due
    // at frame 300, would show up in this stretch. In the second case it would have come inside
    // the loop, at frame 180.
    Frames(300);
    EXPECT_EQ(Level("MusicVolume"), GainToDecibels(kMissionVolume));
  }
}

TEST_F(AudioControllerTest, AVoiceLineWithoutLoweringLeavesTheMusic) {
  PlayMissionMusic();
  Audio->PlayVocal(Clip("line.five", 5.0f), true, false);
  Frames(400);
  EXPECT_EQ(Level("MusicVolume"), GainToDecibels(kMissionVolume));
  EXPECT_EQ(Level("VocalVolume"), 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Effects

TEST_F(AudioControllerTest, AOneShotEffectPlaysOnTopWithoutReplacingTheClip) {
  const AudioClip* bed = Clip("fx.bed", 2.0f);
  const AudioClip* shot = Clip("fx.shot", 0.25f);
  Audio->PlayFX(bed, false);
  Audio->PlayFXOnShot(shot);
  EXPECT_EQ(FX().Clip, bed);
  // The quarter-second shot is over after 15 of these 30 frames. The play position of 0.5 seconds
  // is the bed's, which the shot neither reset nor moved.
  Frames(30);
  EXPECT_TRUE(FX().IsPlaying());
  EXPECT_FLOAT_EQ(FX().Time(), 0.5f);
  Audio->StopFX(false);
  Audio->PlayFXOnShot(shot);
  EXPECT_TRUE(FX().IsPlaying());
  Frames(15);
  EXPECT_FALSE(FX().IsPlaying());
}

TEST(AudioControllerWiringTest, MissingPlayersAndBankAreLoggedAndChangeNothing) {
  engine::CaptureLogSink log;
  engine::Engine game;
  RegisterAudioTypes(game.Types());
  auto* audio = game.GetScene().CreateObject("Audio").AddComponent<AudioController>();
  game.RunFrames(1);
  const std::function<void(AudioController&)> operations[] = {
      [](AudioController& a) { a.PlayMusic(nullptr, true, 1.0f, true); },
      [](AudioController& a) { a.StopMusic(false); },
      [](AudioController& a) { a.PlayFX(nullptr, false); },
      [](AudioController& a) { a.PlayFXOnShot(nullptr); },
      [](AudioController& a) { a.StopFX(false); },
      [](AudioController& a) { a.PlayVocal(nullptr, false, true); },
      [](AudioController& a) { a.StopVocal(false); },
      [](AudioController& a) { a.PlayMusicMissionLoop(true); },
      [](AudioController& a) { a.PlayMusicNoblemanLoop(true); },
  };
  for (const auto& operation : operations) {
    // Clearing the log before each operation makes sure that the warning found afterwards is that
    // operation's own.
    log.Clear();
    operation(*audio);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "AudioController")) << log.Lines().size();
  }
  EXPECT_FALSE(audio->MusicIsPlaying());
  EXPECT_FALSE(audio->VocalIsPlaying());
  // Fades need no source: without one to stop, the level stays at the bottom of the fade.
  audio->FadeOutMusicMixer();
  // 61 frames go past the point, 60 frames after the call, where a fade that had a source would
  // stop it and silence the group.
  game.RunFrames(kFadeFrames + 1);
  float level = 0.0f;
  ASSERT_TRUE(audio->Mixer->GetFloat("MusicVolume", level));
  EXPECT_EQ(level, GainToDecibels(FadeMixerGroup::kMinimumVolume));
}

// ---------------------------------------------------------------------------------------------
// The fade functions on their own

class FadeHost : public engine::Component {
  // A routine is started on a component, so the fade functions need a host. This one adds no
  // behaviour of its own that could write to the mixer.
  TOLVARIS_COMPONENT(FadeHost)
 public:
  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
  }
};

class FadeMixerGroupTest : public testing::Test {
 protected:
  FadeMixerGroupTest() {
    Mixer.AddGroup("Group", "Level");
    auto& object = Game.GetScene().CreateObject("Host");
    Host = object.AddComponent<FadeHost>();
    Source = object.AddComponent<AudioSource>();
    auto& clip = Game.Assets().Add<AudioClip>("clip.long");
    clip.Length = 60.0f;
    Source->Clip = &clip;
    Game.RunFrames(1);
  }
  float Level() {
    float decibels = 999.0f;
    Mixer.GetFloat("Level", decibels);
    return decibels;
  }
  engine::RoutineHandle Start(engine::Routine routine) {
    // The handle is what Running() asks about later. The routine runs up to its first wait inside
    // StartRoutine, which is why the tests can read step 1 straight after this call.
    return Host->StartRoutine(std::move(routine));
  }
  bool Running(engine::RoutineHandle handle) { return Game.Routines().IsRunning(handle); }

  engine::CaptureLogSink Log;
  engine::AudioMixer Mixer;  // outlives the engine whose routines write it
  engine::Engine Game;
  FadeHost* Host = nullptr;
  AudioSource* Source = nullptr;
};

struct RampCase {
  const char* Name;
  float Duration;
  float Start;
  float Target;
  float Reached;  // the target as the fade clamps it
};

std::ostream& operator<<(std::ostream& out, const RampCase& c) {
  return out << c.Name;
}

TEST_F(FadeMixerGroupTest, AFadeInStartsAtTheStoredStartAndReachesTheClampedTarget) {
  const RampCase cases[] = {
      {"half a second", 0.5f, 0.0001f, 1.0f, 1.0f},
      {"from a start above the minimum", 1.0f, 0.5f, 0.25f, 0.25f},
      {"a target above 1", 0.25f, 0.1f, 4.0f, 1.0f},
      {"a target of 0", 0.25f, 1.0f, 0.0f, FadeMixerGroup::kMinimumVolume},
  };
  for (const RampCase& c : cases) {
    SCOPED_TRACE(c);
    // The cases share one source. Without the stop, the IsPlaying check could pass on the play
    // started by the case before.
    Source->Stop();
    // The step count follows the duration at 60 frames per second: 0.5 seconds gives 30 steps,
    // 0.25 gives 15. In the third case, from 0.1 to a clamped 1.0, each step adds 0.06, so step 1
    // is 0.16 and step 14 is 0.94.
    const int steps = static_cast<int>(std::lround(c.Duration * 60.0f));
    auto handle = Start(FadeMixerGroup::StartFadeIn(Game.GetTime(), Mixer, "Level", c.Duration,
                                                    c.Start, c.Target, Source));
    EXPECT_TRUE(Source->IsPlaying());
    const float from = AsStored(c.Start);
    EXPECT_NEAR(Level(), GainToDecibels(from + (c.Reached - from) / steps), 1e-4f);
    Game.RunFrames(steps - 2);
    EXPECT_NEAR(Level(), GainToDecibels(from + (c.Reached - from) * (steps - 1) / steps), 1e-4f);
    Game.RunFrames(1);
    EXPECT_EQ(Level(), GainToDecibels(c.Reached));
    // The routine is still alive on the frame that writes the target and returns on the next one.
    // Tests that need the fade gone, and not just its last level, have to wait that extra frame.
    EXPECT_TRUE(Running(handle));
    Game.RunFrames(1);
    EXPECT_FALSE(Running(handle));
    EXPECT_EQ(Level(), GainToDecibels(c.Reached));
  }
}

TEST_F(FadeMixerGroupTest, AFadeOutSilencesTheGroupOnlyWhenItStopsASource) {
  ASSERT_TRUE(Mixer.SetFloat("Level", -6.0f));
  Source->Play();
  Start(FadeMixerGroup::StartFade(Game.GetTime(), Mixer, "Level", 0.5f, 0.25f));
  // Step 1 of 30 written out: 29 parts of the start and one part of the target. A level of -6 dB
  // is a gain of about 0.501, so the result is near 0.493.
  EXPECT_NEAR(Level(),
              GainToDecibels(AsStored(DecibelsToGain(-6.0f)) * 29.0f / 30.0f + 0.25f / 30.0f),
              1e-4f);
  Game.RunFrames(40);
  EXPECT_EQ(Level(), GainToDecibels(0.25f));
  EXPECT_TRUE(Source->IsPlaying());

  Start(FadeMixerGroup::StartFadeOut(Game.GetTime(), Mixer, "Level", 0.5f, 0.0f, Source));
  // Step 1 came with the start, so 29 frames bring step 30, the minimum gain to which a target of
  // 0 is clamped. The source stops, and the level goes to minus infinity, one frame later.
  Game.RunFrames(29);
  EXPECT_EQ(Level(), GainToDecibels(FadeMixerGroup::kMinimumVolume));
  EXPECT_TRUE(Source->IsPlaying());
  Game.RunFrames(1);
  EXPECT_FALSE(Source->IsPlaying());
  EXPECT_EQ(Level(), kSilence);
}

TEST_F(FadeMixerGroupTest, AParameterNoGroupExposesIsReported) {
  Start(FadeMixerGroup::StartFade(Game.GetTime(), Mixer, "Nothing", 0.5f, 1.0f));
  EXPECT_TRUE(Log.Contains(engine::LogLevel::Warning, "no parameter 'Nothing'"));
  Game.RunFrames(31);
  EXPECT_EQ(Level(), 0.0f);
}

// ---------------------------------------------------------------------------------------------
// The bank and the content pack's sounds

TEST(AudioBankTest, HasItsSeventyThreeFieldsInOrderWithVolumesOfOne) {
  // The order is part of the check. The mixed spellings of the prefixes have to match the fields
  // exactly, since the field names are also the keys of the bank's document.
  const char* const expected[] = {
      "Music_Mission_Loop",
      "Music_Suspension_Loop",
      "Music_LastLevel_Loop",
      "Music_FastLevel_Loop",
      "Music_Nobleman_Back",
      "Music_FinalResult_Back",
      "Music_Mission_Volume",
      "SFX_BackButton",
      "SFX_NextDay",
      "SFX_Office_MainButton",
      "SFX_Newspaper_SwitchButton",
      "SFX_Newspaper_OpenNewspaper",
      "SFX_Map_CountrySelect",
      "SFX_Map_CountryUnselect",
      "SFX_Task_TaskCompleteFail",
      "SFX_Task_TaskCompleteSuccess",
      "SFX_OpenAmbassadorWindow",
      "SFX_CloseAmbassadorWindow",
      "SFX_OpenInventoryWindow",
      "SFX_CloseInventoryWindow",
      "SFX_OpenConsultant",
      "SFX_CloseConsultant",
      "Consultant_Music_Loop",
      "Music_Consultant_Volume",
      "SFX_ResourceAddToOfferBox",
      "SFX_ResourceRemoveFromOfferBox",
      "SFX_ThinkingCompleteSFX",
      "SFX_SendOffer",
      "SFX_AcceptDealButton",
      "SFX_NegotiationDealButton",
      "SFX_RejectDealButton",
      "Music_IRStat_BackMusic",
      "SFX_IRStat_Intro",
      "SFX_IRStat_ShowItem",
      "SFX_IRStat_Whoosh",
      "SFX_IRStat_ShowConfirmButton",
      "Music_Calender_Back",
      "SFX_Calender_ShowIndicator",
      "SFX_Calender_IndicatorMove",
      "SFX_Calender_IndicatorOnTarget",
      "Sfx_ResourceTransfer_DealerToIran_Start",
      "Sfx_ResourceTransfer_DealerToIran_End",
      "Sfx_ResourceTransfer_IranToDealer_Start",
      "Sfx_ResourceTransfer_IranToDealer_End",
      "Sfx_ResourceTransfer_SkipButton",
      "Music_ResultScreen_Intro",
      "Sfx_ResultScreen_ShowIcon",
      "Sfx_ResultScreen_ShowText",
      "Sfx_ResultScreen_ShowProgressBack",
      "Sfx_ResultScreen_ShowFillProgressBar",
      "Sfx_ResultScreen_PlayWhoosh",
      "Sfx_ResultScreen_ShowConfirmBtn",
      "Sfx_ResultScreen_PlayStar_01",
      "Sfx_ResultScreen_PlayStar_02",
      "Sfx_ResultScreen_PlayStar_03",
      "Sfx_ResultScreen_PlayStar_04",
      "Sfx_ResultScreen_PlayStar_05",
      "Sfx_TypeWritter",
      "Sfx_ConfirmButtonClick",
      "Sv_BasePrice_Info",
      "Music_NarrativeBox_Back",
      "Music_NarrativeBox_Volume",
      "Sfx_NarrativeBox_SkipTyping",
      "Sfx_NarrativeBox_NextType",
      "Sfx_Congress_AnswerClick",
      "Sfx_Congress_PositiveVoteCount",
      "Sfx_Congress_NegativeVoteCount",
      "Sfx_Congress_NegativeVoteCountOnFail",
      "Sfx_Congress_AbstentionVoteCount",
      "Sfx_Congress_ApproveSfx",
      "Sfx_Congress_DisapproveSfx",
      "Sfx_Congress_Answer",
      "Music_SpecialInterview",
  };
  const auto& fields = engine::TypeInfoOf<AudioBankSO>().Fields;
  // An ASSERT, because the loop below indexes the expected names by position in the fields and
  // would run past their end if there were more fields.
  ASSERT_EQ(fields.size(), std::size(expected));
  for (size_t i = 0; i < fields.size(); ++i) EXPECT_EQ(fields[i].Name, expected[i]) << i;

  const AudioBankSO bank;
  const engine::Json written = engine::WriteFields(engine::TypeInfoOf<AudioBankSO>(), &bank);
  int volumes = 0;
  for (const auto& [name, value] : written.items()) {
    if (name.ends_with("_Volume")) {
      ++volumes;
      EXPECT_EQ(value, 1.0) << name;
    } else {
      EXPECT_TRUE(value.is_null()) << name;
    }
  }
  // Three volumes among 73 fields leave the 70 clips that the content test counts.
  EXPECT_EQ(volumes, 3);
}

TEST(AudioBankTest, ABankWithoutAClipOrWithAVolumeAbove1IsAContentFault) {
  engine::Engine game;
  engine::RegisterEngineTypes(game.Types());
  RegisterAudioTypes(game.Types());
  // The bank is built from the reflected fields, so a field added later gets a clip here too, and
  // the only faults are the two made below.
  engine::Json bank = {{"type", "AudioBankSO"}, {"id", "audio.bank"}};
  engine::Json clips = engine::Json::array();
  for (const engine::FieldInfo& field : engine::TypeInfoOf<AudioBankSO>().Fields) {
    // Volumes left out are not reported as faults; the count of two below depends on it.
    if (field.Name.ends_with("_Volume")) continue;
    clips.push_back({{"type", "AudioClip"}, {"id", "clip." + field.Name}, {"Length", 1.0}});
    bank[field.Name] = "clip." + field.Name;
  }
  bank.erase("SFX_NextDay");
  bank["Music_Consultant_Volume"] = 1.5;
  clips.push_back(bank);
  // Loading has to throw once with both faults instead of stopping at the first. They are expected
  // in field order: SFX_NextDay comes before Music_Consultant_Volume in the bank.
  try {
    game.Assets().LoadDocument("audio/bank.json", {{"assets", clips}});
    FAIL() << "the bank loaded";
  } catch (const engine::ContentLoadError& error) {
    std::vector<std::string> faults;
    for (const engine::ContentError& fault : error.Errors()) faults.push_back(fault.ToString());
    ASSERT_EQ(faults.size(), 2u) << error.what();
    EXPECT_NE(faults[0].find("SFX_NextDay: names no audio clip"), std::string::npos) << faults[0];
    EXPECT_NE(faults[1].find("Music_Consultant_Volume: a volume"), std::string::npos) << faults[1];
  }
}

engine::Json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  EXPECT_TRUE(in) << file;
  std::stringstream text;
  text << in.rdbuf();
  return engine::Json::parse(text.str());
}

struct Recipe {
  double Length = 0.0;
  int SampleRate = 0;
};

// The synthesiser's recipes by clip name, read as the bake reads them.
std::map<std::string, Recipe> Recipes(const std::filesystem::path& audioFolder) {
  const engine::Json recipes = ReadJson(audioFolder / "synth.json");
  // A clip without its own rate takes the file's, and a file without one takes 24000. Name and
  // Length have no such fallback, so they are read with at().
  const int rate = recipes.value("SampleRate", 24000);
  std::map<std::string, Recipe> out;
  for (const engine::Json& clip : recipes.at("Clips"))
    out[clip.at("Name").get<std::string>()] = {clip.at("Length").get<double>(),
                                               clip.value("SampleRate", rate)};
  return out;
}

class AudioContentTest : public testing::Test {
 protected:
  AudioContentTest() {
    engine::RegisterEngineTypes(Game.Types());
    RegisterAudioTypes(Game.Types());
    // The clips are loaded first because the bank names them by id.
    Game.Assets().LoadDocument("audio/clips.json", ReadJson(Folder / "clips.json"));
    Game.Assets().LoadDocument("audio/bank.json", ReadJson(Folder / "bank.json"));
    Bank = Game.Assets().Find<AudioBankSO>("audio.bank");
  }
  // Every clip field of the bank with its clip.
  std::vector<std::pair<std::string, const AudioClip*>> BankClips() {
    std::vector<std::pair<std::string, const AudioClip*>> out;
    // A clip field is written as the clip's id, or as null when unset. An unset one stays in the
    // list as nullptr, so the test can report which field it is.
    const engine::Json written = engine::WriteFields(engine::TypeInfoOf<AudioBankSO>(), Bank);
    for (const auto& [name, value] : written.items())
      if (!name.ends_with("_Volume"))
        out.emplace_back(name, value.is_string()
                                   ? Game.Assets().Find<AudioClip>(value.get<std::string>())
                                   : nullptr);
    return out;
  }

  const std::filesystem::path Folder = std::filesystem::path(TOLVARIS_SOURCE_ASSETS) / "audio";
  engine::Engine Game;
  const AudioBankSO* Bank = nullptr;
};

TEST_F(AudioContentTest, EveryClipIsSynthesisedWithItsAuthoredLength) {
  ASSERT_NE(Bank, nullptr);
  const std::map<std::string, Recipe> recipes = Recipes(Folder);
  const auto bankClips = BankClips();
  ASSERT_EQ(bankClips.size(), 70u);
  for (const auto& [field, clip] : bankClips) {
    SCOPED_TRACE(field);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Id(), "audio." + field);
  }
  // Clips outside the bank (the consultant's voice comments) are synthesised the same way.
  std::set<std::string> used;
  for (const AudioClip* clip : Game.Assets().FindAll<AudioClip>()) {
    SCOPED_TRACE(clip->Id());
    // For example, audio.SFX_NextDay becomes SFX_NextDay, the name shared by the recipe and the
    // WAV file.
    std::string name = clip->Id().substr(std::string("audio.").size());
    EXPECT_EQ(clip->File, "audio/" + name + ".wav");
    auto recipe = recipes.find(name);
    ASSERT_NE(recipe, recipes.end());
    used.insert(name);
    // The clip's length is what routines wait for: it is the synthesised length itself.
    EXPECT_EQ(clip->Length, static_cast<float>(recipe->second.Length));
    // Length times rate must be a whole number of frames, or the baked file could not last exactly
    // as long as the clip states: 0.5 seconds at 24000 is 12000 frames. The tolerance allows for
    // rounding in the product.
    const double frames = recipe->second.Length * recipe->second.SampleRate;
    EXPECT_NEAR(frames, std::round(frames), 1e-6);
  }
  // Each name in this set was found among the recipes, so equal sizes mean that the two sets of
  // names are the same.
  EXPECT_EQ(used.size(), recipes.size()) << "a recipe no clip plays";
  EXPECT_EQ(Bank->Music_Mission_Volume, 1.0f);
}

// Frames of a mono 16-bit PCM WAV as the bake writes it; -1 when it is not one.
int64_t WavFrames(const std::filesystem::path& file, int& rate) {
  std::ifstream in(file, std::ios::binary);
  // Expects the plain 44-byte layout with the fmt chunk at byte 12 and the data chunk at byte 36.
  // A file with another chunk in between gives -1, as does one shorter than the header.
  char header[44] = {};
  if (!in.read(header, sizeof header)) return -1;
  auto u32 = [&](int at) {
    uint32_t v = 0;
    // WAV stores numbers with the lowest byte first, so the bytes are taken from the highest down.
    // The cast to unsigned char keeps a byte of 128 or more from being sign-extended into the bits
    // above it.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(header[at + i]);
    return v;
  };
  // Byte 22 holds the channel count and byte 34 the bits per sample. On a mismatch the caller's
  // rate is left as it was.
  if (std::string(header, 4) != "RIFF" || std::string(header + 8, 8) != "WAVEfmt " ||
      std::string(header + 36, 4) != "data" || header[22] != 1 || header[34] != 16)
    return -1;
  rate = static_cast<int>(u32(24));
  // Byte 40 holds the size of the sample data, and one mono 16-bit frame takes 2 bytes: 48000
  // bytes are 24000 frames, one second at a rate of 24000.
  return static_cast<int64_t>(u32(40) / 2);
}

TEST_F(AudioContentTest, TheBakedSoundsHaveTheLengthsTheClipsState) {
  const std::filesystem::path baked = std::filesystem::path(TOLVARIS_BAKED_DIR) / "audio";
  if (!std::filesystem::is_directory(baked)) GTEST_SKIP() << "the sounds are not baked: " << baked;
  const std::map<std::string, Recipe> recipes = Recipes(Folder);
  for (const AudioClip* clip : Game.Assets().FindAll<AudioClip>()) {
    SCOPED_TRACE(clip->Id());
    // The clip's path already begins with audio/, so the root passed is the parent of the audio
    // folder.
    std::optional<std::filesystem::path> file =
        engine::ResolveAudioFile(Folder.parent_path(), clip->File);
    ASSERT_TRUE(file.has_value()) << clip->File;
    int rate = 0;
    const int64_t frames = WavFrames(*file, rate);
    EXPECT_EQ(rate, recipes.at(clip->Id().substr(std::string("audio.").size())).SampleRate);
    // Length is a float, so the product can lie slightly off a whole number: 0.1f * 24000 is about
    // 2400.00004, which rounds to 2400.
    EXPECT_EQ(frames, std::llround(static_cast<double>(clip->Length) * rate));
  }
}

TEST_F(AudioContentTest, TheGameSceneWiresTheControllerToItsSourcesAndTheBank) {
  const engine::Json scene =
      ReadJson(std::filesystem::path(TOLVARIS_SOURCE_ASSETS) / "scenes" / "Game.scene.json");
  // Only the Audio object is taken from the scene, so component types used by other objects need
  // not be registered in this engine.
  engine::Json audio;
  for (const engine::Json& object : scene.at("objects"))
    if (object.value("name", "") == "Audio") audio = engine::Json::array({object});
  ASSERT_FALSE(audio.empty()) << "the game scene has no Audio object";
  Game.GetScene().InstantiateDescription(audio, nullptr, "Game.scene.json");
  Game.RunFrames(1);
  auto* controller = Game.GetScene().FindObjectOfType<AudioController>();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->AudioBank, Bank);
  const std::pair<const engine::Ref<AudioSource>*, const char*> players[] = {
      {&controller->FXPlayer, "FX"},
      {&controller->MusicPlayer, "Music"},
      {&controller->VocalPlayer, "Vocal"}};
  // The three players must be different sources: if two shared one, starting a voice line could
  // replace the clip of the music.
  std::set<const AudioSource*> distinct;
  for (const auto& [player, group] : players) {
    ASSERT_TRUE(*player) << group;
    EXPECT_EQ((*player)->OutputGroup, group);
    distinct.insert(player->Get());
  }
  EXPECT_EQ(distinct.size(), 3u);
  // The controller plays the pack's mission music.
  controller->PlayMusicMissionLoop(true);
  EXPECT_EQ(controller->MusicPlayer->Clip, Bank->Music_Mission_Loop);
  EXPECT_TRUE(controller->MusicIsPlaying());
}

}  // namespace
