#!/usr/bin/env bash
# Installs what is missing, builds everything under AddressSanitizer and UndefinedBehaviorSanitizer
# and runs every test; then builds the threaded parts under ThreadSanitizer and runs their tests.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc)
bash "$here/scripts/deps.sh"

echo "== checks"
# Qt's test macros return from the function on failure, which inside a GoogleTest test passes
# silently; the tests use GoogleTest's assertions and support/Wait.h instead.
qt_checks='\b(QVERIFY[A-Z0-9_]*|QCOMPARE[A-Z_]*|QTRY_[A-Z_]+|QFAIL|QSKIP|QEXPECT_FAIL|QFETCH)\b'
if grep -rnE --include='*.h' --include='*.cpp' "$qt_checks" "$here/tests"; then
    echo "Qt test macros in the tests (above): use GoogleTest assertions and support/Wait.h." >&2
    exit 1
fi
# Every C++ file as the repository's .clang-format lays it out; the differences are printed.
git -C "$here" ls-files -z -- '*.h' '*.cpp' | (cd "$here" && xargs -0 clang-format --dry-run --Werror)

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
# Every test has a time limit of its own (tests/CMakeLists.txt), which a hang fails on; the
# --timeout given here is only the limit of any test that would lack one.
ctest --test-dir "$here/build/asan" --output-on-failure -j "$jobs" --timeout 300 --no-tests=error \
    -LE x11
# The tests labelled x11 need a real X server: they run inside one Xvfb server.
if ! ctest --test-dir "$here/build/asan" -N -L x11 | grep -q '^Total Tests: 0$'; then
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
        ctest --test-dir "$here/build/asan" --output-on-failure -j "$jobs" --timeout 300 -L x11
fi

echo "== build (thread)"
cmake -S "$here" -B "$here/build/tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DQUILLON_SANITIZE=thread -DQUILLON_BENCH=OFF -DQUILLON_FUZZ_REPLAY=OFF >/dev/null
cmake --build "$here/build/tsan" -j "$jobs" --target quillon_tsan_tests
echo "== tests (thread)"
ctest --test-dir "$here/build/tsan" --output-on-failure -j "$jobs" -L tsan --timeout 300 \
    --no-tests=error
