/*
 * Builds the controls of the grimace workshop on a canvas and wires their clicks. Rects, animators
 * and buttons go to the navigator, while the target picture and the two score texts go to the game
 * manager. The four face buttons share one listener that starts a challenge on the manager, and
 * the tick asks the manager for a score. An optional 3D die on the backdrop presses the first face
 * button, so it needs no challenge code of its own.
 */
#include "content/ui/grimace_ui.h"

#include <algorithm>
#include <memory>
#include <string>

#include "content/models/materials.h"
#include "content/ui/ui_builder.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/image/image.h"
#include "engine/media/texture_2d.h"
#include "engine/media/mesh_renderer.h"
#include "engine/media/mesh_shapes.h"
#include "engine/physics/box_collider.h"
#include "engine/text/emoji_image.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/sound/sound_manager.h"
#include "game/workshop/game_manager_script.h"
#include "game/workshop/menus_animations_manager.h"
#include "game/workshop/physical_collider_to_button.h"

namespace grimzel {

namespace {

using gz::Color;
using gz::GameObject;
using gz::Vec2;
using namespace ui;

// The die's faces: the dice emoji on the grimace yellow, so the box reads as a die to roll.
std::shared_ptr<gz::Texture2D> DieTexture() {
  constexpr int kSize = 128;
  const gz::Image emoji = gz::RenderEmojiImage(U'\U0001F3B2', kSize);
  // The face starts as solid yellow, and the loops stop at the smaller of the two sizes. An emoji
  // picture smaller than 128 pixels therefore leaves yellow around it, and a larger one is
  // cropped.
  gz::Image face(kSize, kSize, gz::PixelFormat::RGBA8, kGrimace);
  for (int y = 0; y < std::min(kSize, emoji.Height()); ++y)
    for (int x = 0; x < std::min(kSize, emoji.Width()); ++x) {
      const Color e = emoji.GetPixel(x, y);
      // The emoji is blended over the yellow by its own alpha: 0 keeps the yellow, 1 gives the
      // emoji's colour and 0.5 lands halfway. The result's alpha is fixed at 1, so the box has no
      // see-through parts.
      face.SetPixel(x, y, Color(kGrimace.r + (e.r - kGrimace.r) * e.a, kGrimace.g + (e.g - kGrimace.g) * e.a,
                                kGrimace.b + (e.b - kGrimace.b) * e.a, 1.0f));
    }
  return std::make_shared<gz::Texture2D>(std::move(face), "ChallengeDie");
}

}  // namespace

void BuildGrimaceUi(gz::Scene& scene, const GrimaceUiDef& def) {
  // The manager, navigator, canvas and builder are used without a check, so the caller must set
  // all four. Only the backdrop may stay null, and then no die is made.
  GameManagerScript& manager = *def.manager;
  MenusAnimationsManager& nav = *def.navigator;
  GameObject& canvas = *def.canvas;
  UiBuilder& b = *def.builder;
  // Makes a round tool button with its animator and writes both the rect and the animator into the
  // navigator fields passed in. The button itself is returned so that its listener can be added
  // further down.
  auto tool = [&](gz::Ref<gz::RectTransform>& rect, gz::Ref<gz::Animator>& animator, const char* name, Vec2 anchor,
                  Vec2 at, char32_t icon) -> gz::Button& {
    gz::Button& button = b.RoundButton(canvas, name, anchor, at, kButton, kGrimace, icon);
    rect = gz::RectTransform::Of(button.gameObject());
    animator = &b.Animate(button.gameObject(), ToolController());
    return button;
  };

  // ---- Erase-all and help up top, the random-face cord.
  gz::Button& erase = tool(nav.RT_Grimace_EraseAll, nav.Animator_Grimace_EraseAll, "GrimaceEraseAll", {0, 1},
                           {130, -330}, U'\U0001F610');
  gz::Button& help = tool(nav.RT_Grimace_Help, nav.Animator_Grimace_Help, "GrimaceHelp", {1, 1}, {-130, -330},
                          U'\u2753');
  const UiBuilder::Pull face_pull = b.PullHandle("GrimaceRandom", {1, 1}, {-320, -250}, kGrimace, U'\U0001F3B2');
  nav.RT_Grimace_Random = face_pull.rect;
  nav.PullReference = face_pull.grab;
  // Both navigator fields refer to the cord's one animator, so a trigger set through either plays
  // on the same object.
  nav.RandomGrimaceAnimator = face_pull.animator;
  nav.Animator_Grimace_Random = face_pull.animator;

  // ---- The challenge card: the target picture, the check, the result.
  gz::RectTransform& card = b.Tray("ChallengePanel", {0, 1}, {175, -650}, {300, 520});
  // The card is built hidden, and its children can still be added while it is inactive. It comes
  // up through show_card, called by a face button or by help.
  card.gameObject().SetActive(false);
  // Until the first target, a thinking face: the card waits for a face button.
  gz::UiImage& model = b.Picture(b.Element(card.gameObject(), "Model", {0.5f, 0.5f}, {0, 60}, {260, 360}),
                                 Emoji(U'\U0001F914'), Color::White(), false);
  model.preserveAspect = true;
  manager.Model = &model;
  gz::Button& check = b.RoundButton(card.gameObject(), "CheckButton", {0.5f, 0.5f}, {-60, -185}, 120, kGrimace,
                                    U'\u2705');
  gz::Button& close = b.RoundButton(card.gameObject(), "CloseHelpButton", {0.5f, 0.5f}, {80, -185}, 100,
                                    kGrimace, U'\u2716');
  nav.Bu_CloseHelpButton = &close;
  // The result shares the centre of the target picture, (0, 60), and so lies over it. That is why
  // it starts hidden and is hidden again whenever a new challenge begins.
  gz::RectTransform& result = b.Element(card.gameObject(), "ChallengeResult", {0.5f, 0.5f}, {0, 60}, {280, 220});
  b.Picture(result, Disc(), Color::White(), true);
  result.gameObject().SetActive(false);
  manager.percent_text = &b.Label(result.gameObject(), "Percent", {0, 40}, {270, 100}, 76);
  b.Picture(b.Element(result.gameObject(), "Gem", {0.5f, 0.5f}, {-90, -50}, {70, 70}), Emoji(U'\U0001F48E'),
            Color::White(), false)
      .preserveAspect = true;
  manager.ScoreGems_text = &b.Label(result.gameObject(), "ScoreGems", {40, -50}, {200, 80}, 60);

  // ---- The four face buttons: each sets a new target face.
  gz::RectTransform& faces = b.Tray("GrimaceFaces", {0.5f, 0}, {0, 170}, {820, 220});
  nav.RT_Grimace_Faces = &faces;
  const char32_t kMouths[] = {U'\U0001F62E', U'\U0001F600', U'\U0001F62C', U'\U0001F974'};
  // The listeners outlive this call, so they capture these Refs by value and hold no reference to
  // a local variable.
  const gz::Ref<GameManagerScript> m(&manager);
  const gz::Ref<GameObject> card_ref(&card.gameObject()), result_ref(&result.gameObject()),
      close_ref(&close.gameObject());
  // The cross shows and hides with the card: the navigator reads it to know the card is up.
  const auto show_card = [card_ref, close_ref](bool shown) {
    card_ref->SetActive(shown);
    close_ref->SetActive(shown);
  };
  auto start_challenge = [m, result_ref, show_card] {
    if (SoundManager::instance) SoundManager::instance->BasicButtonPlay();
    // The old score goes away first, because it would cover the new target. The card is up before
    // NewChallenge runs.
    result_ref->SetActive(false);
    show_card(true);
    m->NewChallenge();
  };
  gz::Button* first_face = nullptr;
  for (int i = 0; i < 4; ++i) {
    // The spacing of 170 puts the four buttons at x = -255, -85, 85 and 255, which centres the row
    // on the tray.
    gz::Button& face = b.RoundButton(faces.gameObject(), "Mouth" + std::to_string(i + 1), {0.5f, 0.5f},
                                     {-255.0f + 170.0f * i, 0}, 150, kGrimace, kMouths[i]);
    face.onClick.AddListener(start_challenge);
    // The first button is kept for the die, which is wired to it at the end of the function.
    if (!first_face) first_face = &face;
  }
  help.onClick.AddListener([show_card] { show_card(true); });
  check.onClick.AddListener([m, result_ref] {
    // The score is worked out before the result panel is switched on. A further press scores the
    // face again and leaves the panel up.
    m->CheckMatch();
    result_ref->SetActive(true);
  });
  close.onClick.AddListener([show_card] { show_card(false); });
  erase.onClick.AddListener([m] { m->Reset(); });

  // ---- A die on the grimace panel of the backdrop: a 3D object that acts as a face button.
  if (def.backdrop) {
    // The die is a child of the backdrop, so its position is in the backdrop's space: 2.35 to the
    // left of the panel's centre, wherever panel_x puts that.
    GameObject& die = scene.CreateObject("ChallengeDie", &def.backdrop->gameObject());
    die.transform().SetLocalPosition({def.panel_x - 2.35f, -1.75f, -2.5f});
    die.transform().SetLocalEulerAngles({20, 35, 10});
    die.AddComponent<gz::MeshRenderer>(gz::CreateBoxMesh({.size = {0.9f, 0.9f, 0.9f}}),
                                       models::Toon("ChallengeDie", Color::White(), DieTexture()));
    // The collider has the same 0.9 sides as the mesh, so the touchable volume matches the visible
    // box. Change the two sizes together.
    die.AddComponent<gz::BoxCollider>(gz::Vec3{0.9f, 0.9f, 0.9f});
    die.AddComponent<PhysicalColliderToButton>().ButtonToInvoke = first_face;
  }
}

}  // namespace grimzel
