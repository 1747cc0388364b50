#pragma once
// The object layers and tags every scene of the game uses, in one place. Ray casts pick by
// layer, so each kind of touch target has a layer of its own:
//
//   layer | name     | what sits on it                      | who casts against it
//   ------+----------+--------------------------------------+-----------------------------------
//     5   | UI       | canvases                             | the event system
//     8   | Handles  | face handles, the "NoDrag" blockers  | the drag system
//     9   | Pupils   | the two pupil handles (tag "pupil")  | the eye gesture
//    10   | Paint    | the paintable head                   | the painter, the workshop swipe
//    11   | Eyes     | the eyeball colliders                | the pupil drag
//    12   | Mouth    | the mouth's touch collider           | the mouth gestures
//    13   | Bubbles  | shampoo bubbles                      | the shower and the wash sphere
//    14   | Behind   | the canvas behind the character      | nobody (drawn by its own camera)
//    15   | OverUI   | effects over the canvas (bottle splash) | nobody (drawn by its own camera)
//
// Pupils are kept off the handles layer (and face handles off the pupils layer): a press that
// the eye gesture takes on its layer holds the finger, so sharing a layer would make the face
// handles near the eyes impossible to drag.

#include <cstdint>

#include "engine/camera/layer_mask.h"

namespace grimzel {

// ---- Layers ------------------------------------------------------------------------------
namespace layers {
inline constexpr int kUI = 5;
inline constexpr int kHandles = 8;
inline constexpr int kPupils = 9;
inline constexpr int kPaint = 10;
inline constexpr int kEyes = 11;
inline constexpr int kMouth = 12;
inline constexpr int kBubbles = 13;
inline constexpr int kBehind = 14;
inline constexpr int kOverUI = 15;

inline constexpr uint32_t kUIMask = gz::LayerBit(kUI);
inline constexpr uint32_t kHandlesMask = gz::LayerBit(kHandles);
inline constexpr uint32_t kPupilsMask = gz::LayerBit(kPupils);
inline constexpr uint32_t kPaintMask = gz::LayerBit(kPaint);  // 1024
inline constexpr uint32_t kEyesMask = gz::LayerBit(kEyes);
inline constexpr uint32_t kMouthMask = gz::LayerBit(kMouth);
inline constexpr uint32_t kBubblesMask = gz::LayerBit(kBubbles);
inline constexpr uint32_t kBehindMask = gz::LayerBit(kBehind);
inline constexpr uint32_t kOverUIMask = gz::LayerBit(kOverUI);
static_assert(kPaintMask == 1024);
}  // namespace layers

// ---- Tags --------------------------------------------------------------------------------
namespace tags {
inline constexpr const char* kMainCamera = "MainCamera";
// A touch whose nearest handle-layer hit carries it grabs nothing.
inline constexpr const char* kNoDrag = "NoDrag";
// The pupil handles the eye gesture drags across the eyeballs.
inline constexpr const char* kPupil = "pupil";
// Stickers on a screenshot; "Clear stickers" removes them (the template excepted).
inline constexpr const char* kSticker = "sticker";
}  // namespace tags

}  // namespace grimzel
