#!/usr/bin/env bash
# The module of python3-dorvak, unpacked with libdorvak1 into a folder that stands for /:
# imported by Debian's python3, isolated from the environment and the current folder, from
# the package's dist-packages and nowhere else, the library from the package beside it.
# Arguments: the folder.
set -euo pipefail
root=$(realpath "$1")
packages="$root/usr/lib/python3/dist-packages"
library=$(dirname "$(find "$root/usr/lib" -name 'libdorvak.so.1' | head -1)")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
LD_LIBRARY_PATH="$library" PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 -I -c "
import sys
sys.path.insert(0, '$packages')
import dorvak
assert dorvak.__file__.startswith('$packages/'), dorvak.__file__
assert dorvak.rib_key('30004 00001 12345678901') == '73'
assert dorvak.bank('30004').name == 'BNP Paribas'
print('python3-dorvak :', dorvak.__version__, 'importé de', dorvak.__file__)
"
