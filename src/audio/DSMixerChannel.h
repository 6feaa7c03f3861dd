#pragma once
// One playable sound on a mixer: a file decoded by TAudioFileReader and streamed into a 4-second
// looping sound buffer, which a refill thread of the channel's own tops up every 400 ms with what
// follows the part just played. The end of the sound and the end of a fade are found on that thread
// and reported on the user-interface thread through the channel's window (WM_USER+1, WM_USER+2;
// a lost buffer WM_USER+3).
//
// Every operation holds the channel's own recursive lock, as does the refill thread for each
// refill; an operation waits for the lock and is never skipped. The file is rewound (which may mean
// reading its header again) by the refill thread after it has let go of that lock: the reader has
// a lock of its own, held for each read and each rewind.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "audio/AudioFileReader.h"
#include "platform/base/Object.h"
#include "platform/base/SyncObjs.h"
#include "platform/base/Thread.h"
#include "platform/media/SoundDevice.h"
#include "platform/ui/forms/ControlTypes.h"
#include "platform/ui/windows/Messages.h"
#include "platform/ui/windows/WinTypes.h"

namespace audio {

class TDSMixer;
class TDSMixerChannel;

// The channel's refill thread: once active, it wakes every Period milliseconds and runs the
// channel's refill step.
class TUpdateChannelThread : public platform::TThread {
public:
  TUpdateChannelThread(TDSMixerChannel& channel, uint32_t period);
  ~TUpdateChannelThread() override;

  bool Active() const { return FActive; }
  // Turning it on wakes the thread, so the first refill comes one period later.
  void SetActive(bool value);
  uint32_t Period() const { return FPeriod; }

protected:
  void Execute() override;
  void TerminatedSet() override { FWakeEvent.SetEvent(); }

private:
  TDSMixerChannel& FChannel;
  const uint32_t FPeriod;
  platform::TEvent FWakeEvent;  // auto-reset
  std::atomic<bool> FActive = false;
};

// The channel's notifications to its window.
constexpr platform::UINT WM_DSM_PLAYEND = platform::WM_USER + 1;
constexpr platform::UINT WM_DSM_FADEEND = platform::WM_USER + 2;
constexpr platform::UINT WM_DSM_BUFFERLOST = platform::WM_USER + 3;

class TDSMixerChannel : public platform::TObject {
public:
  explicit TDSMixerChannel(TDSMixer* mixer);
  ~TDSMixerChannel() override;
  TDSMixerChannel(const TDSMixerChannel&) = delete;
  TDSMixerChannel& operator=(const TDSMixerChannel&) = delete;

  // Opens a sound file (an empty name only closes the current one).
  void OpenFile(const AnsiString& fileName);
  void Play();
  // Stops and rewinds: the next Play starts from the beginning.
  void Stop();
  // Hundredths of a decibel, 0 = full volume.
  void SetVolume(int32_t value);
  // -10000 (left) .. 10000 (right).
  void SetPan(int32_t value);
  // Moves the volume to `target` over `milliseconds`, in the refill thread's steps; OnFadeEnd
  // follows.
  void StartFade(int32_t target, uint32_t milliseconds);

  TDSMixer* Mixer() const { return FMixer; }
  AnsiString FileName() const;
  int32_t Volume() const;
  int32_t Pan() const;
  // 1 while playing, 0 otherwise.
  int32_t State() const;
  // Of the open file, in milliseconds.
  uint32_t Duration() const;
  platform::HWND Window() const { return FWindow; }
  // The channel's lock: every operation and every refill holds it.
  std::recursive_mutex& Mutex() const { return FLock; }
  const TUpdateChannelThread& Thread() const { return *FThread; }

  static constexpr uint32_t BufferMs = 4000;

  platform::TNotifyEvent OnPlayEnd;
  platform::TNotifyEvent OnFadeEnd;
  platform::TNotifyEvent OnBufferLost;

private:
  friend class TDSMixer;
  friend class TUpdateChannelThread;

  // All of these run under FLock.
  void CloseFile();
  void CreateBuffer();
  void ReleaseBuffer();
  void BufferLost();
  void Refill();
  bool WriteBlock(uint32_t offset, uint32_t length);
  void ApplyVolume(int32_t value);
  // The thread's work, every period while active.
  void RefillStep();
  // Rewinds the file when a refill or a stop has asked for it; holds only the reader's lock.
  void RewindIfDue();
  // A refill step that failed: the channel stops and reports the end of play.
  void RefillFailed();

  TDSMixer* FMixer;
  mutable std::recursive_mutex FLock;
  std::shared_ptr<platform::TSoundBuffer> FBuffer;
  AnsiString FFileName;
  bool FPrimed = false;
  bool FFading = false;
  uint32_t FFadeStartTick = 0;
  uint32_t FFadeEndTick = 0;
  int32_t FFadeStartVolume = 0;
  int32_t FFadeTargetVolume = 0;
  bool FEnding = false;
  platform::WAVEFORMATEX FFormat;
  uint32_t FDuration = 0;
  uint32_t FBufferBytes = 0;
  uint32_t FEndMargin = 0;
  uint32_t FWritePos = 0;
  uint32_t FLastRefillTick = 0;
  int32_t FVolume = 0;
  int32_t FPan = 0;
  int64_t FEndPos = -1;
  // The reader and whether it is to go back to its start before the next read.
  std::mutex FReaderLock;
  std::unique_ptr<TAudioFileReader> FReader;
  bool FRewind = false;
  int32_t FState = 0;
  std::vector<uint8_t> FMirror;
  platform::HWND FWindow = 0;
  std::unique_ptr<TUpdateChannelThread> FThread;
};

}  // namespace audio
