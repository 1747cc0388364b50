/*
 * After the frame's updates, copies one material's tint to a list of UI images and leaves each
 * image's alpha alone; without a material nothing changes.
 */
#include "game/paint/paint_tip.h"

#include "engine/core/ref_remap.h"
#include "engine/media/material.h"
#include "engine/ui/ui_image.h"

namespace grimzel {

void PaintTip::LateUpdate() {
  if (!Source) return;
  const gz::Color paint = Source->GetColor("_TintColor");
  for (const gz::Ref<gz::UiImage>& image : Images)
    if (gz::UiImage* i = image.Get()) i->color = paint.WithAlpha(i->color.a);
}

void PaintTip::RemapRefs(const gz::RefRemap& remap) {
  for (gz::Ref<gz::UiImage>& image : Images) remap(image);
}

}  // namespace grimzel
