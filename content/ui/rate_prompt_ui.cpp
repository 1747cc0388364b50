/*
 * Builds the hidden rating prompt with its hold-to-pass gate, and the objects that check and show
 * how the device performs. The builders only create objects, hand their references to the scripts
 * and connect the buttons; what a click or a hold then does is decided in RateUs. Prompt and gate
 * share one RateUs, which receives both trays and the progress fill, and the manager receives
 * RateUs in turn. The device part works the same way: CheckSystem is given the frame-rate window,
 * the memory label, the head and its two meshes.
 */
#include "content/ui/rate_prompt_ui.h"

#include <string>

#include "content/layers.h"
#include "content/ui/ui_builder.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/media/mesh.h"
#include "engine/media/skinned_mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/app/debug_script.h"
#include "game/app/get_right_language_text.h"
#include "game/device/check_system.h"
#include "game/device/mobile_permonance.h"
#include "game/device/show_fps.h"
#include "game/sound/sound_manager.h"
#include "game/workshop/game_manager_script.h"
#include "game/workshop/rate_us.h"
#include "game/workshop/social_share.h"

namespace grimzel {

namespace {

using gz::Color;
using gz::GameObject;
using gz::Vec2;
using namespace ui;

const Color kStar = Color::Hex(0xFFC93C);
const Color kDecline = Color::Hex(0xB9A2FF);

// A text from the localisation table, filled in the current language when it starts.
gz::Text& LocalText(UiBuilder& b, GameObject& parent, const std::string& name, const char* key, Vec2 at, Vec2 size,
                    int font_size) {
  // The key goes in twice: as the visible text, which stands until the translation replaces it,
  // and as TextID for the lookup. The label is returned so that a caller can still change its
  // look, as the decline's white and the hint's wrapping do.
  gz::Text& text = b.Label(parent, name, at, size, font_size);
  text.text = key;
  auto& local = text.gameObject().AddComponent<GetRightLanguageText>();
  local.ThisText = &text;
  local.TextID = key;
  return text;
}

}  // namespace

void BuildRatePrompt(gz::Scene& scene, UiBuilder& b, GameObject& canvas, GameManagerScript& manager) {
  auto& rate = scene.CreateObject("RateUs").AddComponent<RateUs>();
  manager.Sc_RateUs = &rate;
  // The listeners outlive this call, so each of them copies this Ref and captures nothing by
  // reference from the function's stack.
  const gz::Ref<RateUs> r(&rate);

  // ---- The prompt: the question, five stars, the decline.
  gz::RectTransform& panel = b.Tray("RatePanel", {0.5f, 0.5f}, {0, 0}, {960, 640});
  // Both trays are built switched off; RateUs receives them as Panel and Gate.
  panel.gameObject().SetActive(false);
  rate.Panel = &panel.gameObject();
  LocalText(b, panel.gameObject(), "Question", "GS013", {0, 200}, {880, 140}, 72);
  // The stars count from 1, and each listener copies its own number for StarClicked. The centres
  // run -360, -180, 0, 180, 360, so the row stays centred on the 960 wide tray; a sixth star would
  // need a new start and step.
  for (int star = 1; star <= 5; ++star) {
    gz::Button& button = b.RoundButton(panel.gameObject(), "Star" + std::to_string(star), {0.5f, 0.5f},
                                       {-360.0f + 180.0f * static_cast<float>(star - 1), 20}, 170, kStar, U'\u2B50');
    button.onClick.AddListener([r, star] {
      // Without a sound manager the click is silent but still counts.
      if (SoundManager::instance) SoundManager::instance->BasicButtonPlay();
      r->StarClicked(star);
    });
  }
  gz::RectTransform& decline = b.Element(panel.gameObject(), "Decline", {0.5f, 0.5f}, {0, -200}, {520, 130});
  b.Picture(decline, Disc(), kDecline, true);
  LocalText(b, decline.gameObject(), "Label", "GS014", {0, 0}, {500, 120}, 60).color = Color::White();
  decline.gameObject().AddComponent<gz::Button>().onClick.AddListener([r] {
    if (SoundManager::instance) SoundManager::instance->BasicButtonPlay();
    r->Close();
  });

  // ---- The parental gate: hold the lock, watch the bar fill, the store page opens.
  gz::RectTransform& gate = b.Tray("ParentalGate", {0.5f, 0.5f}, {0, 0}, {960, 760});
  gate.gameObject().SetActive(false);
  rate.Gate = &gate.gameObject();
  LocalText(b, gate.gameObject(), "Title", "PG001", {0, 270}, {880, 110}, 68);
  LocalText(b, gate.gameObject(), "Hint", "PG002", {0, 150}, {880, 130}, 44).wrap = true;
  gz::Button& lock = b.RoundButton(gate.gameObject(), "GateHold", {0.5f, 0.5f}, {0, -50}, 220, kStar, U'\U0001F512');
  auto& hold = lock.gameObject().AddComponent<gz::EventTrigger>();
  // Leaving the button ends the hold just as lifting the finger does, so a hold cannot go on with
  // the finger elsewhere. GateHoldEnd can therefore come twice for one press, or with no press at
  // all when a pointer merely passes over the lock, and must put up with both.
  hold.AddListener(gz::EventTriggerType::PointerDown, [r] { r->GateHoldBegin(); });
  hold.AddListener(gz::EventTriggerType::PointerUp, [r] { r->GateHoldEnd(); });
  hold.AddListener(gz::EventTriggerType::PointerExit, [r] { r->GateHoldEnd(); });
  gz::RectTransform& bar = b.Element(gate.gameObject(), "GateBar", {0.5f, 0.5f}, {0, -220}, {600, 40});
  b.Picture(bar, nullptr, Color(0.35f, 0.25f, 0.18f, 0.25f), false);
  // Anchor and pivot both sit at the left middle, so the fill keeps its left edge on the bar's and
  // changes length only towards the right. It is built at the bar's full 600 by 40, the size that
  // means complete.
  gz::RectTransform& fill = b.Element(bar.gameObject(), "Fill", {0.0f, 0.5f}, {0, 0}, {600, 40});
  fill.SetPivot({0.0f, 0.5f});
  b.Picture(fill, nullptr, Color::Hex(0x3DDC84), false);
  rate.GateProgress = &fill;
  gz::Button& close = b.RoundButton(gate.gameObject(), "GateClose", {1, 1}, {-80, -80}, 110, kDecline, U'\u2716');
  close.onClick.AddListener([r] { r->CloseGate(); });
}

// The canvas must be set, as it is used unchecked. The manager may be null; then only the
// hand-over of CheckSystem is skipped.
void BuildDeviceCheck(gz::Scene& scene, const DeviceCheckDef& def) {
  // In the top row between the character button and the cord, clear of every control.
  auto& fps = scene.CreateObject("FrameRate").AddComponent<ShowFPS>();
  fps.startRect = {250, 40, 150, 50};
  fps.showWindow = DebugScript::OverlaysAsked();

  GameObject& check_object = scene.CreateObject("SystemCheck");
  // The memory size, for a grown-up's debugging: hidden like the debug text.
  UiBuilder b(scene, *def.canvas);
  gz::RectTransform& memory_rt = b.Element(*def.canvas, "MemoryText", {0, 0}, {160, 40}, {300, 60});
  auto& memory = memory_rt.gameObject().AddComponent<gz::Text>();
  memory.fontSize = 36;
  memory.raycastTarget = false;
  memory_rt.gameObject().SetActive(false);
  gz::RectTransform& debug_rt = b.Element(*def.canvas, "DebugText", {0, 0}, {520, 300}, {1000, 500});
  auto& debug = debug_rt.gameObject().AddComponent<gz::Text>();
  debug.fontSize = 32;
  debug.alignment = gz::TextAnchor::LowerLeft;
  debug.raycastTarget = false;
  // The object itself stays active, unlike the memory label; what is off here is the script's own
  // flag.
  debug_rt.gameObject().AddComponent<DebugScript>().B_DebugActive = false;

  auto& check = check_object.AddComponent<CheckSystem>();
  // These are set once the component exists, so code running inside AddComponent would not see
  // them yet.
  check.Sc_ShowFps = &fps;
  check.test = &memory;
  check.Bramko_mesh = def.head;
  check.High_poly = def.high_poly;
  check.Low_poly = def.low_poly;
  check_object.AddComponent<MobilePermonance>();
  if (def.manager) def.manager->Sc_CheckSystem = &check;

  scene.CreateObject("SocialShare").AddComponent<SocialShare>();
}

}  // namespace grimzel
