#!/usr/bin/env bash
# Installs what is missing, builds every program and test (Debug, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs all tests; then builds and tests the layers without Qt
# alone, as a machine without a desktop would. The flags of both builds live in CMakePresets.json.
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
