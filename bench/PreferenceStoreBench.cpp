#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;

// A store in a fresh temp folder that is removed when the benchmark run ends, so every run
// starts from an empty file and a short WAL.
class SqliteBackend {
 public:
  SqliteBackend() {
    std::random_device entropy;
    do {
      Folder = fs::temp_directory_path() / ("tolvaris-prefs-bench-" + std::to_string(::getpid()) +
                                            "-" + std::to_string(entropy()));
    } while (!fs::create_directory(Folder));
    Store = engine::OpenSqlitePreferenceStore(Folder / engine::kPreferenceFileName);
  }
  ~SqliteBackend() {
    Store.reset();
    std::error_code ignored;
    fs::remove_all(Folder, ignored);
  }
  SqliteBackend(const SqliteBackend&) = delete;
  SqliteBackend& operator=(const SqliteBackend&) = delete;

  fs::path Folder;
  std::unique_ptr<engine::PreferenceStore> Store;
};

class MemoryBackend {
 public:
  std::unique_ptr<engine::PreferenceStore> Store = engine::MakeMemoryPreferenceStore();
};

// A settings screen's worth of keys, as a game would have.
std::vector<std::string> MakeKeys() {
  std::vector<std::string> keys;
  for (int i = 0; i < 64; ++i) keys.push_back("settings.option-" + std::to_string(i));
  return keys;
}

// Per-call times for the write benchmarks. Google Benchmark reports means, and a SQLite write
// mean includes the rare checkpoint (an fsync lasting milliseconds), so the typical call is
// reported separately as p50 and the tail as p99, both in microseconds.
class WriteLatency {
 public:
  explicit WriteLatency(benchmark::State& state) : State(state) {
    Micros.reserve(static_cast<size_t>(state.max_iterations));
  }
  ~WriteLatency() {
    if (Micros.empty()) return;
    std::sort(Micros.begin(), Micros.end());
    State.counters["p50_us"] = Micros[Micros.size() / 2];
    State.counters["p99_us"] = Micros[Micros.size() * 99 / 100];
  }
  WriteLatency(const WriteLatency&) = delete;
  WriteLatency& operator=(const WriteLatency&) = delete;

  template <class Write>
  void Time(Write write) {
    const auto start = std::chrono::steady_clock::now();
    write();
    const auto end = std::chrono::steady_clock::now();
    Micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }

 private:
  benchmark::State& State;
  std::vector<double> Micros;
};

template <class Backend>
void BM_PreferenceWriteInt(benchmark::State& state) {
  Backend backend;
  const auto keys = MakeKeys();
  WriteLatency latency(state);
  int32_t value = 0;
  for (auto _ : state) {
    latency.Time(
        [&] { backend.Store->SetInt(keys[static_cast<size_t>(value) % keys.size()], value); });
    ++value;
  }
  state.SetItemsProcessed(state.iterations());
}

template <class Backend>
void BM_PreferenceWriteFloat(benchmark::State& state) {
  Backend backend;
  const auto keys = MakeKeys();
  size_t index = 0;
  float value = 0.25f;
  WriteLatency latency(state);
  for (auto _ : state) {
    latency.Time([&] { backend.Store->SetFloat(keys[index], value); });
    index = (index + 1) % keys.size();
    value += 0.5f;
  }
  state.SetItemsProcessed(state.iterations());
}

template <class Backend>
void BM_PreferenceReadInt(benchmark::State& state) {
  Backend backend;
  const auto keys = MakeKeys();
  for (size_t i = 0; i < keys.size(); ++i) backend.Store->SetInt(keys[i], static_cast<int32_t>(i));
  size_t index = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(backend.Store->GetInt(keys[index]));
    index = (index + 1) % keys.size();
  }
  state.SetItemsProcessed(state.iterations());
}

// Repetitions give a median across runs, which a WAL checkpoint landing in one run does not
// skew the way it skews a single mean.
#define PREFERENCE_BENCHMARK(name, backend) \
  BENCHMARK_TEMPLATE(name, backend)         \
      ->Unit(benchmark::kMicrosecond)       \
      ->Repetitions(7)                      \
      ->ReportAggregatesOnly(true)

PREFERENCE_BENCHMARK(BM_PreferenceWriteInt, SqliteBackend);
PREFERENCE_BENCHMARK(BM_PreferenceWriteInt, MemoryBackend);
PREFERENCE_BENCHMARK(BM_PreferenceWriteFloat, SqliteBackend);
PREFERENCE_BENCHMARK(BM_PreferenceWriteFloat, MemoryBackend);
PREFERENCE_BENCHMARK(BM_PreferenceReadInt, SqliteBackend);
PREFERENCE_BENCHMARK(BM_PreferenceReadInt, MemoryBackend);

}  // namespace
