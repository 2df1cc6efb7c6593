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

import collections.abc as _abc
import html as _html
import os as _os

import numpy as _np
import pandas as _pd

# pandas' internals build .steps as one block without the constructor's checks. They are not
# pandas' public interface: they are used only in the pandas series the tests run on (1.x), and
# any other pandas takes the public constructor (_frame_of_block).
_BlockManager = _new_block = None
if _pd.__version__.split(".")[0] == "1":
    try:
        from pandas.core.internals import BlockManager as _BlockManager
        from pandas.core.internals.blocks import new_block as _new_block
    except ImportError:
        _BlockManager = _new_block = None

from . import _kestramo, _progress, _studies
from ._arguments import (_check_counts, _check_seed, _dated, _dates, _end_state_of, _fspath, _is_integer, _kind_of,
                         _name_of, _report_of, _scenario_of, _schedule_of, _series_start, _start_of, _start_text)
from ._errors import (ConversionError, FileAccessError, FileError, InputError, InputWarning, KestramoError,
                      MissingFileError, NotAFileError, StepWarning, StudyError, _system_file_error)
from ._kestramo import EndState, Scenario, Step

__all__ = [
    "Scenario", "Result", "Series", "Step", "EndState", "run", "read_results", "sweep", "sensitivity", "symbols",
    "compare", "compare_plot", "calibrate", "Calibration",
    "INPUT_SYMBOLS", "OUTPUT_SYMBOLS", "DEFAULT_REPORT",
    "KestramoError", "FileError", "MissingFileError", "FileAccessError", "NotAFileError", "ConversionError",
    "InputError", "StudyError", "InputWarning", "StepWarning",
]


#: The version of the package, the one kestramo-cli --version prints.
__version__ = _kestramo.__version__

_kestramo._set_error_types(KestramoError, FileError, ConversionError, InputError, StudyError, InputWarning,
                           _system_file_error)
Scenario.__module__ = __name__


# Scenarios, schedules and series pickle through these makers, for every protocol: protocols 0
# and 1 would make the object themselves, which the module's classes do not allow.
def _scenario_from_state(state):
    return _kestramo._scenario_from_state(state)


def _schedule_from_state(state):
    return _kestramo._schedule_from_state(state)


def _series_from_state(state):
    return _kestramo._series_from_state(state)


def _end_state_from_state(state):
    return _kestramo._end_state_from_state(state)


def _restored(cls, state):
    """An object of one of the module's classes made again from its pickled state."""
    made = cls.__new__(cls)
    made.__setstate__(state)
    return made


def _not_pickled(self, protocol):
    raise TypeError(f"a {type(self).__name__} cannot be pickled: it is a part of a calculation in progress")


Scenario.__reduce__ = lambda self: (_scenario_from_state, (self.__getstate__(),))
# The observations a Calibration keeps; the module's other working objects do not pickle at all
# (protocols 0 and 1 would make them without their constructor, which ends the interpreter).
_kestramo._Observations.__reduce__ = lambda self: (_restored, (type(self), self.__getstate__()))
for _working in (_kestramo._Steps, _kestramo._Calibration, _kestramo._Sensitivity):
    _working.__reduce_ex__ = _not_pickled
_kestramo._Schedule.__reduce__ = lambda self: (_schedule_from_state, (self.__getstate__(),))
_kestramo._Series.__reduce__ = lambda self: (_series_from_state, (self.__getstate__(),))
EndState.__reduce__ = lambda self: (_end_state_from_state, (self.__getstate__(),))
EndState.__module__ = __name__

#: The input symbols of a scenario, in the record's order.
INPUT_SYMBOLS = tuple(_kestramo.input_symbols())
#: The output symbols of a result record, in the order of the result file's lines.
OUTPUT_SYMBOLS = tuple(_kestramo.output_symbols())
#: The output symbols a summary reports unless told otherwise.
DEFAULT_REPORT = tuple(_kestramo.default_report())

_SYMBOL_COLUMNS = ("symbol", "kind", "type", "season", "unit", "name", "description", "applies", "default",
                   "page_label", "inp_group", "res_line")
