#!/usr/bin/env bash
# Installs what is missing, builds every program and test (Debug, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs all tests; then builds and tests the layers without Qt
# alone, as a machine without a desktop would.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps

jobs=$(nproc 2>/dev/null || echo 2)
export CCACHE_DIR="${CCACHE_DIR:-$PWD/.ccache}"
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKXR_SANITIZE=ON -DKXR_WERROR=ON -DKXR_BUILD_BENCH=ON
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure -j "$jobs"

cmake -S . -B build/test-core -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKXR_BUILD_GUI=OFF -DKXR_BUILD_BENCH=OFF -DKXR_WERROR=ON \
  -DKXR_TIDY=ON
cmake --build build/test-core -j "$jobs"
ctest --test-dir build/test-core --output-on-failure -j "$jobs"
