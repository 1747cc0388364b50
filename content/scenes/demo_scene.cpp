#include "content/scenes/demo_scene.h"

#include "engine/camera/camera.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace grimzel {

void BuildDemoScene(gz::Scene& scene) {
  gz::GameObject& cam = scene.CreateObject("Main Camera");
  cam.tag = "MainCamera";
  cam.transform().SetPosition({0, 0, -6});
  cam.AddComponent<gz::Camera>(gz::CameraDef{.fieldOfView = 40});
  gz::GameObject& head = scene.CreateObject("Head");
  head.transform().SetPosition({0, 0.3f, 0});
}

}  // namespace grimzel