_SYMBOL_ROWS = tuple(_kestramo.symbols())
_OUTPUT_UNITS = {row[0]: row[4] for row in _SYMBOL_ROWS if row[1] == "output"}
_OUTPUT_DESCRIPTIONS = {row[0]: row[6] for row in _SYMBOL_ROWS if row[1] == "output"}


def symbols():
    """The symbol table as a DataFrame, one row per symbol: the input symbols of a scenario in
    the record's order, then the output symbols of a result record in the order of the result
    file's lines (IaA, IaB, Io, Gw, A and B are both, so filter on kind).

    symbol       the symbol, as Scenario, Result.steps and the files name it
    kind         "input" or "output"
    type         "text", "real" or "integer"
    season       whether it is a season symbol (season 1 is the only one in use)
    unit         its unit; "per step" is per time step of the scenario's kind (Tst); empty for
                 keys and texts
    name         a short name
    description  what it means
    applies      when it applies, as "A > 0 and B < 1" (-1 in an input file, NaN in
                 Result.steps otherwise); empty when it always does
    default      an input's value on the input page before any file is opened (None for outputs)
    page_label   an input's label on the desktop's input page (None without one)
    inp_group    an input's numbered group in the input file (<NA> for none)
    res_line     an output's value line in a result record, from its marker line (<NA> for inputs)
    """
    frame = _pd.DataFrame(list(_SYMBOL_ROWS), columns=list(_SYMBOL_COLUMNS))
    outputs = frame["kind"] == "output"
    frame["default"] = frame["default"].where(~outputs, None)
    frame["page_label"] = frame["page_label"].where(frame["page_label"] != "", None)
    for column in ("inp_group", "res_line"):
        frame[column] = frame[column].where(frame[column] != 0).astype("Int64")
    return frame

_STATISTICS = ("last", "mean", "max")
# The output groups of the output page by key: (key, caption, title, symbols, shown as a level).
_OUTPUT_GROUPS = {g[0]: (g[0], g[1], g[2], list(g[3]), g[4]) for g in _kestramo.output_groups()}
_STEP_WORDS = {"Month": "month", "Week": "week", "Day": "day"}


def _unit_of(symbol, kind):
    """An output symbol's unit for an axis: a time step named by the series' kind
    ("m3/month per m2 total area"), "fraction" for a share, "" for none."""
    unit = _OUTPUT_UNITS.get(symbol, "")
    if unit == "-":
        return "fraction"
    return unit.replace("step", _STEP_WORDS.get(kind, "step"))


def _axis_label(symbols, kind, level=False):
    """The value axis' label for these symbols: "CrA (dS/m)", "dS/m" for several of one unit,
    each with its unit for several units; the water table as a depth (or as a level)."""
    if list(symbols) == ["Dw"]:
        return "level of the water table (m), negative below the surface" if level else "Dw, depth of the water table (m)"
    units = {s: _unit_of(s, kind) for s in symbols}
    if len(set(units.values())) == 1:
        unit = next(iter(units.values()))
        if len(units) == 1:
            return f"{symbols[0]} ({unit})" if unit else symbols[0]
        return unit
    return ", ".join(f"{s} ({u})" if u else s for s, u in units.items())


def _require_matplotlib(what):
    try:
        import matplotlib.pyplot as plt
    except ImportError as e:
        raise ImportError(f"{what} draws with matplotlib, which is not installed "
                          "(on Debian: apt install python3-matplotlib)") from e
    return plt


def _summary_columns(report):
    return [f"{symbol}_{part}" for symbol in report for part in _STATISTICS]


_COLUMNS = _pd.Index(OUTPUT_SYMBOLS)


def _step_to_series(self):
    """The step's values as a pandas Series, indexed by output symbol and named by the step."""
    return _pd.Series(self.to_numpy(), index=_COLUMNS, name=self.name)


Step.to_series = _step_to_series
Step.__module__ = __name__
_abc.Mapping.register(Step)


