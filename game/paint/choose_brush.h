#pragma once
// ChooseBrush: the makeup workshop's tool choice (a brush size or the sponge). The navigator
// hands the tool over when makeup closes and asks for it back when makeup opens again.
//
// FIXME: choosing tools, colour pots and their sounds come with the brushes and paint pots; this
// holds the tool state the navigator reads and the two delayed routines it starts.

#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace grimzel {

class MousePainter;

class ChooseBrush : public gz::Behaviour {
  GZ_COMPONENT(ChooseBrush)
  ChooseBrush() = default;
  ChooseBrush(const ChooseBrush&) = default;

  static constexpr const char* kNoBrush = "NoBrush";

  gz::Ref<MousePainter> myMousePainter;
  bool SpongeEnabled = false;
  std::string ActualBrush = kNoBrush;     // the tool in the finger
  std::string BrushWhenSwipe = kNoBrush;  // the tool to give back when makeup reopens
  GZ_FIELDS(myMousePainter, SpongeEnabled, ActualBrush, BrushWhenSwipe)

  // Half a second after makeup reopens, the tool in use before it closed comes back.
  gz::Routine DecalatedFx();
  // Replays the open pot half a second after makeup reopens (no pots yet: it only waits).
  gz::Routine DecalatedOpenPot();

  void RemapRefs(const gz::RefRemap& remap) override;
};

}  // namespace grimzel
