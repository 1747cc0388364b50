#pragma once
// A small streaming JSON writer: objects, arrays, strings (escaped), numbers, booleans.
//
//   JsonWriter j;
//   j.BeginObject().Key("name").String("Nose").Key("active").Bool(true).EndObject();

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace gz {

class JsonWriter {
 public:
  JsonWriter& BeginObject();
  JsonWriter& EndObject();
  JsonWriter& BeginArray();
  JsonWriter& EndArray();
  JsonWriter& Key(std::string_view key);
  JsonWriter& String(std::string_view s);
  JsonWriter& Number(double v);
  JsonWriter& Int(long long v);
  JsonWriter& Bool(bool v);
  JsonWriter& Null();
  // Arrays of components.
  JsonWriter& Vec(Vec2 v);
  JsonWriter& Vec(Vec3 v);
  JsonWriter& Vec(Quat q);
  JsonWriter& Rgba(Color c);

  const std::string& str() const { return out_; }

 private:
  void Separate();
  std::string out_;
  std::vector<bool> first_;  // per open container: nothing written in it yet
  bool after_key_ = false;
};

}  // namespace gz
