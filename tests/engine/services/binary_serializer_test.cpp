/*
 * Checks that a binary settings stream reads back what was written, and that damaged streams fail
 * with a useful message. A BinaryWriter puts down a header and then tagged values, and a
 * BinaryReader must ask for them in the same order. Reading trouble surfaces as a
 * SerializationError, whether it comes from the reader or from a Record getter, while a failed
 * file write is only a false return. Most tests work on bytes in memory, and those that need a
 * file make a TempDir of their own.
 */
#include "engine/services/binary_serializer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include "engine/core/log.h"
#include "engine/services/files.h"
#include "tests/engine/services/services_test_util.h"

namespace gz {
namespace {

using testing_services::TempDir;

// The order, names and types of these fields are load-bearing: the damage test below computes byte
// offsets from them, so a change here moves the bytes it patches.
Record SettingsRecord() {
  return Record()
      .SetInt("SaveVersion", 1)
      .SetBool("FxOn", true)
      .SetBool("MusicOn", false)
      .SetInt("Language", 3)
      .SetBool("appAlreadyRated", false);
}

// Lays out a version int and then the record, the order in which the damage test reads them back.
std::vector<uint8_t> SettingsBytes() {
  BinaryWriter w;
  w.WriteInt(1);
  w.WriteRecord(SettingsRecord());
  return w.Bytes();
}

TEST(BinarySerializer, AVersionAndARecordRoundTripThroughAFile) {
  TempDir dir;
  const std::string path = dir / "Saves/BramkoGrimzelSave.binary";
  ASSERT_TRUE(Files::MakeFolders(dir / "Saves"));
  BinaryWriter w;
  w.WriteInt(1);
  Record nested = SettingsRecord();
  // INT32_MIN exercises the sign bit, and the name mixes quotes with non-ASCII letters, whose
  // UTF-8 form has more bytes than characters. With these two fields the five settings become the
  // seven counted below.
  nested.SetString("Name", "Grüße \"x\"").SetRecord("Inner", Record().SetInt("Min", INT32_MIN));
  w.WriteRecord(nested);
  w.WriteString("");
  w.WriteBool(true);
  ASSERT_TRUE(WriteBinaryFile(path, w));

  BinaryReader r = BinaryReader::FromFile(path);
  EXPECT_EQ(r.ReadInt(), 1);
  Record rec = r.ReadRecord();
  EXPECT_EQ(rec, nested);
  EXPECT_EQ(rec.GetInt("Language"), 3);
  EXPECT_TRUE(rec.GetBool("FxOn"));
  EXPECT_EQ(rec.GetString("Name"), "Grüße \"x\"");
  EXPECT_EQ(rec.GetRecord("Inner").GetInt("Min"), INT32_MIN);
  // Fields keep their order; a set on an existing name replaces it in place.
  ASSERT_EQ(rec.Fields().size(), 7u);
  EXPECT_EQ(rec.Fields()[3].name, "Language");
  // FxOn was a bool, so this replaces the type as well as the value; it must stay at index 1 and
  // add no eighth field.
  rec.SetInt("FxOn", 5);
  EXPECT_EQ(rec.Fields()[1].name, "FxOn");
  EXPECT_EQ(rec.Fields().size(), 7u);
  EXPECT_EQ(r.ReadString(), "");
  EXPECT_TRUE(r.ReadBool());
  EXPECT_TRUE(r.AtEnd());
}

// Each damaged input is read the way a settings loader reads it; the error must say what is
// wrong, and nothing may crash.
TEST(BinarySerializer, DamagedOrMistypedDataRaisesAReadableError) {
  const std::vector<uint8_t> good = SettingsBytes();
  // Keeps the first n bytes, so n must not exceed the size of the good stream. cut(7) leaves the
  // header, the int's tag and one byte of its four.
  auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + n); };
  // Patches a copy, so each case carries a single fault and the good bytes serve the next one.
  auto patched = [&](size_t at, uint8_t v) {
    auto b = good;
    b[at] = v;
    return b;
  };
  BinaryWriter string_first;
  string_first.WriteString("1");
  BinaryWriter language_as_text;
  language_as_text.WriteInt(1);
  // The setter swaps Language's int for text in place. The stream itself is well formed, so
  // ReadRecord succeeds and the error has to come from GetInt.
  language_as_text.WriteRecord(SettingsRecord().SetString("Language", "German"));
  BinaryWriter no_language;
  no_language.WriteInt(1);
  no_language.WriteRecord(Record().SetInt("SaveVersion", 1).SetBool("FxOn", true));
  std::vector<uint8_t> garbage;
  // The first byte is 0 * 37 + 11 = 11, not the 'G' a stream opens with, so this is refused at the
  // header.
  for (int i = 0; i < 64; ++i) garbage.push_back(static_cast<uint8_t>(i * 37 + 11));
  // The record's field count sits right after the int (5 header bytes, 5 int bytes, 1 tag).
  auto huge_count = good;
  // All four count bytes become 0xFF, a claim of 4294967295 fields. The message expected for it is
  // about the data being too short for them, not about the field cap.
  huge_count[11] = huge_count[12] = huge_count[13] = huge_count[14] = 0xFF;
  // FxOn's payload: the fields start at 15; SaveVersion's name (4 + 11) and int (5), then
  // FxOn's name (4 + 4) and tag (1).
  const size_t fx_on_payload = 15 + 4 + 11 + 5 + 4 + 4 + 1;

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* message;
  };
  const Case cases[] = {
      {"empty", {}, "the data is empty"},
      {"header only", cut(5), "ends where an int was expected (truncated)"},
      {"cut inside the int", cut(7), "ends inside an int (truncated)"},
      {"cut inside the record", cut(good.size() - 3), "truncated"},
      {"last byte missing", cut(good.size() - 1), "truncated"},
      {"garbage", garbage, "not a settings stream"},
      {"newer stream format", patched(4, 9), "stream format version 9 is not supported"},
      {"unknown tag", patched(5, 0x77), "unknown value tag 119 (garbled)"},
      {"string where the version is", string_first.Bytes(), "expected an int but found a string"},
      {"record claims too many fields", huge_count, "more than the data can hold"},
      {"bool holding 7", patched(fx_on_payload, 7), "a bool holds 7 (garbled)"},
      {"language stored as text", language_as_text.Bytes(),
       "field \"Language\": expected an int but the value is a string"},
      {"language missing", no_language.Bytes(), "the record has no field \"Language\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string message;
    try {
      // Built inside the try, so an error counts whether the constructor or a later read raises
      // it.
      BinaryReader r(c.bytes, "settings");
      int version = r.ReadInt();
      Record rec = r.ReadRecord();
      (void)rec.GetInt("SaveVersion");
      (void)rec.GetBool("FxOn");
      (void)rec.GetInt("Language");
      ADD_FAILURE() << "read version " << version << " without an error";
    } catch (const SerializationError& e) {
      message = e.what();
    }
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
  }
}

