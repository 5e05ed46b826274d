#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# in build-fuzz/ and runs them.
#
#   scripts/fuzz.sh [target|all] [seconds]   fuzz each target for that long (default 60),
#                                            starting from its seed corpus in tests/fuzz/corpus
#   scripts/fuzz.sh ci [target|all]          a short run that gives the same result every
#                                            time: a fixed seed and number of inputs
#   scripts/fuzz.sh replay [target|all]      run each target once over its stored
#                                            reproducers in tests/fuzz/regressions
#
# Targets: engine_blocks host_state preset_file settings_file update_document.
# New corpus entries go to build-fuzz/corpus/<target>, findings to build-fuzz/findings/<target>
# (VARNOTH_FUZZ_BUILD names another build folder, VARNOTH_FUZZ_JOBS the build jobs).
# An input that runs longer than its time limit counts as a hang and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

all_targets=(engine_blocks host_state preset_file settings_file update_document)
mode=fuzz
if [ "${1:-}" = replay ] || [ "${1:-}" = ci ]; then
    mode=$1
    shift
fi
selection=${1:-all}
seconds=${2:-60}
jobs=${VARNOTH_FUZZ_JOBS:-$(nproc)}

if [ "$selection" = all ]; then
    targets=("${all_targets[@]}")
else
    targets=("$selection")
fi

build=${VARNOTH_FUZZ_BUILD:-build-fuzz}
if [ ! -f "$build/build.ninja" ]; then
    # -O1 keeps the sanitized build quick to compile and fast enough to fuzz; line tables
    # are all a stack trace needs.
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVARNOTH_FUZZ=ON \
        "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG" \
        "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG"
fi
cmake --build "$build" -j "$jobs" --target "${targets[@]/#/fuzz_}"

# The targets keep JUCE and their processors alive until the process ends, on purpose (see
# tests/fuzz/FuzzEnvironment.h), so the leak check at exit would only report those.
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

# The engine prepares up to 384 kHz, which is slow under the sanitizers.
time_limit_for() {
    case "$1" in
        engine_blocks) echo 60 ;;
        update_document) echo 30 ;; # each input is a request over the loopback
        *) echo 10 ;;
    esac
}

failed=()
for target in "${targets[@]}"; do
    program="$build/tests/fuzz/fuzz_$target"
    limit=$(time_limit_for "$target")
    if [ "$mode" = replay ]; then
        folder=tests/fuzz/regressions/$target
        [ -d "$folder" ] || continue
        for input in "$folder"/*; do
            # JUCE's parsers recurse once per nesting level: replay on a host-sized
            # stack of 1 MB so a deep input shows as an overflow.
            if (ulimit -s 1024 && "$program" -timeout="$limit" "$input") >"$build/replay-$target-$(basename "$input").log" 2>&1; then
                echo "pass  $target/$(basename "$input")"
            else
                echo "FAIL  $target/$(basename "$input") (see $build/replay-$target-$(basename "$input").log)"
                failed+=("$target/$(basename "$input")")
            fi
        done
    else
        mkdir -p "$build/corpus/$target" "$build/findings/$target"
        if [ "$mode" = ci ]; then
            # A fresh corpus each time, so the run depends on the seeds and nothing else.
            rm -rf "$build/ci-corpus/$target"
            mkdir -p "$build/ci-corpus/$target"
            corpus="$build/ci-corpus/$target"
            budget=(-seed=1 -runs=100)
            echo "== $target: 100 inputs from the seed corpus"
        else
            corpus="$build/corpus/$target"
            budget=(-max_total_time="$seconds")
            echo "== fuzzing $target for $seconds s"
        fi
        if ! "$program" "${budget[@]}" -timeout="$limit" -print_final_stats=1 \
            -artifact_prefix="$build/findings/$target/" "$corpus" "tests/fuzz/corpus/$target" \
            >"$build/findings/$target.log" 2>&1; then
            failed+=("$target")
            tail -n 60 "$build/findings/$target.log"
        fi
        grep -E "^stat::(number_of_executed_units|average_exec_per_sec)" "$build/findings/$target.log" || true
    fi
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "failed: ${failed[*]}"
    exit 1
fi
