#pragma once

#include <typeindex>
#include <unordered_map>

#include "core/Channels.h"
#include "core/ResourceTables.h"
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Time.h"

class PlayerController;
class GameManager;
class TurnManager;
class AudioController;
class SaveManager;
class LoadingManager;
class PageManager;
class TwitterManager;
class FirebaseController;
class SituationBoxUI;
class NarrativeBoxUI;
class UnitedNationsUI;
class IranStatsUI;
class SpecialInterviewUI;
class SpokespersonUI;
class CongressUI;
class CharacterSelectionUI;
class NewspaperUI;
class TurnResultPageUI;
class ConsultantUI;
class TutorialManager;
class CanvasUI;
class CalenderUI;
class AmbassadorsUI;
class NoblemanUI;
class FinalResultUI;
class InformationAgentUI;
class CustomEventManager;

// The scene's service locator. It survives scene loads; a second one (from the reloaded scene)
// removes itself. Each getter returns its cached component while that is alive, else searches
// the scene again: after a reload the cache points at destroyed objects.
//
// The getters are templates defaulting to their type so that a caller that includes the
// component's header can use them while this header needs none of them.
class GameInstance : public engine::Component {
  TOLVARIS_COMPONENT(GameInstance)
 public:
  static GameInstance* Instance;
  // Set by the analytics client once it has initialised.
  static bool firebaseInitialized;

  RequestToAccomplishTaskChannelSO* TaskAccomplishRequestEvent = nullptr;
  VoidChannelSO* OnTasksValuesUpdated = nullptr;
  VoidChannelSO* AllMainTaskCompleted = nullptr;
  VoidChannelSO* CountryThinkingFinishedEvent = nullptr;
  const CountryVisualPropertiesSO* _CountryVisualProperties = nullptr;
  const ResourcesVisualPropertiesSO* _ResourceVisualProperties = nullptr;
  // The friendship that play moves lives in this table, so the locator hands it out writable.
  ResourcesDefaultValuesSO* ResourcesDefaultValues = nullptr;
  // The deal consultant: grades offers and settled trades, comments on offers.
  // The deal consultant's sentences and grades, defined with the trade rules.
  engine::NamedAssetRef ConsultantDealHelperData{"ConsultantDealHelperSO"};
  float DefaultOrthographicSize = 5.4f;
  engine::Clock::TimePoint StartTime{};

  template <class B>
  static void Reflect(B& b);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  // Search a component or interface: active objects only, or inactive ones too.
  template <class T>
  T* Find(bool includeInactive);
  // The same through the registered locator; none while no locator is registered.
  template <class T>
  static T* Locate(bool includeInactive = false) {
    return Instance ? Instance->Find<T>(includeInactive) : nullptr;
  }

  // A country's or a resource's name and pictures from the registered tables; none without a
  // locator, a table or an entry.
  static const CountryVisualProperties* CountryVisuals(Country country);
  static const ResourcesVisualProperties* ResourceVisuals(ResourceType source);

