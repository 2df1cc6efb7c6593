"""Shared pieces of the Python module's tests: where kestramo-cli and the examples are, and
kestramo-cli run as a process. CTest sets the paths (python/CMakeLists.txt)."""

import os
import subprocess
from pathlib import Path

import pytest

CLI = os.environ.get("KESTRAMO_CLI", "kestramo-cli")
EXAMPLES = Path(os.environ.get("KESTRAMO_EXAMPLES", Path(__file__).resolve().parents[2] / "examples"))
EXAMPLE_NAMES = ["page-defaults.inp", "weekly-no-drains.inp", "daily-wells-reuse.inp"]


def cli(*args, cwd=None):
    """kestramo-cli with these arguments: its exit code, standard output and standard error."""
    return subprocess.run([CLI, *map(str, args)], cwd=cwd, capture_output=True, text=True,
                          errors="surrogateescape")


@pytest.fixture
def examples():
    return EXAMPLES
