#include "engine/EngineTypes.h"

#include "engine/Animator.h"
#include "engine/AudioClip.h"
#include "engine/Camera.h"
#include "engine/TypeRegistry.h"

namespace engine {
void RegisterEngineTypes(TypeRegistry& registry) {
  registry.RegisterComponent<Animator>();
  registry.RegisterComponent<Camera>();
  registry.RegisterAsset<AudioClip>();
}
}  // namespace engine
