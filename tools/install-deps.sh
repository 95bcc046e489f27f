#!/usr/bin/env bash
# Installs the Debian packages klim needs to build and test, only those that are missing.
# Usage: tools/install-deps.sh [--test]   (--test adds what the test suite drives)
set -euo pipefail

packages=(cmake g++ make pkg-config libvterm-dev libx86emu-dev libncurses-dev libsdl2-dev libansilove-dev zlib1g-dev)
if [[ "${1:-}" == "--test" ]]; then
  packages+=(libgtest-dev libbenchmark-dev tmux ansilove python3 dosbox nasm fp-compiler python3-pcbasic dpkg-dev
             libansilove-dev xvfb xdotool x11-apps clang libclang-rt-dev figlet lintian)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo_cmd=()
[[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
echo "Installing: ${missing[*]}" >&2
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
