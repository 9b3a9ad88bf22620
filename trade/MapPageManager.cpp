/*
 * Turns touches, pinches and wheel turns into camera movement and country selection on a world
 * map. OpenMapPage shows the running mission's countries and starts input, while OnEnable and
 * OnDisable take the camera and give it back. OnEnable and OpenMapPage may run in either order, so
 * both save the camera and build the map, and neither step repeats work already done. The touch
 * handlers record positions and flags; Update reads them, calls Zoom or Pan and then places the
 * labels. ZoomTvalue sets the bounds and pan limits, and MapIsClickable decides whether a tap
 * selects.
 */
#include "trade/MapPageManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/BankSounds.h"
#include "core/GameInstance.h"
#include "core/IAnalyticsClient.h"
#include "core/ResourceTables.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World2D.h"
#include "engine/WorldShapes.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Theme.h"
#include "trade/MissionIO.h"
#include "trade/RunningMission.h"

namespace {

float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}

}  // namespace

// ---- CountryMapUITemplate ----

void CountryMapUITemplate::Button_SelectCountry() {
  if (GetEngine().GetInput().IsPointerOverInterface()) return;
  SelectFromLabel();
}

// Leaves out the pointer test above, because a label is itself part of the interface and would be
// refused. The manager reference is empty for a country the mission does not show, so nothing is
// selected then.
void CountryMapUITemplate::SelectFromLabel() {
  MapPageManager* map = _MapPageManager.Get();
  if (map == nullptr || !map->MapIsClickable) return;
  map->OnSelectCountryOnMap(_Country);
}

// ---- MapPageManager ----

engine::Camera* MapPageManager::MainCamera() const {
  return engine::Camera::Main(GetScene());
}

void MapPageManager::OnEnable() {
  auto touch = [this](TouchChannelSO* channel, void (MapPageManager::*handler)(engine::Vector2)) {
    if (channel != nullptr)
      Listening +=
          channel->OnRaise.Add([this, handler](engine::Vector2 point) { (this->*handler)(point); });
  };
  touch(FirstTouchBegin, &MapPageManager::OnFirstTouchBegin);
  touch(FirstTouchMove, &MapPageManager::OnFirstTouchMove);
  touch(FirstTouchEnd, &MapPageManager::OnFirstTouchEnd);
  if (CountryInfoCloseEvent != nullptr)
    Listening += CountryInfoCloseEvent->OnRaise.Add([this] { OnCloseCountryInfo(); });

  BuildMap();
  if (WorldMapView* view = MapView.Get()) view->GetGameObject().SetActive(true);
  if (engine::GameObject* backdrop = SceneBackdrop.Get()) backdrop->SetActive(false);
  // The office's view is kept before the map takes the camera, so leaving restores it exactly.
  SaveCamera();
  if (engine::Camera* camera = MainCamera()) {
    camera->SetOrthographicSize(ZoomOutMax);
    // Set before the clamp below, which reads the bounds through this value: 1 selects the bounds
    // that belong to ZoomOutMax.
    ZoomTvalue = 1.0f;
    // The office's camera may stand anywhere; the map starts within its bounds.
    camera->SetPosition(ClampedToBounds(camera->Position));
  }
  PlaceLabels();
}

void MapPageManager::OnDisable() {
  Listening.Reset();
  ClickableRoutine = {};
  IsPanning = IsZooming = false;
  if (WorldMapView* view = MapView.Get()) view->GetGameObject().SetActive(false);
  if (engine::GameObject* backdrop = SceneBackdrop.Get()) backdrop->SetActive(true);
  if (engine::Camera* camera = MainCamera(); camera != nullptr && bCameraSaved) {
    camera->SetPosition(CameraStartPos);
    camera->SetOrthographicSize(DefaultCameraOrthoSize);
  }
  bCameraSaved = false;
}

