#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/EngineTypes.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/SpriteAtlas.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UIGraphics.h"
#include "support/GameFixture.h"

namespace {

using namespace engine;
using testing_support::TempFolder;

// A bake of tiny pages: atlas "art" with a shared page (a red sprite) and a green sprite on a
// page of its own, and atlas "more" with a blue sprite. One image fills the headless screen.
class AtlasPageTest : public ::testing::Test {
 protected:
  AtlasPageTest() {
    SavePng(Image(4, 4, 0xFFFF0000u), Folder.Path() / "art.png");
    SavePng(Image(6, 6, 0xFF00FF00u), Folder.Path() / "art.green.png");
    SavePng(Image(4, 4, 0xFF0000FFu), Folder.Path() / "more.png");
    std::ofstream(Folder.Path() / "art.json") << R"({"pages": [
        {"image": "art.png", "width": 4, "height": 4},
        {"image": "art.green.png", "width": 6, "height": 6}],
      "sprites": {"red": {"x": 0, "y": 0, "w": 4, "h": 4},
                  "green": {"page": 1, "x": 0, "y": 0, "w": 6, "h": 6}}})";
    std::ofstream(Folder.Path() / "more.json") << R"({"image": "more.png", "width": 4, "height": 4,
               "sprites": {"blue": {"x": 0, "y": 0, "w": 4, "h": 4}}})";

    EngineConfig config;
    config.ScreenWidth = 64;
    config.ScreenHeight = 36;
    Game = std::make_unique<Engine>(std::move(config));
    RegisterEngineTypes(Game->Types());
    Library().SetFolder(Folder.Path());
    Json canvas = Json::parse(R"({"name": "Canvas", "components": [{"type": "Canvas"},
        {"type": "RectTransform"}], "children": [{"name": "Picture", "components": [
        {"type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 1]},
        {"type": "UIImage", "Sprite": "art/red"}]}]})");
    Game->GetScene().InstantiateDescription(canvas, nullptr, "test canvas");
    Game->Step();
  }

  SpriteLibrary& Library() { return Game->Service<SpriteLibrary>(); }
  const AtlasPage& PageOf(const char* sprite) { return *Library().Find(sprite)->Page; }
  // How often each page was decoded, by file name.
  std::map<std::string, int> Decodes() {
    std::map<std::string, int> counts;
    for (const AtlasPage* page : Library().Pages())
      counts[page->File().filename().string()] = page->DecodeCount();
    return counts;
  }
  void Show(const char* sprite) {
    Game->GetScene().FindByPath("Canvas/Picture")->GetComponent<UIImage>()->SetSprite(sprite);
  }
  uint32_t Centre() { return Game->Service<RenderSystem>().RenderFrame().At(32, 18) & 0xFFFFFF; }

  TempFolder Folder;
  std::unique_ptr<Engine> Game;
};

TEST_F(AtlasPageTest, APageIsDecodedOnlyAtTheFirstDrawOfOneOfItsSprites) {
  // Headless frames that draw nothing read no page, not even a manifest.
  Game->RunFrames(3);
  EXPECT_FALSE(Library().IsLoaded());

  EXPECT_EQ(Centre(), 0xFF0000u);
  using Counts = std::map<std::string, int>;
  EXPECT_EQ(Decodes(), (Counts{{"art.png", 1}, {"art.green.png", 0}, {"more.png", 0}}));

  // A page of the same atlas is a page of its own: drawn only now, decoded only now.
  Show("art/green");
  EXPECT_EQ(Centre(), 0x00FF00u);
  EXPECT_EQ(Decodes(), (Counts{{"art.png", 1}, {"art.green.png", 1}, {"more.png", 0}}));
}

TEST_F(AtlasPageTest, ADrawnPageIsHeldByItsTextureAloneAndLaterFramesNeedNoCopy) {
  EXPECT_EQ(Centre(), 0xFF0000u);
  EXPECT_FALSE(PageOf("art/red").IsDecoded()) << "the decoded copy outlived its upload";

  // Later frames and a screenshot draw from the texture: nothing is decoded again.
  Show("more/blue");
  EXPECT_EQ(Centre(), 0x0000FFu);
  Show("art/red");
  EXPECT_EQ(Centre(), 0xFF0000u);
  std::filesystem::path shot = Folder.Path() / "shot.png";
  Game->Service<RenderSystem>().RequestScreenshot(shot);
  Game->Step();
  EXPECT_EQ(LoadPng(shot).At(32, 18), 0xFFFF0000u);
  EXPECT_EQ(PageOf("art/red").DecodeCount(), 1);
  EXPECT_EQ(PageOf("more/blue").DecodeCount(), 1);
  EXPECT_FALSE(PageOf("art/red").IsDecoded());
  EXPECT_FALSE(PageOf("more/blue").IsDecoded());
}

TEST_F(AtlasPageTest, PagesDecodedAheadAreTakenByTheFirstDrawWithoutDecodingAgain) {
  Library().DecodeAhead();
  Library().WaitForDecodeAhead();
  for (const AtlasPage* page : Library().Pages()) {
    EXPECT_EQ(page->DecodeCount(), 1) << page->File();
    EXPECT_TRUE(page->IsDecoded()) << page->File();
  }
  Show("art/green");
  EXPECT_EQ(Centre(), 0x00FF00u);
  EXPECT_EQ(PageOf("art/green").DecodeCount(), 1);
  EXPECT_FALSE(PageOf("art/green").IsDecoded());
  // A second run decodes nothing more.
  Library().DecodeAhead();
  Library().WaitForDecodeAhead();
  EXPECT_EQ(PageOf("art/green").DecodeCount(), 1);
}

TEST_F(AtlasPageTest, ThreadsAskingForOnePageShareOneDecode) {
  const AtlasPage& page = PageOf("art/green");
  std::vector<std::shared_ptr<const Image>> seen(4);
  {
    std::vector<std::jthread> threads;
    for (auto& pixels : seen) threads.emplace_back([&page, &pixels] { pixels = page.Pixels(); });
  }
  EXPECT_EQ(page.DecodeCount(), 1);
  for (const auto& pixels : seen) EXPECT_EQ(pixels, seen[0]);
}

TEST_F(AtlasPageTest, APageThatCannotBeDecodedIsReportedOnceAndTheRestIsStillDrawn) {
  // A page replaced after the bake by one of another size: only decoding can tell.
  SavePng(Image(2, 2, 0xFFFF0000u), Folder.Path() / "art.png");
  CaptureLogSink log;
  Game->Service<RenderSystem>().RenderFrame();
  Show("more/blue");
  EXPECT_EQ(Centre(), 0x0000FFu);
  Show("art/red");
  Game->Service<RenderSystem>().RenderFrame();
  std::string file = (Folder.Path() / "art.png").string();
  EXPECT_EQ(log.Count(file), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "not the 4x4 its manifest gives"));
}

}  // namespace
