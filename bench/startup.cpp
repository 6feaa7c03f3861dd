// Start-up: the time from starting the program to its first window's paint, against a bare SDL
// shaped window of the same size started and painted the same way (the floor: startup_floor, a
// program of its own with SDL, one shaped window and one present, nothing else).
//
// Each run starts a process and times it from the start to the line it prints once it has painted:
// the program with LUDRA_STARTUP_PROBE set (it prints when it first waits with the main window
// painted, or with LUDRA_STARTUP_PROBE=first any window, then ends), and startup_floor WIDTH HEIGHT
// (built beside this benchmark). Three ways are timed: the program from a copy of its folder
// without the start-up clip (vid\Logo.avi), so the way to the first screen (FirstPaint); as
// shipped, with the clip, to the clip's window (FirstWindowWithClip); and as shipped to the main
// window after the clip has played, for its resident size there (MainWindowAfterClip; its time is
// the clip's). The lines also give the resident size at that moment and whether the media (FFmpeg)
// and speech (espeak-ng) libraries were loaded by then. The two are started in alternation (a pair
// per iteration, the order swapped each time), and the end prints the medians of both and of the
// pairs' ratios over all pairs, so that a busy machine slows both alike.
//
// Needs an X display: run from build/ as
//   xvfb-run -a -s "-screen 0 1280x1024x24" taskset -c 5 ./bench/bench_startup --benchmark_repetitions=10
// The program folder is build/ludra (built with the "program" target) or $LUDRA_PROGRAM_DIR.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "BenchMedian.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// What a started process printed at its first paint.
struct TFirstPaint {
  double Ms = 0;
  long ResidentKb = 0;
  int Width = 0, Height = 0;
  bool Media = false, Speech = false;
  bool Ok = false;
};

