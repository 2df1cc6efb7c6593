"""Field observations, the goodness of fit of a run against them, and calibration, as
kestramo-cli compare and calibrate make them; kestramo exports compare, calibrate and
Calibration from here."""

import math
import os
import warnings

import numpy as np
import pandas as pd

from . import _kestramo, _progress, _studies

_STATISTICS = ["rmse", "bias", "mae", "nse", "r2"]


def _package():
    import kestramo
    return kestramo


def _observations_of(observed):
    """Observations: the path of a CSV file in long or wide form, or a DataFrame of either
    form (long: columns step, symbol, value and maybe weight; wide: a column or index "step"
    and a column per output symbol, NaN where nothing was measured), which becomes the CSV
    text kestramo-cli reads, so that the same rules and messages apply; "date" may stand for
    "step". The file's notes (columns ignored, measurements of weight 0) are InputWarnings."""
    k = _package()
    if isinstance(observed, _kestramo._Observations):
        return observed
    if isinstance(observed, (str, bytes)) or hasattr(observed, "__fspath__"):
        observations = _kestramo.read_observations(observed)
    elif isinstance(observed, pd.DataFrame):
        key = _studies._key_column(observed)
        frame = observed.reset_index() if key not in observed.columns and observed.index.name == key else observed
        if key not in frame.columns:
            raise k.StudyError('observed: a table of observations has a column (or an index) "step" (or "date")')
        columns = list(frame.columns)
        lines = [",".join(_csv_cell(str(c)) for c in columns)]
        for row in frame.to_dict("records"):
            cells = []
            for c in columns:
                value = row[c]
                if c == key:
                    cells.append(_studies._date_text(value) if key == "date" else _step_text(value))
                else:
                    cells.append("" if _studies._is_missing(value) else _value_text(value))
            lines.append(",".join(_csv_cell(cell) for cell in cells))
        observations = _kestramo.observations("\r\n".join(lines) + "\r\n", "observed")
    else:
        raise TypeError(f"observed is the path of an observation file (CSV) or a DataFrame, not {type(observed).__name__}")
    for note in observations.notes():
        warnings.warn(note, k.InputWarning, stacklevel=3)
    return observations


def _value_text(value):
    """A value as a cell of the observations' CSV text: the shortest text that reads back as
    the same number."""
    if isinstance(value, (bool, np.bool_)):
        return str(value)  # not a number: the reader says so
    if isinstance(value, (int, np.integer)):
        return str(int(value))
    if isinstance(value, (float, np.floating)):
        return repr(float(value))
    return str(value)


def _step_text(step):
    """A step as a cell: a float that holds a whole number (a table's column of steps with gaps
    elsewhere is float) is that number."""
    if isinstance(step, (float, np.floating)) and float(step).is_integer():
        return str(int(step))
    return _value_text(step)


def _csv_cell(text):
    return '"' + text.replace('"', '""') + '"' if any(c in text for c in ',"\r\n') else text


def _stats_frame(stats):
    table = pd.DataFrame(stats["values"], index=pd.Index(stats["symbols"], name="symbol"), columns=_STATISTICS)
    table.insert(0, "n", stats["n"].astype(np.int64))
    return table


def compare(result_or_path, observed, *, start=None):
    """The goodness of fit of a run against field observations, as kestramo-cli compare gives
    it: a DataFrame indexed by the observed symbols (in the result file's order) with the
    columns n, rmse, bias (the mean of simulated minus observed), mae, nse (Nash-Sutcliffe
    efficiency) and r2 (the squared correlation), NaN where a statistic is not defined.

    result_or_path  a kestramo.Result, or the path of a result file (.res).
    observed        the path of an observation file (CSV, long or wide form) or a DataFrame.

    start           the day the series starts on, for observations given by date (a "date"
                    column instead of "step"); a Result run with a start brings its own.

    The simulated values are taken as the result file holds them (three digits), so a Result
    and its written file give the same table. Raises StudyError for observations that cannot
    be used (the message names the line and column), also one beyond the series or of a value
    that does not apply there (the result file's dash). An InputWarning tells of a drain water
    salinity Cd measured where the run's drains are dry (the run shows Cd as 0 there)."""
    k = _package()
    observations = _observations_of(observed)
    if isinstance(result_or_path, k.Result):
        series = result_or_path._series
        name = os.path.basename(series.input_path)
        root, _ = os.path.splitext(name)
        name = root + ".res"
        if start is None:
            start = result_or_path._start
    elif isinstance(result_or_path, (str, bytes)) or hasattr(result_or_path, "__fspath__"):
        series = _kestramo.read_results(result_or_path)
        name = os.fsdecode(os.fspath(result_or_path))
    else:
        raise TypeError(f"result_or_path is a kestramo.Result or the path of a result file, "
                        f"not {type(result_or_path).__name__}")
    observations = k._dated(observations, k._start_of(start, series.step_kind, name), series.step_kind, "observations")
    table = _stats_frame(_kestramo.compare(series, observations, name))
    for note in observations.measurement_notes(series, name):
        warnings.warn(note, k.InputWarning, stacklevel=2)
    return table


