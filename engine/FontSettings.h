#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Which font files draw the interface's text. The game names them (its content pack does);
// the engine only looks them up, so no font name or install folder is built into it.
struct FontSettings {
  // Searched in order for the named faces.
  std::vector<std::filesystem::path> Folders;
  std::string Regular;
  // The bold face, looked up like the regular one; empty: the regular face emboldened.
  std::string Bold;
  // Whole paths of the faces that draw what the main face has no glyph for, in order.
  std::vector<std::filesystem::path> Fallbacks;
  std::vector<std::filesystem::path> BoldFallbacks;

  bool Empty() const { return Regular.empty(); }
};

}  // namespace engine
