#!/usr/bin/env bash
# Builds klim into build/ (installing the Debian packages it needs when they are missing).
# Usage: tools/build.sh [--test] [cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
deps=()
[[ "${1:-}" == "--test" ]] && { deps=(--test); shift; }
tools/install-deps.sh "${deps[@]}"
build_dir=${KLIM_BUILD_DIR:-build}
tests=OFF
[[ ${#deps[@]} -gt 0 ]] && tests=ON
cmake -S . -B "$build_dir" -DKLIM_TESTS=$tests "$@" > /dev/null
cmake --build "$build_dir" -j "$(nproc)"