def _step_index(numbers):
    # The records of a series are numbered 0, 1, 2, ...: a range, which costs nothing to build.
    if len(numbers) and numbers[0] == 0 and numbers[-1] == len(numbers) - 1:
        return _pd.RangeIndex(len(numbers), name="step")
    return _pd.Index(numbers, name="step")


def _frame_of_block(values, index):
    """A DataFrame of the output symbols over the array the core filled (column by column), as
    its one block, without a copy. pandas' own constructor takes twice the time of the rest of
    a call of .steps; where its internals differ (another version), the constructor serves."""
    if _new_block is None:
        return _pd.DataFrame(values, index=index, columns=_COLUMNS, copy=False)
    try:
        block = _new_block(values.T, placement=slice(0, values.shape[1]), ndim=2)
        return _pd.DataFrame(_BlockManager((block,), [_COLUMNS, index], verify_integrity=False), copy=False)
    except (TypeError, ValueError, AttributeError):
        return _pd.DataFrame(values, index=index, columns=_COLUMNS, copy=False)


def _steps_frame(series, start=None):
    """The steps of a series: one row per record, one column per output symbol, with the
    symbols' units and descriptions in its attrs; with a start date, a first column "date",
    the last day of each step (of step 0, the day before the start)."""
    frame = _frame_of_block(series.values(), _step_index(series.numbers()))
    if start is not None:
        frame.insert(0, "date", _dates(_kestramo.step_dates(start, series.step_kind, list(series.numbers()))))
    frame.attrs["units"] = dict(_OUTPUT_UNITS)
    frame.attrs["descriptions"] = dict(_OUTPUT_DESCRIPTIONS)
    return frame


