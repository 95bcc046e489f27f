#!/usr/bin/env bash
# klim beside its peers alone (the in-process decoders on the same bytes, and the whole
# processes writing the same PNG): bench/all.sh's table for those benchmarks.
# Usage: bench/peers.sh [benchmark options...]   e.g. --benchmark_repetitions=5
set -euo pipefail
cd "$(dirname "$0")/.."
KLIM_BATCH_COUNT=0 exec bench/all.sh --benchmark_filter='BM_Peers_' "$@"
