#!/usr/bin/env bash
# Regenerates the factory preset files (presets/factory/) from the table of preset values
# (presets/factory-presets.txt) with the plug-in's own code. Run it after changing the
# table or the plug-in's state format, and commit the table and the files together.
# Usage: scripts/make-factory-presets.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --target varnoth_make_factory_presets
# A fresh folder, so that a preset renamed or removed in the table leaves no file behind.
rm -rf presets/factory
"$build/tools/varnoth_make_factory_presets" presets/factory-presets.txt presets/factory
