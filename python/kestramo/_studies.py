"""The inputs of studies as the core takes them, made from what a Python user gives: the fields
of a sweep ({symbol: values}), the ranges of a calibration ({symbol: (lo, hi)}) and the changes
of a schedule ({step: {symbol: value}} or a DataFrame), with the core's refusals worded for
these arguments: fit["Flrr"]: unknown input symbol "Flrr", max_runs=10: ..."""

import contextlib
import datetime
import math
import re

import numpy as np
import pandas as pd

from . import _kestramo

# A number as kestramo's readers take it: an optional sign, digits with an optional point and
# fraction, an optional exponent.
_NUMBER = re.compile(r"[+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?")
_DATE = re.compile(r"\d{4}-\d{2}-\d{2}")


def _package():
    import kestramo
    return kestramo


def _shown(text):
    """A text as a message shows it: control characters as \\xNN."""
    return "".join(f"\\x{ord(c):02x}" if ord(c) < 0x20 or ord(c) == 0x7f else c for c in str(text))


def _refused(message):
    return _package().StudyError(message)


@contextlib.contextmanager
def named_inputs(where):
    """Words a StudyError of the core about one of the call's inputs as the call names it:
    where(input, index, item) gives the place ('fit["Flr"]', "max_runs=10"), or None to leave
    the error as it is."""
    k = _package()
    try:
        yield
    except k.StudyError as e:
        if not hasattr(e, "input"):
            raise
        place = where(e.input, e.index, e.item)
        if place is None:
            raise
        raise k.StudyError(f"{place}: {e.problem}") from None


def _number(text, place):
    """A number of a text of values: a StudyError naming place when it is none."""
    text = text.strip()
    if not text:
        raise _refused(f"{place}: a value is missing")
    if not _NUMBER.fullmatch(text) or math.isinf(float(text)):
        raise _refused(f'{place}: "{text}" is not a number')
    return float(text)


def _real(value, place):
    """A value given as a number (or a text of one): a StudyError naming place otherwise."""
    if isinstance(value, (bool, np.bool_)):
        raise _refused(f"{place}: {value} is not a number")
    if isinstance(value, (int, float, np.integer, np.floating)):
        return float(value)
    if isinstance(value, str):
        return _number(value, place)
    raise _refused(f"{place}: {value!r} is not a number")


def _parts(text, place):
    """The numbers of a text of values: a list ("0.1,0.2"), a range with a step ("lo:hi:step")
    or a range ("lo:hi"); (values, range) with range None for a list."""
    text = text.strip()
    if not text:
        raise _refused(f"{place}: no values")
    if ":" in text:
        parts = text.split(":")
        if len(parts) > 3:
            raise _refused(f'{place}: a range is "lo:hi:step" (or "lo:hi" for samples)')
        return None, [_number(p, place) for p in parts]
    return [_number(p, place) for p in text.split(",")], None


def _given(argument, name, form, kind):
    """The entries of a dict {symbol: value} or of a list of "SYMBOL=VALUES" texts: (symbol,
    value, place) each, place as messages name it (vary["IaA"])."""
    if isinstance(argument, dict):
        given = list(argument.items())
    elif isinstance(argument, (list, tuple)) and all(isinstance(item, str) for item in argument):
        given = []
        for i, item in enumerate(argument):
            if "=" not in item:
                raise _refused(f'{name}[{i}]: give "SYMBOL={form}" texts, not {item!r}')
            symbol, text = item.split("=", 1)
            given.append((symbol.strip(), text))
    else:
        raise TypeError(f'{name} is a dict {{symbol: {kind}}} or a list of "SYMBOL={form}" texts, '
                        f"not {type(argument).__name__}")
    out = []
    for symbol, value in given:
        place = f'{name}["{_shown(symbol)}"]'
        if not isinstance(symbol, str):
            raise TypeError(f"{place} names an input symbol with a text, not {type(symbol).__name__}")
        out.append((symbol, value, place))
    return out


