// The camera rig's glides and the head offset, the backgrounds' cycle, and the selfie's live
// camera with a camera, without one, and with the permissions refused.

#include <gtest/gtest.h>

#include "engine/media/material.h"
#include "engine/media/sprite.h"
#include "engine/ui/aspect_ratio_fitter.h"
#include "engine/ui/button.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "game/app/get_right_language_text.h"
#include "game/photo/background_camera.h"
#include "game/paint/hair_system_script.h"
#include "game/photo/background_script.h"
#include "game/workshop/camera_system.h"
#include "tests/game/photo/photo_fixture.h"

namespace grimzel::test {
namespace {

// Checks the camera rig, the background cycle and the selfie on the workshop that the Photo base
// provides, with fake cameras and permissions standing in for the device. A glide is started by
// passing go a text, advanced by stepping the world, and reported as finished when the rig's way
// turns to "none". The rig's first step matters: it records the head's origin and sets off for
// end_point, so a test that depends on either arranges the scene before stepping. The selfie and
// permission tests set up the fakes first, then act through the navigation object or the panel's
// buttons and read what the fakes recorded.
class PhotoTest : public ::testing::Test, public Photo {
 protected:
  CameraSystem& rig() { return *w.manager->CameraSystemManager; }
  gz::Vec3 CameraAt() { return w.face.camera->transform().position(); }
};

TEST_F(PhotoTest, TheCameraReachesEachViewpoint) {
  h().Step();
  const std::pair<const char*, gz::Ref<gz::GameObject> CameraSystem::*> ways[] = {
      {"go start", &CameraSystem::start_point}, {"go close", &CameraSystem::Close_View},
      {"go mid", &CameraSystem::Mid_View}, {"go end", &CameraSystem::end_point}};
  // Gives each viewpoint a place of its own, (1, 0.5, -12), then (2, 1, -12) and so on, so a glide
  // that never left the previous point fails the distance check.
  float x = 1.0f;
  for (const auto& [way, point] : ways) {
    SCOPED_TRACE(way);
    (rig().*point)->transform().SetPosition({x, 0.5f * x, -12.0f});
    x += 1.0f;
    rig().go(way);
    // The 600 frames are only a limit that keeps a glide without arrival from running for ever.
    ASSERT_TRUE(h().StepUntil([&] { return rig().way == "none"; }, 600));
    EXPECT_LT(gz::Vec3::Distance(CameraAt(), (rig().*point)->transform().position()), 1e-5f);
  }
  rig().Selfie_View->transform().SetPosition({0, 3, -7});
  rig().go("go selfie");
  h().Step();
  // The selfie view is a jump, not a glide: one step puts the camera there exactly, while way is
  // cleared only in the step after.
  EXPECT_EQ(CameraAt(), (gz::Vec3{0, 3, -7}));
  EXPECT_EQ(rig().way, "go selfie");
  h().Step();
  EXPECT_EQ(rig().way, "none");
  // A text that names no way stops a glide where it is.
  rig().go("go end");
  h().Step();
  // Taken one frame into the glide. The five steps that follow would move the camera on if the
  // unknown text had left the glide running.
  const gz::Vec3 stopped = CameraAt();
  rig().go("go nowhere");
  h().Step(5);
  EXPECT_EQ(CameraAt(), stopped);
}

TEST_F(PhotoTest, AGlideFollowsTheHairSystemsHeadAndNeverReportsArrival) {
  // The head is the hair system's, wherever the scene put it.
  gz::GameObject& head = h().world().activeScene()->CreateObject("TestHead");
  head.transform().SetPosition({0.3f, 1.2f, 0.5f});
  // Has to be set before the first step, which is when V3_HeadOrigin is read from it.
  w.manager->Sc_HairSystem->HeadParent = &head;
  h().Step();
  EXPECT_EQ(rig().V3_HeadOrigin, (gz::Vec3{0.3f, 1.2f, 0.5f}));
  rig().end_point->transform().SetPosition({0, 0, -11});
  head.transform().SetPosition(rig().V3_HeadOrigin + gz::Vec3{0, 0.5f, 0});
  rig().SetHeadPosition();
  // The offset is measured 0.1 s after SetHeadPosition, not inside the call, so three frames later
  // it must still be zero.
  h().Step(3);
  EXPECT_EQ(rig().HeadDifference, gz::Vec3::Zero()) << "measured before 0.1 s";
  h().StepSeconds(0.1f);
  EXPECT_EQ(rig().HeadDifference, (gz::Vec3{0, 0.5f, 0}));
  rig().go("go end");
  // Steps a fixed time instead of waiting for "none", which never comes while the head offset is
  // in play. The camera ends at end_point plus the offset: (0, 0, -11) + (0, 0.5, 0) = (0, 0.5,
  // -11).
  h().StepSeconds(5.0f);
  EXPECT_LT(gz::Vec3::Distance(CameraAt(), {0, 0.5f, -11}), 1e-4f);
  EXPECT_EQ(rig().way, "go end");
}

TEST_F(PhotoTest, WithoutAHeadTheRigSaysSoAndStillGlides) {
  ASSERT_FALSE(w.manager->Sc_HairSystem->HeadParent);
  // Placed before the first step because the rig starts its glide to this point by itself in that
  // step.
  rig().end_point->transform().SetPosition({0, 0, -11});
  h().Step();
  EXPECT_TRUE(h().log().Contains("CameraSystem.Start: no head to follow"));
  EXPECT_EQ(rig().way, "go end");
  rig().SetHeadPosition();
  // Runs past the 0.1 s delay, so the missing head is noticed and logged. The offset stays zero,
  // and the glide can therefore report its arrival.
  h().StepSeconds(0.2f);
  EXPECT_TRUE(h().log().Contains("CameraSystem.SetHeadPosition: no head to follow"));
  EXPECT_EQ(rig().HeadDifference, gz::Vec3::Zero());
  ASSERT_TRUE(h().StepUntil([&] { return rig().way == "none"; }, 600));
  EXPECT_LT(gz::Vec3::Distance(CameraAt(), {0, 0, -11}), 1e-5f);
  EXPECT_FALSE(h().log().HasLevel(gz::LogLevel::Error));
}

TEST_F(PhotoTest, ASmoothingTimeOfZeroArrivesInTheNextFrame) {
  h().Step();
  rig().time = 0.0f;
  rig().start_point->transform().SetPosition({2, 2, -9});
  rig().go("go start");
  h().Step();
  // Also catches a division by the zero time: a distance that is not a number fails every
  // less-than comparison.
  EXPECT_LT(gz::Vec3::Distance(CameraAt(), {2, 2, -9}), 1e-3f);
}

TEST_F(PhotoTest, BackgroundsStepInOrderAndWrapToTheFirst) {
  h().Step();
  BackgroundScript& bg = *w.manager->Sc_BackgroundScript;
  ASSERT_GE(bg.Backgrounds.size(), 4u);
  const int count = static_cast<int>(bg.Backgrounds.size());
  // Starts two before the end, so three calls cover a plain step, the wrap and the step after it:
  // with four backgrounds the index goes 2, 3, 0, 1.
  bg.index = count - 2;
  for (int expected : {count - 1, 0, 1}) {
    bg.NextBackground();
    EXPECT_EQ(bg.index, expected);
    EXPECT_EQ(bg.I_background->sprite, bg.Backgrounds[expected]);
    // The UI image and the 3D sprite's material have to change together, or the two would show
    // different backgrounds.
    EXPECT_EQ(bg.M_3dSprite->mainTexture(), bg.Backgrounds[expected]->texture());
  }
  // With a single background the next one is itself, so the index must stay in range at 0.
  bg.Backgrounds.resize(1);
  bg.index = 0;
  bg.NextBackground();
  EXPECT_EQ(bg.index, 0);
}

TEST_F(PhotoTest, TheSelfieShowsTheLastFrontCameraUprightAndTurned) {
  fakes.cameras.devices = {{"back", false}, {"front A", true}, {"front B", true}};
  fakes.cameras.configure = [](gz::FakeCameraState& s) {
    s.rotation_angle = 90;
    s.vertically_mirrored = false;
  };
  OpenPose();
  w.nav->OSelfie();
  h().Step();
  // Both front cameras get opened and the back one does not; the last front one in the list is the
  // one that plays.
  ASSERT_EQ(fakes.cameras.opened.size(), 2u);
  gz::FakeCameraState& used = *fakes.cameras.opened.back();
  EXPECT_EQ(used.device.name, "front B");
  EXPECT_TRUE(used.playing);
  EXPECT_EQ(used.request.width, 720);
  EXPECT_EQ(used.request.fps, 30);
  BackgroundCamera& cam = *w.manager->Sc_BackgroundCamera;
  EXPECT_TRUE(cam.rawimage->gameObject().activeInHierarchy());
  // Before the first frame nothing is laid out.
  h().Step();
  // The camera is not mirrored, so laying it out would turn this height to -1. Still being 1 shows
  // that nothing was applied before a frame arrived.
  EXPECT_EQ(cam.rawimage->uvRect.height, 1.0f);
  gz::PixelBuffer frame;
  frame.Resize(640, 480);
  used.PushFrame(frame);
  h().Step();
  EXPECT_NEAR(cam.rawImageRT->localEulerAngles().z, 270.0f, 0.01f);  // -90 degrees
  EXPECT_FLOAT_EQ(cam.rawImageARF->aspectRatio, 640.0f / 480.0f);
  // Starting at 1 with a height of -1 reads the picture from 1 down to 0, which turns it over.
  // Once the device reports a mirrored picture, the height returns to 1.
  EXPECT_EQ(cam.rawimage->uvRect.y, 1.0f);
  EXPECT_EQ(cam.rawimage->uvRect.height, -1.0f);
  EXPECT_EQ(cam.rawimage->texture->width(), 640);
  used.vertically_mirrored = true;
  h().Step();
  EXPECT_EQ(cam.rawimage->uvRect.height, 1.0f);
  // A capture freezes it; closing the selfie lets the camera go.
  cam.StopCameraTexture();
  EXPECT_FALSE(used.playing);
  w.nav->CSelfie();
  // One stop in total, counting the freeze and the close together.
  EXPECT_EQ(used.stop_calls, 1);
  EXPECT_FALSE(cam.rawimage->gameObject().activeInHierarchy());
}

TEST_F(PhotoTest, WithoutAFrontCameraTheSelfieKeepsThePlainBackground) {
  for (bool any : {false, true}) {
    fakes.cameras.devices.clear();
    if (any) fakes.cameras.devices = {{"back", false}};
    // Each pass must log its own message, so the first pass's lines are removed before the second.
    h().log().Clear();
    w.manager->Sc_BackgroundCamera->PlayCameraTexture();
    EXPECT_TRUE(h().log().Contains(any ? "No front camera detected" : "No camera detected"));
    EXPECT_EQ(w.manager->Sc_BackgroundCamera->FrontCam, nullptr);
    w.manager->Sc_BackgroundCamera->StopCameraTexture();  // nothing to pause, and no error
  }
  EXPECT_TRUE(fakes.cameras.opened.empty());
  EXPECT_FALSE(h().log().HasLevel(gz::LogLevel::Error));
}

TEST_F(PhotoTest, WithBothPermissionsRefusedThePanelExplainsAndAsksForThem) {
  fakes.permissions.granted.clear();
  fakes.permissions.denied = {gz::kPermissionCamera, gz::kPermissionWriteExternalStorage};
  OpenPose();
  gz::Button& cover = *w.nav->hideButtonPictureCamera;
  ASSERT_TRUE(cover.gameObject().activeInHierarchy());
  cover.onClick.Invoke();
  gz::GameObject& panel = w.nav->autorizationVerificationPanel->gameObject();
  EXPECT_TRUE(panel.activeSelf());
  // It is enough that one of the panel's texts carries this ID.
  bool explained = false;
  for (GetRightLanguageText* t : panel.GetComponentsInChildren<GetRightLanguageText>())
    explained = explained || t->TextID == "GS016";
  EXPECT_TRUE(explained);
  gz::Button* ok = nullptr;
  for (gz::Button* b : panel.GetComponentsInChildren<gz::Button>())
    if (b->gameObject().name == "PermissionOk") ok = b;
  ASSERT_NE(ok, nullptr);
  ok->onClick.Invoke();
  // The permissions are asked for in two separate requests, the camera first, not in one list.
  ASSERT_EQ(fakes.permissions.requests.size(), 2u);
  EXPECT_EQ(fakes.permissions.requests[0], std::vector<std::string>{gz::kPermissionCamera});
  EXPECT_EQ(fakes.permissions.requests[1], std::vector<std::string>{gz::kPermissionWriteExternalStorage});
  // 1.9 s and then 0.2 s more bracket the panel's two seconds: still open at 1.9, gone by 2.1.
  h().StepSeconds(1.9f);
  EXPECT_TRUE(panel.activeSelf());
  h().StepSeconds(0.2f);
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_TRUE(cover.gameObject().activeInHierarchy()) << "still refused: the cover stays";
  // Granted already: nothing is asked, the panel still goes.
  fakes.permissions.granted = {gz::kPermissionCamera, gz::kPermissionWriteExternalStorage};
  panel.SetActive(true);
  ok->onClick.Invoke();
  // Still the two requests from before, so this press added none.
  EXPECT_EQ(fakes.permissions.requests.size(), 2u);
  h().StepSeconds(2.1f);
  EXPECT_FALSE(panel.activeSelf());
}

}  // namespace
}  // namespace grimzel::test
