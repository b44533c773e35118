"""What dorvak.h gives beyond one identifier's check: its parts, a row, the countries, the
bank behind a code, a DataFrame's rows."""

import pandas
import pytest

import dorvak
from dorvak import InvalidAccount, Kind, NationalCheck, Reason, Verdict


@pytest.mark.parametrize(
    ("text", "expected"),
    [
        ("30004 00001 12345678901 73",
         ("FR", "76", "30004", "00001", "12345678901", "73", "FR7630004000011234567890173")),
        ("IBAN ES91 2100 0418 4502 0005 1332",
         ("ES", "91", "2100", "0418", "0200051332", "45", "ES9121000418450200051332")),
        ("IT60X0542811101000000123456",
         ("IT", "60", "05428", "11101", "000000123456", "X", "IT60X0542811101000000123456")),
        ("DE89370400440532013000",
         ("DE", "89", "37040044", "", "0532013000", "", "DE89370400440532013000")),
    ],
)
def test_parts(text, expected):
    assert tuple(dorvak.parts(text)) == expected
    assert dorvak.parts(text).bank == expected[2]


@pytest.mark.parametrize(
    ("text", "message"),
    [("FR7730004000011234567890173", "à corriger : FR76 3000 4000 0112 3456 7890 173"),
     ("BNPAFRPP", "c'est un BIC, qui ne se décompose pas : un RIB ou un IBAN"),
     ("3000", "4 lettres ou chiffres au lieu de 23 (RIB)")],
)
def test_no_parts_but_a_right_account(text, message):
    with pytest.raises(InvalidAccount, match=message.replace("(", r"\(").replace(")", r"\)")):
        dorvak.parts(text)


def test_a_row_as_ribkey_answers_it():
    right = dorvak.check_row(rib_parts=("30004", "00001", "12345678901", "73"),
                             iban="FR76 3000 4000 0112 3456 7890 173", bic="BNPAFRPPXXX")
    assert right.verdict == Verdict.VALID and right.normal == "FR7630004000011234567890173"
    other_bank = dorvak.check_row(rib="30004000011234567890173", bic="CRLYFRPP", lang="en")
    assert other_bank.verdict == Verdict.DOUBTFUL and other_bank.reason == Reason.OTHER_BANK
    assert other_bank.message == ("to verify: BIC CRLYFRPP belongs to Crédit lyonnais, bank code "
                                  "30004 to BNP Paribas")
    two = dorvak.check_row(rib="20041010050500013M02606", iban="FR7630004000011234567890173")
    assert two.reason == Reason.NOT_SAME_ACCOUNT
    assert dorvak.check_row().reason == Reason.EMPTY
    with pytest.raises(TypeError):
        dorvak.check_row(iban=27)  # type: ignore[arg-type]
    with pytest.raises(ValueError):
        dorvak.check_row(rib_parts=("30004", "00001"))  # type: ignore[arg-type]


def test_the_countries():
    countries = dorvak.countries()
    assert len(countries) >= 118
    assert [c.code for c in countries] == sorted(c.code for c in countries)
    by_code = {c.code: c for c in countries}
    france = by_code["FR"]
    assert (france.name_fr, france.name_en, france.iban_length, france.sepa, france.registry) == (
        "France", "France", 27, True, True)
    assert france.national_check is NationalCheck.RIB_KEY
    assert by_code["SN"].registry is False and by_code["NC"].sepa is False
    assert by_code["IT"].national_check is NationalCheck.ITALIAN
    for country in countries:
        assert dorvak.check(country.example).verdict == Verdict.VALID
        assert len(country.example) == country.iban_length


@pytest.mark.parametrize(
    ("text", "bank"),
    [("30004", ("FR", "30004", "BNP Paribas", ("BNPAFRPP",), False)),
     ("30002 00001 12345678901 57", ("FR", "30002", "Crédit lyonnais", ("CRLYFRPP",), False)),
     ("MC5830004000011234567890173", ("MC", "30004", "BNP PARIBAS", ("BNPAMCM1",), False)),
     ("FR7730004000011234567890173", ("FR", "30004", "BNP Paribas", ("BNPAFRPP",), False)),
     ("30076", ("FR", "30076", "CREDIT DU NORD", ("NORDFRPP",), True)),
     ("99999", None),
     ("DE89370400440532013000", None)],
)
def test_the_bank_behind_a_code(text, bank):
    assert dorvak.bank(text) == (dorvak.Bank(*bank) if bank else None)


def test_no_bank_but_for_a_code_or_an_account():
    for text, message in [("BNPAFRPP", "c'est un BIC"), ("3000", "4 lettres"),
                          ("30004 00001 12345678901 74", "à vérifier")]:
        with pytest.raises(InvalidAccount, match=message):
            dorvak.bank(text)
    assert dorvak.BANK_LIST_DATE[:3] == "202" and len(dorvak.BANK_LIST_DATE) == 7


def test_a_frame_checked_as_ribkey_checks_a_list():
    frame = pandas.DataFrame({
        "Nom": ["A", "B", "C", "D", "E"],
        "Code banque": [30004, 30004, "30004", None, 30002],
        "Code guichet": ["00001", 1, "00001", None, "00001"],
        "N° de compte": ["12345678901"] * 3 + [None, "12345678901"],
        "Clé RIB": ["73", "73", "74", None, 57.0],
        "BIC": ["BNPAFRPP", "BNPAFRPP", None, None, "BNPAFRPP"],
    })
    checked = dorvak.check_frame(frame)
    assert list(checked.columns) == list(frame.columns) + ["Vérification"]
    assert list(frame.columns)[-1] == "BIC"  # the frame itself unchanged
    assert checked["Vérification"].tolist() == [
        "juste",
        "erreur : Code guichet : 1 caractère au lieu de 5 (des zéros en tête perdus par le "
        "tableur ?)",
        "à vérifier : RIB : la clé RIB ne correspond pas au compte : l'erreur peut être dans le "
        "compte comme dans la clé",
        "",
        "à vérifier : le BIC BNPAFRPP est celui de BNP Paribas, le code banque 30002 celui du "
        "Crédit lyonnais",
    ]
    ibans = pandas.DataFrame({"compte": ["FR7730004000011234567890173"]})
    assert dorvak.check_frame(ibans, iban="compte", column="v", lang="en")["v"].tolist() == [
        "to correct: IBAN: FR76 3000 4000 0112 3456 7890 173"]
    with pytest.raises(ValueError, match="colonnes introuvables"):
        dorvak.check_frame(pandas.DataFrame({"Nom": ["A"]}))
    with pytest.raises(KeyError):
        dorvak.check_frame(ibans, iban="IBAN")