// A refused read must not consume the value: after two wrong guesses the bool is still there to be
// read. Once it is taken, a further read at the end throws as well.
TEST(BinarySerializer, AWrongTypeLeavesTheReaderWhereItWas) {
  BinaryWriter w;
  w.WriteBool(true);
  BinaryReader r(w.Bytes());
  EXPECT_THROW(r.ReadInt(), SerializationError);
  EXPECT_THROW(r.ReadRecord(), SerializationError);
  EXPECT_TRUE(r.ReadBool());
  EXPECT_TRUE(r.AtEnd());
  EXPECT_THROW(r.ReadBool(), SerializationError);
}

TEST(BinarySerializer, AMissingFileRaisesAndAFailedWriteReturnsFalse) {
  TempDir dir;
  try {
    BinaryReader::FromFile(dir / "absent.binary");
    ADD_FAILURE() << "no error";
  } catch (const SerializationError& e) {
    // The / binds tighter than the +, so the path is joined first and then appended to the text.
    EXPECT_NE(std::string(e.what()).find("cannot open " + dir / "absent.binary"), std::string::npos);
  }
  // A path the mapping refuses names a reason too, whatever errno held before.
  errno = 0;
  // With errno cleared, the EACCES text expected below cannot be left over from the failed open
  // above.
  LogCapture log;
  try {
    BinaryReader::FromFile("/storage/emulated/0/../settings.binary");
    ADD_FAILURE() << "no error";
  } catch (const SerializationError& e) {
    EXPECT_NE(std::string(e.what()).find(std::strerror(EACCES)), std::string::npos) << e.what();
  }
  BinaryWriter w;
  w.WriteInt(1);
  // The folders were never made, unlike in the round trip test, so the write fails and must say so
  // without throwing.
  EXPECT_FALSE(WriteBinaryFile(dir / "no/such/folder/file.binary", w));
}

