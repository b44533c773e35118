#!/usr/bin/env bash
# ribkey --csv on workbooks, opened in LibreOffice: two saved by LibreOffice (.xlsx and .ods)
# from the list kept as comptes.fods, one written as Excel writes them (shared strings, styles, a formula,
# a second sheet). LibreOffice reads ribkey's workbook with every original cell as in the one
# it was made from, the second sheet and the formula untouched, and the new column's cells as
# text: a key "06" stays 06. Cells are read back by saving every sheet as CSV, every text
# cell in quotes and formulas as formulas.
#   workbooks_in_libreoffice.sh comptes.fods make_test_workbook command-that-runs-ribkey ...
set -euo pipefail
fixture=$(realpath "$1")
maker=$(realpath "$2")
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export HOME=$work # a profile of LibreOffice's own, made afresh

cp "$fixture" comptes.fods
soffice --headless --convert-to xlsx comptes.fods >/dev/null 2>&1
soffice --headless --convert-to ods comptes.fods >/dev/null 2>&1
mv comptes.ods libre.ods
"$maker" excel.xlsx

failed=0
run() { # workbook, the new column as LibreOffice shows it, ribkey's arguments
    local book=${1%.*} format=${1##*.} column=$2 status=0
    shift 2
    "$@" --csv "$book.$format" -o "$book-cles.$format" 2>"$book.err" || status=$?
    if [[ $status -ne 1 || ! -s "$book-cles.$format" ]]; then
        echo "$book.$format : état $status, erreurs « $(cat "$book.err") »" >&2
        failed=1
    fi
    printf '%s\n' "$column" >"$book.column"
}
# Martin's key in the list, 60, and Roux's, 07, are not their accounts': their keys are not
# written as if they were the corrections.
libre_column='"Clé RIB"
"09"
"06"
"à vérifier : clé 60 dans le fichier, 06 pour le compte : le compte ou la clé est faux"
"erreur : N° de compte, position 11 : caractère « / » non permis"
"73"'
run comptes.xlsx "$libre_column" "$@"
run libre.ods "$libre_column" "$@"
run excel.xlsx '"Clé RIB"
"73"
"erreur : Code guichet : 1 caractère au lieu de 5 (des zéros en tête perdus par le tableur ?)"

"à vérifier : clé 07 dans le fichier, 06 pour le compte : le compte ou la clé est faux"' "$@"

soffice --headless \
    --convert-to 'csv:Text - txt - csv (StarCalc):59,34,76,1,,0,true,true,false,true,false,-1' \
    --outdir cells comptes.xlsx comptes-cles.xlsx libre.ods libre-cles.ods excel.xlsx \
    excel-cles.xlsx >/dev/null 2>&1
for book in comptes libre excel; do
    tr -d '\r' <"cells/$book-Comptes.csv" | paste -d ';' - "$book.column" >expected
    if ! tr -d '\r' <"cells/$book-cles-Comptes.csv" | cmp -s - expected; then
        echo "$book-cles.xlsx, ouvert dans LibreOffice :" >&2
        tr -d '\r' <"cells/$book-cles-Comptes.csv" | diff expected - >&2 || true
        failed=1
    fi
done
if ! cmp -s cells/excel-Notes.csv cells/excel-cles-Notes.csv ||
    ! grep -q '"Liste tenue par la comptabilité"' cells/excel-cles-Notes.csv; then
    echo "la seconde feuille a changé : $(cat cells/excel-cles-Notes.csv)" >&2
    failed=1
fi
if ! grep -q '"Dupont";"30004";"00001";"12345678901";"73";1234.5;"=F2\*2";"73"' \
    cells/excel-cles-Comptes.csv; then
    echo "la formule ou les codes ont changé : $(cat cells/excel-cles-Comptes.csv)" >&2
    failed=1
fi
exit $failed
