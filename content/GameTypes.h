#pragma once

namespace engine {
class TypeRegistry;
}

// Registers every component and asset type of the game (and the engine's own), so scene
// descriptions and content files can name them.
void RegisterGameTypes(engine::TypeRegistry& registry);
