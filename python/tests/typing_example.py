"""Dorvak as a typed program uses it: mypy --strict passes it with the package's types."""

import dorvak
from dorvak import Bank, Country, InvalidAccount, Parts, Result, Verdict


def first_wrong(texts: list[str]) -> str | None:
    results: list[Result] = dorvak.check_many(texts, lang="en")
    for text, result in zip(texts, results):
        if result.verdict != Verdict.VALID:
            position: int = result.position
            return f"{text}: {result.message} ({position})"
    return None


def key_or_error(account: str) -> str:
    try:
        return dorvak.rib_key(account)
    except InvalidAccount as error:
        return str(error.result.message)


parts: Parts = dorvak.parts("30004 00001 12345678901 73")
bank: Bank | None = dorvak.bank(parts.bank)
france: Country = next(c for c in dorvak.countries() if c.code == "FR")
row: Result = dorvak.check_row(rib="30004000011234567890173", bic="BNPAFRPP")
iban: str = dorvak.iban_from_rib("300040000112345678901", country=france.code)
print(first_wrong([iban, "x"]), key_or_error("3000"), bank.name if bank else "", row.verdict)
