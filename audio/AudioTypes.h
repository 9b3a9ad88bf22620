#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the audio types content may name: the AudioSource component, the AudioController
// and the AudioBankSO asset (AudioClip is an engine type, registered with those).
void RegisterAudioTypes(engine::TypeRegistry& registry);
