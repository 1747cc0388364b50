// The one file writer of the game: what each kind of target gets, and the sweep of what a
// killed write leaves behind.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/services/files.h"
#include "tests/engine/services/full_device.h"
#include "tests/engine/services/services_test_util.h"

namespace gz {
namespace {

namespace fs = std::filesystem;
using testing_services::FilesIn;
using testing_services::FullDevice;
using testing_services::IsCharacterDevice;
using testing_services::TempDir;

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

bool IsLink(const std::string& path) { return fs::is_symlink(fs::symlink_status(path)); }

// Reads a FIFO until its writer closes it; "" after two seconds without one. Opened without
// blocking, so that the writer finds a reader however the two threads are scheduled.
std::future<std::string> ReadFifo(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  return std::async(std::launch::async, [fd] {
    std::string got;
    bool had_data = false;
    for (;;) {
      pollfd p{.fd = fd, .events = POLLIN, .revents = 0};
      if (::poll(&p, 1, 2000) <= 0) break;  // nobody wrote
      char buffer[256];
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n > 0) {
        got.append(buffer, static_cast<size_t>(n));
        had_data = true;
      } else if (n == 0 && had_data) {
        break;  // the writer closed
      } else if (n < 0 && errno != EAGAIN) {
        break;
      }
    }
    ::close(fd);
    return got;
  });
}

// Each target is written with "new"; where an old file was, it held "old".
struct Target {
  const char* name;
  std::function<std::string(const TempDir&)> make;  // returns the path to write
  const char* reason;                               // "" when the write succeeds
  std::function<void(const TempDir&, const std::string&)> check;
};

const Target kTargets[] = {
    {"RegularFile",
     [](const TempDir& d) {
       Put(d / "file", "old");
       ::chmod((d / "file").c_str(), 0640);
       return d / "file";
     },
     "",
     [](const TempDir& d, const std::string&) {
       EXPECT_EQ(Read(d / "file"), "new");
       EXPECT_EQ(fs::status(d / "file").permissions() & fs::perms::all,
                 fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
           << "a replaced file keeps its mode";
     }},
    {"NewFile", [](const TempDir& d) { return d / "file"; }, "",
     [](const TempDir& d, const std::string&) { EXPECT_EQ(Read(d / "file"), "new"); }},
    {"SymlinkToAFile",
     [](const TempDir& d) {
       fs::create_directory(d / "real");
       Put(d / "real/file", "old");
       fs::create_symlink("real/file", d / "link");
       return d / "link";
     },
     "",
     [](const TempDir& d, const std::string&) {
       EXPECT_TRUE(IsLink(d / "link")) << "the link was replaced by a file";
       EXPECT_EQ(Read(d / "real/file"), "new");
       EXPECT_EQ(FilesIn(d / "real"), std::vector<std::string>{"file"});
     }},
    {"DanglingSymlink",
     [](const TempDir& d) {
       fs::create_symlink(d / "not-yet", d / "link");
       return d / "link";
     },
     "",
     [](const TempDir& d, const std::string&) {
       EXPECT_TRUE(IsLink(d / "link"));
       EXPECT_EQ(Read(d / "not-yet"), "new");
     }},
    {"SymlinkChain",
     [](const TempDir& d) {
       fs::create_directory(d / "deep");
       Put(d / "deep/file", "old");
       fs::create_symlink("deep/file", d / "second");
       fs::create_symlink(d / "second", d / "first");
       return d / "first";
     },
     "",
     [](const TempDir& d, const std::string&) {
       EXPECT_TRUE(IsLink(d / "first") && IsLink(d / "second"));
       EXPECT_EQ(Read(d / "deep/file"), "new");
     }},
    {"SymlinkLoop",
     [](const TempDir& d) {
       fs::create_symlink("b", d / "a");
       fs::create_symlink("a", d / "b");
       return d / "a";
     },
     "loop", [](const TempDir& d, const std::string&) { EXPECT_TRUE(IsLink(d / "a")); }},
    {"FullDevice", [](const TempDir& d) { return FullDevice(d.path); }, "No space left",
     [](const TempDir&, const std::string& path) {
       EXPECT_TRUE(IsCharacterDevice(path)) << "the device was replaced by a file";
     }},
    {"FifoWithoutAReader",
     [](const TempDir& d) {
       ::mkfifo((d / "fifo").c_str(), 0600);
       return d / "fifo";
     },
     "nobody reads",
     [](const TempDir& d, const std::string&) { EXPECT_TRUE(fs::is_fifo(d / "fifo")); }},
    {"Folder",
     [](const TempDir& d) {
       fs::create_directory(d / "folder");
       Put(d / "folder/inside", "old");
       return d / "folder";
     },
     "is a folder",
     [](const TempDir& d, const std::string&) { EXPECT_EQ(Read(d / "folder/inside"), "old"); }},
    {"MissingParent", [](const TempDir& d) { return d / "nowhere/file"; }, "does not exist",
     [](const TempDir& d, const std::string&) { EXPECT_FALSE(fs::exists(d / "nowhere")); }},
    {"ParentIsAFile",
     [](const TempDir& d) {
       Put(d / "data", "old");
       return d / "data/file";
     },
     "is a file, not a folder",
     [](const TempDir& d, const std::string&) { EXPECT_EQ(Read(d / "data"), "old"); }},
};

class WriteAtomicTarget : public ::testing::TestWithParam<Target> {};

TEST_P(WriteAtomicTarget, WritesThroughOrRefusesWithAReason) {
  TempDir dir;
  const std::string path = GetParam().make(dir);
  const std::vector<std::string> before = FilesIn(dir.path);
  std::string reason;
  const bool ok = Files::WriteAtomic(path, std::string_view("new"), &reason);
  if (*GetParam().reason == '\0') {
    EXPECT_TRUE(ok) << reason;
  } else {
    EXPECT_FALSE(ok);
    EXPECT_NE(reason.find(GetParam().reason), std::string::npos) << reason;
  }
  GetParam().check(dir, path);
  // No temporary file stays behind, on success or failure.
  for (const std::string& name : FilesIn(dir.path))
    EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
  if (!ok) {
    auto after = FilesIn(dir.path);
    EXPECT_EQ(std::set<std::string>(after.begin(), after.end()),
              std::set<std::string>(before.begin(), before.end()));
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, WriteAtomicTarget, ::testing::ValuesIn(kTargets),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(WriteAtomic, AFifoWithAReaderGetsTheBytesAndStaysAFifo) {
  TempDir dir;
  const std::string fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::future<std::string> got = ReadFifo(fifo);
  std::string reason;
  EXPECT_TRUE(Files::WriteAtomic(fifo, std::string_view("through the pipe"), &reason)) << reason;
  EXPECT_EQ(got.get(), "through the pipe");
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(FilesIn(dir.path), std::vector<std::string>{"fifo"});
}

// Without a reason to fill in, the writer reports the failure itself: one line naming the
// target and the cause.
TEST(WriteAtomic, AFailureIsLoggedOnceWithItsCause) {
  TempDir dir;
  const std::string device = FullDevice(dir.path);
  LogCapture log;
  EXPECT_FALSE(Files::WriteAtomic(device, std::string_view("x")));
  ASSERT_EQ(log.Lines().size(), 1u) << log.Text();
  EXPECT_NE(log.Text().find(device), std::string::npos) << log.Text();
  EXPECT_NE(log.Text().find("No space left"), std::string::npos) << log.Text();
}

// A move onto a symlink lands in the file it names, and one onto a folder is refused with the
// source kept, as a write would be.
TEST(Move, FollowsTheWriteRuleAtItsTarget) {
  TempDir dir;
  fs::create_directory(dir / "gallery");
  Put(dir / "gallery/picture.png", "old");
  fs::create_symlink("gallery/picture.png", dir / "link.png");
  Put(dir / "new.png", "new");
  ASSERT_TRUE(Files::Move(dir / "new.png", dir / "link.png"));
  EXPECT_TRUE(IsLink(dir / "link.png"));
  EXPECT_EQ(Read(dir / "gallery/picture.png"), "new");
  EXPECT_FALSE(fs::exists(dir / "new.png"));

  Put(dir / "again.png", "again");
  LogCapture log;
  EXPECT_FALSE(Files::Move(dir / "again.png", dir / "gallery"));
  EXPECT_TRUE(log.Contains("is a folder")) << log.Text();
  EXPECT_EQ(Read(dir / "again.png"), "again");
}

// What the sweep takes: the writer's own temporaries of this file, beside the file a link
// leads to; never another file's, nor a name that merely starts the same way.
TEST(RemoveStaleTemporaries, TakesOnlyThisFilesLeftovers) {
  TempDir dir;
  fs::create_directory(dir / "real");
  Put(dir / "real/save.bin", "kept");
  fs::create_symlink("real/save.bin", dir / "save.bin");
  for (const char* name : {"real/save.bin.tmpAb12Cd", "real/save.bin.tmpZZZZZZ", "save.bin.tmp123456",
                           "real/save.bin.tmp-notes.txt", "real/other.bin.tmpAb12Cd"})
    Put(dir / name, "left");
  EXPECT_EQ(Files::RemoveStaleTemporaries(dir / "save.bin"), 2);
  auto left = FilesIn(dir / "real");
  EXPECT_EQ(std::set<std::string>(left.begin(), left.end()),
            (std::set<std::string>{"save.bin", "save.bin.tmp-notes.txt", "other.bin.tmpAb12Cd"}));
  EXPECT_TRUE(fs::exists(dir / "save.bin.tmp123456")) << "the link's folder is not the file's";
}

}  // namespace
}  // namespace gz
