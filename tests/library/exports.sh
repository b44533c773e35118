#!/usr/bin/env bash
# What the shared library exports: the C interface alone (nm -D), and its ABI the kept one
# (abidiff against the dump in library/abi, which a change of a function or of a type's layout
# fails until the dump is made again, knowingly, with the soname it calls for).
# Arguments: the library, the kept ABI, the public headers' folder.
set -euo pipefail
library="$1" kept="$2" headers="$3"

others=$(nm -D --defined-only "$library" | awk '{print $3}' | grep -v -E '^(dorvak_[a-z_]+@@DORVAK_[0-9.]+|DORVAK_[0-9.]+)$' || true)
if [[ -n "$others" ]]; then
    printf 'exporté par %s hors de l'\''interface C :\n%s\n' "$library" "$others" >&2
    exit 1
fi
abidiff --headers-dir2 "$headers" "$kept" "$library"
echo "interface de $library : exports et ABI conformes"
