// GameManagerScript: the capture (the character without the workshop UI, into the editor) and
// the share (what the editor shows, into the gallery and the share sheet).
//
//   capture  Asking (0.25 s) -> Hiding (two frame ends) -> the editor shown, canModify false
//            a screen that cannot be read: the workshop comes back, the editor stays closed
//   share    Blocking (to the frame end) -> Saving -> 1 s of real time -> the share sheet
//            any failure while saving: logged, nothing left in the gallery, no share sheet;
//            the editor's menus and the input blocker come back either way
//
// A picture is never written over: the number moves on past every name already in the gallery
// (pictures of earlier visits included), and the pose record is written only once the picture
// is in place, so a record never points at a picture that is not there.

#include <chrono>
#include <exception>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/image/png.h"
#include "engine/math/random.h"
#include "engine/media/screen_capture.h"
#include "engine/media/sprite.h"
#include "engine/services/files.h"
#include "engine/services/paths.h"
#include "engine/services/permissions.h"
#include "engine/services/preference_store.h"
#include "engine/services/services.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_image.h"
#include "game/app/save_load.h"
#include "game/photo/background_camera.h"
#include "game/photo/background_script.h"
#include "game/workshop/game_manager_script.h"
#include "game/workshop/menus_animations_manager.h"

namespace grimzel {

namespace {

// Far beyond any gallery a child fills, and a bound on the stats a folder of junk can cost.
constexpr int kMaxScreenshotNumber = 1'000'000;

std::string ScreenshotName(int number) { return "Screenshot" + std::to_string(number) + ".png"; }

// Any entry of that name counts as taken, a dangling link too: a move would write through it.
bool NameTaken(const std::string& game_path) {
  const std::string real = gz::ResolveGamePath(game_path);
  if (real.empty()) return true;
  std::error_code ec;
  return std::filesystem::symlink_status(real, ec).type() != std::filesystem::file_type::not_found;
}

}  // namespace

// ---- Capture ------------------------------------------------------------------------------------

bool GameManagerScript::Capture() {
  if (capturing_) return false;
  capturing_ = true;
  StartCoroutine(TakeScreenshot("Screenshot"), "TakeScreenshot");
  return true;
}

gz::Routine GameManagerScript::TakeScreenshot(std::string /*CaptureName*/) {
  // The answers are not awaited: the permission panel deals with refusals, and every capture asks again.
  gz::Services::Get().permissions->RequestPermissions(
      {gz::kPermissionCamera, "android.hardware.camera.autofocus", gz::kPermissionWriteExternalStorage});
  co_await gz::WaitForSeconds{0.25f};
  capturing_ = false;

  MenusAnimationsManager& nav = *Sc_AnimationManager;
  for (gz::Ref<gz::GameObject>* panel : {&BackgroundPanel, &MainMenuPanel, &HairPanel, &NewPosePanel, &UI})
    (*panel)->SetActive(false);
  nav.T_Background3D->gameObject().SetActive(false);
  // The live camera stands behind the character in the selfie; elsewhere the chosen background.
  if (!nav.B_SelfieOn) Sc_BackgroundScript->I_background->SetEnabled(true);
  co_await gz::WaitForEndOfFrame{};
  co_await gz::WaitForEndOfFrame{};

  if (Sc_BackgroundCamera) Sc_BackgroundCamera->StopCameraTexture();
  std::shared_ptr<gz::Texture2D> shot = gz::ScreenCapture::ReadScreen(world());
  if (!shot) {
    AbandonCapture("the screen could not be read");
    co_return;
  }
  ScreenshotImg->sprite = gz::Sprite::Create(std::move(shot), {.pivot = {0.5f, 0.5f}});
  ScreenshotImg->preserveAspect = true;
  EditScreenshotPanel->SetActive(true);
  if (Sc_BackgroundCamera) Sc_BackgroundCamera->StopCameraTexture();
  NewPosePanel->SetActive(false);
  canModify = false;
  UI->SetActive(true);
  SavePanel->SetActive(false);
}

void GameManagerScript::AbandonCapture(const std::string& why) {
  // A warning: nothing the child made is lost, and a machine that draws nothing (a headless run)
  // meets it on every capture.
  gz::Log::Warning("Capture: " + why + "; the picture is not taken and the workshop comes back.");
  UI->SetActive(true);
  // The editor's close path puts back everything the capture took away.
  Sc_AnimationManager->CloseScreenshot();
}

// ---- Share --------------------------------------------------------------------------------------

void GameManagerScript::Share() {
  SaveLoad& store = *SaveLoad::instance;
  store.StopInput->gameObject().SetActive(true);
  store.StopInputCanvasGroup->alpha = 1.0f;
  StartCoroutine(ShareRoutine(), "Share");
}

// The encode and the write of a 1080 x 1920 picture take longer than a frame may: they run on a
// worker while the blocker holds the screen, and everything a child or the system can see
// (the gallery entry, the record, the scanner, the share sheet) still happens in order on the
// main thread. The worker touches nothing but its own picture and bytes.
struct GameManagerScript::ShareJob {
  gz::Image picture;
  std::string temporary;
  std::string failure;  // empty when the temporary file is whole
};

namespace {

void EncodeAndWrite(GameManagerScript::ShareJob& job) {
  const std::vector<uint8_t> png = gz::EncodePng(job.picture);
  job.picture = {};
  if (png.empty()) {
    job.failure = "the picture could not be encoded";
    return;
  }
  std::string reason;
  if (!gz::Files::WriteAtomic(job.temporary, png, &reason))
    job.failure = "the picture could not be written to " + job.temporary + " (" + reason + ")";
}

}  // namespace

gz::Routine GameManagerScript::ShareRoutine() {
  std::string failure;
  try {
    G_ShareDisapearParent->SetActive(false);
    ShareOn = true;  // the editor keeps its menus hidden
    // Still there to swallow touches, but out of the picture.
    SaveLoad::instance->StopInputCanvasGroup->alpha = 0.0f;
  } catch (const std::exception& e) {
    failure = e.what();
  }
  bool saved = false;
  if (failure.empty()) {
    co_await gz::WaitForEndOfFrame{};
    auto job = std::make_shared<ShareJob>();
    int record_value = 0;
    try {
      if (PrepareSharePicture(*job, record_value, failure)) {
        std::future<void> done = std::async(std::launch::async, [job] { EncodeAndWrite(*job); });
        co_await gz::WaitUntil{[&done] { return done.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }};
        done.get();
        failure = job->failure;
        saved = failure.empty() && PlaceSharePicture(*job, record_value, failure);
      }
    } catch (const std::exception& e) {
      failure = e.what();
    }
    if (!saved && !job->temporary.empty()) gz::Files::Delete(job->temporary);
  }
  if (!saved) {
    gz::Log::Error("Share: " + failure + "; the gallery keeps what it had and nothing is shared.");
    EndShare();
    co_return;
  }
  co_await gz::WaitForSecondsRealtime{1.0f};
  try {
    SendPictureToShare(myScreenshotLocation);
  } catch (const std::exception& e) {
    gz::Log::Error(std::string("Share: the share sheet did not open: ") + e.what());
  }
  EndShare();
}

bool GameManagerScript::PrepareSharePicture(ShareJob& job, int& record_value, std::string& failure) {
  job.picture = gz::ScreenCapture::ReadScreenPixels(world());
  if (job.picture.IsEmpty()) {
    failure = "the screen could not be read";
    return false;
  }
  record_value = gz::Random::Range(0, 99999999);

  while (id < kMaxScreenshotNumber && NameTaken(kGalleryFolder + ScreenshotName(id))) ++id;
  if (id >= kMaxScreenshotNumber) {
    failure = "the gallery folder " + gz::ResolveGamePath(kGalleryFolder) + " holds no free picture number";
    return false;
  }
  const std::string name = ScreenshotName(id);
  myScreenshotLocation = kGalleryFolder + name;
  if (!gz::Files::MakeFolders(kGalleryFolder)) {
    failure = "the gallery folder " + gz::ResolveGamePath(kGalleryFolder) + " cannot be made";
    return false;
  }
  job.temporary = gz::DataFolder() + "/" + name;
  return true;
}

bool GameManagerScript::PlaceSharePicture(const ShareJob& job, int record_value, std::string& failure) {
  if (!gz::Files::Move(job.temporary, myScreenshotLocation)) {
    failure = "the picture could not be moved into " + gz::ResolveGamePath(myScreenshotLocation);
    return false;
  }
  gz::PreferenceStore& store = gz::PreferenceStore::Shared();
  const int record = store.GetInt("Saves", 0);
  store.SetInt("Saves", record + 1);
  store.SetString("Save_" + std::to_string(record), std::to_string(record_value));
  StoreFace(record);

  gz::Services::Get().media_scanner->ScanFile(myScreenshotLocation);
  return true;
}

void GameManagerScript::SendPictureToShare(std::string filepath) {
  if (!gz::Services::Get().share_sheet->SharePicture({.path = std::move(filepath)}))
    gz::Log::Warning("Share: the share sheet did not open; the picture stays in the gallery.");
}

void GameManagerScript::EndShare() {
  // Each step on its own: a part of the scene that is gone must not keep the rest blocked.
  if (G_ShareDisapearParent) G_ShareDisapearParent->SetActive(true);
  ShareOn = false;
  if (SaveLoad::instance && SaveLoad::instance->StopInput)
    SaveLoad::instance->StopInput->gameObject().SetActive(false);
}

}  // namespace grimzel
