/*
 * Bridges a component's field visiting to the JSON writer: the component calls the visitor once
 * per value, and each call is passed on as a key and a value. The visitor keeps only a reference
 * to the writer, so output lands in whatever object the caller has open.
 */
#include "engine/inspect/field_dumper.h"

#include "engine/core/fields.h"

namespace gz {

namespace {

class JsonFields : public FieldVisitor {
 public:
  explicit JsonFields(JsonWriter& j) : j_(j) {}
  void Bool(std::string_view name, bool value) override { Named(name).Bool(value); }
  void Integer(std::string_view name, long long value) override { Named(name).Int(value); }
  void Number(std::string_view name, double value) override { Named(name).Number(value); }
  void Text(std::string_view name, std::string_view value) override { Named(name).String(value); }
  void Floats(std::string_view name, const float* values, int count) override {
    Named(name).BeginArray();
    // Elements go to the writer directly, since array items carry no key.
    for (int i = 0; i < count; ++i) j_.Number(values[i]);
    j_.EndArray();
  }
  void Reference(std::string_view name, const GameObject* target) override {
    if (target) Named(name).String(target->Path());
    else Named(name).Null();
  }
  void BeginList(std::string_view name) override { Named(name).BeginArray(); }
  void EndList() override { j_.EndArray(); }

 private:
  // An empty name writes no key, which is what values between BeginList and EndList need: a list
  // "ids" holding unnamed 1 and 2 comes out as "ids":[1,2].
  JsonWriter& Named(std::string_view name) { return name.empty() ? j_ : j_.Key(name); }
  JsonWriter& j_;
};

}  // namespace

void DumpDeclaredFields(const Component& component, JsonWriter& j) {
  JsonFields fields(j);
  component.VisitFields(fields);
}

}  // namespace gz
