/*
 * Queues each request to share a picture and answers it once the capture has had a whole frame to
 * reach the disk. Share asks the renderer for a screenshot, EndFrame marks what is waiting, and
 * the next BeginFrame checks the picture, writes the text beside it and calls back.
 */
#include "engine/render/ShareSheet.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

#include "engine/Log.h"
#include "engine/render/RenderSystem.h"

namespace engine {

ShareSheet::ShareSheet(Engine& engine) : Owner(engine) {}

void ShareSheet::Share(std::string imageName, std::string subject, std::string message,
                       std::function<void(const SharedFiles&)> done) {
  // Only a plain file name: the name comes from content and must not reach outside the folder.
  std::filesystem::path name = std::filesystem::path(imageName).filename();
  // A name with a folder in it is replaced whole, not trimmed: "sub/pic.png" differs from its file
  // name "pic.png", so the default is used.
  if (name.empty() || name != std::filesystem::path(imageName)) name = "Tolvaris.png";
  const std::filesystem::path folder =
      CacheFolder.empty() ? std::filesystem::path("cache") : CacheFolder;
  Pending pending{folder / name, std::move(subject), std::move(message), std::move(done), false};
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // An older picture of the same name must not pass for this one if the capture fails.
  if (!error) std::filesystem::remove(pending.Image, error);
  if (!error) {
    Owner.Service<RenderSystem>().RequestScreenshot(pending.Image);
    pending.bRequested = true;
  }
  // Queued even when no capture was requested, so the caller still gets its answer, with an error,
  // through the same callback.
  Waiting.push_back(std::move(pending));
}

void ShareSheet::EndFrame() {
  for (Pending& pending : Waiting) pending.bFrameEnded = true;
}

void ShareSheet::BeginFrame() {
  if (Waiting.empty()) return;
  // Due entries are moved out before any callback runs: a callback may call Share again, which
  // appends to Waiting and would invalidate a loop over it.
  std::vector<Pending> ready;
  for (auto it = Waiting.begin(); it != Waiting.end();) {
    if (it->bFrameEnded) {
      ready.push_back(std::move(*it));
      it = Waiting.erase(it);
    } else {
      ++it;
    }
  }
  for (Pending& pending : ready) {
    SharedFiles files;
    files.Image = pending.Image;
    files.Text = std::filesystem::path(pending.Image).replace_extension(".txt");
    std::error_code error;
    if (!pending.bRequested) {
      files.Error = "the folder " + pending.Image.parent_path().string() + " cannot be made";
    } else if (!std::filesystem::is_regular_file(files.Image, error)) {
      files.Error = "the picture " + files.Image.string() + " was not written";
    } else {
      std::ofstream out(files.Text, std::ios::binary | std::ios::trunc);
      out << pending.Subject << "\n\n" << pending.Message << "\n";
      // Closing flushes the buffered text, so a write that fails only then still shows in the test
      // below.
      out.close();
      if (!out) files.Error = "the text " + files.Text.string() + " cannot be written";
    }
    files.bSaved = files.Error.empty();
    if (!files.bSaved) Log::Warning("Share: " + files.Error);
    Answered.push_back(files);
    if (pending.Done) pending.Done(files);
  }
}

std::filesystem::path DefaultCacheFolder() {
  constexpr const char* kFolderName = "tolvaris";
  const char* cacheHome = std::getenv("XDG_CACHE_HOME");
  // A variable that is set but empty counts as unset.
  if (cacheHome != nullptr && *cacheHome != '\0')
    return std::filesystem::path(cacheHome) / kFolderName;
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return std::filesystem::path(home) / ".cache" / kFolderName;
  return std::filesystem::path(".") / "tolvaris-cache";
}

}  // namespace engine
