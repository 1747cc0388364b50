/*
 * Turns typed values into a compact byte stream and back, checking everything it reads. Value
 * holds one of four types and Record an ordered list of named values; BinaryWriter appends them
 * behind a five-byte header, and WriteRecord and WriteValue call each other for nested records.
 * BinaryReader walks one cursor, at_, through the bytes: ReadTagged checks header and tag, then
 * ReadPayload decodes and recurses for fields. Values carry no names outside records, so they must
 * be read in the order they were written. Errors leave as SerializationError.
 */
#include "engine/services/binary_serializer.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <unordered_map>

#include "engine/services/files.h"
#include "engine/services/paths.h"

namespace gz {
namespace {

// Four separate characters rather than a string literal, so there is no closing zero; exactly four
// bytes are copied and compared.
constexpr uint8_t kMagic[4] = {'G', 'Z', 'B', 'S'};

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string Article(ValueType type) {
  return std::string(type == ValueType::Int ? "an " : "a ") + ValueTypeName(type);
}

}  // namespace

const char* ValueTypeName(ValueType type) {
  switch (type) {
    case ValueType::Int: return "int";
    case ValueType::Bool: return "bool";
    case ValueType::String: return "string";
    case ValueType::Record: return "record";
  }
  return "unknown";
}

// ---- Value ------------------------------------------------------------------------------

Value::Value() : data_(int32_t{0}) {}
// The exact type assigned to data_ picks the variant alternative, and its index plus one is the
// stream tag. The order of the alternatives must therefore match ValueType.
Value Value::Int(int32_t v) {
  Value out;
  out.data_ = v;
  return out;
}
Value Value::Bool(bool v) {
  Value out;
  out.data_ = v;
  return out;
}
Value Value::String(std::string_view v) {
  Value out;
  out.data_ = std::string(v);
  return out;
}
Value Value::Of(Record v) {
  Value out;
  out.data_ = std::move(v);
  return out;
}

bool Value::operator==(const Value& other) const { return data_ == other.data_; }

static std::string WrongType(ValueType wanted, ValueType found) {
  return "expected " + Article(wanted) + " but the value is " + Article(found);
}

// get_if gives null for another alternative, so a mismatch becomes a SerializationError naming
// both types. There is no conversion: a stored bool does not read as an int.
int32_t Value::AsInt() const {
  if (auto* v = std::get_if<int32_t>(&data_)) return *v;
  throw SerializationError(WrongType(ValueType::Int, Type()));
}
bool Value::AsBool() const {
  if (auto* v = std::get_if<bool>(&data_)) return *v;
  throw SerializationError(WrongType(ValueType::Bool, Type()));
}
const std::string& Value::AsString() const {
  if (auto* v = std::get_if<std::string>(&data_)) return *v;
  throw SerializationError(WrongType(ValueType::String, Type()));
}
const Record& Value::AsRecord() const {
  if (auto* v = std::get_if<Record>(&data_)) return *v;
  throw SerializationError(WrongType(ValueType::Record, Type()));
}

// ---- Record -----------------------------------------------------------------------------

Record& Record::Set(std::string_view name, Value value) {
  // A linear search keeps names unique. A replaced field keeps its old place, so setting A, B and
  // then A again still writes A first.
  for (Field& f : fields_) {
    if (f.name == name) {
      f.value = std::move(value);
      return *this;
    }
  }
  fields_.push_back(Field{std::string(name), std::move(value)});
  return *this;
}

Record& Record::SetInt(std::string_view name, int32_t value) { return Set(name, Value::Int(value)); }
Record& Record::SetBool(std::string_view name, bool value) { return Set(name, Value::Bool(value)); }
Record& Record::SetString(std::string_view name, std::string_view value) {
  return Set(name, Value::String(value));
}
Record& Record::SetRecord(std::string_view name, Record value) {
  return Set(name, Value::Of(std::move(value)));
}

bool Record::Has(std::string_view name) const {
  for (const Field& f : fields_)
    if (f.name == name) return true;
  return false;
}

const Value& Record::Get(std::string_view name) const {
  for (const Field& f : fields_)
    if (f.name == name) return f.value;
  throw SerializationError("the record has no field " + Quoted(name));
}

// Runs a typed getter on a field and puts the field's name in front of a type error. The lookup
// stays outside the try because the error for a missing field already names it.
template <typename T, typename F>
static T FieldAs(const Record& r, std::string_view name, F get) {
  const Value& v = r.Get(name);
  try {
    return get(v);
  } catch (const SerializationError& e) {
    throw SerializationError("field " + Quoted(name) + ": " + e.what());
  }
}

int32_t Record::GetInt(std::string_view name) const {
  return FieldAs<int32_t>(*this, name, [](const Value& v) { return v.AsInt(); });
}
bool Record::GetBool(std::string_view name) const {
  return FieldAs<bool>(*this, name, [](const Value& v) { return v.AsBool(); });
}
const std::string& Record::GetString(std::string_view name) const {
  // Passed through FieldAs as a pointer so that the result refers to the string inside this record
  // and not to a temporary copy. The reference is good only while the record lives and its fields
  // are not changed.
  return *FieldAs<const std::string*>(*this, name, [](const Value& v) { return &v.AsString(); });
}
const Record& Record::GetRecord(std::string_view name) const {
  return *FieldAs<const Record*>(*this, name, [](const Value& v) { return &v.AsRecord(); });
}

// Order counts: records with the same fields set in a different order are not equal.
bool Record::operator==(const Record& other) const { return fields_ == other.fields_; }

// ---- Writing ----------------------------------------------------------------------------

BinaryWriter::BinaryWriter() {
  // The header goes in at construction, so a writer with no values still yields a readable stream,
  // for which AtEnd is true.
  bytes_.assign(kMagic, kMagic + 4);
  bytes_.push_back(kFormatVersion);
}

// Shifting puts the lowest byte first on any machine: 258 becomes 2, 1, 0, 0.
void BinaryWriter::PutU32(uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void BinaryWriter::WriteInt(int32_t value) {
  bytes_.push_back(static_cast<uint8_t>(ValueType::Int));
  // The cast keeps the bit pattern, so -1 is stored as four 255 bytes and the reader's opposite
  // cast restores it.
  PutU32(static_cast<uint32_t>(value));
}

void BinaryWriter::WriteBool(bool value) {
  bytes_.push_back(static_cast<uint8_t>(ValueType::Bool));
  bytes_.push_back(value ? 1 : 0);
}

void BinaryWriter::WriteString(std::string_view value) {
  bytes_.push_back(static_cast<uint8_t>(ValueType::String));
  PutU32(static_cast<uint32_t>(value.size()));
  bytes_.insert(bytes_.end(), value.begin(), value.end());
}

// A record with the one field A = 3 takes 15 bytes: tag 4, count 1 in four bytes, name length 1 in
// four bytes, the letter A, then tag 1 and the 3 in four bytes. Field names carry no tag of their
// own, as they are always text.
void BinaryWriter::WriteRecord(const Record& value) {
  bytes_.push_back(static_cast<uint8_t>(ValueType::Record));
  PutU32(static_cast<uint32_t>(value.Fields().size()));
  for (const Field& f : value.Fields()) {
    PutU32(static_cast<uint32_t>(f.name.size()));
    bytes_.insert(bytes_.end(), f.name.begin(), f.name.end());
    WriteValue(f.value);
  }
}

void BinaryWriter::WriteValue(const Value& value) {
  switch (value.Type()) {
    case ValueType::Int: WriteInt(value.AsInt()); break;
    case ValueType::Bool: WriteBool(value.AsBool()); break;
    case ValueType::String: WriteString(value.AsString()); break;
    case ValueType::Record: WriteRecord(value.AsRecord()); break;
  }
}

bool WriteBinaryFile(std::string_view path, const BinaryWriter& writer, std::string* reason) {
  return Files::WriteAtomic(path, std::span<const uint8_t>(writer.Bytes()), reason);
}

// ---- Reading ----------------------------------------------------------------------------

BinaryReader::BinaryReader(std::vector<uint8_t> bytes, std::string source)
    : bytes_(std::move(bytes)), source_(std::move(source)) {}

BinaryReader BinaryReader::FromFile(std::string_view path) {
  struct stat st {};
  const std::string real = ResolveGamePath(path);
  // The size is checked before loading, so an oversized file is never read into memory. A path
  // that cannot be resolved or examined is not reported here but left to ReadBytes below. A file
  // of exactly kMaxFileBytes passes.
  if (!real.empty() && ::stat(real.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
      static_cast<uint64_t>(st.st_size) > kMaxFileBytes) {
    throw SerializationError(std::string(path) + " holds " + std::to_string(st.st_size) +
                             " bytes, more than a settings file ever does (at most " +
                             std::to_string(kMaxFileBytes) + "): it is damaged or not a settings file");
  }
  auto bytes = Files::ReadBytes(path);
  if (!bytes) {
    throw SerializationError("cannot open " + std::string(path) + ": " + std::strerror(errno));
  }
  return BinaryReader(std::move(*bytes), std::string(path));
}

// The byte in the message is the cursor's position, so the callers take care where at_ stands when
// they fail.
void BinaryReader::Fail(const std::string& message) const {
  throw SerializationError(source_ + ", byte " + std::to_string(at_) + ": " + message);
}

// Checked at the first read rather than in the constructor, so that opening never throws
// anything a caller did not ask to read.
void BinaryReader::CheckHeader() {
  // ReadTagged calls this for nested values too; the flag makes later calls return at once and
  // keeps at_ from being set back to 5.
  if (header_checked_) return;
  if (bytes_.empty()) Fail("the data is empty");
  // The length test comes first, since the comparison and the version check below need five bytes.
  if (bytes_.size() < 5 || std::memcmp(bytes_.data(), kMagic, 4) != 0)
    Fail("not a settings stream (unknown header)");
  if (bytes_[4] != BinaryWriter::kFormatVersion) {
    Fail("stream format version " + std::to_string(bytes_[4]) + " is not supported (this build reads " +
         std::to_string(BinaryWriter::kFormatVersion) + ")");
  }
  at_ = 5;
  header_checked_ = true;
}

uint8_t BinaryReader::TakeU8(const char* what) {
  // The cursor never passes the end, so this unsigned subtraction cannot wrap around.
  if (bytes_.size() - at_ < 1) Fail(std::string("the data ends before ") + what + " (truncated)");
  return bytes_[at_++];
}

uint32_t BinaryReader::TakeU32(const char* what) {
  if (bytes_.size() - at_ < 4) Fail(std::string("the data ends inside ") + what + " (truncated)");
  uint32_t v = 0;
  // Widened to 32 bits before the shift, so a top byte of 128 or more does not run into the sign
  // bit of an int.
  for (int i = 0; i < 4; ++i) v |= uint32_t(bytes_[at_ + i]) << (8 * i);
  at_ += 4;
  return v;
}

std::string BinaryReader::TakeText(const char* what) {
  uint32_t n = TakeU32(what);
  // The claimed length is compared with what is left before anything is allocated. Comparing with
  // the remainder also avoids adding n to at_, which could overflow where size_t is 32 bits.
  if (bytes_.size() - at_ < n) {
    Fail(std::string(what) + " claims " + std::to_string(n) + " bytes but only " +
         std::to_string(bytes_.size() - at_) + " are left (truncated or garbled)");
  }
  if (n > kMaxTextBytes) {
    Fail(std::string(what) + " claims " + std::to_string(n) + " bytes, more than the " +
         std::to_string(kMaxTextBytes) + " a settings value may hold (garbled)");
  }
  std::string s(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + n));
  at_ += n;
  return s;
}

// Decodes what follows a tag that has already been consumed. The depth is 0 for a value read
// directly and grows by one for each enclosing record.
Value BinaryReader::ReadPayload(ValueType type, int depth) {
  switch (type) {
    case ValueType::Int: return Value::Int(static_cast<int32_t>(TakeU32("an int")));
    case ValueType::Bool: {
      uint8_t b = TakeU8("a bool");
      if (b > 1) {
        // Steps back so that the error names the byte with the bad value and not the one after it.
        --at_;
        Fail("a bool holds " + std::to_string(b) + " (garbled)");
      }
      return Value::Bool(b == 1);
    }
    case ValueType::String: return Value::String(TakeText("a string"));
    case ValueType::Record: {
      // Bounds the recursion through ReadTagged. Depths 0 to 15 are accepted, so 16 records may
      // nest and a seventeenth is refused before its fields are read.
      if (depth >= kMaxDepth) Fail("records nest deeper than " + std::to_string(kMaxDepth) + " (garbled)");
      // The count is untrusted until both checks below pass. Dividing the remaining bytes by 5
      // avoids overflow in count * 5: with 12 bytes left, two fields are possible and a count of 3
      // is refused.
      uint32_t count = TakeU32("a record's field count");
      // Each field needs at least a name length and a tag: 5 bytes.
      if (count > (bytes_.size() - at_) / 5) {
        Fail("a record claims " + std::to_string(count) + " fields, more than the data can hold "
             "(truncated or garbled)");
      }
      if (count > kMaxFields) {
        Fail("a record claims " + std::to_string(count) + " fields, more than the " +
             std::to_string(kMaxFields) + " a settings record may hold (garbled)");
      }
      // One pass with an index of names: Set() searches the fields it has, which made a record
      // of n fields cost n^2 / 2 name comparisons. A repeated name still replaces in place.
      Record r;
      // Reserved only after the checks, so a garbled count cannot ask for a huge allocation.
      r.fields_.reserve(count);
      std::unordered_map<std::string, size_t> index;
      index.reserve(count);
      for (uint32_t i = 0; i < count; ++i) {
        std::string name = TakeText("a field name");
        Value value = ReadTagged(ValueType::Int, /*any=*/true, depth + 1);
        // The index stores the position the field is about to take. The key is a copy of the name,
        // which leaves the name itself free to be moved into the field. For a repeated name,
        // try_emplace keeps the first position and the later value goes there.
        auto [at, added] = index.try_emplace(name, r.fields_.size());
        if (added) r.fields_.push_back(Field{std::move(name), std::move(value)});
        else r.fields_[at->second].value = std::move(value);
      }
      return Value::Of(std::move(r));
    }
  }
  Fail("unknown value type");
}

// Checks the header and the tag before decoding. With any set, expected is ignored and whatever
// type the stream holds is returned.
Value BinaryReader::ReadTagged(ValueType expected, bool any, int depth) {
  CheckHeader();
  if (at_ >= bytes_.size()) {
    Fail("the data ends where " + (any ? std::string("a value") : Article(expected)) +
         " was expected (truncated)");
  }
  // Only peeked at, so a bad or unexpected tag is reported at its own byte. After a type mismatch
  // the cursor still stands on the tag, and the same value can be read again as another type.
  uint8_t tag = bytes_[at_];
  if (tag < 1 || tag > 4) Fail("unknown value tag " + std::to_string(tag) + " (garbled)");
  auto type = static_cast<ValueType>(tag);
  if (!any && type != expected) {
    Fail("expected " + Article(expected) + " but found " + Article(type));
  }
  ++at_;
  return ReadPayload(type, depth);
}

int32_t BinaryReader::ReadInt() { return ReadTagged(ValueType::Int, false, 0).AsInt(); }
bool BinaryReader::ReadBool() { return ReadTagged(ValueType::Bool, false, 0).AsBool(); }
std::string BinaryReader::ReadString() { return ReadTagged(ValueType::String, false, 0).AsString(); }
Record BinaryReader::ReadRecord() { return ReadTagged(ValueType::Record, false, 0).AsRecord(); }
// The Int here is only a placeholder, because any is true.
Value BinaryReader::ReadValue() { return ReadTagged(ValueType::Int, true, 0); }

bool BinaryReader::AtEnd() {
  CheckHeader();
  return at_ >= bytes_.size();
}

}  // namespace gz
