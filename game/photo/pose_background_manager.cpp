/*
 * Ties a button to a request for two permissions and hides the panel around it after a delay;
 * separately, it passes pose sounds to the sound manager. A click runs requestValidated, which
 * asks for what is not yet granted and starts the coroutine that does the hiding.
 */
#include "game/photo/pose_background_manager.h"

#include "engine/audio/sound_event_emitter.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/ref_remap.h"
#include "engine/services/permissions.h"
#include "engine/services/services.h"
#include "engine/ui/button.h"
#include "game/sound/sound_manager.h"

namespace grimzel {

void PoseBackgroundManager::Start() {
  if (!requestValidation) return;
  const gz::Ref<PoseBackgroundManager> self(this);
  requestValidation->onClick.AddListener([self] { self->requestValidated(); });
}

void PoseBackgroundManager::requestValidated() {
  // Both are asked at once, without waiting for the first answer: the panel's text explains both.
  gz::Permissions& permissions = *gz::Services::Get().permissions;
  // A permission already held is not asked for again; the panel closes even when both are held,
  // since the coroutine starts regardless.
  for (const char* name : {gz::kPermissionCamera, gz::kPermissionWriteExternalStorage})
    if (!permissions.HasPermission(name)) permissions.RequestPermission(name);
  StartCoroutine(waitBeforeDisapear(), "waitBeforeDisapear");
}

gz::Routine PoseBackgroundManager::waitBeforeDisapear() {
  co_await gz::WaitForSeconds{2.0f};
  // Both steps up are checked, because a button at the root has no parent and one just below it
  // has no grandparent.
  gz::Transform* parent = requestValidation->transform().parent();
  gz::Transform* panel = parent ? parent->parent() : nullptr;
  if (!panel) {
    gz::Log::Warning("PoseBackgroundManager: the validation button sits less than two levels below a panel; "
                     "nothing to hide");
    co_return;
  }
  panel->gameObject().SetActive(false);
}

void PoseBackgroundManager::PlayPoseSound(gz::Ref<gz::SoundEventEmitter> HisEmitter) {
  // Needs the shared SoundManager instance to exist by the time of the call.
  SoundManager::instance->PlayEmitterOutSound(HisEmitter);
}

void PoseBackgroundManager::RemapRefs(const gz::RefRemap& remap) { remap(requestValidation); }

}  // namespace grimzel
