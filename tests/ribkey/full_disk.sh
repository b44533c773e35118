#!/usr/bin/env bash
# ribkey writing to a full disk and to a read-only one: status 3, the reason in French, the
# file that bore the output's name exactly as it was, and nothing left beside it. The disks
# are small tmpfs mounted in a mount namespace of the test's own (as root, or as a user
# mapped to root in a user namespace); without one, the test is skipped (77).
#   full_disk.sh ribkey make_test_workbook
set -euo pipefail
if [[ -z "${RIBKEY_FULL_DISK_INSIDE:-}" ]]; then
    export RIBKEY_FULL_DISK_INSIDE=1
    if [[ $(id -u) -eq 0 ]] && unshare --mount true 2>/dev/null; then
        exec unshare --mount bash "$0" "$@"
    elif unshare --map-root-user --mount true 2>/dev/null; then
        exec unshare --map-root-user --mount bash "$0" "$@"
    fi
    echo "pas d'espace de noms de montage : test sauté"
    exit 77
fi
ribkey=$(realpath "$1")
maker=$(realpath "$2")
work=$(mktemp -d)
trap 'umount "$work/disque" 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
mkdir disque
mount -t tmpfs -o size=256k tmpfs disque

failed=0
fail() {
    echo "$*" >&2
    failed=1
}

# A list whose output is larger than the disk, and a workbook.
{
    echo "Code banque;Code guichet;Compte"
    for ((i = 0; i < 12000; ++i)); do echo "30004;00001;12345678901"; done
} >liste.csv
"$maker" comptes.xlsx

# `expect` runs ribkey writing `target` on the disk, which holds the day before's file.
expect() { # what the run should say, the target's name, ribkey's arguments
    local reason=$1 target=disque/$2 status=0
    shift 2
    "$ribkey" "$@" -o "$target" >out.txt 2>err.txt || status=$?
    if [[ $status -ne 3 ]] || ! grep -qF "$reason" err.txt; then
        fail "$*: état $status, « $(cat err.txt) » au lieu de « $reason »"
    fi
    if [[ "$(cat "$target")" != "le fichier d'hier" ]]; then
        fail "$*: $target n'est plus celui d'hier"
    fi
    local leftovers
    leftovers=$(ls -A disque | grep -v -e '^remplissage$' -e '^verifie\.csv$' -e '^verifie\.xlsx$' || true)
    [[ -z "$leftovers" ]] || fail "$*: restes sur le disque : $leftovers"
}

echo "le fichier d'hier" >disque/verifie.csv
echo "le fichier d'hier" >disque/verifie.xlsx
expect "écriture impossible : plus de place sur le disque" verifie.csv --csv liste.csv

# The workbook on a disk filled up to a little less than each step needs: the copy of the
# workbook, its sheet, the archive libzip writes. Each fails whole, with the reason.
size=$(stat -c %s comptes.xlsx)
failures=0
for spare in 0 4096 8192 12288 16384 20480 24576; do
    rm -f disque/remplissage
    free=$(($(stat -f -c '%a * %S' disque)))
    if ((free > spare + 4096)); then
        head -c $((free - spare - 4096)) /dev/zero >disque/remplissage 2>/dev/null || true
    fi
    status=0
    "$ribkey" --csv comptes.xlsx -o disque/verifie.xlsx >out.txt 2>err.txt || status=$?
    if [[ $status -eq 3 ]]; then
        failures=$((failures + 1))
        grep -qF "plus de place sur le disque" err.txt ||
            fail "classeur, $spare octets libres : « $(cat err.txt) »"
        [[ "$(cat disque/verifie.xlsx)" == "le fichier d'hier" ]] ||
            fail "classeur, $spare octets libres : verifie.xlsx n'est plus celui d'hier"
    elif [[ $status -eq 1 ]]; then
        (($(stat -c %s disque/verifie.xlsx) > size)) ||
            fail "classeur, $spare octets libres : état 1 sans classeur écrit"
        echo "le fichier d'hier" >disque/verifie.xlsx 2>/dev/null || true
    else
        fail "classeur, $spare octets libres : état $status, « $(cat err.txt) »"
    fi
    leftovers=$(ls -A disque | grep -v -e '^remplissage$' -e '^verifie\.csv$' -e '^verifie\.xlsx$' || true)
    [[ -z "$leftovers" ]] || fail "classeur, $spare octets libres : restes : $leftovers"
done
((failures > 0)) || fail "le classeur n'a jamais manqué de place"
rm -f disque/remplissage

# A read-only disk.
echo "le fichier d'hier" >disque/verifie.xlsx
mount -o remount,ro disque
expect "système de fichiers en lecture seule" verifie.csv --csv liste.csv
expect "système de fichiers en lecture seule" verifie.xlsx --csv comptes.xlsx

exit $failed
