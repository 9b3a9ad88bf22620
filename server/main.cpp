// tolvaris-server: the game server the game's online panels talk to.
//
//   tolvaris-server [serve] [--config F] [--port N] [--listen ADDRESS] [--database FILE]
//                   [--postgres CONNECTION]
//   tolvaris-server event add [--config F] --file EVENT.json [--name N] [--start T] [--end T]
//   tolvaris-server event list [--config F]
//   tolvaris-server migrate [--config F]

#include <signal.h>

#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <thread>

#include "server/GameServer.h"
#include "server/ServerSetup.h"
#include "server/SqlConnection.h"

namespace {

using namespace server;

constexpr const char* kUsage =
    "usage: tolvaris-server [serve] [--config F] [--port N] [--listen ADDRESS]\n"
    "                       [--database FILE] [--postgres CONNECTION]\n"
    "       tolvaris-server event add [--config F] --file EVENT.json [--name SAVE_NAME]\n"
    "                       [--start 2027-01-05T18:00:00] [--end 2027-01-12T18:00:00]\n"
    "       tolvaris-server event list [--config F]\n"
    "       tolvaris-server migrate [--config F]\n";

struct CommandLine {
  std::vector<std::string> Words;              // the command: serve, event add, …
  std::map<std::string, std::string> Options;  // --name value
};

// Splits the arguments into command words and options. It returns nothing for --help and for an
// option at the very end with no value, which main answers with the usage text and exit code 2. An
// option given twice keeps its last value.
std::optional<CommandLine> ParseCommandLine(int argc, char** argv) {
  CommandLine line;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word.rfind("--", 0) == 0) {
      if (word == "--help") return std::nullopt;
      if (i + 1 >= argc) return std::nullopt;
      // Steps over the value as well, so it is not read again as a command word.
      line.Options[word.substr(2)] = argv[++i];
    } else {
      line.Words.push_back(word);
    }
  }
  // No command word at all means serve, even when options were given.
  if (line.Words.empty()) line.Words.push_back("serve");
  return line;
}

// Defaults, the file, the environment, then the command line.
std::optional<ServerConfig> LoadConfig(const CommandLine& line) {
  ServerConfig config;
  if (auto file = line.Options.find("config"); file != line.Options.end()) {
    if (std::optional<std::string> error = ReadConfigFile(file->second, config)) {
      std::cerr << "tolvaris-server: " << *error << "\n";
      return std::nullopt;
    }
  }
  if (std::optional<std::string> error = ApplyEnvironment(config)) {
    std::cerr << "tolvaris-server: " << *error << "\n";
    return std::nullopt;
  }
  // Options is a sorted map, so this runs by name and not in the order typed: database comes
  // before postgres, and with both given config.Postgres ends up set. Options of other commands,
  // such as file or start, match no branch here.
  for (const auto& [name, value] : line.Options) {
    if (name == "port") {
      try {
        config.Port = std::stoi(value);
      } catch (const std::exception&) {
        std::cerr << "tolvaris-server: --port needs a number\n";
        return std::nullopt;
      }
    } else if (name == "listen") {
      config.ListenAddress = value;
    } else if (name == "database") {
      config.Database = value;
      // Drops a Postgres connection taken from the file or the environment, so the database named
      // on the command line is the one left in the configuration.
      config.Postgres.clear();
    } else if (name == "postgres") {
      config.Postgres = value;
    }
  }
  return config;
}

// Stores the configuration's event files; false when one cannot be read.
bool StoreConfiguredEvents(const ServerConfig& config, Repository& store) {
  // Files are saved one by one, so those listed before an unreadable one are already stored when
  // this returns false.
  for (const std::string& file : config.EventFiles) {
    std::string error;
    std::optional<StoredEvent> event = ReadEventFile(file, error);
    if (!event) {
      std::cerr << "tolvaris-server: " << error << "\n";
      return false;
    }
    store.SaveEvent(*event, SystemClock().NowMillis());
  }
  return true;
}

