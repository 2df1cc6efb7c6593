#!/usr/bin/env bash
# Whole-process instructions per pass of the 1 mm water-table iteration: runs
# `kestramo-cli run` on a series under callgrind and divides the instructions executed (Ir)
# by the passes of that series. Usage: bench/instructions-per-pass.sh [FILE.inp] [BUILD_DIR]
# (defaults: bench/deep-drawdown.inp and build-bench, the Release build of scripts/bench;
# BUILD_DIR is relative to the repository).
set -euo pipefail
input=$(realpath "${1:-$(dirname "$0")/deep-drawdown.inp}")
cd "$(dirname "$0")/.."
build=${2:-build-bench}
source scripts/lib/deps.sh
ensure_packages "${KESTRAMO_BUILD_PACKAGES[@]}" "${KESTRAMO_BENCH_PACKAGES[@]}" valgrind
configure_build "$build" -DCMAKE_BUILD_TYPE=Release -DKESTRAMO_BENCH=ON -DKESTRAMO_TESTS=OFF -DKESTRAMO_GUI=OFF
cmake --build "$build" --target kestramo-cli pass_count >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passes=$("$build/bench/pass_count" "$input")
valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" \
  "$build/src/cli/kestramo-cli" run --out-dir "$work" "$input" >/dev/null 2>"$work/valgrind.log" ||
  { cat "$work/valgrind.log" >&2; exit 1; }
instructions=$(sed -n 's/^summary: *\([0-9]*\).*/\1/p' "$work/callgrind.out")
echo "$(basename "$input"): $instructions instructions, $passes passes," \
  "$(awk -v i="$instructions" -v p="$passes" 'BEGIN { printf "%.1f", i / p }') instructions per pass"