def sweep_fields(vary, samples):
    """The fields of a sweep as the core takes them: (varied, sampled, places), the varied as
    (symbol, values, lo, hi, step) for a grid, the sampled as (symbol, lo, hi) for samples, and
    how messages name each."""
    varied, sampled, places = [], [], []
    for symbol, values, place in _given(vary, "vary", "VALUES", "values"):
        if isinstance(values, str):
            listed, bounds = _parts(values, place)
        elif isinstance(values, (list, tuple, range, np.ndarray, pd.Series)):
            listed, bounds = [_real(v, place) for v in values], None
        else:
            raise TypeError(f"{place} is a list of numbers or a text of values (\"0.1,0.2\", "
                            f"\"lo:hi:step\", \"lo:hi\"), not {type(values).__name__}")
        if samples is not None:
            if bounds is None or len(bounds) != 2:
                raise _refused(f'{place}: samples need a range "lo:hi"')
            sampled.append((symbol, bounds[0], bounds[1]))
        elif bounds is not None:
            if len(bounds) != 3:
                raise _refused(f'{place}: a grid needs values or a range with a step "lo:hi:step"; '
                               f'a range "lo:hi" is for samples')
            varied.append((symbol, [], bounds[0], bounds[1], bounds[2]))
        else:
            varied.append((symbol, listed, 0.0, 0.0, 0.0))
        places.append(place)
    return varied, sampled, places


def sweep_errors(places, samples):
    """The places of a sweep's inputs in the core's refusals (see named_inputs)."""
    def where(input, index, item):
        if input in ("varied", "sampled") and index < len(places):
            return places[index]
        if input == "grid":
            return "vary"
        if input == "samples":
            return f"samples={samples}"
        return None
    return named_inputs(where)


def fitted_ranges(fit):
    """The ranges of a calibration as the core takes them, (symbol, lo, hi) each, and how
    messages name each."""
    ranges, places = [], []
    for symbol, bounds, place in _given(fit, "fit", "LO:HI", "(lo, hi)"):
        if isinstance(bounds, str):
            listed, parts = _parts(bounds, place)
            if parts is None or len(parts) != 2:
                raise _refused(f'{place}: give the range as "lo:hi"')
            lo, hi = parts
        else:
            try:
                lo, hi = bounds
            except (TypeError, ValueError):
                raise TypeError(f"{place} is a pair (lo, hi), not {bounds!r}") from None
            lo, hi = _real(lo, place), _real(hi, place)
        ranges.append((symbol, lo, hi))
        places.append(place)
    return ranges, places


def calibration_errors(places, max_runs, behavioural):
    """The places of a calibration's inputs in the core's refusals (see named_inputs)."""
    def where(input, index, item):
        if input == "fitted" and index < len(places):
            return places[index]
        if input == "max_runs":
            return f"max_runs={max_runs}"
        if input == "behavioural":
            return f"behavioural={behavioural}"
        return None
    return named_inputs(where)


def _is_date(value):
    if isinstance(value, (datetime.date, pd.Timestamp, np.datetime64)):
        return True
    return isinstance(value, str) and len(value) == 10 and value[4:5] == "-"


def _date_text(value):
    """A date as YYYY-MM-DD (a text as it is); "" for a missing one."""
    if value is None or value is pd.NaT or (isinstance(value, float) and value != value):
        return ""
    if isinstance(value, np.datetime64):
        value = pd.Timestamp(value)
    if isinstance(value, (datetime.date, pd.Timestamp)):
        return f"{value.year:04d}-{value.month:02d}-{value.day:02d}"
    return str(value)


def _is_missing(value):
    return value is None or value is pd.NA or (isinstance(value, (float, np.floating)) and value != value)


def _key_column(frame):
    """The column (or index) of a table's steps or dates: "date" when it has that and no "step"."""
    names = set(frame.columns) | {frame.index.name}
    return "date" if "date" in names and "step" not in names else "step"


