#pragma once

// Putting a server together from its configuration: the store it names, the SMS sender, and
// the events listed in it.

#include <memory>
#include <optional>
#include <string>

#include "server/Repository.h"
#include "server/ServerConfig.h"
#include "server/SmsSender.h"

namespace server {

// PostgreSQL when a connection string is set, else the SQLite file; migrated. Throws
// StoreError.
std::unique_ptr<Repository> OpenStore(const ServerConfig& config);
// None, with the reason in `error`, for a configuration that names no usable sender.
std::unique_ptr<SmsSender> MakeSmsSender(const SmsSettings& settings, std::string& error);

// An event description from a JSON file of EventData members; the error text otherwise.
std::optional<StoredEvent> ReadEventFile(const std::string& file, std::string& error);
// The description checked: a short save name, dates that read, the end after the start.
std::optional<std::string> EventFault(const protocol::EventData& event);
StoredEvent EventOf(const protocol::EventData& event);

}  // namespace server
