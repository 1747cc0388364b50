#pragma once
// A component that appends every hook it receives to a shared list, so a test can check the
// order of the frame and of the life cycle ("A.Awake", "B.Update", …).

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace gz::test {

class Recorder : public Component {
  GZ_COMPONENT(Recorder)
  Recorder(std::vector<std::string>* events, std::string label)
      : events_(events), label_(std::move(label)) {}

  void Awake() override { Add("Awake"); }
  void OnEnable() override { Add("OnEnable"); }
  void Start() override { Add("Start"); }
  void Update() override { Add("Update"); }
  void FixedUpdate() override { Add("FixedUpdate"); }
  void LateUpdate() override { Add("LateUpdate"); }
  void OnDisable() override { Add("OnDisable"); }
  void OnDestroy() override { Add("OnDestroy"); }

  void Add(const std::string& what) { events_->push_back(label_ + "." + what); }

 private:
  std::vector<std::string>* events_;
  std::string label_;
};

// The same, running before everything else (as the workshop's manager does).
class EarlyRecorder : public Recorder {
  GZ_COMPONENT(EarlyRecorder)
  static constexpr int kExecutionOrder = -100;
  using Recorder::Recorder;
};

}  // namespace gz::test
