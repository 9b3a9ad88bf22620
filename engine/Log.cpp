/*
 * Fans each log message out to a process-wide list of sinks guarded by one mutex. The two sinks
 * here join that list in their constructors and leave it in their destructors, so they hear
 * exactly what is logged while they live. Delivery runs on the logging thread, in order of
 * registration.
 */
#include "engine/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

struct SinkRegistry {
  std::mutex Mutex;
  std::vector<LogSink*> Sinks;
};

// Built on first use, so a sink with static storage can register during start-up; the registry
// then outlives that sink.
SinkRegistry& Registry() {
  static SinkRegistry registry;
  return registry;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
  SinkRegistry& registry = Registry();
  // Held while the sinks run and not recursive, so a sink's Write must not log, add or remove
  // sinks.
  std::lock_guard lock(registry.Mutex);
  for (LogSink* sink : registry.Sinks) sink->Write(level, message);
}

void Log::AddSink(LogSink& sink) {
  SinkRegistry& registry = Registry();
  std::lock_guard lock(registry.Mutex);
  registry.Sinks.push_back(&sink);
}

void Log::RemoveSink(LogSink& sink) {
  SinkRegistry& registry = Registry();
  std::lock_guard lock(registry.Mutex);
  // Drops every copy of the pointer; an unregistered sink changes nothing.
  std::erase(registry.Sinks, &sink);
}

ConsoleLogSink::ConsoleLogSink() {
  Log::AddSink(*this);
}
ConsoleLogSink::~ConsoleLogSink() {
  Log::RemoveSink(*this);
}

void ConsoleLogSink::Write(LogLevel level, std::string_view message) {
  std::FILE* out = level == LogLevel::Info ? stdout : stderr;
  std::fprintf(out, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()),
               message.data());
  std::fflush(out);
}

CaptureLogSink::CaptureLogSink() {
  Log::AddSink(*this);
}
CaptureLogSink::~CaptureLogSink() {
  Log::RemoveSink(*this);
}

void CaptureLogSink::Write(LogLevel level, std::string_view message) {
  Captured.push_back({level, std::string(message)});
}

bool CaptureLogSink::Contains(std::string_view text) const {
  return Count(text) > 0;
}

bool CaptureLogSink::Contains(LogLevel level, std::string_view text) const {
  return std::any_of(Captured.begin(), Captured.end(), [&](const Line& line) {
    return line.Level == level && line.Text.find(text) != std::string::npos;
  });
}

// Counts lines, not occurrences: "aa" holds "a" but adds one. Empty text matches every line.
size_t CaptureLogSink::Count(std::string_view text) const {
  return static_cast<size_t>(std::count_if(Captured.begin(), Captured.end(), [&](const Line& line) {
    return line.Text.find(text) != std::string::npos;
  }));
}

}  // namespace engine
