/*
 * Spawns short-lived picture objects under its node and moves them itself each frame. Emit creates
 * the objects and records them in Live; Update applies gravity, spin and fade, and retires them by
 * age; Clear, which also runs on disable, destroys the rest.
 */
#include "engine/ui/UIParticleBurst.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine {

void UIParticleBurst::Emit(int count) {
  Random& random = GetEngine().GetRandom();
  for (int i = 0; i < count; ++i) {
    GameObject& object = GetScene().CreateObject("Particle", &GetGameObject());
    auto* rect = object.AddComponent<RectTransform>();
    rect->SizeDelta = {Size, Size * random.Range(0.5f, 1.0f)};
    auto* image = object.AddComponent<UIImage>();
    image->Sprite = Sprite;
    image->RaycastTarget = false;
    image->Tint =
        Colors.empty()
            ? Color{}
            : Colors[static_cast<size_t>(random.Range(0, static_cast<int>(Colors.size())))];
    float angle = random.Range(0.0f, 6.2831853f);
    float speed = Speed * random.Range(0.4f, 1.0f);
    // Y grows downwards, so taking off half of Speed tilts the burst upwards: at 420 the vertical
    // launch speed lies between -630 and 210.
    Live.push_back(Particle{&object,
                            {std::cos(angle) * speed, std::sin(angle) * speed - Speed * 0.5f},
                            0.0f,
                            random.Range(-360.0f, 360.0f)});
  }
}

void UIParticleBurst::Update() {
  float dt = GetEngine().GetTime().DeltaTime;
  for (Particle& particle : Live) {
    particle.Age += dt;
    GameObject* object = particle.Object.Get();
    // An object destroyed elsewhere leaves an empty reference; the erase below drops its record.
    if (object == nullptr) continue;
    particle.Velocity.Y += Gravity * dt;
    auto* rect = object->GetComponent<RectTransform>();
    rect->SetAnchoredPosition(rect->AnchoredPosition + particle.Velocity * dt);
    rect->SetRotation(rect->Rotation + particle.Spin * dt);
    float life = Lifetime > 0 ? std::clamp(1.0f - particle.Age / Lifetime, 0.0f, 1.0f) : 0.0f;
    object->GetComponent<UIImage>()->SetAlpha(static_cast<uint8_t>(255 * life));
    if (particle.Age >= Lifetime) GetScene().Destroy(*object);
  }
  // Repeats the age test that destroyed the object above, so no record of a finished particle
  // stays for the next frame.
  std::erase_if(Live, [this](const Particle& p) { return p.Age >= Lifetime || !p.Object; });
}

void UIParticleBurst::OnDisable() {
  Clear();
}

void UIParticleBurst::Clear() {
  for (Particle& particle : Live)
    if (GameObject* object = particle.Object.Get()) GetScene().Destroy(*object);
  Live.clear();
}

}  // namespace engine
