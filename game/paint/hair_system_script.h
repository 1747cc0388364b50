#pragma once
// HairSystemScript: the hair workshop's shampoo. A bottle covers the head with foam bubbles
// taken from a fixed pool, splashes its colour and, a quarter of a second later, dyes the hair
// through the hair renderer's material (so every hair style takes it). While a finger is held
// in the hair workshop the washing sphere "WashSphere" follows it and pops the bubbles it
// touches; the shower's own spheres do the same (BubbleScript reacts to both).
//
// Bubble life: Pooled (inactive, under the pool) -> Growing (under HeadParent, scale tween)
// -> Resting -> Popping (collider off, 1 s drift and fade) -> Pooled. DestroyBubbles puts every
// bubble back at once, whatever it is doing.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/color.h"
#include "engine/math/vec.h"
#include "engine/media/object_pool.h"

namespace gz {
class Animator;
class Collider;
class Material;
class ParticleSystem;
class Renderer;
class SoundEventEmitter;
class Transform;
}  // namespace gz

namespace grimzel {

class GameManagerScript;

class HairSystemScript : public gz::Behaviour {
  GZ_COMPONENT(HairSystemScript)
  HairSystemScript() = default;
  HairSystemScript(const HairSystemScript&) = default;

  // Bubbles per zone: a zone's local square from -0.5 to 0.5 carries this many.
  static constexpr int kBubblesPerZone = 13;
  // The colour names a bottle may give, in bottle colour order (List_C_Bottles).
  static constexpr std::array<const char*, 11> kColourNames = {
      "blond", "brown", "blue", "black", "bleached", "ginger",
      "pink",  "purple", "rainbow", "silver", "redBlack"};
  // The index of a colour name, or -1 for a name outside the table.
  static int ColourIndex(const std::string& color);

  // ---- Fields, in declared order ----------------------------------------------------------
  gz::Ref<GameManagerScript> Sc_Manager;
  std::vector<gz::Ref<gz::Transform>> Zones;  // foam zones on the head
  gz::Ref<gz::GameObject> HairObj;            // the hair mesh
  gz::Ref<gz::GameObject> BubleTemplate;      // the bubble template (kept inactive)
  gz::Ref<gz::GameObject> HeadParent;         // the bubbles hang under it while alive
  gz::Ref<gz::GameObject> WashSphere;         // at start: the object named "WashSphere"
  // Hair materials in colour order; not listed as fields (materials are not plain values).
  std::shared_ptr<gz::Material> BlondMat, BrownMat, BlueMat, BlackMat, BleachedMat, GingerMat,
      PinkMat, PurpleMat, RainbowMat, SilverMat, RedBlackMat;
  std::vector<gz::Color> List_C_Bottles;  // the splash colour per colour index
  gz::Color BubbleColor = gz::Color(1, 1, 1, 0.6f);
  gz::Ref<gz::GameObject> G_BottleFx;
  std::shared_ptr<gz::Material> M_BottleFx;
  gz::Ref<gz::ParticleSystem> Ps_BottleFx;
  gz::Ref<gz::Collider> WhashSphereCollider;
  std::string ActualColor;
  bool B_NeedShower = false;  // foam on the head that has not been washed off yet
  int I_InitialHeadChildren = 0;
  GZ_FIELDS(Sc_Manager, Zones, HairObj, BubleTemplate, HeadParent, WashSphere, List_C_Bottles,
            BubbleColor, G_BottleFx, Ps_BottleFx, WhashSphereCollider, ActualColor, B_NeedShower,
            I_InitialHeadChildren)

  gz::ObjectPool objectPool;  // "Buble": 13 x (zones + 1), made when the component wakes

  // ---- Operations -----------------------------------------------------------------------------
  void SpawnBubles(const std::string& color);  // the shampoo bottle button
  void AnimBottle(gz::Animator& BottleAnim);   // the bottle's own animation
  void PlayHairSound(gz::SoundEventEmitter& HisEventEmitter);
  void DestroyBubbles();
  void PlaceFX(const std::string& color);
  void SpawnBubble(gz::Vec3 rndPosWithin);
  gz::Routine AddBubles(std::string color);
  // The hair material of a colour index (null outside 0..10).
  std::shared_ptr<gz::Material> HairMaterial(int index) const;
  // The material the hair is drawn with now.
  std::shared_ptr<gz::Material> CurrentHairMaterial() const;
  // Whether a popping bubble may sound now: a shower bursts dozens at once, and as many pops in
  // one frame sound like one while they would fill every voice of the mixer.
  bool TakePopVoice();
  static constexpr int kPopVoicesPerFrame = 2;

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void MakePool();
  gz::Ref<gz::Renderer> HairRenderer;  // at start: HairObj's renderer
  float delaySpawn = 0.0f;
  long long popFrame_ = -1;
  int popsThisFrame_ = 0;
};

}  // namespace grimzel
