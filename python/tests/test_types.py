"""The stubs: every public name of the package has one, and each agrees with what runs
(mypy's stubtest compares names, kinds and parameters); every public function, the extension's
among them, tells its signature."""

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


def _public_callables():
    import kestramo.distributed
    for module in (kestramo, kestramo.distributed):
        for name in module.__all__:
            thing = getattr(module, name)
            if isinstance(thing, type):
                if not issubclass(thing, BaseException):  # made by the package, not by callers
                    yield f"{module.__name__}.{name}", thing
                for member, value in vars(thing).items():
                    if not member.startswith("_") and callable(value):
                        yield f"{module.__name__}.{name}.{member}", getattr(thing, member)
            elif callable(thing):
                yield f"{module.__name__}.{name}", thing


def test_every_public_function_tells_its_signature():
    import inspect
    names = []
    for name, thing in _public_callables():
        inspect.signature(thing)  # raises ValueError where there is none
        names.append(name)
    assert {"kestramo.run", "kestramo.Scenario.read", "kestramo.Scenario.update", "kestramo.Series.result",
            "kestramo.distributed.run_many"} <= set(names)
