"""The extension, built against an installed libdorvak: found by pkg-config (libdorvak-dev, or
the dorvak.pc of a `cmake --install` prefix on PKG_CONFIG_PATH), whose version is the module's.
No rule of its own: everything is the library's."""

import shlex
import subprocess

from setuptools import Extension, setup


def pkg_config(*arguments):
    try:
        return subprocess.run(
            ["pkg-config", *arguments, "dorvak"], check=True, capture_output=True, text=True
        ).stdout.strip()
    except (OSError, subprocess.CalledProcessError) as error:
        raise SystemExit(
            "dorvak : libdorvak introuvable par pkg-config : installez libdorvak-dev, ou mettez "
            "le dossier de dorvak.pc d'un « cmake --install » dans PKG_CONFIG_PATH"
        ) from error


include_dirs = [flag[2:] for flag in shlex.split(pkg_config("--cflags-only-I"))]
library_dirs = [flag[2:] for flag in shlex.split(pkg_config("--libs-only-L"))]

setup(
    version=pkg_config("--modversion"),
    ext_modules=[
        Extension(
            "dorvak._dorvak",
            sources=["src/_dorvak.cpp"],
            include_dirs=include_dirs,
            library_dirs=library_dirs,
            # A prefix of its own is found again when the module is imported.
            runtime_library_dirs=[d for d in library_dirs if d not in ("/usr/lib", "/usr/lib64")],
            libraries=["dorvak"],
            extra_compile_args=["-std=c++20"],
            language="c++",
        )
    ],
)
