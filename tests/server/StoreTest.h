#pragma once

// Every server case runs on both stores: SQLite always, PostgreSQL when the test database is
// there (scripts/test.sh starts a throwaway one and names it in TOLVARIS_TEST_POSTGRES).

#include <gtest/gtest.h>

#include <memory>

#include "ServerHarness.h"

namespace server_testing {

class StoreTest : public testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override {
    if (GetParam() == StoreKind::Postgres && TestPostgres().empty())
      GTEST_SKIP() << "no test PostgreSQL: TOLVARIS_TEST_POSTGRES is not set (scripts/test.sh "
                      "starts one when PostgreSQL is installed)";
    server::ServerConfig config;
    Configure(config);
    Server = std::make_unique<ServerHarness>(GetParam(), config);
  }
  virtual void Configure(server::ServerConfig&) {}

  ServerHarness& S() { return *Server; }
  const protocol::CallAddresses& Calls() { return Server->Calls; }

  std::unique_ptr<ServerHarness> Server;
};

inline std::string StoreParamName(const testing::TestParamInfo<StoreKind>& info) {
  return StoreName(info.param);
}

#define TOLVARIS_ON_BOTH_STORES(Suite)                                                       \
  INSTANTIATE_TEST_SUITE_P(, Suite, testing::Values(StoreKind::Sqlite, StoreKind::Postgres), \
                           StoreParamName)

}  // namespace server_testing
