#pragma once
// The sound device, shaped after the calls a DirectSound program makes: enumerate the devices
// (the default first), create a device, set its cooperative level and the primary buffer's format,
// and create secondary buffers in a sound's own PCM format (8-bit unsigned or 16-bit signed, mono
// or stereo, 100 Hz and up). A secondary buffer plays in a loop with a play cursor that moves in
// real time and wraps; the program writes into it through Lock and Unlock, and sets volume
// (hundredths of a decibel, gain 10^(V/2000)), pan, frequency, stop and rewind.
//
// Two outputs stand behind a device: SDL2 audio, which mixes every playing buffer in its audio
// callback (summed wide, saturated once to 16 bits, resampled linearly to the output rate), and a
// null output whose cursors move with the application clock (tests). LUDRA_SOUND=null or sdl
// chooses; without it the null output goes with LUDRA_DISPLAY=headless and SDL2 otherwise.
// LUDRA_SOUND=none plays a machine without a sound device.
//
// Threads: any thread may call a buffer; one buffer is used by one thread at a time. The audio
// callback takes no lock that a caller can hold.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/media/WaveFormat.h"
#include "platform/ui/windows/WinTypes.h"

namespace platform {

// Result codes.
constexpr HRESULT DS_OK = 0;
constexpr HRESULT DSERR_ALLOCATED = MakeHResult(0x8878000A);
constexpr HRESULT DSERR_CONTROLUNAVAIL = MakeHResult(0x8878001E);
constexpr HRESULT DSERR_INVALIDPARAM = MakeHResult(0x80070057);
constexpr HRESULT DSERR_INVALIDCALL = MakeHResult(0x88780032);
constexpr HRESULT DSERR_GENERIC = MakeHResult(0x80004005);
constexpr HRESULT DSERR_PRIOLEVELNEEDED = MakeHResult(0x88780046);
constexpr HRESULT DSERR_OUTOFMEMORY = MakeHResult(0x8007000E);
constexpr HRESULT DSERR_BADFORMAT = MakeHResult(0x88780064);
constexpr HRESULT DSERR_UNSUPPORTED = MakeHResult(0x80004001);
constexpr HRESULT DSERR_NODRIVER = MakeHResult(0x88780078);
constexpr HRESULT DSERR_ALREADYINITIALIZED = MakeHResult(0x88780082);
constexpr HRESULT DSERR_NOAGGREGATION = MakeHResult(0x80040110);
constexpr HRESULT DSERR_BUFFERLOST = MakeHResult(0x88780096);
constexpr HRESULT DSERR_OTHERAPPHASPRIO = MakeHResult(0x887800A0);
constexpr HRESULT DSERR_UNINITIALIZED = MakeHResult(0x887800AA);

// Buffer capabilities.
constexpr DWORD DSBCAPS_PRIMARYBUFFER = 0x00000001;
constexpr DWORD DSBCAPS_STATIC = 0x00000002;
constexpr DWORD DSBCAPS_LOCHARDWARE = 0x00000004;
constexpr DWORD DSBCAPS_LOCSOFTWARE = 0x00000008;
constexpr DWORD DSBCAPS_CTRL3D = 0x00000010;
constexpr DWORD DSBCAPS_CTRLFREQUENCY = 0x00000020;
constexpr DWORD DSBCAPS_CTRLPAN = 0x00000040;
constexpr DWORD DSBCAPS_CTRLVOLUME = 0x00000080;
constexpr DWORD DSBCAPS_CTRLPOSITIONNOTIFY = 0x00000100;
constexpr DWORD DSBCAPS_STICKYFOCUS = 0x00004000;
constexpr DWORD DSBCAPS_GLOBALFOCUS = 0x00008000;
constexpr DWORD DSBCAPS_GETCURRENTPOSITION2 = 0x00010000;

constexpr DWORD DSBPLAY_LOOPING = 0x00000001;
constexpr DWORD DSBSTATUS_PLAYING = 0x00000001;
constexpr DWORD DSBSTATUS_BUFFERLOST = 0x00000002;
constexpr DWORD DSBSTATUS_LOOPING = 0x00000004;
constexpr DWORD DSBLOCK_FROMWRITECURSOR = 0x00000001;
constexpr DWORD DSBLOCK_ENTIREBUFFER = 0x00000002;

constexpr DWORD DSSCL_NORMAL = 1;
constexpr DWORD DSSCL_PRIORITY = 2;
constexpr DWORD DSSCL_EXCLUSIVE = 3;
constexpr DWORD DSSCL_WRITEPRIMARY = 4;
constexpr DWORD DSSPEAKER_STEREO = 4;

constexpr int32_t DSBVOLUME_MIN = -10000;
constexpr int32_t DSBVOLUME_MAX = 0;
constexpr int32_t DSBPAN_LEFT = -10000;
constexpr int32_t DSBPAN_CENTER = 0;
constexpr int32_t DSBPAN_RIGHT = 10000;
constexpr DWORD DSBFREQUENCY_ORIGINAL = 0;
constexpr DWORD DSBFREQUENCY_MIN = 100;
constexpr DWORD DSBFREQUENCY_MAX = 200000;
constexpr DWORD DSBSIZE_MIN = 4;
constexpr DWORD DSBSIZE_MAX = 0x0FFFFFFF;

struct DSBUFFERDESC {
  DWORD dwFlags = 0;
  DWORD dwBufferBytes = 0;              // 0 for the primary buffer
  const WAVEFORMATEX* lpwfxFormat = nullptr;  // nullptr for the primary buffer
};

class TSoundDevice;
class TSoundEngine;
struct TSoundVoice;

// A sound buffer: the primary buffer (the device's output format) or a secondary buffer holding
// PCM that plays through the device's mix.
class TSoundBuffer {
public:
  ~TSoundBuffer();
  TSoundBuffer(const TSoundBuffer&) = delete;
  TSoundBuffer& operator=(const TSoundBuffer&) = delete;

