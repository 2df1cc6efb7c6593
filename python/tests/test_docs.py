"""The examples of docs/python.md run as the page shows them."""

import os
import re
import shutil
from pathlib import Path

import pytest

from conftest import EXAMPLES

PAGE = Path(os.environ.get("KESTRAMO_DOCS", EXAMPLES.parent / "docs")) / "python.md"
BLOCKS = re.findall(r"```python\n(.*?)```", PAGE.read_text(), re.S)


@pytest.mark.parametrize("marker", ["Scenario.read", "itertools.product"])
def test_the_pages_example_runs(tmp_path, monkeypatch, marker):
    code = next(block for block in BLOCKS if marker in block)
    (tmp_path / "examples").mkdir()
    shutil.copy(EXAMPLES / "page-defaults.inp", tmp_path / "examples")
    monkeypatch.chdir(tmp_path)
    exec(compile(code, str(PAGE), "exec"), {})
    if marker == "Scenario.read":
        assert sorted(p.name for p in tmp_path.iterdir()) == ["examples", "study.frq", "study.inp", "study.res"]
