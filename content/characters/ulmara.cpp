/*
 * Sets up one character's data on the first call, which the language runs once even if several
 * threads arrive together, and returns the same object on later calls.
 */
#include "content/characters/ulmara.h"

namespace grimzel {

const CharacterDef& Ulmara() {
  static const CharacterDef character = [] {
    CharacterDef c;
    c.name = "ulmara";
    c.id = "ulmara";
    c.number = 5;
    c.head = {.radii = {1.5f, 1.62f, 1.46f}, .cheeks = 0.07f, .jaw = 0.0f, .crown = 0.02f};
    c.eyes.radius = 0.5f;
    c.eyes.at = {0.54f, 0.18f};
    c.eyes.iris = 0.62f;
    // Iris and pupil are fractions of the eye's radius: 0.62 and 0.3 of 0.5 give 0.31 and 0.15, so
    // resizing the eye resizes both.
    c.eyes.pupil = 0.3f;
    c.nose = {.style = NoseStyle::Button, .at = {0.0f, -0.22f}, .radii = {0.3f, 0.26f, 0.28f}};
    c.ears = {
        .style = EarStyle::Leaf, .length = 0.62f, .width = 0.42f, .height = 0.05f, .tilt = 24.0f};
    c.mouth = {.y = -0.72f, .half_width = 0.36f, .corner_lift = 0.11f, .open = 0.18f};
    c.brows = {.y = 0.92f, .x = 0.54f, .length = 0.44f, .thickness = 0.12f};
    c.hair = {.style = HairStyle::Bob, .size = 0.6f};
    c.body = {.torso = {0.96f, 1.24f, 0.8f}, .neck = 1.56f};
    // Lashes, eye white, pupil, mouth inside, tongue and teeth are not set here and keep Palette's
    // defaults.
    Palette& p = c.colours;
    p.skin = {0.86f, 0.66f, 0.46f};
    p.lid = {0.82f, 0.62f, 0.43f};
    p.blush = {0.96f, 0.5f, 0.5f};
    p.iris = {0.56f, 0.34f, 0.8f};
    p.nose = {0.84f, 0.56f, 0.42f};
    p.ear_inside = {0.96f, 0.6f, 0.56f};
    p.lips = {0.74f, 0.26f, 0.36f};
    p.brows = {0.26f, 0.12f, 0.2f};
    p.hair = {0.4f, 0.16f, 0.36f};
    p.shirt = {0.2f, 0.7f, 0.68f};
    p.collar = {0.98f, 0.74f, 0.8f};
    p.backdrop_top = {0.98f, 0.88f, 0.8f};
    p.backdrop_bottom = {0.92f, 0.96f, 1.0f};
    c.voice = {.pitch = 1.2f, .brightness = 0.2f};
    return c;
  }();
  return character;
}

}  // namespace grimzel
