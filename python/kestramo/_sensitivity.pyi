# The types of kestramo.sensitivity (the package's _sensitivity module, which kestramo exports).
from typing import Any, Callable, Mapping, Sequence

import pandas

from kestramo import Scenario, _Changes, _PathArg, _Start

def sensitivity(base: Scenario | _PathArg, vary: Mapping[str, tuple[float, float] | str] | Sequence[str],
                report: str | Sequence[str | tuple[str, str]], *, method: str = "sobol", samples: int | None = None,
                seed: int = 1, changes: _Changes = None, jobs: int | None = None, client: Any = None,
                progress: bool | None | Callable[[int, int], object] = None, start: _Start = None) -> pandas.DataFrame: ...
