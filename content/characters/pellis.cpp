/*
 * Holds one character as constant data, made on first use and shared by its callers, with the
 * head, eye and nose values it leaves out taken from CharacterDef's defaults.
 */
#include "content/characters/pellis.h"

namespace grimzel {

const CharacterDef& Pellis() {
  static const CharacterDef character = [] {
    CharacterDef c;
    c.name = "pellis";
    // Matched exactly by FindCharacter and put before each reaction's state name, as in
    // pellis_shower, so a change here renames those states too.
    c.id = "pellis";
    c.number = 3;
    c.head = {.radii = {1.72f, 1.5f, 1.5f}, .cheeks = 0.11f, .jaw = 0.07f};
    c.eyes.radius = 0.48f;
    c.eyes.at = {0.6f, 0.22f};
    c.nose = {.style = NoseStyle::Wide, .at = {0.0f, -0.16f}, .radii = {0.3f, 0.22f, 0.24f}};
    // A tilt of 0 sets the ears level; left out, it would be the default 18 degrees.
    c.ears = {
        .style = EarStyle::Round, .length = 0.58f, .width = 0.5f, .height = 0.15f, .tilt = 0.0f};
    c.mouth = {.y = -0.66f, .half_width = 0.54f, .corner_lift = 0.13f, .open = 0.24f};
    c.brows = {.y = 1.04f, .x = 0.6f, .length = 0.52f, .thickness = 0.16f};
    c.hair = {.style = HairStyle::Curls, .size = 0.8f};
    c.body = {.torso = {1.16f, 1.2f, 0.9f}, .neck = 1.48f};
    Palette& p = c.colours;
    p.skin = {0.6f, 0.4f, 0.27f};
    p.lid = {0.56f, 0.37f, 0.25f};
    p.blush = {0.82f, 0.4f, 0.36f};
    p.lashes = {0.1f, 0.06f, 0.05f};
    p.iris = {0.45f, 0.26f, 0.12f};
    p.nose = {0.52f, 0.33f, 0.22f};
    p.ear_inside = {0.78f, 0.48f, 0.4f};
    p.lips = {0.56f, 0.24f, 0.22f};
    p.brows = {0.1f, 0.07f, 0.06f};
    p.hair = {0.14f, 0.1f, 0.1f};
    p.shirt = {1.0f, 0.82f, 0.2f};
    p.collar = {0.3f, 0.72f, 0.5f};
    p.backdrop_top = {1.0f, 0.9f, 0.74f};
    p.backdrop_bottom = {0.96f, 0.98f, 0.88f};
    c.voice = {.pitch = 0.95f, .brightness = 0.3f};
    return c;
  }();
  return character;
}

}  // namespace grimzel
