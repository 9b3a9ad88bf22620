/*
 * Picks the base address for online calls by laying the operator's settings over the authored
 * values, and logs the offline notice at most once per engine.
 */
#include "online/ServerAddress.h"

#include "engine/Log.h"
#include "online/LeaderboardManager.h"

namespace {
// The run's one offline notice: kept by the engine, so each engine (each test) has its own.
struct OfflineNotice : engine::EngineService {
  explicit OfflineNotice(engine::Engine&) {}
  bool bLogged = false;
};
}  // namespace

std::string ResolveServerBase(const engine::Settings& settings, ServerAddressSettings address) {
  // The struct is copied but its members are references, so these assignments also change the
  // caller's authored fields.
  address.WebURL = settings.GetText(LeaderboardManager::kServerAddressSetting, address.WebURL);
  address.bLocalTest = settings.GetFlag(LeaderboardManager::kLocalTestSetting, address.bLocalTest);
  address.LocalTestURL =
      settings.GetText(LeaderboardManager::kLocalTestAddressSetting, address.LocalTestURL);
  // A copy, so stripping slashes leaves the caller's text alone; "/" becomes empty, meaning no
  // server.
  std::string base = address.bLocalTest ? address.LocalTestURL : address.WebURL;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

void NoteOffline(engine::Engine& engine) {
  OfflineNotice& notice = engine.Service<OfflineNotice>();
  if (notice.bLogged) return;
  notice.bLogged = true;
  engine::Log::Info("online: no game server is configured; playing offline");
}
