/*
 * Holds a sound as the raw bytes of a RIFF/WAVE file and stores it in list records. Loading from a
 * file, a stream or a record's block ends in LoadWaveData, which replaces the held bytes only
 * after they pass the check. A null FData stands for the empty wave, and the list item turns that
 * state into the lifData bit that tells its loader whether a block follows.
 */
#include "controlkit/lists/SkinWave.h"

#include <cstring>

#include "controlkit/lists/SkinListFile.h"

namespace controlkit {

namespace {

bool TagIs(const char* tag, const char* expected) { return std::memcmp(tag, expected, 4) == 0; }

// The RIFF header and the start of the "fmt " chunk; the format fields must be readable.
bool IsWaveFile(platform::TMemoryStream& data) {
  // The reads add up to 34 bytes: 12 for the RIFF header, 8 for the chunk header and 14 of format
  // fields. Shorter data raises EErrorCheckingWave even when its tags are wrong, because the tags
  // are compared last. The sizes and format values are read but not judged.
  char riff[4], wave[4], fmt[4];
  int32_t riffSize = 0, fmtSize = 0;
  uint16_t formatTag = 0, channels = 0, blockAlign = 0;
  uint32_t samplesPerSec = 0, avgBytesPerSec = 0;
  try {
    data.ReadBuffer(riff, 4);
    data.ReadBuffer(&riffSize, 4);
    data.ReadBuffer(wave, 4);
    data.ReadBuffer(fmt, 4);
    data.ReadBuffer(&fmtSize, 4);
    data.ReadBuffer(&formatTag, 2);
    data.ReadBuffer(&channels, 2);
    data.ReadBuffer(&samplesPerSec, 4);
    data.ReadBuffer(&avgBytesPerSec, 4);
    data.ReadBuffer(&blockAlign, 2);
  } catch (const platform::EReadError& e) {
    throw EErrorCheckingWave(std::string("GetWaveData: ") + e.Message());
  }
  return TagIs(riff, "RIFF") && TagIs(wave, "WAVE") && TagIs(fmt, "fmt ");
}

}  // namespace

void TSkinWave::LoadWaveData(platform::TStream& stream, int64_t size) {
  if (size <= 0) {
    Clear();
    return;
  }
  auto data = std::make_unique<platform::TMemoryStream>();
  data->SetSize(size);
  try {
    stream.ReadBuffer(data->Memory(), size);
  } catch (const platform::EReadError& e) {
    throw EErrorCheckingWave(std::string("GetWaveData: ") + e.Message());
  }
  if (!IsWaveFile(*data)) throw EInvalidWave("Invalid wave data: not a RIFF/WAVE file");
  // The check has moved the position, so it is rewound before the stream is kept.
  data->SetPosition(0);
  FData = std::move(data);
  Change();
}

void TSkinWave::LoadFromFile(const platform::AnsiString& fileName) {
  platform::TFileStream file(fileName, platform::fmOpenRead);
  LoadFromStream(file);
}

void TSkinWave::LoadFromStream(platform::TStream& stream) {
  // A stream already at its end gives size 0, which clears the wave.
  LoadWaveData(stream, stream.Size() - stream.Position());
}

void TSkinWave::SaveToFile(const platform::AnsiString& fileName) const {
  platform::TFileStream file(fileName, platform::fmCreate);
  SaveToStream(file);
}

void TSkinWave::SaveToStream(platform::TStream& stream) const {
  // An empty wave writes nothing, so SaveToFile leaves a file of zero length, and loading that
  // gives an empty wave again.
  if (FData) stream.WriteBuffer(FData->Memory(), FData->Size());
}

void TSkinWave::Clear() {
  if (!FData) return;
  FData.reset();
  Change();
}

void TSkinWave::Assign(const platform::TPersistent* source) {
  auto* other = dynamic_cast<const TSkinWave*>(source);
  if (!other) {
    TSkinObject::Assign(source);
    return;
  }
  // Without this return, self-assignment would destroy the source bytes when FData is replaced
  // below.
  if (other == this) return;
  if (!other->FData) {
    Clear();
    return;
  }
  FData = std::make_unique<platform::TMemoryStream>();
  FData->WriteBuffer(other->FData->Memory(), other->FData->Size());
  FData->SetPosition(0);
  Change();
}

void TSkinWave::ReadBlock(platform::TStream& stream, bool compressed) {
  platform::TMemoryStream payload;
  // The block is decoded into a separate buffer, so a decoding error leaves the current wave as it
  // was.
  ReadStoredBlock(stream, compressed, payload);
  LoadWaveData(payload, payload.Size());
}

void TSkinWave::WriteBlock(platform::TStream& stream, bool compressed) const {
  // An empty wave would be passed as a null pointer with size 0; WriteData and the list item's
  // SaveToStream test for data first.
  WriteStoredBlock(stream, compressed, FData ? FData->Memory() : nullptr, Size());
}

void TSkinWave::ReadData(platform::TStream& stream) {
  ReadBlock(stream, false);
}

void TSkinWave::WriteData(platform::TStream& stream) const {
  if (FData) WriteBlock(stream, false);
}

uint8_t TSkinWaveListItem::GetFlags() const {
  return static_cast<uint8_t>(TSkinListItem::GetFlags() | (IsEmpty() ? 0 : lifData));
}

void TSkinWaveListItem::LoadFromStream(platform::TStream& stream) {
  uint8_t flags = ReadItemHeader(stream);
  // A record without data must also drop any sound the item held before.
  if (flags & lifData) FWave.ReadBlock(stream, Compressed());
  else FWave.Clear();
}

void TSkinWaveListItem::SaveToStream(platform::TStream& stream) {
  WriteItemHeader(stream);
  if (!IsEmpty()) FWave.WriteBlock(stream, Compressed());
}

void TSkinWaveListItem::Assign(const platform::TPersistent* source) {
  // The sound is copied first so that it is in place when the base call reports the change; an
  // item of another kind passes on only the common fields.
  if (auto* other = dynamic_cast<const TSkinWaveListItem*>(source)) FWave.Assign(&other->FWave);
  TSkinListItem::Assign(source);
}

}  // namespace controlkit
