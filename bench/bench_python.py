"""dorvak for Python beside python-stdnum (stdnum.iban.validate) on the same IBANs of every
country: one call at a time, and check_many over the whole list. Run with the module on the
path: PYTHONPATH=build/release/python python3 bench/bench_python.py [count]"""

import random
import sys
import time

import dorvak
from stdnum import iban as stdnum_iban
from stdnum.exceptions import ValidationError


def ibans(count):
    """Right IBANs of every country (the registry's examples, their account digits changed
    and the check digits made again), and one in ten with a digit changed."""
    rng = random.Random(48)
    made = []
    examples = [c.example for c in dorvak.countries()]
    while len(made) < count:
        example = rng.choice(examples)
        digits = [i for i in range(4, len(example)) if example[i].isdigit()]
        chars = list(example)
        for i in rng.sample(digits, min(3, len(digits))):
            chars[i] = str(rng.randrange(10))
        bban = "".join(chars[4:])
        number = int("".join(str(int(c, 36)) for c in bban + example[:2] + "00"))
        text = example[:2] + f"{98 - number % 97:02d}" + bban
        if rng.randrange(10) == 0:
            i = rng.choice(digits)
            text = text[:i] + str((int(text[i]) + 1) % 10) + text[i + 1:]
        made.append(text)
    return made


def timed(what, count, run):
    start = time.perf_counter()
    result = run()
    seconds = time.perf_counter() - start
    print(f"{what:40} {seconds:7.3f} s  {count / seconds / 1e6:6.2f} M/s  "
          f"{seconds / count * 1e9:7.0f} ns each")
    return seconds, result


def stdnum_one(text):
    try:
        stdnum_iban.validate(text)
        return True
    except ValidationError:
        return False


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 1_000_000
    texts = ibans(count)
    print(f"{count} IBANs of {len(dorvak.countries())} countries, dorvak {dorvak.__version__}")
    slow, valid_stdnum = timed("stdnum.iban.validate, one by one", count,
                               lambda: [stdnum_one(t) for t in texts])
    one, results = timed("dorvak.check, one by one", count,
                         lambda: [dorvak.check(t) for t in texts])
    many, results_many = timed("dorvak.check_many", count, lambda: dorvak.check_many(texts))
    assert results == results_many
    agree = sum((r.verdict == dorvak.Verdict.VALID) == v for r, v in zip(results, valid_stdnum))
    print(f"check: {slow / one:.1f}x stdnum; check_many: {slow / many:.1f}x stdnum; "
          f"same right/wrong on {agree / count:.2%} (dorvak's national check digits aside)")


if __name__ == "__main__":
    main()
