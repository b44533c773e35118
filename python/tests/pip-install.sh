#!/usr/bin/env bash
# `pip install ./python` as the README gives it, offline, with Debian's build tools
# (--no-build-isolation), against the library installed by `cmake --install` into a prefix of
# its own and found by pkg-config; then the module imported by a python3 started elsewhere,
# from where pip put it and nowhere else, and asked for a key.
# Arguments: the build folder, Debian's python3, the module's source folder.
set -euo pipefail
build="$1" python="$2" source="$3"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for component in library development; do
    cmake --install "$build" --prefix "$work/prefix" --component "$component" >/dev/null
done
pc=$(find "$work/prefix" -name dorvak.pc)
# A copy: pip builds in the folder it is given.
cp -r "$source" "$work/source"
rm -rf "$work/source/build" "$work/source"/*.egg-info
PKG_CONFIG_PATH=$(dirname "$pc") PIP_ROOT_USER_ACTION=ignore "$python" -m pip install \
    --no-build-isolation --no-deps --no-index --quiet --target "$work/site" "$work/source"

cd "$work"
PYTHONDONTWRITEBYTECODE=1 "$python" -I -c "
import sys
sys.path.insert(0, '$work/site')
import dorvak
assert dorvak.__file__.startswith('$work/site/'), dorvak.__file__
assert dorvak.rib_key('30004 00001 12345678901') == '73'
assert dorvak.check('FR7730004000011234567890173').correction == 'FR7630004000011234567890173'
print('pip install ./python :', dorvak.__version__, 'importé de', dorvak.__file__)
"
