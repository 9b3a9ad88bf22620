#pragma once

#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/UIGraphics.h"

namespace engine {

// A burst of small pictures flying out from the node's centre and fading: confetti over a won
// vote, sparks on a button.
class UIParticleBurst : public Component {
  TOLVARIS_COMPONENT(UIParticleBurst)
 public:
  std::string Sprite;
  std::vector<Color> Colors{Color{255, 210, 90, 255}};
  float Lifetime = 1.2f;   // seconds
  float Speed = 420.0f;    // canvas units per second at launch
  float Gravity = 520.0f;  // canvas units per second squared, downwards
  float Size = 18.0f;

  template <class B>
  static void Reflect(B& b) {
    Component::Reflect(b);
    b.Field("Sprite", &UIParticleBurst::Sprite);
    b.Field("Colors", &UIParticleBurst::Colors);
    b.Field("Lifetime", &UIParticleBurst::Lifetime);
    b.Field("Speed", &UIParticleBurst::Speed);
    b.Field("Gravity", &UIParticleBurst::Gravity);
    b.Field("Size", &UIParticleBurst::Size);
    b.Operation("Emit", &UIParticleBurst::EmitDefault);
  }

  void Emit(int count);
  void EmitDefault() { Emit(24); }
  // Removes every particle still flying, as a burst that must not outlive what it marked.
  void Clear();
  int ParticleCount() const { return static_cast<int>(Live.size()); }
  void Update() override;
  void OnDisable() override;

 private:
  struct Particle {
    Ref<GameObject> Object;
    Vector2 Velocity;
    float Age = 0.0f;
    float Spin = 0.0f;
  };
  std::vector<Particle> Live;
};

}  // namespace engine
