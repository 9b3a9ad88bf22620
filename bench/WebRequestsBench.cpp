// Frame time while web requests are out. The game must never show a frame longer than 16 ms
// because of the network: whatever the server does (answer, fail, hold the connection, trickle,
// close it, refuse it), Engine::Step only hands over finished results. Each benchmark keeps
// eight request frames busy against the loopback test server, each sending its next request as
// soon as the last has ended, and times every Step; between frames a millisecond of real time
// passes (not counted) so the network gets on. max_ms and p99_ms are the figures to watch.

#include <benchmark/benchmark.h>

#include <algorithm>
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

using testing_support::TestHttpServer;
using Mode = TestHttpServer::Mode;

constexpr int kFrames = 1200;  // 20 s of game time at 60 frames per second
constexpr int kRequestFrames = 8;

engine::Routine SendAgainAndAgain(engine::Engine& game, RequestFrame& frame, std::string address,
                                  int64_t* ended) {
  for (;;) {
    co_await frame.GetRequest(game, address);
    ++*ended;
  }
}

// Frames against a server answering in `mode`, or against a port that refuses connections.
void RunFrames(benchmark::State& state, Mode mode, bool refused) {
  auto server = std::make_unique<TestHttpServer>();
  TestHttpServer::Reply reply;
  reply.Kind = mode;
  reply.Body = R"([{"ID":"1","UserScoreInfo":{"Userename":"سینا","Score":12.5},"Rank":1}])";
  server->Answer("/api/v1/board", reply);
  const std::string address = server->Address("/api/v1/board");
  if (refused) server.reset();  // the port is free again: connections to it are refused

  engine::Engine game;
  engine::WebRequests& web = game.Service<engine::WebRequests>();
  // Held and trickled requests time out after half a second instead of 25, so the frames see
  // time-outs as well as requests that are out.
  web.SetTimeoutScale(0.02);
  std::vector<RequestFrame> frames(kRequestFrames);
  int64_t ended = 0;
  for (RequestFrame& frame : frames)
    game.Routines().Start(nullptr, SendAgainAndAgain(game, frame, address, &ended));

  std::vector<double> milliseconds;
  milliseconds.reserve(static_cast<size_t>(kFrames));
  size_t outstanding = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    game.Step();
    const auto stop = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(stop - start).count();
    state.SetIterationTime(seconds);
    milliseconds.push_back(seconds * 1000.0);
    outstanding = std::max(outstanding, web.Outstanding());
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  std::sort(milliseconds.begin(), milliseconds.end());
  if (!milliseconds.empty()) {
    state.counters["max_ms"] = milliseconds.back();
    state.counters["p99_ms"] = milliseconds[milliseconds.size() * 99 / 100];
    state.counters["median_ms"] = milliseconds[milliseconds.size() / 2];
  }
  state.counters["requests_ended"] = static_cast<double>(ended);
  state.counters["most_outstanding"] = static_cast<double>(outstanding);
}

void BM_FrameWithRequestsOut_Answered(benchmark::State& state) {
  RunFrames(state, Mode::Normal, false);
}
void BM_FrameWithRequestsOut_NotFound(benchmark::State& state) {
  RunFrames(state, Mode::NotFound, false);
}
void BM_FrameWithRequestsOut_ServerError(benchmark::State& state) {
  RunFrames(state, Mode::ServerError, false);
}
void BM_FrameWithRequestsOut_GarbageJson(benchmark::State& state) {
  RunFrames(state, Mode::GarbageJson, false);
}
void BM_FrameWithRequestsOut_NeverAnswered(benchmark::State& state) {
  RunFrames(state, Mode::NeverAnswer, false);
}
void BM_FrameWithRequestsOut_Trickled(benchmark::State& state) {
  RunFrames(state, Mode::SlowTrickle, false);
}
void BM_FrameWithRequestsOut_ClosedAtOnce(benchmark::State& state) {
  RunFrames(state, Mode::CloseAtOnce, false);
}
void BM_FrameWithRequestsOut_Refused(benchmark::State& state) {
  RunFrames(state, Mode::Normal, true);
}

// The same frames with no request at all, to compare with.
void BM_FrameWithNoRequests(benchmark::State& state) {
  engine::Engine game;
  game.Service<engine::WebRequests>();
  std::vector<double> milliseconds;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    game.Step();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    milliseconds.push_back(seconds * 1000.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::sort(milliseconds.begin(), milliseconds.end());
  if (!milliseconds.empty()) {
    state.counters["max_ms"] = milliseconds.back();
    state.counters["p99_ms"] = milliseconds[milliseconds.size() * 99 / 100];
  }
}

#define TOLVARIS_WEB_BENCH(name) \
  BENCHMARK(name)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMicrosecond)
TOLVARIS_WEB_BENCH(BM_FrameWithNoRequests);
TOLVARIS_WEB_BENCH(BM_FrameWithRequestsOut_Answered);
TOLVARIS_WEB_BENCH(BM_FrameWithRequestsOut_NotFound);
TOLVARIS_WEB_BENCH(BM_FrameWithRequestsOut_ServerError);
TOLVARIS_WEB_BENCH(BM_FrameWithRequestsOut_GarbageJson);
TOLVARIS_WEB_BENCH(BM_FrameWithRequestsOut_NeverAnswered);
TOLVARIS_WEB_BENCH(BM_FrameWithRequestsOut_Trickled);
TOLVARIS_WEB_BENCH(BM_FrameWithRequestsOut_ClosedAtOnce);
TOLVARIS_WEB_BENCH(BM_FrameWithRequestsOut_Refused);

}  // namespace
