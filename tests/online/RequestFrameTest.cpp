#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/Routine.h"
#include "engine/WebRequests.h"
#include "online/RequestFrame.h"
#include "support/TestHttpServer.h"

namespace {

using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing_support::TestHttpServer;
using Mode = TestHttpServer::Mode;

class RequestFrameTest : public testing::Test {
 protected:
  // Before the engine, so they outlive the routines that use them.
  RequestFrame Frame;
  int Owner = 0;  // the routines' owner, as a component would be
  engine::Engine Game;
  TestHttpServer Server;

  engine::RoutineHandle Start(engine::Routine routine) {
    return Game.Routines().Start(&Owner, std::move(routine));
  }
  // Steps frames until the routine has ended; real time passes so the network can answer.
  bool RunToEnd(engine::RoutineHandle routine) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Game.Routines().IsRunning(routine)) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Game.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  engine::WebRequests& Web() { return Game.Service<engine::WebRequests>(); }
};

struct SlotCase {
  const char* Name;
  bool Post;
  TestHttpServer::Reply Reply;
  std::string Response;
  bool ErrorAppeared;
  int32_t ErrorCode;
  bool HasErrorText;
  bool Failed;
};

TestHttpServer::Reply Answer(Mode mode, int status = 200, std::string body = {}) {
  TestHttpServer::Reply reply;
  reply.Kind = mode;
  reply.Status = status;
  reply.Body = std::move(body);
  return reply;
}

TEST_F(RequestFrameTest, TheSlotHoldsWhatTheExchangeEndedWith) {
  const std::vector<SlotCase> cases = {
      {"GET valid", false, Answer(Mode::Normal, 200, "valid"), "valid", false, -1, false, false},
      {"POST valid", true, Answer(Mode::Normal, 200, "valid"), "valid", false, -1, false, false},
      {"GET not registered", false, Answer(Mode::NotFound), "", true, 404, true, true},
      {"POST wrong code", true, Answer(Mode::BadRequest), "", true, 400, true, true},
      {"GET server error", false, Answer(Mode::ServerError), "", true, 500, true, true},
      // An empty answer is no error, and still counts as a failed call.
      {"GET empty", false, Answer(Mode::Normal, 200), "", false, -1, false, true},
      // No HTTP status came: the code is 0.
      {"GET time-out", false, Answer(Mode::NeverAnswer), "", true, 0, true, true},
      {"POST time-out", true, Answer(Mode::NeverAnswer), "", true, 0, true, true},
      {"GET closed", false, Answer(Mode::CloseAtOnce), "", true, 0, true, true},
  };
  Web().SetTimeoutScale(0.01);  // 25 s and 35 s become a quarter and a third of a second
  for (const SlotCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string path = "/case/" + std::to_string(&c - cases.data());
    Server.Answer(path, c.Reply);
    const std::string address = Server.Address(path);
    ASSERT_TRUE(RunToEnd(
        Start(c.Post ? Frame.PostRequest(Game, address, "{}") : Frame.GetRequest(Game, address))));
    EXPECT_EQ(Frame.Slot.CurrentRequestResponse, c.Response);
    EXPECT_EQ(Frame.Slot.ErrorAppeared, c.ErrorAppeared);
    EXPECT_EQ(Frame.Slot.ErrorCode, c.ErrorCode);
    EXPECT_EQ(Frame.Slot.ErrorText.empty(), !c.HasErrorText);
    EXPECT_EQ(Frame.Slot.Failed(), c.Failed);
    EXPECT_EQ(Web().Outstanding(), 0u);
  }
  std::vector<TestHttpServer::Received> received = Server.Requests();
  ASSERT_EQ(received.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(received[i].Method, cases[i].Post ? "POST" : "GET") << cases[i].Name;
}

TEST_F(RequestFrameTest, APostSendsItsContentAsJson) {
  Server.Answer("/user", Answer(Mode::Normal, 200, "valid"));
  const std::string content =
      R"({"ID":"","DeviceID":"d-1","Username":"سینای کوچک","State":"سیستان و بلوچستان"})";
  ASSERT_TRUE(RunToEnd(Start(Frame.PostRequest(Game, Server.Address("/user"), content))));
  std::vector<TestHttpServer::Received> received = Server.Requests();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].Method, "POST");
  EXPECT_EQ(received[0].Body, content);
  EXPECT_EQ(received[0].ContentType, "application/json");
}

