"""The dorvak module against the library's shared cases and on what Python can pass it."""

import os
import pathlib
import pickle
import threading

import pytest

import dorvak
from dorvak import InvalidAccount, Kind, Reason, Result, Verdict

ANSWERS = pathlib.Path(
    os.environ.get(
        "DORVAK_ANSWERS",
        pathlib.Path(__file__).resolve().parents[2] / "tests" / "library" / "answers.tsv",
    )
)


def unescape(text):
    out, i = [], 0
    while i < len(text):
        if text[i] == "\\" and i + 1 < len(text):
            out.append({"t": "\t", "n": "\n", "r": "\r", "\\": "\\"}[text[i + 1]])
            i += 2
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


def shared_cases():
    lines = [l for l in ANSWERS.read_text(encoding="utf-8").split("\n") if l and l[0] != "#"]
    names = lines[0].split("\t")
    return [dict(zip(names, line.split("\t"))) for line in lines[1:]]


CASES = shared_cases()


@pytest.mark.parametrize("case", CASES, ids=[c["text"][:40] for c in CASES])
def test_the_shared_cases(case):
    """Every case of the file the library's tests hold ribkey to: the same answer, whole."""
    text = unescape(case["text"])
    french = dorvak.check(text)
    english = dorvak.check(text, lang="en")
    assert french.verdict == Verdict[case["verdict"]]
    assert french.kind == (Kind[case["kind"]] if case["kind"] else Kind.UNKNOWN)
    assert french.reason == Reason[case["reason"].upper()]
    assert french.country == (case["country"] or None)
    assert french.position == int(case["position"])
    assert french.normal == (case["normal"] or None)
    assert french.correction == (case["correction"] or None)
    assert french.message == case["message"]
    assert english.message == case["message_en"]
    assert english[:5] == french[:5] and english[6:] == french[6:]


def test_the_cases_cover_every_verdict_and_kind():
    seen = {(c["verdict"], c["kind"]) for c in CASES}
    assert {v.name for v in Verdict} <= {v for v, _ in seen}
    assert {"RIB", "IBAN", "BIC"} <= {k for _, k in seen}


def test_a_result_reads_as_the_issue_shows_it():
    result = dorvak.check("DE89 3704 0044 0532 0130 00")
    assert result == Result(
        (Verdict.VALID, Kind.IBAN, "DE", None, 0, "", Reason.NONE, "DE89370400440532013000")
    )
    assert repr(result).startswith(
        "dorvak.Result(verdict=<Verdict.VALID: 0>, kind=<Kind.IBAN: 2>, country='DE', "
        "correction=None, position=0, message=''"
    )
    with pytest.raises(AttributeError):
        result.verdict = Verdict.INVALID  # type: ignore[misc]


@pytest.mark.parametrize(
    "text",
    ["FR7730004000011234567890173", "30004 00001 12345678901 7A", "BNPAFRPP", "", "x" * 50],
)
def test_results_pickle(text):
    result = dorvak.check(text)
    for protocol in range(pickle.HIGHEST_PROTOCOL + 1):
        again = pickle.loads(pickle.dumps(result, protocol))
        assert again == result and type(again) is Result
        assert again.verdict is result.verdict


@pytest.mark.parametrize(
    ("account", "key"),
    [("30004 00001 12345678901", "73"), ("300040000112345678901", "73"),
     ("20041 01005 0500013M026", "06"), ("12345 67890 ABCDE12345F", "73"),
     ("123456789012345678901", "04")],
)
def test_rib_key(account, key):
    assert dorvak.rib_key(account) == key


@pytest.mark.parametrize(
    ("account", "country", "iban"),
    [("300040000112345678901", "FR", "FR7630004000011234567890173"),
     ("30004000011234567890173", "FR", "FR7630004000011234567890173"),  # the key checked
     ("112220000101234567890", "MC", "MC5811222000010123456789030"),
     ("37040044 0532013000", "DE", "DE89370400440532013000")],
)
def test_iban_from_rib(account, country, iban):
    assert dorvak.iban_from_rib(account, country=country) == iban


@pytest.mark.parametrize(
    ("call", "message", "position"),
    [(lambda: dorvak.rib_key("3000"), "4 lettres ou chiffres au lieu de 21", 0),
     (lambda: dorvak.iban_from_rib("30004000011234567890174"),
      "la clé RIB 74 ne correspond pas au compte", 0),
     (lambda: dorvak.rib_key("30004 00001 1234567890!"), "position 23 : caractère « ! » non permis", 23),
     (lambda: dorvak.iban_from_rib("300040000112345678901", country="XX"), "XX", 0)],
)
def test_what_cannot_be_completed_raises(call, message, position):
    with pytest.raises(InvalidAccount) as raised:
        call()
    error = raised.value
    assert isinstance(error, ValueError)
    assert message in str(error)
    assert error.position == position
    assert error.result.verdict != Verdict.VALID and str(error) == error.result.message
    again = pickle.loads(pickle.dumps(error))
    assert again.result == error.result and str(again) == str(error)


