// The system speech engine: its voices in a stable order with Russian first, selection checked,
// and speaking that returns at once while the sound goes to the sound device; a newer text replaces
// the one being spoken, and the engine goes quietly while it speaks. Skipped where the synthesiser
// has no voice data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/base/CodePage.h"
#include "platform/media/MediaError.h"
#include "platform/media/SoundDevice.h"
#include "platform/media/SpeechEngine.h"

namespace platform {
namespace {

class SpeechEngineTest : public ::testing::Test {
protected:
  SpeechEngineTest() { setenv("LUDRA_SOUND", "null", 1); }

  void SetUp() override {
    try {
      FEngine = CreateSpeechEngine();
    } catch (const EMediaError& e) {
      GTEST_SKIP() << e.Message();
    }
  }

  // The loudest sample the output mixes over the next 200 ms.
  int Loudest() {
    std::shared_ptr<TSoundDevice> device;
    EXPECT_EQ(DirectSoundCreate("", &device), DS_OK);
    std::vector<int16_t> out(2 * size_t{device->OutputRate()} / 5);
    device->Render(out.data(), static_cast<uint32_t>(out.size() / 2));
    int loudest = 0;
    for (int16_t s : out) loudest = std::max(loudest, std::abs(int{s}));
    return loudest;
  }

  static AnsiString LongText() {
    AnsiString text;
    for (int i = 0; i < 40; ++i) text += Ru("Это длинный текст, который читается долго. ");
    return text;
  }

  // The thread keeps step with this clock: it goes after the engine.
  TVirtualClockScope FClock;
  std::unique_ptr<TSpeechEngine> FEngine;
};

TEST_F(SpeechEngineTest, VoicesComeInAStableOrderWithRussianFirst) {
  const std::vector<std::string> voices = FEngine->Voices();
  ASSERT_FALSE(voices.empty());
  EXPECT_EQ(voices[0], "Russian");
  EXPECT_EQ(FEngine->Voices(), voices);
  EXPECT_EQ(CreateSpeechEngine()->Voices(), voices);
}

TEST_F(SpeechEngineTest, OnlyAnInstalledVoiceCanBeSelectedAndSpeakingNeedsOne) {
  const size_t count = FEngine->Voices().size();
  for (size_t bad : {count, count + 1, size_t(-1)}) {
    try {
      FEngine->Select(bad);
      ADD_FAILURE() << bad << " was selected";
    } catch (const EMediaError& e) {
      EXPECT_EQ(e.ErrorCode, SPEECH_E_NOVOICE);
    }
  }
  EXPECT_THROW(FEngine->Speak("text"), EMediaError);
  FEngine->Select(count - 1);
  FEngine->Select(0);
  EXPECT_NO_THROW(FEngine->Speak(""));
}

TEST_F(SpeechEngineTest, SpeakReturnsAtOnceAndTheSoundGoesToTheDevice) {
  FEngine->Select(0);
  EXPECT_EQ(Loudest(), 0);
  // Nothing moves the clock here: a Speak that waited for the sound would never return.
  FEngine->Speak(LongText());
  FClock.Clock().Advance(1);  // lets the speaker run until it waits for the sound to play
  EXPECT_GT(Loudest(), 1000);
}

TEST_F(SpeechEngineTest, ANewTextReplacesTheOneBeingSpoken) {
  FEngine->Select(0);
  FEngine->Speak(LongText());
  FClock.Clock().Advance(500);
  FEngine->Speak(Ru("Да."));
  FClock.Clock().Advance(3000);
  EXPECT_EQ(Loudest(), 0) << "the long text would still be playing";
}

TEST_F(SpeechEngineTest, TheEngineGoesQuietlyWhileSpeaking) {
  FEngine->Select(0);
  FEngine->Speak(LongText());
  FClock.Clock().Advance(100);
  FEngine.reset();
  EXPECT_EQ(Loudest(), 0);
}

TEST(SpeechEngineFactory, TestsCanPutTheirOwnEngineInPlace) {
  struct TFake : TSpeechEngine {
    std::vector<std::string> Voices() override { return {"fake"}; }
    void Select(size_t) override {}
    void Speak(const AnsiString&) override {}
  };
  SetSpeechEngineFactory([] { return std::make_unique<TFake>(); });
  EXPECT_EQ(CreateSpeechEngine()->Voices(), std::vector<std::string>{"fake"});
  SetSpeechEngineFactory(nullptr);
}

}  // namespace
}  // namespace platform