// Runs the server until it stops and returns the exit code: 2 when the SMS sender or an event file
// cannot be used, 1 when the port cannot be bound or serving fails, 0 after a normal stop. A
// StoreError passes through to main.
int Serve(const ServerConfig& config) {
  std::string error;
  std::unique_ptr<SmsSender> sms = MakeSmsSender(config.Sms, error);
  if (!sms) {
    std::cerr << "tolvaris-server: " << error << "\n";
    return 2;
  }
  std::unique_ptr<Repository> store = OpenStore(config);
  if (!StoreConfiguredEvents(config, *store)) return 2;

  // SIGINT and SIGTERM are taken by one watching thread, so every other thread runs on.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  // A thread inherits the signal mask of the one that creates it, so the block has to be in place
  // before the watcher starts. sigwait also needs its signals blocked; otherwise SIGTERM would
  // take its default action and end the process without Stop.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  // Declared before game, like the store and the SMS sender, so that it is destroyed after the
  // object that was given it.
  SystemClock clock;
  GameServer game(config, *store, *sms, clock);
  // The result is the port the start message reports, or a negative number on failure. Returning
  // on failure here is simple because the watcher thread does not exist yet.
  const int32_t port = game.Bind();
  if (port < 0) {
    std::cerr << "tolvaris-server: cannot listen on " << config.ListenAddress << ":" << config.Port
              << "\n";
    return 1;
  }
  std::cerr << "tolvaris-server: " << store->Kind() << " store, listening on http://"
            << config.ListenAddress << ":" << port << config.BasePath << " with " << config.Threads
            << " threads\n";
  // This is an ordinary thread and not a signal handler, so it may write to streams and call Stop.
  std::thread watcher([&] {
    int received = 0;
    sigwait(&signals, &received);
    std::cerr << "tolvaris-server: stopping (signal " << received << ")\n";
    game.Stop();
  });
  const bool served = game.Serve();
  // Serving may also end on its own (a failed listener): wake the watcher to let it go.
  pthread_kill(watcher.native_handle(), SIGTERM);
  // The join needs the wake-up before it, or a server that ended on its own would wait here for a
  // signal. Leaving it out would end the program, since destroying a joinable std::thread calls
  // std::terminate.
  watcher.join();
  std::cerr << "tolvaris-server: stopped\n";
  return served ? 0 : 1;
}

int AddEvent(const ServerConfig& config, const CommandLine& line) {
  auto option = [&](const char* name) -> std::optional<std::string> {
    auto found = line.Options.find(name);
    if (found == line.Options.end()) return std::nullopt;
    return found->second;
  };
  std::optional<std::string> file = option("file");
  if (!file) {
    std::cerr << kUsage;
    return 2;
  }
  std::ifstream in(*file);
  std::stringstream text;
  text << in.rdbuf();
  std::optional<protocol::EventData> event = protocol::ReadEventData(text.str());
  // A file that could not be opened leaves the stream failed from its constructor, so this one
  // test covers both a missing file and text that does not parse.
  if (!in || !event) {
    std::cerr << "tolvaris-server: " << *file << " is not an event description\n";
    return 2;
  }
  if (auto name = option("name")) event->EventSaveName = *name;
  if (auto start = option("start")) event->StartDate = *start;
  if (auto end = option("end")) event->EndDate = *end;
  // Checked after the overrides, so a name or date from the command line passes the same test as
  // one from the file. The store is opened only once the event has passed.
  if (std::optional<std::string> fault = EventFault(*event)) {
    std::cerr << "tolvaris-server: " << *fault << "\n";
    return 2;
  }
  std::unique_ptr<Repository> store = OpenStore(config);
  const int64_t id = store->SaveEvent(EventOf(*event), SystemClock().NowMillis());
  std::cout << "event " << id << " \"" << event->EventSaveName << "\" from " << event->StartDate
            << " to " << event->EndDate << "\n";
  return 0;
}

// Prints one event a line, separated by tabs: id, save name, start, end and title.
int ListEvents(const ServerConfig& config) {
  std::unique_ptr<Repository> store = OpenStore(config);
  for (const StoredEvent& event : store->Events())
    std::cout << event.Id << "\t" << event.Data.EventSaveName << "\t" << event.Data.StartDate
              << "\t" << event.Data.EndDate << "\t" << event.Data.CurrentEventTitle << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<CommandLine> line = ParseCommandLine(argc, argv);
  if (!line) {
    std::cerr << kUsage;
    return 2;
  }
  // The configuration is loaded before the command is looked at, so a configuration that cannot be
  // loaded ends with code 2 whatever the command.
  std::optional<ServerConfig> config = LoadConfig(*line);
  if (!config) return 2;
  const std::vector<std::string>& words = line->Words;
  try {
    // The whole word list must match: "event" alone, or "serve" with a further word, falls through
    // to the usage text.
    if (words == std::vector<std::string>{"serve"}) return Serve(*config);
    if (words == std::vector<std::string>{"event", "add"}) return AddEvent(*config, *line);
    if (words == std::vector<std::string>{"event", "list"}) return ListEvents(*config);
    if (words == std::vector<std::string>{"migrate"}) {
      // Opening the store is all this command does; success is reported once OpenStore returns
      // without throwing.
      std::unique_ptr<Repository> store = OpenStore(*config);
      std::cout << store->Kind() << " store is up to date\n";
      return 0;
    }
  } catch (const StoreError& error) {
    std::cerr << "tolvaris-server: " << error.what() << "\n";
    return 1;
  }
  std::cerr << kUsage;
  return 2;
}