void MapPageManager::SaveCamera() {
  // OnEnable and OpenMapPage both call this. A second save would record the map's own view as the
  // office's, and OnDisable would then restore the wrong one.
  if (bCameraSaved) return;
  engine::Camera* camera = MainCamera();
  if (camera == nullptr) return;
  CameraStartPos = camera->Position;
  DefaultCameraOrthoSize = camera->OrthographicSize;
  bCameraSaved = true;
}

// A filled CountriesUI marks the map as built, so no country gets a second CountryMapUITemplate.
// With no view or WorldMap it does nothing, and a later call tries again.
void MapPageManager::BuildMap() {
  WorldMapView* view = MapView.Get();
  if (view == nullptr || WorldMap == nullptr || !CountriesUI.empty()) return;
  view->Build(*WorldMap, engine::FindTheme(&GetEngine().Assets()));
  for (const CountryMapShape& shape : WorldMap->Countries) {
    engine::GameObject* object = view->CountryObject(shape._Country);
    if (object == nullptr) continue;
    auto* country = object->AddComponent<CountryMapUITemplate>();
    country->_Country = shape._Country;
    // Untappable until the mission shows it.
    if (auto* collider = object->GetComponent<engine::PolygonCollider2D>())
      collider->SetEnabled(false);
    CountriesUI.push_back({shape._Country, engine::Ref<engine::GameObject>(object)});
  }
}

// Undoes whatever the last mission showed before showing the new one. With no running mission the
// countries stay muted and have no labels.
void MapPageManager::OpenMapPage() {
  SaveCamera();
  BuildMap();
  ZoomTvalue = 1.0f;
  IsPanning = IsZooming = false;
  FirstTouchDeltaPos = {};
  for (const MapLabel& label : Labels)
    if (engine::RectTransform* rect = label.Rect.Get()) GetScene().Destroy(rect->GetGameObject());
  Labels.clear();
  Shown.clear();
  for (const CountrySprite& entry : CountriesUI) {
    engine::GameObject* object = entry.SpriteOnMap.Get();
    if (object == nullptr) continue;
    if (auto* country = object->GetComponent<CountryMapUITemplate>()) {
      country->_MapPageManager.Reset();
      country->CountryName.Reset();
    }
    if (auto* collider = object->GetComponent<engine::PolygonCollider2D>())
      collider->SetEnabled(false);
    if (WorldMapView* view = MapView.Get()) view->SetStyle(entry._Country, MapCountryStyle::Muted);
  }
  if (MissionIO* mission = RunningMission()) {
    for (const auto& partner : mission->OtherCountriesResources)
      if (partner) ShowCountry(partner->_Country, MapCountryStyle::Partner);
    if (!Shown.empty()) ShowCountry(Country::Iran, MapCountryStyle::Player);
  }
  MapIsActive = MapIsClickable = true;
  PlaceLabels();
}

void MapPageManager::ShowCountry(Country country, MapCountryStyle style) {
  // A partner listed twice gets one label and keeps its first style.
  if (std::find(Shown.begin(), Shown.end(), country) != Shown.end()) return;
  auto entry = std::find_if(CountriesUI.begin(), CountriesUI.end(),
                            [&](const CountrySprite& c) { return c._Country == country; });
  if (entry == CountriesUI.end() || entry->SpriteOnMap.Get() == nullptr) return;
  engine::GameObject& object = *entry->SpriteOnMap.Get();
  Shown.push_back(country);
  if (WorldMapView* view = MapView.Get()) view->SetStyle(country, style);
  if (auto* collider = object.GetComponent<engine::PolygonCollider2D>()) collider->SetEnabled(true);
  auto* template_ = object.GetComponent<CountryMapUITemplate>();
  if (template_ != nullptr) template_->_MapPageManager = this;

  engine::GameObject* parent = LabelsParent.Get();
  // Without a template or parent the country still shows and takes taps; only its label is
  // missing.
  if (LabelTemplate == nullptr || parent == nullptr) return;
  engine::GameObject& label = GetScene().Instantiate(*LabelTemplate, parent);
  label.SetName(std::string(kCountryNames[static_cast<size_t>(country)]));
  if (WorldMap != nullptr)
    for (const CountryMapShape& shape : WorldMap->Countries)
      if (shape._Country == country)
        Labels.push_back({label.GetComponent<engine::RectTransform>(), shape.LabelAnchor});
  if (engine::GameObject* plate = label.FindChild("Plate"))
    plate->AddComponent<CountryMapLabel>()->Country = template_;
  const CountryVisualProperties* visual = GameInstance::CountryVisuals(country);
  if (engine::GameObject* flag = label.FindChild("Plate/Flag"))
    if (auto* image = flag->GetComponent<engine::UIImage>(); image && visual)
      image->SetSprite(visual->Flag);
  if (engine::GameObject* name = label.FindChild("Plate/Name"))
    if (auto* text = name->GetComponent<engine::UIText>()) {
      if (visual != nullptr) text->SetText(visual->Name);
      if (template_ != nullptr) template_->CountryName = text;
    }
}

