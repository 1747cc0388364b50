// Every services test runs with its data and external folders in a private temporary folder, so
// no test ever touches the real ~/.local/share/grimzel or ~/Pictures.

#include <gtest/gtest.h>

#include "tests/engine/services/services_test_util.h"

namespace {

class ServicesEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    dir_ = std::make_unique<gz::testing_services::TempDir>();
    setenv("GRIMZEL_DATA_DIR", (*dir_ / "data").c_str(), 1);
    setenv("GRIMZEL_EXTERNAL_DIR", (*dir_ / "external").c_str(), 1);
  }
  void TearDown() override { dir_.reset(); }

 private:
  std::unique_ptr<gz::testing_services::TempDir> dir_;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ServicesEnvironment);

}  // namespace
