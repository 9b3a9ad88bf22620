#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Reflection.h"

namespace engine {
class AudioClip;
}

// Size of a consultant notice.
enum class NotificationType {
  None = 0,
  SmallNotification = 1,
  MediumNotification = 2,
  BigNotification = 3
};
inline constexpr std::array<std::string_view, 4> kNotificationTypeNames = {
    "None", "SmallNotification", "MediumNotification", "BigNotification"};
inline engine::EnumInfo DescribeEnum(NotificationType) {
  return {"NotificationType", kNotificationTypeNames};
}

// The consultant character as the trade screens and the tutorial ask for it.
class IConsultantAdvisor {
 public:
  virtual ~IConsultantAdvisor() = default;
  virtual void ShowAdvice(NotificationType type, const std::string& advice, float smallNotifPosLerp,
                          const engine::AudioClip* AdviceVoice) = 0;
  // Every notice showing goes away (the player moved to another page).
  virtual void CloseAllNotifications() = 0;
  // A medium notice with the nobleman's face instead of the consultant's.
  virtual void ShowAdvice_Nobleman(const std::string& advice,
                                   const engine::AudioClip* AdviceVoice) {
    ShowAdvice(NotificationType::MediumNotification, advice, 0.0f, AdviceVoice);
  }
  // Shows or hides the quit-the-game button of the big notice.
  virtual void ToggleQuitButtonActivation(bool /*bActive*/) {}
};

class TutorialDataSO;

// The tutorial manager as a mission starts its tutorial.
class ITutorialLoader {
 public:
  virtual ~ITutorialLoader() = default;
  virtual void LoadTutorials(const std::vector<const TutorialDataSO*>& List) = 0;
};