  template <class T = PlayerController>
  T* GetPlayerController() {
    return Find<T>(false);
  }
  engine::Camera* GetMainCamera();
  template <class T = GameManager>
  T* GetGameManager() {
    return Find<T>(false);
  }
  template <class T = TurnManager>
  T* GetTurnManager() {
    return Find<T>(false);
  }
  template <class T = AudioController>
  T* GetAudioController() {
    return Find<T>(false);
  }
  template <class T = SaveManager>
  T* GetSaveManager() {
    return Find<T>(false);
  }
  template <class T = LoadingManager>
  T* GetLoadingManager() {
    return Find<T>(false);
  }
  template <class T = PageManager>
  T* GetPageManager() {
    return Find<T>(false);
  }
  template <class T = TwitterManager>
  T* GetTwitterManager() {
    return Find<T>(false);
  }
  template <class T = FirebaseController>
  T* GetFirebaseController() {
    return Find<T>(false);
  }
  template <class T = SituationBoxUI>
  T* GetSituationBoxUI() {
    return Find<T>(true);
  }
  template <class T = NarrativeBoxUI>
  T* GetNarrativeBoxUI() {
    return Find<T>(true);
  }
  template <class T = UnitedNationsUI>
  T* GetUnitedNationsUI() {
    return Find<T>(true);
  }
  template <class T = IranStatsUI>
  T* GetIranStatsUI() {
    return Find<T>(true);
  }
  template <class T = SpecialInterviewUI>
  T* GetSpecialInterviewUI() {
    return Find<T>(true);
  }
  template <class T = SpokespersonUI>
  T* GetSpokespersonUI() {
    return Find<T>(true);
  }
  template <class T = CongressUI>
  T* GetCongressUI() {
    return Find<T>(true);
  }
  template <class T = CharacterSelectionUI>
  T* GetCharacterSelectionUI() {
    return Find<T>(true);
  }
  template <class T = NewspaperUI>
  T* GetNewspaperUI() {
    return Find<T>(true);
  }
  template <class T = TurnResultPageUI>
  T* GetTurnResultPageUI() {
    return Find<T>(true);
  }
  template <class T = ConsultantUI>
  T* GetConsultantUI() {
    return Find<T>(true);
  }
  template <class T = TutorialManager>
  T* GetTutorialManager() {
    return Find<T>(false);
  }
  template <class T = CanvasUI>
  T* GetCanvasUI() {
    return Find<T>(true);
  }
  template <class T = CalenderUI>
  T* GetCalenderUI() {
    return Find<T>(true);
  }
  template <class T = AmbassadorsUI>
  T* GetAmbassadorsUI() {
    return Find<T>(true);
  }
  template <class T = NoblemanUI>
  T* GetNoblemanUI() {
    return Find<T>(true);
  }
  template <class T = FinalResultUI>
  T* GetFinalResultUI() {
    return Find<T>(true);
  }
  template <class T = InformationAgentUI>
  T* GetInformationAgentUI() {
    return Find<T>(true);
  }
  template <class T = CustomEventManager>
  T* GetEventManager() {
    return Find<T>(true);
  }

  // Whether the pointer (mouse or first touch) is over an interface element.
  bool IsPointerOverUIObject();

 private:
  struct CacheKey {
    std::type_index Type;
    bool IncludeInactive;
    bool operator==(const CacheKey&) const = default;
  };
  struct CacheKeyHash {
    size_t operator()(const CacheKey& key) const {
      return key.Type.hash_code() * 2 + (key.IncludeInactive ? 1 : 0);
    }
  };
  std::unordered_map<CacheKey, engine::Ref<engine::Component>, CacheKeyHash> Cache;
  engine::Ref<engine::Camera> CachedCamera;
};

template <class B>
void GameInstance::Reflect(B& b) {
  engine::Component::Reflect(b);
  b.Field("TaskAccomplishRequestEvent", &GameInstance::TaskAccomplishRequestEvent);
  b.Field("OnTasksValuesUpdated", &GameInstance::OnTasksValuesUpdated);
  b.Field("AllMainTaskCompleted", &GameInstance::AllMainTaskCompleted);
  b.Field("CountryThinkingFinishedEvent", &GameInstance::CountryThinkingFinishedEvent);
  b.Field("_CountryVisualProperties", &GameInstance::_CountryVisualProperties);
  b.Field("_ResourceVisualProperties", &GameInstance::_ResourceVisualProperties);
  b.Field("ResourcesDefaultValues", &GameInstance::ResourcesDefaultValues);
  b.Field("ConsultantDealHelperData", &GameInstance::ConsultantDealHelperData);
  b.Field("DefaultOrthographicSize", &GameInstance::DefaultOrthographicSize);
}

template <class T>
T* GameInstance::Find(bool includeInactive) {
  CacheKey key{std::type_index(typeid(T)), includeInactive};
  auto it = Cache.find(key);
  if (it != Cache.end()) {
    if (engine::Component* cached = it->second.Get())
      if (!cached->IsDestroyed() && !cached->GetGameObject().IsPendingDestroy())
        return dynamic_cast<T*>(cached);
  }
  T* found = GetScene().FindObjectOfType<T>(includeInactive);
  auto* component = dynamic_cast<engine::Component*>(found);
  if (component != nullptr) Cache[key] = engine::Ref<engine::Component>(component);
  return found;
}
