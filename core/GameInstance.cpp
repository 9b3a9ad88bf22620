/*
 * Registers one locator that outlives scene loads, and passes start, pause and quit on to the
 * analytics client when one is found. Awake sets Instance, and the lifecycle handlers after it
 * compare against that pointer, so a duplicate awaiting destruction does nothing. The static
 * visual lookups go through Instance too and give null while it is unset.
 */
#include "core/GameInstance.h"

#include "core/Channels.h"
#include "core/IAnalyticsClient.h"
#include "engine/Engine.h"
#include "engine/Log.h"

GameInstance* GameInstance::Instance = nullptr;
bool GameInstance::firebaseInitialized = false;

void GameInstance::Awake() {
  if (Instance != nullptr && Instance != this) {
    // Returning here leaves Instance on the surviving locator.
    GetScene().Destroy(GetGameObject());
    return;
  }
  GetScene().KeepAcrossLoads(GetGameObject());
  Instance = this;
  GetEngine().GetTime().TargetFrameRate = engine::Time::kFrameRate;
  StartTime = GetEngine().GetClock().Now();
}

void GameInstance::Start() {
  if (Instance != this || firebaseInitialized) return;
  engine::Log::Warning("firebaseInitializing");
  if (auto* analytics = Find<IAnalyticsClient>(false)) analytics->Initialize();
}

void GameInstance::OnDestroy() {
  // A duplicate is destroyed as well, and must not clear the registered pointer.
  if (Instance == this) Instance = nullptr;
}

void GameInstance::OnApplicationPause(bool) {
  if (Instance != this) return;
  if (auto* analytics = Find<IAnalyticsClient>(false)) analytics->AnalyticsGameClose();
}

void GameInstance::OnApplicationQuit() {
  if (Instance != this) return;
  if (auto* analytics = Find<IAnalyticsClient>(false)) analytics->AnalyticsGameClose();
}

engine::Camera* GameInstance::GetMainCamera() {
  // The handle can still resolve while its object is queued for destruction, so both are checked
  // before the cached camera is reused.
  if (engine::Camera* cached = CachedCamera.Get())
    if (!cached->GetGameObject().IsPendingDestroy()) return cached;
  engine::Camera* found = engine::Camera::Main(GetScene());
  CachedCamera = found;
  return found;
}

bool GameInstance::IsPointerOverUIObject() {
  return GetEngine().GetInput().IsPointerOverInterface();
}

const CountryVisualProperties* GameInstance::CountryVisuals(Country country) {
  const CountryVisualPropertiesSO* table = Instance ? Instance->_CountryVisualProperties : nullptr;
  return table ? table->GetCountryVisuals(country) : nullptr;
}

const ResourcesVisualProperties* GameInstance::ResourceVisuals(ResourceType source) {
  const ResourcesVisualPropertiesSO* table =
      Instance ? Instance->_ResourceVisualProperties : nullptr;
  return table ? table->GetResourceVisual(source) : nullptr;
}
