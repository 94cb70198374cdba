#!/usr/bin/env bash
# Builds everything and runs every test: unit, end-to-end, the Windows build under wine, the sanitizer build and the
# fuzz smoke.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh

jobs=$(nproc)
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"

# The Windows build (no web view), its tests under wine; its open must match the default build's bytes. The wine
# server it keeps running between programs ends with the run, failed or not.
trap '[[ -x build-windows/wine-run.sh ]] && build-windows/wine-run.sh --stop' EXIT
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
ctest --preset windows -j "$jobs"

cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
ctest --preset fuzz
