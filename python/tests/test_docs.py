"""The examples of docs/python.md: each block of Python is a whole script that runs as it
stands, in a folder with a copy of the examples, and passes mypy --strict."""

import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

import pytest

from conftest import EXAMPLES

PAGE = Path(os.environ.get("KESTRAMO_DOCS", EXAMPLES.parent / "docs")) / "python.md"
BLOCKS = re.findall(r"^```python\n(.*?)^```", PAGE.read_text(), re.S | re.M)
HERE = Path(__file__).resolve().parent


def _folder_with_the_examples(tmp_path):
    shutil.copytree(EXAMPLES, tmp_path / "examples")
    return tmp_path


def _script_env():
    # Plots go to files; the workers a block starts import the package as this test does.
    return dict(os.environ, MPLBACKEND="Agg")


@pytest.fixture(scope="module")
def scheduler():
    """The address of a scheduler on this machine with one worker, for a block that takes one."""
    from distributed import LocalCluster
    with LocalCluster(n_workers=1, threads_per_worker=1, host="127.0.0.1", dashboard_address=None) as cluster:
        yield cluster.scheduler_address


def test_the_page_has_its_examples():
    assert len(BLOCKS) >= 8


@pytest.mark.parametrize("number", range(len(BLOCKS)))
def test_each_example_runs_as_a_script(tmp_path, number, request):
    folder = _folder_with_the_examples(tmp_path)
    code = BLOCKS[number]
    script = folder / f"example_{number + 1}.py"
    script.write_text(code)
    args = [request.getfixturevalue("scheduler")] if "sys.argv[1]" in code else []
    ran = subprocess.run([sys.executable, script.name, *args], cwd=folder, env=_script_env(),
                         capture_output=True, text=True, timeout=300)
    assert ran.returncode == 0, f"example {number + 1}:\n{code}\n{ran.stderr}"


def test_the_examples_pass_mypy_strict(tmp_path):
    files = []
    for number, code in enumerate(BLOCKS):
        files.append(tmp_path / f"example_{number + 1}.py")
        files[-1].write_text(code)
    import kestramo
    env = dict(os.environ, MYPYPATH=str(Path(kestramo.__file__).parents[1]))
    checked = subprocess.run([sys.executable, "-m", "mypy", "--config-file", HERE / "mypy.ini", *map(str, files)],
                             cwd=tmp_path, env=env, capture_output=True, text=True)
    assert checked.returncode == 0, checked.stdout + checked.stderr


def test_the_mypy_settings_shown_are_those_the_examples_pass_with():
    import configparser
    shown = re.findall(r"^```ini\n(.*?)^```", PAGE.read_text(), re.S | re.M)
    assert len(shown) == 1
    page, used = configparser.ConfigParser(), configparser.ConfigParser()
    page.read_string(shown[0])
    used.read(HERE / "mypy.ini")
    used.remove_option("mypy", "cache_dir")
    assert {s: dict(page[s]) for s in page.sections()} == {s: dict(used[s]) for s in used.sections()}
