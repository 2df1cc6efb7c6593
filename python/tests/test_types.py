"""The stubs: every public name of the package has one, and each agrees with what runs
(mypy's stubtest compares names, kinds and parameters)."""

import os
import subprocess
import sys
from pathlib import Path

import kestramo

HERE = Path(__file__).resolve().parent
PACKAGE = Path(kestramo.__file__).parent


def test_every_public_name_has_a_stub_that_agrees_with_the_package(tmp_path):
    env = dict(os.environ, MYPYPATH=str(PACKAGE.parent))
    checked = subprocess.run([sys.executable, "-m", "mypy.stubtest", "--mypy-config-file", HERE / "mypy.ini",
                              "--allowlist", HERE / "stubtest-allowlist.txt", "kestramo"],
                             cwd=tmp_path, env=env, capture_output=True, text=True)
    assert checked.returncode == 0, checked.stdout + checked.stderr
    assert (PACKAGE / "py.typed").exists()
