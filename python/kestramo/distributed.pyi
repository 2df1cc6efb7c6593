# The types of kestramo.distributed; the implementation is distributed.py.
from typing import Any, Callable, Iterable, Literal, Sequence, Union, overload

import pandas

from . import Scenario, _Changes, _PathArg

# progress: True, False, None or a function of (done, total).
_Progress = Union[bool, None, Callable[[int, int], object]]

@overload
def run_many(scenarios: Iterable[Scenario | _PathArg], client: Any = None, batch: int | None = None, *,
             steps: Literal[False] = False, report: Sequence[str] | None = None, changes: _Changes = None,
             errors: Literal["raise", "report"] = "raise", progress: _Progress = None,
             futures: Literal[False] = False) -> pandas.DataFrame: ...
@overload
def run_many(scenarios: Iterable[Scenario | _PathArg], client: Any = None, batch: int | None = None, *,
             steps: Literal[True], report: Sequence[str] | None = None, changes: _Changes = None,
             errors: Literal["raise", "report"] = "raise", progress: _Progress = None,
             futures: Literal[False] = False) -> tuple[pandas.DataFrame, pandas.DataFrame]: ...
@overload
def run_many(scenarios: Iterable[Scenario | _PathArg], client: Any = None, batch: int | None = None, *,
             steps: bool = False, report: Sequence[str] | None = None, changes: _Changes = None,
             errors: Literal["raise", "report"] = "raise", progress: None = None,
             futures: Literal[True]) -> list[Any]: ...
