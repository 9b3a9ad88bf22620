#pragma once

// Routines: work that waits across frames, written as C++20 coroutines and resumed by the
// frame loop. A routine belongs to a component and ends when that component is disabled or
// destroyed.
//
//   engine::Routine LoadingManager::Switch(Ref<GameObject> target, bool show) {
//     co_await engine::WaitForSeconds{LoadTime};
//     ...
//   }

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class RoutineScheduler;
class Component;

struct RoutineHandle {
  uint64_t Id = 0;
  bool IsSet() const { return Id != 0; }
  explicit operator bool() const { return IsSet(); }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

struct RoutineWait {
  enum class Kind { None, Frames, ScaledSeconds, UnscaledSeconds, EndOfFrame, Until, Routine };
  Kind Type = Kind::None;
  int64_t SetFrame = 0;     // frame in which the wait began
  int64_t TargetFrame = 0;  // Frames
  double Until = 0.0;       // ScaledSeconds, UnscaledSeconds
  std::function<bool()> Condition;
  uint64_t AwaitedRoutine = 0;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait Wait;
    RoutineScheduler* Scheduler = nullptr;
    std::exception_ptr Failure;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { Failure = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : Frame(handle) {}
  Routine(Routine&& other) noexcept : Frame(std::exchange(other.Frame, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (Frame) Frame.destroy();
      Frame = std::exchange(other.Frame, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (Frame) Frame.destroy();
  }

  Handle Release() { return std::exchange(Frame, {}); }
  bool Valid() const { return static_cast<bool>(Frame); }

  // `co_await OtherRoutine()` runs it as a child of the awaiting routine and resumes the
  // awaiting routine when the child ends.
  struct ChildAwaiter;
  ChildAwaiter operator co_await() &&;

 private:
  Handle Frame;
};

struct Routine::ChildAwaiter {
  Routine Child;
  bool await_ready() const noexcept { return !Child.Valid(); }
  bool await_suspend(Handle awaiting);
  void await_resume() const noexcept {}
};
inline Routine::ChildAwaiter Routine::operator co_await() && {
  return ChildAwaiter{std::move(*this)};
}

// Resumes in the first frame at least `Seconds` of scaled time later.
struct WaitForSeconds {
  double Seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const;
  void await_resume() const noexcept {}
};

// Resumes in the first frame at least `Seconds` of unscaled time later.
struct WaitForSecondsRealtime {
  double Seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const;
  void await_resume() const noexcept {}
};

// Resumes `Count` frames later (1: the next frame).
struct WaitFrames {
  int64_t Count = 1;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const;
  void await_resume() const noexcept {}
};

// Resumes at the end of the present frame, after every update and drawing.
struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const;
  void await_resume() const noexcept {}
};

// Resumes in the first later frame in which the condition holds. Pass it to a routine or name
// it: g++ 12 can release a condition twice when a routine that awaits a temporary one with
// captured state is destroyed while it waits (seen with a ticker routine stopped at shut-down).
struct WaitUntil {
  std::function<bool()> Condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle);
  void await_resume() const noexcept {}
};

// Resumes when an already started routine has ended (or at once if it is not running).
struct WaitForRoutine {
  RoutineHandle Awaited;
  bool await_ready() const noexcept { return !Awaited.IsSet(); }
  bool await_suspend(Routine::Handle handle) const;
  void await_resume() const noexcept {}
};

// Runs the routines of one engine. Every routine belongs to an owner (a component, or null for
// engine work); stopping an owner's routines destroys their frames, so locals are released.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine at once up to its first wait, as a call would.
  RoutineHandle Start(const void* owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(const void* owner);
  // Ends every routine of every owner, at shut-down: their frames (and what their locals hold)
  // go while the services they may use still exist.
  void StopEverything();
  bool IsRunning(RoutineHandle handle) const;
  size_t RunningCount() const;

  // Frame loop hooks.
  void BeginFrame(int64_t frame, double scaledTime, double unscaledTime);
  void ResumeFrame();
  void ResumeEndOfFrame();

  int64_t Frame() const { return CurrentFrame; }
  double ScaledTime() const { return ScaledNow; }
  double UnscaledTime() const { return UnscaledNow; }

 private:
  struct Record {
    uint64_t Id = 0;
    const void* Owner = nullptr;
    uint64_t Parent = 0;
    Routine::Handle Frame;
    bool Done = false;
    bool Stopped = false;
    bool Running = false;
  };
  friend struct Routine::ChildAwaiter;

  RoutineHandle StartChild(uint64_t parent, const void* owner, Routine routine);
  Record* FindRecord(uint64_t id) const;
  Record* FindRecord(Routine::Handle frame) const;
  bool IsReady(const Record& record, bool endOfFrame) const;
  void ResumePass(bool endOfFrame);
  void Resume(Record& record);
  void Finish(Record& record);
  void Collect();
  void RaiseSaveFailure();

  std::vector<std::unique_ptr<Record>> Records;
  uint64_t NextId = 1;
  int PassDepth = 0;
  // A routine that failed to write the save: thrown on once the pass is over, since the game
  // must not go on as if the write had happened.
  std::exception_ptr SaveFailure;
  int64_t CurrentFrame = 0;
  double ScaledNow = 0.0;
  double UnscaledNow = 0.0;
};

}  // namespace engine
