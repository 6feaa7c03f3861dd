/*
 * Turns DirectSound-style calls into settings on voices that a shared engine mixes.
 * DirectSoundCreate finds or opens the engine for an output and wraps it in a device; once
 * SetCooperativeLevel has been called, CreateSoundBuffer attaches a voice to that engine and
 * returns a buffer owning it. A buffer without a voice is the primary one, and most of its calls
 * answer with fixed values or an error. Buffers keep their device alive and the device keeps the
 * engine, so a voice can still be detached after the caller drops the device.
 */
#include "platform/media/SoundDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <vector>

#include "platform/media/SoundEngine.h"

namespace platform {
namespace {

constexpr const char* kDefaultDevice = "Primary Sound Driver";

// LUDRA_SOUND=none: a machine without any sound device (tests of the program's fallbacks).
bool NoOutput() {
  const char* sound = std::getenv("LUDRA_SOUND");
  return sound && std::strcmp(sound, "none") == 0;
}

// The output the environment asks for: LUDRA_SOUND, else null under the headless display.
bool WantsNullOutput() {
  // Any value other than "sdl" picks the null output, "none" included, so callers test NoOutput
  // first.
  if (const char* sound = std::getenv("LUDRA_SOUND")) return std::strcmp(sound, "sdl") != 0;
  const char* display = std::getenv("LUDRA_DISPLAY");
  return display && std::strcmp(display, "headless") == 0;
}

// The derived fields must agree with the basic ones: 16-bit stereo at 44100 Hz needs nBlockAlign 4
// and nAvgBytesPerSec 176400. Later code divides by nBlockAlign, and this check keeps it from
// being zero.
bool ValidPcm(const WAVEFORMATEX& f) {
  return f.wFormatTag == WAVE_FORMAT_PCM && (f.nChannels == 1 || f.nChannels == 2) &&
         (f.wBitsPerSample == 8 || f.wBitsPerSample == 16) && f.nSamplesPerSec >= DSBFREQUENCY_MIN &&
         f.nSamplesPerSec <= DSBFREQUENCY_MAX && f.nBlockAlign == f.nChannels * f.wBitsPerSample / 8 &&
         f.nAvgBytesPerSec == f.nSamplesPerSec * f.nBlockAlign;
}

// Hundredths of a decibel as a Q16 gain: 10^(v/2000).
int32_t GainOf(int32_t hundredthsDb) {
  // For example, -2000 gives a tenth of unity and 0 gives unity itself.
  return static_cast<int32_t>(std::lround(kUnityGain * std::pow(10.0, hundredthsDb / 2000.0)));
}

}  // namespace

// --- TSoundBuffer ---

TSoundBuffer::TSoundBuffer(std::shared_ptr<TSoundDevice> device, DWORD flags, std::shared_ptr<TSoundVoice> voice)
    : FDevice(std::move(device)), FFlags(flags), FVoice(std::move(voice)) {}

TSoundBuffer::~TSoundBuffer() {
  // The engine was given a bare pointer to the voice, so it has to let go before the members are
  // destroyed and the voice is freed.
  if (FVoice) FDevice->FEngine->Detach(FVoice.get());
}

HRESULT TSoundBuffer::GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor) {
  if (!FVoice) {
    if (playCursor) *playCursor = 0;
    if (writeCursor) *writeCursor = 0;
    return DS_OK;
  }
  TSoundEngine& engine = *FDevice->FEngine;
  engine.Sync();
  // PlayFrame is reduced to a place within the buffer. With 1000 frames of 4 bytes, a period of
  // 1024 at 44100 Hz and a voice at 22050 Hz, ahead is 512 + 1 = 513; at frame 900 the play cursor
  // is byte 3600 and the write cursor wraps to frame 413, byte 1652.
  const uint64_t frame = FVoice->PlayFrame() % FVoice->Frames;
  // The output reads a period ahead of the play cursor.
  const uint64_t ahead = uint64_t{engine.PeriodFrames()} * FVoice->Frequency.load() / engine.Rate() + 1;
  if (playCursor) *playCursor = static_cast<DWORD>(frame * FVoice->Format.nBlockAlign);
  if (writeCursor) *writeCursor = static_cast<DWORD>((frame + ahead) % FVoice->Frames * FVoice->Format.nBlockAlign);
  return DS_OK;
}

