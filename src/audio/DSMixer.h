#pragma once
// The sound mixer component: it owns the sound device, the primary buffer and its channels
// (TDSMixerChannel). The device opens on first need, on the device the mixer's index picks from the
// process-wide list (the default first).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/AnsiString.h"
#include "platform/base/Exception.h"
#include "platform/media/SoundDevice.h"
#include "platform/ui/forms/Component.h"

namespace audio {

using platform::AnsiString;
using platform::HRESULT;

class TDSMixerChannel;

// A failure of the sound device: the device's result code beside its description.
class EDirectXError : public platform::Exception {
public:
  EDirectXError(std::string message, HRESULT code) : Exception(std::move(message)), ErrorCode(code) {}
  HRESULT ErrorCode;
};

enum TBitsPerSample { bs8Bit, bs16Bit };
enum TLevel { lNormal, lPriority, lExclusive };

class TDSMixer : public platform::TComponent {
public:
  explicit TDSMixer(TComponent* owner);
  ~TDSMixer() override;
  std::string ClassName() const override { return "TDSMixer"; }

  void Open();
  // Every channel releases its buffer, then the primary buffer and the device go.
  void Close();
  bool IsOpen() const { return FDirectSound != nullptr; }
  // The device, opened when needed.
  std::shared_ptr<platform::TSoundDevice> GetDirectSound();
  // Raises EDirectXError with the device's description of a failing code.
  static void CheckDirectSound(HRESULT result);

  bool Stereo() const { return FStereo; }
  void SetStereo(bool value) { FStereo = value; }
  int32_t DeviceIndex() const { return FDeviceIndex; }
  void SetDeviceIndex(int32_t value) { FDeviceIndex = value; }
  // Samples a second of the primary buffer, 100 .. 100000.
  int32_t Frequency() const { return FFrequency; }
  void SetFrequency(int32_t value);
  // The desktop window unless set.
  platform::HWND CooperativeWindow();
  void SetCooperativeWindow(platform::HWND value) { FCooperativeWindow = value; }
  uint32_t SpeakerConfig() const { return FSpeakerConfig; }
  void SetSpeakerConfig(uint32_t value);
  TBitsPerSample BitsPerSample() const { return FBitsPerSample; }
  void SetBitsPerSample(TBitsPerSample value) { FBitsPerSample = value; }
  TLevel Level() const { return FLevel; }
  void SetLevel(TLevel value) { FLevel = value; }
  const std::vector<TDSMixerChannel*>& Channels() const { return FChannels; }

  // The output devices, built once per process: descriptions and, parallel, identifiers (empty for
  // the default device).
  static const std::vector<AnsiString>& DeviceDescriptions();
  static const std::vector<AnsiString>& DeviceGuids();

protected:
  // After the device has been opened and after it has been closed.
  virtual void DeviceChanged() {}

private:
  friend class TDSMixerChannel;

  std::shared_ptr<platform::TSoundDevice> FDirectSound;
  std::shared_ptr<platform::TSoundBuffer> FPrimaryBuffer;
  bool FStereo = true;
  int32_t FDeviceIndex = 0;
  int32_t FFrequency = 44100;
  platform::HWND FCooperativeWindow = 0;
  uint32_t FSpeakerConfig = platform::DSSPEAKER_STEREO;
  TBitsPerSample FBitsPerSample = bs16Bit;
  TLevel FLevel = lPriority;
  std::vector<TDSMixerChannel*> FChannels;  // owned
};

}  // namespace audio
