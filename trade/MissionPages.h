#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/Reflection.h"

namespace engine {
class AudioClip;
}

// The mission's pages as the page navigation drives them. Each page is the component on its
// page object; the navigation shows and hides the object through the loading overlay and calls
// these to fill or empty the page. A page whose object has none of these is not built yet, and
// the office hides its button.

// The pages of a mission.
enum class Pages {
  MainOffice = 0,
  MissionPage = 1,
  MapPage = 2,
  DealPage = 3,
  Newspaper = 4,
  Deposit = 5
};
inline constexpr std::array<std::string_view, 6> kPagesNames = {
    "MainOffice", "MissionPage", "MapPage", "DealPage", "Newspaper", "Deposit"};
inline engine::EnumInfo DescribeEnum(Pages) {
  return {"Pages", kPagesNames};
}

// The task list.
class IMissionTaskPage {
 public:
  virtual ~IMissionTaskPage() = default;
  // Called each time the page is opened; the rows are drawn the first time only.
  virtual void OpenMissionPage() = 0;
};

// The world map.
class IMapPage {
 public:
  virtual ~IMapPage() = default;
  virtual void OpenMapPage() = 0;
  // The map is being left: it stops moving and taking taps at once.
  virtual void DeactivateMap() = 0;
};

// The deal page.
class IDealPage {
 public:
  virtual ~IDealPage() = default;
  // Runs once the page's object is showing; previousPage is the page it was opened from.
  virtual void OpenDealPage(Pages previousPage) = 0;
  virtual void CloseTradePage() = 0;
};

// The bank, as the office announces it.
class IDepositAnnouncer {
 public:
  virtual ~IDepositAnnouncer() = default;
  virtual const std::string& GetMessageOnOpenDeposit() const = 0;
  virtual const engine::AudioClip* GetMessageOnOpenDepositVoice() const = 0;
};
