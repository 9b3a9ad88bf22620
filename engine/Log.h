#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

// Receives every log line. Sinks are registered with Log and removed by their owner.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(LogLevel level, std::string_view message) = 0;
};

// The engine's log. Lines go to every registered sink; with none registered they are dropped,
// so a library user decides where the log goes.
class Log {
 public:
  static void Info(std::string_view message) { Write(LogLevel::Info, message); }
  static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  static void Error(std::string_view message) { Write(LogLevel::Error, message); }
  static void Write(LogLevel level, std::string_view message);

  static void AddSink(LogSink& sink);
  static void RemoveSink(LogSink& sink);
};

// Prints "[info] text" lines to standard output (warnings and errors to standard error),
// registered for its lifetime.
class ConsoleLogSink : public LogSink {
 public:
  ConsoleLogSink();
  ~ConsoleLogSink() override;
  ConsoleLogSink(const ConsoleLogSink&) = delete;
  ConsoleLogSink& operator=(const ConsoleLogSink&) = delete;
  void Write(LogLevel level, std::string_view message) override;
};

// Records every line for tests, registered for its lifetime.
class CaptureLogSink : public LogSink {
 public:
  struct Line {
    LogLevel Level;
    std::string Text;
  };
  CaptureLogSink();
  ~CaptureLogSink() override;
  CaptureLogSink(const CaptureLogSink&) = delete;
  CaptureLogSink& operator=(const CaptureLogSink&) = delete;

  void Write(LogLevel level, std::string_view message) override;
  const std::vector<Line>& Lines() const { return Captured; }
  bool Contains(std::string_view text) const;
  bool Contains(LogLevel level, std::string_view text) const;
  size_t Count(std::string_view text) const;
  void Clear() { Captured.clear(); }

 private:
  std::vector<Line> Captured;
};

}  // namespace engine
