"""The examples of docs/python.md run as the page shows them."""

import os
import re
import shutil
from pathlib import Path

import pytest

from conftest import EXAMPLES

PAGE = Path(os.environ.get("KESTRAMO_DOCS", EXAMPLES.parent / "docs")) / "python.md"
BLOCKS = re.findall(r"```python\n(.*?)```", PAGE.read_text(), re.S)


@pytest.mark.parametrize("markers", [["Scenario.read", "dry-summer.csv"], ["kestramo.sweep", "itertools.product"]])
def test_the_pages_examples_run(tmp_path, monkeypatch, markers):
    # Each example goes on from the one before it.
    code = "".join(next(block for block in BLOCKS if marker in block) for marker in markers)
    (tmp_path / "examples").mkdir()
    for name in ("page-defaults.inp", "dry-summer.csv"):
        shutil.copy(EXAMPLES / name, tmp_path / "examples")
    monkeypatch.chdir(tmp_path)
    exec(compile(code, str(PAGE), "exec"), {})
    if markers[0] == "Scenario.read":
        assert sorted(p.name for p in tmp_path.iterdir()) == ["examples", "study.frq", "study.inp", "study.res"]
