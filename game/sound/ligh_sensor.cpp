#include "game/sound/ligh_sensor.h"

#include <charconv>

#include "engine/core/game_object.h"
#include "engine/services/services.h"

namespace grimzel {

void LighSensor::Start() {
  tm = GetComponent<gz::TextMesh>();
  test = gz::Services::Get().light_sensor;
}

void LighSensor::Update() {
  // The shortest text that reads back as the same number: "312.5", not "312.500000".
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, test ? test->Lux() : 0.0f);
  tm->SetText(std::string(text, result.ptr));
}

}  // namespace grimzel
