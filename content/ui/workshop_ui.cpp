#include "content/ui/workshop_ui.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "content/layers.h"
#include "content/ui/grimace_ui.h"
#include "content/ui/hair_ui.h"
#include "content/ui/makeup_ui.h"
#include "content/ui/options_panel.h"
#include "content/ui/ui_builder.h"
#include "content/ui/pose_ui.h"
#include "content/ui/screenshot_editor_ui.h"
#include "content/ui/rate_prompt_ui.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/image/image.h"
#include "engine/media/sprite.h"
#include "engine/media/texture_2d.h"
#include "engine/text/emoji_image.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/app/get_right_language_text.h"
#include "game/paint/hair_system_script.h"
#include "game/photo/background_script.h"
#include "game/sound/sound_manager.h"
#include "game/workshop/game_manager_script.h"
#include "game/workshop/menus_animations_manager.h"
#include "game/workshop/rate_us.h"

namespace grimzel {

namespace {

using gz::Color;
using gz::GameObject;
using gz::Vec2;

using namespace ui;

constexpr float kAnimationDistance = 900;

}  // namespace

void BuildWorkshopUi(gz::Scene& scene, const WorkshopUiDef& def) {
  GameManagerScript& manager = *def.manager;
  MenusAnimationsManager& nav = *def.navigator;

  // ---- UI camera and canvas.
  GameObject& ui_cam = scene.CreateObject("UICamera");
  ui_cam.transform().SetPosition({0, 0, -1000});
  auto& ui_camera = ui_cam.AddComponent<gz::Camera>(gz::CameraDef{.orthographic = true,
                                                                   .depth = 1,
                                                                   .cullingMask = layers::kUIMask,
                                                                   .clearFlags = gz::CameraClear::DepthOnly});
  GameObject& canvas = BuildCanvas(scene, "Canvas", {.worldCamera = &ui_camera, .planeDistance = 10});
  manager.UI = &canvas;
  manager.UICamera = &ui_camera;
  UiBuilder b(scene, canvas);

  // ---- The small components the workshop events reach.
  manager.Sc_HairSystem = &scene.CreateObject("HairSystem").AddComponent<HairSystemScript>();
  // The panels the screenshot editor hides and brings back.
  const std::pair<gz::Ref<GameObject>*, const char*> panels[] = {{&manager.MainMenuPanel, "MainMenuPanel"},
                                                                 {&manager.NewPosePanel, "NewPosePanel"},
                                                                 {&manager.HairPanel, "HairPanel"},
                                                                 {&manager.BackgroundPanel, "BackgroundPanel"}};
  for (const auto& [field, name] : panels) *field = &b.Element(canvas, name, {0.5f, 0.5f}, {0, 0}, {0, 0}).gameObject();

  // ---- Navigator's scene values.
  nav.Sc_GameManager = &manager;
  nav.ActualWorkshop = 0;  // the scene opens on makeup, manipulation off
  manager.canModify = false;
  nav.T_Background3D = def.backdrop;
  nav.List_F_Destinations = def.destinations;
  nav.AnimationTime = 0.5f;
  nav.AnimationDistance = kAnimationDistance;
  nav.ScreenPercentageNeeded = 0.2f;
  // The knobs rest near the top (0.87 of the height on the reference screen); let go below
  // 0.42, on the body, they act.
  nav.PullMaxHeight = 0.88f;
  nav.PullMinHeight = 0.42f;
  nav.PullMaxHeightBackground = 0.88f;
  nav.PullMinHeightBackground = 0.42f;

  // ---- Makeup (content/ui/makeup_ui.cpp), then the other workshops' tools.
  BuildMakeupUi(scene, b, manager, nav);

  // ---- Grimace: its tools and the face challenge.
  BuildGrimaceUi(scene, {.manager = &manager,
                         .navigator = &nav,
                         .canvas = &canvas,
                         .builder = &b,
                         .backdrop = def.backdrop,
                         .panel_x = -def.destinations.at(1)});

  // ---- Hair: the bottles below, the shower hanging on the right.
  BuildHairUi(scene, canvas, nav, manager);

  // ---- Arrows and markers.
  gz::Button& previous = b.RoundButton(canvas, "PreviousWorkshop", {0, 0}, {110, 330}, 150, kGlobal, U'\u2B05');
  gz::Button& next = b.RoundButton(canvas, "NextWorkshop", {1, 0}, {-110, 330}, 150, kGlobal, U'\u27A1');
  nav.PreviousWorkShopButton = &previous;
  nav.NextWorkShopButton = &next;
  {
    const gz::Ref<MenusAnimationsManager> n(&nav);
    previous.onClick.AddListener([n] { n->PreviousWorkshop(); });
    next.onClick.AddListener([n] { n->NextWorkshop(); });
  }
  gz::RectTransform& markers = b.Element(canvas, "ScreenMarkers", {0.5f, 0}, {0, 40}, {400, 60});
  nav.G_SMParent = &markers.gameObject();
  const Color kMarkerColours[] = {kMakeup, kGrimace, kHair, kPose};
  for (int i = 0; i < 4; ++i) {
    gz::UiImage& marker = b.Picture(b.Element(markers.gameObject(), "Marker" + std::to_string(i), {0.5f, 0.5f},
                                              {-150.0f + 100.0f * i, 0}, {56, 56}),
                                    Disc(), kMarkerColours[i], false);
    marker.transform().SetLocalScale(i == 0 ? gz::Vec3{1, 1, 1} : gz::Vec3{0.5f, 0.5f, 0.5f});
    nav.List_Im_ScreenMarkers.emplace_back(&marker);
  }
  nav.C_ActivatedSMColor = Color::White();
  nav.C_DesactivatedSMColor = Color(1, 1, 1, 0.55f);

  // ---- The top row: options and change character left, screenshot and reset right.
  gz::Button& options = b.RoundButton(canvas, "OptionsButton", {0, 1}, {100, -100}, kSmall, kGlobal, U'\u2699');
  gz::Button& change = b.RoundButton(canvas, "ChangeCharacterButton", {0, 1}, {265, -100}, kSmall, kGlobal,
                                     U'\U0001F465');
  manager.ChangeCharacterButton = &change.gameObject();
  // A button that leads nowhere would only puzzle a child: it shows once the selection exists.
  change.gameObject().SetActive(scene.world().sceneRegistry().Has("CharacterSelection"));
  gz::Button& reset = b.RoundButton(canvas, "ResetButton", {1, 1}, {-100, -100}, kSmall, kGlobal, U'\U0001F504');
  {
    const gz::Ref<GameManagerScript> m(&manager);
    const gz::Ref<MenusAnimationsManager> n(&nav);
    change.onClick.AddListener([m] { m->ChangeCharacter(); });
    reset.onClick.AddListener([m, n] {
      m->Reset();
      n->ResetAnimation();
    });
  }
  GameObject& options_panel = BuildOptionsPanel(canvas);
  {
    const gz::Ref<GameObject> p(&options_panel);
    options.onClick.AddListener([p] { p->SetActive(true); });
  }

  // ---- The rate prompt and its parental gate.
  BuildRatePrompt(scene, b, canvas, manager);

  // ---- The screenshot editor (content/ui/screenshot_editor_ui.cpp), hidden until a capture.
  BuildScreenshotEditorUi(scene, b, {.manager = &manager, .navigator = &nav, .canvas = &canvas});

  // ---- The pose workshop's photo controls, the camera rig and the backdrop's pictures. With the
  // backdrop at the pose destination its pose panel faces the camera at x = 0.
  BuildPoseUi(scene, b, {.manager = &manager,
                         .navigator = &nav,
                         .canvas = &canvas,
                         .backdrop = def.backdrop,
                         .pose_panel_x = -def.destinations.at(3)});
  RaiseScreenshotEditor(manager);
}

bool GoToWorkshop(gz::World& world, int workshop) {
  gz::Camera* camera = gz::Camera::main(world);
  MenusAnimationsManager* nav = camera ? camera->gameObject().GetComponent<MenusAnimationsManager>() : nullptr;
  if (!nav) return false;
  nav->GoToWorkShop(workshop);
  return true;
}

}  // namespace grimzel
