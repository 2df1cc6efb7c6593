"""Field observations, the goodness of fit of a run against them, and calibration, as
kestramo-cli compare and calibrate make them; kestramo exports compare, calibrate and
Calibration from here."""

import math
import os
import warnings

import numpy as np
import pandas as pd

from . import _kestramo, _progress, _studies

_STATISTICS = ["rmse", "bias", "mae", "nse", "r2", "kge", "log_nse"]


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
    stats = _kestramo.compare(series, observations, name)
    for note in [*stats["notes"], *observations.measurement_notes(series, name)]:
        warnings.warn(note, k.InputWarning, stacklevel=2)
    return _stats_frame(stats)


class Calibration:
    """What kestramo.calibrate found.

    values       the fitted values, as the fitted input file holds them (a Series by symbol).
    scenario     the fitted scenario (write it with scenario.write(path)); its run gives stats.
    stats        the goodness of fit of the fitted scenario's run (the table of compare);
                 base_stats that of the base.
    objective    the fitted run's objective; base_objective the base's.
    runs         every run: stage (base, sample, search, profile, jacobian), search (the search,
                 or the profile's point), the parameters as the input file holds them and as
                 typed (<symbol>_typed), status, objective (NaN for a failed run), message, and
                 whether it is behavioural.
    behavioural  the behavioural runs (GLUE): objective at most behavioural_threshold, which is
                 behavioural_factor times the best (the F-test's bound at 95 % unless a factor
                 was given: f_test says which). Their ranges are not confidence intervals.
    ranges       per parameter: lo, hi, base, search, fitted, and the least and greatest value
                 among the behavioural runs.
    intervals    per parameter, the linear uncertainty at the fit: fitted, standard_error, low
                 and high (the 95 % interval), identifiability (0 to 1; below 0.5: not
                 identifiable) and step (of the finite differences); NaN where not defined,
                 uncertainty_note saying why none was computed.
    covariance, correlation  the parameters' covariance and correlation matrices.
    profiles     each parameter's profile (the others searched anew at each point): symbol,
                 point, value, objective.
    objectives   the objective's share of each observed symbol, for the base and the fit.
    residuals    the fit's residuals: step (and date), symbol, observed, simulated, residual
                 (simulated minus observed) and weight, one row per measurement.
    posterior    with calibrate(posterior=N): N samples of the parameters' posterior (emcee),
                 with their objective and log_prob; plot_posterior() draws them.
    warnings     a parameter on a bound, not identifiable, or strongly correlated with another.
    stopped      the search was stopped (Ctrl-C) before its end: the best so far.
    report       kestramo-cli calibrate's report as a DataFrame (report_csv: its text, byte for
                 byte); runs_csv the text of --runs; summary its lines for people.
    plot()       the observations over the base's and the fitted run's lines, and the fit's
                 residuals.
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
        self.behavioural_threshold = out["behavioural_threshold"]
        self.f_test = bool(out["f_test"])
        index = pd.Index(symbols, name="symbol")
        d = len(symbols)
        computed = len(out["standard_errors"]) == d
        nan = [math.nan] * d
        self.intervals = pd.DataFrame({
            "fitted": out["fitted_values"],
            "standard_error": out["standard_errors"] if computed else nan,
            "low": out["low_95"] if computed else nan,
            "high": out["high_95"] if computed else nan,
            "identifiability": out["identifiability"] if computed else nan,
            "step": out["steps"] if computed else nan,
        }, index=index)
        self.uncertainty_note = out["uncertainty_why"] or None
        matrix = (np.array(out["covariance"]) if computed else np.full(d * d, math.nan)).reshape(d, d)
        self.covariance = pd.DataFrame(matrix, index=index, columns=pd.Index(symbols))
        matrix = (np.array(out["correlation"]) if computed else np.full(d * d, math.nan)).reshape(d, d)
        self.correlation = pd.DataFrame(matrix, index=index, columns=pd.Index(symbols))
        profile = [(s, j + 1, v, o) for s, values, objectives in zip(symbols, out["profile_values"], out["profile_objectives"])
                   for j, (v, o) in enumerate(zip(values, objectives))]
        self.profiles = pd.DataFrame(profile, columns=["symbol", "point", "value", "objective"])
        self.objectives = pd.DataFrame({"base": out["base_objectives"], "fitted": out["fitted_objectives"]},
                                       index=pd.Index(list(out["observed_symbols"]), name="symbol"))
        # The residuals as kestramo-cli calibrate --residuals writes them.
        import io
        self.residuals_csv = out["residuals_csv"]
        self.residuals = pd.read_csv(io.StringIO(self.residuals_csv), float_precision="round_trip",
                                     keep_default_na=False, na_values=[""])
        if "date" in self.residuals.columns:
            self.residuals["date"] = pd.to_datetime(self.residuals["date"], format="%Y-%m-%d")
        self._fitted_simulated = np.array(out["fitted_simulated"], dtype=float)
        self.posterior = None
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
        values over the time steps and the measurements as points, each axis in its unit (the
        water table as a depth, down the axis); returns the axes."""
        lines = ((self._base, "base", "--"), (self._fitted, "fitted", "-"))
        return _fit_panels(axes, list(self._observations.symbols), lines, _observations_table(self._observations), kwargs)

    def plot_residuals(self, axes=None, **kwargs):
        """Draws the fit's residuals (simulated minus observed), a row per observed symbol:
        against the time step and against the simulated value; returns the axes (rows of two)."""
        plt = _package()._require_matplotlib("Calibration.plot_residuals")
        k = _package()
        symbols = list(self._observations.symbols)
        if axes is None:
            _, grid = plt.subplots(len(symbols), 2, squeeze=False, figsize=kwargs.pop("figsize", (10, 2.8 * len(symbols))))
            axes = [list(row) for row in grid]
        kind = self._fitted.step_kind
        for (by_time, by_value), symbol in zip(axes, symbols):
            rows = self.residuals[self.residuals["symbol"] == symbol]
            label = f"{symbol} residual" + (f" ({k._unit_of(symbol, kind)})" if k._unit_of(symbol, kind) else "")
            for ax, x, xlabel in ((by_time, rows["step"], f"time step ({k._STEP_WORDS.get(kind, 'step')}s)"),
                                  (by_value, rows["simulated"], k._axis_label([symbol], kind).replace(symbol, f"simulated {symbol}", 1))):
                ax.axhline(0, color="grey", linewidth=1)
                ax.plot(x, rows["residual"], "o", **kwargs)
                ax.set_xlabel(xlabel)
                ax.set_ylabel(label)
        return axes

    def plot_posterior(self, axes=None, bins=30, **kwargs):
        """A corner plot of the posterior (calibrate(..., posterior=N)): each parameter's
        histogram on the diagonal, each pair's samples below it, the fit marked; returns the
        grid of axes."""
        if self.posterior is None:
            raise ValueError("the calibration has no posterior: give calibrate(..., posterior=N)")
        plt = _package()._require_matplotlib("Calibration.plot_posterior")
        symbols = list(self.values.index)
        d = len(symbols)
        if axes is None:
            _, grid = plt.subplots(d, d, squeeze=False, figsize=kwargs.pop("figsize", (2.6 * d, 2.6 * d)))
            axes = [list(row) for row in grid]
        for i, yi in enumerate(symbols):
            for j, xj in enumerate(symbols):
                ax = axes[i][j]
                if j > i:
                    ax.set_visible(False)
                    continue
                if i == j:
                    ax.hist(self.posterior[xj], bins=bins, color="#1f77b4", **kwargs)
                    ax.axvline(self.values[xj], color="#d62728")
                    ax.set_yticks([])
                else:
                    ax.plot(self.posterior[xj], self.posterior[yi], ".", markersize=2, alpha=0.4, color="#1f77b4")
                    ax.plot(self.values[xj], self.values[yi], "+", markersize=10, color="#d62728")
                if i == d - 1:
                    ax.set_xlabel(xj)
                if j == 0 and i > 0:
                    ax.set_ylabel(yi)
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


