#!/usr/bin/env bash
# The source directories form layers, and a file may include only from its own layer or the
# layers below it: front ends, then the key tables, then the tools, then the editor's state and
# services, then the screen services, then the platform. Fails on the first upward include.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A layer=([platform]=0 [ui]=1 [editor]=2 [draw]=3 [blocks]=3 [output]=3 [commands]=4
                  [frontend]=5)
failed=0
for dir in "${!layer[@]}"; do
    for file in "$dir"/*.h "$dir"/*.cpp; do
        [[ -e $file ]] || continue
        while IFS= read -r included; do
            target=${included%%/*}
            [[ -n ${layer[$target]+set} ]] || continue
            if ((layer[$target] > layer[$dir])); then
                echo "$file includes $included: $target/ is above $dir/" >&2
                failed=1
            fi
        done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
    done
done
exit $failed
