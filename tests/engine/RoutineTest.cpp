/*
 * Checks how the engine schedules coroutine routines: which frame a wait ends in, how nested
 * routines hand control back, and what happens when a routine or its owner is stopped or a routine
 * throws. A fixture builds an engine with one component that hosts routines, and the tests start
 * small coroutines on it, step frames and compare the recorded frame numbers. The coroutines
 * report through pointers to flags, counters and logs that the test or fixture owns, so these must
 * live as long as a routine can still write to them. Parameterised tests run one body over a table
 * of cases.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Scene.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::Routine;
using engine::RoutineHandle;
using testing::ElementsAre;

// A component that only hosts routines; Update runs an optional hook.
class Host : public engine::Component {
  TOLVARIS_COMPONENT(Host)
 public:
  // Raised before the hook runs, so a hook that sees 3 is inside the third update.
  int Updates = 0;
  // May be empty, in which case Update only counts. Tests use it to start a routine in the middle
  // of a frame rather than between frames.
  std::function<void(Host&)> OnUpdate;
  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
  }
  void Update() override {
    ++Updates;
    if (OnUpdate) OnUpdate(*this);
  }
};

// Sets its flag when the routine frame holding it is destroyed, so a test sees that a stopped
// routine released its locals.
class ReleaseFlag {
 public:
  // The flag is borrowed and written in the destructor, so it must outlive the routine frame that
  // holds this object.
  explicit ReleaseFlag(bool* released) : Released(released) {}
  ~ReleaseFlag() { *Released = true; }
  // A copy would set the flag when it died, even though the original was still alive in its frame.
  ReleaseFlag(const ReleaseFlag&) = delete;
  ReleaseFlag& operator=(const ReleaseFlag&) = delete;

 private:
  bool* Released;
};

int64_t FrameOf(const Engine* game) {
  return game->GetTime().FrameCount;
}

// Stores the frame number in which the wait let go. The wait is taken by value so that it lives in
// the coroutine frame and survives the suspension.
template <class Wait>
Routine ResumeAfter(Wait wait, const Engine* game, int64_t* resumed) {
  co_await std::move(wait);
  *resumed = FrameOf(game);
}

// The loop has no exit, so *released turns true only when the frame is destroyed from outside. One
// tick is added for each frame waited.
Routine CountFrames(int* ticks, bool* released) {
  ReleaseFlag flag(released);
  for (;;) {
    co_await engine::WaitFrames{1};
    ++*ticks;
  }
}

// A parent whose work is a nested child, each with its own locals.
Routine CountFramesNested(int* ticks, bool* parentReleased, bool* childReleased) {
  // Parent and child hold separate flags in separate frames, so a test can tell which of the two
  // was destroyed.
  ReleaseFlag flag(parentReleased);
  co_await CountFrames(ticks, childReleased);
}

// The flags shift down one level on the way: childReleased here is the parent flag of
// CountFramesNested, and grandchildReleased is the flag of the innermost CountFrames.
Routine CountFramesTwiceNested(int* ticks, bool* parentReleased, bool* childReleased,
                               bool* grandchildReleased) {
  ReleaseFlag flag(parentReleased);
  co_await CountFramesNested(ticks, childReleased, grandchildReleased);
}

// The name is passed by value because it is read after the wait, when a caller's temporary string
// would be gone. Started in frame 2 with 2 frames to wait, it logs the name with "@4".
Routine WaitFramesThenNote(int64_t frames, const Engine* game, std::vector<std::string>* log,
                           std::string name) {
  co_await engine::WaitFrames{frames};
  log->push_back(name + "@" + std::to_string(FrameOf(game)));
}

Routine NoteNow(const Engine* game, std::vector<std::string>* log, std::string name) {
  log->push_back(name + "@" + std::to_string(FrameOf(game)));
  // Makes this function a coroutine although it awaits nothing; without a co_ keyword it would be
  // a plain function that returns no Routine.
  co_return;
}

// Two levels of nesting; each level notes the frame it goes on in.
Routine Middle(const Engine* game, std::vector<std::string>* log) {
  co_await WaitFramesThenNote(2, game, log, "inner");
  log->push_back("middle@" + std::to_string(FrameOf(game)));
  // Counted from the frame in which the child ended: if that was frame 4, the next note reads 5.
  co_await engine::WaitFrames{1};
  log->push_back("middle-end@" + std::to_string(FrameOf(game)));
}

// The first note comes before any wait, so it is written while StartRoutine is still running.
Routine Outer(const Engine* game, std::vector<std::string>* log) {
  log->push_back("outer@" + std::to_string(FrameOf(game)));
  co_await Middle(game, log);
  log->push_back("outer-end@" + std::to_string(FrameOf(game)));
}

// Neither parent nor child suspends for a frame, so both notes carry the frame of the start.
Routine AwaitsAChildThatNeverWaits(const Engine* game, std::vector<std::string>* log) {
  co_await NoteNow(game, log, "child");
  log->push_back("parent@" + std::to_string(FrameOf(game)));
}

// What a counting routine leaves behind: frames counted and whether its locals were released.
struct Probe {
  int Ticks = 0;
  bool Released = false;
  bool ChildReleased = false;
  bool GrandchildReleased = false;
};

// GoogleTest builds a new fixture for each test, so frame counts, probes and running routines do
// not carry over.
class RoutineTest : public testing::Test {
 protected:
  RoutineTest() {
    Game.Types().RegisterComponent<Host>();
    Owner = &Game.GetScene().CreateObject("Owner");
    Runner = Owner->AddComponent<Host>();
  }

  // Steps until `done` holds or `limit` frames have run; the frames stepped.
  int64_t StepUntil(const std::function<bool()>& done, int64_t limit = 600) {
    // The condition is tested before the first step, so one that already holds gives 0. Reaching
    // the limit is not reported as a failure; callers notice it because their recorded frame is
    // still -1. The default of 600 frames is ten seconds at 60 fps.
    int64_t frames = 0;
    while (!done() && frames < limit) {
      Game.Step();
      ++frames;
    }
    return frames;
  }

  // Routines still running when a test ends are destroyed with the engine and write into
  // their probes then, so the probes are declared first and outlive it.
  Probe First;
  Probe Second;
  Engine Game;
  GameObject* Owner = nullptr;
  Host* Runner = nullptr;
};

// --- Waits on the simulated 60 fps clock --------------------------------------------------

struct WaitCase {
  // Becomes part of the test's name, so it must be unique within the table and made of letters and
  // digits.
  const char* Name;
  float TimeScale;
  // Builds the routine for a given engine and result slot. The function type hides the wait's own
  // type, so different kinds of wait fit in one table.
  std::function<Routine(const Engine*, int64_t*)> Make;
  // The difference between the frame count at the resume and the count when StartRoutine was
  // called.
  int64_t FramesAfterStart;
};

// GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const WaitCase& c, std::ostream* os) {
  *os << c.Name;
}

class RoutineWaitTest : public RoutineTest, public testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaitTest, ResumesInTheExpectedFrame) {
  const WaitCase& c = GetParam();
  Game.GetTime().TimeScale = c.TimeScale;
  Game.RunFrames(4);  // a clock already running, not one at zero
  const int64_t start = FrameOf(&Game);
  // Frame counts are not negative, so -1 stands for "not resumed yet".
  int64_t resumed = -1;
  Runner->StartRoutine(c.Make(&Game, &resumed));
  ASSERT_EQ(resumed, -1) << "resumed without waiting";
  StepUntil([&] { return resumed >= 0; });
  // For the quarter-second case the start is frame 4 and the resume is frame 19, which gives 15.
  // If the step limit was reached instead, this is -1 - 4 = -5 and the check fails.
  EXPECT_EQ(resumed - start, c.FramesAfterStart);
}

// Turns a wait into a factory for WaitCase::Make. The lambda keeps its own copy and hands a fresh
// copy to ResumeAfter on each call, so one table entry can be run repeatedly.
template <class Wait>
std::function<Routine(const Engine*, int64_t*)> Resume(Wait wait) {
  return [wait](const Engine* game, int64_t* resumed) { return ResumeAfter(wait, game, resumed); };
}

// At 60 fps and scale 1 a frame advances 1/60 s, so 0.25 s takes 15 frames. At scale 0.5 it
// advances 1/120 s, which gives 30. At scale 2 it advances 1/30 s, which gives 7.5 and so 8 whole
// frames. Waits of zero length still cost one frame.
const WaitCase kWaitCases[] = {
    {"QuarterSecondIsFifteenFrames", 1.0f, Resume(engine::WaitForSeconds{0.25}), 15},
    {"OneSecondIsSixtyFrames", 1.0f, Resume(engine::WaitForSeconds{1.0}), 60},
    {"ZeroSecondsIsTheNextFrame", 1.0f, Resume(engine::WaitForSeconds{0.0}), 1},
    {"HalfTimeScaleDoublesTheFrames", 0.5f, Resume(engine::WaitForSeconds{0.25}), 30},
    {"DoubleTimeScaleRoundsUpToWholeFrames", 2.0f, Resume(engine::WaitForSeconds{0.25}), 8},
    {"RealtimeIgnoresTheTimeScale", 0.5f, Resume(engine::WaitForSecondsRealtime{0.25}), 15},
    {"OneFrameIsTheNextFrame", 1.0f, Resume(engine::WaitFrames{1}), 1},
    {"ThreeFrames", 1.0f, Resume(engine::WaitFrames{3}), 3},
    {"ZeroFramesStillWaitsForTheNextFrame", 1.0f, Resume(engine::WaitFrames{0}), 1},
    {"EndOfFrameIsTheNextFrameWhenStartedBetweenFrames", 1.0f, Resume(engine::WaitForEndOfFrame{}),
     1},
};

INSTANTIATE_TEST_SUITE_P(Routine, RoutineWaitTest, testing::ValuesIn(kWaitCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The frame in which the routine starts does not count towards the wait, even though the start
// falls inside that frame: started in frame 3, it resumes in frame 18.
TEST_F(RoutineTest, WaitForSecondsStartedInAnUpdateCountsFromThatFrame) {
  int64_t started = -1;
  int64_t resumed = -1;
  Runner->OnUpdate = [&](Host& self) {
    // Limits the hook to the third update, so the routine is started once.
    if (self.Updates != 3) return;
    started = FrameOf(&Game);
    self.StartRoutine(ResumeAfter(engine::WaitForSeconds{0.25}, &Game, &resumed));
  };
  StepUntil([&] { return resumed >= 0; });
  EXPECT_EQ(resumed - started, 15);
}

TEST_F(RoutineTest, EndOfFrameResumesInTheSameFrameAfterEveryUpdate) {
  // The later host updates after the starter, so it shows whether the wait outlasted the updates.
  Host* later = Game.GetScene().CreateObject("Later").AddComponent<Host>();
  int64_t started = -1;
  int64_t resumed = -1;
  // Reads 3 if the routine resumed after the later host's third update; a resume between the two
  // hosts' updates would give 2.
  int laterUpdatesAtResume = -1;
  Runner->OnUpdate = [&](Host& self) {
    if (self.Updates != 3) return;
    started = FrameOf(&Game);
    // The lambda captures nothing and takes its pointers as parameters. Parameters are copied into
    // the coroutine frame, while captures would stay in the temporary lambda object, which is gone
    // by the time the routine resumes.
    self.StartRoutine(
        [](const Engine* game, int64_t* frame, const Host* watched, int* seen) -> Routine {
          co_await engine::WaitForEndOfFrame{};
          *frame = FrameOf(game);
          *seen = watched->Updates;
        }(&Game, &resumed, later, &laterUpdatesAtResume));
  };
  // The hook fires in the third and last frame stepped, so the resume has to happen within that
  // same frame to be seen at all.
  Game.RunFrames(3);
  EXPECT_EQ(resumed, started);
  EXPECT_EQ(laterUpdatesAtResume, 3);
}

// A wait begun at the end of a frame must last until the end of the next one, not be met again in
// the same pass. Started after frame 2, the loop notes 3, 4 and 5; the two frames stepped after
// that would expose an extra resume.
TEST_F(RoutineTest, EndOfFrameInALoopResumesOncePerFrame) {
  std::vector<int64_t> frames;
  Game.RunFrames(2);
  Runner->StartRoutine([](const Engine* game, std::vector<int64_t>* out) -> Routine {
    for (int i = 0; i < 3; ++i) {
      co_await engine::WaitForEndOfFrame{};
      out->push_back(FrameOf(game));
    }
  }(&Game, &frames));
  Game.RunFrames(5);
  EXPECT_THAT(frames, ElementsAre(3, 4, 5));
}

TEST_F(RoutineTest, WaitUntilResumesInTheFirstLaterFrameTheConditionHolds) {
  bool ready = false;
  // Shows that the condition is really polled while it is false. The exact number of checks is
  // left open on purpose by comparing with zero.
  int checks = 0;
  int64_t resumed = -1;
  Game.RunFrames(2);
  Runner->StartRoutine(ResumeAfter(engine::WaitUntil{[&] {
                                     ++checks;
                                     return ready;
                                   }},
                                   &Game, &resumed));
  Game.RunFrames(4);
  EXPECT_EQ(resumed, -1);
  EXPECT_GT(checks, 0);
  // Set between frames 6 and 7. Three more frames run, up to 9, but the routine must have resumed
  // in 7, the first in which the condition held.
  ready = true;
  Game.RunFrames(3);
  EXPECT_EQ(resumed, 7);
}

// A condition that holds from the start does not let the routine run on inside StartRoutine; it
// goes on in frame 3, one after the start.
TEST_F(RoutineTest, WaitUntilAlreadyTrueStillWaitsForTheNextFrame) {
  int64_t resumed = -1;
  Game.RunFrames(2);
  Runner->StartRoutine(ResumeAfter(engine::WaitUntil{[] { return true; }}, &Game, &resumed));
  EXPECT_EQ(resumed, -1);
  Game.Step();
  EXPECT_EQ(resumed, 3);
}

// --- Nested routines ----------------------------------------------------------------------

TEST_F(RoutineTest, NestedRoutinesResumeTheirParentsInTheFrameTheyEnd) {
  std::vector<std::string> log;
  Game.RunFrames(2);
  Runner->StartRoutine(Outer(&Game, &log));
  // Starting in frame 2, the inner wait of 2 ends in frame 4 and Middle goes on in that frame. Its
  // wait of 1 ends in frame 5, where Outer finishes too. The run goes on to frame 7, so a late or
  // repeated note would show up.
  Game.RunFrames(5);
  EXPECT_THAT(log, ElementsAre("outer@2", "inner@4", "middle@4", "middle-end@5", "outer-end@5"));
}

// No frame is stepped between the start and the checks, so the whole chain must finish inside
// StartRoutine, and the handle it returns names a routine that has already ended.
TEST_F(RoutineTest, ChildThatNeverWaitsReturnsAtOnce) {
  std::vector<std::string> log;
  Game.RunFrames(2);
  RoutineHandle handle = Runner->StartRoutine(AwaitsAChildThatNeverWaits(&Game, &log));
  EXPECT_THAT(log, ElementsAre("child@2", "parent@2"));
  EXPECT_FALSE(Game.Routines().IsRunning(handle));
}

TEST_F(RoutineTest, WaitForRoutineResumesOnceTheAwaitedRoutineEnded) {
  std::vector<std::string> log;
  Game.RunFrames(2);
  // Started in frame 2 with 3 frames to wait, it ends in frame 5, and the waiter must go on in
  // that frame rather than in 6.
  RoutineHandle awaited = Runner->StartRoutine(WaitFramesThenNote(3, &Game, &log, "awaited"));
  Runner->StartRoutine(
      [](RoutineHandle target, const Engine* game, std::vector<std::string>* out) -> Routine {
        co_await engine::WaitForRoutine{target};
        out->push_back("waiter@" + std::to_string(FrameOf(game)));
      }(awaited, &Game, &log));
  Game.RunFrames(4);
  EXPECT_THAT(log, ElementsAre("awaited@5", "waiter@5"));

  // A routine no longer running is no reason to wait.
  log.clear();
  Runner->StartRoutine(
      [](RoutineHandle target, const Engine* game, std::vector<std::string>* out) -> Routine {
        co_await engine::WaitForRoutine{target};
        out->push_back("late@" + std::to_string(FrameOf(game)));
      }(awaited, &Game, &log));
  // Checked without another step: the note carries frame 6, where the earlier run stopped, so the
  // wait on an ended routine did not suspend for a frame.
  EXPECT_THAT(log, ElementsAre("late@6"));
}

// --- Stopping ------------------------------------------------------------------------------

TEST_F(RoutineTest, StopRoutineStopsOnlyThatRoutineAndReleasesItsLocals) {
  RoutineHandle stopped = Runner->StartRoutine(CountFrames(&First.Ticks, &First.Released));
  RoutineHandle kept = Runner->StartRoutine(CountFrames(&Second.Ticks, &Second.Released));
  Game.RunFrames(2);

  // Called between frames; the locals must be released by the time it returns, not at the next
  // step. The first counter therefore stays at 2 while the second goes on to 2 + 3 = 5.
  Runner->StopRoutine(stopped);
  EXPECT_TRUE(First.Released);
  EXPECT_FALSE(Game.Routines().IsRunning(stopped));
  Game.RunFrames(3);
  EXPECT_EQ(First.Ticks, 2);
  EXPECT_EQ(Second.Ticks, 5);
  EXPECT_FALSE(Second.Released);
  EXPECT_TRUE(Game.Routines().IsRunning(kept));

  // Stopping again, or stopping nothing, is harmless.
  Runner->StopRoutine(stopped);
  Runner->StopRoutine(RoutineHandle{});
  EXPECT_TRUE(Game.Routines().IsRunning(kept));
}

// One handle stands for the whole chain of three nested frames, so stopping it must release all
// three sets of locals. A final running count of 1 shows that only the bystander is left and no
// nested routine stayed behind.
TEST_F(RoutineTest, StopRoutineOfAParentStopsItsNestedChildrenAndNothingElse) {
  RoutineHandle parent = Runner->StartRoutine(CountFramesTwiceNested(
      &First.Ticks, &First.Released, &First.ChildReleased, &First.GrandchildReleased));
  // Started after the nested ones, so it sits behind them in the scheduler.
  RoutineHandle bystander = Runner->StartRoutine(CountFrames(&Second.Ticks, &Second.Released));
  Game.RunFrames(2);

  Runner->StopRoutine(parent);
  EXPECT_TRUE(First.Released);
  EXPECT_TRUE(First.ChildReleased);
  EXPECT_TRUE(First.GrandchildReleased);
  EXPECT_FALSE(Second.Released);
  Game.RunFrames(2);
  EXPECT_EQ(First.Ticks, 2);
  EXPECT_EQ(Second.Ticks, 4);
  EXPECT_TRUE(Game.Routines().IsRunning(bystander));
  EXPECT_EQ(Game.Routines().RunningCount(), 1u);
}

// Ways a routine's owner stops running. `Deferred` ones take effect at the end of the next frame.
struct OwnerStopCase {
  const char* Name;
  // Receives both the object and the component, so a case can stop the routine at either level or
  // go through the object to its parent.
  std::function<void(Engine&, GameObject& owner, Host& host)> Stop;
  bool Deferred;
};

void PrintTo(const OwnerStopCase& c, std::ostream* os) {
  *os << c.Name;
}

class RoutineOwnerStopTest : public RoutineTest,
                             public testing::WithParamInterface<OwnerStopCase> {};

// Runs one nested counter through each way of stopping its owner. After Stop the test touches only
// the engine and the probe, since the owner and its component may have been destroyed.
TEST_P(RoutineOwnerStopTest, RoutinesEndWithTheirOwnerAndReleaseTheirLocals) {
  const OwnerStopCase& c = GetParam();
  GameObject& parent = Game.GetScene().CreateObject("Parent");
  // Gives the cases that deactivate or destroy the parent something to act on.
  Owner->SetParent(&parent);
  Runner->StartRoutine(CountFramesNested(&First.Ticks, &First.Released, &First.ChildReleased));
  Game.RunFrames(2);

  c.Stop(Game, *Owner, *Runner);
  if (c.Deferred) Game.Step();
  EXPECT_TRUE(First.Released);
  EXPECT_TRUE(First.ChildReleased);
  // Read after the optional extra step, because the routine may still tick in the frame a deferred
  // stop needs. Later frames are compared with this value, not with a fixed 2.
  const int ticksAtStop = First.Ticks;
  Game.RunFrames(3);
  EXPECT_EQ(First.Ticks, ticksAtStop);
  EXPECT_EQ(Game.Routines().RunningCount(), 0u);
}

// The two cases that call Destroy need one more frame to take effect; the others must have
// released the locals when the call returns, including the load of a scene with no objects.
const OwnerStopCase kOwnerStopCases[] = {
    {"ComponentDisabled", [](Engine&, GameObject&, Host& host) { host.SetEnabled(false); }, false},
    {"ObjectDeactivated", [](Engine&, GameObject& owner, Host&) { owner.SetActive(false); }, false},
    {"ParentDeactivated",
     [](Engine&, GameObject& owner, Host&) { owner.Parent()->SetActive(false); }, false},
    {"StopAllRoutines", [](Engine&, GameObject&, Host& host) { host.StopAllRoutines(); }, false},
    {"ComponentDestroyed",
     [](Engine& game, GameObject&, Host& host) { game.GetScene().Destroy(host); }, true},
    {"ObjectDestroyed",
     [](Engine& game, GameObject& owner, Host&) { game.GetScene().Destroy(owner); }, true},
    {"ParentDestroyedAtOnce",
     [](Engine& game, GameObject& owner, Host&) {
       game.GetScene().DestroyImmediate(*owner.Parent());
     },
     false},
    {"SceneLoaded",
     [](Engine& game, GameObject&, Host&) {
       game.LoadScene(game.AddScene("empty", engine::Json::parse(R"({"objects": []})")));
     },
     false},
};

INSTANTIATE_TEST_SUITE_P(Routine, RoutineOwnerStopTest, testing::ValuesIn(kOwnerStopCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A routine that stops its own owner goes on to its next wait and is never resumed after it.
struct SelfStopCase {
  const char* Name;
  // The handle is there for the case that stops the routine by its own handle; the other cases
  // ignore it.
  std::function<void(Host& host, RoutineHandle self)> Stop;
};

void PrintTo(const SelfStopCase& c, std::ostream* os) {
  *os << c.Name;
}

// The handle comes in by pointer because the routine has to be created before StartRoutine can
// return its handle.
Routine StopsItsOwner(Host* host, const RoutineHandle* self,
                      std::function<void(Host&, RoutineHandle)> stop, bool* reachedAfterStop,
                      bool* resumedAgain, bool* released) {
  ReleaseFlag flag(released);
  // Suspends before *self is read, which gives the test time to store the handle.
  co_await engine::WaitFrames{2};
  stop(*host, *self);
  *reachedAfterStop = true;
  // The stopped routine still runs up to this wait and is abandoned here, so the line after it
  // must not be reached.
  co_await engine::WaitFrames{1};
  *resumedAgain = true;
}

// Here the stop comes from the nested child, while the handle names the parent, the routine that
// was passed to StartRoutine.
Routine StopsItsOwnerFromAChild(Host* host, const RoutineHandle* self,
                                std::function<void(Host&, RoutineHandle)> stop,
                                bool* reachedAfterStop, bool* resumedAgain, bool* released) {
  co_await StopsItsOwner(host, self, std::move(stop), reachedAfterStop, resumedAgain, released);
  *resumedAgain = true;  // the parent must not go on either
}

class RoutineSelfStopTest : public RoutineTest,
                            public testing::WithParamInterface<std::tuple<SelfStopCase, bool>> {};

TEST_P(RoutineSelfStopTest, OwnerStoppedFromInsideItsRoutineDoesNotCrash) {
  const auto& [c, nested] = GetParam();
  // Declared before the start because the routine is given its address, and filled in by the
  // assignment below.
  RoutineHandle handle;
  bool reachedAfterStop = false;
  bool resumedAgain = false;
  handle = Runner->StartRoutine(nested ? StopsItsOwnerFromAChild(Runner, &handle, c.Stop,
                                                                 &reachedAfterStop, &resumedAgain,
                                                                 &First.Released)
                                       : StopsItsOwner(Runner, &handle, c.Stop, &reachedAfterStop,
                                                       &resumedAgain, &First.Released));
  // The wait of 2 ends in the second frame, where the routine stops its owner. Its locals must be
  // released by the end of that frame.
  Game.RunFrames(2);
  EXPECT_TRUE(reachedAfterStop);
  EXPECT_TRUE(First.Released);
  // Steps well past the one-frame wait the routine was left in, so a wrong resume would have set
  // the flag.
  Game.RunFrames(3);
  EXPECT_FALSE(resumedAgain);
  EXPECT_EQ(Game.Routines().RunningCount(), 0u);
}

const SelfStopCase kSelfStopCases[] = {
    {"DeactivatesItsObject",
     [](Host& host, RoutineHandle) { host.GetGameObject().SetActive(false); }},
    {"DisablesItsComponent", [](Host& host, RoutineHandle) { host.SetEnabled(false); }},
    {"StopsAllRoutines", [](Host& host, RoutineHandle) { host.StopAllRoutines(); }},
    {"StopsItsOwnHandle", [](Host& host, RoutineHandle self) { host.StopRoutine(self); }},
};

// Combines 4 ways of stopping with direct and nested, which makes 8 tests. The suffix added below
// keeps the two names of a pair apart.
INSTANTIATE_TEST_SUITE_P(Routine, RoutineSelfStopTest,
                         testing::Combine(testing::ValuesIn(kSelfStopCases), testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).Name) +
                                  (std::get<1>(info.param) ? "FromAChild" : "");
                         });

// A refused start gives an empty handle, and the refused routine is not kept for later: enabling
// the component again leaves the ticks at 0.
TEST_F(RoutineTest, RoutineCannotStartOnAComponentThatIsNotRunning) {
  Runner->SetEnabled(false);
  RoutineHandle handle = Runner->StartRoutine(CountFrames(&First.Ticks, &First.Released));
  EXPECT_FALSE(handle);
  Runner->SetEnabled(true);
  Game.RunFrames(2);
  EXPECT_EQ(First.Ticks, 0);
  EXPECT_EQ(Game.Routines().RunningCount(), 0u);
}

// --- Invoke --------------------------------------------------------------------------------

struct InvokeCase {
  const char* Name;
  // Run 10 frames after the call to Invoke, in frame 13, well before the callback is due in frame
  // 33.
  std::function<void(Engine&, Host&)> BeforeDue;
  bool Fires;
};

void PrintTo(const InvokeCase& c, std::ostream* os) {
  *os << c.Name;
}

class RoutineInvokeTest : public RoutineTest, public testing::WithParamInterface<InvokeCase> {};

TEST_P(RoutineInvokeTest, FiresAfterTheDelayUnlessTheComponentStoppedFirst) {
  const InvokeCase& c = GetParam();
  Game.RunFrames(3);
  // Keeps each firing with its frame, so a callback that ran twice would fail the check as well as
  // one that came late.
  std::vector<int64_t> fired;
  Runner->Invoke([&] { fired.push_back(FrameOf(&Game)); }, 0.5f);
  Game.RunFrames(10);
  c.BeforeDue(Game, *Runner);
  // Runs on to frame 73, 40 frames past the due one, so the cases that expect no call have had
  // time to show one.
  Game.RunFrames(60);
  if (c.Fires)
    EXPECT_THAT(fired, ElementsAre(3 + 30));
  else
    EXPECT_TRUE(fired.empty());
}

const InvokeCase kInvokeCases[] = {
    {"Undisturbed", [](Engine&, Host&) {}, true},
    {"Disabled", [](Engine&, Host& host) { host.SetEnabled(false); }, false},
    {"DisabledAndEnabledAgain",
     [](Engine&, Host& host) {
       host.SetEnabled(false);
       host.SetEnabled(true);
     },
     false},
    {"ObjectDeactivated", [](Engine&, Host& host) { host.GetGameObject().SetActive(false); },
     false},
};

INSTANTIATE_TEST_SUITE_P(Routine, RoutineInvokeTest, testing::ValuesIn(kInvokeCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// --- Failures ------------------------------------------------------------------------------

Routine ThrowsAfter(int64_t frames, bool* released) {
  // Released here by the unwinding of the exception, not by a stop from outside.
  ReleaseFlag flag(released);
  // With 0 the wait is skipped altogether, since WaitFrames{0} would still suspend until the next
  // frame. The throw then happens inside StartRoutine.
  if (frames > 0) co_await engine::WaitFrames{frames};
  throw std::runtime_error("the bridge collapsed");
}

class RoutineFailureTest : public RoutineTest, public testing::WithParamInterface<int64_t> {};

// The exception must not leave StartRoutine or RunFrames, whichever of them is running the
// routine. The other counter and the host's own updates both reach 3, so no frame was cut short.
TEST_P(RoutineFailureTest, ExceptionIsLoggedAsAnErrorAndTheGameGoesOn) {
  // Created before the routines start, because with parameter 0 the error is logged during
  // StartRoutine.
  engine::CaptureLogSink log;
  Runner->StartRoutine(CountFrames(&First.Ticks, &First.Released));
  RoutineHandle failing = Runner->StartRoutine(ThrowsAfter(GetParam(), &Second.Released));
  Game.RunFrames(3);

  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the bridge collapsed"));
  EXPECT_EQ(log.Count("the bridge collapsed"), 1u);
  EXPECT_FALSE(Game.Routines().IsRunning(failing));
  EXPECT_TRUE(Second.Released);
  EXPECT_EQ(First.Ticks, 3);
  EXPECT_EQ(Runner->Updates, 3);
}

INSTANTIATE_TEST_SUITE_P(Routine, RoutineFailureTest, testing::Values(0, 1), [](const auto& info) {
  return info.param == 0 ? std::string("BeforeItsFirstWait") : std::string("AfterAWait");
});

// Built like ThrowsAfter, but this exception type is passed on to the caller instead of being
// logged. The word "locked" in the text is what the test looks for in the log.
Routine FailsToSaveAfter(int64_t frames, bool* released) {
  ReleaseFlag flag(released);
  if (frames > 0) co_await engine::WaitFrames{frames};
  throw engine::SaveStoreError("save s.sqlite3: cannot store key \"k\": locked");
}

class RoutineSaveFailureTest : public RoutineTest, public testing::WithParamInterface<int64_t> {};

// A write to the save that fails must stop the game, not be logged while play goes on unsaved.
TEST_P(RoutineSaveFailureTest, AFailedSaveIsThrownOnOnceThePassIsOver) {
  engine::CaptureLogSink log;
  Runner->StartRoutine(CountFrames(&First.Ticks, &First.Released));
  // With parameter 0 the throw skips the assignment, so the handle stays empty and must count as
  // not running below.
  RoutineHandle failing;
  if (GetParam() == 0) {
    EXPECT_THROW(failing = Runner->StartRoutine(FailsToSaveAfter(0, &Second.Released)),
                 engine::SaveStoreError);
  } else {
    failing = Runner->StartRoutine(FailsToSaveAfter(GetParam(), &Second.Released));
    // The exception comes out in the first of the three frames and ends the run there, so the
    // counter stands at 1, not 3.
    EXPECT_THROW(Game.RunFrames(3), engine::SaveStoreError);
    EXPECT_EQ(First.Ticks, 1) << "the other routines of the pass still ran";
  }
  EXPECT_FALSE(Game.Routines().IsRunning(failing));
  EXPECT_TRUE(Second.Released);
  EXPECT_FALSE(log.Contains("locked"));
  // Thrown once: the scheduler goes on if its caller does.
  Game.RunFrames(2);
  // The counter's locals are still held after two more frames, so the failure of one routine did
  // not take the others down.
  EXPECT_FALSE(First.Released);
}

INSTANTIATE_TEST_SUITE_P(Routine, RoutineSaveFailureTest, testing::Values(0, 1),
                         [](const auto& info) {
                           return info.param == 0 ? std::string("BeforeItsFirstWait")
                                                  : std::string("AfterAWait");
                         });

}  // namespace
