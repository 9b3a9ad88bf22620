// The leaderboard panel's play scripts, played by the executable from the office of the first
// mission: offline (no server configured), and against a real game server process on a free
// loopback port with a fresh SQLite file and codes written to a file, its other players seeded
// over HTTP before the script starts. Network answers take real time while the script's clock
// is simulated, so the scripts wait for the window that follows; nothing here measures time.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "engine/Reflection.h"
#include "engine/Time.h"
#include "online/LeaderboardManager.h"
#include "online/protocol/ServerProtocol.h"
#include "support/GameFixture.h"
#include "support/Process.h"

namespace {

using testing_support::ProcessResult;
using testing_support::TempFolder;

std::string Quote(const std::string& text) {
  return testing_support::ShellQuote(text);
}

std::filesystem::path Source() {
  return testing_support::SourceAssets().parent_path();
}

ProcessResult Tolvaris(const std::string& arguments, const std::filesystem::path& folder) {
  return testing_support::RunCommand("cd " + Quote(folder.string()) + " && " +
                                     Quote(TOLVARIS_BINARY) + " " + arguments + " 2>&1");
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The save the opening script leaves: the first morning of the first mission.
void PlayOpening(const std::filesystem::path& folder, const std::filesystem::path& save) {
  std::filesystem::create_directories(save);
  ProcessResult opened = Tolvaris(
      "--headless --script " + Quote((Source() / "scripts/examples/opening.script").string()) +
          " --save " + Quote(save.string()),
      folder);
  ASSERT_EQ(opened.ExitCode, 0) << opened.Output;
}

// Each picture was taken; with TOLVARIS_SHOTS_DIR set (docs/screens, to refresh them) they are
// copied there, since the scripts play in a folder of their own.
void ExpectShots(const std::filesystem::path& folder, std::initializer_list<const char*> shots) {
  const char* keep = std::getenv("TOLVARIS_SHOTS_DIR");
  for (const char* shot : shots) {
    const std::filesystem::path picture = folder / "docs/screens" / (std::string(shot) + ".png");
    EXPECT_TRUE(std::filesystem::is_regular_file(picture)) << shot;
    if (keep != nullptr && std::filesystem::is_regular_file(picture))
      std::filesystem::copy_file(picture, std::filesystem::path(keep) / picture.filename(),
                                 std::filesystem::copy_options::overwrite_existing);
  }
}

TEST(LeaderboardScriptTest, WithNoServerConfiguredThePanelSaysTheGamePlaysOffline) {
  TempFolder folder;
  PlayOpening(folder.Path(), folder.Path() / "save");
  ProcessResult played =
      Tolvaris("--headless --script " +
                   Quote((Source() / "scripts/examples/leaderboard-offline.script").string()) +
                   " --save " + Quote((folder.Path() / "save").string()),
               folder.Path());
  EXPECT_EQ(played.ExitCode, 0) << played.Output;
  ExpectShots(folder.Path(), {"leaderboard-offline", "office-event-offline"});
}

// A tolvaris-server process for one test, stopped by its id when the test ends.
class ServerProcess {
 public:
  explicit ServerProcess(const std::filesystem::path& folder) : Folder(folder) {
    std::filesystem::create_directories(folder / "sms");
    std::ofstream(folder / "event.json") << EventFile();
    std::ofstream(folder / "server.json") << engine::Json{
        {"AccessLog", ""},
        {"Threads", 4},
        {"Sms",
         {{"Kind", "file"},
          {"File", (folder / "sms/codes.log").string()},
          {"Folder", (folder / "sms/devices").string()}}},
        {"RulesPage", (Source() / "assets/online/tolvaris_rules.html").string()},
        {"Events",
         {(folder / "event.json").string()}}}.dump();
    ProcessResult started = testing_support::RunCommand(
        "cd " + Quote(folder.string()) + " && { setsid " + Quote(TOLVARIS_SERVER_BINARY) +
        " serve --config server.json --port 0 --database server.db > server.out 2>&1 & } && "
        "echo $!");
    Pid = std::atoi(started.Output.c_str());
    // The listening line names the port it was given; a bounded wait for it.
    const std::regex listening(R"(listening on http://127\.0\.0\.1:(\d+)/api/v1)");
    for (int tries = 0; tries < 200 && Port == 0; ++tries) {
      std::smatch match;
      const std::string out = ReadFile(folder / "server.out");
      if (std::regex_search(out, match, listening))
        Port = std::stoi(match[1]);
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    Calls.Base = "/api/v1";
    if (Port != 0) Client = std::make_unique<httplib::Client>("127.0.0.1", Port);
  }
  ~ServerProcess() {
    if (Pid > 0) kill(Pid, SIGTERM);
  }

  std::string Base() const { return "http://127.0.0.1:" + std::to_string(Port) + "/api/v1"; }
  std::string Log() const { return ReadFile(Folder / "server.out"); }

  bool Post(const std::string& path, const std::string& body = "") {
    auto reply = Client->Post(path, body, "application/json");
    return reply && reply->status == 200;
  }

  // A player registered, activated with the code the server sent, and given scores.
  bool AddPlayer(const std::string& device, const std::string& name, const std::string& state,
                 protocol::Gender gender, double turnScore, double eventScore) {
    const std::string phone = "0912000" + std::to_string(1000 + Players++);
    protocol::UserDataModel record(device, name, phone, state, gender, false);
    if (!Post(Calls.CreatePlayer(), protocol::WriteJson(record))) return false;
    if (!Post(Calls.RequestCode(device))) return false;
    std::string code =
        ReadFile(Folder / "sms/devices" / (protocol::PercentEncode(device) + ".code"));
    if (code.empty() || !Post(Calls.CheckCode(device, code))) return false;
    if (!Post(Calls.UploadTurnScore(0, device, turnScore))) return false;
    return eventScore <= 0 || Post(Calls.UploadEventScore(device, eventScore));
  }

  int Port = 0;
  protocol::CallAddresses Calls;

 private:
  // An event that runs by the server's clock from yesterday to ten days on, and by the game's
  // simulated clock too (it starts on a fixed day), so the script sees it running.
  static std::string EventFile() {
    auto local = [](std::chrono::system_clock::time_point at) {
      const std::time_t t = std::chrono::system_clock::to_time_t(at);
      std::tm parts{};
      localtime_r(&t, &parts);
      char text[32];
      std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
      return std::string(text);
    };
    const auto now = std::chrono::system_clock::now();
    const auto game = engine::SimulatedClock::DefaultStart();
    return engine::Json{
        {"StartDate", local(std::min(now, game) - std::chrono::hours(24))},
        {"EndDate", local(std::max(now, game) + std::chrono::hours(24 * 10))},
        {"EventSaveName", "spring_trade"},
        {"EventGeneralTitle", "جام بازرگانان تولواریس"},
        {"EventGeneralDescription",
         "هر فصل یک رقابت تازه: بازرگانان کشور چند دور پیاپی با هم مسابقه "
         "می‌دهند و "
         "بهترین‌ها در جدول رویداد می‌مانند."},
        {"CurrentEventTitle", "بازار بهاره"},
        {"CurrentEventDescription",
         "در این رویداد، بهترین امتیاز دورهای دوم تا نهم شما جمع زده "
         "می‌شود. "
         "با "
         "داد و ستد "
         "سنجیده جایگاه خود را بالا ببرید."},
        {"TotalEventCounter", "رویداد سوم"},
        {"CurrentEventRightColumn",
         "ثبت‌نام و تأیید شماره‌ی همراه\nبازی دورهای دوم تا "
         "نهم "
         "در "
         "روزهای "
         "رویداد"},
        {"CurrentEventLeftColumn",
         "نام سه نفر نخست در صفحه‌ی رویداد بعدی\nنشان "
         "ویژه‌ی "
         "بازرگان"},
        {"Sponsor", "انجمن بازرگانان جوان تولواریس"}}
        .dump();
  }

  std::filesystem::path Folder;
  int Pid = 0;
  int Players = 0;
  std::unique_ptr<httplib::Client> Client;
};

TEST(LeaderboardScriptTest, TheOnlineScriptRegistersVerifiesAndReadsTheRankingsOfARealServer) {
  TempFolder folder;
  PlayOpening(folder.Path(), folder.Path() / "save");
  ServerProcess server(folder.Path());
  ASSERT_NE(server.Port, 0) << server.Log();

  // Other players, men and women of several provinces, on the first turn and in the event.
  struct Player {
    const char* Name;
    int Province;
    protocol::Gender Gender;
    double Turn;
    double Event;
  };
  const auto& provinces = protocol::Provinces();
  const Player players[] = {
      {"شهرزاد_۷۷", 7, protocol::Gender::Female, 982.5, 4120.0},
      {"کوروش_بازرگان", 3, protocol::Gender::Male, 941.25, 3985.5},
      {"مینا_رهنورد", 16, protocol::Gender::Female, 903.0, 3610.0},
      {"آرش_کمانگیر", 10, protocol::Gender::Male, 877.75, 3302.25},
      {"نیلوفر_تاجر", 24, protocol::Gender::Female, 842.5, 2950.0},
      {"بردیا_صادرات", 7, protocol::Gender::Male, 815.0, 0},
      {"سیاوش_شریف", 12, protocol::Gender::Male, 790.25, 2710.75},
      {"ترانه_مهر", 30, protocol::Gender::Female, 764.0, 0},
      {"پیام_نو", 26, protocol::Gender::Male, 731.5, 2405.0},
      {"روژین_آزاد", 19, protocol::Gender::Female, 702.75, 2150.5},
      {"داریوش_کاردان", 0, protocol::Gender::Male, 688.0, 0},
      {"پریسا_تدبیر", 7, protocol::Gender::Female, 655.25, 1980.0},
  };
  int k = 0;
  for (const Player& p : players)
    ASSERT_TRUE(server.AddPlayer("seed-device-" + std::to_string(k++), p.Name,
                                 provinces[static_cast<size_t>(p.Province)], p.Gender, p.Turn,
                                 p.Event))
        << p.Name << "\n"
        << server.Log();

  std::ofstream(folder.Path() / "settings.json") << engine::Json{
      {LeaderboardManager::kServerAddressSetting, server.Base()},
      {LeaderboardManager::kLocalTestSetting, false}}.dump();
  ProcessResult played =
      Tolvaris("--headless --settings settings.json --script " +
                   Quote((Source() / "scripts/examples/leaderboard-online.script").string()) +
                   " --save " + Quote((folder.Path() / "save").string()),
               folder.Path());
  EXPECT_EQ(played.ExitCode, 0) << played.Output << "\n" << server.Log();
  ExpectShots(folder.Path(),
              {"leaderboard-invitation", "leaderboard-form-error", "leaderboard-provinces",
               "leaderboard-code", "leaderboard-wrong-code", "leaderboard", "leaderboard-filtered",
               "leaderboard-event-intro", "leaderboard-event", "office-event"});
}

}  // namespace
