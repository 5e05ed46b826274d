#!/usr/bin/env bash
# Builds Release and installs, for the user who runs it, the plug-ins into the user's
# plug-in folders, the standalone program into ~/.local/bin, and the factory presets and
# the manual where the plug-in looks for them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build-release --target Varnoth_VST3 Varnoth_VST Varnoth_Standalone varnoth_install_content
artefacts=build-release/plugin/Varnoth_artefacts/Release
mkdir -p ~/.vst3 ~/.vst ~/.local/bin
rm -rf ~/.vst3/Varnoth.vst3
cp -r "$artefacts/VST3/Varnoth.vst3" ~/.vst3/
cp "$artefacts/VST/libVarnoth.so" ~/.vst/Varnoth.so
cp "$artefacts/Standalone/Varnoth" ~/.local/bin/Varnoth
echo "Installed ~/.vst3/Varnoth.vst3, ~/.vst/Varnoth.so and ~/.local/bin/Varnoth"
# The installer resolves the folders with the plug-in's own code. It replaces earlier
# copies of the shipped files and leaves every other file alone.
build-release/tools/varnoth_install_content presets/factory docs/manual/varnoth-manual.pdf
