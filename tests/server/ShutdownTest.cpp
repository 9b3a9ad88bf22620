// Stopping the server lets a request in flight finish and be answered, then refuses new ones;
// the sample event shipped for local play is one the server accepts.

#include <gtest/gtest.h>
#include <httplib.h>

#include <unistd.h>

#include <condition_variable>
#include <future>
#include <mutex>

#include "server/GameServer.h"
#include "server/ServerSetup.h"

namespace {

// An SMS sender that holds each message until the test lets it go.
class HeldSender final : public server::SmsSender {
 public:
  bool Send(const server::SmsMessage&) override {
    std::unique_lock lock(Mutex);
    // Tells the test that the request has reached the sender, then blocks until Release. bReleased
    // is never set back, so later messages pass straight through.
    bEntered = true;
    Changed.notify_all();
    Changed.wait(lock, [&] { return bReleased; });
    return true;
  }
  void WaitUntilEntered() {
    std::unique_lock lock(Mutex);
    // Waiting on the flag and not just on the signal means that a Send which came earlier is not
    // missed.
    Changed.wait(lock, [&] { return bEntered; });
  }
  void Release() {
    std::lock_guard lock(Mutex);
    bReleased = true;
    Changed.notify_all();
  }

 private:
  std::mutex Mutex;
  std::condition_variable Changed;
  // Both are read and written only under Mutex, and they only go from false to true.
  bool bEntered = false, bReleased = false;
};

TEST(ShutdownTest, AStopWaitsForTheRequestInFlightAndThenTheServerIsGone) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("tolvaris-shutdown-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  server::ServerConfig config;
  config.Port = 0;
  config.AccessLog = "";
  config.Database = (folder / "store.db").string();
  std::unique_ptr<server::Repository> store = server::OpenStore(config);
  HeldSender sms;
  server::SystemClock clock;
  server::GameServer game(config, *store, sms, clock);
  const int32_t port = game.Bind();
  ASSERT_GT(port, 0);
  std::thread serving([&] { game.Serve(); });

  protocol::CallAddresses calls{config.BasePath, config.Paths};
  httplib::Client client("127.0.0.1", port);
  // Registering sends no message, so this call is not held up by the sender.
  ASSERT_EQ(client
                .Post(calls.CreatePlayer(),
                      protocol::WriteJson(protocol::UserDataModel("dev", "player", "0912", "تهران",
                                                                  protocol::Gender::Male, false)),
                      "application/json")
                ->body,
            "valid");
  // Launched at once on its own thread: a deferred start would wait for get(), and
  // WaitUntilEntered below would never return.
  auto inFlight = std::async(std::launch::async, [&] {
    httplib::Client other("127.0.0.1", port);
    httplib::Result result = other.Post(calls.RequestCode("dev"), "", "application/json");
    return result ? result->body : std::string("no answer");
  });
  // From here on the request is known to be inside the server, so the stop cannot come before it.
  sms.WaitUntilEntered();
  // On a thread of its own, because a Stop that waits for the held request would block here and
  // Release would never be reached.
  std::thread stopping([&] { game.Stop(); });
  sms.Release();
  EXPECT_EQ(inFlight.get(), "valid") << "the request in flight is answered";
  stopping.join();
  serving.join();  // Serve returns once stopped
  // A new client has to open a new connection, which shows that the port itself is closed.
  httplib::Client late("127.0.0.1", port);
  late.set_connection_timeout(1, 0);
  EXPECT_FALSE(late.Get("/health")) << "nothing listens any more";
  store.reset();
  std::filesystem::remove_all(folder);
}

TEST(SampleEventTest, TheShippedSampleEventIsAcceptedAsItIs) {
  std::string error;
  // The path is joined at compile time from the source folder the build defines, so the test reads
  // the shipped file whatever folder it runs in.
  std::optional<server::StoredEvent> event =
      server::ReadEventFile(TOLVARIS_SOURCE_DIR "/server/sample-event.json", error);
  ASSERT_TRUE(event) << error;
  // Strictly less: an event that ends the moment it starts would fail.
  EXPECT_LT(event->Start, event->End);
  EXPECT_FALSE(event->Data.CurrentEventTitle.empty());
  EXPECT_FALSE(event->Data.CurrentEventDescription.empty());
}

}  // namespace
