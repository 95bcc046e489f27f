#!/usr/bin/env bash
# A checkout moved with its build folder inside (mv klim klim2) still finds its shipped data:
# the build folder's data link is relative, so the moved klim fills a new program directory
# with the font sets and patterns, and converts.
# usage: moved_checkout.sh KLIM   (the build folder is the one KLIM was built in)
set -u
build=$(cd "$(dirname "$1")" && pwd)
source_root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $1" >&2
  failures=$((failures + 1))
}

link=$(readlink "$build/data")
[[ $link == /* ]] && fail "the build folder's data link is absolute: $link"
[[ $(realpath "$build/data") == $(realpath "$source_root/data") ]] || fail "the data link leads to $(realpath "$build/data")"

# The checkout as it is after mv: the same folders in another place, the build's link as it is.
inside=$(realpath --relative-to="$source_root" "$build")
if [[ $inside == ..* ]]; then
  echo "the build folder is outside the checkout: nothing moves with it" >&2
else
  moved=$work/klim2
  mkdir -p "$moved/$inside"
  cp -r "$source_root/data" "$moved/data"
  cp "$build/klim" "$moved/$inside/klim"
  cp -P "$build/data" "$moved/$inside/data"
  [[ $(realpath "$moved/$inside/data") == "$moved/data" ]] ||
    fail "the moved build's data link leads to $(realpath "$moved/$inside/data")"
  mkdir "$work/run"
  cd "$work/run" || exit 1
  printf '\033[1;33mmoved\r\n' >art.ans
  if ! env -u KLIM XDG_CONFIG_HOME="$work/config" HOME="$work" timeout 20 "$moved/$inside/klim" \
    art.ans art.bin </dev/null >out 2>&1; then
    fail "the moved klim does not convert: $(cat out)"
  fi
  [[ $(head -c 2 art.bin | od -An -tx1) == " 6d 0e" ]] || fail "art.bin starts $(head -c 2 art.bin | od -An -tx1)"
  for file in "$source_root"/data/*.SET "$source_root"/data/*.PAT; do
    cmp -s "$file" "$work/config/klim/$(basename "$file")" ||
      fail "the moved klim's program directory lacks $(basename "$file")"
  done
fi
exit $((failures > 0))
