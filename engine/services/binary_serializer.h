#pragma once
// Tagged, versioned binary values for settings files: 32-bit ints, bools, strings and records
// (an ordered list of named values). Each value carries its type, so reading the wrong type, a
// truncated file or garbage raises SerializationError with a message saying what and where.
//
//   BinaryWriter w;                         BinaryReader r = BinaryReader::FromFile(path);
//   w.WriteInt(1);                          int version = r.ReadInt();
//   w.WriteRecord(Record()                  Record rec = r.ReadRecord();
//       .SetInt("Language", 3)              int language = rec.GetInt("Language");
//       .SetBool("FxOn", true));
//   WriteBinaryFile(path, w);               // atomic
//
// Stream layout: "GZBS", a u8 format version, then the values. A value is a u8 tag (1 int,
// 2 bool, 3 string, 4 record) and its payload: i32; u8 0/1; u32 length and bytes; u32 field
// count, then per field a u32-length name and a value. Integers are little-endian.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace gz {

class SerializationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class ValueType : uint8_t { Int = 1, Bool = 2, String = 3, Record = 4 };
const char* ValueTypeName(ValueType type);

class Value;
struct Field;

// Named values in the order they were set. Getters throw SerializationError when the field is
// missing or holds another type.
class Record {
 public:
  // ---- Building (a set replaces a field of the same name in place) ----------------------
  Record& SetInt(std::string_view name, int32_t value);
  Record& SetBool(std::string_view name, bool value);
  Record& SetString(std::string_view name, std::string_view value);
  Record& SetRecord(std::string_view name, Record value);
  Record& Set(std::string_view name, Value value);

  // ---- Reading --------------------------------------------------------------------------
  bool Has(std::string_view name) const;
  int32_t GetInt(std::string_view name) const;
  bool GetBool(std::string_view name) const;
  const std::string& GetString(std::string_view name) const;
  const Record& GetRecord(std::string_view name) const;
  const Value& Get(std::string_view name) const;
  const std::vector<Field>& Fields() const { return fields_; }

  bool operator==(const Record& other) const;

 private:
  friend class BinaryReader;  // builds read records in one pass, without Set()'s name search
  std::vector<Field> fields_;
};

class Value {
 public:
  Value();  // the int 0
  static Value Int(int32_t v);
  static Value Bool(bool v);
  static Value String(std::string_view v);
  static Value Of(Record v);

  ValueType Type() const { return static_cast<ValueType>(data_.index() + 1); }
  // These throw SerializationError when the value holds another type.
  int32_t AsInt() const;
  bool AsBool() const;
  const std::string& AsString() const;
  const Record& AsRecord() const;

  bool operator==(const Value& other) const;

 private:
  std::variant<int32_t, bool, std::string, Record> data_;
};

struct Field {
  std::string name;
  Value value;
  bool operator==(const Field& other) const = default;
};

// ---- Writing ----------------------------------------------------------------------------
class BinaryWriter {
 public:
  static constexpr uint8_t kFormatVersion = 1;

  BinaryWriter();
  void WriteInt(int32_t value);
  void WriteBool(bool value);
  void WriteString(std::string_view value);
  void WriteRecord(const Record& value);
  void WriteValue(const Value& value);
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  void PutU32(uint32_t v);
  std::vector<uint8_t> bytes_;
};

// Writes the writer's bytes atomically (the old file survives a failure). False, logged, on failure.
// With `reason`, nothing is logged and `reason` says what failed (see Files::WriteAtomic).
bool WriteBinaryFile(std::string_view path, const BinaryWriter& writer, std::string* reason = nullptr);

// ---- Reading ----------------------------------------------------------------------------
class BinaryReader {
 public:
  // Bounds no real settings file comes near. Data beyond them is rejected as damaged before it
  // is read, so a garbled or hostile file costs neither seconds of start nor gigabytes.
  static constexpr uint32_t kMaxFields = 1024;             // fields of one record
  static constexpr uint32_t kMaxTextBytes = 64 * 1024;     // a string or a field name
  static constexpr int kMaxDepth = 16;                     // records inside records
  static constexpr size_t kMaxFileBytes = size_t{1} << 20; // what FromFile() reads

  explicit BinaryReader(std::vector<uint8_t> bytes, std::string source = "data");
  // Throws SerializationError when the file cannot be opened or is over kMaxFileBytes.
  static BinaryReader FromFile(std::string_view path);

  int32_t ReadInt();
  bool ReadBool();
  std::string ReadString();
  Record ReadRecord();
  Value ReadValue();
  bool AtEnd();  // no value follows (throws, like a read, when the header is damaged)

 private:
  void CheckHeader();
  uint8_t TakeU8(const char* what);
  uint32_t TakeU32(const char* what);
  std::string TakeText(const char* what);
  Value ReadTagged(ValueType expected, bool any, int depth);
  Value ReadPayload(ValueType type, int depth);
  [[noreturn]] void Fail(const std::string& message) const;

  std::vector<uint8_t> bytes_;
  std::string source_;
  size_t at_ = 0;
  bool header_checked_ = false;
};

}  // namespace gz
