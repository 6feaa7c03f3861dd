// The sound device on its null output: enumeration, buffer creation, the play cursor on the
// virtual clock, Lock and Unlock, and the mix (gains, one saturation, linear resampling).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/media/SoundDevice.h"

namespace platform {
namespace {

// Buffers made with these flags accept SetVolume, SetPan and SetFrequency; those made without them
// refuse all three.
constexpr DWORD kAllControls = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY;

// Gives each test its own device on the null output and its own clock. Nothing plays by itself:
// tests advance the clock to move cursors and call Render to obtain the mix.
class SoundDeviceTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Has to be set before the device is created, so that the choice of output is in place by
    // then.
    setenv("LUDRA_SOUND", "null", 1);
    ASSERT_EQ(DirectSoundCreate("", &FDevice), DS_OK);
    // Creating buffers depends on this call: a device without a cooperative level answers
    // DSERR_UNINITIALIZED.
    ASSERT_EQ(FDevice->SetCooperativeLevel(0, DSSCL_PRIORITY), DS_OK);
  }

  std::shared_ptr<TSoundBuffer> Make(const WAVEFORMATEX& format, DWORD bytes, DWORD flags = kAllControls) {
    DSBUFFERDESC desc;
    desc.dwFlags = flags;
    desc.dwBufferBytes = bytes;
    desc.lpwfxFormat = &format;
    std::shared_ptr<TSoundBuffer> buffer;
    // A failed creation is recorded but doesn't stop the test, and the buffer returned is then
    // null.
    EXPECT_EQ(FDevice->CreateSoundBuffer(desc, &buffer), DS_OK);
    return buffer;
  }

  // Copies size bytes to the start of the buffer. Locking from offset 0 gives a single part as
  // long as size fits, which the check on n1 confirms before the copy. A failed assertion leaves
  // only this helper, not the calling test.
  static void Fill(TSoundBuffer& buffer, const void* data, DWORD size) {
    void *p1 = nullptr, *p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    ASSERT_EQ(buffer.Lock(0, size, &p1, &n1, &p2, &n2, 0), DS_OK);
    ASSERT_EQ(n1, size);
    std::memcpy(p1, data, size);
    ASSERT_EQ(buffer.Unlock(p1, n1, p2, n2), DS_OK);
  }

  // A 16-bit stereo buffer of 64 frames holding one value throughout.
  std::shared_ptr<TSoundBuffer> Constant(int16_t value, DWORD flags = kAllControls) {
    // 256 bytes at 4 bytes a frame are 64 frames, or 128 samples.
    auto buffer = Make(PcmFormat(44100, 2, 16), 256, flags);
    const std::vector<int16_t> samples(128, value);
    Fill(*buffer, samples.data(), 256);
    return buffer;
  }

  // Does by hand what an output would do: mixes the next frames of the playing buffers into
  // interleaved left and right samples, two for each frame.
  std::vector<int16_t> Render(uint32_t frames) {
    std::vector<int16_t> out(2 * frames);
    FDevice->Render(out.data(), frames);
    return out;
  }

  static DWORD Cursor(TSoundBuffer& buffer) {
    DWORD play = 0, write = 0;
    EXPECT_EQ(buffer.GetCurrentPosition(&play, &write), DS_OK);
    return play;
  }

  // Declared before the device, so it is destroyed after it.
  TVirtualClockScope FClock;
  std::shared_ptr<TSoundDevice> FDevice;
};

TEST_F(SoundDeviceTest, EnumerationNamesTheDefaultDeviceFirst) {
  std::vector<std::pair<std::string, std::string>> devices;
  ASSERT_EQ(DirectSoundEnumerate([&](const std::string& guid, const std::string& description, const std::string&) {
              devices.emplace_back(guid, description);
              // Returning true asks for the next device.
              return true;
            }),
            DS_OK);
  ASSERT_FALSE(devices.empty());
  EXPECT_EQ(devices[0], (std::pair<std::string, std::string>{"", "Primary Sound Driver"}));
  EXPECT_STREQ(FDevice->OutputName(), "null");
  std::shared_ptr<TSoundDevice> other;
  EXPECT_EQ(DirectSoundCreate("no such device", &other), DSERR_NODRIVER);
  EXPECT_EQ(other, nullptr);
}

