#!/usr/bin/env bash
# Fails on any source file that differs from .clang-format, and on any clang-tidy warning
# (.clang-tidy) in the engine, core, editor and product sources. Needs the compile
# commands of a configured build: scripts/check-style.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}

echo "== clang-format"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

echo "== clang-tidy"
# Only the sources: the tests and benchmarks compile with the same headers, and checking
# them too would double the time of this step.
git ls-files 'engine/*.cpp' 'core/*.cpp' 'editor/*.cpp' 'product/*.cpp' |
    xargs run-clang-tidy -p "$build_dir" -j "$(nproc)" -quiet \
        -extra-arg=-Wno-unknown-warning-option >/tmp/varnoth-clang-tidy.log 2>&1 ||
    { grep -E "(warning|error):" /tmp/varnoth-clang-tidy.log | sort -u; exit 1; }
