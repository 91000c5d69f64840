#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs one: scripts/fuzz.sh TARGET [SECONDS]
# TARGET is one of the names in fuzz/CMakeLists.txt (treestream, ini, keystrokes, tokenizer,
# handoff, scriptfile, records).
# New findings land in build/fuzz/findings/TARGET; copy the ones worth keeping into fuzz/corpus/.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
target=${1:?target name}
seconds=${2:-60}
bash "$here/scripts/deps.sh"
build=${QUILLON_BUILD_DIR:-$here/build/fuzz}
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUILLON_FUZZ=ON -DQUILLON_FUZZ_REPLAY=OFF -DQUILLON_BENCH=OFF \
    -DQUILLON_SANITIZE=address,undefined >/dev/null
cmake --build "$build" --target "fuzz_$target" -j "$(nproc)"
work="$build/findings/$target"
mkdir -p "$work/corpus"
cp -n "$here/fuzz/corpus/$target/"* "$work/corpus/" 2>/dev/null || true
cd "$work"
"$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
    -print_final_stats=1 corpus
