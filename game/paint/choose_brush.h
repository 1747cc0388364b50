#pragma once
// ChooseBrush: the makeup workshop's tools and colours. It holds the brush in the finger (one of
// three sizes) or the sponge, and the paint colour from one of eleven pots, and passes them on
// to the stroke painter (colour, scale, stamp spacing) and to every paint canvas ("_isEraser").
// It also plays the pots', brushes' and sponge's animations, effects and sounds.
//
//   brush   | scale | spacing (px) | effect left on     | Animator_Brushes | sound
//   --------+-------+--------------+--------------------+------------------+-----------------
//   "big"   | 0.03  | 40           | Effect_BigBrush    | "BigBrush"       | big brush
//   "mid"   | 0.02  | 30           | Effect_MidBrush    | "MiddleBrush"    | medium brush
//   "small" | 0.01  | 20           | Effect_SmallBrush  | "SmallBrush"     | small brush
//   sponge  | kept  | 40           | Effect_Sponge      | "NoBrush"        | splash, then rubbing
//
// Picking a colour always puts the sponge down and brings a brush back (the one in use, else
// the one held before the workshop closed, else "mid"). Brush sounds stay silent from the start
// until the first delayed set-up has run, so the scene does not open with a clatter.
//
// The navigator hands the tool over when makeup closes (ActualBrush into BrushWhenSwipe) and
// starts DecalatedFx and DecalatedOpenPot when it opens again.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/color.h"

namespace gz {
class Animator;
class GameObject;
class Material;
class Paintable;
class ParticleSystem;
class SoundEventEmitter;
}  // namespace gz

namespace grimzel {

class GameManagerScript;
class MousePainter;

class ChooseBrush : public gz::Behaviour {
  GZ_COMPONENT(ChooseBrush)
  ChooseBrush() = default;
  ChooseBrush(const ChooseBrush&) = default;

  static constexpr const char* kNoBrush = "NoBrush";

  // ---- Fields, in declared order ----------------------------------------------------------
  gz::Ref<GameManagerScript> Sc_GameManager;
  gz::Ref<MousePainter> myMousePainter;  // at start: the painter on the main camera
  gz::Color Orange, Brown, Purple, Pink, Red, Green, Blue, Black, White, Yellow, Cyan;
  gz::Color PreviousColor;  // the colour last given to the brush
  gz::Ref<gz::Animator> LastAnimator;  // the open paint pot
  gz::Ref<gz::Animator> Animator_Sponge, Animator_Brushes;
  bool SpongeEnabled = false;
  std::string ActualBrush = "mid";        // the tool in the finger, or "NoBrush"
  std::string BrushWhenSwipe = kNoBrush;  // the brush to give back later
  gz::Ref<gz::GameObject> Effect_BigBrush, Effect_MidBrush, Effect_SmallBrush;
  gz::Ref<gz::GameObject> Effect_PaintExplosion;  // the splash over an opened pot
  gz::Ref<gz::ParticleSystem> Effect_BrushPaintExplosion;  // the splash of a brush change
  gz::Ref<gz::GameObject> Effect_Sponge;
  std::shared_ptr<gz::Material> Effect_Material;  // the brush effects' material, in the paint colour
  gz::Ref<gz::SoundEventEmitter> PaintingSound;   // switched between painting and erasing
  GZ_FIELDS(Sc_GameManager, myMousePainter, Orange, Brown, Purple, Pink, Red, Green, Blue, Black, White,
            Yellow, Cyan, PreviousColor, LastAnimator, Animator_Sponge, Animator_Brushes, SpongeEnabled,
            ActualBrush, BrushWhenSwipe, Effect_BigBrush, Effect_MidBrush, Effect_SmallBrush,
            Effect_PaintExplosion, Effect_BrushPaintExplosion, Effect_Sponge, PaintingSound)

  // ---- The pot buttons ----------------------------------------------------------------------
  void SetRedColor() { SetColor(Red); }
  void SetGreenColor() { SetColor(Green); }
  void SetBlueColor() { SetColor(Blue); }
  void SetBlackColor() { SetColor(Black); }
  void SetWhiteColor() { SetColor(White); }
  void SetYellowColor() { SetColor(Yellow); }
  void SetBrownColor() { SetColor(Brown); }
  void SetCyanColor() { SetColor(Cyan); }
  void SetOrangeColor() { SetColor(Orange); }
  void SetPurpleColor() { SetColor(Purple); }
  void SetPinkColor() { SetColor(Pink); }

  // ---- Tools --------------------------------------------------------------------------------
  void SetColor(gz::Color TargetColor);
  // A brush by name ("big", "mid", "small"), back in the last colour, sponge put down.
  void SetBrush(const std::string& Choosed);
  // Only the size; the colour and the sponge stay as they are.
  void OnlySetBruch(const std::string& Choosed);
  void SetSize(float Size);
  void SetEraser();  // the sponge
  void StopSponge();
  // Opens one pot (closing the one open before) and splashes over it.
  void OpenPot(gz::Ref<gz::Animator> PotAnimator);
  // Play the emitter when sound effects are on.
  void PlaySoundPot(gz::Ref<gz::SoundEventEmitter> HisEmitter);
  void StartPaintingSound(gz::Ref<gz::SoundEventEmitter> HisEmitter);

  // Half a second after makeup opens the tool held before comes back; the start runs it too.
  gz::Routine DecalatedFx();
  // Replays the open pot half a second after makeup reopens.
  gz::Routine DecalatedOpenPot();

  bool initialising() const { return Initialisation; }
  const std::vector<gz::Ref<gz::Paintable>>& paintCanvases() const { return _myPaintCanvas; }

  void Start() override;
  void RemapRefs(const gz::RefRemap& remap) override;

 private:
  void SetEraserFlag(int on);
  void ShowOnly(gz::Ref<gz::GameObject> effect);

  std::vector<gz::Ref<gz::Paintable>> _myPaintCanvas;
  bool Initialisation = false;
};

}  // namespace grimzel
