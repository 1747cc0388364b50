#pragma once
// Linking UI parts (graphics, groups, canvases, layouts, controls) into the RectTransform of their
// object, so the per-frame canvas walk reaches them without a type search.

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"

namespace gz::detail {

template <class T>
void LinkUiPart(T& part, T* RectTransform::Parts::*slot) {
  if (RectTransform* rt = RectTransform::Of(part.gameObject())) {
    T*& s = rt->mutable_parts().*slot;
    if (!s) s = &part;
  }
}

template <class T>
void UnlinkUiPart(T& part, T* RectTransform::Parts::*slot) {
  if (RectTransform* rt = RectTransform::Of(part.gameObject())) {
    T*& s = rt->mutable_parts().*slot;
    if (s == &part) s = nullptr;
  }
}

// UI parts live on objects with a RectTransform. One is added when the part is attached at run
// time; during a scene build or a copy the RectTransform may come later in the component list, so
// the check waits until the part wakes.
inline void EnsureRectTransform(Component& part, bool at_wake) {
  GameObject& g = part.gameObject();
  if (RectTransform::Of(g)) return;
  if (!at_wake && part.world().building()) return;
  g.AddComponent<RectTransform>();
}

}  // namespace gz::detail
