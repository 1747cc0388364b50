/*
 * Looks up TextID once, at Start, so the table and the language must be ready before then.
 */
#include "game/app/get_right_language_text.h"

#include "engine/core/ref_remap.h"
#include "engine/ui/text.h"
#include "game/app/lang.h"

namespace grimzel {

void GetRightLanguageText::Start() { ThisText->text = Lang::Get(TextID); }

void GetRightLanguageText::RemapRefs(const gz::RefRemap& remap) { remap(ThisText); }

}  // namespace grimzel
