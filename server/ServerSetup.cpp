/*
 * Builds what a server starts with from its ServerConfig: the store, the SMS sender and the events
 * read from files. An event file passes through ReadEventFile, which parses the JSON, has
 * EventFault check it and lets EventOf turn its dates into milliseconds. A sender or event that
 * cannot be made comes back empty with the reason in `error`, while a store that cannot be opened
 * throws.
 */
#include "server/ServerSetup.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "server/SqlRepository.h"

namespace server {

std::unique_ptr<Repository> OpenStore(const ServerConfig& config) {
  // Either pool size is raised to at least 1 before the cast: a configured -1 cast straight to
  // size_t would become an enormous number.
  if (!config.Postgres.empty())
    return OpenPostgresRepository(config.Postgres,
                                  static_cast<size_t>(std::max(1, config.PostgresPoolSize)));
  // One connection per request thread: SQLite readers run side by side under WAL.
  return OpenSqliteRepository(config.Database, static_cast<size_t>(std::max(1, config.Threads)));
}

std::unique_ptr<SmsSender> MakeSmsSender(const SmsSettings& settings, std::string& error) {
  if (settings.Kind == "http") {
    if (settings.Url.empty()) {
      error = "the http SMS sender needs Sms.Url (or TOLVARIS_SERVER_SMS_URL)";
      return nullptr;
    }
    return std::make_unique<HttpSmsSender>(settings.Url, settings.Token, settings.Text);
  }
  if (settings.Kind == "file") {
    if (settings.File.empty() && settings.Folder.empty()) {
      error = "the file SMS sender needs Sms.File or Sms.Folder";
      return nullptr;
    }
    return std::make_unique<FileSmsSender>(settings.File, settings.Folder);
  }
  error = "unknown SMS sender \"" + settings.Kind + "\" (file or http)";
  return nullptr;
}

std::optional<std::string> EventFault(const protocol::EventData& event) {
  const auto start = protocol::ParseLocalDateTime(event.StartDate);
  const auto end = protocol::ParseLocalDateTime(event.EndDate);
  if (!start || !end) return "StartDate and EndDate must be dates like 2027-01-05T18:00:00";
  // Equal dates are refused too, so an accepted event lasts some time.
  if (*end <= *start) return "EndDate must come after StartDate";
  const std::string& name = event.EventSaveName;
  const bool ascii = std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  });
  // The empty name needs its own test because std::all_of is true for an empty range.
  if (name.empty() || name.size() > 40 || !ascii)
    return "EventSaveName must be 1 to 40 ASCII letters, digits, \"_\" or \"-\"";
  return std::nullopt;
}

// Call it only for an event that EventFault has passed: both parsed dates are dereferenced without
// a check.
StoredEvent EventOf(const protocol::EventData& event) {
  StoredEvent stored;
  stored.Data = event;
  stored.Start = ToMillis(*protocol::ParseLocalDateTime(event.StartDate));
  stored.End = ToMillis(*protocol::ParseLocalDateTime(event.EndDate));
  return stored;
}

std::optional<StoredEvent> ReadEventFile(const std::string& file, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = "cannot read " + file;
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::optional<protocol::EventData> event = protocol::ReadEventData(text.str());
  if (!event) {
    error = file + " is not an event description (EventData members, dates that read)";
    return std::nullopt;
  }
  if (std::optional<std::string> fault = EventFault(*event)) {
    error = file + ": " + *fault;
    return std::nullopt;
  }
  return EventOf(*event);
}

}  // namespace server
