#!/usr/bin/env bash
# Builds klim with its tests, twice (plain and with sanitizers), and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
KLIM_BUILD_DIR=build tools/build.sh --test
KLIM_BUILD_DIR=build-sanitize tools/build.sh --test -DKLIM_SANITIZE=ON
jobs=$(( $(nproc) > 8 ? 8 : $(nproc) ))
ctest --test-dir build -j "$jobs" --output-on-failure
ASAN_OPTIONS=detect_leaks=1 ctest --test-dir build-sanitize -j "$jobs" --output-on-failure
# Every fuzz target for half a minute, all at once.
tools/fuzz.sh 30