// The routine clears the slot as it starts, fills it when the result comes, and ends a frame
// later, so a caller that waits for it to end always reads a filled slot.
TEST_F(RequestFrameTest, TheSlotIsClearedAtTheStartAndTheRoutineEndsAFrameAfterFillingIt) {
  Server.Answer("/ok", Answer(Mode::Normal, 200, "valid"));
  Frame.Slot = RequestResult{"stale", true, 500, "stale error"};
  engine::RoutineHandle routine = Start(Frame.GetRequest(Game, Server.Address("/ok")));
  EXPECT_THAT(Frame.Slot.CurrentRequestResponse, IsEmpty());
  EXPECT_FALSE(Frame.Slot.ErrorAppeared);
  EXPECT_EQ(Frame.Slot.ErrorCode, -1);
  EXPECT_THAT(Frame.Slot.ErrorText, IsEmpty());

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (Frame.Slot.CurrentRequestResponse.empty() && std::chrono::steady_clock::now() < deadline) {
    Game.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(Frame.Slot.CurrentRequestResponse, "valid");
  EXPECT_TRUE(Game.Routines().IsRunning(routine));
  EXPECT_EQ(Web().Outstanding(), 0u);  // released as soon as it was read
  Game.Step();
  EXPECT_FALSE(Game.Routines().IsRunning(routine));
}

TEST_F(RequestFrameTest, WhileTheServerHoldsTheRequestFramesGoOnAndTheRoutineWaits) {
  Server.Answer("/held", Mode::NeverAnswer);
  engine::RoutineHandle routine = Start(Frame.GetRequest(Game, Server.Address("/held")));
  ASSERT_TRUE(Server.WaitUntilHeld(1));
  const int64_t start = Game.GetTime().FrameCount;
  for (int i = 0; i < 300; ++i) Game.Step();
  EXPECT_EQ(Game.GetTime().FrameCount, start + 300);
  EXPECT_TRUE(Game.Routines().IsRunning(routine));
  EXPECT_EQ(Web().Outstanding(), 1u);
  EXPECT_FALSE(Frame.Slot.ErrorAppeared);
  EXPECT_THAT(Frame.Slot.CurrentRequestResponse, IsEmpty());
}

// An owner switched off stops its routines; the request goes with the routine, and the answer
// that comes later changes nothing.
TEST_F(RequestFrameTest, StoppingTheRoutineAbandonsItsRequest) {
  Server.Answer("/held", Mode::NeverAnswer);
  Start(Frame.PostRequest(Game, Server.Address("/held"), "{}"));
  ASSERT_TRUE(Server.WaitUntilHeld(1));
  EXPECT_EQ(Web().Outstanding(), 1u);
  Game.Routines().StopAll(&Owner);
  EXPECT_EQ(Web().Outstanding(), 0u);
  Server.ReleaseHeld();
  for (int i = 0; i < 30; ++i) {
    Game.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FALSE(Frame.Slot.ErrorAppeared);
  EXPECT_EQ(Frame.Slot.ErrorCode, -1);
}

// A routine still waiting when the engine goes (owned by nobody, so only the engine ends it)
// abandons its request while the web service still exists; the sanitizers see any misstep.
TEST(RequestFrameShutDown, AnEngineDestroyedWithARoutineWaitingEndsCleanly) {
  TestHttpServer server;
  server.Answer("/held", Mode::NeverAnswer);
  RequestFrame getting;
  RequestFrame posting;
  auto game = std::make_unique<engine::Engine>();
  game->Routines().Start(nullptr, getting.GetRequest(*game, server.Address("/held")));
  game->Routines().Start(nullptr, posting.PostRequest(*game, server.Address("/held"), "{}"));
  ASSERT_TRUE(server.WaitUntilHeld(2));
  game->RunFrames(3);
  EXPECT_EQ(game->Service<engine::WebRequests>().Outstanding(), 2u);
  game.reset();
  EXPECT_FALSE(getting.Slot.ErrorAppeared);
  EXPECT_FALSE(posting.Slot.ErrorAppeared);
}

}  // namespace
