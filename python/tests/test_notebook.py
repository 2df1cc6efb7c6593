"""The worked notebook examples/study.ipynb runs from top to bottom in Jupyter (Debian's
nbconvert and Python kernel), in a folder with a copy of the examples."""

import os
import shutil
import subprocess

import nbformat

from conftest import EXAMPLES


def test_the_notebook_runs_without_errors(tmp_path):
    shutil.copytree(EXAMPLES, tmp_path / "examples")
    folder = tmp_path / "examples"
    env = dict(os.environ, MPLBACKEND="Agg", PYDEVD_DISABLE_FILE_VALIDATION="1")
    ran = subprocess.run(["/usr/bin/jupyter", "nbconvert", "--to", "notebook", "--execute",
                          "--ExecutePreprocessor.timeout=300", "--output", "executed.ipynb", "study.ipynb"],
                         cwd=folder, env=env, capture_output=True, text=True)
    assert ran.returncode == 0, ran.stderr
    executed = nbformat.read(folder / "executed.ipynb", as_version=4)
    code = [c for c in executed.cells if c.cell_type == "code"]
    assert code and all(c.execution_count for c in code)
    assert not [o for c in code for o in c.outputs if o.output_type == "error"]
    shown = {c.source.splitlines()[-1]: c.outputs[-1].get("data", {}) for c in code if c.outputs}
    # The sweep's variants that keep the root zone below the bound, and a result as a notebook
    # shows it.
    assert "CrA_max" in shown['ok[["Pp", "IaA", "CrA_max", "Dw_last"]]']["text/plain"]
    assert "ok after 12 steps" in shown["feedback"]["text/html"]