def test_english_where_the_library_takes_a_language():
    with pytest.raises(InvalidAccount, match="4 letters or digits instead of 21"):
        dorvak.rib_key("3000", lang="en")
    with pytest.raises(ValueError, match="lang"):
        dorvak.check("BNPAFRPP", lang="de")  # type: ignore[arg-type]


@pytest.mark.parametrize("argument", [None, b"BNPAFRPP", 30004, 1.5, ["BNPAFRPP"]])
def test_anything_but_a_str_is_a_type_error(argument):
    for call in (dorvak.check, dorvak.rib_key, dorvak.iban_from_rib):
        with pytest.raises(TypeError):
            call(argument)
    with pytest.raises(TypeError):
        dorvak.iban_from_rib("300040000112345678901", country=argument)


def test_odd_texts_are_answered():
    surrogate = dorvak.check("FR76\ud800 3000")
    assert surrogate.verdict == Verdict.INVALID and surrogate.reason == Reason.CHARACTER
    assert surrogate.position == 5
    nul = dorvak.check("BNPA\0FRPP")
    assert nul.verdict == Verdict.INVALID and nul.position == 5
    huge = dorvak.check("7" * 1_000_000)
    assert huge.verdict == Verdict.INVALID and huge.reason == Reason.LENGTH
    assert dorvak.check("").reason == Reason.EMPTY
    with pytest.raises(InvalidAccount):
        dorvak.rib_key("3" * 1_000_000)


def test_check_many_answers_each_in_order():
    texts = [c["text"] for c in CASES if "\\" not in c["text"]]
    assert dorvak.check_many(texts) == [dorvak.check(t) for t in texts]
    assert dorvak.check_many(iter(texts), lang="en") == [dorvak.check(t, lang="en") for t in texts]
    assert dorvak.check_many([]) == []


def test_check_many_takes_holes_and_refuses_other_things():
    holes = dorvak.check_many([None, float("nan"), "BNPAFRPP"])
    assert [r.reason for r in holes] == [Reason.EMPTY, Reason.EMPTY, Reason.NONE]
    assert holes[0] == dorvak.check("")
    with pytest.raises(TypeError, match="élément 1"):
        dorvak.check_many(["BNPAFRPP", 3])
    with pytest.raises(TypeError):
        dorvak.check_many("BNPAFRPP")  # a text is not a list of texts
    with pytest.raises(TypeError):
        dorvak.check_many(5)  # type: ignore[arg-type]

    def failing():
        yield "BNPAFRPP"
        raise RuntimeError("lecture")

    with pytest.raises(RuntimeError, match="lecture"):
        dorvak.check_many(failing())


def test_check_many_from_threads_at_once():
    texts = [c["text"] for c in CASES if "\\" not in c["text"]] * 200
    expected = {lang: [dorvak.check(t, lang=lang) for t in texts] for lang in ("fr", "en")}
    got = {}

    def run(n):
        lang = "fr" if n % 2 == 0 else "en"
        got[n] = (lang, dorvak.check_many(texts, lang=lang))

    threads = [threading.Thread(target=run, args=(n,)) for n in range(4)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert len(got) == 4
    for lang, results in got.values():
        assert results == expected[lang]


def test_the_version_is_the_librarys():
    assert dorvak.__version__.count(".") == 2
    assert dorvak.__version__ == os.environ.get("DORVAK_VERSION", dorvak.__version__)


@pytest.mark.skipif("DORVAK_RIBKEY" not in os.environ, reason="ribkey's path not given")
def test_ribkey_answers_the_same_lines_alike():
    """Every shared line through ribkey --check and through check: the same answer, byte for
    byte ("juste" for a right one; an error after "ligne N")."""
    import subprocess

    lines = [unescape(c["text"]) for c in CASES]
    lines = [line for line in lines if "\n" not in line and "\r" not in line]
    run = subprocess.run(
        [os.environ["DORVAK_RIBKEY"], "--check"], input="\n".join(lines) + "\n",
        capture_output=True, text=True, check=False,
    )
    answers = run.stdout.split("\n")[:-1]
    errors = {}
    for line in run.stderr.split("\n"):
        if line.startswith("ribkey : ligne "):
            number, _, rest = line[len("ribkey : ligne "):].partition(" ")
            number = number.rstrip(",")
            errors[int(number)] = rest
    assert len(answers) == len(lines)
    for index, line in enumerate(lines):
        result = dorvak.check(line)
        if result.verdict == Verdict.INVALID:
            assert answers[index] == ""
            said = errors[index + 1]
            assert said in (result.message, ": " + result.message), line
        else:
            assert answers[index] == ("juste" if result.verdict == Verdict.VALID else result.message)
