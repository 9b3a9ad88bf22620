#pragma once

#include <array>

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphics.h"

// An image drawn everywhere except where a mask rectangle lies: a dim cover with a hole over
// the control the player should press. Our renderer has no stencil, so the image is drawn as
// four strips around the hole (above, below, left, right), laid out again every frame; the
// image on this object stays the source of their sprite and colour and is not drawn itself.
// Strips follow the bounds of the hole and of this rectangle; rotation is not followed.
class InvertedMask : public engine::Component {
  TOLVARIS_COMPONENT(InvertedMask)
 public:
  enum Strip { Top, Bottom, Left, Right, StripCount };
  static constexpr std::array<const char*, StripCount> kStripNames = {
      "InvertedMask_Top", "InvertedMask_Bottom", "InvertedMask_Left", "InvertedMask_Right"};

  // The hole.
  engine::Ref<engine::RectTransform> Mask;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("Mask", &InvertedMask::Mask);
  }

  // Makes the strips (or takes those a copied object brought along).
  void Awake() override;
  void OnEnable() override;
  // Without the mask the image is drawn whole again.
  void OnDisable() override;
  void Update() override;

  // The canvas rectangle a strip covers after the last layout.
  engine::Rect StripRect(Strip strip) const;
  engine::UIImage* StripImage(Strip strip) const { return Strips[strip].Get(); }

  // Places the strips for the present hole and copies the image's look onto them.
  void Layout();

 private:
  engine::Ref<engine::UIImage> Image;
  std::array<engine::Ref<engine::UIImage>, StripCount> Strips;
};
