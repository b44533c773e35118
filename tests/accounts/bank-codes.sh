#!/usr/bin/env bash
# scripts/bank-codes on a small REGAFI export and GLEIF mapping: holding companies left out,
# Monaco's institutions in their own list, BICs of the list's country only (the head office
# first, XXX dropped), a code REGAFI no longer has kept as delisted, an export too small refused.
# Arguments: Python, the script.
set -euo pipefail
python="$1" script="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

cat > "$dir/regafi.json" <<'JSON'
[
 {"denomination": "Banque  Exemple", "categorie": ["Banque"], "pays": "FRANCE",
  "lei": "LEI0000000000000000A", "cib": "[{\"code\": \"30004\"}, {\"code\": \"41329\"}]"},
 {"denomination": "Holding Exemple", "categorie": ["Compagnie financière holding"],
  "pays": "FRANCE", "lei": "LEI0000000000000000B", "cib": "[{\"code\": \"09869\"}]"},
 {"denomination": "Banque de Monaco", "categorie": ["Banque"], "pays": "MONACO",
  "lei": "LEI0000000000000000C", "cib": "[{\"code\": \"17569\"}]"},
 {"denomination": "Sans BIC", "categorie": null, "pays": "FRANCE", "lei": null,
  "cib": "[{\"code\": \"00006\"}]"}
]
JSON
cat > "$dir/gleif.csv" <<'CSV'
LEI,BIC
LEI0000000000000000A,EXMPFRPPPAR
LEI0000000000000000A,EXMPFRPPXXX
LEI0000000000000000A,EXMPDEFF
LEI0000000000000000A,EXMPMCM1
LEI0000000000000000C,EXMPMCMX
CSV
printf '# An earlier list.\n#\n# date: 2025-01\n10268\tCOURFR2T\tBANQUE COURTOIS\n00006\tCDCGFRPP\tAncien nom\n' > "$dir/FR.tsv"

"$python" "$script" --regafi "$dir/regafi.json" --gleif "$dir/gleif.csv" --date 2026-11 \
    --minimum 3 --out "$dir" > /dev/null
expected_fr=$'# An earlier list.\n#\n# date: 2026-11\n00006\tCDCGFRPP\tSans BIC\n10268\tCOURFR2T\tBANQUE COURTOIS\tdelisted\n30004\tEXMPFRPP EXMPFRPPPAR\tBanque Exemple\n41329\tEXMPFRPP EXMPFRPPPAR\tBanque Exemple'
[[ "$(cat "$dir/FR.tsv")" == "$expected_fr" ]] || { echo "FR.tsv :"; cat "$dir/FR.tsv"; exit 1; }
grep -qx $'17569\tEXMPMCMX\tBanque de Monaco' "$dir/MC.tsv" || { cat "$dir/MC.tsv"; exit 1; }
grep -q '^# date: 2026-11$' "$dir/MC.tsv"

# An export that lost its codes, and a wrong date: refused, the lists untouched.
cp "$dir/FR.tsv" "$dir/before"
if "$python" "$script" --regafi "$dir/regafi.json" --gleif "$dir/gleif.csv" --date 2026-11 \
    --out "$dir" 2> "$dir/err"; then
    echo "un export de 3 codes accepté"; exit 1
fi
grep -q "codes banque français seulement" "$dir/err"
if "$python" "$script" --regafi "$dir/regafi.json" --gleif "$dir/gleif.csv" --date 2026-13 \
    --minimum 3 --out "$dir" 2> "$dir/err"; then
    echo "une date 2026-13 acceptée"; exit 1
fi
cmp "$dir/FR.tsv" "$dir/before"
echo "bank-codes : listes refaites comme attendu"
