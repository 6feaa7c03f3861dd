#pragma once
// A RIFF/WAVE sound held as the file's bytes, and the wave list whose items each hold one.
#include <memory>

#include "controlkit/lists/SkinCustomContainer.h"
#include "controlkit/base/SkinObject.h"
#include "platform/base/Exception.h"
#include "platform/base/Stream.h"

namespace controlkit {

class EInvalidWave : public platform::Exception {
public:
  using platform::Exception::Exception;
};
class EErrorCheckingWave : public platform::Exception {
public:
  using platform::Exception::Exception;
};

class TSkinWave : public TSkinObject {
public:
  std::string ClassName() const override { return "TSkinWave"; }
  void LoadFromFile(const platform::AnsiString& fileName);
  // The rest of the stream from its position.
  void LoadFromStream(platform::TStream& stream);
  void SaveToFile(const platform::AnsiString& fileName) const;
  // The bytes alone, no size.
  void SaveToStream(platform::TStream& stream) const;

  bool IsEmpty() const { return !FData; }
  int64_t Size() const { return FData ? FData->Size() : 0; }
  const platform::TMemoryStream* Data() const { return FData.get(); }
  void Clear();
  // Copies another wave's bytes.
  void Assign(const platform::TPersistent* source) override;

  // Reads `size` bytes of stream and keeps them when they are a RIFF/WAVE file with a "fmt " chunk
  // (EInvalidWave otherwise, EErrorCheckingWave when they cannot be read); size 0 clears the wave.
  // On an error the wave keeps its data.
  void LoadWaveData(platform::TStream& stream, int64_t size);

  // A list file's wave block, compressed or plain.
  void ReadBlock(platform::TStream& stream, bool compressed);
  void WriteBlock(platform::TStream& stream, bool compressed) const;
  // The stored-form property "Data": int32 size, then the bytes; written only when there is data.
  void ReadData(platform::TStream& stream);
  void WriteData(platform::TStream& stream) const;

private:
  std::unique_ptr<platform::TMemoryStream> FData;
};

class TSkinWaveListItem : public TSkinListItem {
public:
  using TSkinListItem::TSkinListItem;
  std::string ClassName() const override { return "TSkinWaveListItem"; }

  TSkinWave& Wave() { return FWave; }
  const TSkinWave& Wave() const { return FWave; }
  void SetWave(const TSkinWave& value) { FWave.Assign(&value); }

  void Clear() override { FWave.Clear(); }
  bool IsEmpty() const override { return FWave.IsEmpty(); }
  uint8_t GetFlags() const override;
  void LoadFromStream(platform::TStream& stream) override;
  void SaveToStream(platform::TStream& stream) override;
  void Assign(const platform::TPersistent* source) override;

private:
  TSkinWave FWave;
};

class TSkinWaveList : public TSkinCustomContainer {
public:
  explicit TSkinWaveList(platform::TComponent* owner = nullptr) : TSkinCustomContainer(ltWaveList, owner) {}
  std::string ClassName() const override { return "TSkinWaveList"; }
  TSkinWaveListItem* Items(int index) const { return static_cast<TSkinWaveListItem*>(GetItem(index)); }

protected:
  std::unique_ptr<TSkinListItem> CreateItem() override { return std::make_unique<TSkinWaveListItem>(); }
};

}  // namespace controlkit
