/*
 * Builds JSON text by appending to one string, placing commas by itself. A stack holds one flag
 * per open object or array, telling whether its next item is the first, and another flag marks
 * that a key is waiting for its value. Callers must follow each key with one value and match each
 * Begin with its End, as nothing here checks it.
 */
#include "engine/inspect/json_writer.h"

#include <cmath>
#include <cstdio>

#include "engine/services/json_text.h"

namespace gz {

void JsonWriter::Separate() {
  // The key already placed any comma, so its value adds none: after "a":1, the key "b" writes the
  // comma and 2 follows bare.
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (!first_.empty()) {
    if (!first_.back()) out_ += ',';
    first_.back() = false;
  }
}

JsonWriter& JsonWriter::BeginObject() {
  Separate();
  out_ += '{';
  // Pushed after Separate(), which has to update the parent's flag and not the new one.
  first_.push_back(true);
  return *this;
}
JsonWriter& JsonWriter::EndObject() {
  out_ += '}';
  first_.pop_back();
  return *this;
}
JsonWriter& JsonWriter::BeginArray() {
  Separate();
  out_ += '[';
  first_.push_back(true);
  return *this;
}
JsonWriter& JsonWriter::EndArray() {
  out_ += ']';
  first_.pop_back();
  return *this;
}
JsonWriter& JsonWriter::Key(std::string_view key) {
  Separate();
  out_ += '"';
  out_ += JsonEscape(key);
  out_ += "\":";
  after_key_ = true;
  return *this;
}
JsonWriter& JsonWriter::String(std::string_view s) {
  Separate();
  out_ += '"';
  out_ += JsonEscape(s);
  out_ += '"';
  return *this;
}
JsonWriter& JsonWriter::Number(double v) {
  Separate();
  if (!std::isfinite(v)) {
    out_ += "null";  // JSON has no infinities
    return *this;
  }
  char buf[32];
  // Six significant digits: 0.25 stays 0.25, while 1234567 becomes 1.23457e+06. Use Int for exact
  // whole numbers.
  std::snprintf(buf, sizeof buf, "%.6g", v);
  out_ += buf;
  return *this;
}
JsonWriter& JsonWriter::Int(long long v) {
  Separate();
  out_ += std::to_string(v);
  return *this;
}
JsonWriter& JsonWriter::Bool(bool v) {
  Separate();
  out_ += v ? "true" : "false";
  return *this;
}
JsonWriter& JsonWriter::Null() {
  Separate();
  out_ += "null";
  return *this;
}
JsonWriter& JsonWriter::Vec(Vec2 v) { return BeginArray().Number(v.x).Number(v.y).EndArray(); }
JsonWriter& JsonWriter::Vec(Vec3 v) {
  return BeginArray().Number(v.x).Number(v.y).Number(v.z).EndArray();
}
JsonWriter& JsonWriter::Vec(Quat q) {
  return BeginArray().Number(q.x).Number(q.y).Number(q.z).Number(q.w).EndArray();
}
JsonWriter& JsonWriter::Rgba(Color c) {
  return BeginArray().Number(c.r).Number(c.g).Number(c.b).Number(c.a).EndArray();
}

}  // namespace gz
