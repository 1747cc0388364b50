#pragma once
// GetRightLanguageText: fills one UI text from the text table when it starts. The text keeps
// that language until the component starts again (a language change does not reach it).

#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"

namespace gz {
class Text;
}

namespace grimzel {

class GetRightLanguageText : public gz::Behaviour {
  GZ_COMPONENT(GetRightLanguageText)
  GetRightLanguageText() = default;
  GetRightLanguageText(const GetRightLanguageText&) = default;

  // ---- Scene values -----------------------------------------------------------------------------
  gz::Ref<gz::Text> ThisText;
  std::string TextID;  // a key of the text table
  GZ_FIELDS(ThisText, TextID)

  void Start() override;
  void RemapRefs(const gz::RefRemap& remap) override;
};

}  // namespace grimzel
