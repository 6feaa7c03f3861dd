#pragma once
// The program's random source. The default generator is the component library's linear
// congruential one (seed * 134775813 + 1), so a seed gives the same draws on every run; tests
// install their own seed or source.
#include <cstdint>
#include <memory>

namespace platform {

class TRandomSource {
public:
  virtual ~TRandomSource() = default;
  // A value in 0 .. range-1 (0 when range <= 0).
  virtual int32_t Random(int32_t range) = 0;
  // A value in [0, 1).
  virtual double RandomFloat() = 0;
  virtual void SetSeed(uint32_t seed) = 0;
};

class TLcgRandom : public TRandomSource {
public:
  explicit TLcgRandom(uint32_t seed = 0) : FSeed(seed) {}
  int32_t Random(int32_t range) override;
  double RandomFloat() override;
  void SetSeed(uint32_t seed) override { FSeed = seed; }
  uint32_t Seed() const { return FSeed; }

private:
  uint32_t Next();
  uint32_t FSeed = 0;
};

TRandomSource& RandomSource();
// Installs a source (nullptr restores a fresh default generator); returns the previous one.
std::unique_ptr<TRandomSource> SetRandomSource(std::unique_ptr<TRandomSource> source);

// Library-style shorthands over RandomSource().
int32_t Random(int32_t range);
// Seeds the current source from the application clock.
void Randomize();

}  // namespace platform
