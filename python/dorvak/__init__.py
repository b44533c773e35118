"""Dorvak for Python: French RIBs, IBANs of every country and BICs checked and completed by
libdorvak, with its answers and messages, ribkey's byte for byte.

    >>> import dorvak
    >>> dorvak.rib_key("30004 00001 12345678901")
    '73'
    >>> dorvak.check("DE89 3704 0044 0532 0130 00").verdict
    <Verdict.VALID: 0>
"""

from __future__ import annotations

import enum
from typing import Any, Hashable, Iterable, Literal, NamedTuple, Optional

from . import _dorvak

__all__ = [
    "Verdict",
    "Kind",
    "Reason",
    "Result",
    "InvalidAccount",
    "check",
    "check_many",
    "rib_key",
    "iban_from_rib",
    "Parts",
    "parts",
    "check_row",
    "NationalCheck",
    "Country",
    "countries",
    "Bank",
    "bank",
    "BANK_LIST_DATE",
    "check_frame",
    "__version__",
]

__version__: str = _dorvak.version()

Language = Literal["fr", "en"]


class Verdict(enum.IntEnum):
    """What an identifier turned out to be (dorvak_verdict)."""

    VALID = 0  #: right
    CORRECTABLE = 1  #: one check vouches for the account, the other is wrong: see correction
    DOUBTFUL = 2  #: nothing vouches for the account: to verify with its holder
    INVALID = 3  #: not an identifier: message says what, position where


class Kind(enum.IntEnum):
    """What the text was taken for (dorvak_kind)."""

    UNKNOWN = 0
    RIB = 1
    IBAN = 2
    BIC = 3


class Reason(enum.IntEnum):
    """Why a verdict is not VALID (dorvak_reason); values kept from version to version."""

    NONE = 0
    EMPTY = 1
    CHARACTER = 2
    LENGTH = 3
    NOT_IDENTIFIER = 4
    UNKNOWN_COUNTRY = 5
    FORMAT = 6
    IBAN_CHECK_DIGITS = 7
    NATIONAL_CHECK = 8
    RIB_KEY = 9
    BOTH_CHECKS = 10
    BIC_COUNTRY = 11
    ARGUMENT = 12
    NOT_SAME_ACCOUNT = 13
    OTHER_COUNTRY = 14
    OTHER_BANK = 15


_dorvak._init(tuple(Verdict), tuple(Kind), tuple(Reason))

#: The answer to one identifier: verdict, kind, country, correction, position, message,
#: reason, normal. Immutable, compared by value, picklable.
Result = _dorvak.Result


class InvalidAccount(ValueError):
    """What rib_key, iban_from_rib, parts and bank cannot take as an account: str() is the
    message, in the language asked; position and result say where and what."""

    def __init__(self, result: Result) -> None:
        super().__init__(result.message)
        self.result = result
        self.position: int = result.position

    def __reduce__(self) -> tuple[type[InvalidAccount], tuple[Result]]:
        return (InvalidAccount, (self.result,))


def _english(lang: str) -> bool:
    if lang not in ("fr", "en"):
        raise ValueError(f"lang : « fr » ou « en », pas {lang!r}")
    return lang == "en"


def check(text: str, *, lang: Language = "fr") -> Result:
    """Whether a RIB, an IBAN of any country Dorvak knows or a BIC is right, and if not what to
    correct or verify: never raises for bad text, whose verdict says it; TypeError for a text
    that is not a str."""
    return _dorvak.examine(text, _english(lang))


def check_many(texts: Iterable[Optional[str]], *, lang: Language = "fr") -> list[Result]:
    """check() of every item, in order: a list, a pandas Series, a generator. None (or NaN, as
    pandas marks a hole) is an empty text, INVALID. The texts are read first, then answered
    without the GIL; nothing is kept between calls."""
    return _dorvak.examine_many(texts, _english(lang))


def _done(result: Result) -> str:
    if result.verdict != Verdict.VALID:
        raise InvalidAccount(result)
    return str(result.normal)


def rib_key(account: str, *, lang: Language = "fr") -> str:
    """The key of an account of 21 characters (bank code, branch code, account number, spaces
    between them or not): "73". InvalidAccount for anything else."""
    return _done(_dorvak.make_rib(account, _english(lang)))[-2:]


def iban_from_rib(account: str, country: str = "FR", *, lang: Language = "fr") -> str:
    """The IBAN, electronic, of a French-family account of 21 characters (its key computed) or
    23 (its key checked), or of another country's account, its parts in its BBAN's order.
    InvalidAccount for an account it cannot make one of."""
    return _done(_dorvak.make_iban(account, country, _english(lang)))


