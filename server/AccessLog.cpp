/*
 * Formats each request as one JSON line and appends it to the stream chosen at construction. If no
 * target is given or the file cannot be opened, Out stays null and Write returns at once.
 */
#include "server/AccessLog.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <nlohmann/json.hpp>

namespace server {

AccessLog::AccessLog(const std::string& where) {
  if (where.empty()) return;
  if (where == "-") {
    Out = &std::cout;
    return;
  }
  File = std::make_unique<std::ofstream>(where, std::ios::app);
  if (*File) Out = File.get();
}

void AccessLog::Write(const AccessEntry& entry) {
  if (Out == nullptr) return;
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char stamp[96];  // room for any int the format could print
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                static_cast<int>(millis));
  nlohmann::ordered_json line;
  line["time"] = stamp;
  line["method"] = entry.Method;
  line["call"] = entry.Call;
  if (!entry.Path.empty()) line["path"] = entry.Path;
  line["status"] = entry.Status;
  // Keeps three decimals: 1.23456 becomes 1234.56, then 1235, then 1.235.
  line["ms"] = std::round(entry.Milliseconds * 1000.0) / 1000.0;
  // The replace handler swaps invalid UTF-8 for a substitute character; the default handler would
  // throw on it.
  const std::string text =
      line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  // Taken after formatting, so threads wait only for the write itself.
  std::lock_guard lock(Mutex);
  *Out << text << std::flush;
}

}  // namespace server