// Starts argv with extra environment entries and times it to its "first paint:" line.
TFirstPaint Start(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv) {
  TFirstPaint result;
  int out[2];
  if (::pipe(out) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<std::string> env = extraEnv;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  std::vector<char*> args, envp;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  args.push_back(nullptr);
  envp.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (spawned != 0) {
    ::close(out[0]);
    return result;
  }
  std::string text;
  char buffer[512];
  for (ssize_t n; text.find('\n') == std::string::npos && (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<size_t>(n));
  result.Ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  int media = 0, speech = 0;
  result.Ok = std::sscanf(text.c_str(), "first paint: resident-kb=%ld media=%d speech=%d width=%d height=%d",
                          &result.ResidentKb, &media, &speech, &result.Width, &result.Height) == 5;
  result.Media = media;
  result.Speech = speech;
  return result;
}

// The program folder, with or without the start-up clip: the program's file copied (it finds its
// folder from its own path) and everything else linked.
struct TProgramCopy {
  fs::path Root;
  std::string Exe;
  std::string Error;

  explicit TProgramCopy(bool withClip) {
    const char* dir = std::getenv("LUDRA_PROGRAM_DIR");
    const fs::path program = dir ? fs::path(dir) : fs::path("ludra");
    if (!fs::exists(program / "ludra") || !fs::exists(program / "pdata")) {
      Error = "no program folder (build the program target, run from build/ or set LUDRA_PROGRAM_DIR)";
      return;
    }
    Root = fs::temp_directory_path() / ("ludra-startup-" + std::to_string(std::random_device{}()));
    fs::create_directories(Root);
    for (const auto& entry : fs::directory_iterator(program)) {
      const std::string name = entry.path().filename().string();
      if (name == "vid" && !withClip) continue;
      if (name == "ludra") fs::copy_file(entry.path(), Root / name);
      else fs::create_symlink(fs::absolute(entry.path()), Root / name);
    }
    Exe = (Root / "ludra").string();
  }
  ~TProgramCopy() {
    std::error_code ec;
    if (!Root.empty()) fs::remove_all(Root, ec);
  }
};

TProgramCopy& Program(bool withClip) {
  static TProgramCopy without(false), with(true);
  return withClip ? with : without;
}

// The floor, startup_floor, is built beside this benchmark.
std::string FloorPath() { return (fs::read_symlink("/proc/self/exe").parent_path() / "startup_floor").string(); }

// The main window's size, from one start of the program.
const TFirstPaint& ProgramWindow() {
  static const TFirstPaint first = Start({Program(false).Exe}, {"LUDRA_STARTUP_PROBE=1"});
  return first;
}

// Every pair started: the program's and the bare window's times, for the medians over all pairs.
struct TPair {
  double Ours = 0, Bare = 0;
  double OursKb = 0, BareKb = 0;  // resident at the first paint
};
// One list of pairs per way of starting.
enum TWay { FirstPaint, FirstWindowWithClip, MainWindowAfterClip, WayCount };
const char* const WayNames[] = {"first paint, no clip", "first window, with the clip",
                                "main window after the clip"};
std::vector<TPair>& Pairs(TWay way) {
  static std::vector<TPair> pairs[WayCount];
  return pairs[way];
}

// Each iteration starts the program and the bare window one after the other, the order swapped
// every iteration, so that whatever else loads the machine meets both alike; the iteration's time
// is the program's, the bare window's and the ratio are counters.
void BM_AgainstBareWindow(benchmark::State& state, TWay way) {
  if (!std::getenv("DISPLAY")) return state.SkipWithError("needs an X display (run under xvfb-run -a)");
  const TProgramCopy& program = Program(way != FirstPaint);
  if (!program.Error.empty()) return state.SkipWithError(program.Error.c_str());
  const std::vector<std::string> probe = {way == FirstWindowWithClip ? "LUDRA_STARTUP_PROBE=first"
                                                                      : "LUDRA_STARTUP_PROBE=1"};
  const TFirstPaint& size = ProgramWindow();
  if (!size.Ok) return state.SkipWithError("the program printed no first paint");
  const std::vector<std::string> bareArgs = {FloorPath(), std::to_string(size.Width), std::to_string(size.Height)};
  static const bool warmed = Start(bareArgs, {}).Ok;  // the bare window's files in the page cache too
  if (!warmed) return state.SkipWithError("the bare window printed no first paint");
  TFirstPaint ours, bare;
  double bareMs = 0, ratios = 0;
  for (auto _ : state) {
    const bool oursFirst = Pairs(way).size() % 2 == 0;
    if (oursFirst) ours = Start({program.Exe}, probe);
    bare = Start(bareArgs, {});
    if (!oursFirst) ours = Start({program.Exe}, probe);
    if (!ours.Ok) return state.SkipWithError("the program printed no first paint");
    if (!bare.Ok) return state.SkipWithError("the bare window printed no first paint");
    Pairs(way).push_back({ours.Ms, bare.Ms, static_cast<double>(ours.ResidentKb), static_cast<double>(bare.ResidentKb)});
    bareMs += bare.Ms;
    ratios += ours.Ms / bare.Ms;
    state.SetIterationTime(ours.Ms / 1000);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["bare_ms"] = bareMs / n;
  state.counters["ratio"] = ratios / n;
  state.counters["resident_kb"] = static_cast<double>(ours.ResidentKb);
  state.counters["bare_resident_kb"] = static_cast<double>(bare.ResidentKb);
  state.counters["media_loaded"] = ours.Media;
  state.counters["speech_loaded"] = ours.Speech;
}
BENCHMARK_CAPTURE(BM_AgainstBareWindow, FirstPaint, FirstPaint)
    ->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AgainstBareWindow, FirstWindowWithClip, FirstWindowWithClip)
    ->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AgainstBareWindow, MainWindowAfterClip, MainWindowAfterClip)
    ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The medians over all pairs started, each way: times, ratio and resident sizes.
void PrintMedians(TWay way) {
  std::vector<double> ours, bare, ratio, oursKb, bareKb;
  for (const TPair& pair : Pairs(way)) {
    ours.push_back(pair.Ours);
    bare.push_back(pair.Bare);
    ratio.push_back(pair.Ours / pair.Bare);
    oursKb.push_back(pair.OursKb);
    bareKb.push_back(pair.BareKb);
  }
  if (ratio.empty()) return;
  std::printf("%s over %zu alternating pairs (medians): program %.1f ms, bare shaped window %.1f ms, "
              "ratio %.2f; resident %.0f kB against %.0f kB, ratio %.2f\n",
              WayNames[way], ratio.size(), Median(ours), Median(bare), Median(ratio), Median(oursKb), Median(bareKb),
              Median(oursKb) / Median(bareKb));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0)
    std::printf("bench_startup: the program's first paint against a bare SDL shaped window of its size.\n"
                "Run from build/ under an X display, e.g. xvfb-run -a ./bench/bench_startup; the program\n"
                "folder is ./ludra or $LUDRA_PROGRAM_DIR. The two start in alternating pairs; the last line\n"
                "gives the medians over all pairs. Google Benchmark's options follow.\n\n");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  for (int way = 0; way < WayCount; ++way) PrintMedians(static_cast<TWay>(way));
  benchmark::Shutdown();
  return 0;
}
