// Nothing leaves the device and nothing runs a shell: the game binary, run through every
// registered scene under strace, opens no socket but local (AF_UNIX) ones and starts no program
// but itself — the desktop opener with a single argument is the only other program it may start
// (the share sheet and the URL opener), and never through a shell.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "content/scenes/scene_list.h"
#include "engine/core/scene.h"

namespace gz {
namespace {

std::vector<std::string> SceneNames() {
  SceneRegistry registry;
  grimzel::RegisterScenes(registry);
  std::vector<std::string> names;
  for (int i = 0; i < registry.Count(); ++i) names.push_back(*registry.NameOf(i));
  return names;
}

// What a trace shows that the rule forbids, one line each.
std::vector<std::string> Violations(const std::filesystem::path& trace) {
  std::vector<std::string> bad;
  std::ifstream in(trace);
  const std::regex socket_call(R"(socket\((AF_[A-Z0-9]+|\d+))");
  const std::regex exec_call(R"(execve\("([^"]*)\", \[(.*)\], )");
  bool first_exec = true;
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_search(line, m, socket_call) && m[1] != "AF_UNIX" && m[1] != "AF_LOCAL") {
      bad.push_back(line);
    } else if (std::regex_search(line, m, exec_call)) {
      if (first_exec) {  // the game binary itself
        first_exec = false;
        continue;
      }
      const std::string program = std::filesystem::path(m[1].str()).filename();
      const std::string args = m[2];
      const bool one_argument = std::count(args.begin(), args.end(), ',') == 1;
      if (program != "xdg-open" || !one_argument) bad.push_back(line);
    }
  }
  return bad;
}

TEST(NoNetwork, EveryScenePlaysWithoutSocketsOrShells) {
  ASSERT_EQ(std::system("command -v strace > /dev/null"), 0) << "strace is missing: run scripts/setup";
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("grimzel_no_network_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::vector<std::string> scenes = SceneNames();
  ASSERT_FALSE(scenes.empty());
  for (const std::string& scene : scenes) {
    SCOPED_TRACE(scene);
    const std::filesystem::path trace = dir / (scene + ".trace");
    const std::string command = "GRIMZEL_DATA_DIR=" + (dir / "data").string() +
                                " GRIMZEL_EXTERNAL_DIR=" + (dir / "external").string() +
                                " strace -f -qq -e trace=socket,execve,execveat -o " + trace.string() + " " +
                                GRIMZEL_BINARY + " --offscreen --size 180x320 --fixed-dt 0.02 --frames 60 --scene '" +
                                scene + "' > " + (dir / (scene + ".log")).string() + " 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run failed: " << command;
    const std::vector<std::string> bad = Violations(trace);
    for (const std::string& line : bad) ADD_FAILURE() << line;
  }
  std::filesystem::remove_all(dir);
}

// The checker itself, on lines as strace writes them.
TEST(NoNetwork, TheTraceCheckerFlagsNetworkSocketsAndOtherPrograms) {
  const std::filesystem::path trace =
      std::filesystem::temp_directory_path() / ("grimzel_trace_" + std::to_string(getpid()));
  std::ofstream(trace) << "1 execve(\"/g/grimzel\", [\"/g/grimzel\", \"--offscreen\"], 0x1 /* 3 vars */) = 0\n"
                          "1 socket(AF_UNIX, SOCK_STREAM|SOCK_CLOEXEC, 0) = 3\n"
                          "1 socket(AF_INET, SOCK_DGRAM, IPPROTO_IP) = 4\n"
                          "2 execve(\"/usr/bin/xdg-open\", [\"xdg-open\", \"/p/a.png\"], 0x1 /* 3 vars */) = 0\n"
                          "3 execve(\"/bin/sh\", [\"sh\", \"-c\", \"xdg-open x\"], 0x1 /* 3 vars */) = 0\n"
                          "4 execve(\"/usr/bin/xdg-open\", [\"xdg-open\", \"a\", \"b\"], 0x1 /* 3 vars */) = 0\n";
  const std::vector<std::string> bad = Violations(trace);
  std::filesystem::remove(trace);
  ASSERT_EQ(bad.size(), 3u);
  EXPECT_NE(bad[0].find("AF_INET"), std::string::npos);
  EXPECT_NE(bad[1].find("/bin/sh"), std::string::npos);
  EXPECT_NE(bad[2].find("\"b\""), std::string::npos);
}

}  // namespace
}  // namespace gz
