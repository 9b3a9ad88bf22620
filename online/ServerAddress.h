#pragma once

// Where the online components find the game server: the authored addresses, overridden by the
// operator's settings, and what to say when there is none.

#include <string>

#include "engine/Engine.h"

struct ServerAddressSettings {
  bool& bLocalTest;
  std::string& LocalTestURL;
  std::string& WebURL;
};

// Applies the operator's settings ("GameServerAddress", "GameServerLocalTest",
// "GameServerLocalTestAddress") to the authored values and returns the base address in use:
// the local test address when bLocalTest, else the web address, without a trailing "/".
// Empty means no server: the game plays offline.
std::string ResolveServerBase(const engine::Settings& settings, ServerAddressSettings address);

// Logs once per engine (one run of the game) that no server is configured.
void NoteOffline(engine::Engine& engine);
