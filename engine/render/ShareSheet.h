#pragma once

// Sharing a picture of the game with a message. On this desktop there is no share sheet: the
// frame being drawn is captured as PNG into the temporary cache folder and the message is
// written beside it as a text file of the same name, and the caller is told where both are so
// it can tell the player. Nothing is uploaded or opened.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace engine {

struct SharedFiles {
  std::filesystem::path Image;  // the captured picture
  std::filesystem::path Text;   // the subject and message
  bool bSaved = false;
  std::string Error;  // why nothing was saved (the folder cannot be made or written)
};

class ShareSheet : public EngineService {
 public:
  explicit ShareSheet(Engine& engine);

  // The temporary cache folder the pictures go to. The game sets it at start (beside the save
  // folder, or $XDG_CACHE_HOME/tolvaris); empty means the folder "cache" in the working folder.
  std::filesystem::path CacheFolder;

  // Captures the frame being built at its end into CacheFolder/imageName (a PNG name such as
  // "Tolvaris.png"), writes subject and message into the .txt of the same name, and calls
  // `done` at the start of the frame after the capture with where they are. Several shares in one
  // frame are kept in order; each call gets its own answer.
  void Share(std::string imageName, std::string subject, std::string message,
             std::function<void(const SharedFiles&)> done);

  // Every share answered so far, in order.
  const std::vector<SharedFiles>& Shared() const { return Answered; }

  void BeginFrame() override;
  void EndFrame() override;

 private:
  struct Pending {
    std::filesystem::path Image;
    std::string Subject, Message;
    std::function<void(const SharedFiles&)> Done;
    bool bRequested = false;
    // A frame has ended since the request, so its picture has been written.
    bool bFrameEnded = false;
  };
  Engine& Owner;
  std::vector<Pending> Waiting;
  std::vector<SharedFiles> Answered;
};

// $XDG_CACHE_HOME/tolvaris, else ~/.cache/tolvaris.
std::filesystem::path DefaultCacheFolder();

}  // namespace engine
