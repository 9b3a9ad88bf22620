/*
 * Checks which addresses WebBrowser accepts and how it hands them to the desktop. In a headless
 * engine it launches nothing, so the first test compares its return values, log lines and list of
 * opened addresses. The second test turns Headless off and replaces the opener with a small script
 * that records its arguments, which shows that the address arrives whole and that refused
 * addresses start nothing.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/WebBrowser.h"

namespace {

using engine::WebBrowser;

TEST(WebBrowserTest, OnlyHttpAndHttpsAddressesWithAHostAreOpened) {
  struct Case {
    const char* Address;
    bool Opened;
  };
  // The scheme matches in either letter case, but it must begin at the first character and be
  // followed by a host; a space or line break inside the address also refuses it.
  const std::vector<Case> cases = {
      {"https://example.org/vote", true},
      {"http://example.org", true},
      {"HTTPS://Example.org/Vote?id=7&from=game#top", true},
      {"https://example.org/a;b$(c)`d`", true},  // no shell ever sees it
      {"", false},
      {"example.org/vote", false},
      {"ftp://example.org/vote", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:vote@example.org", false},
      {"https://", false},
      {"https:///path", false},
      {"https://example.org/vote now", false},
      {"https://example.org/\nvote", false},
      {"-https://example.org", false},
      {" https://example.org", false},
  };
  engine::Engine game;  // headless
  WebBrowser& browser = game.Service<WebBrowser>();
  // Stops here if the engine would launch, so running the cases cannot open a real browser.
  ASSERT_FALSE(browser.Launches());
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Address);
    // A new sink for each case, so a line logged for an earlier address cannot satisfy this one.
    engine::CaptureLogSink log;
    EXPECT_EQ(WebBrowser::IsWebAddress(c.Address), c.Opened);
    EXPECT_EQ(browser.OpenAddress(c.Address), c.Opened);
    if (c.Opened) {
      expected.push_back(c.Address);
      EXPECT_TRUE(log.Contains(engine::LogLevel::Info, c.Address));
    } else {
      EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "not an http or https address"));
    }
  }
  // Accepted addresses are kept in the order they were opened, and refused ones leave no entry.
  EXPECT_EQ(browser.Opened(), expected);
}

// A stand-in for the desktop's opener that writes down the arguments it was given.
class OpenerStandIn {
 public:
  OpenerStandIn() {
    std::random_device seed;
    // The random suffix keeps runs at the same time out of each other's folders.
    Folder = std::filesystem::temp_directory_path() /
             ("tolvaris-opener-" + std::to_string(std::mt19937_64(seed())()));
    std::filesystem::create_directories(Folder);
    Program = Folder / "opener";
    // The script writes the argument count, then each argument on its own line. It fills args.tmp
    // and renames it, so a reader that sees the record finds it complete. The temporary stream
    // closes at the end of this statement, before the script can be run.
    std::ofstream(Program) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \""
                           << (Folder / "args.tmp") << "\"\nmv \"" << (Folder / "args.tmp")
                           << "\" \"" << Record() << "\"\n";
    chmod(Program.c_str(), 0755);
  }
  ~OpenerStandIn() {
    // With an error code the removal reports failure without throwing, which a destructor must not
    // do.
    std::error_code ignored;
    std::filesystem::remove_all(Folder, ignored);
  }
  std::filesystem::path Record() const { return Folder / "args"; }
  // The lines the opener wrote, once it has run (empty after a few seconds without it).
  std::vector<std::string> Arguments() const {
    // Polls at most 500 times for 10 ms, about five seconds, because the opener runs as a separate
    // process.
    for (int wait = 0; wait < 500 && !std::filesystem::exists(Record()); ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(Record());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::filesystem::path Folder;
  std::filesystem::path Program;
};

TEST(WebBrowserTest, InAWindowTheOpenerGetsTheAddressAsItsOneArgumentWithoutAShell) {
  OpenerStandIn opener;
  engine::EngineConfig config;
  config.Headless = false;
  engine::Engine game(std::move(config));
  WebBrowser& browser = game.Service<WebBrowser>();
  ASSERT_TRUE(browser.Launches());
  browser.Opener = opener.Program.string();
  // Characters a shell would act on; here they are only part of the one argument.
  const std::string address = "https://example.org/vote?a=1&b=$(touch${IFS}" +
                              (opener.Folder / "ran").string() + ");c=`id`";
  ASSERT_TRUE(browser.OpenAddress(address));
  // The leading "1" is the script's argument count. Had a shell expanded the address, the text
  // would differ and the touch inside it would have created "ran".
  EXPECT_EQ(opener.Arguments(), (std::vector<std::string>{"1", address}));
  EXPECT_FALSE(std::filesystem::exists(opener.Folder / "ran"));

  // A refused address starts nothing; an opener that cannot be found is a warning.
  std::filesystem::remove(opener.Record());
  EXPECT_FALSE(browser.OpenAddress("file:///etc/passwd"));
  browser.Opener = (opener.Folder / "missing-opener").string();
  engine::CaptureLogSink log;
  EXPECT_FALSE(browser.OpenAddress("https://example.org/vote"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Could not open the browser"));
  // Runs two more frames before checking that no record has appeared since the old one was
  // removed.
  game.RunFrames(2);
  EXPECT_FALSE(std::filesystem::exists(opener.Record()));
}

}  // namespace
