#pragma once
// The rate prompt and the device's own overlays, as content:
//
//   RatePanel     the question ("GS013"), five big stars, "No thanks" ("GS014"); hidden
//   ParentalGate  before the store page: a grown-up holds the lock for three seconds; hidden
//   FrameRate     the draggable frame-rate window, below the top row of buttons
//   SystemCheck   the memory rule and the frame-rate fallback for the head, the fixed 30 frames
//                 a second, the memory size (a hidden debug label) and the hidden debug text
//   SocialShare   the social stand-in's start-up, once per run

#include <memory>

namespace gz {
class GameObject;
class Mesh;
class Scene;
class SkinnedMeshRenderer;
}  // namespace gz

namespace grimzel {

class GameManagerScript;
namespace ui {
class UiBuilder;
}

// Builds the prompt and its gate on the canvas; the manager's Sc_RateUs is the prompt.
void BuildRatePrompt(gz::Scene& scene, ui::UiBuilder& builder, gz::GameObject& canvas, GameManagerScript& manager);

struct DeviceCheckDef {
  GameManagerScript* manager = nullptr;
  gz::GameObject* canvas = nullptr;
  gz::SkinnedMeshRenderer* head = nullptr;  // whose mesh the check switches
  std::shared_ptr<gz::Mesh> high_poly;
  std::shared_ptr<gz::Mesh> low_poly;
};

// The frame-rate window, the capability check and the social start-up.
void BuildDeviceCheck(gz::Scene& scene, const DeviceCheckDef& def);

}  // namespace grimzel
