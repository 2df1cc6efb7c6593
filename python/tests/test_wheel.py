"""The wheel: built from a copy of the source tree as pip builds it without network, installed
into a fresh virtual environment that sees the system's packages, and imported there from
nowhere near the build."""

import importlib.machinery
import os
import shutil
import subprocess
import sys
import zipfile
from pathlib import Path

import pytest

from conftest import EXAMPLES, cli

SOURCE = Path(os.environ.get("KESTRAMO_SOURCE", Path(__file__).resolve().parents[2]))


def _copy_of_the_source(target):
    # What a clean clone holds: no build folders, no git, no caches.
    ignore = shutil.ignore_patterns("build*", ".git", "__pycache__", "*.egg-info", "crashes")
    shutil.copytree(SOURCE, target, ignore=ignore)


def _cli_version():
    return cli("--version").stdout.split()[1]


@pytest.fixture(scope="module")
def wheel(tmp_path_factory):
    root = tmp_path_factory.mktemp("wheel")
    _copy_of_the_source(root / "source")
    built = subprocess.run([sys.executable, "-m", "pip", "wheel", "--no-build-isolation", "--no-deps",
                            "-w", str(root / "dist"), "."],
                           cwd=root / "source", capture_output=True, text=True)
    assert built.returncode == 0, built.stdout + built.stderr
    (path,) = (root / "dist").glob("kestramo-*.whl")
    return path


@pytest.fixture(scope="module")
def venv_python(wheel, tmp_path_factory):
    venv = tmp_path_factory.mktemp("venv")
    subprocess.run([sys.executable, "-m", "venv", "--system-site-packages", str(venv)], check=True)
    python = venv / "bin" / "python"
    installed = subprocess.run([python, "-m", "pip", "install", "--no-index", "--no-deps", str(wheel)],
                               capture_output=True, text=True)
    assert installed.returncode == 0, installed.stdout + installed.stderr
    return python


def test_the_wheel_holds_the_module_its_stubs_and_its_metadata(wheel):
    version = _cli_version()
    assert wheel.name == f"kestramo-{version}-cp{sys.version_info.major}{sys.version_info.minor}-" \
                         f"cp{sys.version_info.major}{sys.version_info.minor}-linux_{os.uname().machine}.whl"
    with zipfile.ZipFile(wheel) as z:
        names = set(z.namelist())
        metadata = z.read(f"kestramo-{version}.dist-info/METADATA").decode()
    package = {n for n in names if n.startswith("kestramo/")}
    assert {"kestramo/__init__.py", "kestramo/distributed.py", "kestramo/py.typed",
            "kestramo/__init__.pyi", "kestramo/distributed.pyi"} <= package
    assert [n for n in package if n.endswith(".so")] == [
        "kestramo/_kestramo" + importlib.machinery.EXTENSION_SUFFIXES[0]]
    assert f"kestramo-{version}.dist-info/LICENSE" in names
    headers = dict(line.split(": ", 1) for line in metadata.split("\n\n", 1)[0].splitlines() if ": " in line)
    assert (headers["Name"], headers["Version"], headers["License"]) == ("kestramo", version, "BSD-3-Clause")
    assert "Classifier: License :: OSI Approved :: BSD License" in metadata
    assert "Requires-Dist: numpy" in metadata and "Requires-Dist: pandas" in metadata


def test_the_installed_wheel_runs_as_kestramo_cli(venv_python, tmp_path):
    out = tmp_path / "out"
    assert cli("run", "--out-dir", out, EXAMPLES / "page-defaults.inp").returncode == 0
    expected = {ext: (out / f"page-defaults.{ext}").read_bytes() for ext in ("res", "frq")}
    for ext in expected:
        (out / f"page-defaults.{ext}").unlink()
    script = """
import importlib.metadata, sys, kestramo
print(kestramo.__file__)
print(kestramo.__version__, importlib.metadata.version("kestramo"))
kestramo.run(sys.argv[1]).write(sys.argv[2])
"""
    env = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
    ran = subprocess.run([venv_python, "-c", script, EXAMPLES / "page-defaults.inp", out / "page-defaults.res"],
                         cwd=tmp_path, env=env, capture_output=True, text=True)
    assert ran.returncode == 0, ran.stderr
    where, versions = ran.stdout.splitlines()
    assert Path(where).is_relative_to(venv_python.parents[1])
    assert versions == f"{_cli_version()} {_cli_version()}"
    assert {ext: (out / f"page-defaults.{ext}").read_bytes() for ext in expected} == expected
