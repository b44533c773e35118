#!/usr/bin/env bash
# ribkey --csv between LibreOffice and LibreOffice: a spreadsheet saved as CSV by LibreOffice
# goes through ribkey in each mode, and LibreOffice opens what ribkey wrote with every cell of
# the original as it opens the original's, and the new column's cells as text: a key "09"
# stays 09. Cells are read back by saving them again as CSV, every text cell in quotes, as
# they are shown.
#   csv_in_libreoffice.sh comptes.fods command-that-runs-ribkey ...
set -euo pipefail
fixture=$(realpath "$1")
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export HOME=$work # a profile of LibreOffice's own, made afresh

cp "$fixture" comptes.fods
soffice --headless --convert-to 'csv:Text - txt - csv (StarCalc):59,34,76,1' comptes.fods \
    >/dev/null 2>&1

expected_errors='ribkey : ligne 5 : N° de compte, position 11 : caractère « / » non permis'
error='"erreur : N° de compte, position 11 : caractère « / » non permis"'
# Martin's key, 60, is not his account's: no IBAN is built over it, and it is to verify.
key_error="la clé RIB 60 ne correspond pas au compte : pas d'IBAN sans la bonne clé"
key_disagrees="la clé RIB ne correspond pas au compte : l'erreur peut être dans le compte comme dans la clé"
# and his key, computed, is not written as if it were the correction.
keys_disagree="à vérifier : clé 60 dans le fichier, 06 pour le compte : le compte ou la clé est faux"
failed=0
run() { # output, expected column, ribkey's arguments
    local output=$1 column=$2 status=0 errors=$expected_errors
    shift 2
    case $output in
    cles.csv)
        errors="ribkey : ligne 4 : $keys_disagree"$'\n'$expected_errors
        errors+=$'\n''ribkey : bilan : 3 clés écrites, 1 à vérifier, 1 en erreur'
        ;;
    ibans.csv)
        errors="ribkey : ligne 4 : $key_error"$'\n'$expected_errors
        errors+=$'\n''ribkey : bilan : 3 IBAN écrits, 2 en erreur'
        ;;
    verifications.csv)
        errors="ribkey : colonnes vérifiées : « Code banque », « Code guichet », « N° de compte », « Clé »"
        errors+=$'\n'"ribkey : ligne 4 : à vérifier : $key_disagrees"$'\n'$expected_errors
        errors+=$'\n''ribkey : bilan : 3 justes, 1 à vérifier, 1 en erreur'
        ;;
    esac
    "$@" <comptes.csv >"$output" 2>"$output.err" || status=$?
    if [[ $status -ne 1 || "$(tr -d '\r' <"$output.err")" != "$errors" ]]; then
        echo "$output : état $status, erreurs « $(cat "$output.err") »" >&2
        failed=1
    fi
    printf '%s\n' "$column" >"$output.column"
}
run cles.csv '"Clé RIB"
"09"
"06"
"'"$keys_disagree"'"
'"$error"'
"73"' "$@" --csv
run ibans.csv '"IBAN"
"FR76 3000 4000 0100 0000 0001 009"
"FR14 2004 1010 0505 0001 3M02 606"
"erreur : '"$key_error"'"
'"$error"'
"FR76 3000 4000 0112 3456 7890 173"' "$@" --csv --iban
run verifications.csv '"Vérification"
"juste"
"juste"
"à vérifier : '"$key_disagrees"'"
'"$error"'
"juste"' "$@" --csv --check

# Opened as a user opens a CSV file of ';' in UTF-8, then saved as shown.
mkdir cells
soffice --headless --infilter=CSV:59,34,76,1 \
    --convert-to 'csv:Text - txt - csv (StarCalc):59,34,76,1,,0,true,,true' --outdir cells \
    comptes.csv cles.csv ibans.csv verifications.csv >/dev/null 2>&1
tr -d '\r' <cells/comptes.csv >original-cells
for output in cles.csv ibans.csv verifications.csv; do
    paste -d ';' original-cells "$output.column" >expected-cells
    if ! tr -d '\r' <"cells/$output" | cmp -s - expected-cells; then
        echo "$output, ouvert dans LibreOffice :" >&2
        tr -d '\r' <"cells/$output" | diff expected-cells - >&2 || true
        failed=1
    fi
done
# Opened as a double-click opens it, LibreOffice's import leaves formulas unevaluated: the key
# shows as its formula, ="09", until "Évaluer les formules" is ticked, as the README says.
mkdir clicked
soffice --headless --infilter=CSV:59,34,76,1,,0,false,true,false,false,false,-1,false \
    --convert-to 'csv:Text - txt - csv (StarCalc):59,34,76,1,,0,true,,true' --outdir clicked \
    cles.csv >/dev/null 2>&1
if ! tr -d '\r' <clicked/cles.csv | grep -q '"Dupont; Jean".*;"=""09"""$'; then
    echo "cles.csv, ouvert sans évaluer les formules : $(cat clicked/cles.csv)" >&2
    failed=1
fi
# The codes themselves are text in the spreadsheet; the check above holds them as LibreOffice
# opens any CSV, so that it must see something there.
if ! grep -q '^"Roux";30004;1;12345678901;73;100$' original-cells; then
    echo "LibreOffice n'a pas lu le fichier d'origine comme prévu : $(cat original-cells)" >&2
    failed=1
fi
exit $failed
