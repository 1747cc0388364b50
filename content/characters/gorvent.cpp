/*
 * Fills one CharacterDef on the first call and returns that same const object by reference from
 * then on; a value not set here keeps its default from CharacterDef.
 */
#include "content/characters/gorvent.h"

namespace grimzel {

const CharacterDef& Gorvent() {
  static const CharacterDef character = [] {
    CharacterDef c;
    c.name = "gorvent";
    c.id = "gorvent";
    c.number = 2;
    c.head = {.radii = {1.38f, 1.74f, 1.42f}, .cheeks = 0.05f, .jaw = 0.02f, .crown = 0.06f};
    c.eyes.radius = 0.42f;
    c.eyes.at = {0.5f, 0.34f};
    c.eyes.iris = 0.6f;
    c.eyes.pupil = 0.36f;
    c.nose = {.style = NoseStyle::Pointy,
              .at = {0.0f, -0.12f},
              .radii = {0.22f, 0.22f, 0.46f},
              .out = 0.12f};
    c.ears = {
        .style = EarStyle::Pointy, .length = 1.0f, .width = 0.5f, .height = 0.32f, .tilt = 30.0f};
    c.mouth = {.y = -0.78f, .half_width = 0.46f, .corner_lift = 0.08f, .open = 0.2f};
    c.brows = {.y = 1.12f, .x = 0.5f, .length = 0.46f, .thickness = 0.16f};
    // Leaving out tufts keeps its default of 7, since a designated initialiser falls back on the
    // member's own initialiser.
    c.hair = {.style = HairStyle::Spikes, .size = 0.6f};
    // The neck point, 1.66 below the head's centre, lies 0.08 inside the head's vertical radius of
    // 1.74, so the two overlap; change them together.
    c.body = {.torso = {0.98f, 1.32f, 0.8f}, .neck = 1.66f};
    Palette& p = c.colours;
    p.skin = {0.72f, 0.88f, 0.58f};
    p.lid = {0.68f, 0.84f, 0.55f};
    p.blush = {0.98f, 0.66f, 0.56f};
    p.iris = {0.86f, 0.56f, 0.12f};
    p.nose = {0.52f, 0.76f, 0.4f};
    p.ear_inside = {0.94f, 0.72f, 0.66f};
    p.lips = {0.5f, 0.34f, 0.3f};
    p.brows = {0.12f, 0.22f, 0.48f};
    p.hair = {0.22f, 0.42f, 0.92f};
    p.shirt = {0.98f, 0.6f, 0.2f};
    p.collar = {0.98f, 0.92f, 0.62f};
    p.backdrop_top = {0.84f, 0.95f, 0.8f};
    p.backdrop_bottom = {1.0f, 0.97f, 0.84f};
    c.voice = {.pitch = 0.86f, .brightness = 0.75f};
    return c;
  }();
  return character;
}

}  // namespace grimzel
