/*
 * Checks how long a subtitle line stays up and how it goes back to its pool. The fixture builds a
 * scene with a game instance, a pool on an inactive screen and one active line listed in that
 * pool. The tests then step frames and watch the line move from Subtitles to InActiveSubtitles.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/GameInstance.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "ui/SubtitleText.h"

namespace {

// Stands in for the narrative box screen's ticker lists.
class TestSubtitlePool : public engine::Component, public ISubtitlePool {
  TOLVARIS_COMPONENT(TestSubtitlePool)
 public:
  template <class B>
  static void Reflect(B&) {}
  std::vector<engine::GameObject*> Subtitles;
  std::vector<engine::GameObject*> InActiveSubtitles;
  void AddToInActiveSubtitles(engine::GameObject& subtitle) override {
    InActiveSubtitles.push_back(&subtitle);
  }
  void RemoveFromSubtitles(engine::GameObject& subtitle) override {
    // Erasing a line that is not in the list does nothing.
    std::erase(Subtitles, &subtitle);
  }
};

class SubtitleTextTest : public testing::Test {
 protected:
  SubtitleTextTest() {
    engine::Scene& scene = Game.GetScene();
    scene.CreateObject("Game").AddComponent<GameInstance>();
    engine::GameObject& screen = scene.CreateObject("NarrativeBox");
    Pool = screen.AddComponent<TestSubtitlePool>();
    screen.SetActive(false);  // the screen may be hidden: it is still found
    Line = &scene.CreateObject("Ticker");
    Subtitle = Line->AddComponent<SubtitleText>();
    Pool->Subtitles.push_back(Line);
  }

  engine::Engine Game;
  TestSubtitlePool* Pool = nullptr;
  engine::GameObject* Line = nullptr;
  SubtitleText* Subtitle = nullptr;
};

// Converts seconds to frames at 60 a second: a lifetime of 20 gives 1200.
constexpr int kLifetimeFrames = static_cast<int>(SubtitleText::kLifetime * 60);

TEST_F(SubtitleTextTest, ReturnsToThePoolTwentySecondsAfterShowing) {
  Game.RunFrames(kLifetimeFrames - 60);
  EXPECT_TRUE(Line->ActiveSelf());
  EXPECT_TRUE(Pool->InActiveSubtitles.empty());
  // With 1200 frames the first check falls at 1140 and this one at 1202, two frames past the end.
  Game.RunFrames(62);
  EXPECT_FALSE(Line->ActiveSelf());
  EXPECT_EQ(Pool->InActiveSubtitles, std::vector<engine::GameObject*>{Line});
  EXPECT_TRUE(Pool->Subtitles.empty());
  EXPECT_FALSE(Subtitle->ContentSizeFitting);
}

TEST_F(SubtitleTextTest, ShowingAgainStartsTheLifetimeAgain) {
  Game.RunFrames(kLifetimeFrames / 2);
  Line->SetActive(false);  // the hidden line's wait ends with it
  Line->SetActive(true);
  // By the next check 600 + 1140 = 1740 frames have passed since the first showing. A wait left
  // over from then would have ended at 1200 and hidden the line.
  Game.RunFrames(kLifetimeFrames - 60);
  EXPECT_TRUE(Line->ActiveSelf());
  Game.RunFrames(62);
  EXPECT_FALSE(Line->ActiveSelf());
  EXPECT_EQ(Pool->InActiveSubtitles.size(), 1u) << "returned once";
}

TEST_F(SubtitleTextTest, WithoutAPoolTheLineStillHidesAndSaysSo) {
  engine::CaptureLogSink log;
  // The frame run after this lets the destruction take effect before the line looks for a pool.
  // Pool must not be used from here on.
  Pool->GetScene().Destroy(Pool->GetGameObject());
  Game.RunFrames(1);
  Subtitle->DisableMe();
  EXPECT_FALSE(Line->ActiveSelf());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Ticker: no subtitle pool to return to"));
}

}  // namespace
