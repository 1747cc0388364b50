/*
 * Builds a paintable cartoon head with sky, bubbles, particles and a small UI, and holds the two
 * components that paint on it. DemoStartStroke paints once, in Start; DemoFingerPaint follows
 * touch 0 in each Update. Both stamp into the same Paintable on the head and look through the same
 * main camera, so the builder creates these first and wires the references afterwards. The other
 * balls are only decoration and have no collider. The UI has its own camera and layer, apart from
 * the 3D objects.
 */
#include "content/scenes/demo_scene.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/camera/camera.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/media/material.h"
#include "engine/media/mesh_renderer.h"
#include "engine/media/mesh_shapes.h"
#include "engine/media/particle_system.h"
#include "engine/media/sprite.h"
#include "engine/media/texture_2d.h"
#include "engine/paint/paintable.h"
#include "engine/paint/stroke_gap.h"
#include "engine/physics/mesh_collider.h"
#include "engine/text/emoji_image.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

namespace grimzel {

namespace {

// Both cameras' culling masks are made from this one number: the main camera leaves the layer out,
// the UI camera draws nothing else.
constexpr int kUiLayer = 5;
const gz::Color kSkin = gz::Color::Hex(0xFFCFA8);
const gz::Color kCoral = gz::Color::Hex(0xFF7A59);

// While the first finger is down it paints where it touches the head, and the finger's object
// (with its sparkles) stands under it.
class DemoFingerPaint : public gz::Component {
  // Sits on the finger's object rather than the head because it moves its own transform; the head
  // is reached through a reference.
  GZ_COMPONENT(DemoFingerPaint)
 public:
  gz::Ref<gz::Paintable> Head;
  gz::Ref<gz::Camera> Eye;
  gz::Ref<gz::ParticleSystem> Sparkles;

  void Update() override {
    // Null when no finger is there. A touch that ended or was cancelled can still be found, so its
    // phase is checked too: it moves the object one last time but paints nothing.
    const gz::Touch* touch = input().FindTouch(0);
    const bool down = touch && touch->phase != gz::TouchPhase::Ended && touch->phase != gz::TouchPhase::Cancelled;
    if (touch && std::isfinite(touch->position.x) && std::isfinite(touch->position.y)) {
      // In front of the head, so the sparkles are seen over it.
      transform().SetPosition(Eye->ScreenToWorldPoint({touch->position.x, touch->position.y, 3.5f}));
    }
    if (down) {
      // A fast finger skips pixels between frames: stamps every few pixels along the way keep
      // the stroke whole, as many as the part of the step on screen needs and no more.
      const gz::Vec2 from = painting_ ? last_ : touch->position;
      // A new stroke starts from the touch itself, so it is not joined to where the previous one
      // ended. Later frames start from the last position, which closes the gap the finger left
      // between frames.
      const gz::StrokeGap gap = gz::PlanStrokeGap(from, touch->position, {.area = Eye->pixelRect()});
      for (int i = 1; i <= gap.stamps; ++i)
        Head->StampAtScreenPoint(*Eye, gap.At(i), {.color = gz::Color::Hex(0x7B4DFF), .scale = 0.012f});
      last_ = touch->position;
    }
    // Runs without a touch as well, so a lifted finger ends the stroke even if its ending phase
    // was not seen.
    painting_ = down;
    // The IsPlaying checks make Play and Stop act on a change only, not on every frame of a drag.
    if (down && !Sparkles->IsPlaying()) Sparkles->Play();
    if (!down && Sparkles->IsPlaying()) Sparkles->Stop();
  }

 private:
  // Read only while painting_ is true, so what an earlier stroke left here does not matter.
  gz::Vec2 last_;
  bool painting_ = false;
};

// The stroke already on the face when the scene opens: a smile painted through the camera, as a
// finger would, and two rosy cheeks by texture coordinate.
class DemoStartStroke : public gz::Component {
  GZ_COMPONENT(DemoStartStroke)
 public:
  gz::Ref<gz::Paintable> Head;
  gz::Ref<gz::Camera> Eye;

