/*
 * Runs coroutines across frames. An awaiter that suspends stores a RoutineWait in the promise of
 * the waiting routine, and the scheduler's two passes check that wait and resume what is ready.
 * StartChild takes over a coroutine frame and runs it to its first wait; Finish handles its end
 * and may carry on with the parent. PassDepth counts the resumes and passes under way, and records
 * of ended or stopped routines are freed only once it is back at zero. BeginFrame must come before
 * the passes of a frame, which read the frame number and times it sets.
 */
#include "engine/Routine.h"

#include <algorithm>
#include <utility>

#include "engine/Log.h"
#include "engine/PreferenceStore.h"

namespace engine {

namespace {
// Floating time sums drift by a few ulps; a wait of 0.25 s at 60 frames per second must end in
// exactly the 15th frame.
constexpr double kTimeTolerance = 1e-9;

RoutineScheduler& SchedulerOf(Routine::Handle handle) {
  return *handle.promise().Scheduler;
}

// Replaces the whole wait and stamps it with the present frame, by which IsReady holds the routine
// back until a later one. It needs the promise's Scheduler, which StartChild sets before the
// routine's body first runs.
void SetWait(Routine::Handle handle, RoutineWait wait) {
  wait.SetFrame = SchedulerOf(handle).Frame();
  handle.promise().Wait = std::move(wait);
}
}  // namespace

void WaitForSeconds::await_suspend(Routine::Handle handle) const {
  RoutineWait wait;
  wait.Type = RoutineWait::Kind::ScaledSeconds;
  wait.Until = SchedulerOf(handle).ScaledTime() + Seconds;
  SetWait(handle, std::move(wait));
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle handle) const {
  RoutineWait wait;
  wait.Type = RoutineWait::Kind::UnscaledSeconds;
  wait.Until = SchedulerOf(handle).UnscaledTime() + Seconds;
  SetWait(handle, std::move(wait));
}

void WaitFrames::await_suspend(Routine::Handle handle) const {
  RoutineWait wait;
  wait.Type = RoutineWait::Kind::Frames;
  // A count below 1 is raised to 1: in frame 10, counts of 0 and 1 both give target frame 11, and
  // a count of 3 gives 13.
  wait.TargetFrame = SchedulerOf(handle).Frame() + std::max<int64_t>(1, Count);
  SetWait(handle, std::move(wait));
}

void WaitForEndOfFrame::await_suspend(Routine::Handle handle) const {
  RoutineWait wait;
  wait.Type = RoutineWait::Kind::EndOfFrame;
  SetWait(handle, std::move(wait));
}

void WaitUntil::await_suspend(Routine::Handle handle) {
  RoutineWait wait;
  wait.Type = RoutineWait::Kind::Until;
  wait.Condition = std::move(Condition);
  SetWait(handle, std::move(wait));
}

bool WaitForRoutine::await_suspend(Routine::Handle handle) const {
  // Returning false makes the coroutine go on without suspending, so a routine that has already
  // ended costs no frame.
  if (!SchedulerOf(handle).IsRunning(Awaited)) return false;
  RoutineWait wait;
  wait.Type = RoutineWait::Kind::Routine;
  wait.AwaitedRoutine = Awaited.Id;
  SetWait(handle, std::move(wait));
  return true;
}

bool Routine::ChildAwaiter::await_suspend(Handle awaiting) {
  RoutineScheduler& scheduler = SchedulerOf(awaiting);
  RoutineScheduler::Record* parent = scheduler.FindRecord(awaiting);
  uint64_t parentId = parent ? parent->Id : 0;
  const void* owner = parent ? parent->Owner : nullptr;
  // The child runs to its first wait inside this call, while the parent is still marked Running.
  // If the child ends here, Finish therefore leaves the parent alone, and the false returned below
  // lets it go on.
  RoutineHandle child = scheduler.StartChild(parentId, owner, std::move(Child));
  if (!scheduler.IsRunning(child)) return false;  // ended without waiting
  RoutineWait wait;
  wait.Type = RoutineWait::Kind::Routine;
  wait.AwaitedRoutine = child.Id;
  SetWait(awaiting, std::move(wait));
  return true;
}

RoutineScheduler::~RoutineScheduler() {
  for (auto& record : Records)
    if (record->Frame) record->Frame.destroy();
}

RoutineHandle RoutineScheduler::Start(const void* owner, Routine routine) {
  return StartChild(0, owner, std::move(routine));
}

RoutineHandle RoutineScheduler::StartChild(uint64_t parent, const void* owner, Routine routine) {
  if (!routine.Valid()) return {};
  auto record = std::make_unique<Record>();
  record->Id = NextId++;
  record->Owner = owner;
  record->Parent = parent;
  // From here on the record owns the coroutine frame; Release empties the Routine, whose
  // destructor would otherwise destroy it too.
  record->Frame = routine.Release();
  record->Frame.promise().Scheduler = this;
  Record& ref = *record;
  Records.push_back(std::move(record));
  ++PassDepth;
  Resume(ref);
  --PassDepth;
  // Copied before Collect, which may free the record if the routine has ended already. The caller
  // then holds an id that IsRunning reports as not running.
  RoutineHandle handle{ref.Id};
  Collect();
  RaiseSaveFailure();
  return handle;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  Record* record = FindRecord(handle.Id);
  if (record == nullptr || record->Done || record->Stopped) return;
  record->Stopped = true;
  // A routine waiting on a child takes the child with it, and that child its own. Children start
  // after their parents, so one walk in start order reaches them all. The walk only marks them:
  // collecting during it would free records under it.
  std::vector<uint64_t> stopping{record->Id};
  for (const auto& other : Records) {
    if (other->Done || other->Stopped) continue;
    if (std::find(stopping.begin(), stopping.end(), other->Parent) == stopping.end()) continue;
    other->Stopped = true;
    stopping.push_back(other->Id);
  }
  Collect();
}

// Goes by owner alone, without following Parent as Stop does: a child started by co_await has its
// parent's owner.
void RoutineScheduler::StopAll(const void* owner) {
  for (size_t i = 0; i < Records.size(); ++i) {
    Record& record = *Records[i];
    if (record.Owner == owner && !record.Done) record.Stopped = true;
  }
  Collect();
}

void RoutineScheduler::StopEverything() {
  // Within a pass Collect frees nothing, so the loop below would never end.
  if (PassDepth > 0) return;
  // A local's destructor may start another routine; that one goes too.
  while (!Records.empty()) {
    for (auto& record : Records) record->Stopped = true;
    Collect();
  }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  Record* record = FindRecord(handle.Id);
  return record != nullptr && !record->Done && !record->Stopped;
}

size_t RoutineScheduler::RunningCount() const {
  return static_cast<size_t>(std::count_if(Records.begin(), Records.end(),
                                           [](const auto& r) { return !r->Done && !r->Stopped; }));
}

void RoutineScheduler::BeginFrame(int64_t frame, double scaledTime, double unscaledTime) {
  CurrentFrame = frame;
  ScaledNow = scaledTime;
  UnscaledNow = unscaledTime;
}

bool RoutineScheduler::IsReady(const Record& record, bool endOfFrame) const {
  const RoutineWait& wait = record.Frame.promise().Wait;
  // This pass does not look at SetFrame, so a wait set earlier in the frame is over at the end of
  // that same frame.
  if (endOfFrame) return wait.Type == RoutineWait::Kind::EndOfFrame;
  // Every wait but the end of the frame lasts at least until the next frame.
  if (wait.SetFrame >= CurrentFrame) return false;
  switch (wait.Type) {
    case RoutineWait::Kind::None:
      return true;
    case RoutineWait::Kind::Frames:
      return CurrentFrame >= wait.TargetFrame;
    case RoutineWait::Kind::ScaledSeconds:
      return ScaledNow + kTimeTolerance >= wait.Until;
    case RoutineWait::Kind::UnscaledSeconds:
      return UnscaledNow + kTimeTolerance >= wait.Until;
    case RoutineWait::Kind::EndOfFrame:
      return false;
    case RoutineWait::Kind::Until:
      // An empty condition counts as met.
      return !wait.Condition || wait.Condition();
    case RoutineWait::Kind::Routine:
      // Also true if the awaited routine was stopped or its record is gone, so a wait cannot hang
      // on an id that no longer exists.
      return !IsRunning(RoutineHandle{wait.AwaitedRoutine});
  }
  return false;
}

void RoutineScheduler::ResumeFrame() {
  ResumePass(false);
}
void RoutineScheduler::ResumeEndOfFrame() {
  ResumePass(true);
}

void RoutineScheduler::ResumePass(bool endOfFrame) {
  ++PassDepth;
  // Routines started during the pass have run to their first wait already.
  const size_t count = Records.size();
  for (size_t i = 0; i < count; ++i) {
    // Records can grow during the pass but not shrink, since Collect waits for PassDepth to reach
    // zero; the index stays valid.
    Record& record = *Records[i];
    if (record.Done || record.Stopped || record.Running) continue;
    if (IsReady(record, endOfFrame)) Resume(record);
  }
  --PassDepth;
  Collect();
  RaiseSaveFailure();
}

void RoutineScheduler::RaiseSaveFailure() {
  // Held back while any resume is under way, so the failure is not thrown into a routine that
  // merely started another. The exchange clears it, so it is thrown once.
  if (PassDepth > 0 || !SaveFailure) return;
  std::rethrow_exception(std::exchange(SaveFailure, nullptr));
}

void RoutineScheduler::Resume(Record& record) {
  record.Running = true;
  record.Frame.resume();
  record.Running = false;
  if (record.Frame.done()) Finish(record);
}

// An exception that left the routine goes no further up the chain of parents: the first
// SaveStoreError is kept for RaiseSaveFailure, others are logged. A parent waiting on the routine
// goes on in either case.
void RoutineScheduler::Finish(Record& record) {
  record.Done = true;
  if (record.Frame.promise().Failure) {
    try {
      std::rethrow_exception(record.Frame.promise().Failure);
    } catch (const SaveStoreError&) {
      if (!SaveFailure) SaveFailure = record.Frame.promise().Failure;
    } catch (const std::exception& error) {
      Log::Error(std::string("A routine ended with an error: ") + error.what());
    } catch (...) {
      Log::Error("A routine ended with an unknown error");
    }
  }
  // A parent waiting on this routine goes on in the same frame, as a call returning would.
  if (record.Parent != 0) {
    Record* parent = FindRecord(record.Parent);
    // Wait keeps its last value after a resume, so it must name this very routine. A child stopped
    // while it waits does not get here; its parent goes on through IsReady in a later frame.
    if (parent != nullptr && !parent->Done && !parent->Stopped && !parent->Running &&
        parent->Frame.promise().Wait.Type == RoutineWait::Kind::Routine &&
        parent->Frame.promise().Wait.AwaitedRoutine == record.Id) {
      ++PassDepth;
      Resume(*parent);
      --PassDepth;
    }
  }
}

void RoutineScheduler::Collect() {
  if (PassDepth > 0) return;
  // Destroying a frame runs destructors of its locals, which may start or stop routines:
  // take the dead records out first, then destroy them.
  std::vector<std::unique_ptr<Record>> dead;
  auto keep = std::stable_partition(Records.begin(), Records.end(), [](const auto& record) {
    // A coroutine frame must not be destroyed while it executes, so Running keeps even a stopped
    // record.
    return !(record->Done || record->Stopped) || record->Running;
  });
  for (auto it = keep; it != Records.end(); ++it) dead.push_back(std::move(*it));
  Records.erase(keep, Records.end());
  for (auto& record : dead) {
    if (record->Frame) record->Frame.destroy();
    record->Frame = {};
  }
}

RoutineScheduler::Record* RoutineScheduler::FindRecord(uint64_t id) const {
  // Ids start at 1; 0 stands for an unset handle and for a routine without a parent.
  if (id == 0) return nullptr;
  // Records stay in start order, so ids ascend.
  auto it = std::lower_bound(Records.begin(), Records.end(), id,
                             [](const auto& record, uint64_t value) { return record->Id < value; });
  return (it != Records.end() && (*it)->Id == id) ? it->get() : nullptr;
}

RoutineScheduler::Record* RoutineScheduler::FindRecord(Routine::Handle frame) const {
  for (const auto& record : Records)
    if (record->Frame == frame) return record.get();
  return nullptr;
}

}  // namespace engine
