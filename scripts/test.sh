#!/usr/bin/env bash
# Builds what is missing and runs every test and check: the code style (clang-format and
# clang-tidy); the whole project (plug-ins, unit tests, the host-level test of the built
# plug-in files) under a virtual display; the engine's tests again under AddressSanitizer
# and UndefinedBehaviorSanitizer; the state's threading stress test under ThreadSanitizer
# and under AddressSanitizer and UndefinedBehaviorSanitizer; a short run of the benchmarks;
# a short run of each fuzz target from its seed corpus, and every stored fuzz reproducer.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${VARNOTH_SKIP_DEPS:-0}" != 1 ]; then bash scripts/install-deps.sh; fi
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"

echo "== code style (clang-format, clang-tidy)"
bash scripts/check-style.sh build

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVARNOTH_ENGINE_ONLY=ON -DVARNOTH_SANITIZE=ON
cmake --build build-sanitize -j "$jobs"

echo "== engine tests under ASan/UBSan"
ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

# Only the stress test and what it links are built with ThreadSanitizer.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNOTH_TSAN=ON
cmake --build build-tsan -j "$jobs" --target state_stress_tests

echo "== state threading stress test under TSan (short run)"
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tests/tsan.supp" \
    VARNOTH_STRESS_ITERATIONS=8 xvfb-run -a -s "-screen 0 1920x1080x24" build-tsan/tests/product/state_stress_tests

echo "== benchmarks (short run)"
build/bench/engine_bench --benchmark_min_time=0.01
build/bench/preset_library_bench --benchmark_min_time=0.01
build/bench/state_bench --benchmark_min_time=0.01

echo "== all tests"
xvfb-run -a -s "-screen 0 1920x1080x24" ctest --test-dir build --output-on-failure -j "$jobs"

echo "== fuzz targets (a short, fixed run from each seed corpus)"
bash scripts/fuzz.sh ci

echo "== fuzz reproducers (every input that once broke an invariant)"
bash scripts/fuzz.sh replay

echo "== state threading stress test under ASan/UBSan (short run, in the fuzz build)"
cmake --build build-fuzz -j "$jobs" --target state_stress_tests
ASAN_OPTIONS=abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 VARNOTH_STRESS_ITERATIONS=8 \
    xvfb-run -a -s "-screen 0 1920x1080x24" build-fuzz/tests/product/state_stress_tests