TEST_F(SoundDeviceTest, BufferCreationChecksFormatAndSize) {
  // Starts from a valid format and spoils one field, so that field alone can be the reason for the
  // refusal.
  const auto with = [](auto change) {
    WAVEFORMATEX f = PcmFormat(22050, 2, 16);
    change(f);
    return f;
  };
  // Covers both sides of the limits: rates of 100 and 99, and sizes around one frame, where 3
  // bytes are too few for a 4-byte frame. For the spoilt stereo format the fitting block alignment
  // would be 4 and the byte rate 88200.
  struct Case {
    const char* What;
    WAVEFORMATEX Format;
    DWORD Bytes;
    HRESULT Expected;
  } cases[] = {
      {"16-bit stereo", PcmFormat(22050, 2, 16), 400, DS_OK},
      {"8-bit mono at the lowest rate", PcmFormat(100, 1, 8), 4, DS_OK},
      {"rate below 100", PcmFormat(99, 1, 8), 100, DSERR_BADFORMAT},
      {"rate above the top", PcmFormat(200001, 1, 8), 100, DSERR_BADFORMAT},
      {"three channels", PcmFormat(22050, 3, 16), 600, DSERR_BADFORMAT},
      {"24 bits", PcmFormat(22050, 2, 24), 600, DSERR_BADFORMAT},
      {"not PCM", with([](WAVEFORMATEX& f) { f.wFormatTag = 3; }), 400, DSERR_BADFORMAT},
      {"block align that does not fit", with([](WAVEFORMATEX& f) { f.nBlockAlign = 2; }), 400, DSERR_BADFORMAT},
      {"byte rate that does not fit", with([](WAVEFORMATEX& f) { f.nAvgBytesPerSec = 1; }), 400, DSERR_BADFORMAT},
      {"no bytes", PcmFormat(22050, 2, 16), 0, DSERR_INVALIDPARAM},
      {"less than a frame", PcmFormat(22050, 2, 16), 3, DSERR_INVALIDPARAM},
      {"too many bytes", PcmFormat(22050, 2, 16), DSBSIZE_MAX + 1, DSERR_INVALIDPARAM},
  };
  for (const Case& c : cases) {
    DSBUFFERDESC desc;
    desc.dwFlags = kAllControls;
    desc.dwBufferBytes = c.Bytes;
    desc.lpwfxFormat = &c.Format;
    std::shared_ptr<TSoundBuffer> buffer;
    EXPECT_EQ(FDevice->CreateSoundBuffer(desc, &buffer), c.Expected) << c.What;
    // A buffer is handed out exactly when the call succeeds.
    EXPECT_EQ(buffer != nullptr, c.Expected == DS_OK) << c.What;
  }
  DSBUFFERDESC noFormat;
  noFormat.dwBufferBytes = 400;
  std::shared_ptr<TSoundBuffer> buffer;
  EXPECT_EQ(FDevice->CreateSoundBuffer(noFormat, &buffer), DSERR_INVALIDPARAM);
  // Has had no cooperative level set. The format and size below are valid, so the missing call is
  // the one thing left to refuse.
  std::shared_ptr<TSoundDevice> fresh;
  ASSERT_EQ(DirectSoundCreate("", &fresh), DS_OK);
  const WAVEFORMATEX f = PcmFormat(22050, 1, 8);
  DSBUFFERDESC desc;
  desc.dwBufferBytes = 100;
  desc.lpwfxFormat = &f;
  EXPECT_EQ(fresh->CreateSoundBuffer(desc, &buffer), DSERR_UNINITIALIZED) << "before the cooperative level";
}

