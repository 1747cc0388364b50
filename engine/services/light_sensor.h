#pragma once
// The ambient light sensor (phones have one; desktops do not).

namespace gz {

class LightSensor {
 public:
  virtual ~LightSensor() = default;
  virtual bool Available() const = 0;
  // The latest reading in lux; 0 when there is no sensor.
  virtual float Lux() const = 0;
};

class DesktopLightSensor final : public LightSensor {
 public:
  bool Available() const override { return false; }
  float Lux() const override { return 0.0f; }
};

}  // namespace gz