  // Byte offsets: where the device plays now, and from where writing is safe.
  HRESULT GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor);
  HRESULT SetCurrentPosition(DWORD position);
  // Hands out the buffer's memory from offset for bytes: the part up to the buffer's end and,
  // when the range wraps, the rest from the start.
  HRESULT Lock(DWORD offset, DWORD bytes, void** part1, DWORD* bytes1, void** part2, DWORD* bytes2, DWORD flags);
  HRESULT Unlock(void* part1, DWORD bytes1, void* part2, DWORD bytes2);
  HRESULT Play(DWORD reserved, DWORD priority, DWORD flags);
  HRESULT Stop();
  HRESULT GetStatus(DWORD* status);
  HRESULT SetVolume(int32_t volume);
  HRESULT GetVolume(int32_t* volume);
  HRESULT SetPan(int32_t pan);
  HRESULT GetPan(int32_t* pan);
  HRESULT SetFrequency(DWORD frequency);
  HRESULT GetFrequency(DWORD* frequency);
  HRESULT GetFormat(WAVEFORMATEX* format);
  // The primary buffer only, at the priority level or above.
  HRESULT SetFormat(const WAVEFORMATEX* format);
  // Gives a lost buffer its memory back (its contents are to be written again).
  HRESULT Restore();

  // The left and right gains (1.0 = full) the mix applies, as volume and pan give them.
  double GainLeft() const;
  double GainRight() const;

private:
  friend class TSoundDevice;
  TSoundBuffer(std::shared_ptr<TSoundDevice> device, DWORD flags, std::shared_ptr<TSoundVoice> voice);
  void UpdateGains();

  std::shared_ptr<TSoundDevice> FDevice;
  DWORD FFlags = 0;
  std::shared_ptr<TSoundVoice> FVoice;  // nullptr for the primary buffer
  int32_t FVolume = 0;
  int32_t FPan = 0;
  bool FLocked = false;
};

// The device object.
class TSoundDevice : public std::enable_shared_from_this<TSoundDevice> {
public:
  ~TSoundDevice();
  TSoundDevice(const TSoundDevice&) = delete;
  TSoundDevice& operator=(const TSoundDevice&) = delete;

  HRESULT CreateSoundBuffer(const DSBUFFERDESC& desc, std::shared_ptr<TSoundBuffer>* buffer);
  HRESULT SetCooperativeLevel(HWND window, DWORD level);
  HRESULT SetSpeakerConfig(DWORD config);
  HRESULT GetSpeakerConfig(DWORD* config);

  // "sdl2" or "null".
  const char* OutputName() const;
  // Output frames a second (the mix's rate; always 16-bit stereo).
  uint32_t OutputRate() const;
  // Mixes every playing buffer of the output (all device objects on one output share it) into
  // interleaved 16-bit stereo at the output rate and moves their play cursors on by as much. The
  // SDL2 output calls it from its audio callback; benchmarks and tests call it on a null device.
  void Render(int16_t* out, uint32_t frames);
  // Loses the memory of every secondary buffer of this device, as a device can when another program takes it
  // over: they stop, and Play and Lock answer DSERR_BUFFERLOST until Restore. Our outputs never
  // do this by themselves; tests call it.
  void LoseBuffers();

private:
  friend class TSoundBuffer;
  friend HRESULT DirectSoundCreate(const std::string& guid, std::shared_ptr<TSoundDevice>* device);
  explicit TSoundDevice(std::shared_ptr<TSoundEngine> engine);

  std::shared_ptr<TSoundEngine> FEngine;
  DWORD FLevel = 0;
  DWORD FSpeakerConfig = DSSPEAKER_STEREO;
  WAVEFORMATEX FPrimaryFormat;
};

// Calls back with each output device: its identifier (empty for the default device, which comes
// first), description and module; a false answer stops the enumeration.
using TSoundEnumCallback = std::function<bool(const std::string& guid, const std::string& description,
                                              const std::string& module)>;
HRESULT DirectSoundEnumerate(const TSoundEnumCallback& callback);
// Opens the output device with that identifier ("" for the default).
HRESULT DirectSoundCreate(const std::string& guid, std::shared_ptr<TSoundDevice>* device);

}  // namespace platform
