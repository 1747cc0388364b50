#pragma once
// The workshop with its real screenshot editor, opened the way a capture opens it (the panel
// shown over the picture). At 720 x 1280 the canvas shows its 1080 x 1920 layout at 2/3: the
// screen's centre (360, 640) is the sticker layer's origin, the bin's centre is (360, 1180) and
// a sticker released within 160 px of (360, 1080) goes in the bin; the bottom band ends at 284.
//
//   Editor e;                        // stepped once: the library is built, the editor hidden
//   e.Open();
//   e.Place(0);                      // the first sticker of the library, in the middle

#include <string>

#include "engine/audio/sound_event_emitter.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "game/photo/screenshot_edit_script.h"
#include "game/photo/text_on_screenshot.h"
#include "game/sound/sound_manager.h"
#include "tests/game/workshop/workshop_fixture.h"

namespace grimzel::test {

inline constexpr gz::Vec2 kCentre{360, 640};
inline constexpr gz::Vec2 kBinDrop{360, 1080};
inline constexpr float kUnit = 2.0f / 3.0f;  // screen pixels per canvas unit

class Editor {
 public:
  Editor() {
    gz::Scene& scene = *w.face.h.world().activeScene();
    gz::GameObject& sounds = scene.CreateObject("EditorSounds");
    for (gz::Ref<gz::SoundEventEmitter> SoundManager::*slot :
         {&SoundManager::StickerPutEmitter, &SoundManager::StickerGrabEmitter, &SoundManager::RemoveStickerEmitter,
          &SoundManager::StickerEmotEmitter, &SoundManager::TextColorEmitter, &SoundManager::BasicButtonEmitter})
      w.face.sound->*slot = &scene.CreateObject("Emitter", &sounds)
                                 .AddComponent<gz::SoundEventEmitter>(gz::SoundEventEmitterDef{.event = kClickEvent});
    h().Step();
    editor = w.manager->Sc_StickerScript.Get();
    label = w.face.h.world().FindObjectOfType<TextOnScreenshot>();
  }

  // A gesture that dereferences a missing piece is caught and logged, not thrown: fail on it.
  ~Editor() { EXPECT_FALSE(h().log().HasLevel(gz::LogLevel::Error)) << h().log().Text(); }

  gz::test::Harness& h() { return w.face.h; }
  void Open() {
    w.manager->EditScreenshotPanel->SetActive(true);
    h().Step();
  }
  gz::RectTransform& Place(size_t index) {
    editor->SelectSticker(editor->AllStickers.at(index));
    h().Step();
    return *editor->CurrentSticker;
  }
  // Canvas units of the sticker layer for a screen point.
  static gz::Vec2 Local(gz::Vec2 screen) { return (screen - kCentre) / kUnit; }
  bool Playing(gz::Ref<gz::SoundEventEmitter> SoundManager::*slot) { return (w.face.sound->*slot)->IsPlaying(); }

  Workshop w;
  ScreenshotEditScript* editor = nullptr;
  TextOnScreenshot* label = nullptr;
};

}  // namespace grimzel::test