  // The builder sets Head and Eye after adding the component, so the painting waits for Start.
  void Start() override {
    const gz::Vec3 centre = Head->transform().position();
    // The shared ball mesh has radius 1, so the head's scale is its radius, here 1.25. This holds
    // only while the head is scaled evenly, since x alone is read.
    const float radius = Head->transform().lossyScale().x;
    for (int i = 0; i <= 48; ++i) {
      // An arc across the lower face, on the sphere's surface.
      const float a = (-38.0f + 76.0f * static_cast<float>(i) / 48.0f) * gz::kDeg2Rad;
      // The angle below the middle bends the arc into a smile. At the centre a is 0, giving -24 -
      // 9 = -33 degrees; at the ends a is 38 degrees either way, the cosine is about 0 and b is
      // about -24 degrees. The corners therefore sit higher than the middle.
      const float b = (-24.0f - 9.0f * std::cos(a * 2.4f)) * gz::kDeg2Rad;
      // A vector of length 1 from the head's centre. Its z is negative because the camera stands
      // on the negative side and the face looks that way.
      const gz::Vec3 on_face{std::sin(a) * std::cos(b), std::sin(b), -std::cos(a) * std::cos(b)};
      Head->StampAtWorldPoint(*Eye, centre + on_face * radius, {.color = gz::Color::Hex(0xE8326B), .scale = 0.011f});
    }
    for (float u : {0.4f, 0.6f})
      Head->StampAtTextureCoord({u, 0.43f}, {.color = gz::Color::Hex(0xFF8FA3, 0.55f), .scale = 0.035f});
  }
};

// Each call makes a new material, so recolouring one part leaves the others as they are.
std::shared_ptr<gz::Material> Toon(gz::Color c, const char* name) {
  auto m = std::make_shared<gz::Material>(gz::ShaderKind::ToonLit, name);
  m->SetColor("_Color", c);
  return m;
}

// The balls share one mesh, built at the first call and kept until the program ends. With radius
// 1, the scale gives the half-width along each axis: {0.3, 0.42, 0.22} is a tall, flat ear.
// Changing the mesh itself would change every ball.
gz::GameObject& Ball(gz::Scene& scene, const char* name, gz::Vec3 at, gz::Vec3 scale,
                     std::shared_ptr<gz::Material> material) {
  static const std::shared_ptr<gz::Mesh> mesh = [] {
    auto m = gz::CreateSphereMesh({.radius = 1.0f, .segments = 48, .rings = 32});
    m->RecalculateBounds();
    return m;
  }();
  gz::GameObject& g = scene.CreateObject(name);
  g.transform().SetPosition(at);
  g.transform().SetLocalScale(scale);
  g.AddComponent<gz::MeshRenderer>(mesh, std::move(material));
  return g;
}

// A sky that warms towards the horizon, drawn on a quad far behind the head.
std::shared_ptr<gz::Texture2D> SkyPicture() {
  // Four pixels are wide enough because the colour changes only from row to row.
  gz::Image sky(4, 128, gz::PixelFormat::RGB8);
  const gz::Color top = gz::Color::Hex(0x8EC5FF), mid = gz::Color::Hex(0xC9E4FF), low = gz::Color::Hex(0xFFE3C7);
  for (int y = 0; y < sky.Height(); ++y) {
    const float t = static_cast<float>(y) / (sky.Height() - 1);
    // Row 0 takes the warm colour and the last row the deep blue. Both halves give the middle
    // colour at t = 0.5, so no seam shows where they meet. Row 95 of 128 has t of about 0.75, half
    // way from middle to top.
    const gz::Color c = t > 0.5f ? gz::Color::Lerp(mid, top, (t - 0.5f) * 2) : gz::Color::Lerp(low, mid, t * 2);
    for (int x = 0; x < sky.Width(); ++x) sky.SetPixel(x, y, c);
  }
  return std::make_shared<gz::Texture2D>(std::move(sky), "Sky");
}

// A white rounded rectangle for nine-slicing: the corners keep their curve at any panel size.
std::shared_ptr<gz::Sprite> RoundedPanelSprite(int radius) {
  // Two corner curves with a flat band of 4 pixels between them: radius 40 gives a size of 84,
  // with the band from 40 to 44.
  const int size = radius * 2 + 4;
  gz::Image img(size, size, gz::PixelFormat::RGBA8);
  const float lo = radius, hi = size - radius;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      // The distance beyond the flat band along this axis, 0 inside it. Only pixels in a corner
      // have both dx and dy above 0, so only corners are rounded.
      const float dx = px < lo ? lo - px : (px > hi ? px - hi : 0.0f);
      const float dy = py < lo ? lo - py : (py > hi ? py - hi : 0.0f);
      // Fades the curve's edge over one pixel. For radius 40, pixel (11, 11) is about 40.3 from
      // its corner's centre and gets 40.5 - 40.3, about 0.2. The outermost pixel of a straight
      // side is 39.5 away and stays fully opaque.
      const float coverage = std::clamp(radius + 0.5f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      img.SetPixel(x, y, gz::Color(1, 1, 1, coverage));
    }
  auto tex = std::make_shared<gz::Texture2D>(std::move(img), "RoundedPanel");
  return gz::Sprite::Create(tex, {.name = "RoundedPanel"});
}

// Both anchors are the same point, so the size is the element's own size and does not stretch with
// the parent. The position is measured from that point: {0.5, 0} is the middle of the parent's
// bottom edge.
gz::RectTransform& UiElement(gz::Scene& scene, gz::GameObject& parent, const char* name, gz::Vec2 anchor,
                             gz::Vec2 position, gz::Vec2 size) {
  gz::GameObject& g = scene.CreateObject(name, &parent);
  // Set for each element, since the main camera would draw anything left off this layer.
  g.SetLayer(kUiLayer);
  auto& rt = g.AddComponent<gz::RectTransform>();
  rt.SetAnchors(anchor, anchor);
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(position);
  return rt;
}

void BuildUi(gz::Scene& scene) {
  gz::GameObject& cam_object = scene.CreateObject("UICamera");
  cam_object.transform().SetPosition({0, 0, -100});
  // Draws after the main camera and clears depth only, so the 3D picture stays behind the UI.
  gz::Camera& ui_camera = cam_object.AddComponent<gz::Camera>(gz::CameraDef{
      .orthographic = true, .depth = 1, .cullingMask = gz::LayerBit(kUiLayer), .clearFlags = gz::CameraClear::DepthOnly});

  gz::GameObject& canvas_object = scene.CreateObject("Canvas");
  canvas_object.SetLayer(kUiLayer);
  canvas_object.AddComponent<gz::RectTransform>();
  canvas_object.AddComponent<gz::Canvas>(gz::CanvasDef{.worldCamera = &ui_camera, .planeDistance = 10});

  const auto panel = RoundedPanelSprite(40);
  auto sliced = [&](gz::GameObject& g, gz::Color c) -> gz::UiImage& {
    auto& img = g.AddComponent<gz::UiImage>(panel);
    img.type = gz::ImageType::Sliced;
    // The border must be larger than the radius of 40 given to the sprite, so that the whole curve
    // lies in the corners that are not stretched. At 42 the slices meet inside the flat band.
    // Change the two numbers together.
    img.sliceBorder = {42, 42, 42, 42};
    img.pixelsPerUnitMultiplier = 0.6f;
    img.color = c;
    return img;
  };

  // The button: a soft shadow, the coral panel, the icon and the label.
  gz::RectTransform& shadow = UiElement(scene, canvas_object, "ButtonShadow", {0.5f, 0}, {0, 196}, {640, 200});
  sliced(shadow.gameObject(), gz::Color(0.16f, 0.12f, 0.35f, 0.22f)).raycastTarget = false;
  gz::RectTransform& button = UiElement(scene, canvas_object, "PaintButton", {0.5f, 0}, {0, 210}, {640, 200});
  // Keeps its raycast target, unlike the icon and label on top, so a press anywhere on the button
  // lands on this panel.
  sliced(button.gameObject(), kCoral);
  button.gameObject().AddComponent<gz::Button>();

  gz::RectTransform& icon = UiElement(scene, button.gameObject(), "Icon", {0, 0.5f}, {110, 0}, {140, 140});
  auto emoji = std::make_shared<gz::Texture2D>(gz::RenderEmojiImage(U'\U0001F3A8', 128), "PaletteEmoji");
  icon.gameObject().AddComponent<gz::UiImage>(gz::Sprite::Create(emoji)).raycastTarget = false;

  gz::RectTransform& label = UiElement(scene, button.gameObject(), "Label", {0.5f, 0.5f}, {60, 0}, {420, 160});
  // The literal is split because a hex escape takes every hex digit that follows: joined up, the
  // "a" of "ais" would be read as part of \xA7.
  auto& text = label.gameObject().AddComponent<gz::Text>("Fran\xC3\xA7" "ais");
  text.fontSize = 92;
  text.fontStyle = gz::FontStyle::Bold;
  text.alignment = gz::TextAnchor::MiddleCenter;
  text.color = gz::Color::White();
  text.raycastTarget = false;

  gz::RectTransform& title = UiElement(scene, canvas_object, "Title", {0.5f, 1}, {0, -190}, {1000, 200});
  auto& title_text = title.gameObject().AddComponent<gz::Text>("Grimzel \xE2\x9C\xA8");
  title_text.fontSize = 130;
  title_text.fontStyle = gz::FontStyle::Bold;
  title_text.alignment = gz::TextAnchor::MiddleCenter;
  title_text.color = gz::Color::Hex(0x3A2C7A);
  title_text.raycastTarget = false;
}

}  // namespace

void BuildDemoScene(gz::Scene& scene) {
  gz::GameObject& cam = scene.CreateObject("Main Camera");
  cam.tag = gz::Camera::kMainCameraTag;
  cam.transform().SetPosition({0, 0.35f, -8.0f});
  // The clear colour equals the sky picture's middle colour, so a gap beside the sky quad would
  // hardly show.
  gz::Camera& eye = cam.AddComponent<gz::Camera>(gz::CameraDef{
      .fieldOfView = 40, .cullingMask = gz::kAllLayers & ~gz::LayerBit(kUiLayer),
      .backgroundColor = gz::Color::Hex(0xC9E4FF)});

  gz::GameObject& sky = scene.CreateObject("Sky");
  sky.transform().SetPosition({0, 0, 12});
  auto sky_material = std::make_shared<gz::Material>(gz::ShaderKind::Unlit, "Sky");
  sky_material->SetMainTexture(SkyPicture());
  sky.AddComponent<gz::MeshRenderer>(gz::CreateQuadMesh({.size = {30, 40}}), sky_material).sharedMesh()->RecalculateBounds();

  // The head: its face is a paint canvas the colour of skin; the material leaves it untinted.
  gz::GameObject& head = Ball(scene, "Head", {0, 0, 0}, {1.25f, 1.25f, 1.25f}, Toon(gz::Color::White(), "Skin"));
  // Uses the very mesh that is drawn, so the collider's surface matches the visible head.
  head.AddComponent<gz::MeshCollider>(head.GetComponent<gz::MeshRenderer>()->sharedMesh());
  gz::Paintable& paint = head.AddComponent<gz::Paintable>(gz::PaintableDef{.width = 1024, .height = 512, .fill = kSkin});
  Ball(scene, "EarLeft", {-1.2f, 0.05f, 0.1f}, {0.3f, 0.42f, 0.22f}, Toon(kSkin, "Ear"));
  Ball(scene, "EarRight", {1.2f, 0.05f, 0.1f}, {0.3f, 0.42f, 0.22f}, Toon(kSkin, "Ear"));
  Ball(scene, "Nose", {0, -0.05f, -1.22f}, {0.2f, 0.17f, 0.17f}, Toon(gz::Color::Hex(0xF5A98A), "Nose"));
  for (float side : {-1.0f, 1.0f}) {
    const char* eye_name = side < 0 ? "EyeLeft" : "EyeRight";
    // White, pupil and shine each reach a little further forward, to z of about -1.25, -1.30 and
    // -1.32, so each shows in front of the one before. Moving one back by a few hundredths would
    // sink it into its neighbour.
    Ball(scene, eye_name, {0.42f * side, 0.36f, -1.0f}, {0.3f, 0.34f, 0.25f}, Toon(gz::Color::White(), "EyeWhite"));
    auto pupil = std::make_shared<gz::Material>(gz::ShaderKind::Unlit, "Pupil");
    pupil->SetColor("_Color", gz::Color::Hex(0x2B2150));
    // The 0.03 is added after the side is applied, so both pupils shift the same way and the eyes
    // look in one direction: x is -0.39 and 0.45.
    Ball(scene, side < 0 ? "PupilLeft" : "PupilRight", {0.42f * side + 0.03f, 0.33f, -1.22f}, {0.13f, 0.15f, 0.08f},
         pupil);
    auto shine = std::make_shared<gz::Material>(gz::ShaderKind::Unlit, "Shine");
    Ball(scene, "Shine", {0.42f * side - 0.01f, 0.39f, -1.3f}, {0.04f, 0.045f, 0.02f}, shine);
  }
  // A tuft of hair in three colours.
  Ball(scene, "Tuft1", {-0.3f, 1.2f, -0.2f}, {0.3f, 0.3f, 0.3f}, Toon(gz::Color::Hex(0x9B6BFF), "Hair"));
  Ball(scene, "Tuft2", {0.05f, 1.33f, -0.15f}, {0.34f, 0.34f, 0.34f}, Toon(gz::Color::Hex(0xFF6FB5), "Hair"));
  Ball(scene, "Tuft3", {0.38f, 1.18f, -0.2f}, {0.28f, 0.28f, 0.28f}, Toon(gz::Color::Hex(0xFFC23D), "Hair"));

  // Bubbles: tinted transparent, each with an additive glint.
  auto bubble = std::make_shared<gz::Material>(gz::ShaderKind::TintedTransparent, "Bubble");
  bubble->SetColor("_TintColor", gz::Color(0.55f, 0.82f, 1.0f, 0.38f));
  auto glint = std::make_shared<gz::Material>(gz::ShaderKind::Additive, "Glint");
  glint->SetColor("_TintColor", gz::Color(1, 1, 1, 0.7f));
  const struct {
    const char* name;
    gz::Vec3 at;
    float r;
  } bubbles[] = {{"Bubble", {0.9f, 1.5f, -1.3f}, 0.42f}, {"BubbleSmall", {-1.12f, 1.6f, -0.9f}, 0.26f},
                 {"BubbleTiny", {1.12f, -0.95f, -1.4f}, 0.17f}};
  for (const auto& b : bubbles) {
    Ball(scene, b.name, b.at, {b.r, b.r, b.r}, bubble);
    // Offset and size are multiplied by the radius, so the glint sits at the same spot on a bubble
    // of any size. The offset is about 0.95 of the radius long, which lets the glint bulge out
    // through the surface towards the camera.
    Ball(scene, "Glint", b.at + gz::Vec3(-0.35f, 0.38f, -0.8f) * b.r, gz::Vec3(0.2f, 0.14f, 0.1f) * b.r, glint);
  }

  // A twinkle round the big bubble, there from the first frame.
  gz::GameObject& twinkle = scene.CreateObject("Twinkle");
  twinkle.transform().SetPosition({0.9f, 1.5f, -1.9f});
  twinkle.transform().SetEulerAngles({-90, 0, 0});
  // The burst at time 0 fills the first frame, before the steady rate has produced much. At 8 a
  // second and at most 2 seconds of life, about 16 particles plus the burst's 10 are alive, well
  // under the limit of 64.
  auto& twinkles = twinkle.AddComponent<gz::ParticleSystem>(gz::ParticleSystemDef{
      .max_particles = 64, .start_lifetime = {1.2f, 2.0f}, .start_speed = {0.05f, 0.25f},
      .start_size = {0.03f, 0.07f}, .start_color = gz::Color::Hex(0xFFF6C8), .end_color_factor = gz::Color(1, 1, 1, 0),
      .rate_over_time = 8, .bursts = {{.time = 0, .count = 10}}, .shape = {.angle = 80, .radius = 0.6f}, .seed = 3});

  // The finger's sparkles.
  gz::GameObject& finger = scene.CreateObject("Finger");
  finger.transform().SetPosition({0, -3, -2});
  // Does not play by itself: DemoFingerPaint starts and stops it with the touch. At 60 a second
  // for up to 0.8 seconds, about 48 are alive at once, so the limit of 200 is not reached.
  auto& sparkles = finger.AddComponent<gz::ParticleSystem>(gz::ParticleSystemDef{
      .max_particles = 200, .play_on_awake = false, .start_lifetime = {0.4f, 0.8f}, .start_speed = {0.4f, 1.2f},
      .start_size = {0.05f, 0.12f}, .start_color = gz::Color::Hex(0xFFF3A0), .end_color_factor = gz::Color(1, 1, 1, 0),
      .rate_over_time = 60, .shape = {.angle = 60, .radius = 0.05f}, .seed = 7});
  auto sparkle_material = std::make_shared<gz::Material>(gz::ShaderKind::Additive, "Sparkle");
  sparkle_material->SetColor("_TintColor", gz::Color::White());
  sparkles.SetSharedMaterial(sparkle_material);
  // Both particle systems use this one material, so tinting it changes the twinkle as well as the
  // finger's sparkles.
  twinkles.SetSharedMaterial(sparkle_material);

  auto& finger_paint = finger.AddComponent<DemoFingerPaint>();
  finger_paint.Head = &paint;
  finger_paint.Eye = &eye;
  finger_paint.Sparkles = &sparkles;
  // Goes on the head and uses the same Paintable as the finger, so the opening smile and later
  // strokes share one canvas.
  auto& stroke = head.AddComponent<DemoStartStroke>();
  stroke.Head = &paint;
  stroke.Eye = &eye;

  BuildUi(scene);
}

}  // namespace grimzel