class Result:
    """A series computed by kestramo.run.

    steps           DataFrame: one row per time step from 0 (the initial state), one column per
                    output symbol, NaN where a value does not apply (the result file's dash);
                    steps.attrs["units"] and steps.attrs["descriptions"] give each column's unit
                    and meaning (kestramo.symbols() has the whole symbol table).
    warnings        the runtime warnings of each step: a list of lines per row of steps.
    bottom_reached  the water table reached the bottom of the aquifer and the series stopped.
    steps_run       the time steps computed (rows 1 to steps_run).
    write(res, frq) the result and frequency files, exactly as kestramo-cli run writes them.
    summary()       the last value, mean and maximum of output symbols over the steps.
    end_state       where the series ended (an EndState; None when no step was computed), for a
                    series that goes on from there: kestramo.run(scenario, after=result).
    """

    __slots__ = ("_series", "_steps", "_name", "_start")

    def __init__(self, series, name=None, start=None):
        self._series = series
        self._steps = None
        self._name = name
        self._start = start

    @property
    def steps(self):
        if self._steps is None:
            self._steps = _steps_frame(self._series, self._start)
        return self._steps

    @property
    def start(self):
        """The day the series starts on ("YYYY-MM-DD", the first of its month for month
        steps), or None when it was run without a start."""
        return None if self._start is None else _kestramo.calendar_start(self._start, self._series.step_kind)

    def by_date(self):
        """steps indexed by date (a DatetimeIndex named "date", the last day of each step), the
        step number as a column; a ValueError for a series run without a start."""
        if self._start is None:
            raise ValueError("the series has no dates: give start=\"YYYY-MM-DD\" to kestramo.run")
        frame = self.steps.reset_index().set_index("date")
        frame.attrs = dict(self.steps.attrs)
        return frame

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

    @property
    def end_state(self):
        """Where the series ended, exactly: an EndState, or None when no step was computed."""
        return self._series.end_state

    def write(self, res_path, frq_path=None):
        """Writes the result file (.res) and the frequency file (.frq) of the series, byte for
        byte as kestramo-cli run writes them for the scenario's input file; the banner names
        res_path. frq_path defaults to res_path with the extension .frq. Both files are
        replaced together, and only when both are complete."""
        if frq_path is None:
            import os
            root, _ = os.path.splitext(_fspath(res_path, "res_path"))
            frq_path = root + (".frq" if isinstance(root, str) else b".frq")
        self._series.write(res_path, frq_path)

    def summary(self, report=None):
        """A Series: name (the scenario's input file), status ("ok", "bottom reached", or
        "input errors" for the steps before a refused change), steps, message, warnings (the
        steps that gave runtime warnings), then for each output symbol of report (DEFAULT_REPORT unless given)
        its value at the last step, its mean and its maximum over steps 1 to steps_run where
        it applies (NaN where it never does). kestramo.distributed.run_many gives the same
        rows."""
        report = _report_of(report)
        status, steps, message, values = self._series.summary(report)
        index = ["name", "status", "steps", "message", "warnings", *_summary_columns(report)]
        return _pd.Series([self._name, status, steps, message, self.warned_steps, *values], index=index, dtype=object)

    @property
    def warned_steps(self):
        """How many steps gave runtime warnings (their lines are in warnings)."""
        return sum(1 for lines in self._series.warnings()[1:] if lines)

    def plot(self, group_or_symbols="CrA", ax=None, observed=None, **kwargs):
        """Draws output symbols over the time steps with matplotlib (Debian's
        python3-matplotlib; ImportError without it) and returns the axes.

        group_or_symbols  an output group's key as the output page names it ("CrA", "Cxf",
                          "Zs", "Gd", "Dw", "LrA", "RrA", "It", "FfA", "EaU", "A"): the symbols
                          its table shows, titled as the group (the group "Dw" shows the level
                          of the water table, negative below the surface, as its graph does);
                          or a list of output symbols, drawn as steps holds them (["Dw"] as a
                          depth, down the axis).
        ax                the axes to draw in (default: a new figure's).
        observed          field observations (as for kestramo.compare: a path, a DataFrame) to
                          draw as points over the lines of the symbols they measure.
        kwargs            passed on to DataFrame.plot (marker, figsize, ...).

        The value axis names the symbols' units (from the symbol table), the time axis the kind
        of step."""
        _require_matplotlib("Result.plot")
        import matplotlib.axes
        if ax is not None and not isinstance(ax, matplotlib.axes.Axes):
            raise TypeError(f"ax is the matplotlib Axes to draw in, or None, not {type(ax).__name__}")
        if isinstance(group_or_symbols, str):
            group = _OUTPUT_GROUPS.get(group_or_symbols)
            if group is None:
                raise KeyError(f"'{group_or_symbols}' is not an output group; the groups are "
                               f"{', '.join(_OUTPUT_GROUPS)} (or give a list of output symbols)")
            key, caption, title, symbols, level = group
            table = self.steps[symbols].dropna(axis=1, how="all")  # a column that never applies
            if table.empty or table.isna().all().all():
                raise ValueError(f"Only zero data present: the group {key} has no values in this series, so it has "
                                 "no graph (as kestramo-cli graph refuses it)")
            if level:
                table = -table
            kwargs.setdefault("title", caption)
        else:
            if not isinstance(group_or_symbols, (list, tuple)):
                raise TypeError(f"group_or_symbols is an output group's key or a list of output symbols, "
                                f"not {type(group_or_symbols).__name__}")
            symbols = list(group_or_symbols)
            unknown = [x for x in symbols if x not in _COLUMNS]
            if unknown:
                raise KeyError(f"'{unknown[0]}' is not an output symbol")
            table = self.steps[symbols]
            level = False
        kind = self._series.step_kind
        if len(table.columns):
            kwargs.setdefault("ylabel", _axis_label(list(table.columns), kind, level))
        drawn = table.plot(ax=ax, **kwargs)
        drawn.set_xlabel(f"time step ({_STEP_WORDS.get(kind, 'step')}s)")
        if list(table.columns) == ["Dw"] and not level:
            drawn.invert_yaxis()  # a depth: down the axis, as it lies in the ground
        if observed is not None:
            from ._calibration import _observations_of, _observations_table
            observations = _dated(_observations_of(observed), self._start, kind, "observations")
            points = _observations_table(observations)
            for column in table.columns:
                measured = points[points["symbol"] == column]
                if len(measured):
                    values = -measured["value"] if level and column == "Dw" else measured["value"]
                    drawn.plot(measured["step"], values, "o", color="black", markersize=4, label=f"{column} observed")
            drawn.legend(loc="best", fontsize="small")
        return drawn

    def _repr_html_(self):
        """A notebook's view: how the series ended, then the head of steps."""
        status, steps, message, _ = self._series.summary([])
        name = self._name or "an unsaved scenario"
        ending = f"{status} after {steps} steps" + (f": {message}" if message else "")
        head = self.steps.head(6).to_html(float_format=lambda v: f"{v:.6g}")
        return (f"<div><p><b>kestramo.Result</b> of {_html.escape(str(name))}: {_html.escape(ending)}; "
                f"{len(self.steps.columns)} output symbols per step.</p>{head}</div>")

    def __reduce__(self):
        # The series pickles in the core's own form, every bit kept.
        return (Result, (self._series, self._name, self._start))

    def __repr__(self):
        warned = self.warned_steps
        told = f", {warned} with runtime warnings" if warned else ""
        return f"<kestramo.Result {self.steps_run} steps, {self._series.summary([])[0]}{told}>"


