/*
 * Runs SQL on one libpq connection and turns the answers into rows of optional text. Run prepares
 * a statement on first use, remembers its name in Statements and then executes by that name;
 * RunScript sends text directly and is meant for scripts with several statements. Failures surface
 * as StoreError carrying the server's message.
 */
#include "server/PostgresConnection.h"

#include <libpq-fe.h>

#include <charconv>
#include <memory>

namespace server {
namespace {

struct ResultDeleter {
  void operator()(PGresult* result) const { PQclear(result); }
};
using ResultPtr = std::unique_ptr<PGresult, ResultDeleter>;

// Doubles use the shortest text that reads back as the same value, so 0.1 is sent as "0.1" and
// loses nothing. A null gives empty text here; Run sends a null pointer in its place.
std::string ParameterText(const SqlValue& value) {
  if (const auto* number = std::get_if<int64_t>(&value)) return std::to_string(*number);
  if (const auto* real = std::get_if<double>(&value)) {
    char out[64];
    auto end = std::to_chars(out, out + sizeof out, *real);
    return std::string(out, end.ptr);
  }
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  return {};
}

}  // namespace

// Numbers count from 1 in reading order: "turn = ? AND score > ?" becomes "turn = $1 AND score >
// $2".
std::string NumberPlaceholders(std::string_view sql) {
  std::string out;
  out.reserve(sql.size() + 8);
  int next = 1;
  for (char c : sql) {
    if (c == '?') {
      out += '$';
      out += std::to_string(next++);
    } else {
      out += c;
    }
  }
  return out;
}

PostgresConnection::PostgresConnection(const std::string& connection) {
  Db = PQconnectdb(connection.c_str());
  if (Db == nullptr || PQstatus(Db) != CONNECTION_OK) {
    // The message names the host and the failure, never the password.
    const std::string message = Db != nullptr ? PQerrorMessage(Db) : "out of memory";
    PQfinish(Db);
    Db = nullptr;
    throw StoreError("cannot connect to PostgreSQL: " + message);
  }
  // Silences notices, such as the one for a table that already exists under IF NOT EXISTS.
  RunScript("SET client_min_messages = warning");
}

PostgresConnection::~PostgresConnection() {
  PQfinish(Db);
}

SqlResult PostgresConnection::Run(std::string_view sql, const std::vector<SqlValue>& params) {
  auto found = Statements.find(sql);
  if (found == Statements.end()) {
    // Entries are not removed, so the map's size gives an unused name: s0, then s1. The entry is
    // added only after preparing succeeds.
    const std::string name = "s" + std::to_string(Statements.size());
    ResultPtr prepared(PQprepare(Db, name.c_str(), NumberPlaceholders(sql).c_str(), 0, nullptr));
    if (PQresultStatus(prepared.get()) != PGRES_COMMAND_OK)
      throw StoreError(std::string("prepare: ") + PQerrorMessage(Db));
    found = Statements.emplace(std::string(sql), name).first;
  }
  std::vector<std::string> texts;
  std::vector<const char*> values;
  texts.reserve(params.size());
  for (const SqlValue& param : params) texts.push_back(ParameterText(param));
  // Pointers are taken once texts is complete, so no later growth can move the strings they point
  // into.
  for (size_t i = 0; i < params.size(); ++i)
    values.push_back(std::holds_alternative<std::nullptr_t>(params[i]) ? nullptr
                                                                       : texts[i].c_str());
  ResultPtr result(PQexecPrepared(Db, found->second.c_str(), static_cast<int>(values.size()),
                                  values.data(), nullptr, nullptr, 0));
  // A null result reads as a fatal error here, so it needs no check of its own.
  const ExecStatusType status = PQresultStatus(result.get());
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
    throw StoreError(std::string("query: ") + PQerrorMessage(Db));
  SqlResult out;
  const int rows = PQntuples(result.get()), columns = PQnfields(result.get());
  out.Rows.reserve(static_cast<size_t>(rows));
  for (int r = 0; r < rows; ++r) {
    SqlRow row;
    row.reserve(static_cast<size_t>(columns));
    for (int c = 0; c < columns; ++c) {
      // PQgetvalue returns empty text for a null, so only this test tells the two apart.
      if (PQgetisnull(result.get(), r, c)) {
        row.emplace_back(std::nullopt);
      } else {
        row.emplace_back(std::string(PQgetvalue(result.get(), r, c),
                                     static_cast<size_t>(PQgetlength(result.get(), r, c))));
      }
    }
    out.Rows.push_back(std::move(row));
  }
  const char* changed = PQcmdTuples(result.get());
  // Commands such as BEGIN give an empty count, on which stoll would throw.
  if (changed != nullptr && *changed != '\0') out.Changed = std::stoll(changed);
  return out;
}

void PostgresConnection::RunScript(std::string_view sql) {
  // PQexec accepts several statements separated by semicolons, which a prepared statement cannot
  // hold.
  ResultPtr result(PQexec(Db, std::string(sql).c_str()));
  const ExecStatusType status = PQresultStatus(result.get());
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
    throw StoreError(std::string("script: ") + PQerrorMessage(Db));
}

}  // namespace server
