#pragma once

#include "trade/Offers.h"

// What a running mission asks of its screens. Each screen is a component implementing one of
// these; the mission finds it through the locator (inactive ones too) and skips an absent one.

struct AmbassadorData;
struct TwitteData;

class IAmbassadorsWindow {
 public:
  virtual ~IAmbassadorsWindow() = default;
  virtual void AddNewAmbassadorMessage(const AmbassadorData& data) = 0;
};

// The office screen counts the unread ambassador messages.
class IOfficeScreen {
 public:
  virtual ~IOfficeScreen() = default;
  virtual void AddNewAmbassadorMessage() = 0;
};

class IDepositPage {
 public:
  virtual ~IDepositPage() = default;
  // The bank's countdown ended: the deposit can be used again.
  virtual void ResetDepositValues() = 0;
  virtual void UpdateCargoTimer(float remainingSeconds) = 0;
};

class IMissionPage {
 public:
  virtual ~IMissionPage() = default;
  virtual void ShowMissionAccomplishFailMessage() = 0;
};

// The post panel, as the deal page asks for it: shows one post about a trade until closed.
class ITwitterManager {
 public:
  virtual ~ITwitterManager() = default;
  virtual void RequestTwitte(const TwitteData& twitte) = 0;
};

// The window that shows resources moving after a trade or a withdrawal from the bank; absent
// until it is built, and then the trade is shown without it.
class IResourceTransfer {
 public:
  virtual ~IResourceTransfer() = default;
  virtual void ShowTransfer(const OfferLines& given, const OfferLines& received) = 0;
};
