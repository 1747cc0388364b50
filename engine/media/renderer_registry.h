#pragma once
// The renderers of a world, kept as they attach and detach, so the drawing backend and the
// skinning and particle systems never search the scene. Order: attachment order.
//
//   for (gz::Renderer* r : world.GetSystem<gz::RendererRegistry>().renderers())
//     if (r->IsVisible()) Draw(*r);

#include <vector>

#include "engine/core/system.h"
#include "engine/media/renderer.h"

namespace gz {

class RendererRegistry : public System {
 public:
  uint32_t Phases() const override { return 0; }
  void Run(FramePhase, World&) override {}

  // ---- Reading -------------------------------------------------------------------------
  const std::vector<Renderer*>& renderers() const { return renderers_; }
  // Those of one kind (their order: attachment order).
  const std::vector<Renderer*>& OfKind(RendererKind kind) const {
    return by_kind_[static_cast<size_t>(kind)];
  }
  int count() const { return static_cast<int>(renderers_.size()); }

  // ---- Engine bookkeeping (Renderer::OnAttach / OnDetach) ------------------------------
  void Add(Renderer& r);
  void Remove(Renderer& r);

 private:
  std::vector<Renderer*> renderers_;
  std::vector<Renderer*> by_kind_[4];
};

}  // namespace gz
