/*
 * Streams a decoded file through a looping buffer and reports its end. Play creates and fills the
 * whole buffer, starts it and activates the thread; RefillStep then overwrites the part already
 * played, from FWritePos up to the play cursor. FEndPos marks where the file's data ends in the
 * buffer, and once the cursor has passed it the step stops the channel. FLock is taken before
 * FReaderLock, never the other way round. Events are posted to the channel's window, so handlers
 * run on the thread that created the channel.
 */
#include "audio/DSMixerChannel.h"

#include <algorithm>
#include <cstring>

#include "audio/DSMixer.h"
#include "platform/base/Clock.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/windows/WinApi.h"

namespace audio {

using namespace platform;

// --- TUpdateChannelThread ---

TUpdateChannelThread::TUpdateChannelThread(TDSMixerChannel& channel, uint32_t period)
    : FChannel(channel), FPeriod(period) {}

// The event set through TerminatedSet wakes a thread that waits without limit, and the join must
// end before the event is destroyed.
TUpdateChannelThread::~TUpdateChannelThread() {
  Terminate();
  WaitFor();
}

void TUpdateChannelThread::SetActive(bool value) {
  // Only a change from off to on sets the event; setting it on a repeated call would restart the
  // wait and put the refill off.
  if (FActive.exchange(value) != value && value) FWakeEvent.SetEvent();
}

void TUpdateChannelThread::Execute() {
  while (!Terminated()) {
    if (!FActive) {
      FWakeEvent.WaitFor(INFINITE);
      continue;
    }
    // Only a period that passes quietly brings a refill; a wake (activation, termination) starts
    // the wait again.
    if (FWakeEvent.WaitFor(FPeriod)) continue;
    {
      std::lock_guard lock(FChannel.FLock);
      // Looked at again under the lock, since Stop may have run between the wait and the lock.
      if (!FActive || Terminated()) continue;
      try {
        FChannel.RefillStep();
      } catch (const std::exception&) {
        // A refill that fails must not leave the last seconds looping for ever.
        FChannel.RefillFailed();
        continue;
      }
    }
    try {
      FChannel.RewindIfDue();
    } catch (const std::exception&) {
      // RewindIfDue has let go of FReaderLock by now, so taking FLock here keeps the lock order.
      std::lock_guard lock(FChannel.FLock);
      FChannel.RefillFailed();
    }
  }
}

// --- TDSMixerChannel ---

TDSMixerChannel::TDSMixerChannel(TDSMixer* mixer) : FMixer(mixer) {
  FWindow = AllocateHWnd([this](HWND hwnd, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
    const TNotifyEvent* event = msg == WM_DSM_PLAYEND     ? &OnPlayEnd
                                : msg == WM_DSM_FADEEND   ? &OnFadeEnd
                                : msg == WM_DSM_BUFFERLOST ? &OnBufferLost
                                                           : nullptr;
    if (!event) return DefWindowProc(hwnd, msg, w, l);
    if (*event) RunGuarded(this, [this, event] { (*event)(this); });
    return 0;
  });
  FThread = std::make_unique<TUpdateChannelThread>(*this, BufferMs / 10);
  FThread->Start();
  FMixer->FChannels.push_back(this);
}

TDSMixerChannel::~TDSMixerChannel() {
  std::erase(FMixer->FChannels, this);
  // The thread goes first: nothing may refill a buffer or read a file that is being released.
  FThread.reset();
  {
    std::lock_guard lock(FLock);
    ReleaseBuffer();
    CloseFile();
  }
  // Notifications still queued for the window go with it.
  DeallocateHWnd(FWindow);
}

AnsiString TDSMixerChannel::FileName() const {
  std::lock_guard lock(FLock);
  return FFileName;
}

int32_t TDSMixerChannel::Volume() const {
  std::lock_guard lock(FLock);
  return FVolume;
}

int32_t TDSMixerChannel::Pan() const {
  std::lock_guard lock(FLock);
  return FPan;
}

int32_t TDSMixerChannel::State() const {
  std::lock_guard lock(FLock);
  return FState;
}

uint32_t TDSMixerChannel::Duration() const {
  std::lock_guard lock(FLock);
  return FDuration;
}

void TDSMixerChannel::CloseFile() {
  {
    // Keeps the thread's RewindIfDue, which does not hold FLock, off the reader while it is freed.
    std::lock_guard reading(FReaderLock);
    FReader.reset();
    FRewind = false;
  }
  // Volume and pan return to 0 with every OpenFile, so they have to be set after opening.
  FVolume = 0;
  FPan = 0;
  FFileName.clear();
  FDuration = 0;
}

void TDSMixerChannel::OpenFile(const AnsiString& fileName) {
  std::lock_guard lock(FLock);
  ReleaseBuffer();
  CloseFile();
  if (fileName.empty()) return;
  auto reader = std::make_unique<TAudioFileReader>(fileName);
  // From 100-ns units to milliseconds: 25000000 becomes 2500, and anything under 1 ms becomes 0
  // and is refused.
  const int64_t duration = reader->Duration() / 10000;
  if (duration <= 0) throw Exception("Audio file is empty.");
  const WAVEFORMATEX& format = reader->Format();
  if (format.nChannels != 1 && format.nChannels != 2) throw Exception("Invalid number of channels.");
  if (format.wBitsPerSample != 8 && format.wBitsPerSample != 16) throw Exception("Invalid number of bits per sample.");
  FFormat = format;
  FDuration = static_cast<uint32_t>(std::min<int64_t>(duration, INT32_MAX));
  std::lock_guard reading(FReaderLock);
  FReader = std::move(reader);
  FFileName = fileName;
}

void TDSMixerChannel::CreateBuffer() {
  if (FBuffer) return;
  if (!FReader) throw Exception("No file opened");
  // At 176400 bytes a second the buffer takes 705600 bytes and the end margin 282240, or 1.6
  // seconds.
  FBufferBytes = static_cast<uint32_t>(uint64_t{FFormat.nAvgBytesPerSec} * BufferMs / 1000);
  FEndMargin = static_cast<uint32_t>(uint64_t{FBufferBytes} * 40 / 100);
  FMirror.assign(FBufferBytes, 0);
  DSBUFFERDESC desc;
  desc.dwFlags = DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_GLOBALFOCUS | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN |
                 DSBCAPS_CTRLFREQUENCY;
  desc.dwBufferBytes = FBufferBytes;
  desc.lpwfxFormat = &FFormat;
  const std::shared_ptr<TSoundDevice> device = FMixer->GetDirectSound();
  if (!device) TDSMixer::CheckDirectSound(DSERR_UNINITIALIZED);
  std::shared_ptr<TSoundBuffer> buffer;
  TDSMixer::CheckDirectSound(device->CreateSoundBuffer(desc, &buffer));
  TDSMixer::CheckDirectSound(buffer->SetVolume(FVolume));
  TDSMixer::CheckDirectSound(buffer->SetPan(FPan));
  // Kept only once volume and pan are accepted, so a failure leaves FBuffer null and the next Play
  // tries again.
  FBuffer = std::move(buffer);
}

// Stops and lets go of the buffer; the channel no longer plays.
void TDSMixerChannel::ReleaseBuffer() {
  if (FThread) FThread->SetActive(false);
  if (FBuffer) FBuffer->Stop();
  FBuffer.reset();
  FMirror.clear();
  FMirror.shrink_to_fit();
  FState = 0;
  FPrimed = FFading = FEnding = false;
  FWritePos = 0;
  FEndPos = -1;
}

void TDSMixerChannel::BufferLost() {
  ReleaseBuffer();
  PostMessage(FWindow, WM_DSM_BUFFERLOST, 0, 0);
}

void TDSMixerChannel::Play() {
  std::lock_guard lock(FLock);
  if (FState == 1) return;
  CreateBuffer();
  if (!FPrimed) {
    Refill();
    if (!FBuffer) return;  // lost while being filled
    // A sound that ends within the margin is ending already: the first step after the cursor
    // passes its end stops it.
    if (FEndPos >= 0 && FEndPos <= FEndMargin) FEnding = true;
  }
  const HRESULT hr = FBuffer->Play(0, 0, DSBPLAY_LOOPING);
  if (hr == DSERR_BUFFERLOST) {
    BufferLost();
    return;
  }
  TDSMixer::CheckDirectSound(hr);
  FState = 1;
  FThread->SetActive(true);
}

void TDSMixerChannel::Stop() {
  std::lock_guard lock(FLock);
  if (!FBuffer) return;
  FThread->SetActive(false);
  FBuffer->Stop();
  FState = 0;
  FFading = false;
  FBuffer->SetCurrentPosition(0);
  FWritePos = 0;
  FPrimed = false;
  FEndPos = -1;
  FEnding = false;
  // Only asks for the rewind: the thread does it after its own step, or WriteBlock before the next
  // read.
  std::lock_guard reading(FReaderLock);
  FRewind = true;
}

void TDSMixerChannel::ApplyVolume(int32_t value) {
  FVolume = value;
  if (FBuffer) TDSMixer::CheckDirectSound(FBuffer->SetVolume(value));
}

void TDSMixerChannel::SetVolume(int32_t value) {
  std::lock_guard lock(FLock);
  ApplyVolume(value);
}

void TDSMixerChannel::SetPan(int32_t value) {
  std::lock_guard lock(FLock);
  FPan = value;
  if (FBuffer) TDSMixer::CheckDirectSound(FBuffer->SetPan(value));
}

void TDSMixerChannel::StartFade(int32_t target, uint32_t milliseconds) {
  std::lock_guard lock(FLock);
  FFadeStartTick = GetTickCount();
  FFadeEndTick = FFadeStartTick + milliseconds;
  FFadeStartVolume = FVolume;
  FFadeTargetVolume = target;
  FFading = true;
}

// Overwrites what has been played since the last refill. With FWritePos 600000 and the cursor at
// 100000 in 705600 bytes, the stretch wraps: 105600 bytes at 600000, then 100000 at 0. With the
// cursor at 650000 it is one block of 50000. The cursor must not gain a whole lap between calls,
// as that looks like no movement.
void TDSMixerChannel::Refill() {
  CreateBuffer();
  if (!FPrimed) {
    if (WriteBlock(0, FBufferBytes)) FPrimed = true;
    return;
  }
  DWORD play = 0;
  TDSMixer::CheckDirectSound(FBuffer->GetCurrentPosition(&play, nullptr));
  if (play < FWritePos) {
    if (!WriteBlock(FWritePos, FBufferBytes - FWritePos) || !WriteBlock(0, play)) return;
  } else if (!WriteBlock(FWritePos, play - FWritePos)) {
    return;
  }
  FWritePos = play;
}

// Returns false only if the buffer was lost, in which case it has been released. The block must
// not run past the buffer's end, since FMirror is exactly that long.
bool TDSMixerChannel::WriteBlock(uint32_t offset, uint32_t length) {
  if (length == 0) return true;
  uint32_t pos = offset;
  const uint32_t end = offset + length;
  if (FEndPos < 0) {
    std::lock_guard reading(FReaderLock);
    if (FRewind) {
      // Asked for but not yet done by the refill thread (Play after Stop, say).
      FReader->Seek(0);
      FRewind = false;
    }
    while (pos < end && FEndPos < 0) {
      const int32_t wanted = static_cast<int32_t>(end - pos);
      const int32_t got = FReader->Read(FMirror.data() + pos, wanted);
      // A short read is the end of the file: 30000 bytes got for a block at 100000 put FEndPos at
      // 130000, and the rest of this block and later ones are silence.
      if (got < wanted) {
        FEndPos = pos + static_cast<uint32_t>(std::max(got, 0));
        FRewind = true;  // the refill thread does it, outside the channel's lock
      }
      pos += static_cast<uint32_t>(std::max(got, 0));
    }
  }
  // 8-bit PCM is unsigned, so its silence is the midpoint 128.
  if (pos < end) std::memset(FMirror.data() + pos, FFormat.wBitsPerSample == 8 ? 128 : 0, end - pos);

  void* part1 = nullptr;
  void* part2 = nullptr;
  DWORD bytes1 = 0, bytes2 = 0;
  const HRESULT hr = FBuffer->Lock(offset, length, &part1, &bytes1, &part2, &bytes2, 0);
  if (hr == DSERR_BUFFERLOST) {
    BufferLost();
    return false;
  }
  TDSMixer::CheckDirectSound(hr);
  std::memcpy(part1, FMirror.data() + offset, bytes1);
  if (part2 && bytes2) std::memcpy(part2, FMirror.data() + offset + bytes1, bytes2);
  TDSMixer::CheckDirectSound(FBuffer->Unlock(part1, bytes1, part2, bytes2));
  return true;
}

void TDSMixerChannel::RefillStep() {
  if (!FBuffer) return;
  // A lost buffer has stopped where it was, so a refill would find nothing to write: look first.
  DWORD status = 0;
  TDSMixer::CheckDirectSound(FBuffer->GetStatus(&status));
  if (status & DSBSTATUS_BUFFERLOST) {
    BufferLost();
    return;
  }
  const uint32_t now = GetTickCount();
  DWORD play = 0;
  TDSMixer::CheckDirectSound(FBuffer->GetCurrentPosition(&play, nullptr));
  // The bytes still to play before the end of the data, whenever that end is known.
  int64_t remaining = -1;
  if (FEndPos >= 0) {
    remaining = FEndPos - int64_t{play};
    // The end is measured ahead of the cursor around the loop: end 300000 with the cursor at
    // 310000 gives -10000 + 705600 = 695600.
    if (remaining <= 0) remaining += FBufferBytes;
  }
  // FEnding is set once remaining is within the margin, so a value above the margin now means that
  // the cursor went past the end and the count began a new lap. Without FEnding, an end that is
  // still far ahead would look the same.
  if (FEnding && remaining > FEndMargin) {
    // The cursor has passed the end.
    Stop();
    PostMessage(FWindow, WM_DSM_PLAYEND, 0, 0);
    return;
  }
  if (now - FLastRefillTick >= FThread->Period()) {
    FLastRefillTick = now;
    if (remaining >= 0 && remaining <= FEndMargin) FEnding = true;
    Refill();
  }
  if (FFading && FState == 1 && FBuffer) {
    // The signed difference stays right when the tick count wraps during the fade.
    if (static_cast<int32_t>(now - FFadeEndTick) < 0) {
      const int64_t span = FFadeEndTick - FFadeStartTick;
      const int64_t gone = now - FFadeStartTick;
      // Fading from 0 to -4000 over 2000 ms, 800 ms gone give -1600.
      const int64_t step = span > 0 ? (int64_t{FFadeTargetVolume} - FFadeStartVolume) * gone / span : 0;
      ApplyVolume(static_cast<int32_t>(FFadeStartVolume + step));
    } else {
      FFading = false;
      ApplyVolume(FFadeTargetVolume);
      PostMessage(FWindow, WM_DSM_FADEEND, 0, 0);
    }
  }
}

void TDSMixerChannel::RewindIfDue() {
  std::lock_guard reading(FReaderLock);
  if (!FRewind || !FReader) return;
  FReader->Seek(0);
  FRewind = false;
}

void TDSMixerChannel::RefillFailed() {
  // Returns early without a buffer, hence the two lines after it. The end of play is posted so
  // that a listener still hears that the sound is over.
  Stop();
  FState = 0;  // also when there was no buffer left to stop
  FThread->SetActive(false);
  PostMessage(FWindow, WM_DSM_PLAYEND, 0, 0);
}

}  // namespace audio
