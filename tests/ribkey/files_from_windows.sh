#!/usr/bin/env bash
# ribkey, the program, on files as Windows programs write them: UTF-8 with and without a
# byte-order mark, UTF-16 LE with its mark, code page 1252, with LF or CRLF line ends; Excel's
# CSV files; and an argument holding a no-break space. The answers are the same bytes on every platform.
#   files_from_windows.sh command-that-runs-ribkey ...
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

printf '30004 00001 12345678901\n20041\xc2\xa001005\xc2\xa00500013m026\n\n1234\xc3\xa9000001234567890A\n' >utf8
sed 's/$/\r/' utf8 >utf8-crlf
{ printf '\xef\xbb\xbf'; cat utf8-crlf; } >utf8-bom-crlf
{ printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE utf8-crlf; } >utf16-crlf
iconv -f UTF-8 -t CP1252 utf8-crlf >cp1252-crlf
iconv -f UTF-8 -t CP1252 utf8 >cp1252

printf '73\n06\n\n\n' >expected-lf
printf '73\r\n06\r\n\r\n\r\n' >expected-crlf
printf 'ribkey : ligne 4, position 5 : caract\xc3\xa8re \xc2\xab \xc3\xa9 \xc2\xbb non permis\n' \
    >expected-err

failed=0
for input in utf8 utf8-crlf utf8-bom-crlf utf16-crlf cp1252-crlf cp1252; do
    status=0
    "$@" <"$input" >out 2>err || status=$?
    expected=expected-lf
    [[ $input == *crlf ]] && expected=expected-crlf
    if ! cmp -s out "$expected" || ! cmp -s err expected-err || [[ $status -ne 1 ]]; then
        echo "$input : sortie $(od -An -c out | tr -s ' ' | head -c 200), erreurs « $(cat err) », état $status" >&2
        failed=1
    fi
done

# Excel's two CSV forms, "CSV (séparateur: point-virgule)" in code page 1252 and "CSV UTF-8"
# with its mark, both CRLF: the file comes back in its own encoding, with the checks' column.
printf 'Nom;Code banque;Code guichet;N\xc2\xb0 de compte;Cl\xc3\xa9\r\nAndr\xc3\xa9;30004;00001;12345678901;73\r\nZo\xc3\xa9;20041;01005;0500013M026;07\r\n' >sheet-utf8
printf 'Nom;Code banque;Code guichet;N\xc2\xb0 de compte;Cl\xc3\xa9;V\xc3\xa9rification\r\nAndr\xc3\xa9;30004;00001;12345678901;73;juste\r\nZo\xc3\xa9;20041;01005;0500013M026;07;\xc3\xa0 v\xc3\xa9rifier : la cl\xc3\xa9 RIB ne correspond pas au compte : l'\''erreur peut \xc3\xaatre dans le compte comme dans la cl\xc3\xa9\r\n' >checked-utf8
iconv -f UTF-8 -t CP1252 sheet-utf8 >excel-1252.csv
iconv -f UTF-8 -t CP1252 checked-utf8 >expected-1252.csv
{ printf '\xef\xbb\xbf'; cat sheet-utf8; } >excel-utf8.csv
{ printf '\xef\xbb\xbf'; cat checked-utf8; } >expected-utf8.csv
printf 'ribkey : colonnes v\xc3\xa9rifi\xc3\xa9es : \xc2\xab Code banque \xc2\xbb, \xc2\xab Code guichet \xc2\xbb, \xc2\xab N\xc2\xb0 de compte \xc2\xbb, \xc2\xab Cl\xc3\xa9 \xc2\xbb\nribkey : ligne 3 : \xc3\xa0 v\xc3\xa9rifier : la cl\xc3\xa9 RIB ne correspond pas au compte : l'\''erreur peut \xc3\xaatre dans le compte comme dans la cl\xc3\xa9\nribkey : bilan : 1 juste, 1 \xc3\xa0 v\xc3\xa9rifier\n' \
    >expected-check-err
for form in 1252 utf8; do
    status=0
    "$@" --csv --check <"excel-$form.csv" >out 2>err || status=$?
    if ! cmp -s out "expected-$form.csv" || ! cmp -s err expected-check-err || [[ $status -ne 1 ]]; then
        echo "excel-$form.csv : sortie $(od -An -c out | tr -s ' ' | head -c 300), erreurs « $(cat err) », état $status" >&2
        failed=1
    fi
done

key=$("$@" "$(printf '30004\xc2\xa000001\xe2\x80\xaf12345678901')")
if [[ $key != 73 ]]; then
    echo "argument avec espaces insécables : « $key »" >&2
    failed=1
fi
exit $failed
