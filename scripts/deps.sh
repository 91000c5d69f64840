#!/usr/bin/env bash
# Installs whatever the build, the program and the tests need and this machine lacks.
# Quiet and quick when everything is already there.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev libgl-dev libqscintilla2-qt6-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    clang clang-format libclang-rt-dev
    xvfb xauth x11-utils imagemagick libx11-dev libxcb1-dev xdotool
    fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq "${missing[@]}" >/dev/null
fi
