// Capture and share: what a capture hides and shows, the numbering of the gallery's pictures,
// the pose record, the input blocker, and every way saving the picture can fail.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/image/png.h"
#include "engine/services/files.h"
#include "engine/services/paths.h"
#include "engine/services/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_utility.h"
#include "game/photo/background_script.h"
#include "tests/game/photo/photo_fixture.h"

namespace grimzel::test {
namespace {

namespace fs = std::filesystem;

// Drives the workshop through the Photo fixture and checks the outcome in three places: the
// scene's objects, the files on disk, and the calls recorded by the fake services. Photo's
// constructor clears the gallery, the preferences and leftover Screenshot files, so each test
// starts numbering from an empty state. ShareNow returns once the picture is scanned or ShareOn
// drops, which is before the share sheet opens; tests that look at the sheet or share again must
// first step another 1.1 s. ShareFailure runs the same flow with one obstacle arranged beforehand.
class CaptureShare : public ::testing::Test, public Photo {
 public:
  GameManagerScript& m() { return *w.manager; }
  // Creates the parent folders first, because an output stream cannot, and replaces whatever the
  // file held.
  void WriteFile(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << bytes;
  }
  // A file that cannot be opened reads as an empty string, so comparing with non-empty text also
  // catches a deleted file.
  std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

TEST_F(CaptureShare, ACaptureHidesTheWorkshopAndOpensTheEditorOnThePicture) {
  OpenPose();
  gz::UiImage& background = *m().Sc_BackgroundScript->I_background;
  for (bool selfie : {false, true}) {
    SCOPED_TRACE(selfie ? "selfie" : "pose");
    if (selfie) w.nav->OSelfie();
    // Switched off beforehand, so finding it enabled later proves that the capture turned it on.
    background.SetEnabled(false);
    w.nav->OpenScreenshot();
    ASSERT_TRUE(m().Capture());
    EXPECT_FALSE(m().Capture()) << "a second tap during the wait starts a second capture";
    // Stops as soon as the UI goes dark, while the capture is still under way; the checks below
    // hold only in that window.
    ASSERT_TRUE(h().StepUntil([&] { return !m().UI->activeSelf(); }, 30));
    for (gz::GameObject* panel : {m().BackgroundPanel.Get(), m().MainMenuPanel.Get(), m().HairPanel.Get(),
                                  m().NewPosePanel.Get(), m().UI.Get(), w.backdrop})
      EXPECT_FALSE(panel->activeSelf()) << panel->name;
    // The chosen background stands in for the backdrop, except behind the selfie's live camera.
    EXPECT_EQ(background.enabled(), !selfie);
    // The counter runs across both passes: 0 in the first means nothing has been read yet, and the
    // 1 in the second is the first pass's read.
    EXPECT_EQ(screen->reads, selfie ? 1 : 0) << "read before the two frame ends";
    h().Step(3);
    EXPECT_TRUE(m().EditScreenshotPanel->activeSelf());
    EXPECT_TRUE(m().UI->activeSelf());
    EXPECT_FALSE(m().canModify);
    ASSERT_NE(m().ScreenshotImg->sprite, nullptr);
    EXPECT_EQ(m().ScreenshotImg->sprite->texture()->width(), 720);
    EXPECT_EQ(m().ScreenshotImg->sprite->texture()->height(), 1280);
    // Puts the editor away by hand so that the selfie pass starts from the workshop again.
    m().EditScreenshotPanel->SetActive(false);
    w.nav->CloseScreenshot();
    h().Step();
  }
}

TEST_F(CaptureShare, ACaptureThatCannotReadTheScreenBringsTheWorkshopBack) {
  OpenPose();
  screen->readable = false;
  CaptureNow();
  EXPECT_TRUE(h().log().Contains("Capture: the screen could not be read"));
  EXPECT_FALSE(m().EditScreenshotPanel->activeSelf());
  EXPECT_TRUE(m().UI->activeSelf());
  EXPECT_TRUE(m().MainMenuPanel->activeSelf());
  EXPECT_TRUE(w.backdrop->activeSelf());
  EXPECT_TRUE(w.nav->B_CanSwipe);
  EXPECT_FALSE(m().Sc_BackgroundScript->I_background->enabled());
  // Capture returns false while one is running, so true here shows that the failed one cleared its
  // state.
  EXPECT_TRUE(m().Capture()) << "the next capture can start";
}

TEST_F(CaptureShare, PicturesAreNumberedPastEveryOneInTheGallery) {
  OpenPose();
  // A first share on a device without the folder.
  ShareNow();
  EXPECT_TRUE(fs::is_regular_file(Picture(0)));
  // Lets the pending share finish, so that ShareOn is down before the next one.
  h().StepSeconds(1.1f);
  // Two pictures left by an earlier visit, in a freshly loaded scene (id back at 0).
  fs::remove(Picture(0));
  WriteFile(Picture(0), "earlier visit 0");
  WriteFile(Picture(1), "earlier visit 1");
  m().id = 0;
  // With 0 and 1 taken and the id at 0, the first share must skip to 2 and the next goes to 3.
  for (int expected : {2, 3}) {
    ShareNow();
    EXPECT_TRUE(fs::is_regular_file(Picture(expected))) << expected;
    h().StepSeconds(1.1f);
  }
  EXPECT_EQ(ReadFile(Picture(0)), "earlier visit 0");
  EXPECT_EQ(ReadFile(Picture(1)), "earlier visit 1");
  const gz::Image shot = gz::ReadPng(Picture(3));
  EXPECT_EQ(shot.Width(), 720);
  EXPECT_EQ(shot.Height(), 1280);
  EXPECT_EQ(shot.Format(), gz::PixelFormat::RGB8);
  // Three shares were made, numbered 0, 2 and 3, so index 2 is Screenshot3.
  ASSERT_EQ(fakes.media_scanner.scanned.size(), 3u);
  EXPECT_EQ(fakes.media_scanner.scanned[2], "/storage/emulated/0/PXQ/Screenshot3.png");
  ASSERT_EQ(fakes.share_sheet.requests.size(), 3u);
  EXPECT_EQ(fakes.share_sheet.requests[2].path, "/storage/emulated/0/PXQ/Screenshot3.png");
  EXPECT_TRUE(fakes.share_sheet.requests[2].mime_type.empty());
  EXPECT_FALSE(fs::exists(gz::DataFolder() + "/Screenshot3.png")) << "the temporary file was moved";
}

TEST_F(CaptureShare, EachShareAddsAPoseRecordWithTheFaceOfThatMoment) {
  OpenPose();
  gz::PreferenceStore& store = gz::PreferenceStore::Shared();
  m().NoseController->transform().SetLocalPosition({0.25f, -0.5f, 0});
  ShareNow();
  // The preferences started empty, so the record takes suffix 0, the old count, and the count
  // becomes 1.
  EXPECT_EQ(store.GetInt("Saves", -1), 1);
  const std::string value = store.GetString("Save_0");
  ASSERT_FALSE(value.empty());
  EXPECT_LT(std::stoll(value), 99999999);
  EXPECT_FLOAT_EQ(store.GetFloat("NoseController_X0", 9), 0.25f);
  EXPECT_FLOAT_EQ(store.GetFloat("NoseController_Y0", 9), -0.5f);
  h().StepSeconds(1.1f);
  // A count of 7 must put the next record under suffix 7 and leave 8.
  store.SetInt("Saves", 7);
  ShareNow();
  EXPECT_EQ(store.GetInt("Saves", -1), 8);
  EXPECT_TRUE(store.HasKey("Save_7"));
  EXPECT_TRUE(store.HasKey("R_Ear_Y7"));
}

TEST_F(CaptureShare, DuringTheSecondBeforeTheShareSheetTouchesReachNothing) {
  OpenPose();
  int clicks = 0;
  gz::Button& share = *m().ShareBtn->GetComponent<gz::Button>();
  m().EditScreenshotPanel->SetActive(true);
  h().Step();
  // Taken while the button is still showing, since sharing hides its parent.
  const gz::Vec2 at = gz::WorldToScreenPoint(m().UICamera.Get(), share.transform().position());
  share.onClick.AddListener([&clicks] { ++clicks; });
  ShareNow();
  EXPECT_TRUE(m().ShareOn);
  EXPECT_TRUE(BlockerActive());
  EXPECT_FALSE(m().G_ShareDisapearParent->activeSelf());
  m().G_ShareDisapearParent->SetActive(true);  // the button is there to be hit, if nothing swallowed it
  h().Tap(at);
  h().Step();
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(fakes.share_sheet.requests.empty());
  h().StepSeconds(1.1f);
  EXPECT_EQ(fakes.share_sheet.requests.size(), 1u);
  EXPECT_FALSE(m().ShareOn);
  EXPECT_FALSE(BlockerActive());
  // The same tap now lands, which shows the position was right and that the earlier 0 came from
  // the blocker.
  h().Tap(at);
  h().Step();
  EXPECT_EQ(clicks, 1);
}

// Every way saving can fail leaves the gallery as it was, the share sheet closed, the pose
// records unchanged, and the editor's menus and touches back.
struct Failure {
  const char* name;
  // A plain function pointer, so the lambdas given for it cannot capture; each runs after the pose
  // workshop is open and before the share.
  void (*arrange)(CaptureShare&);
};

class ShareFailure : public CaptureShare, public ::testing::WithParamInterface<Failure> {};

TEST_P(ShareFailure, LeavesNothingBehindAndGivesTheTouchesBack) {
  OpenPose();
  GetParam().arrange(*this);
  // A non-zero count, so that both a reset to 0 and a stray increment to 3 would show.
  gz::PreferenceStore::Shared().SetInt("Saves", 2);
  ShareNow();
  h().StepSeconds(1.1f);
  EXPECT_TRUE(h().log().Contains("Share: ")) << GetParam().name;
  EXPECT_FALSE(BlockerActive());
  EXPECT_TRUE(m().G_ShareDisapearParent->activeSelf());
  EXPECT_FALSE(m().ShareOn);
  EXPECT_TRUE(fakes.share_sheet.requests.empty());
  EXPECT_TRUE(fakes.media_scanner.scanned.empty());
  EXPECT_EQ(gz::PreferenceStore::Shared().GetInt("Saves"), 2);
  EXPECT_FALSE(fs::exists(Picture(0)));
  // Asks for a regular file, not mere existence, because in the TemporaryBlocked case a folder
  // stands at this path.
  EXPECT_FALSE(fs::is_regular_file(gz::DataFolder() + "/Screenshot0.png")) << "the temporary file is left";
}

// The gallery is empty in these cases, so the share takes number 0, and the blocking folder has to
// carry that name. The case name becomes part of the test's name and may hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShareFailure,
    ::testing::Values(
        Failure{"GalleryIsAFile", [](CaptureShare& t) { t.WriteFile(t.Gallery(), "not a folder"); }},
        Failure{"ScreenUnreadable", [](CaptureShare& t) { t.screen->readable = false; }},
        // The temporary file cannot be written: a folder stands where it goes.
        Failure{"TemporaryBlocked",
                [](CaptureShare&) { fs::create_directories(gz::DataFolder() + "/Screenshot0.png/x"); }}),
    [](const ::testing::TestParamInfo<Failure>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace grimzel::test
