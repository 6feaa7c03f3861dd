#include "platform/media/VideoPlayer.h"

namespace platform {

struct TVideoPlayer::TState {};

TVideoPlayer::TVideoPlayer() = default;
TVideoPlayer::~TVideoPlayer() = default;

bool TVideoPlayer::Open(const AnsiString&) { return false; }
void TVideoPlayer::Close() { FState.reset(); }
bool TVideoPlayer::IsOpen() const { return FState != nullptr; }
int TVideoPlayer::Width() const { return 0; }
int TVideoPlayer::Height() const { return 0; }
uint32_t TVideoPlayer::DurationMilliseconds() const { return 0; }
void TVideoPlayer::Play() {}
const TBitmap* TVideoPlayer::CurrentFrame() { return nullptr; }
bool TVideoPlayer::Ended() const { return true; }

}  // namespace platform
