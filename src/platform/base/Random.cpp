/*
 * Keeps one process-wide random source that can be swapped at run time, with a linear congruential
 * generator as the default. The free functions Random and Randomize act on the current source.
 */
#include "platform/base/Random.h"

#include "platform/base/Clock.h"

namespace platform {
namespace {
std::unique_ptr<TRandomSource>& Current() {
  static std::unique_ptr<TRandomSource> source = std::make_unique<TLcgRandom>();
  return source;
}
}  // namespace

uint32_t TLcgRandom::Next() {
  FSeed = FSeed * 134775813u + 1u;
  return FSeed;
}

int32_t TLcgRandom::Random(int32_t range) {
  // Drawn before the range check, so a range of 0 still advances the sequence.
  uint32_t v = Next();
  if (range <= 0) return 0;
  // Scales by the product's high half: 0x80000000 with range 10 gives 5.
  return static_cast<int32_t>((static_cast<uint64_t>(v) * static_cast<uint32_t>(range)) >> 32);
}

double TLcgRandom::RandomFloat() { return Next() / 4294967296.0; }

TRandomSource& RandomSource() { return *Current(); }

std::unique_ptr<TRandomSource> SetRandomSource(std::unique_ptr<TRandomSource> source) {
  auto previous = std::move(Current());
  Current() = source ? std::move(source) : std::make_unique<TLcgRandom>();
  return previous;
}

int32_t Random(int32_t range) { return RandomSource().Random(range); }

void Randomize() { RandomSource().SetSeed(static_cast<uint32_t>(AppClock().NowMicroseconds())); }

}  // namespace platform
