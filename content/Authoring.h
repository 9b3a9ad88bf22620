#pragma once

// The authoring operations content authors run on a pack: they keep the prices and pictures
// written in country and mission assets in step with the base table, or add a new resource to
// every country of the base table. They load the pack, change the assets in memory and write
// back only the fields that changed, in the files the assets came from.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/ResourceType.h"

enum class AuthoringOperation {
  // Base prices (unless overridden) and pictures into every country's lists and every
  // mission's bank.
  UpdateValues,
  // The picture table's icons into every base entry (also resets stored friendship).
  UpdateIcons,
  // A new base entry for one resource in every country that lists resources.
  AddResource,
};

struct AuthoringResult {
  // Files rewritten, relative to the pack.
  std::vector<std::string> ChangedFiles;
  int ChangedAssets = 0;
};

// Throws engine::ContentLoadError when the pack has faults (nothing is written then).
AuthoringResult RunAuthoring(const std::filesystem::path& pack, AuthoringOperation operation,
                             std::optional<ResourceType> newResource = std::nullopt);
