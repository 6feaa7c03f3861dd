#include <gtest/gtest.h>

extern "C" {
#include <libavformat/avformat.h>
}

#include "platform/media/LazyLibrary.h"

using namespace platform;

// The media functions are looked up on first use in the libraries the program was built against:
// the very functions linking would have given; a name they lack is a media error, not a crash.
TEST(LazyLibrary, MediaFunctionsAreTheLinkedOnes) {
  EXPECT_EQ(MediaSymbol("avformat_open_input"), reinterpret_cast<void*>(&avformat_open_input));
  EXPECT_EQ(MediaSymbol("av_frame_alloc"), reinterpret_cast<void*>(&av_frame_alloc));
  EXPECT_THROW(MediaSymbol("ludra_no_such_function"), EMediaError);
  try {
    SpeechSymbol("ludra_no_such_function");
    ADD_FAILURE();
  } catch (const EMediaError& e) {
    EXPECT_EQ(e.ErrorCode, SPEECH_E_NOENGINE);
  }
}
