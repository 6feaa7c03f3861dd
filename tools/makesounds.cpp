// makesounds FOLDER   makes the demo's two sounds in FOLDER: "effect.WAV", the soft click a button
// gives when the pointer enters it (8-bit mono, 22050 Hz), and "music.wav", a calm piece of 24
// seconds (16-bit stereo, 44100 Hz) that loops without a click at the seam.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "platform/base/Exception.h"
#include "platform/base/Path.h"
#include "platform/media/WaveFile.h"
#include "ToolArgs.h"

using namespace platform;

namespace {

constexpr double Pi = std::numbers::pi;

constexpr const char* Usage =
    "usage: makesounds FOLDER\n"
    "  writes the demo sounds effect.WAV (a short click) and music.wav (a seamless loop) into FOLDER\n";

// The click: a damped 1.8 kHz tone with a 1 ms rise, 30 ms in all.
std::vector<uint8_t> Click(uint32_t rate) {
  const size_t n = rate * 30 / 1000;
  std::vector<uint8_t> out(n);
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / rate;
    const double rise = std::min(1.0, t / 0.001);
    const double v = 0.45 * rise * std::exp(-t / 0.006) * std::sin(2 * Pi * 1800 * t);
    out[i] = static_cast<uint8_t>(std::lround(128 + 127 * v));
  }
  return out;
}

double NoteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// The music is drawn into a ring as long as the loop: a note that runs past the end goes on at the
// start, so the last sample leads into the first as any two neighbours do.
class TRing {
public:
  TRing(uint32_t rate, double seconds) : FRate(rate), FLeft(size_t(rate * seconds)), FRight(FLeft.size()) {}

  // A sine voice with a few harmonics under an attack-hold-release envelope.
  void Note(double start, double length, int midi, double level, double pan, double attack, double release,
            const std::vector<double>& harmonics, double decay = 0) {
    const double hz = NoteHz(midi);
    const size_t first = size_t(start * FRate), count = size_t((length + release) * FRate);
    const double left = level * std::cos((pan + 1) * Pi / 4), right = level * std::sin((pan + 1) * Pi / 4);
    for (size_t i = 0; i < count; ++i) {
      const double t = double(i) / FRate;
      double env = std::min(1.0, t / attack);
      if (decay > 0) env *= std::exp(-t / decay);
      // The release is half a cosine, so the tail ends without a step.
      if (t > length) env *= 0.5 + 0.5 * std::cos(Pi * std::min(1.0, (t - length) / release));
      double v = 0;
      for (size_t h = 0; h < harmonics.size(); ++h) v += harmonics[h] * std::sin(2 * Pi * hz * double(h + 1) * t);
      const size_t at = (first + i) % FLeft.size();
      FLeft[at] += env * v * left;
      FRight[at] += env * v * right;
    }
  }

  // 16-bit stereo, the loudest sample at `peak` of full scale.
  std::vector<int16_t> Samples(double peak) const {
    double top = 1e-9;
    for (size_t i = 0; i < FLeft.size(); ++i) top = std::max({top, std::fabs(FLeft[i]), std::fabs(FRight[i])});
    std::vector<int16_t> out(2 * FLeft.size());
    for (size_t i = 0; i < FLeft.size(); ++i) {
      out[2 * i] = static_cast<int16_t>(std::lround(FLeft[i] / top * peak * 32767));
      out[2 * i + 1] = static_cast<int16_t>(std::lround(FRight[i] / top * peak * 32767));
    }
    return out;
  }

private:
  uint32_t FRate;
  std::vector<double> FLeft, FRight;
};

// Eight bars at 80 beats a minute (3 s a bar), two bars a chord: A minor, F major, C major, G major.
std::vector<int16_t> Music(uint32_t rate) {
  constexpr double Bar = 3.0, Beat = Bar / 4;
  TRing ring(rate, 8 * Bar);
  const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};
  const int bass[4] = {45, 41, 36, 43};
  const std::vector<double> pad = {1.0, 0.25, 0.08};
  const std::vector<double> bell = {1.0, 0.4, 0.0, 0.15};
  for (int c = 0; c < 4; ++c) {
    const double start = c * 2 * Bar;
    // The pads swell in and hand over to the next chord across the bar line.
    for (int v = 0; v < 3; ++v)
      ring.Note(start, 2 * Bar, chords[c][v], 0.16, (v - 1) * 0.5, 1.2, 1.5, pad);
    ring.Note(start, 2 * Bar, bass[c], 0.22, 0, 0.4, 1.0, {1.0, 0.15});
    // A slow arpeggio an octave up, a note each beat, alternating sides.
    for (int b = 0; b < 8; ++b) {
      const int note = chords[c][b % 3] + 12 + (b == 7 ? 12 : 0);
      ring.Note(start + b * Beat, 0.05, note, 0.10, b % 2 ? 0.4 : -0.4, 0.004, 1.4, bell, 0.9);
    }
  }
  return ring.Samples(0.7);
}

}  // namespace

int main(int argc, char** argv) {
  const tools::TToolArgs args(argc, argv, Usage, {}, 1, 1);
  if (args.Done()) return args.Status();
  try {
    const AnsiString folder = IncludeTrailingPathDelimiter(FromNativePath(args.Names()[0]));
    ForceDirectories(folder);
    const std::vector<uint8_t> click = Click(22050);
    SaveWaveFile(folder + "effect.WAV", PcmFormat(22050, 1, 8), click.data(), click.size());
    const std::vector<int16_t> music = Music(44100);
    SaveWaveFile(folder + "music.wav", PcmFormat(44100, 2, 16), music.data(), music.size() * sizeof(int16_t));
  } catch (const Exception& e) {
    std::fprintf(stderr, "makesounds: %s\n", e.Message().c_str());
    return 1;
  }
  return 0;
}
