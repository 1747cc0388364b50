/*
 * Supplies one character's shape, colours and voice from a function-local static, so it is built
 * on first use and callers can hold the reference without owning anything.
 */
#include "content/characters/jorun.h"

namespace grimzel {

const CharacterDef& Jorun() {
  static const CharacterDef character = [] {
    CharacterDef c;
    c.name = "jorun";
    c.id = "jorun";
    c.number = 4;
    // A negative crown narrows the top while jaw fills out the lower face, which together give the
    // pear shape.
    c.head = {.radii = {1.6f, 1.58f, 1.5f}, .cheeks = 0.12f, .jaw = 0.12f, .crown = -0.1f};
    c.eyes.radius = 0.44f;
    c.eyes.at = {0.52f, 0.3f};
    c.eyes.iris = 0.52f;
    c.eyes.upper_lid_stretch = 1.5f;
    // Lower than the default 25, so the open lid droops further; by the angles alone, a 30-degree
    // turn takes its edge 9 degrees past the eye's centre (30 - 21).
    c.eyes.rest_edge = 21.0f;
    c.nose = {
        .style = NoseStyle::Ball, .at = {0.0f, -0.16f}, .radii = {0.34f, 0.3f, 0.3f}, .out = 0.12f};
    c.ears = {
        .style = EarStyle::Floppy, .length = 0.8f, .width = 0.58f, .height = 0.3f, .tilt = 10.0f};
    c.mouth = {.y = -0.74f, .half_width = 0.48f, .corner_lift = 0.09f, .open = 0.2f};
    c.brows = {.y = 0.98f, .x = 0.52f, .length = 0.5f, .thickness = 0.13f};
    c.hair = {.style = HairStyle::Bun, .size = 0.6f};
    c.body = {.torso = {1.12f, 1.3f, 0.9f}, .neck = 1.56f};
    Palette& p = c.colours;
    p.skin = {1.0f, 0.8f, 0.74f};
    p.lid = {0.98f, 0.77f, 0.71f};
    p.blush = {1.0f, 0.6f, 0.6f};
    p.iris = {0.45f, 0.55f, 0.62f};
    p.nose = {1.0f, 0.7f, 0.68f};
    p.ear_inside = {1.0f, 0.7f, 0.72f};
    p.lips = {0.8f, 0.36f, 0.38f};
    p.brows = {0.74f, 0.58f, 0.28f};
    p.hair = {0.98f, 0.84f, 0.4f};
    p.shirt = {0.36f, 0.72f, 0.32f};
    p.collar = {0.6f, 0.4f, 0.24f};
    p.backdrop_top = {0.8f, 0.92f, 0.9f};
    p.backdrop_bottom = {0.98f, 0.95f, 0.88f};
    c.voice = {.pitch = 0.8f, .brightness = 0.25f};
    return c;
  }();
  return character;
}

}  // namespace grimzel
