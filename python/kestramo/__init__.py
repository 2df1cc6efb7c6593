"""Kestramo from Python: scenarios, series of time steps and result files of the C++ core.

    import kestramo
    s = kestramo.Scenario.read("field.inp")
    s.Pp = 0.4                      # or s["Pp"] = 0.4
    res = kestramo.run(s)
    res.steps["CrA"]                # one row per time step, one column per output symbol
    res.write("field.res", "field.frq")

kestramo.distributed.run_many runs many scenarios on a Dask cluster. The C++ core lets go of
the GIL while it computes, so threads run series at once.
"""

import re as _re

import numpy as _np
import pandas as _pd

from . import _kestramo
from ._kestramo import Scenario

__all__ = [
    "Scenario", "Result", "run", "read_results",
    "INPUT_SYMBOLS", "OUTPUT_SYMBOLS", "DEFAULT_REPORT",
    "KestramoError", "FileError", "ConversionError", "InputError", "StudyError", "InputWarning",
]


class KestramoError(Exception):
    """An operation of Kestramo failed; the message is the one kestramo-cli prints."""


class FileError(KestramoError, OSError):
    """A file could not be read or written, or is not the kind of file asked for."""

    def __init__(self, message):
        # One argument: the message, as OSError keeps it for str().
        super().__init__(message)

    def __reduce__(self):
        return (type(self), (str(self),))


class ConversionError(KestramoError, ValueError):
    """A value in a file is not a number. file, line, text and field tell where and what."""

    _form = _re.compile(r'^(?P<file>.*), line (?P<line>\d+): "(?P<text>.*)" is not (?:a|a whole) number \((?P<field>[^()]*)\)$',
                        _re.S)

    def __init__(self, message):
        super().__init__(message)
        found = self._form.match(message)
        self.file = found["file"] if found else None
        self.line = int(found["line"]) if found else None
        self.text = found["text"] if found else None
        self.field = found["field"] if found else None


class InputError(KestramoError, ValueError):
    """A scenario failed its checks. The message holds the lines kestramo-cli run prints;
    errors the problems themselves (the quick check's messages or the full check's lines)."""

    def __init__(self, message, errors=()):
        super().__init__(message)
        self.errors = list(errors)

    def __reduce__(self):
        return (type(self), (str(self), self.errors))


class StudyError(KestramoError, ValueError):
    """A schedule of changes or a sweep argument cannot be used."""


class InputWarning(UserWarning):
    """A note of the input-file reader (an older input file without its time-step kind)."""


_kestramo._set_error_types(KestramoError, FileError, ConversionError, InputError, StudyError, InputWarning)
Scenario.__module__ = __name__

#: The input symbols of a scenario, in the record's order.
INPUT_SYMBOLS = tuple(_kestramo.input_symbols())
#: The output symbols of a result record, in the order of the result file's lines.
OUTPUT_SYMBOLS = tuple(_kestramo.output_symbols())
#: The output symbols a summary reports unless told otherwise.
DEFAULT_REPORT = tuple(_kestramo.default_report())

_STATISTICS = ("last", "mean", "max")


def _summary_columns(report):
    return [f"{symbol}_{part}" for symbol in report for part in _STATISTICS]


def _steps_frame(series):
    return _pd.DataFrame(series.values(), index=_pd.Index(series.numbers(), name="step"),
                         columns=list(OUTPUT_SYMBOLS))


