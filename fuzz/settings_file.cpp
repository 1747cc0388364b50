// The settings file reader on any bytes, both layouts (the current file: a version, then the
// record; the earlier release's file: the record alone). A damaged file must raise the
// serialiser's error and nothing else.

#include <cstdint>
#include <vector>

#include "engine/services/binary_serializer.h"
#include "game/app/settings_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  try {
    gz::BinaryReader reader(bytes, "fuzz");
    reader.ReadInt();
    const grimzel::SettingsRecord record = grimzel::SettingsRecord::FromRecord(reader.ReadRecord());
    // What was read must write back and read again to the same record.
    gz::BinaryWriter writer;
    writer.WriteInt(1);
    writer.WriteRecord(record.ToRecord());
    gz::BinaryReader again(writer.Bytes(), "fuzz again");
    again.ReadInt();
    if (!(grimzel::SettingsRecord::FromRecord(again.ReadRecord()).ToRecord() == record.ToRecord()))
      __builtin_trap();
  } catch (const gz::SerializationError&) {
  }
  try {
    gz::BinaryReader reader(bytes, "fuzz legacy");
    grimzel::LegacySettingsRecord::FromRecord(reader.ReadRecord());
  } catch (const gz::SerializationError&) {
  }
  return 0;
}
