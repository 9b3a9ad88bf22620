#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

// Frame time of the running engine. The game runs at a fixed 60 frames per second.
struct Time {
  static constexpr int kFrameRate = 60;
  static constexpr double kFrameSeconds = 1.0 / kFrameRate;

  float DeltaTime = 0.0f;          // scaled seconds of the last frame
  float UnscaledDeltaTime = 0.0f;  // real seconds of the last frame
  double ScaledTime = 0.0;         // scaled seconds since start
  double UnscaledTime = 0.0;       // seconds since start, ignoring the time scale
  float TimeScale = 1.0f;
  int64_t FrameCount = 0;
  int TargetFrameRate = kFrameRate;
};

// The present date and time. Real in a window; simulated headless, where it moves by exactly
// one frame per frame so headless runs are fast and reproducible. Game code never reads the
// system clock directly.
class Clock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  virtual ~Clock() = default;
  virtual TimePoint Now() const = 0;
  // Called once per frame by the frame loop.
  virtual void AdvanceFrame(double seconds) = 0;
};

class RealClock : public Clock {
 public:
  TimePoint Now() const override { return std::chrono::system_clock::now(); }
  void AdvanceFrame(double) override {}
};

class SimulatedClock : public Clock {
 public:
  // A fixed default start keeps headless runs identical from one day to the next.
  explicit SimulatedClock(TimePoint start = DefaultStart()) : Origin(start), Current(start) {}
  TimePoint Now() const override { return Current; }
  // Seconds are summed from the last set time and rounded once, so frames of 1/60 s add up to
  // whole seconds exactly instead of losing a fraction of a tick each frame.
  void AdvanceFrame(double seconds) override {
    Elapsed += seconds;
    Current = Origin + std::chrono::round<std::chrono::system_clock::duration>(
                           std::chrono::duration<double>(Elapsed));
  }
  void Set(TimePoint value) {
    Origin = Current = value;
    Elapsed = 0.0;
  }
  // 2026-03-21 09:00:00 UTC.
  static TimePoint DefaultStart() { return TimePoint(std::chrono::seconds(1774083600)); }

 private:
  TimePoint Origin;
  TimePoint Current;
  double Elapsed = 0.0;
};

// Seconds between two clock readings.
inline double SecondsBetween(Clock::TimePoint from, Clock::TimePoint to) {
  return std::chrono::duration<double>(to - from).count();
}

}  // namespace engine
