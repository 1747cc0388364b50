#pragma once
// The options panel as content: a rounded card with the effects and music switches, the
// language arrows, the credits and a close button, driven by an OptionPanelManager. The scene
// that holds it (the character selection) decides when it is shown; the close button hides it
// again and writes the settings.
//
//   gz::GameObject& panel = BuildOptionsPanel(canvas_object);
//   options_button.onClick.AddListener([p = gz::Ref<gz::GameObject>(&panel)] { p->SetActive(true);
//   });

#include <string>

namespace gz {
class GameObject;
}

namespace grimzel {

struct OptionsPanelDef {
  // Who made the game: the credits line reads "A game by" (in the current language) and this.
  std::string credited_names = "the Grimzel team";
  // Hidden until the scene shows it; each showing plays the panel's sound.
  bool start_hidden = true;
};

// Builds the panel as a full-screen child of a canvas object (or of any UI element) and returns
// the panel's object.
gz::GameObject& BuildOptionsPanel(gz::GameObject& parent, const OptionsPanelDef& def = {});

}  // namespace grimzel
