/*
 * Keeps players, activation codes, turn scores and events in SQL tables, running each data call on
 * a connection borrowed from the pool. Reads go through With and writes through WithWrite, which
 * adds a queue for SQLite's writers. A player is stored by SavePlayer, gets a code through
 * RecordCode, has each try counted by TakeCodeAttempt and is activated by ConsumeCode. Calls whose
 * statements must succeed together use SqlTransaction, so returning before Commit undoes their
 * work. Ranking lists and single-row lookups share one order: higher score, then earlier time,
 * then device id.
 */
#include "server/SqlRepository.h"

#include <nlohmann/json.hpp>

#include "server/Migrations.h"
#include "server/PostgresConnection.h"
#include "server/SqliteConnection.h"

namespace server {
namespace {

// NULL reads as 0. Text that does not begin with a number, or one too large, makes std::stoll
// throw a kind of std::logic_error, which With turns into a StoreError.
int64_t Integer(const std::optional<std::string>& text) {
  return text ? std::stoll(*text) : 0;
}
double Real(const std::optional<std::string>& text) {
  return text ? std::stod(*text) : 0.0;
}
std::string Text(const std::optional<std::string>& text) {
  return text.value_or(std::string());
}
// A string_view does not convert to std::string by itself, and SqlValue holds the latter, so
// device ids are copied before they become parameters.
std::string Owned(std::string_view text) {
  return std::string(text);
}

// The narrowing as a clause on the scores' own gender and province columns, one statement text
// for each combination so that each finds its index, and its parameters.
struct FilterSql {
  // Clause and Params must stay in step: the first "?" takes the first value and so on, which is
  // why FilterOf appends to both together.
  std::string Clause;
  std::vector<SqlValue> Params;
};

FilterSql FilterOf(const RankingFilter& filter) {
  FilterSql out;
  // State "Fars" with the female filter gives " AND s.state = ? AND s.gender = ?" and two
  // parameters in that order. An empty State with kGenderFilterAll gives an empty clause, so there
  // are four possible texts.
  if (!filter.State.empty()) {
    out.Clause += " AND s.state = ?";
    out.Params.emplace_back(filter.State);
  }
  // Whatever is neither the all filter nor the female one narrows to male; a further filter value
  // would need its own case here.
  if (filter.GenderFilter != protocol::kGenderFilterAll) {
    out.Clause += " AND s.gender = ?";
    out.Params.emplace_back(filter.GenderFilter == protocol::kGenderFilterFemale
                                ? static_cast<int64_t>(protocol::Gender::Female)
                                : static_cast<int64_t>(protocol::Gender::Male));
  }
  return out;
}

// Columns are read by position, so a SELECT feeding this must list these six first and in this
// order; TurnRow and EventRow add updated_at as a seventh. Rank is no column and is left to the
// caller.
protocol::ScoreBoardModel RowOf(const SqlRow& row) {
  // Columns: id, device_id, username, gender, state, score.
  protocol::ScoreBoardModel out;
  out.ID = Text(row[0]);
  out.UserScoreInfo.DeviceID = Text(row[1]);
  out.UserScoreInfo.Userename = Text(row[2]);
  out.UserScoreInfo.UserGender =
      Integer(row[3]) == 1 ? protocol::Gender::Female : protocol::Gender::Male;
  out.UserScoreInfo.State = Text(row[4]);
  out.UserScoreInfo.Score = Real(row[5]);
  return out;
}

StoredEvent EventOf(const SqlRow& row) {
  // Columns: id, start_at, end_at, data.
  StoredEvent event;
  event.Id = Integer(row[0]);
  event.Start = Integer(row[1]);
  event.End = Integer(row[2]);
  // Data that does not parse becomes a default EventData instead of an error, so one such row does
  // not stop the whole list; its id and times still come from their own columns.
  event.Data = protocol::ReadEventData(Text(row[3])).value_or(protocol::EventData{});
  return event;
}

constexpr const char* kEventColumns = "SELECT id, start_at, end_at, data FROM events";

}  // namespace

SqlRepository::SqlRepository(ConnectionPool::Opener open, size_t poolSize)
    : Pool(std::move(open), poolSize) {
  ConnectionPool::Lease connection = Pool.Borrow();
  // WithWrite and RecordCode branch on the dialect, so it is taken from the first connection here,
  // before any call can run.
  Dialect = connection->Dialect();
  Version = Migrate(*connection);
}

std::string_view SqlRepository::Kind() const {
  return Dialect == SqlDialect::Postgres ? "postgres" : "sqlite";
}

template <typename Work>
auto SqlRepository::With(Work&& work) {
  // The lease lasts until this function returns, so `work` must hand back values of its own and
  // nothing that points into the connection.
  ConnectionPool::Lease connection = Pool.Borrow();
  try {
    return work(*connection);
  } catch (const StoreError&) {
    // A SqlTransaction inside `work` has already been unwound, and its rollback tried, by the time
    // the error arrives here.
    connection.MarkBroken();
    throw;
  } catch (const std::logic_error&) {
    // A column that did not read as a number: the store holds what it should not.
    connection.MarkBroken();
    throw StoreError("unreadable value in the store");
  }
}

template <typename Work>
auto SqlRepository::WithWrite(Work&& work) {
  if (Dialect != SqlDialect::Sqlite) return With(std::forward<Work>(work));
  // The lock is taken before With borrows a connection, so writers waiting their turn hold none
  // and leave the pool to the readers.
  std::lock_guard writer(SqliteWriter);
  return With(std::forward<Work>(work));
}

std::optional<protocol::UserDataModel> SqlRepository::FindPlayer(std::string_view deviceId) {
  return With([&](SqlConnection& db) -> std::optional<protocol::UserDataModel> {
    const SqlResult found = db.Run(
        "SELECT id, device_id, username, phone, state, gender, activated FROM players "
        "WHERE device_id = ?",
        {Owned(deviceId)});
    if (found.Rows.empty()) return std::nullopt;
    const SqlRow& row = found.Rows[0];
    protocol::UserDataModel record(
        Text(row[1]), Text(row[2]), Text(row[3]), Text(row[4]),
        Integer(row[5]) == 1 ? protocol::Gender::Female : protocol::Gender::Male,
        Integer(row[6]) == 1);
    record.ID = Text(row[0]);
    return record;
  });
}

RegisterOutcome SqlRepository::SavePlayer(const protocol::UserDataModel& record, Millis now) {
  return WithWrite([&](SqlConnection& db) {
    SqlTransaction transaction(db);
    // One statement covers three cases. A new device is inserted as not activated, a known one not
    // yet activated has its details replaced but keeps created_at, and an activated one fails the
    // WHERE, so nothing changes and Changed is 0.
    const SqlResult saved = db.Run(
        "INSERT INTO players (device_id, username, phone, state, gender, activated, created_at) "
        "VALUES (?, ?, ?, ?, ?, 0, ?) "
        "ON CONFLICT (device_id) DO UPDATE SET username = excluded.username, "
        "phone = excluded.phone, state = excluded.state, gender = excluded.gender "
        "WHERE players.activated = 0",
        {record.DeviceID, record.Username, record.PhoneNumber, record.State,
         int64_t{static_cast<int64_t>(record.UserGender)}, now});
    if (saved.Changed == 0) return RegisterOutcome::AlreadyActivated;
    // A code sent to the number replaced must not activate the new one.
    db.Run("UPDATE codes SET status = 2 WHERE device_id = ? AND status = 0", {record.DeviceID});
    transaction.Commit();
    return RegisterOutcome::Stored;
  });
}

CodeSendResult SqlRepository::RecordCode(std::string_view deviceId, const StoredCode& code,
                                         const CodeSendRules& rules) {
  // Checks, then replaces the pending code, in one transaction. The default result is returned for
  // an unknown device, and each refusal leaves before the first write, so a refused request does
  // not cancel the code already sent.
  return WithWrite([&](SqlConnection& db) {
    SqlTransaction transaction(db);
    CodeSendResult result;
    const SqlResult player =
        db.Run("SELECT phone, activated FROM players WHERE device_id = ?", {Owned(deviceId)});
    if (player.Rows.empty()) return result;
    if (Integer(player.Rows[0][1]) == 1) {
      result.Outcome = CodeSendOutcome::AlreadyActivated;
      return result;
    }
    const std::string phone = Text(player.Rows[0][0]);
    // Two servers answering two requests for one phone take turns here (SQLite's write
    // transaction is already exclusive).
    if (Dialect == SqlDialect::Postgres)
      db.Run("SELECT pg_advisory_xact_lock(hashtext(?::text))", {phone});
    // The count goes by phone, not device, so asking from a second device does not start a fresh
    // allowance. It has to follow the lock above: counted earlier, two servers could both see room
    // for one last code. A code exactly Window old no longer counts.
    const SqlResult recent =
        db.Run("SELECT COUNT(*), MAX(created_at) FROM codes WHERE phone = ? AND created_at > ?",
               {phone, rules.Now - rules.Window});
    const int64_t count = Integer(recent.Rows[0][0]);
    // With MaxInWindow at 5, five codes in the window refuse the sixth. This limit is tested
    // before the spacing, so a request breaking both reports TooMany.
    if (count >= rules.MaxInWindow) {
      result.Outcome = CodeSendOutcome::TooMany;
      return result;
    }
    // MAX is NULL when the window holds no code, and the spacing test is then skipped. With
    // MinSpacing 60000 and the last code at 100000, a request at 159999 is too soon and one at
    // 160000 goes on.
    if (recent.Rows[0][1] && rules.Now - Integer(recent.Rows[0][1]) < rules.MinSpacing) {
      result.Outcome = CodeSendOutcome::TooSoon;
      return result;
    }
    // Status 0 is a pending code, 1 a used one and 2 a replaced one. Retiring the pending ones
    // first leaves the device with just the code inserted below.
    db.Run("UPDATE codes SET status = 2 WHERE device_id = ? AND status = 0", {Owned(deviceId)});
    // Codes that can no longer count against a limit are of no use.
    db.Run("DELETE FROM codes WHERE phone = ? AND created_at <= ? AND status <> 0",
           {phone, rules.Now - rules.Window - rules.Lifetime});
    db.Run(
        "INSERT INTO codes (device_id, phone, salt, digest, created_at, expires_at, attempts, "
        "status) VALUES (?, ?, ?, ?, ?, ?, 0, 0)",
        {Owned(deviceId), phone, code.Salt, code.Digest, rules.Now, rules.Now + rules.Lifetime});
    transaction.Commit();
    result.Outcome = CodeSendOutcome::Recorded;
    // The phone is the one read inside the transaction, so the code goes to the number it was
    // recorded for.
    result.Phone = phone;
    return result;
  });
}

std::optional<CodeAttempt> SqlRepository::TakeCodeAttempt(std::string_view deviceId, Millis now,
                                                          int32_t maxAttempts) {
  return WithWrite([&](SqlConnection& db) -> std::optional<CodeAttempt> {
    // One statement counts the attempt and hands out the digest, so no two checks can share
    // the last attempt.
    const SqlResult taken = db.Run(
        "UPDATE codes SET attempts = attempts + 1 WHERE id = (SELECT id FROM codes "
        "WHERE device_id = ? AND status = 0 ORDER BY id DESC LIMIT 1) "
        "AND attempts < ? AND expires_at > ? RETURNING id, salt, digest",
        {Owned(deviceId), int64_t{maxAttempts}, now});
    // No pending code, an expired one and one with its attempts used up all give the same empty
    // answer.
    if (taken.Rows.empty()) return std::nullopt;
    return CodeAttempt{Integer(taken.Rows[0][0]),
                       StoredCode{Text(taken.Rows[0][1]), Text(taken.Rows[0][2])}};
  });
}

bool SqlRepository::ConsumeCode(int64_t codeId, std::string_view deviceId) {
  return WithWrite([&](SqlConnection& db) {
    SqlTransaction transaction(db);
    // The test on status lets one of two simultaneous calls win; the other changes no row and
    // returns false. Marking the code and activating the player commit together, so a failure
    // between them cannot use up the code without activating.
    const SqlResult used =
        db.Run("UPDATE codes SET status = 1 WHERE id = ? AND status = 0", {codeId});
    if (used.Changed != 1) return false;
    db.Run("UPDATE players SET activated = 1 WHERE device_id = ?", {Owned(deviceId)});
    transaction.Commit();
    return true;
  });
}

void SqlRepository::SaveTurnScore(std::string_view deviceId, int32_t turn, double score,
                                  Millis now) {
  WithWrite([&](SqlConnection& db) {
    // Selecting from players copies the gender and state the rankings filter on, and stores
    // nothing for an unknown device. Later updates leave those two copies alone. With 120 stored,
    // a 100 or another 120 changes nothing, so an equal score keeps its earlier time and its place
    // among ties. The SELECT's WHERE also keeps SQLite from reading ON CONFLICT as part of a join.
    db.Run(
        "INSERT INTO turn_scores (device_id, turn, score, updated_at, gender, state) "
        "SELECT device_id, ?, ?, ?, gender, state FROM players WHERE device_id = ? "
        "ON CONFLICT (device_id, turn) DO UPDATE SET score = excluded.score, "
        "updated_at = excluded.updated_at WHERE excluded.score > turn_scores.score",
        {int64_t{turn}, score, now, Owned(deviceId)});
    return 0;
  });
}

std::vector<protocol::ScoreBoardModel> SqlRepository::TurnRanking(int32_t turn,
                                                                  const RankingFilter& filter,
                                                                  int32_t limit) {
  return With([&](SqlConnection& db) {
    FilterSql narrowing = FilterOf(filter);
    // Values must follow the order of the "?" marks in the text below: the turn, then the filter's
    // values, then the limit.
    std::vector<SqlValue> params{int64_t{turn}};
    for (SqlValue& value : narrowing.Params) params.push_back(std::move(value));
    params.emplace_back(int64_t{limit});
    const SqlResult rows = db.Run(
        "SELECT s.id, s.device_id, p.username, s.gender, s.state, s.score "
        "FROM turn_scores s JOIN players p ON p.device_id = s.device_id WHERE s.turn = ?" +
            narrowing.Clause + " ORDER BY s.score DESC, s.updated_at, s.device_id LIMIT ?",
        params);
    std::vector<protocol::ScoreBoardModel> out;
    out.reserve(rows.Rows.size());
    for (const SqlRow& row : rows.Rows) {
      out.push_back(RowOf(row));
      // Rank is the position in the list, counted after the row is added, so ties get different
      // ranks: scores 90, 80, 80 become 1, 2, 3.
      out.back().Rank = static_cast<int32_t>(out.size());
    }
    return out;
  });
}

std::optional<protocol::ScoreBoardModel> SqlRepository::TurnRow(int32_t turn,
                                                                std::string_view deviceId,
                                                                const RankingFilter& filter) {
  return With([&](SqlConnection& db) -> std::optional<protocol::ScoreBoardModel> {
    const FilterSql narrowing = FilterOf(filter);
    std::vector<SqlValue> params{int64_t{turn}, Owned(deviceId)};
    params.insert(params.end(), narrowing.Params.begin(), narrowing.Params.end());
    // The filter applies to the player's own row as well, so someone outside the chosen province
    // or gender gets no row instead of a rank among others.
    const SqlResult mine = db.Run(
        "SELECT s.id, s.device_id, p.username, s.gender, s.state, s.score, s.updated_at "
        "FROM turn_scores s JOIN players p ON p.device_id = s.device_id "
        "WHERE s.turn = ? AND s.device_id = ?" +
            narrowing.Clause,
        params);
    if (mine.Rows.empty()) return std::nullopt;
    protocol::ScoreBoardModel row = RowOf(mine.Rows[0]);
    const double score = Real(mine.Rows[0][5]);
    const int64_t updated = Integer(mine.Rows[0][6]);
    // Rank is one more than the number of rows ahead, by the same order as TurnRanking; change the
    // two together. For device "b" with 80 at time 500, the rows ahead might be a 90, an 80 at 400
    // and an 80 at 500 from "a", giving rank 4. Score and time are each passed twice because each
    // "?" takes its own value.
    std::vector<SqlValue> ahead{int64_t{turn}};
    ahead.insert(ahead.end(), narrowing.Params.begin(), narrowing.Params.end());
    ahead.insert(ahead.end(), {score, score, updated, updated, Owned(deviceId)});
    const SqlResult before =
        db.Run("SELECT COUNT(*) FROM turn_scores s WHERE s.turn = ?" + narrowing.Clause +
                   " AND (s.score > ? OR (s.score = ? AND (s.updated_at < ? OR "
                   "(s.updated_at = ? AND s.device_id < ?))))",
               ahead);
    row.Rank = static_cast<int32_t>(Integer(before.Rows[0][0]) + 1);
    return row;
  });
}

int64_t SqlRepository::SaveEvent(const StoredEvent& event, Millis now) {
  return WithWrite([&](SqlConnection& db) {
    // The save name identifies an event, so storing one again updates it in place. RETURNING gives
    // the id in both cases, and scores kept under that id stay attached.
    const SqlResult saved = db.Run(
        "INSERT INTO events (save_name, start_at, end_at, data, created_at) "
        "VALUES (?, ?, ?, ?, ?) ON CONFLICT (save_name) DO UPDATE SET "
        "start_at = excluded.start_at, end_at = excluded.end_at, data = excluded.data "
        "RETURNING id",
        {event.Data.EventSaveName, event.Start, event.End, protocol::WriteJson(event.Data), now});
    return Integer(saved.Rows.at(0)[0]);
  });
}

std::vector<StoredEvent> SqlRepository::Events() {
  return With([&](SqlConnection& db) {
    std::vector<StoredEvent> out;
    for (const SqlRow& row : db.Run(std::string(kEventColumns) + " ORDER BY start_at, id").Rows)
      out.push_back(EventOf(row));
    return out;
  });
}

std::optional<StoredEvent> SqlRepository::CurrentEvent(Millis now) {
  // Tries the running event, then the next to start, then the last that ended, so the answer is
  // empty only when the table is. With events at 100 to 200 and 300 to 400, time 150 gives the
  // first, 200 already gives the second, and 400 still gives the second. Of overlapping events the
  // latest to start wins.
  return With([&](SqlConnection& db) -> std::optional<StoredEvent> {
    const std::string columns = kEventColumns;
    SqlResult found = db.Run(
        columns + " WHERE start_at <= ? AND end_at > ? ORDER BY start_at DESC, id DESC LIMIT 1",
        {now, now});
    if (found.Rows.empty())
      found = db.Run(columns + " WHERE start_at > ? ORDER BY start_at, id LIMIT 1", {now});
    if (found.Rows.empty())
      found = db.Run(columns + " WHERE end_at <= ? ORDER BY end_at DESC, id DESC LIMIT 1", {now});
    if (found.Rows.empty()) return std::nullopt;
    return EventOf(found.Rows[0]);
  });
}

void SqlRepository::SaveEventScore(int64_t eventId, std::string_view deviceId, double score,
                                   Millis now) {
  WithWrite([&](SqlConnection& db) {
    // Like SaveTurnScore, only a higher score replaces the stored one. No gender or state is
    // copied here; EventRanking and EventRow read them from players.
    db.Run(
        "INSERT INTO event_scores (event_id, device_id, score, updated_at) VALUES (?, ?, ?, ?) "
        "ON CONFLICT (event_id, device_id) DO UPDATE SET score = excluded.score, "
        "updated_at = excluded.updated_at WHERE excluded.score > event_scores.score",
        {eventId, Owned(deviceId), score, now});
    return 0;
  });
}

bool SqlRepository::HasEventScore(int64_t eventId, std::string_view deviceId) {
  return With([&](SqlConnection& db) {
    return !db.Run("SELECT 1 FROM event_scores WHERE event_id = ? AND device_id = ?",
                   {eventId, Owned(deviceId)})
                .Rows.empty();
  });
}

int64_t SqlRepository::EventPlayerCount(int64_t eventId) {
  return With([&](SqlConnection& db) {
    // A device has one row per event, as the upsert in SaveEventScore relies on, so counting rows
    // counts players.
    return Integer(
        db.Run("SELECT COUNT(*) FROM event_scores WHERE event_id = ?", {eventId}).Rows.at(0)[0]);
  });
}

std::vector<protocol::ScoreBoardModel> SqlRepository::EventRanking(int64_t eventId, int32_t limit) {
  return With([&](SqlConnection& db) {
    // Gender and state come from the player's present record, not from a copy made with the score
    // as in TurnRanking.
    const SqlResult rows = db.Run(
        "SELECT s.id, s.device_id, p.username, p.gender, p.state, s.score FROM event_scores s "
        "JOIN players p ON p.device_id = s.device_id WHERE s.event_id = ? "
        "ORDER BY s.score DESC, s.updated_at, s.device_id LIMIT ?",
        {eventId, int64_t{limit}});
    std::vector<protocol::ScoreBoardModel> out;
    for (const SqlRow& row : rows.Rows) {
      out.push_back(RowOf(row));
      out.back().Rank = static_cast<int32_t>(out.size());
    }
    return out;
  });
}

std::optional<protocol::ScoreBoardModel> SqlRepository::EventRow(int64_t eventId,
                                                                 std::string_view deviceId) {
  return With([&](SqlConnection& db) -> std::optional<protocol::ScoreBoardModel> {
    const SqlResult mine = db.Run(
        "SELECT s.id, s.device_id, p.username, p.gender, p.state, s.score, s.updated_at "
        "FROM event_scores s JOIN players p ON p.device_id = s.device_id "
        "WHERE s.event_id = ? AND s.device_id = ?",
        {eventId, Owned(deviceId)});
    if (mine.Rows.empty()) return std::nullopt;
    protocol::ScoreBoardModel row = RowOf(mine.Rows[0]);
    const double score = Real(mine.Rows[0][5]);
    const int64_t updated = Integer(mine.Rows[0][6]);
    // Counts the rows ahead by EventRanking's order and adds one, so the leader, with none ahead,
    // gets rank 1. The two orders must change together.
    const SqlResult before = db.Run(
        "SELECT COUNT(*) FROM event_scores s WHERE s.event_id = ? AND (s.score > ? OR "
        "(s.score = ? AND (s.updated_at < ? OR (s.updated_at = ? AND s.device_id < ?))))",
        {eventId, score, score, updated, updated, Owned(deviceId)});
    row.Rank = static_cast<int32_t>(Integer(before.Rows[0][0]) + 1);
    return row;
  });
}

std::unique_ptr<SqlRepository> OpenSqliteRepository(const std::string& file, size_t poolSize) {
  return std::make_unique<SqlRepository>(
      [file]() -> std::unique_ptr<SqlConnection> {
        return std::make_unique<SqliteConnection>(file);
      },
      poolSize);
}

std::unique_ptr<SqlRepository> OpenPostgresRepository(const std::string& connection,
                                                      size_t poolSize) {
  return std::make_unique<SqlRepository>(
      [connection]() -> std::unique_ptr<SqlConnection> {
        return std::make_unique<PostgresConnection>(connection);
      },
      poolSize);
}

}  // namespace server
