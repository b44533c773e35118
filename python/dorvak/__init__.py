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
from typing import Iterable, Literal, Optional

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
    """An account that rib_key or iban_from_rib cannot complete: str() is the message."""

    def __init__(self, result: Result) -> None:
        super().__init__(result.message)
        self.result = result
        self.position: int = result.position

    def __reduce__(self):  # type: ignore[no-untyped-def]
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
