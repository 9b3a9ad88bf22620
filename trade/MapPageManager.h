#pragma once

#include <vector>

#include "core/Channels.h"
#include "core/Country.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Subscription.h"
#include "engine/ui/UIGraphics.h"
#include "trade/CountryMapUITemplate.h"
#include "trade/MissionPages.h"
#include "trade/WorldMapSO.h"
#include "trade/WorldMapView.h"

namespace engine {
class Camera;
}

// A country of the game and its object on the map.
struct CountrySprite {
  Country _Country = Country::Iran;
  engine::Ref<engine::GameObject> SpriteOnMap;
};

// The world map page: the running mission's partners and Iran on the map, the rest of the land
// muted. The map is drawn in the world behind the page's canvas through the main camera, which
// the page zooms (its orthographic size, 2 fully in to 10 fully out) and pans with a glide; a
// tap on a shown country opens its card. The page navigation opens it (possibly while the
// object is still behind the loading curtain) and closes it.
class MapPageManager : public engine::Component, public IMapPage {
  TOLVARIS_COMPONENT(MapPageManager)
 public:
  // Frames after a drag, a pinch or a wheel turn before a tap counts again.
  static constexpr float kClickableDelay = 0.25f;
  // A drag farther than this from where the finger went down is a pan, not a tap.
  static constexpr float kTapSlopPixels = 60.0f;

  SelectedCountryChannelSO* SelectedCountrySO = nullptr;
  VoidChannelSO* CountryInfoOpenEvent = nullptr;
  VoidChannelSO* CountryInfoCloseEvent = nullptr;
  VoidChannelSO* ZoomChannelEvent = nullptr;
  VoidChannelSO* PanChannelEvent = nullptr;
  TouchChannelSO* FirstTouchBegin = nullptr;
  TouchChannelSO* FirstTouchMove = nullptr;
  TouchChannelSO* FirstTouchEnd = nullptr;
  // Filled when the map is built: every country of the game.
  std::vector<CountrySprite> CountriesUI;

  engine::Vector2 FirstTouchBeginPos;
  engine::Vector2 FirstTouchUpdatePos;
  engine::Vector2 FirstTouchDeltaPos;  // screen pixels per frame
  bool IsPanning = false;
  bool IsZooming = false;
  float PanMoveSizeLimitMagn = 50.0f;
  float PanMoveSizeLimitMagnOnFullZoom = 3.0f;
  float PanLerpSpeed = 5.0f;
  float PanLerpSpeedOnFullZoom = 15.0f;
  float CurrentPanLerpSpeed = 0.0f;
  float CurrentPanMoveSizeLimitMagn = 0.0f;
  float ZoomTvalue = 1.0f;
  float ZoomSpeed = 0.25f;
  float ZoomInMax = 2.0f;
  float ZoomOutMax = 10.0f;
  float DefaultCameraOrthoSize = 5.0f;
  // Where the camera's centre may go, fully zoomed in and not zoomed at all (world units).
  float LeftWidthPosOnFullZoom = 0.0f;
  float LeftWidthPosOnNoZoom = 0.0f;
  float RightWidthPosOnFullZoom = 0.0f;
  float RightWidthPosOnNoZoom = 0.0f;
  float TopHeightPosOnFullZoom = 0.0f;
  float TopHeightPosOnNoZoom = 0.0f;
  float BottomHeightPosOnFullZoom = 0.0f;
  float BottomHeightPosOnNoZoom = 0.0f;
  engine::Vector2 CameraStartPos;
  engine::Vector2 CameraPosOnTouch;
  // Set by the tutorial: the map neither pans nor zooms.
  bool LockMap = false;
  bool MapIsActive = false;
  bool MapIsClickable = false;

