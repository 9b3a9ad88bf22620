// Sharing on the desktop: the frame is captured into the cache folder with its text beside it,
// and the player is told where, in Persian, on a card that goes away by itself or when tapped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShareSheet.h"
#include "support/GameFixture.h"
#include "ui/ShareNotice.h"

namespace {
using testing_support::GameFixture;
using testing_support::ScreenKind;

// A file that cannot be opened gives an empty string instead of an error, so the text searches on
// the result fail as ordinary expectations.
std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ShareNoticeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test name keeps the tests of one run apart. The seed can repeat between runs, so the
    // folder may already hold files from an earlier one and is emptied before use.
    Folder =
        std::filesystem::temp_directory_path() /
        ("tolvaris-share-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(Folder);
    // The cache sits one level below Folder, and is not created here. That leaves room inside
    // Folder to look for files that landed outside the cache, and lets a test put something else
    // at the cache path first.
    Sheet().CacheFolder = Folder / "cache";
    Notice = Game.ScreenOf<ShareNotice>();
    ASSERT_NE(Notice, nullptr);
  }
  void TearDown() override { std::filesystem::remove_all(Folder); }

  engine::ShareSheet& Sheet() { return Game.GetEngine().Service<engine::ShareSheet>(); }
  void Share(const std::string& name = "Tolvaris.png") {
    SharePicture(*Notice, name, "نتیجهٔ من", "این هم کارنامهٔ من در وزارت تجارت خارجی");
  }

  GameFixture Game{ScreenKind::RealScreens};
  std::filesystem::path Folder;
  ShareNotice* Notice = nullptr;
};

TEST_F(ShareNoticeTest, APictureOfTheScreenAndItsTextAreSavedAndThePlayerIsToldWhere) {
  Share();
  EXPECT_FALSE(Game.ShowingPath("Canvas/Share Notice")) << "the card shows only once saved";
  // Nothing is shown straight after the call; the capture and the card need frames to run, so
  // every check on the outcome comes after these two.
  Game.Frames(2);
  const std::filesystem::path image = Folder / "cache" / "Tolvaris.png";
  ASSERT_TRUE(std::filesystem::is_regular_file(image));
  const engine::Image picture = engine::LoadPng(image);
  EXPECT_EQ(picture.Width, Game.GetEngine().GetScreen().Width);
  EXPECT_EQ(picture.Height, Game.GetEngine().GetScreen().Height);
  const std::string text = ReadAll(Folder / "cache" / "Tolvaris.txt");
  EXPECT_NE(text.find("نتیجهٔ من"), std::string::npos);
  EXPECT_NE(text.find("کارنامهٔ من"), std::string::npos);

  ASSERT_TRUE(Game.ShowingPath("Canvas/Share Notice/Card"));
  EXPECT_EQ(Notice->Title->Text, "تصویر برای هم‌رسانی آماده است");
  EXPECT_NE(Notice->Folder->Text.find((Folder / "cache").string()), std::string::npos);
  ASSERT_EQ(Sheet().Shared().size(), 1u);
  EXPECT_TRUE(Sheet().Shared()[0].bSaved);
  // With TOLVARIS_PICTURES_DIR set the card is photographed for docs/screens/.
  if (const char* pictures = std::getenv("TOLVARIS_PICTURES_DIR"); pictures && *pictures) {
    Game.GetEngine().Service<engine::RenderSystem>().RequestScreenshot(
        std::filesystem::path(pictures) / "share-notice.png");
    Game.Frames(1);
  }
}

TEST_F(ShareNoticeTest, TheCardClosesWhenTappedOrAfterItsTime) {
  Share();
  Game.Frames(2);
  ASSERT_TRUE(Game.Tap("Canvas/Share Notice/Card"));
  Game.Frames(1);
  EXPECT_FALSE(Game.ShowingPath("Canvas/Share Notice"));

  Share();
  Game.Frames(2);
  ASSERT_TRUE(Game.ShowingPath("Canvas/Share Notice"));
  // The limit follows the card's own ShowSeconds, with half a second of slack, so a changed
  // duration needs no change here.
  EXPECT_TRUE(Game.WaitFor([&] { return !Game.ShowingPath("Canvas/Share Notice"); },
                           Notice->ShowSeconds + 0.5));
}

TEST_F(ShareNoticeTest, AFolderThatCannotBeMadeIsSaidAndAnOlderPictureIsNotPassedOff) {
  // A file stands where the folder should be.
  std::filesystem::create_directories(Folder);
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the share runs into it.
  std::ofstream(Folder / "cache") << "not a folder";
  Share();
  Game.Frames(2);
  // A failed share is still recorded, with bSaved false, so the size alone does not tell success.
  ASSERT_EQ(Sheet().Shared().size(), 1u);
  EXPECT_FALSE(Sheet().Shared()[0].bSaved);
  EXPECT_EQ(Notice->Title->Text, "تصویر ذخیره نشد");

  // A picture left by an earlier share is removed before the new capture, so a capture that
  // fails cannot answer with the old one.
  std::filesystem::remove(Folder / "cache");
  std::filesystem::create_directories(Folder / "cache");
  std::ofstream(Folder / "cache" / "Tolvaris.png") << "old";
  Share();
  Game.Frames(2);
  // The old content is 3 bytes, so a larger file must be the new capture. Had the old file been
  // removed and nothing written, file_size would throw and the test would fail too.
  EXPECT_GT(std::filesystem::file_size(Folder / "cache" / "Tolvaris.png"), 3u);
}

TEST_F(ShareNoticeTest, ANameFromContentStaysInsideTheCacheFolder) {
  // From Folder/cache one ".." leads to Folder and two lead to its parent, so both places are
  // checked. The picture ends up under Tolvaris.png, not under the last part of the given name.
  Share("../../escaped.png");
  Game.Frames(2);
  EXPECT_FALSE(std::filesystem::exists(Folder / "escaped.png"));
  EXPECT_FALSE(std::filesystem::exists(Folder.parent_path() / "escaped.png"));
  EXPECT_TRUE(std::filesystem::is_regular_file(Folder / "cache" / "Tolvaris.png"));
}
}  // namespace