class Calibration:
    """What kestramo.calibrate found.

    values       the fitted values, as the fitted input file holds them (a Series by symbol).
    scenario     the fitted scenario (write it with scenario.write(path)); its run gives stats.
    stats        the goodness of fit of the fitted scenario's run (the table of compare);
                 base_stats that of the base.
    objective    the fitted run's objective; base_objective the base's.
    runs         every run: stage (base, sample, search, profile), search, the parameters as
                 the input file holds them and as typed (<symbol>_typed), status, objective
                 (NaN for a failed run), message, and whether it is behavioural.
    behavioural  the behavioural runs (objective at most behavioural_factor times the best).
    ranges       per parameter: lo, hi, base, search, fitted, and the least and greatest value
                 among the behavioural runs.
    warnings     a parameter on a bound or not identifiable, one text each.
    stopped      the search was stopped (Ctrl-C) before its end: the best so far.
    report       kestramo-cli calibrate's report as a DataFrame (report_csv: its text, byte for
                 byte); runs_csv the text of --runs; summary its lines for people.
    plot()       the observations over the base's and the fitted run's lines.
    """

    def __init__(self, out, observations):
        symbols = list(out["symbols"])
        self._observations = observations
        self.values = pd.Series(out["fitted_values"], index=pd.Index(symbols, name="symbol"), name="fitted")
        self.scenario = out["scenario"]
        self.stats = _stats_frame(out["fitted_stats"])
        self.base_stats = _stats_frame(out["base_stats"])
        self.objective = out["fitted_objective"]
        self.base_objective = out["base_objective"]
        self.behavioural_factor = out["behavioural_factor"]
        self.warnings = list(out["warnings"])
        self.stopped = bool(out["stopped"])
        self.seed = out["seed"]
        self.report_csv = out["report_csv"]
        self.runs_csv = out["runs_csv"]
        self.summary = list(out["summary"])
        statuses = _kestramo.status_texts()
        rows = []
        for (stage, search, typed, values, outcome, message, objective), good in zip(out["runs"], out["behavioural"]):
            row = {"stage": stage, "search": search if stage == "search" else pd.NA}
            for s, v in zip(symbols, values if values is not None else [math.nan] * len(symbols)):
                row[s] = v
            for s, v in zip(symbols, typed):
                row[s + "_typed"] = v
            row.update(status=statuses[outcome], objective=objective if math.isfinite(objective) else math.nan,
                       message=message, behavioural=bool(good))
            rows.append(row)
        self.runs = pd.DataFrame(rows, index=pd.RangeIndex(1, len(rows) + 1, name="run"))
        self.runs["search"] = self.runs["search"].astype("Int64")
        self.best = int(out["best"]) + 1
        self.behavioural = self.runs[self.runs["behavioural"]]
        self.ranges = pd.DataFrame({
            "lo": out["lo"], "hi": out["hi"], "base": out["base_values"], "search": out["search_values"],
            "fitted": out["fitted_values"], "behavioural_min": out["behavioural_min"],
            "behavioural_max": out["behavioural_max"],
        }, index=pd.Index(symbols, name="symbol"))
        self._base = out["base_series"]
        self._fitted = out["fitted_series"]

    @property
    def report(self):
        import io
        return pd.read_csv(io.StringIO(self.report_csv), keep_default_na=False, na_values=[""])

    def plot(self, axes=None, **kwargs):
        """Draws, with matplotlib, a panel per observed symbol: the base's and the fitted run's
        values over the time steps and the measurements as points; returns the axes."""
        try:
            import matplotlib.pyplot as plt
        except ImportError as e:
            raise ImportError("Calibration.plot draws with matplotlib, which is not installed "
                              "(on Debian: apt install python3-matplotlib)") from e
        k = _package()
        symbols = list(self._observations.symbols)
        if axes is None:
            _, axes = plt.subplots(len(symbols), 1, sharex=True, squeeze=False,
                                   figsize=kwargs.pop("figsize", (8, 2.6 * len(symbols))))
            axes = list(axes[:, 0])
        observed = _observations_table(self._observations)
        for ax, symbol in zip(axes, symbols):
            for series, label, style in ((self._base, "base", "--"), (self._fitted, "fitted", "-")):
                steps = k._steps_frame(series)
                ax.plot(steps.index, steps[symbol], style, label=f"{symbol} {label}", **kwargs)
            points = observed[observed["symbol"] == symbol]
            ax.plot(points["step"], points["value"], "o", color="black", label=f"{symbol} observed")
            unit = k._OUTPUT_UNITS.get(symbol, "")
            ax.set_ylabel(f"{symbol} ({unit})" if unit else symbol)
            ax.legend(loc="best", fontsize="small")
        axes[-1].set_xlabel("time step")
        return axes

    def _repr_html_(self):
        import html
        head = self.ranges.to_html(float_format=lambda v: f"{v:.6g}")
        stats = self.stats.to_html(float_format=lambda v: f"{v:.4g}")
        lines = "".join(f"<li>{html.escape(w)}</li>" for w in self.warnings)
        return (f"<div><p><b>kestramo.Calibration</b>: {len(self.runs)} runs, objective "
                f"{self.base_objective:.4g} &rarr; {self.objective:.4g}{' (stopped)' if self.stopped else ''}</p>"
                f"{head}{stats}{'<ul>' + lines + '</ul>' if lines else ''}</div>")

    def __repr__(self):
        values = ", ".join(f"{s}={v:g}" for s, v in self.values.items())
        return f"<kestramo.Calibration {values}: objective {self.base_objective:.4g} -> {self.objective:.4g}>"


