#include "engine/media/renderer_registry.h"

#include <algorithm>

namespace gz {

namespace {
void Erase(std::vector<Renderer*>& list, Renderer* r) {
  // Order is attachment order, which the drawing backend relies on for equal sort keys.
  auto it = std::find(list.begin(), list.end(), r);
  if (it != list.end()) list.erase(it);
}
}  // namespace

void RendererRegistry::Add(Renderer& r) {
  renderers_.push_back(&r);
  by_kind_[static_cast<size_t>(r.kind())].push_back(&r);
}

void RendererRegistry::Remove(Renderer& r) {
  Erase(renderers_, &r);
  Erase(by_kind_[static_cast<size_t>(r.kind())], &r);
}

}  // namespace gz
