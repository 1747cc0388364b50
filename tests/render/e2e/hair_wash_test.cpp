// End to end, in the game binary: in bramko's hair workshop a child picks the purple shampoo,
// pops three spots of foam by touch, sweeps the shower up and down beside the head until the
// foam has gone, then picks the ginger one (hair_wash.txt). Each stop is a run of the script cut
// at that frame, read from its dump.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace gz {
namespace {

class HairWash : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("grimzel_hair_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    setenv("GRIMZEL_DATA_DIR", (dir_ / "data").c_str(), 1);
    setenv("GRIMZEL_EXTERNAL_DIR", (dir_ / "external").c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  void Run(int frames) {
    const std::string script = (std::filesystem::path(__FILE__).parent_path() / "hair_wash.txt").string();
    const std::string name = "f" + std::to_string(frames);
    const std::string command = std::string(GRIMZEL_BINARY) +
                                " --offscreen --scene bramko --size 720x1280 --fixed-dt 0.033 --frames " +
                                std::to_string(frames) + " --replay " + script + " --dump-scene " +
                                (dir_ / (name + ".json")).string() + " > " + (dir_ / (name + ".log")).string() +
                                " 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "see " << (dir_ / (name + ".log"));
    std::ifstream in(dir_ / (name + ".json"));
    json_.assign(std::istreambuf_iterator<char>(in), {});
  }

  // Bubbles on the head now.
  int Foam() const {
    const std::regex re("\"path\":\\s*\"Character/HeadPivot/Head/Buble\\(Clone\\)\",\\s*\"activeSelf\":\\s*true");
    return static_cast<int>(std::distance(std::sregex_iterator(json_.begin(), json_.end(), re), std::sregex_iterator()));
  }
  // The hair material's colour.
  std::string HairColour() const {
    const std::regex re("\"path\":\\s*\"Character/HeadPivot/Head/Hair\"[^]*?\"_Color\":\\s*\\[([-0-9.e]+),\\s*([-0-9.e]+),\\s*([-0-9.e]+)");
    std::smatch m;
    if (!std::regex_search(json_, m, re)) return "none";
    return m[1].str() + " " + m[2].str() + " " + m[3].str();
  }
  bool Has(const std::string& text) const { return json_.find(text) != std::string::npos; }

  std::filesystem::path dir_;
  std::string json_;
};

TEST_F(HairWash, ABottleFoamsAndDyesTouchesPopTheShowerWashesItAllAndASecondBottleFoamsAgain) {
  Run(69);
  EXPECT_EQ(Foam(), 0);
  const std::string natural = HairColour();
  Run(110);
  const int full = Foam();
  EXPECT_GT(full, 150) << "a head of foam, not a few dots";
  const std::string purple = HairColour();
  EXPECT_NE(purple, natural);
  Run(150);
  EXPECT_LT(Foam(), full) << "the three taps popped their spots";
  EXPECT_GT(Foam(), full / 2);
  Run(525);
  EXPECT_EQ(Foam(), 0) << "the shower washed the rest off";
  EXPECT_TRUE(Has("\"B_NeedShower\":false")) << "the clean reaction ran";
  EXPECT_TRUE(Has("\"EyesClosed\":false")) << "the eyes opened after the water";
  Run(600);
  EXPECT_EQ(Foam(), full);
  EXPECT_NE(HairColour(), purple);
  EXPECT_NE(HairColour(), natural);
}

}  // namespace
}  // namespace gz
