#pragma once
// A character as data: what the workshop builder needs to make its head, face rig, body and
// scene. Six characters share one builder; each differs only in these values.
//
// Coordinates are the head's own space: origin at the head's centre, y up, the face looking
// towards -z (at the camera). "Face coordinates" (x, y) name the point of the head's surface
// seen straight on from the front at that x and y.
//
//   const CharacterDef& bramko = Bramko();
//   BuildWorkshopScene(scene, bramko);

#include <string>

#include "engine/math/color.h"
#include "engine/math/vec.h"

namespace grimzel {

// ---- Styles ------------------------------------------------------------------------------
enum class EarStyle { Round, Leaf, Pointy, Floppy };
enum class NoseStyle { Ball, Button, Pointy, Wide };
enum class HairStyle { Tuft, Curls, Pigtails, Spikes, Bun, Bob };

// ---- Parts -------------------------------------------------------------------------------
struct HeadShapeDef {
  gz::Vec3 radii{1.6f, 1.56f, 1.48f};  // an ellipsoid...
  float cheeks = 0.08f;                // ...with round cheeks, as a fraction of the radius
  float jaw = 0.04f;                   // a fuller lower face, as a fraction of the radius
  float crown = 0.0f;  // a fuller (or, below 0, narrower) top of the head, the same way
};

struct EyeDef {
  float radius = 0.5f;
  gz::Vec2 at{0.55f, 0.24f};  // face coordinates of the right eye; the left one mirrors it
  float embed = 0.3f;         // how far the centre sits behind the head's surface
  float iris = 0.56f;         // iris radius, as a fraction of the eye radius
  float pupil = 0.33f;        // pupil radius, as a fraction of the eye radius
  // Eyelids: shells around the eye, turned about the eye's x axis. A stretch makes a lid taller
  // than the eye, so its turn sweeps its edge faster across the picture; the lower lid is
  // stretched less and rests a little up the eye, which makes the eyes smile. `rest_edge` is the
  // angle of an open lid's edge above (or below) the eye's centre: under 30, so that a lid
  // handle at the top of its box (a 30-degree turn) shuts the lid past the eye's centre.
  float upper_lid_stretch = 1.42f;
  float lower_lid_stretch = 1.15f;
  float rest_edge = 25.0f;  // degrees
};

struct NoseDef {
  NoseStyle style = NoseStyle::Ball;
  gz::Vec2 at{0.0f, -0.14f};
  gz::Vec3 radii{0.27f, 0.24f, 0.26f};
  float out = 0.1f;  // how far its centre stands out of the face
};

struct EarDef {
  EarStyle style = EarStyle::Leaf;
  float length = 0.85f;  // from where it joins the head
  float width = 0.56f;
  float height = 0.2f;  // how high on the side of the head it joins
  float tilt = 18.0f;   // degrees above the horizontal
};

struct MouthDef {
  float y = -0.64f;  // face y of the mouth's centre
  float half_width = 0.44f;
  float corner_lift = 0.1f;  // a resting smile
  float open = 0.22f;        // the resting opening below the centre
};

struct BrowDef {
  float y = 1.12f;  // face y of the brows' centres
  float x = 0.56f;  // face x of the right brow's centre
  float length = 0.5f;
  float thickness = 0.14f;
};

struct HairDef {
  HairStyle style = HairStyle::Tuft;
  int tufts = 7;
  float size = 0.66f;
};

struct BodyDef {
  gz::Vec3 torso{1.05f, 1.25f, 0.85f};  // radii
  float neck = 1.5f;                    // distance from the head's centre down to the neck
};

struct Palette {
  gz::Color skin{1.0f, 0.82f, 0.68f};
  gz::Color blush{1.0f, 0.58f, 0.6f};
  gz::Color lid{1.0f, 0.8f, 0.67f};
  gz::Color lashes{0.24f, 0.14f, 0.12f};
  gz::Color eye_white{0.98f, 0.98f, 1.0f};
  gz::Color iris{0.22f, 0.56f, 0.86f};
  gz::Color pupil{0.06f, 0.05f, 0.09f};
  gz::Color nose{0.99f, 0.6f, 0.52f};
  gz::Color ear_inside{1.0f, 0.64f, 0.64f};
  gz::Color lips{0.72f, 0.26f, 0.3f};
  gz::Color mouth_inside{0.42f, 0.07f, 0.13f};
  gz::Color tongue{0.96f, 0.47f, 0.52f};
  gz::Color teeth{1.0f, 1.0f, 0.98f};
  gz::Color brows{0.42f, 0.22f, 0.1f};
  gz::Color hair{0.93f, 0.47f, 0.16f};
  gz::Color shirt{0.27f, 0.64f, 0.8f};
  gz::Color collar{1.0f, 0.84f, 0.3f};
  gz::Color backdrop_top{0.78f, 0.91f, 0.98f};
  gz::Color backdrop_bottom{1.0f, 0.96f, 0.86f};
};

// What the character's voice sounds like: the sound definitions scale their pitch and
// brightness by these, so one set of face sounds serves every character.
struct VoiceDef {
  float pitch = 1.0f;       // 1 is the middle voice; higher is younger and squeakier
  float brightness = 0.5f;  // 0 round and soft, 1 buzzy
};

// ---- The character -----------------------------------------------------------------------
struct CharacterDef {
  std::string name;  // the workshop scene's name
  std::string id;    // the lower-case id the selection passes ("bramko")
  int number = 0;    // the manager's CharacterID
  HeadShapeDef head;
  EyeDef eyes;
  NoseDef nose;
  EarDef ears;
  MouthDef mouth;
  BrowDef brows;
  HairDef hair;
  BodyDef body;
  Palette colours;
  VoiceDef voice;
};

}  // namespace grimzel