# What is said of a right BIC where an account is wanted, in French and in English.
_BIC_HAS_NO_PARTS = (
    "c'est un BIC, qui ne se décompose pas : un RIB ou un IBAN",
    "it is a BIC, which has no parts: a RIB or an IBAN",
)
_BIC_HAS_NO_BANK_CODE = (
    "c'est un BIC : un code banque, un RIB ou un IBAN",
    "it is a BIC: a bank code, a RIB or an IBAN",
)


def _refuse_a_bic(result: Result, lang: str, said: tuple[str, str]) -> None:
    """InvalidAccount for a right BIC where an account is wanted; nothing for anything else."""
    if result.kind == Kind.BIC and result.verdict == Verdict.VALID:
        message = said[1] if lang == "en" else said[0]
        raise InvalidAccount(
            Result((Verdict.INVALID, Kind.BIC, result.country, None, 0, message,
                    Reason.NOT_IDENTIFIER, None))
        )


class Parts(NamedTuple):
    """A right RIB or IBAN taken apart, as ribkey --details writes it: a RIB as its French
    IBAN. ``key`` is the national check characters where they stand apart (France's RIB key,
    Spain's two digits, Italy's CIN); ``branch`` and ``key`` are '' where the country has
    none."""

    country: str
    check_digits: str
    bank: str
    branch: str
    account: str
    key: str
    iban: str


def parts(text: str, *, lang: Language = "fr") -> Parts:
    """The parts of a right RIB or IBAN; InvalidAccount for anything else."""
    result, iban, check_digits, bank_code, branch, account, key = _dorvak.take_apart(
        text, _english(lang)
    )
    _refuse_a_bic(result, lang, _BIC_HAS_NO_PARTS)
    if result.verdict != Verdict.VALID:
        raise InvalidAccount(result)
    return Parts(iban[:2], check_digits, bank_code, branch, account, key, iban)


def check_row(
    *,
    rib: Optional[str] = None,
    rib_parts: Optional[tuple[Optional[str], Optional[str], Optional[str], Optional[str]]] = None,
    iban: Optional[str] = None,
    bic: Optional[str] = None,
    lang: Language = "fr",
) -> Result:
    """A row's identifiers checked, then against each other, as ribkey --csv --check answers a
    row: a RIB in one text and/or in its four parts (bank code, branch code, account number,
    key), an IBAN, a BIC; None for what the row does not have."""
    four = tuple(rib_parts) if rib_parts is not None else (None, None, None, None)
    if len(four) != 4:
        raise ValueError("rib_parts : les quatre parties d'un RIB (code banque, code guichet, "
                         "numéro de compte, clé)")
    bank_code, branch, account, key = four
    return _dorvak.check_row(rib, bank_code, branch, account, key, iban, bic, _english(lang))


class NationalCheck(enum.IntEnum):
    """How a country's national check characters are computed (dorvak_national_check)."""

    NONE = 0
    RIB_KEY = 1
    BELGIAN = 2
    SPANISH = 3
    ITALIAN = 4
    MOD97_10 = 5
    NORWEGIAN = 6
    FINNISH = 7
    ESTONIAN = 8
    CROATIAN = 9
    CZECH_SLOVAK = 10
    POLISH = 11
    HUNGARIAN = 12
    ALBANIAN = 13
    ICELANDIC = 14


class Country(NamedTuple):
    """A country whose IBANs Dorvak knows."""

    code: str
    name_fr: str
    name_en: str
    bban_format: str
    example: str
    iban_length: int
    national_check: NationalCheck
    sepa: bool
    registry: bool  # in ISO 13616's registry; False for a national format


def _national(value: int) -> NationalCheck:
    try:
        return NationalCheck(value)
    except ValueError:  # a check of a later library
        return NationalCheck.NONE


_COUNTRIES = tuple(
    Country(code, fr, en, bban, example, length, _national(check), sepa, registry)
    for code, fr, en, bban, example, length, check, sepa, registry in _dorvak.countries()
)


def countries() -> tuple[Country, ...]:
    """Every country Dorvak knows, by code."""
    return _COUNTRIES


class Bank(NamedTuple):
    """A bank of Dorvak's lists of bank codes (France with its territories, Monaco)."""

    country: str
    code: str
    name: str
    bics: tuple[str, ...]  # the bank's own first; () where none is known
    delisted: bool  # a code the register no longer lists, kept for accounts that carry it


#: The month of the bank lists' data, "2026-11".
BANK_LIST_DATE: str = _dorvak.bank_list_date()