// Stops only input: the map objects and the camera stay as they are until the page is disabled.
void MapPageManager::CloseMapPage() {
  MapIsActive = false;
  MapIsClickable = false;
  IsPanning = false;
}

void MapPageManager::OnSelectCountryOnMap(Country SelectedCountry) {
  if (SelectedCountrySO != nullptr) SelectedCountrySO->RiseEvent(SelectedCountry);
  if (CountryInfoOpenEvent != nullptr) CountryInfoOpenEvent->RiseEvent();
  PlayBankFXOnce(&AudioBankSO::SFX_Map_CountrySelect);
  if (auto* analytics = GameInstance::Locate<IAnalyticsClient>())
    analytics->AnalyticsSelectedCountryOnMap(SelectedCountry);
}

void MapPageManager::OnCloseCountryInfo() {
  // Iran means no country is selected.
  if (SelectedCountrySO != nullptr) SelectedCountrySO->RiseEvent(Country::Iran);
}

float MapPageManager::ByZoom(float onFullZoom, float onNoZoom) const {
  // ZoomTvalue is 0 fully in and 1 fully out. With pan limits 3 and 50, halfway gives 3 + 47 * 0.5
  // = 26.5.
  return Lerp(onFullZoom, onNoZoom, ZoomTvalue);
}

engine::Vector2 MapPageManager::ClampedToBounds(engine::Vector2 position) const {
  // std::clamp needs its low limit to be no greater than its high one. The bounds are separate
  // authored values, so each pair is put in order first.
  return {std::clamp(position.X, std::min(LeftBound(), RightBound()),
                     std::max(LeftBound(), RightBound())),
          std::clamp(position.Y, std::min(BottomBound(), TopBound()),
                     std::max(BottomBound(), TopBound()))};
}

float MapPageManager::LeftBound() const {
  return ByZoom(LeftWidthPosOnFullZoom, LeftWidthPosOnNoZoom);
}
float MapPageManager::RightBound() const {
  return ByZoom(RightWidthPosOnFullZoom, RightWidthPosOnNoZoom);
}
float MapPageManager::TopBound() const {
  return ByZoom(TopHeightPosOnFullZoom, TopHeightPosOnNoZoom);
}
float MapPageManager::BottomBound() const {
  return ByZoom(BottomHeightPosOnFullZoom, BottomHeightPosOnNoZoom);
}

