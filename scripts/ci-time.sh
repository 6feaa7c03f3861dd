#!/usr/bin/env bash
# Times the README's test command as CI meets it: a fresh clone, no compiler cache, two cores.
# Prints the wall time of every phase that ./test.sh announces with a "== " line.
set -euo pipefail

usage() {
  cat <<'USAGE'
Usage: scripts/ci-time.sh [--ref REF] [--cores LIST] [--keep] [--run] [REPO]

Clones REPO (default: this repository) at REF (default: HEAD) into a temporary folder, disables
the compiler cache and runs ./test.sh pinned to the CPUs in LIST (default: 0,1), then prints
how long each phase took: install, configure, build, test, sanitizer build, sanitizer tests.
With --run it times ./run.sh instead: the build, then the program on the headless display until
its main window is shown and painted, where it ends (LUDRA_STARTUP_PROBE, as bench_startup uses;
without it the program would run on, as it does for a user, and the timing would never end).
build/'s tests run in the background beside the sanitizer build: the table shows where they
start and, under "build: test, the rest", the time after the sanitizer build until they end and
all their CPU time; the line below it shows their span, start to end, and their CPU time.
--keep leaves the clone in place and prints where it is.
USAGE
}

repo=$(cd "$(dirname "$0")/.." && pwd)
ref=HEAD
cores=0,1
keep=0
command=./test.sh
while [ $# -gt 0 ]; do
  case $1 in
    -h|--help) usage; exit 0 ;;
    --ref) ref=${2:?--ref needs a value}; shift 2 ;;
    --cores) cores=${2:?--cores needs a value}; shift 2 ;;
    --keep) keep=1; shift ;;
    --run) command=./run.sh; export LUDRA_STARTUP_PROBE=1; shift ;;
    -*) usage >&2; exit 2 ;;
    *) repo=$1; shift ;;
  esac
done

work=$(mktemp -d)
[ $keep -eq 1 ] || trap 'rm -rf "$work"' EXIT
git clone -q "$repo" "$work/ludra"
git -C "$work/ludra" checkout -q "$ref"
log=$work/log.txt

export CCACHE_DISABLE=1 LUDRA_PHASE_CPU=1
start=$(date +%s)
set +e
(
  cd "$work/ludra"
  LUDRA_DISPLAY=headless taskset -c "$cores" $command
  rc=$?
  times > "$work/cpu.txt"  # the second line: user and system time of everything it ran
  exit $rc
) 2>&1 | while IFS= read -r line; do printf '%s %s\n' "$(date +%s)" "$line"; done > "$log"
status=${PIPESTATUS[0]}
set -e
end=$(date +%s)

# Every "== phase" line starts a phase (what comes before the first is the install); the "-- cpu"
# line after it gives the CPU time used so far. CPU time shows the work whatever else the machine
# is doing: wall time on an idle machine with these cores is about the CPU time divided by their
# number.
total_cpu=$(sed -n 2p "$work/cpu.txt")
awk -v start="$start" -v end="$end" -v total_cpu="$total_cpu" '
  function seconds(user, sys,   u, s) {
    split(user, u, /[ms]/); split(sys, s, /[ms]/)
    return u[1] * 60 + u[2] + s[1] * 60 + s[2]
  }
  function close_phase(t, c) { n++; names[n] = name; froms[n] = from; tos[n] = t; cpus[n] = c - cpu_from }
  BEGIN { name = "install"; from = start; cpu_from = 0 }
  $2 == "==" { next_name = substr($0, index($0, "==") + 3); next_from = $1; next }
  $2 == "--" && $3 == "cpu" {
    cpu = seconds($4, $5); close_phase(next_from, cpu)
    name = next_name; from = next_from; cpu_from = cpu
  }
  # The tests of build/ run in the background from the phase named "alongside" until the phase
  # "the rest" has waited for them. Their CPU time counts when they end, in whatever phase runs
  # then; their own line says when that was and how much, so it moves to "the rest".
  $2 == "--" && $3 == "job" && $4 == "cpu" { job_end = $5; job_cpu = seconds($6, $7) }
  END {
    split(total_cpu, t, " "); all = seconds(t[1], t[2])
    close_phase(end, all)
    for (i = 1; i <= n; i++) {
      if (names[i] ~ /alongside/) tests = i
      if (names[i] ~ /the rest/) rest = i
    }
    if (job_end != "" && rest) {
      for (i = 1; i <= n; i++)
        if (job_end >= froms[i] && (job_end < tos[i] || i == n)) { cpus[i] -= job_cpu; break }
      cpus[rest] += job_cpu
    }
    for (i = 1; i <= n; i++) {
      if (i == tests) {
        printf "%-44s %6s   %8s        (started; they run beside the phases below)\n", names[i], "-", "-"
        cpus[i + 1] += cpus[i]  # the moment between starting them and the next phase
        continue
      }
      printf "%-44s %6d s %8d cpu-s\n", names[i], tos[i] - froms[i], cpus[i]
      if (i == rest && tests)
        printf "%-44s %6d s %8d cpu-s  (from their start to their end)\n", "  the tests of build/ in all",
               (job_end != "" ? job_end : tos[i]) - froms[tests], job_cpu
    }
    printf "%-44s %6d s %8d cpu-s\n", "total", end - start, all
  }
' "$log"
echo "exit status: $status (log: $([ $keep -eq 1 ] && echo "$log" || echo 'removed'))"
[ $keep -eq 1 ] && echo "clone: $work/ludra"
exit "$status"
