#pragma once
// Inside the sound device: the state of a secondary buffer that the mix reads (a voice), and the
// engine that mixes a device's voices for its output. The mix side never takes a lock a caller can
// hold: callers change a voice through atomics, and a voice leaves the engine only once no mix is
// running over it.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/media/WaveFormat.h"

namespace platform {

// Q16 gain: 65536 is full volume.
constexpr int32_t kUnityGain = 65536;

struct TSoundVoice {
  TSoundVoice(const WAVEFORMATEX& format, uint32_t bytes, const void* owner);

  // Play position in frames: the rewind not yet taken up by the mix, else the cursor.
  uint64_t PlayFrame() const;
  uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(Storage.get()); }

  const void* const Owner;  // the device object that made it
  const WAVEFORMATEX Format;
  const uint32_t Size;    // bytes, a whole number of frames
  const uint32_t Frames;
  // 16-bit words, so that 16-bit samples are read as what they are; 8-bit sound uses the bytes.
  const std::unique_ptr<int16_t[]> Storage;

  std::atomic<bool> Playing = false;
  std::atomic<bool> Looping = false;
  std::atomic<bool> Lost = false;
  std::atomic<uint64_t> Cursor = 0;         // frames, 32.32 fixed point; written by the mix only
  std::atomic<int64_t> PendingSeek = -1;    // frames, set by callers, taken up by the next mix
  std::atomic<uint32_t> Frequency;          // frames a second
  std::atomic<int32_t> GainLeft = kUnityGain;
  std::atomic<int32_t> GainRight = kUnityGain;
  // Bumped (release) by every Unlock and read (acquire) by the mix before it reads the samples.
  std::atomic<uint32_t> Writes = 0;
};

class TSoundEngine {
public:
  static constexpr size_t kMaxVoices = 256;

  TSoundEngine(const char* name, uint32_t rate, uint32_t periodFrames);
  virtual ~TSoundEngine() = default;
  TSoundEngine(const TSoundEngine&) = delete;
  TSoundEngine& operator=(const TSoundEngine&) = delete;

  const char* Name() const { return FName; }
  uint32_t Rate() const { return FRate; }
  // Frames the output takes at a time.
  uint32_t PeriodFrames() const { return FPeriodFrames; }
  // Brings the voices' cursors up to the present; called before they are read or changed. The null
  // output moves them by the application clock; a real output moves them itself.
  virtual void Sync() {}
  // Mixes frames of output.
  virtual void Render(int16_t* out, uint32_t frames) { Mix(out, frames); }

  // Voices join and leave the mix. Attach answers false when the engine is full; Detach returns once
  // no mix reads the voice any more.
  bool Attach(TSoundVoice* voice);
  void Detach(TSoundVoice* voice);
  void ForEachVoice(const std::function<void(TSoundVoice&)>& action);

protected:
  // The mix proper, and moving the cursors on by time without reading samples. One thread at a
  // time (the output's); neither takes a lock.
  void Mix(int16_t* out, uint32_t frames);
  void Skip(uint64_t microseconds);

private:
  const char* FName;
  const uint32_t FRate;
  const uint32_t FPeriodFrames;
  std::array<std::atomic<TSoundVoice*>, kMaxVoices> FVoices{};
  std::atomic<uint32_t> FMixing = 0;  // odd while a mix runs
  std::mutex FVoicesLock;             // callers' side only: attaching and detaching
  std::vector<int32_t> FAccumulator;  // one chunk of stereo sums
};

// The outputs. The null engine moves time by the application clock; OpenSdlEngine answers
// nullptr when SDL2 cannot open that device ("" for the default).
std::unique_ptr<TSoundEngine> CreateNullEngine();
std::unique_ptr<TSoundEngine> OpenSdlEngine(const std::string& deviceName);
// Output device names SDL2 reports, default excluded; false when SDL2 has no audio.
bool EnumerateSdlDevices(std::vector<std::string>* names);

}  // namespace platform
