#!/usr/bin/env bash
# Installs what is missing, builds everything under AddressSanitizer and UndefinedBehaviorSanitizer
# and runs every test; then builds the threaded parts under ThreadSanitizer and runs their tests.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc)
bash "$here/scripts/deps.sh"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0
export LSAN_OPTIONS=suppressions=$here/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1

echo "== build (address, undefined)"
cmake -S "$here" -B "$here/build/asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DQUILLON_SANITIZE=address,undefined >/dev/null
cmake --build "$here/build/asan" -j "$jobs"
echo "== tests (address, undefined)"
# X11-only tests need a real display: run the whole suite inside one Xvfb server.
xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir "$here/build/asan" --output-on-failure -j "$jobs" --timeout 300 --no-tests=error

echo "== build (thread)"
cmake -S "$here" -B "$here/build/tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DQUILLON_SANITIZE=thread -DQUILLON_BENCH=OFF -DQUILLON_FUZZ_REPLAY=OFF >/dev/null
cmake --build "$here/build/tsan" -j "$jobs" --target quillon_tsan_tests
echo "== tests (thread)"
ctest --test-dir "$here/build/tsan" --output-on-failure -j "$jobs" -L tsan --timeout 300 \
    --no-tests=error
