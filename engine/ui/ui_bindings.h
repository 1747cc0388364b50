#pragma once
// What animation clips can animate on UI elements, registered with the animation module once,
// when the first UI system is made:
//
//   type            property           channels
//   RectTransform   anchoredPosition   x y
//   RectTransform   sizeDelta          x y
//   RectTransform   localScale         x y z
//   UiImage         color              r g b a    (also RawImage and Text)
//   CanvasGroup     alpha              (one float)

namespace gz {

// Safe to call more than once; only the first call registers.
void RegisterUiPropertyBindings();

}  // namespace gz
