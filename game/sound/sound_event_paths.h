#pragma once
// The sound events the game plays, by path. The sound facade's emitters are wired to these at
// start-up; the sound bank in content/sounds defines one event for each.

#include <string_view>

namespace grimzel::sound_events {

// ---- Makeup -------------------------------------------------------------------------------------
inline constexpr std::string_view kLamp = "event:/Makeup/Lamp";      // "Activation"
inline constexpr std::string_view kSponge = "event:/Makeup/Sponge";  // "StateSponge"
inline constexpr std::string_view kSpongeSplash = "event:/Makeup/SpongeSplash";
inline constexpr std::string_view kBrushPick = "event:/Makeup/BrushPick";  // "BrushSize"
inline constexpr std::string_view kPaint = "event:/Makeup/Paint";
inline constexpr std::string_view kErase = "event:/Makeup/Erase";

// ---- Hair, grimace, pose ------------------------------------------------------------------------
inline constexpr std::string_view kShower = "event:/Hair/Shower";  // "ActivateShower"
inline constexpr std::string_view kBubblePop = "event:/Hair/BubblePop";
inline constexpr std::string_view kReset = "event:/Grimace/Reset";
inline constexpr std::string_view kCurtain = "event:/Pose/Curtain";        // "CurtainStep"
inline constexpr std::string_view kBackground = "event:/Pose/Background";  // "SwitchBG"

// ---- The face, stretched (manipulation sounds 0 to 4) -------------------------------------------
inline constexpr std::string_view kEar = "event:/Face/Ear";
inline constexpr std::string_view kNose = "event:/Face/Nose";
inline constexpr std::string_view kEyelid = "event:/Face/Eyelid";
inline constexpr std::string_view kEyebrow = "event:/Face/Eyebrow";
inline constexpr std::string_view kMouth = "event:/Face/Mouth";

// ---- Ambience and music -------------------------------------------------------------------------
inline constexpr std::string_view kAmbience =
    "event:/Ambience/Workshop";  // "Room", "SwitchToPhoto"
inline constexpr std::string_view kHomeMusic = "event:/Music/Home";

// ---- Menus and buttons --------------------------------------------------------------------------
inline constexpr std::string_view kButton = "event:/UI/Button";
inline constexpr std::string_view kHomeOption = "event:/Home/Option";
inline constexpr std::string_view kHomeCheckbox = "event:/Home/Checkbox";
inline constexpr std::string_view kHomeSelection = "event:/Home/Selection";
inline constexpr std::string_view kTuto = "event:/Home/Tuto";

// ---- Photo editor -------------------------------------------------------------------------------
inline constexpr std::string_view kStickerRemove = "event:/Photo/StickerRemove";
inline constexpr std::string_view kStickerPut = "event:/Photo/StickerPut";
inline constexpr std::string_view kStickerGrab = "event:/Photo/StickerGrab";
inline constexpr std::string_view kStickerEmote = "event:/Photo/StickerEmote";
inline constexpr std::string_view kTextColor = "event:/Photo/TextColor";
inline constexpr std::string_view kShutter = "event:/Photo/Shutter";

// Every path above, for checks that the bank holds them all.
inline constexpr std::string_view kAll[] = {
    kLamp,        kSponge,       kSpongeSplash,  kBrushPick,  kPaint,         kErase,
    kShower,      kBubblePop,    kReset,        kCurtain,       kBackground, kEar,           kNose,
    kEyelid,      kEyebrow,      kMouth,         kAmbience,   kHomeMusic,     kButton,
    kHomeOption,  kHomeCheckbox, kHomeSelection, kTuto,       kStickerRemove, kStickerPut,
    kStickerGrab, kStickerEmote, kTextColor,     kShutter,
};

}  // namespace grimzel::sound_events
