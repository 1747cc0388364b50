#pragma once
// The loading cover every scene that loads another one carries: an opaque screen over
// everything (its own canvas, drawn last) with the "Loading..." label and a progress bar, run
// by a LoadManager on the cover's object. It fades out as the scene starts.
//
//   LoadingCanvas        | canvas over the screen, sorted above every other canvas
//     LoadManager        | CanvasGroup, the full-screen picture, LoadManager
//       LoadingText      | the label
//       LoadingBar       | the slider, with its Fill

namespace gz {
class Scene;
}

namespace grimzel {

class LoadManager;

LoadManager& BuildLoadingCover(gz::Scene& scene);

}  // namespace grimzel