void MapPageManager::Update() {
  if (MapIsActive && !LockMap) {
    engine::Input& input = GetEngine().GetInput();
    const float dt = GetEngine().GetTime().DeltaTime;
    const std::vector<engine::Touch>& touches = input.Touches();
    if (touches.size() >= 2) {
      Zoom(input.PinchDelta() * dt * ZoomSpeed);
      IsPanning = false;
      MakeMapUnclickable();
    } else if (input.WheelDelta() != 0.0f && !input.IsPointerOverInterface()) {
      // A wheel over a window of the overlay (a list that scrolls) leaves the map alone.
      const float step = dt * 100.0f * ZoomSpeed;
      // Only the sign of the wheel counts; the amount comes from the frame time. At dt 0.02 and
      // ZoomSpeed 0.25 a step is 0.5 units of orthographic size.
      Zoom(input.WheelDelta() > 0 ? step : -step);
      IsPanning = false;
      MakeMapUnclickable();
    } else {
      // The first frame without zoom input ends the gesture. A finger still down gets a new
      // starting point, so the distance covered during the pinch does not count as a drag.
      if (IsZooming) {
        IsZooming = false;
        if (engine::Camera* camera = MainCamera()) CameraPosOnTouch = camera->Position;
        FirstTouchBeginPos = FirstTouchUpdatePos;
        engine::Log::Info("IsZooming : " + std::string(IsZooming ? "True" : "False"));
        MakeMapClickableLater();
      }
      // The frame in which the finger lifts is left out, so the last real movement remains for Pan
      // to fade.
      if (touches.size() == 1 && touches[0].Phase != engine::TouchPhase::Ended &&
          touches[0].Phase != engine::TouchPhase::Canceled && !input.IsPointerOverInterface())
        FirstTouchDeltaPos = touches[0].DeltaPosition;
      if (IsPanning) Pan();
    }
  }
  // Runs even when the map is locked or closed, since the labels lie on the canvas and do not
  // follow the camera by themselves.
  PlaceLabels();
}

void MapPageManager::Zoom(float increment) {
  engine::Camera* camera = MainCamera();
  if (camera == nullptr) return;
  const float size = camera->OrthographicSize;
  // With limits 2 and 10 a size of 6 gives (6 - 2) / 8 = 0.5. Equal limits would divide by zero,
  // so they give 0.
  ZoomTvalue = ZoomOutMax == ZoomInMax
                   ? 0.0f
                   : std::clamp((size - ZoomInMax) / (ZoomOutMax - ZoomInMax), 0.0f, 1.0f);
  camera->SetOrthographicSize(std::clamp(size - increment, ZoomInMax, ZoomOutMax));
  if (ZoomChannelEvent != nullptr) ZoomChannelEvent->RiseEvent();
  IsZooming = true;
}

void MapPageManager::Pan() {
  engine::Camera* camera = MainCamera();
  if (camera == nullptr) return;
  const float dt = GetEngine().GetTime().DeltaTime;
  if (GetEngine().GetInput().TouchCount() == 0) {
    // The finger has lifted: the last movement fades out.
    CurrentPanLerpSpeed = ByZoom(PanLerpSpeedOnFullZoom, PanLerpSpeed);
    // At speed 5 and dt 0.02 the fraction is 0.1, so a movement of 10 goes to 9, then 8.1. Without
    // the clamp a slow frame of 0.3 would give 1.5 and turn the glide backwards.
    const float fraction = std::clamp(dt * CurrentPanLerpSpeed, 0.0f, 1.0f);
    FirstTouchDeltaPos = FirstTouchDeltaPos * (1.0f - fraction);
    const float length2 =
        FirstTouchDeltaPos.X * FirstTouchDeltaPos.X + FirstTouchDeltaPos.Y * FirstTouchDeltaPos.Y;
    if (length2 < 1e-10f) IsPanning = false;
  }
  CurrentPanMoveSizeLimitMagn = ByZoom(PanMoveSizeLimitMagnOnFullZoom, PanMoveSizeLimitMagn);
  // Works on a copy, so the limit does not shorten the stored movement that the glide fades. A
  // movement of (60, 80) has length 100; a limit of 50 makes it (30, 40).
  engine::Vector2 move = FirstTouchDeltaPos;
  const float length = std::hypot(move.X, move.Y);
  if (length > CurrentPanMoveSizeLimitMagn && length > 0)
    move = move * (CurrentPanMoveSizeLimitMagn / length);
  // The map follows the finger: the camera goes the other way (screen y grows down, the
  // world's up).
  camera->SetPosition(
      ClampedToBounds({camera->Position.X - move.X * dt, camera->Position.Y + move.Y * dt}));
  if (PanChannelEvent != nullptr) PanChannelEvent->RiseEvent();
}

void MapPageManager::MakeMapClickable() {
  MapIsClickable = true;
}