TEST_F(SoundDeviceTest, PlayCursorMovesWithTheClockAndWraps) {
  // One second of 16-bit stereo at 8000 Hz: 32000 bytes, 32 bytes a millisecond.
  auto buffer = Make(PcmFormat(8000, 2, 16), 32000);
  EXPECT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  FClock.Clock().Advance(250);
  // 250 ms at 32 bytes each. No sound is rendered in this test; the cursor follows the clock
  // alone.
  EXPECT_EQ(Cursor(*buffer), 8000u);
  FClock.Clock().Advance(1100);  // 1350 ms: once round and 350 ms on
  // 1350 * 32 = 43200, less one round of 32000, is 11200.
  EXPECT_EQ(Cursor(*buffer), 11200u);
  DWORD status = 0;
  ASSERT_EQ(buffer->GetStatus(&status), DS_OK);
  EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
  EXPECT_EQ(buffer->Stop(), DS_OK);
  FClock.Clock().Advance(100);
  EXPECT_EQ(Cursor(*buffer), 11200u) << "a stopped buffer keeps its place";
  // 4002 lies inside the frame that starts at 4000, and the position is rounded down to it.
  EXPECT_EQ(buffer->SetCurrentPosition(4002), DS_OK);
  EXPECT_EQ(Cursor(*buffer), 4000u) << "positions fall on whole frames";
  // The size itself is the first position past the end.
  EXPECT_EQ(buffer->SetCurrentPosition(32000), DSERR_INVALIDPARAM);
  // Played once, a buffer stops at its end.
  ASSERT_EQ(buffer->SetCurrentPosition(0), DS_OK);
  EXPECT_EQ(buffer->Play(0, 0, 0), DS_OK);
  // One millisecond more than the buffer's length.
  FClock.Clock().Advance(1001);
  ASSERT_EQ(buffer->GetStatus(&status), DS_OK);
  EXPECT_EQ(status, 0u);
  // Twice the rate, twice the pace.
  ASSERT_EQ(buffer->SetFrequency(16000), DS_OK);
  ASSERT_EQ(buffer->SetCurrentPosition(0), DS_OK);
  EXPECT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  FClock.Clock().Advance(125);
  // 125 ms at 16000 Hz are 2000 frames, or 8000 bytes; at the buffer's own rate it would be 4000.
  EXPECT_EQ(Cursor(*buffer), 8000u);
}