  // The map's world objects: built from WorldMap at the first showing, shown only with the page.
  const WorldMapSO* WorldMap = nullptr;
  engine::Ref<WorldMapView> MapView;
  // The scene's backdrop, which covers the world: hidden while the map shows.
  engine::Ref<engine::GameObject> SceneBackdrop;
  // The partners' and Iran's labels: made from LabelTemplate under LabelsParent, each with a
  // flag (LabelFlag) and the name (LabelName) inside it.
  const engine::ObjectTemplate* LabelTemplate = nullptr;
  engine::Ref<engine::GameObject> LabelsParent;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("SelectedCountrySO", &MapPageManager::SelectedCountrySO);
    b.Field("CountryInfoOpenEvent", &MapPageManager::CountryInfoOpenEvent);
    b.Field("CountryInfoCloseEvent", &MapPageManager::CountryInfoCloseEvent);
    b.Field("ZoomChannelEvent", &MapPageManager::ZoomChannelEvent);
    b.Field("PanChannelEvent", &MapPageManager::PanChannelEvent);
    b.Field("FirstTouchBegin", &MapPageManager::FirstTouchBegin);
    b.Field("FirstTouchMove", &MapPageManager::FirstTouchMove);
    b.Field("FirstTouchEnd", &MapPageManager::FirstTouchEnd);
    b.Field("PanMoveSizeLimitMagn", &MapPageManager::PanMoveSizeLimitMagn);
    b.Field("PanMoveSizeLimitMagnOnFullZoom", &MapPageManager::PanMoveSizeLimitMagnOnFullZoom);
    b.Field("PanLerpSpeed", &MapPageManager::PanLerpSpeed);
    b.Field("PanLerpSpeedOnFullZoom", &MapPageManager::PanLerpSpeedOnFullZoom);
    b.Field("ZoomSpeed", &MapPageManager::ZoomSpeed);
    b.Field("ZoomInMax", &MapPageManager::ZoomInMax);
    b.Field("ZoomOutMax", &MapPageManager::ZoomOutMax);
    b.Field("DefaultCameraOrthoSize", &MapPageManager::DefaultCameraOrthoSize);
    b.Field("LeftWidthPosOnFullZoom", &MapPageManager::LeftWidthPosOnFullZoom);
    b.Field("LeftWidthPosOnNoZoom", &MapPageManager::LeftWidthPosOnNoZoom);
    b.Field("RightWidthPosOnFullZoom", &MapPageManager::RightWidthPosOnFullZoom);
    b.Field("RightWidthPosOnNoZoom", &MapPageManager::RightWidthPosOnNoZoom);
    b.Field("TopHeightPosOnFullZoom", &MapPageManager::TopHeightPosOnFullZoom);
    b.Field("TopHeightPosOnNoZoom", &MapPageManager::TopHeightPosOnNoZoom);
    b.Field("BottomHeightPosOnFullZoom", &MapPageManager::BottomHeightPosOnFullZoom);
    b.Field("BottomHeightPosOnNoZoom", &MapPageManager::BottomHeightPosOnNoZoom);
    b.Field("LockMap", &MapPageManager::LockMap);
    b.Field("WorldMap", &MapPageManager::WorldMap);
    b.Field("MapView", &MapPageManager::MapView);
    b.Field("SceneBackdrop", &MapPageManager::SceneBackdrop);
    b.Field("LabelTemplate", &MapPageManager::LabelTemplate);
    b.Field("LabelsParent", &MapPageManager::LabelsParent);
  }

  // Lifecycle: while enabled it listens to the first touch and the card's closing, shows the
  // map's world objects and holds the camera at the map's zoom; disabled, it puts the camera
  // back where the office had it.
  void OnEnable() override;
  void OnDisable() override;
  // Every frame while the map is active and not locked: pinch, wheel, drag and glide.
  void Update() override;

  // IMapPage: shows the running mission's partners and Iran and takes input.
  void OpenMapPage() override;
  void DeactivateMap() override { CloseMapPage(); }
  void CloseMapPage();

  void OnSelectCountryOnMap(Country SelectedCountry);
  void OnCloseCountryInfo();
  // Zooms in by `increment` (negative: out) within ZoomInMax..ZoomOutMax.
  void Zoom(float increment);
  void Pan();
  void MakeMapClickable();
  void OnFirstTouchBegin(engine::Vector2 TouchPos);
  void OnFirstTouchMove(engine::Vector2 TouchPos);
  void OnFirstTouchEnd(engine::Vector2 TouchPos);

  // Where the camera's centre may go at the present zoom.
  float LeftBound() const;
  float RightBound() const;
  float TopBound() const;
  float BottomBound() const;
  engine::Vector2 ClampedToBounds(engine::Vector2 position) const;
  // The countries shown this mission, Iran last (empty before OpenMapPage).
  const std::vector<Country>& ShownCountries() const { return Shown; }

 private:
  engine::Camera* MainCamera() const;
  void BuildMap();
  void SaveCamera();
  // Clickable again after the delay; a new gesture meanwhile starts the wait again.
  void MakeMapClickableLater();
  void MakeMapUnclickable();
  void ShowCountry(Country country, MapCountryStyle style);
  void PlaceLabels();
  float ByZoom(float onFullZoom, float onNoZoom) const;

  engine::Subscriptions Listening;
  engine::RoutineHandle ClickableRoutine;
  bool bCameraSaved = false;
  std::vector<Country> Shown;
  // A shown country's label and the world point it stands at.
  struct MapLabel {
    engine::Ref<engine::RectTransform> Rect;
    engine::Vector2 Anchor;
  };
  std::vector<MapLabel> Labels;
};
