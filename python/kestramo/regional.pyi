# The types of kestramo.regional.
import os
from typing import Any, Callable, Mapping, Sequence, Union

import pandas

from kestramo import Scenario

_PathArg = Union[str, bytes, "os.PathLike[str]", "os.PathLike[bytes]"]

MAX_COLUMNS: int

def run(layer: Any, base: Scenario | _PathArg, key: str, *, base_column: str | None = None,
        changes: _PathArg | pandas.DataFrame | None = None, chain: int = 1, report: Sequence[str] | None = None,
        samples: int | None = None, vary: Mapping[str, tuple[float, float]] | Sequence[str] | None = None,
        seed: int = 1, exceed: Mapping[str, float] | str | Sequence[str] | None = None, start: Any = None,
        client: Any = None, jobs: int | None = None, chunk: int = 250, out: _PathArg | None = None,
        nc: _PathArg | None = None, style: str | None = None,
        progress: bool | None | Callable[[int, int], object] = None) -> Any: ...
def map(results: Any, symbol: str = "CrA", *, year: int | None = None, step: int | None = None,
        probability: str | None = None, stat: str | None = None, ax: Any = None, path: _PathArg | None = None,
        cmap: Any = None, **kwargs: Any) -> Any: ...
