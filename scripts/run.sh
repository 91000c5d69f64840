#!/usr/bin/env bash
# Installs what is missing, builds the editor (Release) and starts it with the given files.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$here/scripts/deps.sh"
cmake -S "$here" -B "$here/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DQUILLON_TESTS=OFF -DQUILLON_BENCH=OFF >/dev/null
cmake --build "$here/build/release" --target quillon -j "$(nproc)"
exec "$here/build/release/quillon" "$@"
