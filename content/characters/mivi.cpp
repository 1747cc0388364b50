/*
 * Describes one character by overriding CharacterDef's defaults inside a lambda that runs once,
 * which lets the static it fills be const.
 */
#include "content/characters/mivi.h"

namespace grimzel {

const CharacterDef& Mivi() {
  static const CharacterDef character = [] {
    CharacterDef c;
    c.name = "mivi";
    c.id = "mivi";
    c.number = 1;
    // jaw is written out as 0 because leaving it out would bring back the default fullness of
    // 0.04.
    c.head = {.radii = {1.5f, 1.4f, 1.38f}, .cheeks = 0.1f, .jaw = 0.0f, .crown = 0.03f};
    c.eyes.radius = 0.54f;
    // The eyes mirror each other at x = 0.56 and -0.56, so with a radius of 0.54 they are 0.04
    // apart; a radius above 0.56 would make them overlap.
    c.eyes.at = {0.56f, 0.2f};
    c.eyes.iris = 0.6f;
    c.nose = {.style = NoseStyle::Button, .at = {0.0f, -0.2f}, .radii = {0.24f, 0.22f, 0.22f}};
    c.ears = {
        .style = EarStyle::Round, .length = 0.6f, .width = 0.62f, .height = 0.1f, .tilt = 8.0f};
    c.mouth = {.y = -0.64f, .half_width = 0.38f, .corner_lift = 0.14f, .open = 0.2f};
    c.brows = {.y = 1.0f, .x = 0.56f, .length = 0.42f, .thickness = 0.11f};
    c.hair = {.style = HairStyle::Pigtails, .size = 0.62f};
    c.body = {.torso = {0.92f, 1.1f, 0.78f}, .neck = 1.38f};
    Palette& p = c.colours;
    p.skin = {0.99f, 0.86f, 0.74f};
    p.lid = {0.98f, 0.83f, 0.72f};
    p.blush = {1.0f, 0.52f, 0.62f};
    p.iris = {0.24f, 0.66f, 0.36f};
    p.nose = {1.0f, 0.66f, 0.62f};
    p.ear_inside = {1.0f, 0.66f, 0.7f};
    p.lips = {0.86f, 0.3f, 0.42f};
    p.brows = {0.36f, 0.2f, 0.12f};
    p.hair = {0.56f, 0.29f, 0.14f};
    p.shirt = {0.98f, 0.45f, 0.45f};
    p.collar = {1.0f, 0.86f, 0.24f};
    p.backdrop_top = {0.88f, 0.82f, 0.98f};
    p.backdrop_bottom = {1.0f, 0.93f, 0.95f};
    c.voice = {.pitch = 1.35f, .brightness = 0.62f};
    return c;
  }();
  return character;
}

}  // namespace grimzel
