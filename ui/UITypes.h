#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the shared widget and input components content may name: PlayerInput,
// ButtonAction, ListBoxMaker, typewriterUI_v2, SubtitleText, CanvasSafeArea, InvertedMask.
void RegisterUiTypes(engine::TypeRegistry& registry);