class Series:
    """A series run one time step at a time, for feedback studies:

        series = kestramo.Series(scenario)
        for step in series:                 # each computed step's record, a kestramo.Step
            if step["CrA"] > 8:
                series.scenario["IaA"] += 0.1   # typed on the input page before the next step

    scenario  the input of the next step: a copy of the scenario given (or read from its path)
              that may be changed between steps, as the desktop's input changes are: the page's
              rules and its quick check apply when the change is taken, the full check before the
              step; A, B, Kd and Dd keep their first-step values (a change of them warns, and
              reaches only the checks and the fields it rules out); Tst and Nm cannot change.
              After each step it shows the input as the next step takes it.
    step      the number of the next time step (1 before the first).

    changes   a schedule of changes, as for kestramo.run: the change of a step is typed before
              it as run types it, and the loop's own changes of scenario on top of it (a field
              both change takes the loop's value).
    after     as for kestramo.run: the series goes on from where another ended.
    start     as for kestramo.run: result() has dates, changes may be given by date.

    The loop ends after step Nm, or when the water table reaches the bottom of the aquifer.
    A change or a step that the checks refuse raises InputError (step, errors, and the steps
    before it as result); a scenario that cannot run raises it at once. A step that cannot be
    computed raises KestramoError: its change stays taken (scenario shows it), and after another
    change the step can be tried again. result() gives the steps so far as a Result.

    A Series pickles (a checkpoint): the pickle holds the series' arguments and the changes of
    each step, and unpickled it computes the steps so far again, so that it goes on with the
    same steps as the series it was made from."""

    __slots__ = ("_scenario", "_steps", "_name", "_start", "_made", "_log")

    def __init__(self, scenario, changes=None, after=None, *, start=None):
        scenario = _scenario_of(scenario).copy()
        kind = _kind_of(scenario)
        start = _start_of(start, kind, _name_of(scenario))
        schedule = _dated(_schedule_of(changes), start, kind, "changes")
        after = _end_state_of(after)
        self._steps = _kestramo._Steps(scenario, after, schedule)
        self._name = scenario.path
        self._start = start
        self._made = (scenario.copy(), schedule, after, start)
        self._log = []  # the loop's changes before each step tried: {symbol: value}
        self._scenario = scenario

    @property
    def scenario(self):
        return self._scenario

    @scenario.setter
    def scenario(self, scenario):
        if not isinstance(scenario, Scenario):
            raise TypeError(f"scenario is a kestramo.Scenario (the input of the next step), "
                            f"not {type(scenario).__name__}")
        self._scenario = scenario

    def __iter__(self):
        return self

    def __next__(self):
        if not self._steps.over:
            self._log.append(self._steps.changes(self._scenario))
        step = self._steps.next_step(self._scenario)
        if step is None:
            raise StopIteration
        return step

    def __reduce__(self):
        return (_series_again, (self._made, self._log, self._scenario.to_dict()))

    @property
    def step(self):
        return self._steps.step

    def result(self):
        """The steps computed so far (record 0 first) as a Result: steps, warnings, write(...)."""
        return Result(self._steps.series(), self._name, self._start)

    def __repr__(self):
        return f"<kestramo.Series next step {self.step}{', over' if self._steps.over else ''}>"