// A record's size is capped at bounds no settings file reaches; each cap is checked at the
// cap (read) and one past it (refused with the bound in the message), so a garbled or hostile
// file is turned away before it is read.
TEST(BinarySerializer, RecordsOverTheCapsAreRefused) {
  auto fields = [](uint32_t n) {
    Record r;
    // The names must differ, since setting a repeated one would replace a field and leave the
    // count short of n.
    for (uint32_t i = 0; i < n; ++i) r.SetInt("f" + std::to_string(i), static_cast<int32_t>(i));
    return r;
  };
  auto nested = [](int depth) {
    Record r = Record().SetInt("leaf", 1);
    // The leaf record is level one, so the loop wraps it depth - 1 times: nested(16) holds 16
    // records in all.
    for (int i = 1; i < depth; ++i) r = Record().SetRecord("inner", std::move(r));
    return r;
  };
  // One byte past the cap; substr(1) drops a character to land exactly on it.
  const std::string long_text(BinaryReader::kMaxTextBytes + 1, 'x');
  struct Case {
    const char* name;
    Record record;
    const char* message;  // nullptr: read back whole
  };
  const Case cases[] = {
      {"fields at the cap", fields(BinaryReader::kMaxFields), nullptr},
      {"one field too many", fields(BinaryReader::kMaxFields + 1), "more than the 1024"},
      {"string at the cap", Record().SetString("s", long_text.substr(1)), nullptr},
      {"string too long", Record().SetString("s", long_text), "more than the 65536"},
      {"name too long", Record().SetInt(long_text, 1), "a field name claims 65537 bytes"},
      {"nesting at the cap", nested(BinaryReader::kMaxDepth), nullptr},
      {"nesting too deep", nested(BinaryReader::kMaxDepth + 1), "nest deeper than 16"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BinaryWriter w;
    // The writer applies no cap of its own here, and this sits outside the try, so the refusal has
    // to come from ReadRecord.
    w.WriteRecord(c.record);
    BinaryReader r(w.Bytes(), "settings");
    if (!c.message) {
      EXPECT_EQ(r.ReadRecord(), c.record);
      continue;
    }
    try {
      r.ReadRecord();
      ADD_FAILURE() << "read without an error";
    } catch (const SerializationError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// Reading builds the record in one pass; a name that comes twice still replaces in place, as
// Set() does.
TEST(BinarySerializer, ARepeatedFieldNameKeepsItsPlaceAndTheLastValue) {
  // Written by hand: the writer never repeats a name.
  std::vector<uint8_t> bytes = {'G', 'Z', 'B', 'S', 1, 4, 3, 0, 0, 0};
  // Appends one int field: a four-byte little-endian name length, the name, the int tag 1 and a
  // four-byte value. Only the low byte of each number is filled in, so names must stay under 256
  // bytes. The count of 3 in the header covers the fields as written, though only two remain after
  // reading.
  auto field = [&](const char* name, uint8_t value) {
    const uint8_t n = static_cast<uint8_t>(std::strlen(name));
    bytes.insert(bytes.end(), {n, 0, 0, 0});
    bytes.insert(bytes.end(), name, name + n);
    bytes.insert(bytes.end(), {1, value, 0, 0, 0});
  };
  field("a", 1);
  field("b", 2);
  field("a", 3);
  BinaryReader r(bytes);
  EXPECT_EQ(r.ReadRecord(), Record().SetInt("a", 3).SetInt("b", 2));
}

TEST(BinarySerializer, AFileOverTheSizeCapIsRefusedUnread) {
  TempDir dir;
  BinaryWriter w;
  // The text alone fills the cap, so the header and tag in front of it push the file over.
  w.WriteString(std::string(BinaryReader::kMaxFileBytes, 'x'));
  // Must succeed, or the read below would fail for a missing file instead of for its size.
  ASSERT_TRUE(WriteBinaryFile(dir / "big.binary", w));
  try {
    BinaryReader::FromFile(dir / "big.binary");
    ADD_FAILURE() << "no error";
  } catch (const SerializationError& e) {
    EXPECT_NE(std::string(e.what()).find("more than a settings file ever does"), std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace gz
