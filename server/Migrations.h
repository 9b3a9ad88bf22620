#pragma once

// The store's schema, built by numbered steps. The table `schema_version` holds the steps
// already taken; on start the server takes the missing ones in order, each in a transaction of
// its own. Both databases get the same tables, columns and indexes; only the spelling of a
// column type differs.

#include <string>
#include <vector>

#include "server/SqlConnection.h"

namespace server {

struct Migration {
  int Version;
  // The same script for both databases; "{id}" is the table's generated key in each one's
  // spelling.
  std::string Script;
};

const std::vector<Migration>& Migrations();

// Brings the store up to the newest schema; returns the version it ends at. Several servers
// starting at once on one PostgreSQL take the steps one at a time.
int Migrate(SqlConnection& connection);

}  // namespace server