def _fit_panels(axes, symbols, lines, points, kwargs):
    """A panel per symbol: each (series, label, style) of lines over the time steps and the
    measured points, the axis in the symbol's unit, the water table as a depth down the axis."""
    k = _package()
    plt = k._require_matplotlib("the plot")
    if axes is None:
        _, grid = plt.subplots(len(symbols), 1, sharex=True, squeeze=False,
                               figsize=kwargs.pop("figsize", (8, 2.6 * len(symbols))))
        axes = list(grid[:, 0])
    kind = lines[0][0].step_kind if lines else "Month"
    for ax, symbol in zip(axes, symbols):
        for series, label, style in lines:
            steps = k._steps_frame(series)
            ax.plot(steps.index, steps[symbol], style, label=f"{symbol} {label}", **kwargs)
        measured = points[points["symbol"] == symbol]
        ax.plot(measured["step"], measured["value"], "o", color="black", label=f"{symbol} observed")
        ax.set_ylabel(k._axis_label([symbol], kind))
        if symbol == "Dw":
            ax.invert_yaxis()
        ax.margins(x=0.02, y=0.08)
        ax.legend(loc="best", fontsize="small")
    axes[-1].set_xlabel(f"time step ({k._STEP_WORDS.get(kind, 'step')}s)")
    return axes


