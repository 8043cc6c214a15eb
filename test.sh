#!/usr/bin/env bash
# Installs what is missing, builds every program and test (Debug, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs all tests (the installed tree among them); then builds
# and tests the layers without Qt alone, as a machine without a desktop would. The flags of both
# builds live in CMakePresets.json. Last, the .deb is made from the first build and checked.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps

jobs=$(nproc 2>/dev/null || echo 2)
export CCACHE_DIR="${CCACHE_DIR:-$PWD/.ccache}"
export QT_QPA_PLATFORM=offscreen

for preset in debug core; do
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done

# the package from the build above: a Release build of its own would cost CI another ten minutes
scripts/make-deb --build-dir build/test
