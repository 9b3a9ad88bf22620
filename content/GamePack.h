#pragma once

#include <filesystem>
#include <vector>

#include "engine/FontSettings.h"
#include "engine/Reflection.h"

namespace engine {
class Engine;
}

// A content pack: a folder with asset files, scene descriptions and "project.json", which
// lists the scenes by build index: {"scenes": ["scenes/Game.scene.json"]}.

// Loads the pack's assets and registers its scenes; throws engine::ContentLoadError naming
// every fault.
void LoadGamePack(engine::Engine& engine, const std::filesystem::path& root);

// The fonts the pack names in its project.json, for programs that draw without loading the whole
// pack; throws engine::ContentLoadError naming the faults.
engine::FontSettings ReadPackFonts(const std::filesystem::path& root);

// Checks a whole pack without running it: every asset, every scene description and every
// reference between them. Returns the faults (none for a sound pack).
std::vector<engine::ContentError> CheckGamePack(const std::filesystem::path& root);
