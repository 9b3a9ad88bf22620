/*
 * Runs WebRequests against a local test server and checks what the game sees of each exchange. A
 * request returns a handle at once, a worker carries it out, and the result reaches the main loop
 * only when a frame runs, where it is polled with IsDone and removed with Take. The tests
 * therefore step the engine until a handle is done, then compare success, status, body and error
 * text. Others cover time-outs, the size bound, redirects, abandoned handles, routines that wait
 * for a result, and shutting down with requests still out.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/Routine.h"
#include "engine/WebRequests.h"
#include "support/TestHttpServer.h"

namespace {

using engine::WebRequestHandle;
using engine::WebResponse;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing_support::TestHttpServer;
using Mode = TestHttpServer::Mode;

// Steps frames until `done` holds. The network answers in real time while the engine's clock is
// simulated, so each frame also lets a millisecond of real time pass; the limit only keeps a
// broken build from hanging, nothing is measured.
bool StepUntil(engine::Engine& game, const std::function<bool()>& done,
               std::chrono::seconds limit = std::chrono::seconds(20)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // The condition is tested before the deadline, so a result that is already there counts even
  // when the time is up. False means the limit passed first.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    game.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// A loopback port that refuses connections: bound, so nothing else takes it, and not listening.
class RefusingPort {
 public:
  RefusingPort() : Socket(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in the address is still zero, so the system picks a free one; getsockname then
    // reads back which one it was.
    bind(Socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    getsockname(Socket, reinterpret_cast<sockaddr*>(&address), &size);
    Number = ntohs(address.sin_port);
  }
  // Closing the socket gives the port up, so the object must live as long as the test relies on
  // the refusal.
  ~RefusingPort() { close(Socket); }
  // A copy would close the same socket a second time.
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;
  int Number = 0;

 private:
  int Socket;
};

class WebRequestsTest : public testing::Test {
 protected:
  // Web refers to a service owned by Game, so Game has to be declared first. Members are destroyed
  // in reverse order, which takes the server down before the engine.
  engine::Engine Game;
  engine::WebRequests& Web = Game.Service<engine::WebRequests>();
  TestHttpServer Server;

  WebResponse Finish(WebRequestHandle request) {
    EXPECT_TRUE(StepUntil(Game, [&] { return Web.IsDone(request); }));
    std::optional<WebResponse> response = Web.Take(request);
    return response ? *response : WebResponse{false, -1, "", "no result"};
  }
};

struct AnswerCase {
  const char* Name;
  TestHttpServer::Reply Reply;
  bool Succeeded;
  int32_t Status;
  std::string Body;
  const char* ErrorPart;  // within ErrorText; empty: no error text at all
};

// Modes with a status of their own ignore the default: ServerError is passed 200 here and the
// client still sees 500.
TestHttpServer::Reply Answer(Mode mode, int status = 200, std::string body = {}) {
  TestHttpServer::Reply reply;
  reply.Kind = mode;
  reply.Status = status;
  reply.Body = std::move(body);
  return reply;
}

TEST_F(WebRequestsTest, EachKindOfAnswerGivesItsOutcome) {
  const std::vector<AnswerCase> cases = {
      {"ok", Answer(Mode::Normal, 200, R"({"Rank":3})"), true, 200, R"({"Rank":3})", ""},
      {"ok, empty", Answer(Mode::Normal, 204), true, 204, "", ""},
      {"ok, persian", Answer(Mode::Normal, 200, "تهران"), true, 200, "تهران", ""},
      // An error status fails and keeps what the server said with it.
      {"500", Answer(Mode::ServerError), false, 500, "Internal Server Error", "500"},
      {"404", Answer(Mode::NotFound), false, 404, "Not Found", "404"},
      {"400", Answer(Mode::BadRequest, 200, "wrong code"), false, 400, "wrong code", "400"},
      {"418", Answer(Mode::Normal, 418, "teapot"), false, 418, "teapot", "418"},
      // The transport does not judge a body: broken text arrives as it was sent.
      {"garbage json", Answer(Mode::GarbageJson), true, 200, R"({"ID": "7", "DeviceID": [tru)", ""},
      {"Valid", Answer(Mode::WrongCaseValid), true, 200, "Valid", ""},
      {"valid newline", Answer(Mode::ValidWithNewline), true, 200, "valid\n", ""},
      // No answer at all: no status, no body, a reason.
      {"closed at once", Answer(Mode::CloseAtOnce), false, 0, "", "reply"},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The index comes from the distance to the first element, which works because c is a reference
    // into the vector. Each case gets its own path, such as /case/0.
    const std::string path = "/case/" + std::to_string(&c - cases.data());
    Server.Answer(path, c.Reply);
    WebResponse response = Finish(Web.Get(Server.Address(path), 25.0));
    EXPECT_EQ(response.Succeeded, c.Succeeded);
    EXPECT_EQ(response.Status, c.Status);
    EXPECT_EQ(response.Body, c.Body);
    // Tested apart, because every string contains the empty string and HasSubstr would accept any
    // error text.
    if (*c.ErrorPart == '\0') {
      EXPECT_THAT(response.ErrorText, IsEmpty());
    } else {
      EXPECT_THAT(response.ErrorText, HasSubstr(c.ErrorPart));
    }
  }
  // Each result was taken, so nothing may still be counted.
  EXPECT_EQ(Web.Outstanding(), 0u);
}

TEST_F(WebRequestsTest, NoConnectionFailsWithoutAStatus) {
  RefusingPort refusing;
  struct Case {
    const char* Name;
    std::string Address;
  };
  // The last two cannot be sent over the web at all, yet they too fail through an ordinary
  // response and not through an exception.
  const std::vector<Case> cases = {
      {"refused", "http://127.0.0.1:" + std::to_string(refusing.Number) + "/x"},
      {"unknown host", "http://tolvaris-no-such-host.invalid/x"},
      {"not an address", "no address at all"},
      {"another scheme", "file:///etc/hostname"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    WebResponse response = Finish(Web.Get(c.Address, 25.0));
    EXPECT_FALSE(response.Succeeded);
    EXPECT_EQ(response.Status, 0);
    EXPECT_THAT(response.Body, IsEmpty());
    EXPECT_THAT(response.ErrorText, Not(IsEmpty()));
  }
}

// The time-out is the whole exchange: a server that never answers and one that trickles its
// answer past it both fail, while a trickle that ends in time is a normal answer.
TEST_F(WebRequestsTest, TheTimeOutCoversTheWholeExchange) {
  Web.SetTimeoutScale(0.01);  // 25 s become 250 ms
  Server.Answer("/held", Mode::NeverAnswer);
  Server.Answer("/trickle", Answer(Mode::SlowTrickle, 200, "valid"));  // 5 bytes, 1 s
  // The trickle needs 1 s for 5 bytes, so it is cut off at 250 ms with part of its body possibly
  // received. The failed response still shows status 0 and an empty body.
  for (const char* path : {"/held", "/trickle"}) {
    SCOPED_TRACE(path);
    WebResponse response = Finish(Web.Get(Server.Address(path), 25.0));
    EXPECT_FALSE(response.Succeeded);
    EXPECT_EQ(response.Status, 0);
    EXPECT_THAT(response.Body, IsEmpty());
    EXPECT_THAT(response.ErrorText, HasSubstr("timed out"));
  }

  // At 5 ms between bytes the same answer takes some 25 ms, far inside the full 25 s.
  Web.SetTimeoutScale(1.0);
  Server.SetTrickleInterval(std::chrono::milliseconds(5));
  WebResponse response = Finish(Web.Get(Server.Address("/trickle"), 25.0));
  EXPECT_TRUE(response.Succeeded);
  EXPECT_EQ(response.Body, "valid");
}

TEST_F(WebRequestsTest, AnAnswerPastTheSizeBoundFails) {
  constexpr size_t kBound = 4 * 1024 * 1024;
  struct Case {
    size_t Size;
    bool Succeeded;
  };
  // The bound itself is allowed: 4194304 bytes succeed and 4194305 fail. The failure gives up the
  // whole body instead of returning the part that fitted.
  for (const Case& c : {Case{kBound, true}, Case{kBound + 1, false}}) {
    SCOPED_TRACE(c.Size);
    const std::string path = "/size/" + std::to_string(c.Size);
    Server.Answer(path, Answer(Mode::Normal, 200, std::string(c.Size, 'x')));
    WebResponse response = Finish(Web.Get(Server.Address(path), 25.0));
    EXPECT_EQ(response.Succeeded, c.Succeeded);
    EXPECT_EQ(response.Body.size(), c.Succeeded ? c.Size : 0u);
    if (!c.Succeeded) {
      EXPECT_EQ(response.Status, 0);
      EXPECT_THAT(response.ErrorText, HasSubstr("larger"));
    }
  }
}

TEST_F(WebRequestsTest, RedirectsAreFollowedOnlyOnTheWeb) {
  // Builds a 302 answer with a Location header; its own body "moved" must never reach the caller,
  // whether the redirect is followed or refused.
  auto redirect = [](std::string to) {
    TestHttpServer::Reply reply = Answer(Mode::Normal, 302, "moved");
    reply.Headers.emplace_back("Location", std::move(to));
    return reply;
  };
  Server.Answer("/target", Answer(Mode::Normal, 200, "arrived"));
  Server.Answer("/to-web", redirect(Server.Address("/target")));
  Server.Answer("/to-file", redirect("file:///etc/hostname"));

  WebResponse followed = Finish(Web.Get(Server.Address("/to-web"), 25.0));
  EXPECT_TRUE(followed.Succeeded);
  EXPECT_EQ(followed.Body, "arrived");

  // The server did answer with 302, but a refused redirect counts as no answer: status 0, no body
  // and a reason.
  WebResponse refused = Finish(Web.Get(Server.Address("/to-file"), 25.0));
  EXPECT_FALSE(refused.Succeeded);
  EXPECT_EQ(refused.Status, 0);
  EXPECT_THAT(refused.Body, IsEmpty());
  EXPECT_THAT(refused.ErrorText, Not(IsEmpty()));
}

TEST_F(WebRequestsTest, APostCarriesItsBodyAndHeaders) {
  Server.Answer("/post", Answer(Mode::Normal, 200, "valid"));
  // Text outside ASCII, so the comparison below shows that the body arrives byte for byte.
  const std::string body = R"({"Username":"سینا","State":"کهگیلویه و بویراحمد"})";
  engine::WebRequest request;
  request.Method = "POST";
  request.Address = Server.Address("/post");
  request.Body = body;
  request.Headers = {{"Content-Type", "application/json"}};
  request.TimeoutSeconds = 25.0;
  EXPECT_TRUE(Finish(Web.Send(request)).Succeeded);
  // An empty body must still go out as a POST with its content type.
  EXPECT_TRUE(Finish(Web.Post(Server.Address("/post"), "", "application/json", 25.0)).Succeeded);

  // Finish waited for the first request before the second was sent, so the server's list is in the
  // order of the calls.
  std::vector<TestHttpServer::Received> received = Server.Requests();
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].Method, "POST");
  EXPECT_EQ(received[0].Body, body);
  EXPECT_EQ(received[0].ContentType, "application/json");
  EXPECT_EQ(received[1].Method, "POST");
  EXPECT_THAT(received[1].Body, IsEmpty());
  EXPECT_EQ(received[1].ContentType, "application/json");
}

TEST_F(WebRequestsTest, AResultReachesTheMainLoopOnlyInAFrameAndOnlyOnce) {
  Server.Answer("/ok", Answer(Mode::Normal, 200, "valid"));
  WebRequestHandle request = Web.Get(Server.Address("/ok"), 25.0);
  // Waits for the request to reach the server without stepping the engine; StepUntil would run the
  // frames this test must hold back.
  ASSERT_TRUE(Server.WaitForRequests(1));
  // Whatever the worker has done by now, no frame has run to hand it over.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(Web.IsDone(request));
  EXPECT_FALSE(Web.Take(request).has_value());
  // A request counts as outstanding from the call until it is taken or abandoned, and not just
  // until its answer arrives.
  EXPECT_EQ(Web.Outstanding(), 1u);

  ASSERT_TRUE(StepUntil(Game, [&] { return Web.IsDone(request); }));
  EXPECT_EQ(Web.Outstanding(), 1u);  // until taken
  std::optional<WebResponse> response = Web.Take(request);
  ASSERT_TRUE(response.has_value());
  EXPECT_EQ(response->Body, "valid");
  EXPECT_EQ(Web.Outstanding(), 0u);
  // Taking the result forgets the handle, so it reads as not done from here on.
  EXPECT_FALSE(Web.IsDone(request));
  EXPECT_FALSE(Web.Take(request).has_value());

  // A handle never given out is unknown, not an error.
  EXPECT_FALSE(Web.IsDone(WebRequestHandle{}));
  EXPECT_FALSE(Web.Take(WebRequestHandle{12345}).has_value());
  Web.Abandon(WebRequestHandle{12345});
}

TEST_F(WebRequestsTest, AnAbandonedRequestsAnswerIsDropped) {
  Server.Answer("/held", Mode::NeverAnswer);
  Server.Answer("/ok", Answer(Mode::Normal, 200, "first"));
  Server.Answer("/other", Answer(Mode::Normal, 200, "second"));

  // Abandoned while the server holds it, and abandoned once its answer may already be on the
  // worker but not yet on the main loop.
  WebRequestHandle held = Web.Get(Server.Address("/held"), 25.0);
  // Waiting for the held request first fixes the order at the server. The count of 2 below covers
  // both requests.
  ASSERT_TRUE(Server.WaitUntilHeld(1));
  WebRequestHandle answered = Web.Get(Server.Address("/ok"), 25.0);
  ASSERT_TRUE(Server.WaitForRequests(2));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  Web.Abandon(held);
  Web.Abandon(answered);
  EXPECT_EQ(Web.Outstanding(), 0u);
  Server.ReleaseHeld();

  // A new request after the abandoned ones must get its own answer, "second", and not a late
  // "first".
  WebRequestHandle later = Web.Get(Server.Address("/other"), 25.0);
  WebResponse response = Finish(later);
  EXPECT_EQ(response.Body, "second");
  // Further frames give late answers time to be handed over, had they been kept.
  Game.RunFrames(5);
  for (WebRequestHandle gone : {held, answered}) {
    EXPECT_FALSE(Web.IsDone(gone));
    EXPECT_FALSE(Web.Take(gone).has_value());
  }
  EXPECT_EQ(Web.Outstanding(), 0u);
}

TEST_F(WebRequestsTest, TheFrameLoopNeverWaitsForTheNetwork) {
  Server.Answer("/held", Mode::NeverAnswer);
  Server.Answer("/trickle", Mode::SlowTrickle);
  WebRequestHandle held = Web.Get(Server.Address("/held"), 25.0);
  WebRequestHandle trickled = Web.Get(Server.Address("/trickle"), 25.0);
  ASSERT_TRUE(Server.WaitUntilHeld(1));
  bool resumed = false;
  // The handle and pointers are passed as parameters because a coroutine keeps its parameters in
  // its own frame, while captures would live in the lambda object. What the reference and the
  // pointer lead to must still outlive the routine.
  auto waiting = [](engine::WebRequests& web, WebRequestHandle request,
                    bool* flag) -> engine::Routine {
    co_await engine::WaitForWebRequest{web, request};
    *flag = true;
  };
  Game.Routines().Start(nullptr, waiting(Web, held, &resumed));
  const int64_t start = Game.GetTime().FrameCount;
  const double clock = Game.GetTime().UnscaledTime;
  // Steps without sleeping, so a frame that blocked on either request would hold this loop up.
  for (int i = 0; i < 120; ++i) Game.Step();
  EXPECT_EQ(Game.GetTime().FrameCount, start + 120);
  EXPECT_FALSE(resumed);
  EXPECT_FALSE(Web.IsDone(held));
  EXPECT_FALSE(Web.IsDone(trickled));
  EXPECT_EQ(Web.Outstanding(), 2u);
  // Headless, the frames run while the network holds the simulated clock.
  EXPECT_EQ(Game.GetTime().UnscaledTime, clock);
  // With both requests gone nothing holds the simulated clock any more, and the next frame moves
  // it on.
  Web.Abandon(held);
  Web.Abandon(trickled);
  Game.Step();
  EXPECT_GT(Game.GetTime().UnscaledTime, clock);
}

// The awaiter resumes in the very frame whose start handed the result over.
TEST_F(WebRequestsTest, AWaitingRoutineResumesInTheFrameTheResultArrives) {
  Server.Answer("/ok", Answer(Mode::Normal, 200, "valid"));
  WebRequestHandle request = Web.Get(Server.Address("/ok"), 25.0);
  // Stays -1 until the routine resumes. One that resumed a frame late would still have -1 when the
  // two numbers are compared.
  int64_t resumedIn = -1;
  auto waiting = [](engine::Engine& game, engine::WebRequests& web, WebRequestHandle handle,
                    int64_t* frame) -> engine::Routine {
    co_await engine::WaitForWebRequest{web, handle};
    *frame = game.GetTime().FrameCount;
  };
  Game.Routines().Start(nullptr, waiting(Game, Web, request, &resumedIn));
  int64_t arrivedIn = -1;
  ASSERT_TRUE(StepUntil(Game, [&] {
    // The condition runs once between frames, so the first time IsDone holds, FrameCount belongs
    // to the frame that delivered the result.
    if (arrivedIn < 0 && Web.IsDone(request)) arrivedIn = Game.GetTime().FrameCount;
    return arrivedIn >= 0;
  }));
  EXPECT_EQ(resumedIn, arrivedIn);
}

// A server on the machine itself is reachable with no network at all; anything else needs one.
TEST_F(WebRequestsTest, OnlyTheMachineItselfCountsAsLoopback) {
  struct Case {
    std::string Address;
    bool Loopback;
  };
  // The decision rests on the host alone: the whole 127 block, localhost and names ending in it,
  // and the IPv6 loopback, also in its IPv4-mapped form. Text before an @ is user information, so
  // a loopback address there, in the path or at the start of a longer name does not count.
  const std::vector<Case> cases = {
      {"http://127.0.0.1:5000/api/v1", true},
      {"http://localhost/x", true},
      {"HTTP://LocalHost:80", true},
      {"https://127.45.0.9/", true},
      {"http://[::1]:8080/a", true},
      {"http://[::ffff:127.0.0.1]/", true},
      {"http://player@127.0.0.1/", true},
      {"http://api.localhost/", true},
      {Server.BaseAddress(), true},
      {"http://127.0.0.1.example.com/", false},
      {"http://localhost.example.com/", false},
      {"http://128.0.0.1/", false},
      {"http://10.0.0.1/", false},
      {"http://[::2]/", false},
      {"http://127.0.0.1@example.com/", false},
      {"http://example.com/127.0.0.1", false},
      {"https://game.example.com:443/api/v1|localhost", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Address);
    EXPECT_EQ(engine::WebRequests::IsLoopbackAddress(c.Address), c.Loopback);
    // Reachability of other addresses depends on the machine's network, so only loopback is
    // checked.
    if (c.Loopback) {
      EXPECT_TRUE(Web.IsNetworkReachable(c.Address));
    }
  }
}

// Shutting down does not wait for the time-outs (an hour here) of the requests still out; a
// destructor that did would run past the test's limit.
TEST(WebRequestsShutDown, DestroyingTheEngineStopsRequestsStillOut) {
  TestHttpServer server;
  server.Answer("/held", Mode::NeverAnswer);
  server.Answer("/trickle", Mode::SlowTrickle);
  // Held by pointer so that the engine can be destroyed at a chosen point while the server,
  // declared earlier, is still running. The reference to its service is not used after that.
  auto game = std::make_unique<engine::Engine>();
  engine::WebRequests& web = game->Service<engine::WebRequests>();
  for (int i = 0; i < 3; ++i) web.Get(server.Address("/held"), 3600.0);
  web.Get(server.Address("/trickle"), 3600.0);
  web.Get("http://tolvaris-no-such-host.invalid/", 3600.0);
  // Makes sure three requests are truly in progress at the server before the engine goes away.
  ASSERT_TRUE(server.WaitUntilHeld(3));
  game->RunFrames(2);
  // Three held, one trickling and one to an unknown host make five; the last may have failed
  // already but counts until it is taken.
  EXPECT_EQ(web.Outstanding(), 5u);
  game.reset();
  SUCCEED();
}

}  // namespace
