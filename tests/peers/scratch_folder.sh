# Sourced by the command-line tests: they run in a scratch folder of their own, which is also
# klim's home, removed at the end; fail counts a failure and names it.
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
export KLIM=$dir
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
