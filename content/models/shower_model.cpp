#include "content/models/shower_model.h"

#include <cmath>

#include "content/layers.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/scene.h"
#include "engine/image/image.h"
#include "engine/math/mathf.h"
#include "engine/math/quat.h"
#include "engine/media/particle_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace grimzel::models {

namespace {

std::shared_ptr<gz::Material> ParticleMaterial(const char* name, gz::ShaderKind kind, std::shared_ptr<gz::Texture2D> dot) {
  auto m = std::make_shared<gz::Material>(kind, name);
  m->SetColor("_TintColor", gz::Color::White());
  m->SetMainTexture(std::move(dot));
  return m;
}

}  // namespace

std::shared_ptr<gz::Texture2D> SoftDotTexture(int size, float hardness) {
  gz::Image img(size, size, gz::PixelFormat::RGBA8);
  const float r = size * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
      // Crisp discs keep a one-texel edge; soft ones fade from `hardness` of the radius out.
      const float edge = gz::Clamp01((1.0f - d) * r);
      const float fade = hardness >= 1.0f ? 1.0f : gz::Clamp01((1.0f - d) / (1.0f - hardness));
      img.SetPixel(x, y, gz::Color(1, 1, 1, edge * fade));
    }
  return std::make_shared<gz::Texture2D>(std::move(img), "Dot");
}

Water BuildShowerWater(gz::Scene& scene) {
  Water w;
  gz::GameObject& root = scene.CreateObject("ShowerWater");
  // Down and in towards the head until ShowerNozzle aims it at the hair.
  root.transform().SetRotation(gz::Quat::LookRotation(gz::Vec3{-0.85f, -0.15f, 0.5f}.Normalized()));
  w.root = &root;
  const auto water = ParticleMaterial("Water", gz::ShaderKind::TintedTransparent, SoftDotTexture(32, 0.3f));
  struct Fx {
    const char* name;
    int rate;
    gz::ParticleSystemDef def;
  };
  const Fx fxs[] = {
      // Straight and narrow, so it reaches the hair from across a landscape screen too; its
      // lifetime is fitted to the distance every frame, so it ends on the hair.
      {"WaterJet", 300,
       {.max_particles = 600, .play_on_awake = false, .start_lifetime = {0.7f, 0.9f}, .start_speed = {5.5f, 6.5f},
        .start_size = {0.13f, 0.22f}, .start_color = gz::Color(0.7f, 0.9f, 1.0f, 0.9f),
        .end_color_factor = gz::Color(1, 1, 1, 0.7f), .gravity_modifier = 0.0f, .rate_over_time = 0,
        .shape = {.angle = 2.5f, .radius = 0.12f}, .seed = 11}},
      // Run-off: short trickles from where the jet lands, gone before they reach the eyes.
      {"WaterDrops", 70,
       {.max_particles = 120, .play_on_awake = false, .start_lifetime = {0.35f, 0.55f}, .start_speed = {0.4f, 1.0f},
        .start_size = {0.1f, 0.17f}, .start_color = gz::Color(0.8f, 0.94f, 1.0f, 0.85f),
        .end_color_factor = gz::Color(1, 1, 1, 0.0f), .gravity_modifier = 0.5f, .rate_over_time = 0,
        .shape = {.angle = 40.0f, .radius = 0.3f}, .seed = 12}},
  };
  for (const Fx& fx : fxs) {
    // The first effect sits on the root, so the jet's forward is the root's; the drops hang under it.
    gz::GameObject& g = w.effects.empty() ? root : scene.CreateObject(fx.name, &root);
    auto& ps = g.AddComponent<gz::ParticleSystem>(fx.def);
    ps.SetSharedMaterial(water);
    w.effects.emplace_back(&ps);
    w.full_rates.push_back(fx.rate);
    if (&g != &root) w.runoff = &g;
  }
  w.wash_spawn = &scene.CreateObject("WashSpawn", &root);
  return w;
}

gz::GameObject* BuildWashSphereTemplate(gz::Scene& scene) {
  gz::GameObject& sphere = scene.CreateObject("ShowerSphere");
  sphere.SetLayer(layers::kBubbles);
  auto& body = sphere.AddComponent<gz::Rigidbody>();
  body.mass = 1.0f;
  body.useGravity = false;
  sphere.AddComponent<gz::SphereCollider>(1.0f).isTrigger = true;
  sphere.SetActive(false);
  return &sphere;
}

Splash BuildBottleSplash(gz::Scene& scene, gz::GameObject& canvas, const gz::Camera& ui_camera) {
  // The UI camera's twin, drawing only what sits over the canvas.
  gz::GameObject& eye = scene.CreateObject("OverUICamera");
  eye.transform().SetPosition(ui_camera.transform().position());
  eye.transform().SetRotation(ui_camera.transform().rotation());
  gz::CameraDef over = ui_camera;
  over.depth = ui_camera.depth + 0.5f;
  over.cullingMask = layers::kOverUIMask;
  over.clearFlags = gz::CameraClear::DepthOnly;
  eye.AddComponent<gz::Camera>(over);
  // In the canvas's world (the UI camera shows 10 units of height): drops a few bottle widths
  // across that shoot up and rain back.
  gz::GameObject& g = scene.CreateObject("BottleFx", &canvas);
  g.SetLayer(layers::kOverUI);
  g.transform().SetRotation(gz::Quat::LookRotation({0, 1, 0}, {0, 0, 1}));
  auto material = ParticleMaterial("BottleFx", gz::ShaderKind::TintedTransparent, SoftDotTexture(32, 0.75f));
  auto& ps = g.AddComponent<gz::ParticleSystem>(gz::ParticleSystemDef{
      .max_particles = 40, .duration = 1.0f, .looping = false, .play_on_awake = false,
      .start_lifetime = {0.5f, 0.9f}, .start_speed = {1.6f, 3.0f}, .start_size = {0.16f, 0.3f},
      .end_color_factor = gz::Color(1, 1, 1, 0.2f), .end_size_factor = 0.6f, .gravity_modifier = 0.5f,
      .rate_over_time = 0, .bursts = {{.time = 0, .count = 28}}, .shape = {.angle = 35, .radius = 0.08f}, .seed = 5});
  ps.SetSharedMaterial(material);
  return {.object = &g, .material = material, .particles = &ps};
}

gz::ParticleSystem* BuildCleanSparkle(gz::Scene& scene, gz::GameObject& head, float head_radius) {
  gz::GameObject& g = scene.CreateObject("StarCleaning", &head);
  g.transform().SetLocalPosition({0, head_radius * 0.9f, -head_radius * 0.3f});
  g.transform().SetLocalRotation(gz::Quat::LookRotation({0, 1, 0}, {0, 0, 1}));
  auto& ps = g.AddComponent<gz::ParticleSystem>(gz::ParticleSystemDef{
      .max_particles = 80, .duration = 1.2f, .looping = false, .play_on_awake = false,
      .start_lifetime = {0.8f, 1.4f}, .start_speed = {0.6f, 1.6f}, .start_size = {0.1f, 0.22f},
      .start_color = gz::Color::Hex(0xFFF3A0), .end_color_factor = gz::Color(1, 1, 1, 0),
      .gravity_modifier = 0.05f, .rate_over_time = 20, .bursts = {{.time = 0, .count = 30}},
      .shape = {.angle = 70, .radius = head_radius * 0.6f}, .seed = 9});
  ps.SetSharedMaterial(ParticleMaterial("Sparkle", gz::ShaderKind::Additive, SoftDotTexture(32, 0.2f)));
  return &ps;
}

}  // namespace grimzel::models