class Result:
    """A series computed by kestramo.run.

    steps           DataFrame: one row per time step from 0 (the initial state), one column per
                    output symbol, NaN where a value does not apply (the result file's dash).
    warnings        the runtime warnings of each step: a list of lines per row of steps.
    bottom_reached  the water table reached the bottom of the aquifer and the series stopped.
    steps_run       the time steps computed (rows 1 to steps_run).
    write(res, frq) the result and frequency files, exactly as kestramo-cli run writes them.
    summary()       the last value, mean and maximum of output symbols over the steps.
    """

    __slots__ = ("_series", "_steps", "_name")

    def __init__(self, series, name=None):
        self._series = series
        self._steps = None
        self._name = name

    @property
    def steps(self):
        if self._steps is None:
            self._steps = _steps_frame(self._series)
        return self._steps

    @property
    def warnings(self):
        return self._series.warnings()

    @property
    def bottom_reached(self):
        return self._series.bottom_reached

    @property
    def steps_run(self):
        return self._series.steps_run

    @property
    def input_path(self):
        """The input file the result texts name."""
        return self._series.input_path

    def write(self, res_path, frq_path=None):
        """Writes the result file (.res) and the frequency file (.frq) of the series, byte for
        byte as kestramo-cli run writes them for the scenario's input file; the banner names
        res_path. frq_path defaults to res_path with the extension .frq. Both files are
        replaced together, and only when both are complete."""
        if frq_path is None:
            import os
            root, _ = os.path.splitext(os.fspath(res_path))
            frq_path = root + (".frq" if isinstance(root, str) else b".frq")
        self._series.write(res_path, frq_path)

    def summary(self, report=None):
        """A Series: name (the scenario's input file), status ("ok" or "bottom reached"),
        steps, message, then for each output symbol of report (DEFAULT_REPORT unless given)
        its value at the last step, its mean and its maximum over steps 1 to steps_run where
        it applies (NaN where it never does). kestramo.distributed.run_many gives the same
        rows."""
        report = list(DEFAULT_REPORT if report is None else report)
        status, steps, message, values = self._series.summary(report)
        index = ["name", "status", "steps", "message", *_summary_columns(report)]
        return _pd.Series([self._name, status, steps, message, *values], index=index, dtype=object)

    def __repr__(self):
        state = "bottom reached" if self.bottom_reached else "ok"
        return f"<kestramo.Result {self.steps_run} steps, {state}>"


def _scenario_of(scenario):
    if isinstance(scenario, Scenario):
        return scenario
    if isinstance(scenario, (str, bytes)) or hasattr(scenario, "__fspath__"):
        return Scenario.read(scenario)
    raise TypeError(f"a scenario is a kestramo.Scenario or the path of an input file, not {type(scenario).__name__}")


def run(scenario, changes=None):
    """Computes the whole series of a scenario (a Scenario or the path of an input file) in
    memory, as kestramo-cli run does, and returns a Result.

    changes: input changes between steps, as a user makes them on the desktop between two
    steps of a series: {step: {symbol: value}} or a DataFrame with a column "step" and a
    column per symbol (an empty cell leaves a field as it is). The values hold from that step
    (2 to Nm) on; the area fractions, Kd and Dd stay those of the first step.

    Raises InputError when the scenario (or a change) fails its checks, StudyError when a
    change cannot be made, and KestramoError when a step cannot be computed."""
    scenario = _scenario_of(scenario)
    if changes is None:
        return Result(_kestramo.run(scenario), scenario.path)
    return Result(_kestramo.run_with_changes(scenario, _changes_list(changes)), scenario.path)


def _is_missing(value):
    return value is None or (isinstance(value, float) and value != value) or value is _pd.NA


def _changes_list(changes):
    """[(step, {symbol: value})] by step, from a dict {step: {symbol: value}} or a DataFrame
    with a column (or the index) "step" and a column per symbol, whose empty cells (NaN)
    leave a field as it is."""
    if isinstance(changes, _pd.DataFrame):
        frame = changes
        if "step" not in frame.columns:
            if frame.index.name != "step":
                raise StudyError('changes: a table of changes has a column (or an index) "step"')
            frame = frame.reset_index()
        rows = []
        for row in frame.to_dict("records"):
            step = row.pop("step")
            rows.append((step, {k: v for k, v in row.items() if not _is_missing(v)}))
    elif isinstance(changes, dict):
        rows = [(step, dict(values)) for step, values in changes.items()]
    else:
        raise TypeError(f"changes is a dict {{step: {{symbol: value}}}} or a DataFrame, not {type(changes).__name__}")
    for step, _ in rows:
        if isinstance(step, bool) or not isinstance(step, (int, _np.integer, float)) or step != int(step):
            raise StudyError(f"changes: a step is a whole number, not {step!r}")
    return sorted(((int(step), values) for step, values in rows), key=lambda row: row[0])


def read_results(path):
    """The steps of a result file (.res) as the DataFrame of Result.steps: one row per record,
    NaN for a dash; the values as the file writes them (three digits). Raises FileError when
    the file cannot be read or is not a whole result file and ConversionError when a value is
    not a number."""
    return _steps_frame(_kestramo.read_results(path))
