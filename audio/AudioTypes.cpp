/*
 * Hands the given registry the two audio components and the bank asset, keeping no state of its
 * own.
 */
#include "audio/AudioTypes.h"

#include "audio/AudioBankSO.h"
#include "audio/AudioController.h"
#include "engine/Audio.h"
#include "engine/TypeRegistry.h"

void RegisterAudioTypes(engine::TypeRegistry& registry) {
  registry.RegisterComponent<engine::AudioSource>();
  registry.RegisterComponent<AudioController>();
  registry.RegisterAsset<AudioBankSO>();
}
