#!/usr/bin/env bash
# ribkey, the program, on files as Windows programs write them: UTF-8 with and without a
# byte-order mark, UTF-16 LE with its mark, code page 1252, with LF or CRLF line ends; and
# an argument holding a no-break space. The answers are the same bytes on every platform.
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

key=$("$@" "$(printf '30004\xc2\xa000001\xe2\x80\xaf12345678901')")
if [[ $key != 73 ]]; then
    echo "argument avec espaces insécables : « $key »" >&2
    failed=1
fi
exit $failed
