#!/usr/bin/env bash
# Installs what is missing, builds (Release) and starts the configuration tool. Without a
# controller plugged in, the tool runs on a virtual one.
set -euo pipefail
cd "$(dirname "$0")"

# an unattended command line (AUTOCLOSE) runs without a display on the offscreen platform
unattended=0
for a in "$@"; do
  [ "${a^^}" = "AUTOCLOSE" ] && unattended=1
done
if [ "$unattended" = 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "KXR_JOY_SETUP needs a desktop session: no DISPLAY or WAYLAND_DISPLAY is set." >&2
  exit 1
fi

scripts/install-deps

jobs=$(nproc 2>/dev/null || echo 2)
export CCACHE_DIR="${CCACHE_DIR:-$PWD/.ccache}"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKXR_BUILD_TESTS=OFF -DKXR_BUILD_BENCH=OFF >/dev/null
cmake --build build/release -j "$jobs" --target KXR_JOY_SETUP KXR_SHIFT kxr_profile

# without a KXR controller (vendor id 3344) or bootloader (03eb) on the USB bus, start on the
# virtual one so there is something to look at
args=("$@")
if ! grep -qsiE '^(3344|03eb)$' /sys/bus/usb/devices/*/idVendor; then
  echo "No KXR controller found: starting on a virtual controller (--simulate)."
  args=(--simulate "${args[@]}")
fi
exec build/release/bin/KXR_JOY_SETUP "${args[@]}"