def _observations_table(observations):
    """The measurements as a long table (step, symbol, value, weight, date), in the file's order."""
    steps, symbols, values, weights, dates = observations.points()
    return pd.DataFrame({"step": steps, "symbol": symbols, "value": values, "weight": weights, "date": dates})


def _run_batch(typed, base, observed, fit, schedule):
    """The task of one batch of samples: runs on a worker, all of it in C++."""
    return _kestramo.calibration_runs(base, observed, fit, schedule, typed)


def calibrate(scenario, observed, fit, changes=None, client=None, *, seed=1, jobs=None, max_runs=None,
              behavioural=2.0, progress=None, start=None):
    """Fits input fields of a scenario to field observations, as kestramo-cli calibrate does,
    and returns a Calibration.

    scenario     a Scenario or the path of an input file: the base.
    observed     the path of an observation file (CSV, long or wide form) or a DataFrame.
    fit          {symbol: (lo, hi)}: input fields of the input page and their ranges (or a list
                 of "SYMBOL=LO:HI" texts). Each run types the values on the base's input page
                 (its rules and checks apply), keeps the scenario as its input file holds it
                 and runs the series.
    changes      a schedule of changes between steps applied to every run (as in run).
    start        the day the series starts on (as for run), for observations and changes given
                 by date.
    client       a dask.distributed Client (or a scheduler's address): the global start's
                 Latin-hypercube samples run on its workers; the searches run here.
    seed         the samples' seed: the same seed gives the same calibration with any jobs or
                 cluster.
    jobs         runs at once on this machine (default: every core).
    max_runs     the most runs (default: 200 per parameter and 200 more).
    behavioural  a run is behavioural when its objective is at most this factor times the best.
    progress     True: a tqdm bar or a counter; a function of (done, planned). The runs
                 planned are the most it may take; the last call tells the runs made (the
                 fitted scenario's run with them), and a bar ends full at them.

    Ctrl-C stops the search: the best so far comes back with stopped set and a warning.
    Raises StudyError for arguments or observations that cannot be used, InputError when the
    base has input errors."""
    k = _package()
    base = k._scenario_of(scenario)
    observations = _observations_of(observed)
    ranges, places = _studies.fitted_ranges(fit)
    k._check_counts((jobs, "jobs"), (max_runs, "max_runs"))
    if max_runs is not None and max_runs < 1:
        raise k.StudyError(f"max_runs={max_runs}: a calibration makes 1 or more runs")
    if max_runs is not None and max_runs > 2**62:
        raise ValueError(f"max_runs={max_runs}: no calibration makes that many runs (at most 2**62)")
    if jobs is not None:
        jobs = min(int(jobs), 2**31 - 1)  # beyond any machine's threads: as many as can run
    k._check_seed(seed)
    if isinstance(behavioural, bool) or not isinstance(behavioural, (int, float)):
        raise TypeError(f"behavioural is a number above 1, not {type(behavioural).__name__}")
    kind = k._kind_of(base)
    start = k._start_of(start, kind, k._name_of(base))
    observations = k._dated(observations, start, kind, "observations")
    schedule = k._dated(k._schedule_of(changes), start, kind, "changes")
    with _studies.calibration_errors(places, max_runs, behavioural):
        job = _kestramo._Calibration(base, observations, ranges, schedule, jobs or os.cpu_count() or 1, seed,
                                     max_runs or 0, float(behavioural))
    if client is not None:
        _samples_on(client, job, base, observations, ranges, schedule)
    planned = max_runs or (200 * (len(ranges) + 1))
    shown = _progress.reporter(progress, planned, "runs")
    try:
        out = job.finish(None if shown is None else (lambda done, total: shown(done)))
        if shown is not None and not out["stopped"]:
            shown.complete()  # the planned runs are the most it may take
    finally:
        if shown is not None:
            shown.close()
    result = Calibration(out, observations)
    # A Ctrl-C once the search was over (in the last progress call) cut nothing short.
    if out["stopped"]:
        warnings.warn(f"the calibration was stopped: the best of {len(result.runs)} runs so far", RuntimeWarning,
                      stacklevel=2)
    return result


def _samples_on(client, job, base, observations, ranges, schedule):
    """Runs the calibration's samples on a Dask cluster, in batches, and hands their runs to it."""
    from kestramo.distributed import _in_batches
    samples = job.samples()
    if len(samples) == 0:
        return
    results = _in_batches(client, _run_batch, samples, 2, base=base, observed=observations, fit=ranges,
                          schedule=schedule)
    runs = [run for _, batch in results for run in batch]
    job.set_samples(list(range(len(runs))), runs)
