#!/usr/bin/env bash
# Builds the benchmarks optimised (no sanitizers) and runs one or all:
#   scripts/bench.sh [tokenizer|scanners|treestream|search|findreplace|ini|window|dialogs|panes|snippets|handlefinder|memory] [extra Google Benchmark flags]
# handlefinder and memory need an X server: each runs inside its own Xvfb (1280 x 1024, no window
# manager).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$here/scripts/deps.sh"
build=${QUILLON_BUILD_DIR:-$here/build/bench}
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DQUILLON_TESTS=OFF -DQUILLON_BENCH=ON >/dev/null
names=${1:-tokenizer scanners treestream search findreplace commanddb ini window dialogs panes snippets handlefinder memory}
shift || true
for name in $names; do
    cmake --build "$build" --target "bench_$name" -j "$(nproc)"
    if [[ $name == handlefinder || $name == memory ]]; then
        xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bench/bench_$name" "$@"
    else
        "$build/bench/bench_$name" "$@"
    fi
done
