#!/usr/bin/env bash
# Installs every Debian 12 package the build, the tests and the benchmarks need.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq \
    build-essential cmake ninja-build pkg-config \
    clang libclang-rt-dev \
    juce-modules-source juce-tools \
    libfftw3-dev fst-dev \
    libcurl4-openssl-dev libfreetype-dev libfontconfig1-dev \
    libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev libxcomposite-dev \
    libasound2-dev libgl-dev \
    libgtest-dev libgmock-dev libbenchmark-dev \
    clang-format clang-tidy \
    xvfb xauth libxtst6 >/dev/null
