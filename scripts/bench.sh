#!/usr/bin/env bash
# Builds the benchmarks optimised (no sanitizers) and runs one or all:
#   scripts/bench.sh [tokenizer|treestream|search|window] [extra Google Benchmark flags]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$here/scripts/deps.sh"
build=${QUILLON_BUILD_DIR:-$here/build/bench}
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DQUILLON_TESTS=OFF -DQUILLON_BENCH=ON >/dev/null
names=${1:-tokenizer treestream search commanddb window}
shift || true
for name in $names; do
    cmake --build "$build" --target "bench_$name" -j "$(nproc)"
    "$build/bench/bench_$name" "$@"
done
