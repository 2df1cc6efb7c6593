# The types of kestramo.distributed; the implementation is distributed.py.
from typing import Any, Iterable, Literal, Sequence, overload

import pandas

from . import _Changes, _PathArg, Scenario

@overload
def run_many(scenarios: Iterable[Scenario | _PathArg], client: Any = None, batch: int | None = None, *,
             steps: Literal[False] = False, report: Sequence[str] | None = None, changes: _Changes = None,
             errors: Literal["raise", "report"] = "raise") -> pandas.DataFrame: ...
@overload
def run_many(scenarios: Iterable[Scenario | _PathArg], client: Any = None, batch: int | None = None, *,
             steps: Literal[True], report: Sequence[str] | None = None, changes: _Changes = None,
             errors: Literal["raise", "report"] = "raise") -> tuple[pandas.DataFrame, pandas.DataFrame]: ...