def compare_plot(result_or_path, observed, *, start=None, axes=None, **kwargs):
    """The picture of kestramo-cli compare --plot with matplotlib: a panel per observed symbol,
    the run's line over the time steps and the measured points, each axis in its unit (the
    water table as a depth, down the axis); returns the axes. The arguments are compare's."""
    k = _package()
    observations = _observations_of(observed)
    if isinstance(result_or_path, k.Result):
        series = result_or_path._series
        if start is None:
            start = result_or_path._start
    elif isinstance(result_or_path, (str, bytes)) or hasattr(result_or_path, "__fspath__"):
        series = _kestramo.read_results(result_or_path)
    else:
        raise TypeError(f"result_or_path is a kestramo.Result or the path of a result file, "
                        f"not {type(result_or_path).__name__}")
    name = os.path.basename(series.input_path) if series.input_path else "the run"
    observations = k._dated(observations, k._start_of(start, series.step_kind, name), series.step_kind, "observations")
    return _fit_panels(axes, list(observations.symbols), [(series, "simulated", "-")], _observations_table(observations),
                       kwargs)


def _observations_table(observations):
    """The measurements as a long table (step, symbol, value, weight, date), in the file's order."""
    steps, symbols, values, weights, dates = observations.points()
    return pd.DataFrame({"step": steps, "symbol": symbols, "value": values, "weight": weights, "date": dates})


def _run_batch(typed, base, observed, fit, schedule):
    """The task of one batch of samples: runs on a worker, all of it in C++."""
    return _kestramo.calibration_runs(base, observed, fit, schedule, typed)


def calibrate(scenario, observed, fit, changes=None, client=None, *, seed=1, jobs=None, max_runs=None,
              behavioural=None, progress=None, start=None, posterior=None):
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
    max_runs     the most runs (default: 200 per parameter and 200 more, and the runs of the
                 profiles and of the linear uncertainty).
    behavioural  a run is behavioural when its objective is at most this factor times the best;
                 None: the F-test's bound at 95 %, 1 + p/(n - p) F(p, n - p, 0.95).
    posterior    N: N samples of the parameters' posterior (Calibration.posterior), drawn with
                 emcee's ensemble sampler (Debian's python3-emcee) from walkers started around
                 the fit, seeded by seed, on client's workers if given: a flat prior within the
                 ranges and the likelihood of errors of an unknown common variance, whose log
                 is -n/2 log(objective) for n measurements; the first half of each walker's
                 steps is left out as burn-in.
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
    if behavioural is not None and (isinstance(behavioural, bool) or not isinstance(behavioural, (int, float))):
        raise TypeError(f"behavioural is a number above 1 or None, not {type(behavioural).__name__}")
    k._check_counts((posterior, "posterior"))
    if posterior is not None and posterior < 1:
        raise k.StudyError(f"posterior={posterior}: the posterior takes 1 sample or more")
    kind = k._kind_of(base)
    start = k._start_of(start, kind, k._name_of(base))
    observations = k._dated(observations, start, kind, "observations")
    schedule = k._dated(k._schedule_of(changes), start, kind, "changes")
    with _studies.calibration_errors(places, max_runs, behavioural):
        job = _kestramo._Calibration(base, observations, ranges, schedule, jobs or os.cpu_count() or 1, seed,
                                     max_runs or 0, 0.0 if behavioural is None else float(behavioural))
    if client is not None:
        _samples_on(client, job, base, observations, ranges, schedule)
    planned = max_runs or _kestramo.default_max_runs(len(ranges))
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
    elif posterior is not None:
        result.posterior = _posterior(result, posterior, seed, client, jobs, base, observations, ranges, schedule)
    return result


