#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

#include "engine/Audio.h"
#include "engine/AudioClip.h"
#include "support/GameFixture.h"
#include "tools/voice/VoiceBake.h"

namespace {

using engine::AudioClip;
using engine::AudioSystem;

std::unique_ptr<AudioClip> Clip(const std::string& file, float length) {
  auto clip = std::make_unique<AudioClip>();
  clip->File = file;
  clip->Length = length;
  return clip;
}

// Voices are written without a length: the load reads it from the baked file, as long as the
// mixer plays it, and leaves authored lengths and clips without a readable file alone.
TEST(ClipTimingTest, AClipWithoutALengthIsTimedFromItsFile) {
  testing_support::TempFolder pack;
  std::filesystem::create_directories(pack.Path() / "audio");
  // 22050 Hz, as espeak-ng speaks: 11025 frames become 24000 at the mixer's rate.
  voice::WriteWav(pack.Path() / "audio/half.wav",
                  voice::Sound{std::vector<float>(11025, 0.25f), 22050});
  voice::WriteWav(pack.Path() / "audio/exact.wav",
                  voice::Sound{std::vector<float>(72000, 0.25f), AudioSystem::kSampleRate});
  { std::ofstream(pack.Path() / "audio/broken.wav") << "not a sound"; }
  struct Case {
    const char* File;
    float Authored;
    float Expected;
  };
  const Case cases[] = {
      {"audio/half.wav", 0.0f, 0.5f},
      {"audio/exact.wav", 0.0f, 1.5f},
      {"audio/exact.wav", 4.0f, 4.0f},  // an authored length is the author's
      {"audio/absent.wav", 0.0f, 0.0f},
      {"audio/broken.wav", 0.0f, 0.0f},
      {"", 0.0f, 0.0f},
  };
  std::vector<std::unique_ptr<AudioClip>> clips;
  std::vector<AudioClip*> list;
  for (const Case& c : cases) {
    clips.push_back(Clip(c.File, c.Authored));
    list.push_back(clips.back().get());
  }
  list.push_back(nullptr);
  EXPECT_EQ(engine::TimeClipsFromFiles(list, pack.Path()), 2);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].File);
    EXPECT_FLOAT_EQ(clips[i]->Length, cases[i].Expected);
  }
}

}  // namespace
