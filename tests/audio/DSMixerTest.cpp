// The mixer component: its defaults, the frequency's range, the device list, opening with the
// primary format granted, and the device's error texts.
#include <gtest/gtest.h>

#include "AudioFixture.h"
#include "audio/DSMixer.h"
#include "audio/DSMixerChannel.h"
#include "platform/ui/windows/WinApi.h"

namespace audio {
namespace {

// Exercises TDSMixer on the fixture's null output: settings made while it is closed reach the
// device through Open, Close lets the device go, and GetDirectSound opens a closed mixer by
// itself. TCountingMixer tells a real opening or closing from a call that did nothing. A mixer
// owns its channels, but a channel may also be deleted before it.
class DSMixerTest : public AudioTest {};

// DeviceChanged is the mixer's hook for a device gained or lost; counting its calls shows that
// each change is announced exactly once.
class TCountingMixer : public TDSMixer {
public:
  using TDSMixer::TDSMixer;
  int Changes = 0;

protected:
  void DeviceChanged() override { ++Changes; }
};

TEST_F(DSMixerTest, DefaultsAndTheFrequencyRange) {
  TDSMixer mixer(nullptr);
  EXPECT_TRUE(mixer.Stereo());
  EXPECT_EQ(mixer.DeviceIndex(), 0);
  EXPECT_EQ(mixer.Frequency(), 44100);
  EXPECT_EQ(mixer.SpeakerConfig(), 4u);
  EXPECT_EQ(mixer.BitsPerSample(), bs16Bit);
  EXPECT_EQ(mixer.Level(), lPriority);
  EXPECT_EQ(mixer.CooperativeWindow(), platform::GetDesktopWindow());
  EXPECT_FALSE(mixer.IsOpen());
  // Values outside 100 to 100000 are moved to the nearer limit and not refused. -1 gives 100, so
  // the comparison must be a signed one.
  const std::pair<int32_t, int32_t> frequencies[] = {{50, 100}, {100, 100}, {22050, 22050}, {100000, 100000},
                                                     {200000, 100000}, {-1, 100}};
  for (const auto& [set, got] : frequencies) {
    mixer.SetFrequency(set);
    EXPECT_EQ(mixer.Frequency(), got) << set;
  }
}

TEST_F(DSMixerTest, TheDeviceListStartsWithTheDefault) {
  // The checks below index element 0, so an empty list has to end the test here.
  ASSERT_FALSE(TDSMixer::DeviceGuids().empty());
  EXPECT_EQ(TDSMixer::DeviceGuids()[0], "");
  EXPECT_EQ(TDSMixer::DeviceDescriptions()[0], "Primary Sound Driver");
  // The two lists run in parallel: one index names the same device in both.
  EXPECT_EQ(TDSMixer::DeviceGuids().size(), TDSMixer::DeviceDescriptions().size());
}

TEST_F(DSMixerTest, OpeningGrantsThePrimaryFormatAndClosingLetsGo) {
  TCountingMixer mixer(nullptr);
  // These three settings differ from the defaults, so reading them back after Open cannot succeed
  // on untouched defaults.
  mixer.SetFrequency(22050);
  mixer.SetStereo(false);
  mixer.SetBitsPerSample(bs8Bit);
  mixer.Open();
  ASSERT_TRUE(mixer.IsOpen());
  EXPECT_EQ(mixer.Changes, 1);
  EXPECT_EQ(mixer.Frequency(), 22050);
  EXPECT_FALSE(mixer.Stereo());
  EXPECT_EQ(mixer.BitsPerSample(), bs8Bit);
  platform::DWORD speakers = 0;
  ASSERT_EQ(mixer.GetDirectSound()->GetSpeakerConfig(&speakers), platform::DS_OK);
  EXPECT_EQ(speakers, 4u);
  // On an open mixer the speaker setting goes straight to the device, without closing and
  // reopening.
  mixer.SetSpeakerConfig(2);
  ASSERT_EQ(mixer.GetDirectSound()->GetSpeakerConfig(&speakers), platform::DS_OK);
  EXPECT_EQ(speakers, 2u);
  mixer.Open();
  EXPECT_EQ(mixer.Changes, 1) << "opening an open mixer does nothing";
  mixer.Close();
  EXPECT_FALSE(mixer.IsOpen());
  EXPECT_EQ(mixer.Changes, 2);
  mixer.Close();
  EXPECT_EQ(mixer.Changes, 2);
  EXPECT_NE(mixer.GetDirectSound(), nullptr) << "the device opens on demand";
  EXPECT_EQ(mixer.Changes, 3);
  TDSMixer designed(nullptr);
  designed.SetDesigning(true);
  designed.Open();
  EXPECT_FALSE(designed.IsOpen()) << "nothing opens at design time";
}

TEST_F(DSMixerTest, DeviceFailuresCarryTheirDescriptionAndCode) {
  // The last row is a code without a text of its own: it gets the general text, but the exception
  // still carries the code itself.
  const std::pair<platform::HRESULT, const char*> rows[] = {
      {platform::DSERR_BUFFERLOST, "The buffer memory has been lost and must be restored."},
      {platform::DSERR_NODRIVER, "No sound driver is available for use."},
      {platform::DSERR_INVALIDPARAM, "An invalid parameter was passed to the returned function."},
      {platform::MakeHResult(0x88781234), "Unrecognized Error"},
  };
  for (const auto& [code, text] : rows) {
    try {
      TDSMixer::CheckDirectSound(code);
      ADD_FAILURE() << "no exception for " << code;
    } catch (const EDirectXError& e) {
      EXPECT_EQ(e.Message(), text);
      EXPECT_EQ(e.ErrorCode, code);
    }
  }
  EXPECT_NO_THROW(TDSMixer::CheckDirectSound(platform::DS_OK));
}

TEST_F(DSMixerTest, TheMixerFreesItsChannels) {
  auto mixer = std::make_unique<TDSMixer>(nullptr);
  auto* first = new TDSMixerChannel(mixer.get());
  new TDSMixerChannel(mixer.get());
  EXPECT_EQ(mixer->Channels().size(), 2u);
  // The channel must take itself off the mixer's list here, or the mixer would free it a second
  // time.
  delete first;
  EXPECT_EQ(mixer->Channels().size(), 1u);
  mixer.reset();  // frees the other one (the sanitizer build sees a leak otherwise)
}

}  // namespace
}  // namespace audio
