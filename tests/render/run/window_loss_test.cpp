// The game in a window on a private X server, and the window taken away from outside: destroyed
// by another client, its client killed (as xkill does), or the server itself gone. Each ends the
// run as a close does (outputs written, exit status 0) instead of Xlib ending the process.
// Skipped where Xvfb is not installed (scripts/setup installs it).

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "tests/render/run/game_process.h"

namespace gz::test {
namespace {

// The few Xlib calls another client makes, loaded at run time: the suite links no X library.
class OtherXClient {
 public:
  explicit OtherXClient(const std::string& display) {
    lib_ = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!lib_) return;
    Load(open_, "XOpenDisplay");
    Load(close_, "XCloseDisplay");
    Load(root_, "XDefaultRootWindow");
    Load(tree_, "XQueryTree");
    Load(fetch_name_, "XFetchName");
    Load(free_, "XFree");
    Load(destroy_, "XDestroyWindow");
    Load(kill_client_, "XKillClient");
    Load(sync_, "XSync");
    if (open_) display_ = open_(display.c_str());
  }
  ~OtherXClient() {
    if (display_) close_(display_);
    if (lib_) dlclose(lib_);
  }
  bool ok() const { return display_ != nullptr; }

  // The top-level window with this title, or 0.
  unsigned long FindWindow(const char* title) {
    unsigned long root_return = 0, parent = 0, *children = nullptr, found = 0;
    unsigned count = 0;
    if (!tree_(display_, root_(display_), &root_return, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
      char* name = nullptr;
      if (fetch_name_(display_, children[i], &name) && name) {
        if (std::strcmp(name, title) == 0) found = children[i];
        free_(name);
      }
    }
    if (children) free_(children);
    return found;
  }
  void Destroy(unsigned long window) {
    destroy_(display_, window);
    sync_(display_, 0);
  }
  void KillClientOf(unsigned long window) {
    kill_client_(display_, window);
    sync_(display_, 0);
  }

 private:
  template <class F>
  void Load(F& f, const char* name) {
    f = reinterpret_cast<F>(dlsym(lib_, name));
  }
  void* lib_ = nullptr;
  void* display_ = nullptr;
  void* (*open_)(const char*) = nullptr;
  int (*close_)(void*) = nullptr;
  unsigned long (*root_)(void*) = nullptr;
  int (*tree_)(void*, unsigned long, unsigned long*, unsigned long*, unsigned long**,
               unsigned*) = nullptr;
  int (*fetch_name_)(void*, unsigned long, char**) = nullptr;
  int (*free_)(void*) = nullptr;
  int (*destroy_)(void*, unsigned long) = nullptr;
  int (*kill_client_)(void*, unsigned long) = nullptr;
  int (*sync_)(void*, int) = nullptr;
};

enum class Loss { Destroyed, ClientKilled, ServerGone };

class WindowLoss : public GameProcess, public ::testing::WithParamInterface<Loss> {
 protected:
  void SetUp() override {
    GameProcess::SetUp();
    // Xvfb picks a free display number (suites run side by side) and writes it to descriptor 3.
    // -noreset: it would write the number again, into a closed pipe, and die, each time its last
    // client leaves, as the game's display check does before the window opens.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    server_ = SpawnProcess(
        {"Xvfb", "-displayfd", "3", "-noreset", "-nolisten", "tcp", "-screen", "0", "400x400x24"},
        Log("xvfb").string(), fds[1]);
    close(fds[1]);
    // The number and its newline come in two writes; closing the pipe between them kills Xvfb.
    std::string number;
    char c = 0;
    while (server_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
      if (server_ > 0) Wait(server_);
      server_ = -1;
      GTEST_SKIP() << "no X server for the window: Xvfb is missing or did not start (see "
                   << Log("xvfb") << ")";
    }
    display_ = ":" + number;
    setenv("DISPLAY", display_.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void TearDown() override {
    if (server_ > 0) {
      kill(server_, SIGTERM);
      Wait(server_);
    }
    unsetenv("DISPLAY");
    GameProcess::TearDown();
  }

  pid_t server_ = -1;
  std::string display_;
};

TEST_P(WindowLoss, EndsTheRunAsOnACloseAndWritesTheOutputs) {
  std::vector<std::string> args = {"--size", "90x160"};
  for (const std::string& a : OutputArgs()) args.push_back(a);
  const pid_t game = Start("game", args);
  ASSERT_GT(game, 0);
  WaitUntilPlaying("game");
  {
    OtherXClient other(display_);
    ASSERT_TRUE(other.ok()) << "cannot reach the X server " << display_;
    const unsigned long window = other.FindWindow("Grimzel");
    ASSERT_NE(window, 0u) << "the game's window is not on " << display_ << "; its log:\n"
                          << ReadLog("game");
    if (GetParam() == Loss::Destroyed) other.Destroy(window);
    if (GetParam() == Loss::ClientKilled) other.KillClientOf(window);
  }
  // After the other client has gone: Xlib would end this test too on a broken connection.
  if (GetParam() == Loss::ServerGone) {
    kill(server_, SIGTERM);
    Wait(server_);
    server_ = -1;
  }
  ASSERT_TRUE(EndedCleanly(Wait(game), "game"));
  ExpectOutputs(90, 160);
}

INSTANTIATE_TEST_SUITE_P(Ways, WindowLoss,
                         ::testing::Values(Loss::Destroyed, Loss::ClientKilled, Loss::ServerGone),
                         [](const auto& p) {
                           return std::string(p.param == Loss::Destroyed      ? "Destroyed"
                                              : p.param == Loss::ClientKilled ? "ClientKilled"
                                                                              : "ServerGone");
                         });

}  // namespace
}  // namespace gz::test
