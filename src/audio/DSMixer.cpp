/*
 * Opens and closes the sound device and its primary buffer for the channels that play through it.
 * Open runs on demand from GetDirectSound and applies the stored settings; Close undoes it, also
 * when Open fails halfway. Settings other than the speaker configuration are only stored by their
 * setters and take effect at the next Open, which may write back the format the device really
 * took. CheckDirectSound turns a failing result into EDirectXError.
 */
#include "audio/DSMixer.h"

#include <algorithm>
#include <mutex>

#include "audio/DSMixerChannel.h"
#include "platform/ui/windows/WinApi.h"

namespace audio {

using namespace platform;

namespace {

struct TDeviceList {
  std::vector<AnsiString> Descriptions;
  std::vector<AnsiString> Guids;
};

const TDeviceList& Devices() {
  // Enumerated on the first call and kept for the life of the process, so a device plugged in
  // later does not appear. The callback fills both vectors together, which keeps index n the same
  // device in each.
  static const TDeviceList list = [] {
    TDeviceList l;
    DirectSoundEnumerate([&l](const std::string& guid, const std::string& description, const std::string&) {
      l.Descriptions.push_back(description);
      l.Guids.push_back(guid);
      return true;
    });
    return l;
  }();
  return list;
}

struct TDirectSoundText {
  HRESULT Code;
  const char* Text;
};

constexpr TDirectSoundText kDirectSoundTexts[] = {
    {DSERR_ALLOCATED, "The request failed because resources, such as a priority level, were already in use by "
                      "another caller."},
    {DSERR_CONTROLUNAVAIL, "The buffer control (volume, pan, and so on) requested by the caller is not available."},
    {DSERR_INVALIDPARAM, "An invalid parameter was passed to the returned function."},
    {DSERR_INVALIDCALL, "This function is not valid for the current state of this object."},
    {DSERR_GENERIC, "An undetermined error occurred inside the DirectSound subsystem."},
    {DSERR_PRIOLEVELNEEDED, "The caller does not have the priority level required for the function to succeed."},
    {DSERR_OUTOFMEMORY, "The DirectSound subsystem could not allocate sufficient memory to complete the caller's "
                        "request."},
    {DSERR_BADFORMAT, "The specified wave format is not supported."},
    {DSERR_UNSUPPORTED, "The function called is not supported at this time."},
    {DSERR_NODRIVER, "No sound driver is available for use."},
    {DSERR_ALREADYINITIALIZED, "The object is already initialized."},
    {DSERR_NOAGGREGATION, "The object does not support aggregation."},
    {DSERR_BUFFERLOST, "The buffer memory has been lost and must be restored."},
    {DSERR_OTHERAPPHASPRIO, "Another application has a higher priority level, preventing this call from "
                            "succeeding."},
    {DSERR_UNINITIALIZED, "The Initialize method has not been called or has not been called successfully before "
                          "other methods were called."},
};

}  // namespace

TDSMixer::TDSMixer(TComponent* owner) : TComponent(owner) {}

TDSMixer::~TDSMixer() {
  Close();
  while (!FChannels.empty()) delete FChannels.back();  // a channel leaves the list as it goes
}

const std::vector<AnsiString>& TDSMixer::DeviceDescriptions() { return Devices().Descriptions; }
const std::vector<AnsiString>& TDSMixer::DeviceGuids() { return Devices().Guids; }

void TDSMixer::CheckDirectSound(HRESULT result) {
  if (result == DS_OK) return;
  const char* text = "Unrecognized Error";
  for (const TDirectSoundText& t : kDirectSoundTexts)
    if (t.Code == result) text = t.Text;
  throw EDirectXError(text, result);
}

void TDSMixer::SetFrequency(int32_t value) { FFrequency = std::clamp(value, 100, 100000); }

HWND TDSMixer::CooperativeWindow() {
  if (!FCooperativeWindow) FCooperativeWindow = GetDesktopWindow();
  return FCooperativeWindow;
}

void TDSMixer::SetSpeakerConfig(uint32_t value) {
  // The device is asked first: if it refuses, the exception leaves the stored value as it was.
  // With no device open the value waits for Open.
  if (FDirectSound) CheckDirectSound(FDirectSound->SetSpeakerConfig(value));
  FSpeakerConfig = value;
}

void TDSMixer::Open() {
  if ((ComponentState() & csDesigning) || FDirectSound) return;
  const auto& guids = DeviceGuids();
  // An index outside the list, such as -1, gives an empty identifier and so the default device.
  const AnsiString guid =
      FDeviceIndex >= 0 && static_cast<size_t>(FDeviceIndex) < guids.size() ? guids[static_cast<size_t>(FDeviceIndex)] : "";
  std::shared_ptr<TSoundDevice> device;
  CheckDirectSound(DirectSoundCreate(guid, &device));
  // Stored before the remaining steps, so that Close in the handler below can release a
  // half-opened device.
  FDirectSound = device;
  DeviceChanged();
  try {
    // Indexed by TLevel, so the order must match that enum.
    static constexpr DWORD kLevels[] = {DSSCL_NORMAL, DSSCL_PRIORITY, DSSCL_EXCLUSIVE};
    CheckDirectSound(device->SetCooperativeLevel(CooperativeWindow(), kLevels[FLevel]));
    DSBUFFERDESC desc;
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
    CheckDirectSound(device->CreateSoundBuffer(desc, &FPrimaryBuffer));
    // DirectSound does not let the primary buffer's format be set at the normal level.
    if (FLevel != lNormal) {
      WAVEFORMATEX format;
      CheckDirectSound(FPrimaryBuffer->GetFormat(&format));
      // The enum value serves as a shift: bs8Bit gives 8 << 0 = 8, bs16Bit gives 8 << 1 = 16.
      format = PcmFormat(static_cast<uint32_t>(FFrequency), FStereo ? 2 : 1, static_cast<uint16_t>(8 << FBitsPerSample));
      CheckDirectSound(FPrimaryBuffer->SetFormat(&format));
      CheckDirectSound(FPrimaryBuffer->GetFormat(&format));
      FStereo = format.nChannels == 2;
      FBitsPerSample = format.wBitsPerSample / 16 ? bs16Bit : bs8Bit;
      FFrequency = static_cast<int32_t>(format.nSamplesPerSec);
    }
    CheckDirectSound(device->SetSpeakerConfig(FSpeakerConfig));
    FPrimaryBuffer->Play(0, 0, DSBPLAY_LOOPING);
  } catch (const EDirectXError&) {
    Close();
    throw;
  }
}

void TDSMixer::Close() {
  for (TDSMixerChannel* channel : FChannels) {
    // Waits for a refill step in progress, so that step does not find its buffer gone halfway.
    std::lock_guard lock(channel->FLock);
    channel->ReleaseBuffer();
  }
  // Noted before the reset, so closing a mixer that was not open does not call DeviceChanged.
  const bool wasOpen = FDirectSound != nullptr;
  FPrimaryBuffer.reset();
  FDirectSound.reset();
  if (wasOpen) DeviceChanged();
}

std::shared_ptr<TSoundDevice> TDSMixer::GetDirectSound() {
  // Open does nothing at design time, so the result can be null.
  Open();
  return FDirectSound;
}

}  // namespace audio