def bank(text: str, *, lang: Language = "fr") -> Optional[Bank]:
    """The bank behind a French bank code (five digits), a RIB or an IBAN; None when the lists
    do not have the code, or the country has no list (not an error of the account).
    InvalidAccount for a text that is not a right code or account (an IBAN whose check digits
    alone are wrong is taken as its correction)."""
    result, found, country, code, name, bics, delisted, _ = _dorvak.find_bank(
        text, _english(lang)
    )
    _refuse_a_bic(result, lang, _BIC_HAS_NO_BANK_CODE)
    if result.verdict not in (Verdict.VALID, Verdict.CORRECTABLE):
        raise InvalidAccount(result)
    return Bank(country, code, name, bics, delisted) if found else None


# The column names check_frame recognises, compared by their letters and digits in lower
# case, without accents: "Code banque", "N° de compte", "Clé RIB".
_RIB_NAMES = ("rib", "numerorib", "nrib", "norib")
_IBAN_NAMES = ("iban", "codeiban", "numeroiban", "niban", "noiban", "compteiban")
_BIC_NAMES = ("bic", "codebic", "swift", "codeswift", "bicswift", "swiftbic")
_PART_NAMES = (
    ("codebanque", "banque", "codeetablissement", "etablissement"),
    ("codeguichet", "guichet"),
    ("numerodecompte", "ndecompte", "nodecompte", "compte", "numerocompte", "ncompte"),
    ("clerib", "cle", "clefrib", "clef"),
)


def _comparable(name: object) -> str:
    import unicodedata

    text = unicodedata.normalize("NFKD", str(name)).encode("ascii", "ignore").decode().lower()
    return "".join(c for c in text if c.isalnum())


def _cell(value: object) -> Optional[str]:
    """A cell as the text it shows: None for a hole, an integral float without its ".0"."""
    if value is None or (isinstance(value, float) and value != value):
        return None
    if isinstance(value, float) and value.is_integer():
        return str(int(value))
    return value if isinstance(value, str) else str(value)


def check_frame(
    frame: Any,
    *,
    rib: Optional[Hashable] = None,
    rib_parts: Optional[tuple[Hashable, Hashable, Hashable, Hashable]] = None,
    iban: Optional[Hashable] = None,
    bic: Optional[Hashable] = None,
    lang: Language = "fr",
    column: str = "Vérification",
) -> Any:
    """A copy of a pandas DataFrame (pandas being no dependency of dorvak's, the frame is typed
    Any) with each row's identifiers checked together, as ribkey
    --csv --check answers a row of a list, in a new column: "juste", "à corriger : …", "à
    vérifier : …" or "erreur : …". The columns are those named, or else those whose names
    ribkey recognises (RIB, IBAN, BIC; Code banque, Code guichet, Numéro de compte, Clé RIB).
    Numbers are read as the text they show; empty cells are holes."""
    named: dict[str, Hashable] = {}
    for name in frame.columns:
        named.setdefault(_comparable(name), name)

    def find(names: tuple[str, ...]) -> Optional[Hashable]:
        return next((named[n] for n in names if n in named), None)

    if rib is None and rib_parts is None and iban is None and bic is None:
        rib, iban, bic = find(_RIB_NAMES), find(_IBAN_NAMES), find(_BIC_NAMES)
        bank_code, branch, account, key = (find(names) for names in _PART_NAMES)
        if bank_code is not None and branch is not None and account is not None and key is not None:
            rib_parts = (bank_code, branch, account, key)
        if rib is None and rib_parts is None and iban is None and bic is None:
            raise ValueError(
                "colonnes introuvables : il faut « IBAN », « RIB » ou « BIC », ou bien « Code "
                "banque », « Code guichet », « Numéro de compte » et « Clé RIB » ; colonnes : "
                + ", ".join(f"« {c} »" for c in frame.columns)
            )
    columns: list[Optional[Hashable]] = [rib, *(rib_parts or (None, None, None, None)), iban, bic]
    for name in columns:
        if name is not None and name not in frame.columns:
            raise KeyError(name)
    cells = [frame[name].tolist() if name is not None else None for name in columns]
    english = _english(lang)
    answers = []
    for row in range(len(frame)):
        one, bank_code, branch, account, key, iban_text, bic_text = (
            _cell(values[row]) if values is not None else None for values in cells
        )
        result = _dorvak.check_row(one, bank_code, branch, account, key, iban_text, bic_text, english)
        if result.verdict == Verdict.VALID:
            answers.append("right" if english else "juste")
        elif result.verdict == Verdict.INVALID and result.reason != Reason.EMPTY:
            answers.append(("error: " if english else "erreur : ") + result.message)
        elif result.verdict == Verdict.INVALID:
            answers.append("")  # a row with no identifier: a blank answer, as ribkey's
        else:
            answers.append(result.message)
    return frame.assign(**{column: answers})
