// The pack's voices: the clips the game loads and the lines the build speaks agree, and every
// baked voice is timed from its file when the pack loads, since scenes wait for it.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "content/GamePack.h"
#include "content/GameTypes.h"
#include "engine/Audio.h"
#include "engine/AudioClip.h"
#include "engine/Engine.h"
#include "engine/Reflection.h"
#include "engine/audio/WavLayout.h"
#include "support/GameFixture.h"

namespace {

// Both JSON files are compared first, without the engine; then the pack is loaded and each clip is
// looked up as a real asset.
TEST(VoiceContentTest, EveryVoiceClipIsSpokenByTheBakeAndTimedFromItsFile) {
  const std::filesystem::path audio = testing_support::SourceAssets() / "audio";
  const engine::Json clips = engine::ParseJsonFile(audio / "voices.json");
  const engine::Json lines = engine::ParseJsonFile(audio / "voice_lines.json");
  // Keyed by line id, so two lines with the same Id collapse into one entry and the size check
  // below notices the shortfall.
  std::map<std::string, std::string> spoken;
  for (const engine::Json& line : lines.at("Lines"))
    spoken[line.at("Id").get<std::string>()] = line.at("Text").get<std::string>();
  // With equal counts, a clip missing from the lines fails its own lookup in the loop.
  ASSERT_EQ(clips.at("assets").size(), spoken.size());

  engine::Engine game;
  RegisterGameTypes(game.Types());
  LoadGamePack(game, testing_support::SourceAssets());
  const std::filesystem::path baked = std::filesystem::path(TOLVARIS_BAKED_DIR) / "audio" / "voice";
  // The marker file decides how far the loop goes: without it the checks of ids, paths and assets
  // still run, and those that open a wav are skipped.
  const bool bBaked = std::filesystem::exists(baked / ".synthesised");
  for (const engine::Json& item : clips.at("assets")) {
    const std::string id = item.at("id").get<std::string>();
    SCOPED_TRACE(id);
    EXPECT_TRUE(id.starts_with("voice."));
    EXPECT_TRUE(spoken.contains(id)) << "no line speaks this clip";
    EXPECT_FALSE(item.contains("Length")) << "a voice is timed from its file";
    const auto* clip = game.Assets().Find<engine::AudioClip>(id);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->File, "audio/voice/" + id + ".wav");
    if (!bBaked) continue;
    engine::audio_backend::WavLayout layout;
    std::string error;
    ASSERT_TRUE(engine::audio_backend::ReadWavLayout(baked / (id + ".wav"), layout, error))
        << error;
    EXPECT_EQ(layout.Rate, engine::AudioSystem::kSampleRate);
    EXPECT_EQ(layout.Channels, 1);
    // The cast makes this a float division: 36000 frames at 24000 per second give 1.5 s.
    EXPECT_FLOAT_EQ(clip->Length, static_cast<float>(layout.Frames) / layout.Rate);
    EXPECT_GT(clip->Length, 0.3f);
    EXPECT_LT(clip->Length, 30.0f);
  }
}

}  // namespace
