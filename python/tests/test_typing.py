"""The package's types, as mypy --strict reads them: a typed program passes, a wrong call is
caught (so the types are there at all)."""

import os
import pathlib
import subprocess
import sys

import pytest

import dorvak

pytest.importorskip("mypy")
HERE = pathlib.Path(__file__).resolve().parent


def mypy(path):
    package = pathlib.Path(dorvak.__file__).resolve().parent.parent
    return subprocess.run(
        [sys.executable, "-m", "mypy", "--strict", "--no-incremental", "--cache-dir", os.devnull,
         str(path)],
        capture_output=True, text=True, env={**os.environ, "MYPYPATH": str(package)},
        cwd=HERE, check=False,
    )


def test_a_typed_program_passes():
    run = mypy(HERE / "typing_example.py")
    assert run.returncode == 0, run.stdout + run.stderr


def test_a_wrong_call_is_caught(tmp_path):
    wrong = tmp_path / "wrong.py"
    wrong.write_text("import dorvak\nkey: int = dorvak.rib_key(30004)\n", encoding="utf-8")
    run = mypy(wrong)
    assert run.returncode == 1
    assert 'incompatible type "int"; expected "str"' in run.stdout
    assert 'Incompatible types in assignment (expression has type "str"' in run.stdout