HRESULT TSoundBuffer::SetCurrentPosition(DWORD position) {
  if (!FVoice) return DSERR_INVALIDCALL;
  if (position >= FVoice->Size) return DSERR_INVALIDPARAM;
  FDevice->FEngine->Sync();
  // The position is rounded down to a whole frame: byte 10 with 4-byte frames becomes frame 2.
  FVoice->PendingSeek = position / FVoice->Format.nBlockAlign;
  return DS_OK;
}

HRESULT TSoundBuffer::Lock(DWORD offset, DWORD bytes, void** part1, DWORD* bytes1, void** part2, DWORD* bytes2,
                           DWORD flags) {
  if (!FVoice) return DSERR_INVALIDCALL;
  if (!part1 || !bytes1) return DSERR_INVALIDPARAM;
  if (FVoice->Lost) return DSERR_BUFFERLOST;
  // The write cursor replaces the caller's offset; play only fills the other argument.
  if (flags & DSBLOCK_FROMWRITECURSOR) {
    DWORD play = 0;
    GetCurrentPosition(&play, &offset);
  }
  if (flags & DSBLOCK_ENTIREBUFFER) bytes = FVoice->Size;
  // A range no longer than the buffer wraps at most once, so two parts are enough to describe it.
  if (offset >= FVoice->Size || bytes == 0 || bytes > FVoice->Size) return DSERR_INVALIDPARAM;
  // In a 1000-byte buffer, offset 900 and 300 bytes give 100 bytes at the end and 200 from the
  // start.
  const DWORD first = std::min(bytes, FVoice->Size - offset);
  *part1 = FVoice->Bytes() + offset;
  *bytes1 = first;
  if (part2) *part2 = first < bytes ? FVoice->Bytes() : nullptr;
  if (bytes2) *bytes2 = bytes - first;
  // A range that wraps cannot be handed out without part2, and the buffer is not marked locked
  // then.
  if (first < bytes && !part2) return DSERR_INVALIDPARAM;
  FLocked = true;
  return DS_OK;
}

HRESULT TSoundBuffer::Unlock(void* part1, DWORD bytes1, void* part2, DWORD bytes2) {
  if (!FVoice) return DSERR_INVALIDCALL;
  const uint8_t* begin = FVoice->Bytes();
  // A null pointer passes as an absent part, which is what Lock gives for part2 when the range
  // does not wrap.
  const auto inside = [&](const void* p, DWORD n) {
    const auto* b = static_cast<const uint8_t*>(p);
    return !p || (b >= begin && b + n <= begin + FVoice->Size);
  };
  if (!FLocked || !inside(part1, bytes1) || !inside(part2, bytes2)) return DSERR_INVALIDPARAM;
  FLocked = false;
  // The release order makes the samples written before Unlock visible to a thread that reads the
  // new count with acquire order.
  FVoice->Writes.fetch_add(1, std::memory_order_release);
  return DS_OK;
}

HRESULT TSoundBuffer::Play(DWORD, DWORD, DWORD flags) {
  if (!FVoice) return DS_OK;  // the primary buffer always plays
  if (FVoice->Lost) return DSERR_BUFFERLOST;
  FDevice->FEngine->Sync();
  // Looping is set before Playing, so the mode is already chosen when the voice starts. The cursor
  // is left alone: rewinding takes SetCurrentPosition.
  FVoice->Looping = (flags & DSBPLAY_LOOPING) != 0;
  FVoice->Playing = true;
  return DS_OK;
}

HRESULT TSoundBuffer::Stop() {
  if (!FVoice) return DS_OK;
  FDevice->FEngine->Sync();
  FVoice->Playing = false;
  return DS_OK;
}

HRESULT TSoundBuffer::GetStatus(DWORD* status) {
  if (!status) return DSERR_INVALIDPARAM;
  *status = 0;
  if (!FVoice) {
    *status = DSBSTATUS_PLAYING | DSBSTATUS_LOOPING;
    return DS_OK;
  }
  FDevice->FEngine->Sync();
  if (FVoice->Lost) *status |= DSBSTATUS_BUFFERLOST;
  // Looping is reported only while the buffer plays, even if the flag is still set after Stop.
  if (FVoice->Playing) *status |= DSBSTATUS_PLAYING | (FVoice->Looping ? DSBSTATUS_LOOPING : 0);
  return DS_OK;
}

