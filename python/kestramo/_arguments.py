"""The arguments of the package's calls made into what the core takes: a scenario (or the path
of its input file), the end state a series goes on from, the start date and the placing of dates,
the schedule of changes, the reported symbols, the counts and the seed; with the TypeErrors that
name the argument."""

import os as _os

import numpy as _np
import pandas as _pd

from . import _kestramo, _studies
from ._errors import InputWarning, StudyError
from ._kestramo import EndState, Scenario


def _dates(texts):
    """Days YYYY-MM-DD as datetime64 (dates that pandas' nanoseconds cannot hold as dates)."""
    try:
        return _pd.to_datetime(texts, format="%Y-%m-%d").values
    except (ValueError, OverflowError):
        import datetime
        return _np.array([datetime.date.fromisoformat(t) for t in texts], dtype=object)


def _start_text(start):
    """A start date as the core takes it: "YYYY-MM-DD" from a text, a datetime.date or
    datetime, a pandas Timestamp or a NumPy datetime64; None for None."""
    import datetime
    if start is None:
        return None
    if isinstance(start, str):
        text = start
    elif isinstance(start, _np.datetime64):
        text = str(start.astype("datetime64[D]"))
    elif isinstance(start, (datetime.date, _pd.Timestamp)):
        text = f"{start.year:04d}-{start.month:02d}-{start.day:02d}"
    else:
        raise TypeError(f"start is a date (\"YYYY-MM-DD\", a datetime.date or a pandas Timestamp), "
                        f"not {type(start).__name__}")
    _kestramo.calendar_start(text, "Day")  # a ValueError for a text that is no date
    return text


def _start_of(start, kind, name):
    """The start date for a series of the kind of step ("Month", ...), with an InputWarning
    when a month series' start is not the first of its month; None for None."""
    import warnings
    start = _start_text(start)
    if start is not None and kind == "Month":
        first = _kestramo.calendar_start(start, kind)
        if first != start:
            warnings.warn(f"start {start}: the steps of {name} are months, so its series starts on {first}, "
                          f"the first day of that month", InputWarning, stacklevel=3)
    return start


def _dated(table, start, kind, name):
    """A schedule or observations with their dates placed on the steps from the start; a
    StudyError when they give dates and there is no start."""
    if table is None or not table.by_date or (start is None and table.placed):
        return table
    if start is None:
        raise StudyError(f"{table.name} gives its {name} by date: give the day the series starts on (start=...)")
    return table.dated(start, kind)


def _series_start(start, kind, after):
    """The first day of a series whose chain starts on start: the day after the chain's steps
    before it."""
    if start is None or after is None or after.steps == 0:
        return start
    import datetime
    last = _kestramo.step_dates(start, kind, [after.steps])[0]
    return (datetime.date.fromisoformat(last) + datetime.timedelta(days=1)).isoformat()


def _kind_of(scenario):
    """The kind of step of a scenario's series: "Month" unless its Tst is "Week" or "Day"."""
    return scenario.Tst if scenario.Tst in ("Week", "Day") else "Month"


def _name_of(scenario):
    return _os.path.basename(scenario.path) if scenario.path else "the scenario"


def _scenario_of(scenario):
    if isinstance(scenario, Scenario):
        return scenario
    if isinstance(scenario, (str, bytes)) or hasattr(scenario, "__fspath__"):
        return Scenario.read(scenario)
    raise TypeError(f"a scenario is a kestramo.Scenario or the path of an input file, not {type(scenario).__name__}")


def _end_state_of(after):
    if after is None or isinstance(after, EndState):
        return after
    from kestramo import Result
    if isinstance(after, Result):
        if after.end_state is None:
            raise ValueError("after: the result computed no step, so there is no end to go on from")
        return after.end_state
    if isinstance(after, (str, bytes)) or hasattr(after, "__fspath__"):
        return EndState.read(after)
    raise TypeError(f"after is a Result, an EndState or the path of a state file, not {type(after).__name__}")


def _fspath(path, name):
    """The path of a file, or a TypeError that names the argument."""
    import os
    try:
        return os.fspath(path)
    except TypeError:
        raise TypeError(f"{name} is the path of a file (a str, bytes or os.PathLike), not {type(path).__name__}") from None


def _report_of(report):
    """The output symbols to sum up: DEFAULT_REPORT for None, a list of symbols or a text
    "Dw,CrA" as kestramo-cli's --report takes it; a TypeError that names report otherwise."""
    if report is None:
        return list(_kestramo.default_report())
    if isinstance(report, str):
        return report.split(",")
    if isinstance(report, (list, tuple)) and all(isinstance(r, str) for r in report):
        return list(report)
    raise TypeError(f"report is a list of output symbols (or a text \"Dw,CrA\"), not {type(report).__name__}")


def _is_integer(value):
    return isinstance(value, (int, _np.integer)) and not isinstance(value, (bool, _np.bool_))


def _check_counts(*named):
    """A TypeError naming the first of (value, name) that is neither None nor a whole number."""
    for value, name in named:
        if value is not None and not _is_integer(value):
            raise TypeError(f"{name} is a whole number or None, not {type(value).__name__}")


def _check_seed(seed):
    if not _is_integer(seed) or not 0 <= seed < 2**64:
        raise TypeError(f"seed is a whole number from 0 to 2**64 - 1, not {seed!r}")


def _schedule_of(changes, name="changes"):
    """The schedule of changes (see _studies.schedule), with its notes as InputWarnings."""
    import warnings
    if changes is None or isinstance(changes, _kestramo._Schedule):
        return changes
    schedule = _studies.schedule(changes, name)
    for note in schedule.notes():
        warnings.warn(note, InputWarning, stacklevel=3)
    return schedule