def _step_of(step, place):
    """A step given as a whole number (a float that holds one, a text of one)."""
    if isinstance(step, (int, np.integer)) and not isinstance(step, (bool, np.bool_)):
        return int(step)
    if isinstance(step, (float, np.floating)) and float(step).is_integer():
        return int(step)
    if isinstance(step, str) and re.fullmatch(r"[+-]?\d+", step.strip()):
        return int(step)
    raise _refused(f'{place}: the step "{_shown(step)}" is not a whole number')


def _date_of(date, place):
    text = _date_text(date)
    try:
        if not _DATE.fullmatch(text):
            raise ValueError
        datetime.date.fromisoformat(text)
    except ValueError:
        raise _refused(f'{place}: the date "{_shown(text)}" is not a date of the form YYYY-MM-DD') from None
    return text


def schedule(changes, name="changes"):
    """The schedule of changes: None, a schedule already made, the path of a CSV schedule, a
    dict {step: {symbol: value}} (or by date) or a DataFrame with a column (or index) "step"
    (or "date") and a column per symbol. A dict or a table becomes the core's changes directly,
    sorted by step, None (a table's NaN) leaving a field as it is; messages name them
    changes[3]["Pp"] (a dict) or "changes, step 3" (a table)."""
    k = _package()
    if changes is None or isinstance(changes, _kestramo._Schedule):
        return changes
    if isinstance(changes, (str, bytes)) or hasattr(changes, "__fspath__"):
        return _kestramo._Schedule.read(changes)
    if isinstance(changes, pd.DataFrame):
        key = _key_column(changes)
        frame = changes.reset_index() if key not in changes.columns and changes.index.name == key else changes
        if key not in frame.columns:
            raise k.StudyError(f'{name}: a table of changes has a column (or an index) "step" (or "date")')
        symbols = [c for c in frame.columns if c != key]
        rows = []
        for row in frame.to_dict("records"):
            at = row[key]
            shown = _date_text(at) if key == "date" else at
            rows.append((at, {s: row[s] for s in symbols if not _is_missing(row[s])}, f"{name}, {key} {shown}",
                         lambda symbol, place: f'{place}, "{_shown(symbol)}"'))
        by_date = key == "date"
    elif isinstance(changes, dict):
        rows = []
        for at, values in changes.items():
            shown = f'"{_date_text(at)}"' if _is_date(at) else repr(at)
            place = f"{name}[{shown}]"
            if not isinstance(values, dict):
                raise TypeError(f"{place} is a dict {{symbol: value}}, not {type(values).__name__}")
            rows.append((at, {s: v for s, v in values.items() if v is not None and v is not pd.NA}, place,
                         lambda symbol, place: f'{place}["{_shown(symbol)}"]'))
        by_date = bool(rows) and all(_is_date(at) for at, _, _, _ in rows)
    else:
        raise TypeError(f"changes is the path of a schedule, a dict {{step: {{symbol: value}}}} or a DataFrame, "
                        f"not {type(changes).__name__}")
    given = []
    for at, values, place, value_place in rows:
        for symbol in values:
            if not isinstance(symbol, str):
                raise TypeError(f"{place} names an input symbol with a text, not {type(symbol).__name__}")
        step, date = (0, _date_of(at, place)) if by_date else (_step_of(at, place), None)
        given.append((step, date, place, [(s, _real(v, value_place(s, place)), value_place(s, place))
                                          for s, v in values.items()]))
    given.sort(key=lambda change: change[1] if by_date else change[0])

    def where(input, index, item):
        if input != "change" or index >= len(given):
            return None
        _, _, place, values = given[index]
        return place if item == 0 or item > len(values) else values[item - 1][2]

    with named_inputs(where):
        return _kestramo._Schedule.of([(step, date, [(s, v) for s, v, _ in values]) for step, date, _, values in given],
                                      name, [place for _, _, place, _ in given])
