#!/usr/bin/env bash
# The engine's instruction counts under callgrind, which counts the same for the same program
# and input whatever else the machine does:
#   - a daily year: the whole process of `kestramo-cli run` on bench/daily-year.inp;
#   - a deep drawdown: the instructions per pass of the 1 mm water-table iteration in a whole
#     run of bench/deep-drawdown.inp (pass_count reports the passes);
#   - a monthly step in a sweep: the whole process of a sweep of 200 ten-year variants of
#     bench/ten-years.inp in one thread over its 24,000 steps; beside it the difference between
#     that sweep and one of 100 variants over the 12,000 steps between them (which leaves the
#     process's start and the dearer variants of the first hundred out).
# Usage: bench/instructions.sh [BUILD_DIR] (default build-bench, the Release build of
# scripts/bench; relative to the repository).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
source scripts/lib/deps.sh
ensure_packages "${KESTRAMO_BUILD_PACKAGES[@]}" "${KESTRAMO_BENCH_PACKAGES[@]}" "${KESTRAMO_PYTHON_PACKAGES[@]}"
# Configured as scripts/bench configures it, so that neither configures the folder anew.
configure_build "$build" -DCMAKE_BUILD_TYPE=Release -DKESTRAMO_BENCH=ON -DKESTRAMO_TESTS=OFF -DKESTRAMO_GUI=OFF \
  "${KESTRAMO_PYTHON_CMAKE_ARGS[@]}"
cmake --build "$build" --target kestramo-cli pass_count >/dev/null
cli=$(realpath "$build/src/cli/kestramo-cli")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# instructions NAME ARGS...: the instructions of kestramo-cli ARGS, in the work folder.
instructions() {
  local name=$1; shift
  (cd "$work" && valgrind --tool=callgrind --callgrind-out-file="$work/$name.out" "$cli" "$@" >/dev/null 2>"$work/$name.log") ||
    { cat "$work/$name.log" >&2; exit 1; }
  sed -n 's/^summary: *\([0-9]*\).*/\1/p' "$work/$name.out"
}

daily=$(instructions daily run --out-dir "$work" "$PWD/bench/daily-year.inp")
echo "daily year (365 steps), whole process: $daily instructions"

passes=$("$build/bench/pass_count" bench/deep-drawdown.inp)
deep=$(instructions deep run --out-dir "$work" "$PWD/bench/deep-drawdown.inp")
echo "deep drawdown, whole process: $deep instructions, $passes passes," \
  "$(awk -v i="$deep" -v p="$passes" 'BEGIN { printf "%.1f", i / p }') instructions per pass"

small=$(instructions sweep100 sweep "$PWD/bench/ten-years.inp" --vary IaA=0.6:1.59:0.01 -o "$work/s100.csv")
large=$(instructions sweep200 sweep "$PWD/bench/ten-years.inp" --vary IaA=0.6:2.59:0.01 -o "$work/s200.csv")
echo "sweep of 200 ten-year monthly variants, whole process: $large instructions," \
  "$(( large / 24000 )) per step ($(( (large - small) / 12000 )) per step between 100 and 200 variants)"
