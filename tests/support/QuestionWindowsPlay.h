#pragma once

// Plays the nobleman's and the information agent's window cycle through the screen's windows,
// as a player taps them, for the scenes' tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/QuestionWindowsUI.h"
#include "support/GameFixture.h"

namespace testing_support {

struct QuestionWindowsPlay {
  GameFixture& Game;
  std::string Root;  // "Canvas/Nobleman" or "Canvas/Information Agent"

  std::string Path(const std::string& child) const { return Root + "/" + child; }
  bool Showing(const std::string& window) { return Game.ShowingPath(Path(window)); }
  // Each step waits for the next window: the reverse animation runs first.
  bool TapQuestion() {
    return Game.Tap(Path("Question Window")) &&
           Game.WaitFor([&] { return Showing("Options Window"); }, 3);
  }
  bool Answer(int k) {
    return Game.Tap(Path("Options Window/Item0" + std::to_string(k) + "Button")) &&
           Game.WaitFor([&] { return Showing("Long Answer Window"); }, 3);
  }
  bool TapLongAnswer() {
    return Game.Tap(Path("Long Answer Window")) &&
           Game.WaitFor([&] { return Showing("Question Window") || Showing("Result Window"); }, 3);
  }
  // One question after the other with these options (1 to 4); ends on the result window.
  bool AnswerEach(const std::vector<int>& options) {
    for (int k : options)
      if (!TapQuestion() || !Answer(k) || !TapLongAnswer()) return false;
    return Showing("Result Window");
  }

  // Every step takes one tap: a second tap while a window closes neither counts an answer twice
  // nor skips a question. The scene shows a first question whose first two answers are worth 1
  // and 0.5, and a second question.
  void ExpectOneTapPerStep(QuestionWindowsUI& screen) {
    ASSERT_TRUE(Game.WaitFor([&] { return Showing("Question Window"); }, 3));
    ASSERT_TRUE(Game.Tap(Path("Question Window")));
    Game.Frames(3);
    ASSERT_TRUE(Game.Tap(Path("Question Window"))) << "still closing";
    ASSERT_TRUE(Game.WaitFor([&] { return Showing("Options Window"); }, 3));
    EXPECT_EQ(screen.QuestionIndex, 0);

    ASSERT_TRUE(Game.Tap(Path("Options Window/Item01Button")));
    Game.Frames(3);
    ASSERT_TRUE(Game.Tap(Path("Options Window/Item02Button"))) << "still closing";
    ASSERT_TRUE(Game.WaitFor([&] { return Showing("Long Answer Window"); }, 3));
    EXPECT_FLOAT_EQ(screen.AnswerValues, 1.0f);
    EXPECT_EQ(screen.LastAnswerIndex, 0);

    ASSERT_TRUE(Game.Tap(Path("Long Answer Window")));
    Game.Frames(3);
    ASSERT_TRUE(Game.Tap(Path("Long Answer Window"))) << "still closing";
    ASSERT_TRUE(Game.WaitFor([&] { return Showing("Question Window"); }, 3));
    Game.Frames(120);
    EXPECT_EQ(screen.QuestionIndex, 1);
    EXPECT_EQ(screen.Step, QuestionStep::Question);
    EXPECT_TRUE(Showing("Question Window"));
    EXPECT_FLOAT_EQ(screen.AnswerValues, 1.0f);
  }
};

}  // namespace testing_support
