#!/usr/bin/env bash
# The installed library as its users find it: `cmake --install` of the library's packages'
# parts into a temporary prefix (or a prefix where its packages were unpacked), then the
# example built by a project of its own through find_package (shared and static) and by the
# C compiler through pkg-config, and run.
# Arguments: the build folder or the prefix, the example, the consumer project.
set -euo pipefail
where="$1" example=$(realpath "$2") consumer=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [[ -f "$where/CMakeCache.txt" ]]; then
    prefix="$work/prefix"
    for component in library development; do
        cmake --install "$where" --prefix "$prefix" --component "$component" >/dev/null
    done
else
    prefix=$(realpath "$where")
fi

arguments=("FR76 3000 4000 0112 3456 7890 174" BNPAFRPP "30004 00001 12345678901" "3000"
    "DE89 3704 0044 0532 0130 00" "DE:37040044 0532013000" "FR76 3000 2000 0112 3456 7890 157")
expected="FR76 3000 4000 0112 3456 7890 174 : à vérifier : le compte ne s'accorde ni avec sa clé RIB ni avec les chiffres de contrôle de l'IBAN (both_checks)
BNPAFRPP : juste
30004 00001 12345678901 : clé 73, IBAN FR7630004000011234567890173
3000 : erreur : 4 lettres ou chiffres au lieu de 23 (RIB) (length)
DE89 3704 0044 0532 0130 00 : juste (banque 37040044, compte 0532013000)
DE:37040044 0532013000 : IBAN DE89370400440532013000 (Allemagne)
FR76 3000 2000 0112 3456 7890 157 : juste (banque 30002, compte 12345678901) : Crédit lyonnais, CRLYFRPP"

# Runs an example; its answers must be the expected ones, and its status 1 (two are wrong).
run() {
    local name="$1" status=0 output
    shift
    output=$("$@" "${arguments[@]}") || status=$?
    if [[ "$output" != "$expected" || $status -ne 1 ]]; then
        printf '%s : statut %s, sortie :\n%s\n' "$name" "$status" "$output" >&2
        exit 1
    fi
}

libdir=$(dirname "$(find "$prefix" -name 'libdorvak.so.1')")

# find_package(Dorvak 1.1), the shared library then the static one.
cmake -S "$consumer" -B "$work/consumer" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
    -DDORVAK_EXAMPLE="$example" >/dev/null
cmake --build "$work/consumer" >/dev/null
run "find_package, Dorvak::dorvak" "$work/consumer/example_shared"
if readelf -d "$work/consumer/example_static" | grep -q 'libdorvak'; then
    echo "Dorvak::dorvak_static : le programme dépend de libdorvak.so" >&2
    exit 1
fi
run "find_package, Dorvak::dorvak_static" "$work/consumer/example_static"

# cc example.c $(pkg-config --cflags --libs dorvak), as the README says.
export PKG_CONFIG_PATH="$libdir/pkgconfig"
# shellcheck disable=SC2046 # pkg-config's flags are words
cc -std=c99 -Wall -Wextra -pedantic -Werror "$example" $(pkg-config --cflags --libs dorvak) \
    -o "$work/example"
run "pkg-config" env LD_LIBRARY_PATH="$libdir" "$work/example"
# shellcheck disable=SC2046
cc "$example" $(pkg-config --cflags dorvak) "$libdir/libdorvak.a" \
    $(pkg-config --static --libs-only-l dorvak | sed 's/-ldorvak//') -o "$work/example_static"
run "pkg-config --static" "$work/example_static"
echo "libdorvak trouvée et appelée par find_package et pkg-config"
