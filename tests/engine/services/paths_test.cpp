/*
 * Checks where the game's files end up: the data folder, the external storage root, the mapping of
 * phone paths below that root, and the Files helpers that apply the mapping. Environment variables
 * decide the folders, so the tests point HOME and the related variables into a TempDir and unset
 * the ones that would take precedence. Inner blocks override one variable and restore it on
 * leaving, which lets a test walk through the order of precedence.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "engine/core/log.h"
#include "engine/services/files.h"
#include "engine/services/paths.h"
#include "tests/engine/services/services_test_util.h"

namespace gz {
namespace {

using testing_services::FilesIn;
using testing_services::ScopedEnv;
using testing_services::TempDir;

TEST(Paths, DataFolderFollowsTheEnvironmentAndIsCreated) {
  TempDir home;
  ScopedEnv h("HOME", home.path);
  {
    // The trailing slash is dropped from the answer, so callers can append "/name" without
    // doubling it.
    ScopedEnv d("GRIMZEL_DATA_DIR", home / "mine/");
    EXPECT_EQ(DataFolder(), home / "mine");
    EXPECT_TRUE(Files::Exists(home / "mine"));
  }
  // Unset for the rest of the test, since it would win over the two sources tried next.
  ScopedEnv d("GRIMZEL_DATA_DIR", std::nullopt);
  {
    ScopedEnv x("XDG_DATA_HOME", home / "xdg");
    // The shared XDG folder gets a "grimzel" subfolder, whereas GRIMZEL_DATA_DIR is used as it
    // stands.
    EXPECT_EQ(DataFolder(), home / "xdg/grimzel");
  }
  // A relative path is skipped and the default below HOME applies; its missing parents .local and
  // share are created too.
  ScopedEnv x("XDG_DATA_HOME", "relative/is/ignored");
  EXPECT_EQ(DataFolder(), home / ".local/share/grimzel");
  EXPECT_TRUE(Files::Exists(home / ".local/share/grimzel"));
}

// Every save asks for the data folder; one that cannot be made is reported once, not at
// every save.
TEST(Paths, ADataFolderThatCannotBeMadeIsReportedOnce) {
  TempDir home;
  // A plain file where a parent folder is needed makes the creation fail even for root, which a
  // folder without write permission would not.
  std::ofstream(home / "data") << "a file in the way";
  ScopedEnv d("GRIMZEL_DATA_DIR", home / "data/grimzel");
  LogCapture log;
  // The path is still returned although the folder could not be made, so a caller learns of the
  // problem only when its write fails.
  for (int save = 0; save < 3; ++save) EXPECT_EQ(DataFolder(), home / "data/grimzel");
  EXPECT_EQ(log.Count("Cannot create the data folder " + home / "data/grimzel"), 1) << log.Text();
}

TEST(Paths, ExternalRootFollowsTheEnvironmentThenTheUserDirsFile) {
  TempDir home;
  ScopedEnv h("HOME", home.path);
  // Without this, a config folder set on the machine would be searched instead of the .config
  // below the temporary HOME.
  ScopedEnv c("XDG_CONFIG_HOME", std::nullopt);
  ScopedEnv p("XDG_PICTURES_DIR", std::nullopt);
  {
    ScopedEnv e("GRIMZEL_EXTERNAL_DIR", "/srv/pics/");
    EXPECT_EQ(ExternalStorageRoot(), "/srv/pics");
  }
  ScopedEnv e("GRIMZEL_EXTERNAL_DIR", std::nullopt);
  EXPECT_EQ(ExternalStorageRoot(), home / "Pictures");  // no user-dirs file

  Files::MakeFolders(home / ".config");
  // The $HOME here is literal text in the file, which the reader has to expand; the comment line
  // and the desktop entry must be passed over.
  std::ofstream(home / ".config/user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                 << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                 << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  // The same process got the default a moment ago, so the file is read again and the first answer
  // is not kept.
  EXPECT_EQ(ExternalStorageRoot(), home / "Bilder");
  {
    ScopedEnv pe("XDG_PICTURES_DIR", "/media/photos");
    EXPECT_EQ(ExternalStorageRoot(), "/media/photos");
  }
  // Pointing the folder at the home folder means "disabled".
  std::ofstream(home / ".config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/\"\n";
  EXPECT_EQ(ExternalStorageRoot(), home / "Pictures");
}

TEST(Paths, GamePathsMapBelowTheExternalRoot) {
  ScopedEnv e("GRIMZEL_EXTERNAL_DIR", "/ext/root");
  struct Case {
    const char* game_path;
    const char* expected;  // "" = refused
  };
  // The prefix matches only as a whole folder name, so "/storage/emulated/01" passes through
  // untouched. Dots are resolved before the check: "PXQ/../test.txt" ends inside the root and is
  // mapped, while "PXQ/../../x" climbs one level above it and is refused.
  const Case cases[] = {
      {"/storage/emulated/0/PXQ/Screenshot0.png", "/ext/root/PXQ/Screenshot0.png"},
      {"/storage/emulated/0/PXQ/", "/ext/root/PXQ/"},
      {"/storage/emulated/0/", "/ext/root"},
      {"/storage/emulated/0", "/ext/root"},
      {"/storage/emulated/0//PXQ//./a.png", "/ext/root/PXQ/a.png"},
      {"/storage/emulated/0/PXQ/../test.txt", "/ext/root/test.txt"},    // ".." that stays inside
      {"/storage/emulated/0/..", ""},
      {"/storage/emulated/0/../../etc/passwd", ""},
      {"/storage/emulated/0/PXQ/../../x", ""},
      {"/storage/emulated/01/PXQ/a.png", "/storage/emulated/01/PXQ/a.png"},  // not the prefix
      {"/home/someone/.local/share/grimzel/test.txt", "/home/someone/.local/share/grimzel/test.txt"},
      {"relative/file.txt", "relative/file.txt"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_EQ(ResolveGamePath(c.game_path), c.expected) << c.game_path;
    // Ties the message to the refusal in both directions: logged for each refused path and for
    // none of the others.
    EXPECT_EQ(log.Contains("leaves the external storage folder"), std::string(c.expected).empty())
        << c.game_path;
  }
}

TEST(Files, HelpersWorkThroughTheMapping) {
  TempDir ext;
  ScopedEnv e("GRIMZEL_EXTERNAL_DIR", ext.path);
  const std::string picture = "/storage/emulated/0/PXQ/Screenshot0.png";
  EXPECT_FALSE(Files::Exists(picture));
  // Writing does not create missing folders; MakeFolders has to come first.
  EXPECT_FALSE(Files::WriteAtomic(picture, std::string_view("no folder yet")));
  ASSERT_TRUE(Files::MakeFolders("/storage/emulated/0/PXQ/"));
  ASSERT_TRUE(Files::WriteAtomic(picture, std::string_view("png bytes")));
  // Reads through the real path, which proves that the phone path was mapped and not used
  // literally.
  EXPECT_EQ(Files::ReadText(ext / "PXQ/Screenshot0.png"), "png bytes");
  EXPECT_TRUE(Files::Exists(picture));

  ASSERT_TRUE(Files::Move(picture, "/storage/emulated/0/PXQ/test.txt"));
  EXPECT_FALSE(Files::Exists(picture));
  EXPECT_EQ(Files::ReadText("/storage/emulated/0/PXQ/test.txt"), "png bytes");
  EXPECT_TRUE(Files::Delete("/storage/emulated/0/PXQ/test.txt"));
  EXPECT_TRUE(Files::Delete("/storage/emulated/0/PXQ/test.txt"));  // already gone is fine
  // A missing file gives no value, which differs from an empty file.
  EXPECT_FALSE(Files::ReadBytes("/storage/emulated/0/PXQ/test.txt").has_value());

  LogCapture log;
  EXPECT_FALSE(Files::WriteAtomic("/storage/emulated/0/../escape.txt", std::string_view("x")));
  // Looks at the place a plain joining of root and rest would have reached.
  EXPECT_FALSE(Files::Exists(ext.path + "/../escape.txt"));
  EXPECT_TRUE(log.Contains("leaves the external storage folder"));
}

TEST(Files, FailedAtomicWriteLeavesTheOldContentAndNoTemporary) {
  TempDir dir;
  const std::string file = dir / "settings.bin";
  ASSERT_TRUE(Files::WriteAtomic(file, std::string_view("old")));
  ASSERT_TRUE(Files::WriteAtomic(file, std::string_view("new")));
  EXPECT_EQ(Files::ReadText(file), "new");
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  // The mask leaves out the file type bits that st_mode also holds.
  EXPECT_EQ(st.st_mode & 0777, 0644u);

  // A folder where the file should go: the rename fails whatever the user's rights are.
  const std::string blocked = dir / "blocked";
  ASSERT_TRUE(Files::MakeFolders(blocked));
  // Gives the folder content, so that it cannot be replaced as an empty one could, and so that
  // damage would show.
  std::ofstream(blocked + "/keep") << "inside";
  LogCapture log;
  EXPECT_FALSE(Files::WriteAtomic(blocked, std::string_view("replacement")));
  EXPECT_TRUE(log.Contains("Cannot write " + blocked)) << log.Text();
  EXPECT_EQ(Files::ReadText(blocked + "/keep"), "inside");
  // The two entries are settings.bin and blocked.
  EXPECT_EQ(FilesIn(dir.path).size(), 2u) << "a temporary file was left behind";
}

}  // namespace
}  // namespace gz
