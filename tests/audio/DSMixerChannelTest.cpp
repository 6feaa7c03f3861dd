// Mixer channels on the null output and the virtual clock: streaming into the looping buffer, the
// end of a sound reported once on the interface thread, the music restarting itself, volume, fades
// and a lost buffer; and the faults a channel must not have (a skipped operation, a refill thread
// that dies, a release before the join, a notification for a freed channel).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

#include "AudioFixture.h"
#include "audio/DSMixer.h"
#include "audio/DSMixerChannel.h"
#include "platform/base/Rounding.h"

namespace audio {
namespace {

using platform::PcmFormat;

class DSMixerChannelTest : public AudioTest {
protected:
  DSMixerChannelTest() : FMixer(std::make_unique<TDSMixer>(nullptr)) {}
  ~DSMixerChannelTest() override { FMixer.reset(); }

  TDSMixerChannel& Channel() {
    if (!FChannel) {
      FChannel = new TDSMixerChannel(FMixer.get());  // the mixer frees it
      FChannel->OnPlayEnd = [this](platform::TObject* sender) {
        EXPECT_EQ(sender, FChannel);
        FPlayEnds.push_back(platform::GetTickCount() - FStart);
        if (FRestart) FChannel->Play();
      };
      FChannel->OnFadeEnd = [this](platform::TObject*) { ++FFadeEnds; };
      FChannel->OnBufferLost = [this](platform::TObject*) { ++FLost; };
    }
    return *FChannel;
  }

  void Play() {
    FStart = platform::GetTickCount();
    Channel().Play();
  }

  // What the device mixes next (and moves the cursors on by as much).
  std::vector<int16_t> Render(uint32_t frames) {
    std::vector<int16_t> out(2 * frames);
    FMixer->GetDirectSound()->Render(out.data(), frames);
    return out;
  }

  std::string Error(const std::function<void()>& call) {
    try {
      call();
    } catch (const platform::Exception& e) {
      return e.Message();
    }
    return "";
  }

