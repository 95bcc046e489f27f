#!/usr/bin/env bash
# The installed program: `cmake --install` into a temporary prefix gives a klim that converts
# files, fills a new program directory from PREFIX/share/klim (also after the prefix has moved),
# answers --help and --version, and has its man pages, its desktop entry and its icon; klim hands
# the window over to klim-window beside it and loads no SDL itself; cpack makes a .deb holding
# the same files, which lintian (when installed) passes with no error and no warning.
# usage: install_prefix.sh KLIM   (the build folder is the one KLIM was built in)
set -euo pipefail
build=$(cd "$(dirname "$1")" && pwd)
source_root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $1"
  failures=$((failures + 1))
}

cmake --install "$build" --prefix "$work/prefix" >/dev/null
for file in bin/klim bin/klim-window share/man/man1/klim.1.gz share/man/man1/klim-window.1.gz \
  share/klim/BLOCKS.SET share/klim/STARS.PAT share/klim/examples/WELCOME.ANS \
  share/doc/klim/copyright share/doc/klim/changelog.gz share/applications/klim.desktop \
  share/icons/hicolor/{16x16,32x32,48x48,64x64,128x128,256x256}/apps/klim.png; do
  [[ -e $work/prefix/$file ]] || fail "$file is not installed"
done
[[ -e $work/prefix/share/klim/sources ]] && fail "the data sources are installed"
# Moved after installing, the prefix must still work: nothing points back at the build.
mv "$work/prefix" "$work/moved"
klim=$work/moved/bin/klim

# A conversion, from a folder that is neither the build nor the source tree.
mkdir "$work/run"
cd "$work/run"
printf '\033[1;33;44mHi\033[0m there\r\n\033[5;31mblink\r\n' >art.ans
unset KLIM
export XDG_CONFIG_HOME=$work/config HOME=$work
if timeout 20 "$klim" art.ans art.bin </dev/null >out 2>&1; then
  expected=$(printf 'H\x1ei\x1e \x07t\x07h\x07e\x07r\x07e\x07' | od -An -tx1)
  [[ $(head -c 16 art.bin | od -An -tx1) == "$expected" ]] || fail "art.bin starts $(head -c 16 art.bin | od -An -tx1)"
  [[ $(dd if=art.bin bs=1 skip=160 count=2 2>/dev/null | od -An -tx1) == " 62 84" ]] ||
    fail "row 2 of art.bin does not start with a blinking red b"
  timeout 20 "$klim" art.bin back.ans </dev/null >out 2>&1 || fail "klim art.bin back.ans: $(cat out)"
  timeout 20 "$klim" back.ans again.bin </dev/null >out 2>&1 || fail "klim back.ans again.bin: $(cat out)"
  timeout 20 "$klim" again.bin again.ans </dev/null >out 2>&1 || fail "klim again.bin again.ans: $(cat out)"
  cmp -s back.ans again.ans || fail "art.bin saved as ANSI, converted again and saved differs"
else
  fail "klim art.ans art.bin: $(cat out)"
fi

# The data lookup: the new program directory holds the installed font sets, patterns, examples.
for file in "$source_root"/data/*.SET "$source_root"/data/*.PAT "$source_root"/data/examples/*; do
  name=${file#"$source_root"/data/}
  cmp -s "$file" "$work/config/klim/$name" || fail "the program directory lacks the shipped $name"
done

"$klim" --version >version || fail "--version exits non-zero"
grep -qx "klim [0-9][0-9.]*" <(head -1 version) || fail "--version says $(head -1 version)"
"$klim" --help >help || fail "--help exits non-zero"
for word in Usage: .ANS .ASC .BIN .PAS .BAS .C .ASM --script --version KLIM HOME KLIM.CFG \
  "$work/moved/share/klim"; do
  grep -qF -- "$word" help || fail "--help does not mention $word"
done
zgrep -q '^\.TH KLIM 1' "$work/moved/share/man/man1/klim.1.gz" || fail "klim.1.gz is not a man page"
zgrep -q '^\.TH KLIM-WINDOW 1' "$work/moved/share/man/man1/klim-window.1.gz" ||
  fail "klim-window.1.gz is not a man page"
grep -qx 'Exec=klim --window %f' "$work/moved/share/applications/klim.desktop" ||
  fail "the desktop entry does not open the window"
for size in 16 32 48 64 128 256; do
  icon=$work/moved/share/icons/hicolor/${size}x$size/apps/klim.png
  [[ $(od -An -tx1 -j16 -N8 "$icon" 2>/dev/null | tr -d ' ') == $(printf '%08x%08x' "$size" "$size") ]] ||
    fail "the ${size}x$size icon is not that size"
done

# The window: klim-window opens it (here it says why it cannot, with no display); klim only starts it.
ldd "$klim" | grep -q libSDL2 && fail "klim loads SDL"
run_window() {
  code=0
  DISPLAY='' WAYLAND_DISPLAY='' timeout 20 "$klim" --window </dev/null >out 2>&1 || code=$?
}
run_window
[[ $code -eq 2 ]] && grep -q "cannot open a window" out && ! grep -q "not installed" out ||
  fail "klim --window with no display: exit $code, $(cat out)"
rm "$work/moved/bin/klim-window"
run_window
[[ $code -eq 2 ]] && grep -q "klim-window is not installed" out ||
  fail "klim --window without klim-window: exit $code, $(cat out)"

# The Debian package.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
  fail "cpack: $(tail -5 "$work/cpack.log")"
deb=$(ls "$work"/package/*.deb 2>/dev/null | head -1)
if [[ -n $deb ]]; then
  dpkg-deb -c "$deb" >contents
  for file in ./usr/bin/klim ./usr/bin/klim-window ./usr/share/klim/BLOCKS.SET ./usr/share/man/man1/klim.1.gz \
    ./usr/share/doc/klim/copyright ./usr/share/applications/klim.desktop \
    ./usr/share/icons/hicolor/256x256/apps/klim.png; do
    grep -q " $file\$" contents || fail "the package lacks $file"
  done
  for field in Maintainer Description Depends; do
    [[ -n $(dpkg-deb -f "$deb" "$field") ]] || fail "the package has no $field"
  done
  dpkg-deb -f "$deb" Depends | grep -q libvterm || fail "the package does not depend on libvterm"
  if command -v lintian >/dev/null; then
    lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
      fail "lintian: $(grep -v 'root privileges' "$work/lintian.log")"
    grep -q '^[EW]: ' "$work/lintian.log" && fail "lintian: $(grep '^[EW]: ' "$work/lintian.log")"
  fi
else
  fail "cpack made no .deb"
fi

[[ $failures -eq 0 ]]
