# The types of kestramo.compare, kestramo.calibrate and kestramo.Calibration (the package's
# _calibration module, which kestramo exports).
from typing import Any, Callable, Mapping, Sequence, Union

import pandas

from kestramo import Result, Scenario, _Changes, _PathArg, _Start

#: Field observations: the path of a CSV file (long or wide form) or a DataFrame.
_Observed = Union[_PathArg, pandas.DataFrame]

def compare(result_or_path: Result | _PathArg, observed: _Observed, *, start: _Start = None) -> pandas.DataFrame: ...
def compare_plot(result_or_path: Result | _PathArg, observed: _Observed, *, start: _Start = None, axes: Any = None,
                 **kwargs: Any) -> Any: ...

class Calibration:
    values: pandas.Series
    scenario: Scenario
    stats: pandas.DataFrame
    base_stats: pandas.DataFrame
    objective: float
    base_objective: float
    behavioural_factor: float
    behavioural_threshold: float
    f_test: bool
    intervals: pandas.DataFrame
    uncertainty_note: str | None
    covariance: pandas.DataFrame
    correlation: pandas.DataFrame
    profiles: pandas.DataFrame
    objectives: pandas.DataFrame
    residuals: pandas.DataFrame
    residuals_csv: str
    posterior: pandas.DataFrame | None
    warnings: list[str]
    stopped: bool
    seed: int
    report_csv: str
    runs_csv: str
    summary: list[str]
    runs: pandas.DataFrame
    best: int
    behavioural: pandas.DataFrame
    ranges: pandas.DataFrame
    # Made by calibrate(), from what the extension found.
    def __init__(self, out: Any, observations: Any) -> None: ...
    @property
    def report(self) -> pandas.DataFrame: ...
    def plot(self, axes: Any = None, **kwargs: Any) -> Any: ...
    def plot_residuals(self, axes: Any = None, **kwargs: Any) -> Any: ...
    def plot_posterior(self, axes: Any = None, bins: int = 30, **kwargs: Any) -> Any: ...
    def _repr_html_(self) -> str: ...

def calibrate(scenario: Scenario | _PathArg, observed: _Observed,
              fit: Mapping[str, tuple[float, float] | str] | Sequence[str], changes: _Changes = None,
              client: Any = None, *, seed: int = 1, jobs: int | None = None, max_runs: int | None = None,
              behavioural: float | None = None, progress: bool | None | Callable[[int, int], object] = None,
              start: _Start = None, posterior: int | None = None) -> Calibration: ...