  std::unique_ptr<TDSMixer> FMixer;
  TDSMixerChannel* FChannel = nullptr;
  uint32_t FStart = 0;
  bool FRestart = false;
  std::vector<uint32_t> FPlayEnds;  // milliseconds after Play
  int FFadeEnds = 0;
  int FLost = 0;
};

TEST_F(DSMixerChannelTest, OpeningChecksTheFile) {
  FDir.Write("surround.wav", [&] {
    const auto file = platform::MakeWaveFile(PcmFormat(8000, 3, 16), std::vector<uint8_t>(4800).data(), 4800);
    return std::string(file.begin(), file.end());
  }());
  const struct {
    platform::AnsiString File;
    const char* Error;
  } cases[] = {
      {Wave("empty.wav", PcmFormat(8000, 1, 8), {}), "Audio file is empty."},
      {FDir.Program("surround.wav"), "Invalid number of channels."},
      {FDir.Program("missing.wav"), "No such file or directory"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Error([&] { Channel().OpenFile(c.File); }), c.Error);
    EXPECT_EQ(Channel().FileName(), "") << "a file that fails is not kept";
    EXPECT_EQ(Error([&] { Channel().Play(); }), "No file opened");
  }
  const platform::AnsiString good = Sound("good.wav", PcmFormat(8000, 1, 8), 1500, 200);
  Channel().OpenFile(good);
  EXPECT_EQ(Channel().FileName(), good);
  EXPECT_EQ(Channel().Duration(), 1500u);
  Channel().SetVolume(-100);
  Channel().OpenFile("");
  EXPECT_EQ(Channel().FileName(), "");
  EXPECT_EQ(Channel().Volume(), 0) << "closing resets the volume";
  EXPECT_EQ(Error([&] { Channel().Play(); }), "No file opened");
  EXPECT_NO_THROW(Channel().Stop()) << "stopping without a buffer does nothing";
}

TEST_F(DSMixerChannelTest, TheEndArrivesOnceOnTheInterfaceThread) {
  // One second of 16-bit stereo: refills every 400 ms, and the first one after the cursor has
  // passed the end stops the channel.
  Channel().OpenFile(Sound("one.wav", PcmFormat(44100, 2, 16), 1000, 1));
  Play();
  EXPECT_EQ(Channel().State(), 1);
  EXPECT_TRUE(Channel().Thread().Active());
  FDriver.Advance(1199);
  EXPECT_TRUE(FPlayEnds.empty());
  FDriver.Advance(1);
  EXPECT_EQ(FPlayEnds, std::vector<uint32_t>{1200});
  EXPECT_EQ(Channel().State(), 0);
  EXPECT_FALSE(Channel().Thread().Active());
  FDriver.Advance(5000);
  EXPECT_EQ(FPlayEnds.size(), 1u) << "once";
}

TEST_F(DSMixerChannelTest, AShortSoundEndsAtTheFirstRefill) {
  Channel().OpenFile(Sound("click.wav", PcmFormat(22050, 1, 8), 30, 200));
  Play();
  FDriver.Advance(400);
  EXPECT_EQ(FPlayEnds, std::vector<uint32_t>{400}) << "not a whole buffer's length later";
}

// When the end is reported, in steps of 400 ms: a sound whose end the cursor lands on exactly at a
// step (1200 bytes at 1000 a second) ends on that step; a file that declares a second but decodes
// nothing ends at the first step.
TEST_F(DSMixerChannelTest, TheEndIsReportedOnTheStepThatReachesIt) {
  // The header and format of 8-bit mono at 8000 a second, a "fact" chunk counting 8000 samples,
  // and an empty data chunk.
  std::vector<uint8_t> hollow = platform::MakeWaveFile(PcmFormat(8000, 1, 8), nullptr, 0);
  const uint8_t fact[] = {'f', 'a', 'c', 't', 4, 0, 0, 0, 0x40, 0x1F, 0, 0};
  hollow.insert(hollow.begin() + 36, std::begin(fact), std::end(fact));
  hollow[4] = static_cast<uint8_t>(hollow.size() - 8);
  FDir.Write("hollow.wav", std::string(hollow.begin(), hollow.end()));
  const struct {
    platform::AnsiString File;
    uint32_t End;
  } cases[] = {
      {Sound("exact.wav", PcmFormat(1000, 1, 8), 1200, 200), 1200},
      {FDir.Program("hollow.wav"), 400},
  };
  for (const auto& c : cases) {
    FPlayEnds.clear();
    Channel().OpenFile(c.File);
    Play();
    FDriver.Advance(c.End - 1);
    EXPECT_TRUE(FPlayEnds.empty()) << c.File;
    FDriver.Advance(1);
    EXPECT_EQ(FPlayEnds, std::vector<uint32_t>{c.End}) << c.File;
  }
}

TEST_F(DSMixerChannelTest, TheMusicRestartsItselfFromTheEnd) {
  FRestart = true;
  Channel().OpenFile(Sound("music.wav", PcmFormat(22050, 2, 16), 2000, 3));
  Play();
  FDriver.Advance(2400);
  ASSERT_EQ(FPlayEnds, std::vector<uint32_t>{2400});
  EXPECT_EQ(Channel().State(), 1) << "playing again";
  FDriver.Advance(2400);
  EXPECT_EQ(FPlayEnds, (std::vector<uint32_t>{2400, 4800}));
}

TEST_F(DSMixerChannelTest, LongSoundsStreamThroughTheBuffer) {
  // Ten seconds of a ramp through a 4-second buffer: what is mixed is the file, in order, and then
  // silence.
  const platform::WAVEFORMATEX format = PcmFormat(1000, 1, 16);
  std::vector<uint8_t> pcm(20000);
  for (size_t i = 0; i < 10000; ++i) pcm[2 * i] = static_cast<uint8_t>(i), pcm[2 * i + 1] = static_cast<uint8_t>(i >> 8);
  Channel().OpenFile(Wave("ramp.wav", format, pcm));
  Channel().SetVolume(0);
  Play();
  std::shared_ptr<platform::TSoundDevice> device = FMixer->GetDirectSound();
  // At 1000 Hz under a 44100 Hz mix a frame lasts 44.1 output frames: sample the middle of each
  // 100 ms as the clock moves on.
  for (int ms = 50; ms < 10000; ms += 100) {
    FDriver.Advance(ms == 50 ? 50 : 100);
    std::vector<int16_t> out(2);
    device->Render(out.data(), 1);
    EXPECT_NEAR(out[0], ms, 3) << "at " << ms << " ms (each look moves the cursor on a little)";
  }
  FDriver.Advance(2000);
  EXPECT_EQ(FPlayEnds.size(), 1u);
}

TEST_F(DSMixerChannelTest, SoundsEndInTheirOwnSilence) {
  // Whatever of the 4-second buffer the sound does not fill is silence: 128 for 8-bit sound, 0 for
  // 16-bit; either mixes to 0.
  const struct {
    platform::WAVEFORMATEX Format;
    uint8_t Value;
  } cases[] = {{PcmFormat(22050, 1, 8), 200}, {PcmFormat(22050, 2, 16), 40}};
  for (const auto& c : cases) {
    Channel().OpenFile(Sound("s.wav", c.Format, 500, c.Value));
    Play();
    const std::vector<int16_t> out = Render(4 * 44100);
    for (size_t frame : {size_t{100}, size_t{22000}}) EXPECT_NE(out[2 * frame], 0) << "the sound";
    for (size_t frame = 22060; frame < 4 * 44100 - 2; ++frame)
      if (out[2 * frame] != 0 || out[2 * frame + 1] != 0) {
        ADD_FAILURE() << c.Format.wBitsPerSample << "-bit sound: frame " << frame << " is " << out[2 * frame];
        break;
      }
    Channel().Stop();
  }
}

TEST_F(DSMixerChannelTest, StopRewindsAndPlayWhilePlayingDoesNothing) {
  std::vector<uint8_t> pcm(8000 * 6);
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<uint8_t>(128 + (i * 100 / pcm.size()));
  Channel().OpenFile(Wave("slope.wav", PcmFormat(8000, 1, 8), pcm));
  Play();
  FDriver.Advance(3000);
  Play();  // nothing: it plays on
  const int16_t later = Render(1)[0];
  EXPECT_GT(later, 40 * 256) << "half way up the slope";
  Channel().Stop();
  EXPECT_EQ(Channel().State(), 0);
  Play();
  EXPECT_EQ(Render(1)[0], 0) << "from the start again";
}

TEST_F(DSMixerChannelTest, TheApplicationsVolumeSettingsGiveTheirGains) {
  Channel().OpenFile(Wave("level.wav", PcmFormat(44100, 1, 16), std::vector<uint8_t>(44100 * 2, 0x40)));
  Play();
  for (int setting : {0, 1, 25, 50, 75, 99, 100}) {
    const int32_t volume = static_cast<int32_t>(platform::Round(setting * 50.0)) - 5000;
    Channel().SetVolume(volume);
    EXPECT_EQ(Channel().Volume(), volume);
    const double gain = std::pow(10.0, volume / 2000.0);
    const std::vector<int16_t> out = Render(1);
    EXPECT_NEAR(out[0], 0x4040 * gain, 1.5) << "setting " << setting;
    EXPECT_NEAR(out[1], 0x4040 * gain, 1.5) << "setting " << setting;
  }
  Channel().SetPan(-10000);
  EXPECT_EQ(Render(1)[1], 0) << "panned hard left";
  EXPECT_THROW(Channel().SetVolume(1), EDirectXError);
}

TEST_F(DSMixerChannelTest, AFadeOfMinutesReachesItsMiddleAndItsEnd) {
  // 700 s at 100 Hz keeps playing through a 10-minute fade; the fade's arithmetic runs past
  // 32 bits (10000 x 300000).
  Channel().OpenFile(Sound("long.wav", PcmFormat(100, 1, 8), 700'000, 150));
  Play();
  Channel().StartFade(-10000, 600'000);
  FDriver.Advance(300'000);
  EXPECT_EQ(Channel().Volume(), -5000);
  EXPECT_EQ(FFadeEnds, 0);
  FDriver.Advance(300'000);
  EXPECT_EQ(Channel().Volume(), -10000);
  EXPECT_EQ(FFadeEnds, 1);
  FDriver.Advance(4000);
  EXPECT_EQ(FFadeEnds, 1);
}

TEST_F(DSMixerChannelTest, ALostBufferIsReportedAndThenMadeAfresh) {
  Channel().OpenFile(Sound("a.wav", PcmFormat(22050, 1, 8), 3000, 180));
  Play();
  FMixer->GetDirectSound()->LoseBuffers();
  FDriver.Advance(400);
  EXPECT_EQ(FLost, 1) << "the refill found it lost";
  EXPECT_EQ(Channel().State(), 0);
  Play();
  EXPECT_EQ(Channel().State(), 1);
  EXPECT_NE(Render(1)[0], 0);
  FMixer->GetDirectSound()->LoseBuffers();
  Channel().Stop();
  Play();  // starting a lost buffer
  FDriver.RunUntilIdle();
  EXPECT_EQ(FLost, 2);
  EXPECT_EQ(Channel().State(), 0);
}

TEST_F(DSMixerChannelTest, AnOperationWaitsForTheLockInsteadOfBeingSkipped) {
  // (Not playing: a refill thread waiting for the lock would hold the clock up.)
  Channel().OpenFile(Sound("a.wav", PcmFormat(22050, 1, 8), 3000, 180));
  std::unique_lock lock(Channel().Mutex());
  std::thread other([&] { Channel().SetVolume(-1234); });
  FClock.Clock().Advance(1000);  // far beyond any time limit on the lock
  lock.unlock();
  other.join();
  EXPECT_EQ(Channel().Volume(), -1234);
  // Each channel has a lock of its own.
  TDSMixerChannel second(FMixer.get());
  second.OpenFile(Sound("b.wav", PcmFormat(22050, 1, 8), 1000, 100));
  lock.lock();
  std::thread player([&] { second.Play(); });
  player.join();
  lock.unlock();
  EXPECT_EQ(second.State(), 1);
}

TEST_F(DSMixerChannelTest, AFailingRefillStopsTheChannelAndReportsTheEnd) {
  // Six seconds of sound: the refill that reaches its end rewinds the file, which by then is no
  // sound file any more.
  const platform::AnsiString file = Sound("six.wav", PcmFormat(8000, 1, 8), 6000, 150);
  Channel().OpenFile(file);
  Play();
  {
    std::FILE* f = std::fopen(FDir.Native("six.wav").c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    std::fwrite("JUNKJUNKJUNKJUNK", 1, 16, f);
    std::fclose(f);
  }
  FDriver.Advance(2400);
  EXPECT_EQ(FPlayEnds, std::vector<uint32_t>{2400});
  EXPECT_EQ(Channel().State(), 0);
  EXPECT_FALSE(Channel().Thread().Active());
  for (int16_t s : Render(64)) EXPECT_EQ(s, 0) << "nothing loops on";
}

TEST_F(DSMixerChannelTest, AFreedChannelsNotificationIsDropped) {
  Channel().OpenFile(Sound("a.wav", PcmFormat(22050, 1, 8), 100, 180));
  Play();
  FClock.Clock().Advance(400);  // the thread posts the end; nothing has handled it yet
  delete FChannel;
  FChannel = nullptr;
  FDriver.RunUntilIdle();
  EXPECT_TRUE(FPlayEnds.empty());
}

TEST_F(DSMixerChannelTest, PlayingChannelsCanBeFreedAtAnyTime) {
  const platform::AnsiString file = Sound("a.wav", PcmFormat(22050, 2, 16), 1000, 10);
  for (int i = 0; i < 20; ++i) {
    auto* channel = new TDSMixerChannel(FMixer.get());
    channel->OpenFile(file);
    channel->Play();
    FClock.Clock().Advance(uint64_t(i) * 97);
    delete channel;
  }
  FMixer->Close();
  EXPECT_TRUE(FMixer->Channels().empty());
}

TEST_F(DSMixerChannelTest, TheDemoSoundsOpenAndTheMusicLoopsWithoutAClick) {
  const platform::AnsiString dir = platform::FromNativePath(std::string(LUDRA_BINARY_DIR) + "/ludra/");
  if (!platform::FileExists(dir + "music.wav")) GTEST_SKIP() << "the demo sounds are not built";
  TDSMixerChannel click(FMixer.get());
  click.OpenFile(dir + "effect.WAV");
  EXPECT_LT(click.Duration(), 200u);
  click.Play();
  Channel().OpenFile(dir + "music.wav");
  EXPECT_GE(Channel().Duration(), 15000u);
  EXPECT_LE(Channel().Duration(), 40000u);
  Play();
  EXPECT_EQ(click.State(), 1);
  // The seam: the last frame leads into the first no more steeply than neighbours inside do.
  TAudioFileReader reader(dir + "music.wav");
  ASSERT_EQ(reader.Format(), PcmFormat(44100, 2, 16));
  std::vector<int16_t> all;
  std::vector<int16_t> chunk(32768);
  for (int32_t n; (n = reader.Read(chunk.data(), 65536)) > 0;) all.insert(all.end(), chunk.begin(), chunk.begin() + n / 2);
  ASSERT_GT(all.size(), 4u);
  int steepest = 0;
  for (size_t i = 2; i < all.size(); ++i) steepest = std::max(steepest, std::abs(all[i] - all[i - 2]));
  for (size_t side = 0; side < 2; ++side)
    EXPECT_LE(std::abs(all[side] - all[all.size() - 2 + side]), steepest) << "side " << side;
}

}  // namespace
}  // namespace audio
