#pragma once
// LighSensor: a diagnostic display of the device's ambient light level. Every frame it writes
// the sensor's reading in lux as decimal text into the 3D text on its own object.

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/media/text_mesh.h"
#include "engine/services/light_sensor.h"

namespace grimzel {

class LighSensor : public gz::Behaviour {
  GZ_COMPONENT(LighSensor)
  LighSensor() = default;
  LighSensor(const LighSensor&) = default;

  // Found when the component starts.
  gz::Ref<gz::TextMesh> tm;         // the 3D text on this object
  gz::LightSensor* test = nullptr;  // the device's light sensor
  GZ_FIELDS(tm)

  void Start() override;
  void Update() override;
};

}  // namespace grimzel
