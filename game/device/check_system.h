#pragma once
// CheckSystem: the device's capability picks the frame-rate target and the head's detail.
//
//   memory (MB)      | frame rate | head mesh
//   -----------------+------------+-----------------------------------------------
//   up to 1600       | 30         | light ("Low poly model apply because of memory")
//   1601 to 3600     | 30         | detailed
//   above 3600       | 60         | detailed
//
// Half a second after start, a head still detailed falls back to the light mesh if the
// frame-rate meter reads 20 or less; it never goes back. At wake it also tries, once, to write a
// small file into the data folder and move it into the gallery folder ("test.txt"), so a refused
// or missing gallery shows in the log as "Quit" before the child takes a picture.

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace gz {
class Mesh;
class SkinnedMeshRenderer;
class Text;
}  // namespace gz

namespace grimzel {

class ShowFPS;

class CheckSystem : public gz::Behaviour {
  GZ_COMPONENT(CheckSystem)
  CheckSystem() = default;
  CheckSystem(const CheckSystem&) = default;

  static constexpr int kHighPolyMemoryMB = 1600;  // above this, the detailed head
  static constexpr int kHighRateMemoryMB = 3600;  // above this, 60 frames a second
  static constexpr float kSlowRate = 20.0f;       // at or below this, the light head

  gz::Ref<ShowFPS> Sc_ShowFps;
  gz::Ref<gz::Text> test;  // shows the memory size
  gz::Ref<gz::SkinnedMeshRenderer> Bramko_mesh;
  std::shared_ptr<gz::Mesh> Low_poly;
  std::shared_ptr<gz::Mesh> High_poly;
  std::string HeadMesh;  // which head mesh is in use ("High_poly", "Low_poly"), for the dump
  GZ_FIELDS(Sc_ShowFps, test, Bramko_mesh, HeadMesh)

  // The capability check: frame rate, head mesh, storage probe.
  void CheckCapability();
  // The start-up storage probe; false (with "Quit" logged) when the gallery refused it.
  static bool ProbeStorage();
  // The meter's text as a rate; false for a text that is not a number, or is not-a-number.
  static bool ReadRate(const std::string& text, float& rate);

  void Awake() override;
  void Start() override;
  void RemapRefs(const gz::RefRemap& remap) override;

 private:
  gz::Routine DecalatedStart();
  void UseMesh(const std::shared_ptr<gz::Mesh>& mesh);
};

}  // namespace grimzel