def _series_again(made, log, scenario):
    """An unpickled Series: made again from its arguments, each step tried again with the loop's
    changes before it (their notes and errors were told the first time), then the input of
    the next step as the pickled series had it."""
    import warnings
    base, schedule, after, start = made
    series = Series.__new__(Series)
    series._scenario = base.copy()
    series._name = base.path
    series._start = start
    series._made = made
    series._log = []
    series._steps = _kestramo._Steps(base, after, schedule)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        for changes in log:
            series._scenario.update(changes)
            try:
                next(series)
            except (StopIteration, KestramoError):
                pass
    shown = series._steps.shown
    series._scenario.update({k: v for k, v in scenario.items() if shown[k] != v})
    return series


def run(scenario, changes=None, *, after=None, start=None):
    """Computes the whole series of a scenario (a Scenario or the path of an input file) in
    memory, as kestramo-cli run does, and returns a Result.

    changes: input changes between steps, as kestramo-cli run --changes makes them: the path
    of a schedule (CSV), {step: {symbol: value}}, or a DataFrame with a column (or index)
    "step" and a column per symbol whose empty cells (NaN) leave a field as it is. The values
    are typed on the input page before their step (2 to Nm), with the page's rules and checks;
    the area fractions, Kd and Dd stay those of the first step.

    after: the series goes on from where another ended (a Result, its end_state, or the path of
    a state file), as kestramo-cli run --after does: the two run as one unbroken series, the
    ponding water included; the water table, the salinities, A, B, Kd and Dd come from there,
    row 0 of steps reports them, and the steps of changes count on across the series (step
    Nm + 1 is the first of a second series).

    start: the day the series starts on ("YYYY-MM-DD", a datetime.date or a Timestamp), as
    kestramo-cli run --start takes it: steps then has a column "date" (Result.by_date() indexes
    it by date), and changes may be given by date instead of step ({"2015-06-01": {...}}, a
    "date" column). Month steps are calendar months from the start's month, week and day steps
    7 days and days from the start; the model's arithmetic does not change. With after, start
    is the first day of the chain, and the dates run on across it.

    Raises InputError when the scenario or a change fails its checks, StudyError when the
    changes cannot be used, and KestramoError when a step cannot be computed."""
    scenario = _scenario_of(scenario)
    kind = _kind_of(scenario)
    start = _start_of(start, kind, _name_of(scenario))
    schedule = _dated(_schedule_of(changes), start, kind, "changes")
    after = _end_state_of(after)
    result = Result(_kestramo.run(scenario, schedule, after), scenario.path, _series_start(start, kind, after))
    _warn_of_step_warnings(result, _name_of(scenario))
    return result


def _warn_of_step_warnings(result, name):
    """One StepWarning for a series whose steps gave runtime warnings: how many, and the first."""
    import warnings
    rows = result._series.warnings()
    warned = [(i, lines) for i, lines in enumerate(rows) if i > 0 and lines]
    if not warned:
        return
    first, lines = warned[0]
    step = result.steps.index[first] if len(result.steps.index) > first else first
    warnings.warn(f"{name}: {len(warned)} of {result.steps_run} steps gave runtime warnings (Result.warnings), "
                  f"the first at step {step}: {' '.join(line.strip() for line in lines)}", StepWarning, stacklevel=3)


def read_results(path, *, start=None):
    """The steps of a result file (.res) as the DataFrame of Result.steps: one row per record,
    NaN for a dash; the values as the file writes them (three digits); with start (as for run)
    a first column "date". Raises FileError when the file cannot be read or is not a whole
    result file and ConversionError when a value is not a number."""
    series = _kestramo.read_results(path)
    return _steps_frame(series, _start_of(start, series.step_kind, _os.path.basename(_os.fsdecode(_fspath(path, "path")))))


from ._calibration import Calibration, calibrate, compare, compare_plot  # noqa: E402  (it builds on the above)
from ._sweep import sweep  # noqa: E402
from ._sensitivity import sensitivity  # noqa: E402
