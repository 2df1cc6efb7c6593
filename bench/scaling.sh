#!/usr/bin/env bash
# Wall times of kestramo-cli's parallel work, whole processes as a user runs them:
#   - sweep --jobs N against N separate processes: a sweep of 20,000 ten-year monthly variants
#     of bench/ten-years.inp on N threads, and the same variants cut into N sweeps of one
#     thread each that run at once; the throughput of the threads as a share of that of the
#     processes, for 1, 2, 4 and all cores (best of three each);
#   - the two-parameter calibration of the user guide's worked example (Flr and Flx fitted to
#     examples/field-observations.csv over its schedule of wet and dry seasons), its wall time
#     (best of five) and its instructions under callgrind.
# Usage: bench/scaling.sh [BUILD_DIR] (default build-bench, the Release build of scripts/bench).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
cli=$(realpath "$build/src/cli/kestramo-cli")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
base=$PWD/bench/ten-years.inp

now() { date +%s.%N; }
# best SECONDS...: the smallest.
best() { printf '%s\n' "$@" | sort -g | head -n1; }

# The variants: IaA from 0.6 in steps of 0.0001, 20,000 of them, or a part of them.
variants=20000
vary() { # FIRST COUNT
  awk -v f="$1" -v n="$2" 'BEGIN { printf "IaA=%.4f:%.4f:0.0001", 0.6 + f * 0.0001, 0.6 + (f + n - 1) * 0.0001 }'
}

threads_time() { # N
  local t0 t1
  t0=$(now)
  "$cli" sweep "$base" --vary "$(vary 0 $variants)" --jobs "$1" -o "$work/threads.csv" >/dev/null 2>&1
  t1=$(now)
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f", b - a }'
}

processes_time() { # N
  local n=$1 t0 t1 k per=$((variants / $1))
  t0=$(now)
  for ((k = 0; k < n; k++)); do
    "$cli" sweep "$base" --vary "$(vary $((k * per)) "$per")" --jobs 1 -o "$work/process-$k.csv" >/dev/null 2>&1 &
  done
  wait
  t1=$(now)
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f", b - a }'
}

cores=$(nproc)
counts=(1 2 4)
[ "$cores" -gt 4 ] && counts+=("$cores")
echo "sweep of $variants ten-year monthly variants ($cores cores): threads against as many processes"
for n in "${counts[@]}"; do
  [ "$n" -le "$cores" ] || continue
  t=$(best "$(threads_time "$n")" "$(threads_time "$n")" "$(threads_time "$n")")
  p=$(best "$(processes_time "$n")" "$(processes_time "$n")" "$(processes_time "$n")")
  awk -v n="$n" -v t="$t" -v p="$p" -v v="$variants" -v per=$((variants / n)) 'BEGIN {
    printf "  %2d: --jobs %d %.3f s, %d processes of %d variants %.3f s: the threads give %.2f of the processes'\'' throughput\n",
      n, n, t, n, per, p, (v / t) / (n * per / p) }'
done

examples=$PWD/examples
calibrate() {
  (cd "$work" && "$@" "$cli" calibrate "$examples/ten-year-field.inp" --observed "$examples/field-observations.csv" \
    --changes "$examples/wet-and-dry-seasons.csv" --fit Flr=0.2:1 --fit Flx=0.2:1 -o report.csv >/dev/null 2>&1)
}
times=()
for _ in 1 2 3 4 5; do
  t0=$(now)
  calibrate
  t1=$(now)
  times+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f", b - a }')")
done
calibrate valgrind --tool=callgrind --callgrind-out-file="$work/calibrate.out"
instructions=$(sed -n 's/^summary: *\([0-9]*\).*/\1/p' "$work/calibrate.out")
awk -v t="$(best "${times[@]}")" -v i="$instructions" \
  'BEGIN { printf "two-parameter calibration of the worked example: %.1f ms (best of 5), %d instructions\n", t * 1000, i }'
