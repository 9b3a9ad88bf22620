// The shipped trade posts: a row for every grade of the shipped consultant, and every post fits
// the scene's post panel.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/TextRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphics.h"
#include "events/TwitterManager.h"
#include "support/GameFixture.h"
#include "trade/ConsultantDealHelperSO.h"
#include "trade/TradeTwittesSO.h"

namespace {

using namespace testing_support;

class TradeTweetsPackTest : public ::testing::Test {
 protected:
  const TradeTwittesSO& Tweets() {
    const auto* tweets = Game.GetEngine().Assets().Find<TradeTwittesSO>("trade.tweets");
    EXPECT_NE(tweets, nullptr);
    return *tweets;
  }
  GameFixture Game;
};

// Rows and grades are paired by index alone, so a grade added to or moved in the consultant needs
// the same change in the general rows.
TEST_F(TradeTweetsPackTest, TheGeneralRowsStartAtTheConsultantsGrades) {
  const auto* consultant =
      Game.GetEngine().Assets().Find<ConsultantDealHelperSO>("trade.consultant");
  ASSERT_NE(consultant, nullptr);
  const std::vector<TradeTwitte>& rows = Tweets().TradeTwittes;
  // Equal sizes are required before the loop, which uses one index for both lists.
  ASSERT_EQ(rows.size(), consultant->Status.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(QualityName(consultant->Status[i].Mode));
    EXPECT_EQ(rows[i].AVValue, consultant->Status[i].Value);
  }
}

TEST_F(TradeTweetsPackTest, EveryPostFitsThePanel) {
  // Gathers the general posts and those of the exceptions, so both kinds are measured. The
  // pointers lead into the loaded asset.
  std::vector<const TwitteData*> posts;
  for (const TradeTwitte& row : Tweets().TradeTwittes)
    for (const TwitteData& post : row.Twiites) posts.push_back(&post);
  for (const ExceptionTwitte& exception : Tweets().ExceptionTradeTwittes)
    for (const TradeTwitte& row : exception.TradeTwittes)
      for (const TwitteData& post : row.Twiites) posts.push_back(&post);
  ASSERT_FALSE(posts.empty());

  engine::Scene& scene = Game.GetEngine().GetScene();
  engine::TextService& fonts = Game.GetEngine().Service<engine::TextService>();
  TwitterManager& manager = *Game.Locator->GetTwitterManager();
  // Measured in canvas units: what fits there fits at every window size.
  auto fits = [&](const char* path) {
    const auto& label = *scene.FindByPath(std::string("Canvas/Trade Tweet/Panel/") + path)
                             ->GetComponent<engine::UIText>();
    engine::CanvasPlacement placed;
    // A label that can't be placed counts as not fitting.
    if (!engine::PlaceOnCanvas(*label.Transform(), placed)) return false;
    // Fractions are cut off, so a width of 199.8 is tested as 199, on the strict side.
    auto width = static_cast<int>(placed.Width), height = static_cast<int>(placed.Height);
    engine::TextRenderer& renderer = label.Bold ? fonts.Bold() : fonts.Regular();
    engine::TextStyle style = label.Style();
    // Uses the label's own fitted size, so a post fails only if it overflows even after fitting.
    style.Size = label.FittedSize(renderer, 1.0f, width, height);
    // Without wrapping the limit is 0, and the width check below then catches a line that is too
    // long.
    engine::TextLayout layout = renderer.Layout(label.Text, style, label.Wrap ? width : 0);
    return layout.Width <= width && layout.Height <= height;
  };
  for (const TwitteData* post : posts) {
    SCOPED_TRACE(post->TwitteText);
    manager.RequestTwitte(*post);
    // The frame runs between the request and the measuring, so that the labels hold this post's
    // text.
    Game.Frames(1);
    EXPECT_TRUE(fits("Header/Names/Writer"));
    EXPECT_TRUE(fits("Header/Names/Title"));
    EXPECT_TRUE(fits("Text"));
  }
}

}  // namespace
