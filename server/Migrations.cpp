/*
 * Builds the database schema and records which steps a store has taken. Migrate walks the list
 * from Migrations in order, checks schema_version for each number, and runs the missing scripts
 * after ForDialect has put in the key type of the database in use. A script and its version row
 * are written in one transaction, so the record matches the tables.
 */
#include "server/Migrations.h"

#include <chrono>

namespace server {

// The list is built once and must stay in rising order. A step is recognised by its number alone,
// so changing the script of a step already taken has no effect on existing stores; a schema change
// needs a new step at the end. In the ranking indexes the columns compared for equality come
// first, then score descending and updated_at, so rows can be read in ranking order, with ties
// going to the earlier upload.
const std::vector<Migration>& Migrations() {
  // Times are milliseconds since the epoch by the server's clock; booleans are 0 and 1. A turn
  // score carries its player's gender and province (fixed once the player is activated, and
  // only activated players upload), so a filtered ranking reads one index. "{id}" stands for
  // the one spelling the two databases differ in: the table's own generated key.
  static const std::vector<Migration> steps = {
      {1,
       R"(CREATE TABLE players (
            id {id},
            device_id TEXT NOT NULL UNIQUE,
            username TEXT NOT NULL,
            phone TEXT NOT NULL,
            state TEXT NOT NULL,
            gender INTEGER NOT NULL,
            activated INTEGER NOT NULL DEFAULT 0,
            created_at BIGINT NOT NULL);
          CREATE TABLE codes (
            id {id},
            device_id TEXT NOT NULL,
            phone TEXT NOT NULL,
            salt TEXT NOT NULL,
            digest TEXT NOT NULL,
            created_at BIGINT NOT NULL,
            expires_at BIGINT NOT NULL,
            attempts INTEGER NOT NULL DEFAULT 0,
            status INTEGER NOT NULL DEFAULT 0);
          CREATE INDEX codes_by_phone ON codes (phone, created_at);
          CREATE INDEX codes_by_device ON codes (device_id, status, id);
          CREATE TABLE turn_scores (
            id {id},
            device_id TEXT NOT NULL REFERENCES players (device_id),
            turn INTEGER NOT NULL,
            score DOUBLE PRECISION NOT NULL,
            updated_at BIGINT NOT NULL,
            gender INTEGER NOT NULL,
            state TEXT NOT NULL,
            UNIQUE (device_id, turn));
          CREATE INDEX turn_scores_ranking ON turn_scores (turn, score DESC, updated_at, device_id);
          CREATE INDEX turn_scores_by_gender
            ON turn_scores (turn, gender, score DESC, updated_at, device_id);
          CREATE INDEX turn_scores_by_state
            ON turn_scores (turn, state, score DESC, updated_at, device_id);
          CREATE INDEX turn_scores_by_state_gender
            ON turn_scores (turn, state, gender, score DESC, updated_at, device_id);
          CREATE TABLE events (
            id {id},
            save_name TEXT NOT NULL UNIQUE,
            start_at BIGINT NOT NULL,
            end_at BIGINT NOT NULL,
            data TEXT NOT NULL,
            created_at BIGINT NOT NULL);
          CREATE TABLE event_scores (
            id {id},
            event_id BIGINT NOT NULL REFERENCES events (id) ON DELETE CASCADE,
            device_id TEXT NOT NULL REFERENCES players (device_id),
            score DOUBLE PRECISION NOT NULL,
            updated_at BIGINT NOT NULL,
            UNIQUE (event_id, device_id));
          CREATE INDEX event_scores_ranking ON event_scores (event_id, score DESC, updated_at, device_id);)"},
  };
  return steps;
}

namespace {
// Works on its own copy of the script. For PostgreSQL "id {id}," becomes "id BIGSERIAL PRIMARY
// KEY,". The search resumes at the start of the inserted key, which holds no "{id}" itself, so the
// loop ends.
std::string ForDialect(std::string script, bool postgres) {
  const std::string key = postgres ? "BIGSERIAL PRIMARY KEY" : "INTEGER PRIMARY KEY AUTOINCREMENT";
  for (size_t at = script.find("{id}"); at != std::string::npos; at = script.find("{id}", at))
    script.replace(at, 4, key);
  return script;
}
}  // namespace

int Migrate(SqlConnection& connection) {
  const bool postgres = connection.Dialect() == SqlDialect::Postgres;
  // Has to exist before the loop, which locks and queries it; on later starts this does nothing.
  connection.RunScript(
      "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER PRIMARY KEY, applied_at BIGINT)");
  // Taken once, so steps applied in the same run share one time.
  const int64_t appliedAt = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
  int version = 0;
  for (const Migration& step : Migrations()) {
    SqlTransaction transaction(connection);
    // One server at a time migrates: the others wait here, then find the step taken.
    if (postgres) connection.Run("LOCK TABLE schema_version IN EXCLUSIVE MODE");
    const SqlResult taken = connection.Run("SELECT COUNT(*) FROM schema_version WHERE version = ?",
                                           {int64_t{step.Version}});
    // Values arrive as text, hence the comparison with "0". A new store gives "0" for step 1 and
    // runs it; the next start gives "1" and skips it.
    if (!taken.Rows.empty() && taken.Rows[0][0] == "0") {
      connection.RunScript(ForDialect(step.Script, postgres));
      connection.Run("INSERT INTO schema_version (version, applied_at) VALUES (?, ?)",
                     {int64_t{step.Version}, appliedAt});
    }
    transaction.Commit();
    // Advances for skipped steps as well, so the result is the last number in the list, or 0 for
    // an empty list.
    version = step.Version;
  }
  return version;
}

}  // namespace server