HRESULT TSoundBuffer::SetVolume(int32_t volume) {
  if (!(FFlags & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
  if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
  FVolume = volume;
  UpdateGains();
  return DS_OK;
}

HRESULT TSoundBuffer::GetVolume(int32_t* volume) {
  if (!(FFlags & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
  if (!volume) return DSERR_INVALIDPARAM;
  *volume = FVolume;
  return DS_OK;
}

HRESULT TSoundBuffer::SetPan(int32_t pan) {
  if (!(FFlags & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
  if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
  FPan = pan;
  UpdateGains();
  return DS_OK;
}

HRESULT TSoundBuffer::GetPan(int32_t* pan) {
  if (!(FFlags & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
  if (!pan) return DSERR_INVALIDPARAM;
  *pan = FPan;
  return DS_OK;
}

HRESULT TSoundBuffer::SetFrequency(DWORD frequency) {
  if (!FVoice || !(FFlags & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
  // DSBFREQUENCY_ORIGINAL is 0, so it must be replaced by the format's own rate before the range
  // check, which would refuse it.
  if (frequency == DSBFREQUENCY_ORIGINAL) frequency = FVoice->Format.nSamplesPerSec;
  if (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX) return DSERR_INVALIDPARAM;
  FDevice->FEngine->Sync();
  FVoice->Frequency = frequency;
  return DS_OK;
}

HRESULT TSoundBuffer::GetFrequency(DWORD* frequency) {
  if (!FVoice || !(FFlags & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
  if (!frequency) return DSERR_INVALIDPARAM;
  *frequency = FVoice->Frequency;
  return DS_OK;
}

HRESULT TSoundBuffer::GetFormat(WAVEFORMATEX* format) {
  if (!format) return DSERR_INVALIDPARAM;
  *format = FVoice ? FVoice->Format : FDevice->FPrimaryFormat;
  return DS_OK;
}

HRESULT TSoundBuffer::SetFormat(const WAVEFORMATEX* format) {
  if (FVoice) return DSERR_INVALIDCALL;
  if (!format) return DSERR_INVALIDPARAM;
  if (FDevice->FLevel < DSSCL_PRIORITY) return DSERR_PRIOLEVELNEEDED;
  if (!ValidPcm(*format)) return DSERR_BADFORMAT;
  // The mix itself runs at the output's own rate; the primary format is what the device reports.
  FDevice->FPrimaryFormat = *format;
  return DS_OK;
}

HRESULT TSoundBuffer::Restore() {
  // Only the loss is cleared; LoseBuffers also stopped the voice, so the caller must call Play
  // again.
  if (FVoice) FVoice->Lost = false;
  return DS_OK;
}

void TSoundBuffer::UpdateGains() {
  if (!FVoice) return;
  // Pan only ever weakens the opposite side. Volume -600 with pan 1000 gives left -1600 and right
  // -600.
  const int32_t left = FVolume + std::min(0, -FPan), right = FVolume + std::min(0, FPan);
  FVoice->GainLeft = GainOf(left);
  FVoice->GainRight = GainOf(right);
}

double TSoundBuffer::GainLeft() const {
  return FVoice ? FVoice->GainLeft / double{kUnityGain} : GainOf(FVolume) / double{kUnityGain};
}

double TSoundBuffer::GainRight() const {
  return FVoice ? FVoice->GainRight / double{kUnityGain} : GainOf(FVolume) / double{kUnityGain};
}

// --- TSoundDevice ---

TSoundDevice::TSoundDevice(std::shared_ptr<TSoundEngine> engine)
    : FEngine(std::move(engine)), FPrimaryFormat(PcmFormat(FEngine->Rate(), 2, 16)) {}

TSoundDevice::~TSoundDevice() = default;

HRESULT TSoundDevice::CreateSoundBuffer(const DSBUFFERDESC& desc, std::shared_ptr<TSoundBuffer>* buffer) {
  if (!buffer) return DSERR_INVALIDPARAM;
  buffer->reset();
  // Level 0 means SetCooperativeLevel has not succeeded yet, since it accepts nothing below
  // DSSCL_NORMAL.
  if (FLevel == 0) return DSERR_UNINITIALIZED;
  if (desc.dwFlags & DSBCAPS_PRIMARYBUFFER) {
    if (desc.dwBufferBytes != 0 || desc.lpwfxFormat) return DSERR_INVALIDPARAM;
    buffer->reset(new TSoundBuffer(shared_from_this(), desc.dwFlags, nullptr));
    return DS_OK;
  }
  if (!desc.lpwfxFormat) return DSERR_INVALIDPARAM;
  if (!ValidPcm(*desc.lpwfxFormat)) return DSERR_BADFORMAT;
  if (desc.dwBufferBytes < DSBSIZE_MIN || desc.dwBufferBytes > DSBSIZE_MAX ||
      desc.dwBufferBytes < desc.lpwfxFormat->nBlockAlign)
    return DSERR_INVALIDPARAM;
  std::shared_ptr<TSoundVoice> voice;
  try {
    voice = std::make_shared<TSoundVoice>(*desc.lpwfxFormat, desc.dwBufferBytes, this);
  } catch (const std::bad_alloc&) {
    return DSERR_OUTOFMEMORY;
  }
  // The buffer is made only after the engine accepts the voice. If it refuses, the voice is freed
  // here and no destructor tries to detach it.
  if (!FEngine->Attach(voice.get())) return DSERR_ALLOCATED;
  buffer->reset(new TSoundBuffer(shared_from_this(), desc.dwFlags, std::move(voice)));
  return DS_OK;
}

HRESULT TSoundDevice::SetCooperativeLevel(HWND, DWORD level) {
  if (level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY) return DSERR_INVALIDPARAM;
  FLevel = level;
  return DS_OK;
}

HRESULT TSoundDevice::SetSpeakerConfig(DWORD config) {
  FSpeakerConfig = config;
  return DS_OK;
}

HRESULT TSoundDevice::GetSpeakerConfig(DWORD* config) {
  if (!config) return DSERR_INVALIDPARAM;
  *config = FSpeakerConfig;
  return DS_OK;
}

const char* TSoundDevice::OutputName() const { return FEngine->Name(); }
uint32_t TSoundDevice::OutputRate() const { return FEngine->Rate(); }
void TSoundDevice::Render(int16_t* out, uint32_t frames) { FEngine->Render(out, frames); }

void TSoundDevice::LoseBuffers() {
  FEngine->ForEachVoice([this](TSoundVoice& voice) {
    // Other devices may share this engine, and their voices must stay untouched.
    if (voice.Owner != this) return;
    voice.Lost = true;
    voice.Playing = false;
  });
}

// --- Enumeration and creation ---

HRESULT DirectSoundEnumerate(const TSoundEnumCallback& callback) {
  if (!callback) return DSERR_INVALIDPARAM;
  if (NoOutput()) return DS_OK;
  std::vector<std::string> names;
  // With the null output names stays empty, so only the default device is reported.
  if (!WantsNullOutput() && !EnumerateSdlDevices(&names)) return DS_OK;  // no sound here
  if (!callback("", kDefaultDevice, "")) return DS_OK;
  for (const std::string& name : names)
    if (!callback(name, name, "sdl2")) break;
  return DS_OK;
}

HRESULT DirectSoundCreate(const std::string& guid, std::shared_ptr<TSoundDevice>* device) {
  if (!device) return DSERR_INVALIDPARAM;
  device->reset();
  if (NoOutput()) return DSERR_NODRIVER;
  const bool null = WantsNullOutput();
  if (null && !guid.empty()) return DSERR_NODRIVER;
  // Every device object on one output shares its engine: one stream to the sound card, one mix (and
  // some SDL drivers open an output only once).
  static std::mutex lock;
  // Weak pointers let an engine close with its last device; the entry stays and the next call
  // opens a new engine under the same key.
  static std::map<std::string, std::weak_ptr<TSoundEngine>> engines;
  // Held across the lookup and the opening, so two threads cannot both open the same output.
  std::lock_guard hold(lock);
  // The prefix keeps null and SDL engines apart when both have the empty identifier. A failed
  // opening leaves the entry empty, so a later call tries again.
  std::weak_ptr<TSoundEngine>& shared = engines[(null ? "null:" : "sdl2:") + guid];
  std::shared_ptr<TSoundEngine> engine = shared.lock();
  if (!engine) {
    engine = null ? std::shared_ptr<TSoundEngine>(CreateNullEngine()) : std::shared_ptr<TSoundEngine>(OpenSdlEngine(guid));
    if (!engine) return DSERR_NODRIVER;
    shared = engine;
  }
  device->reset(new TSoundDevice(std::move(engine)));
  return DS_OK;
}

}  // namespace platform
