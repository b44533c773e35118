#!/usr/bin/env bash
# One build after an edit of the form description rebuilds the resource that the window is
# made from: a copy of the sources is built, its form's button caption changed, and one build
# must put the new caption into the resource's object file, which every program links.
set -euo pipefail
source="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/src"
tar -C "$source" --exclude=./build --exclude=./.git -cf - . | tar -C "$work/src" -xf -

cmake -S "$work/src" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DDORVAK_BUILD_TESTS=OFF >/dev/null
object=src/CMakeFiles/dorvak_form_resources.dir/FormResources.cpp.o
ninja -C "$work/build" "$object" >/dev/null
grep -q -a "Clé RIB =&gt;" "$work/build/$object"

sed -i "s/Clé RIB =\&gt;/Clé RIB ==\&gt;/" "$work/src/res/Frm_Principal.ui"
ninja -C "$work/build" "$object" >/dev/null
if ! grep -q -a "Clé RIB ==&gt;" "$work/build/$object"; then
    echo "one build after the form's edit left the window with its old caption" >&2
    exit 1
fi
