#pragma once

namespace engine {
class TypeRegistry;
// Registers the engine's own component types (Animator, Camera, ...).
void RegisterEngineTypes(TypeRegistry& registry);
}  // namespace engine