TEST_F(SoundDeviceTest, LockHandsOutTheRangeAndWrapsIntoASecondPart) {
  auto buffer = Make(PcmFormat(8000, 1, 8), 100);
  void *p1 = nullptr, *p2 = nullptr;
  DWORD n1 = 0, n2 = 0;
  // 20 bytes from offset 90 of 100 don't fit before the end, so 10 come from there and 10 from the
  // start.
  ASSERT_EQ(buffer->Lock(90, 20, &p1, &n1, &p2, &n2, 0), DS_OK);
  EXPECT_EQ(n1, 10u);
  EXPECT_EQ(n2, 10u);
  // The second part begins at the buffer's first byte, 90 before the first part.
  EXPECT_EQ(static_cast<uint8_t*>(p1) - static_cast<uint8_t*>(p2), 90);
  EXPECT_EQ(buffer->Unlock(p1, n1, p2, n2), DS_OK);
  EXPECT_EQ(buffer->Lock(100, 1, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer->Lock(0, 101, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
  // The flag overrides the length of 0 and locks the whole buffer.
  ASSERT_EQ(buffer->Lock(0, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER), DS_OK);
  EXPECT_EQ(n1, 100u);
  uint8_t elsewhere[4];
  // A pointer that Lock didn't hand out is refused, and the lock stays in force so that the right
  // pointers still unlock it.
  EXPECT_EQ(buffer->Unlock(elsewhere, 4, nullptr, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer->Unlock(p1, n1, nullptr, 0), DS_OK);
  // 128 is the midpoint of unsigned 8-bit samples; zeros would be the lowest level.
  EXPECT_EQ(static_cast<uint8_t*>(p1)[50], 128) << "8-bit sound starts as silence";
}

TEST_F(SoundDeviceTest, TheMixSumsWideAndSaturatesOnce) {
  auto a = Constant(30000), b = Constant(30000), c = Constant(-30000);
  for (auto* buffer : {&a, &b, &c}) ASSERT_EQ((*buffer)->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  // The first two buffers add up to 60000, beyond 16 bits, before the third brings the sum back to
  // 30000. The sum has to be held wider and limited once at the end.
  for (int16_t s : Render(8)) EXPECT_EQ(s, 30000) << "clipping after each buffer would give 2767";
  ASSERT_EQ(c->Stop(), DS_OK);
  // Without the negative buffer the sum stays at 60000 and is cut to the largest 16-bit value.
  for (int16_t s : Render(8)) EXPECT_EQ(s, 32767);
  ASSERT_EQ(a->Stop(), DS_OK);
  ASSERT_EQ(b->Stop(), DS_OK);
  for (int16_t s : Render(8)) EXPECT_EQ(s, 0);
}

TEST_F(SoundDeviceTest, VolumeAndPanGiveTheirGains) {
  struct Case {
    // Both are in hundredths of a decibel. A positive pan weakens the left side, a negative one
    // the right, and the volume adds to both: volume -1000 with pan 1000 gives the left -2000, a
    // gain of 0.1, and the right -1000, about 0.316.
    int32_t Volume, Pan;
    double Left, Right;  // the gains, 10^(attenuation / 2000)
  } cases[] = {
      {0, 0, 1.0, 1.0},
      {-2500, 0, std::pow(10.0, -1.25), std::pow(10.0, -1.25)},
      {-5000, 0, std::pow(10.0, -2.5), std::pow(10.0, -2.5)},
      {-600, 0, std::pow(10.0, -0.3), std::pow(10.0, -0.3)},
      {0, -10000, 1.0, 1e-5},
      {0, 2000, 0.1, 1.0},
      {-1000, 1000, std::pow(10.0, -1.0), std::pow(10.0, -0.5)},
  };
  auto buffer = Constant(16384);
  ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  for (const Case& c : cases) {
    // The buffer keeps playing throughout, so new settings have to reach the very next Render.
    ASSERT_EQ(buffer->SetVolume(c.Volume), DS_OK);
    ASSERT_EQ(buffer->SetPan(c.Pan), DS_OK);
    // The tolerance is about 0.000015, so for the full pan, with its gain of 0.00001, a plain 0
    // passes too.
    EXPECT_NEAR(buffer->GainLeft(), c.Left, 1.0 / 65536) << c.Volume << " " << c.Pan;
    EXPECT_NEAR(buffer->GainRight(), c.Right, 1.0 / 65536) << c.Volume << " " << c.Pan;
    const std::vector<int16_t> out = Render(1);
    EXPECT_NEAR(out[0], 16384 * c.Left, 1.0) << c.Volume << " " << c.Pan;
    EXPECT_NEAR(out[1], 16384 * c.Right, 1.0) << c.Volume << " " << c.Pan;
  }
  // Volume can only weaken, so 0 is its top and -10000 its bottom; pan runs from -10000 to 10000.
  EXPECT_EQ(buffer->SetVolume(1), DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer->SetVolume(-10001), DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer->SetPan(10001), DSERR_INVALIDPARAM);
  // Made without control flags. The values tried are valid ones, so the refusals come from the
  // missing flags.
  auto plain = Constant(1, 0);
  EXPECT_EQ(plain->SetVolume(0), DSERR_CONTROLUNAVAIL);
  EXPECT_EQ(plain->SetPan(0), DSERR_CONTROLUNAVAIL);
  EXPECT_EQ(plain->SetFrequency(8000), DSERR_CONTROLUNAVAIL);
}

TEST_F(SoundDeviceTest, EightBitMonoIsCentredAndResampledLinearly) {
  // 22050 Hz under a 44100 Hz mix: every other output frame lies halfway between two samples.
  auto buffer = Make(PcmFormat(22050, 1, 8), 4);
  const uint8_t samples[4] = {128, 192, 64, 255};
  Fill(*buffer, samples, 4);
  ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  const std::vector<int16_t> out = Render(9);
  // Samples are centred and widened as (s - 128) * 256: 0, 16384, -16384 and 32512. Odd frames are
  // the mean of their neighbours, so frame 5 is (-16384 + 32512) / 2 = 8064. Frame 7 lies between
  // the last sample and the first, (32512 + 0) / 2 = 16256, as the buffer loops.
  const int16_t expected[9] = {0, 8192, 16384, 0, -16384, 8064, 32512, 16256, 0};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(out[2 * i], expected[i]) << "frame " << i << " (the last one leads back to the first)";
    EXPECT_EQ(out[2 * i + 1], expected[i]) << "mono plays on both sides";
  }
}

TEST_F(SoundDeviceTest, ALostBufferRefusesPlayAndLockUntilRestored) {
  auto buffer = Constant(1000);
  ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  FDevice->LoseBuffers();
  DWORD status = 0;
  ASSERT_EQ(buffer->GetStatus(&status), DS_OK);
  // Losing the buffer also ends its playing: neither the playing nor the looping flag remains.
  EXPECT_EQ(status, DSBSTATUS_BUFFERLOST);
  EXPECT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DSERR_BUFFERLOST);
  void *p1 = nullptr, *p2 = nullptr;
  DWORD n1 = 0, n2 = 0;
  EXPECT_EQ(buffer->Lock(0, 4, &p1, &n1, &p2, &n2, 0), DSERR_BUFFERLOST);
  // A lost buffer adds nothing to the mix, though it was looping a moment before.
  for (int16_t s : Render(4)) EXPECT_EQ(s, 0);
  // Restoring comes first; until then Play and Lock keep answering DSERR_BUFFERLOST.
  ASSERT_EQ(buffer->Restore(), DS_OK);
  EXPECT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
}

TEST_F(SoundDeviceTest, ThePrimaryFormatNeedsThePriorityLevel) {
  DSBUFFERDESC desc;
  // The primary buffer is requested by its flag alone, with neither a size nor a format.
  desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
  std::shared_ptr<TSoundBuffer> primary;
  ASSERT_EQ(FDevice->CreateSoundBuffer(desc, &primary), DS_OK);
  WAVEFORMATEX format;
  ASSERT_EQ(primary->GetFormat(&format), DS_OK);
  // Until it is set, the format is 16-bit stereo at the output's own rate.
  EXPECT_EQ(format, PcmFormat(FDevice->OutputRate(), 2, 16));
  const WAVEFORMATEX wanted = PcmFormat(22050, 1, 8);
  // Dropping to the normal level takes away the right to set the format; going back to priority
  // below restores it on the same buffer.
  ASSERT_EQ(FDevice->SetCooperativeLevel(0, DSSCL_NORMAL), DS_OK);
  EXPECT_EQ(primary->SetFormat(&wanted), DSERR_PRIOLEVELNEEDED);
  ASSERT_EQ(FDevice->SetCooperativeLevel(0, DSSCL_PRIORITY), DS_OK);
  EXPECT_EQ(primary->SetFormat(&wanted), DS_OK);
  ASSERT_EQ(primary->GetFormat(&format), DS_OK);
  EXPECT_EQ(format, wanted);
  const WAVEFORMATEX bad = PcmFormat(22050, 4, 8);
  EXPECT_EQ(primary->SetFormat(&bad), DSERR_BADFORMAT);
  auto secondary = Constant(0);
  // The format is valid and the priority level holds, so the refusal is due to the buffer being a
  // secondary one.
  EXPECT_EQ(secondary->SetFormat(&wanted), DSERR_INVALIDCALL);
}

TEST_F(SoundDeviceTest, BuffersComeAndGoWhileTheOutputMixes) {
  // Shared by both threads, hence atomic: the output thread reads it before each round of mixing.
  std::atomic<bool> done = false;
  std::thread output([&] {
    std::vector<int16_t> out(2 * 256);
    while (!done) FDevice->Render(out.data(), 256);
  });
  // Each pass drops its only reference to a buffer that is still playing, so buffers are added and
  // released while the other thread is inside Render. No samples are checked; the test is that
  // both threads get through it.
  for (int i = 0; i < 300; ++i) {
    auto buffer = Constant(static_cast<int16_t>(i));
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  }
  // Has to come before join, which waits for the mixing loop to see it and finish.
  done = true;
  output.join();
}

}  // namespace
}  // namespace platform