void MapPageManager::MakeMapClickableLater() {
  // Replaces a pending wait, so the delay counts from the latest gesture.
  if (ClickableRoutine) StopRoutine(ClickableRoutine);
  ClickableRoutine = Invoke([this] { MakeMapClickable(); }, kClickableDelay);
}

void MapPageManager::MakeMapUnclickable() {
  MapIsClickable = false;
  // A wait left over from an earlier gesture would make the map clickable in the middle of this
  // one.
  if (ClickableRoutine) StopRoutine(ClickableRoutine);
  ClickableRoutine = {};
}

void MapPageManager::OnFirstTouchBegin(engine::Vector2 TouchPos) {
  FirstTouchBeginPos = FirstTouchUpdatePos = TouchPos;
  if (engine::Camera* camera = MainCamera()) CameraPosOnTouch = camera->Position;
}

void MapPageManager::OnFirstTouchMove(engine::Vector2 TouchPos) {
  if (GetEngine().GetInput().IsPointerOverInterface()) return;
  // Stored even while zooming, because Update uses it as the new starting point when the zoom
  // ends.
  FirstTouchUpdatePos = TouchPos;
  if (IsZooming) return;
  IsPanning = true;
  const engine::Vector2 d = TouchPos - FirstTouchBeginPos;
  // Panning starts with the first move, but the tap is given up only past the slop: (36, 48) is
  // exactly 60 pixels and still a tap, (40, 50) is about 64 and is not.
  if (std::hypot(d.X, d.Y) > kTapSlopPixels) MakeMapUnclickable();
}

void MapPageManager::OnFirstTouchEnd(engine::Vector2) {
  // IsPanning stays set so that Update can let the map glide; the delay keeps the end of a drag
  // from counting as a tap.
  MakeMapClickableLater();
}

void MapPageManager::PlaceLabels() {
  // Labels keep their size on the screen at every zoom; each stands at its country's anchor,
  // or just below a label above it that it would overlap, so close neighbours stack.
  if (Labels.empty() || !GetGameObject().ActiveInHierarchy()) return;
  engine::Camera* camera = MainCamera();
  const engine::ScreenInfo& screen = GetEngine().GetScreen();
  struct Placed {
    engine::RectTransform* Rect;
    engine::Vector2 At;
  };
  std::vector<Placed> placed;
  placed.reserve(Labels.size());
  for (const MapLabel& label : Labels)
    if (engine::RectTransform* rect = label.Rect.Get())
      placed.push_back({rect, engine::Canvas::ScreenToCanvas(
                                  screen, engine::WorldToScreen(camera, screen, label.Anchor))});
  // The topmost labels come first, so a label only has to give way to those already settled.
  // Labels at equal heights keep the order they were made in.
  std::stable_sort(placed.begin(), placed.end(),
                   [](const Placed& a, const Placed& b) { return a.At.Y < b.At.Y; });
  for (size_t i = 0; i < placed.size(); ++i) {
    const engine::Vector2 size = placed[i].Rect->SizeDelta;
    // Moving clear of one label can push this one into another already checked, so the pass
    // repeats until nothing moves. It ends because each move goes further down.
    for (bool moved = true; moved;) {
      moved = false;
      for (size_t j = 0; j < i; ++j) {
        const engine::Vector2 other = placed[j].Rect->SizeDelta;
        const engine::Vector2 d = placed[i].At - placed[j].At;
        // Positions count as centres, so two labels overlap when they are closer than half their
        // summed sizes on both axes. With heights of 40 at 100 and 120, the lower one moves to 100
        // + 40 + 2 = 142.
        if (std::abs(d.X) < (size.X + other.X) / 2 && std::abs(d.Y) < (size.Y + other.Y) / 2) {
          placed[i].At.Y = placed[j].At.Y + (size.Y + other.Y) / 2 + 2;
          moved = true;
        }
      }
    }
    // Whole canvas units, so a still map does not redraw for rounding.
    placed[i].Rect->SetAnchoredPosition({std::round(placed[i].At.X), std::round(placed[i].At.Y)});
  }
}