def _posterior(result, samples, seed, client, jobs, base, observations, ranges, schedule):
    """samples of the posterior of the parameters with emcee's ensemble sampler: walkers started
    in a small ball around the fit (a hundredth of each range), each proposal of a step run in
    C++ (on this machine's threads, or the client's workers), the first half of the steps left
    out as burn-in and the last samples kept."""
    try:
        import emcee
    except ImportError as e:
        raise ImportError("the posterior is sampled with emcee, which is not installed "
                          "(on Debian: apt install python3-emcee)") from e
    symbols = list(result.values.index)
    d = len(symbols)
    lo = result.ranges["lo"].to_numpy(dtype=float)
    hi = result.ranges["hi"].to_numpy(dtype=float)
    n = len(result.residuals)
    walkers = max(8, 2 * d + 2)
    walkers += walkers % 2
    steps = 2 * math.ceil(samples / walkers)
    threads = jobs or os.cpu_count() or 1

    def run_all(points):
        """The objective of each point (infinite where a run failed)."""
        points = [list(map(float, p)) for p in points]
        if client is not None:
            from kestramo.distributed import _in_batches
            batches = _in_batches(client, _run_batch, np.array(points), 1, base=base, observed=observations, fit=ranges,
                                  schedule=schedule)
            runs = [run for _, batch in batches for run in batch]
        else:
            size = max(1, math.ceil(len(points) / threads))
            chunks = [points[i:i + size] for i in range(0, len(points), size)]
            done = pool.map(lambda chunk: _kestramo.calibration_runs(base, observations, ranges, schedule, chunk), chunks)
            runs = [run for batch in done for run in batch]
        return np.array([run[6] for run in runs], dtype=float)

    def log_prob(points):
        points = np.atleast_2d(points)
        inside = np.all((points >= lo) & (points <= hi), axis=1)
        out = np.full(len(points), -np.inf)
        objectives = np.full(len(points), np.inf)
        if inside.any():
            objectives[inside] = run_all(points[inside])
            good = inside & np.isfinite(objectives) & (objectives > 0)
            out[good] = -0.5 * n * np.log(objectives[good])
        return list(zip(out, objectives))  # each walker's log-probability, and its objective as its blob

    random = np.random.default_rng(seed)
    fitted = result.values.to_numpy(dtype=float)
    start = fitted + random.normal(0, 0.01, size=(walkers, d)) * (hi - lo)
    start = np.clip(start, lo, hi)
    sampler = emcee.EnsembleSampler(walkers, d, log_prob, vectorize=True, blobs_dtype=[("objective", float)])
    sampler.random_state = np.random.RandomState(seed % 2**32).get_state()
    from concurrent.futures import ThreadPoolExecutor
    with ThreadPoolExecutor(max_workers=threads) as pool:
        sampler.run_mcmc(start, steps, progress=False)
    chain = sampler.get_chain(discard=steps // 2, flat=True)[-samples:]
    objective = sampler.get_blobs(discard=steps // 2, flat=True)["objective"][-samples:]
    table = pd.DataFrame(chain, columns=symbols)
    table["objective"] = objective
    table["log_prob"] = sampler.get_log_prob(discard=steps // 2, flat=True)[-samples:]
    table.index.name = "sample"
    table.attrs["acceptance_fraction"] = float(np.mean(sampler.acceptance_fraction))
    table.attrs["walkers"] = walkers
    table.attrs["steps"] = steps
    return table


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
