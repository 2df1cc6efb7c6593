"""Sensitivity analysis, as kestramo-cli sensitivity makes it: Morris' screening and Sobol's
indices with bootstrap intervals, on this machine's threads or on a Dask cluster; kestramo
exports sensitivity from here."""

import math
import os

import numpy as np
import pandas as pd

from . import _kestramo, _progress

_STATISTICS = ("last", "mean", "max")
_COLUMNS = ["method", "input", "output", "index", "value", "low", "high"]


def _package():
    import kestramo
    return kestramo


def _inputs_of(vary):
    """(symbol, lo, hi) for each input of {symbol: (lo, hi) or "lo:hi"} or ["SYMBOL=LO:HI"]."""
    k = _package()
    if isinstance(vary, dict):
        items = list(vary.items())
    elif isinstance(vary, (list, tuple)) and all(isinstance(v, str) for v in vary):
        items = []
        for text in vary:
            symbol, eq, bounds = text.partition("=")
            if not eq:
                raise k.StudyError(f"vary {text!r}: give SYMBOL=LO:HI, as Flr=0.4:0.9")
            items.append((symbol.strip(), bounds))
    else:
        raise TypeError(f"vary is a dict {{symbol: (lo, hi)}} or a list of \"SYMBOL=LO:HI\" texts, not {type(vary).__name__}")
    inputs = []
    for symbol, bounds in items:
        if not isinstance(symbol, str):
            raise TypeError(f"vary is keyed by input symbols, not {type(symbol).__name__}")
        if isinstance(bounds, str):
            parts = bounds.split(":")
            if len(parts) != 2:
                raise k.StudyError(f"vary {symbol}={bounds}: a range is LO:HI")
            try:
                lo, hi = (float(p) for p in parts)
            except ValueError:
                raise k.StudyError(f"vary {symbol}={bounds}: the bounds are numbers") from None
        else:
            try:
                lo, hi = bounds
            except (TypeError, ValueError):
                raise TypeError(f"vary[{symbol!r}] is a pair (lo, hi) or a text \"lo:hi\", not {bounds!r}") from None
            if not all(isinstance(b, (int, float, np.integer, np.floating)) and not isinstance(b, bool) for b in (lo, hi)):
                raise TypeError(f"vary[{symbol!r}] is a pair of numbers (lo, hi), not {bounds!r}")
            lo, hi = float(lo), float(hi)
        if not (math.isfinite(lo) and math.isfinite(hi)) or not lo < hi:
            raise k.StudyError(f"vary {symbol}: the range {lo:g} to {hi:g} is not one (lo below hi, both finite)")
        inputs.append((symbol, lo, hi))
    return inputs


def _outputs_of(report):
    """(symbol, statistic) for each output of "CrA:mean,Dw", ["CrA:mean", ("Dw", "max")]."""
    k = _package()
    if isinstance(report, str):
        report = report.split(",")
    if not isinstance(report, (list, tuple)):
        raise TypeError(f"report is a list of output symbols with their statistic (\"CrA:mean\", (\"Dw\", \"max\")), "
                        f"not {type(report).__name__}")
    outputs = []
    for item in report:
        if isinstance(item, str):
            symbol, _, statistic = item.strip().partition(":")
            statistic = statistic or "last"
        elif isinstance(item, tuple) and len(item) == 2 and all(isinstance(x, str) for x in item):
            symbol, statistic = item
        else:
            raise TypeError(f"an output of report is \"SYMBOL[:last|mean|max]\" or (symbol, statistic), not {item!r}")
        if symbol not in k.OUTPUT_SYMBOLS:
            raise k.StudyError(f"report {item!r}: unknown output symbol '{symbol}'")
        if statistic not in _STATISTICS:
            raise k.StudyError(f"report {item!r}: the statistic is last, mean or max, not '{statistic}'")
        outputs.append((symbol, statistic))
    return outputs


def _run_batch(points, base, inputs, outputs, schedule):
    """The task of one batch of points: runs on a worker, all of it in C++."""
    return _kestramo.sensitivity_runs(base, inputs, outputs, schedule, points)


def sensitivity(base, vary, report, *, method="sobol", samples=None, seed=1, changes=None, jobs=None, client=None,
                progress=None, start=None):
    """Which inputs move which outputs, as kestramo-cli sensitivity computes it; returns its
    table as a DataFrame with the columns method, input, output, index, value, low, high.

    base      a Scenario or the path of an input file.
    vary      {symbol: (lo, hi)}: number fields of the input page and their ranges (or a list
              of "SYMBOL=LO:HI" texts). The values are typed on the input page, as a sweep's are.
    report    the outputs: "CrA:mean", ("Dw", "max"), "Gd" (its value at the last step), or a
              text "CrA:mean,Dw"; each named SYMBOL_last, SYMBOL_mean or SYMBOL_max.
    method    "morris": elementary effects along samples trajectories (default 20), the indices
              mu_star (their mean size, in the output's unit for a move across the whole
              range) and sigma (their spread); "sobol": Saltelli's design of samples base samples
              (default 1000) with Jansen's estimators, the indices S1 (the share of the output's
              variance the input causes alone) and ST (with its interactions).
    seed      the design's seed: the same seed gives the same table with any jobs or cluster.
    changes   a schedule of changes applied to every run (as in run; by date with start).
    client    a dask.distributed Client (or a scheduler's address): the runs are made on its
              workers, in batches, and the indices here.
    progress  True: a tqdm bar or a counter; a function of (runs done, runs in all).

    low and high are each index's 95 % bootstrap interval (1000 resamples). A run that fails its
    checks leaves its trajectory or base sample out; table.attrs holds "runs", "failed_runs",
    "samples" and "used" (per output, the samples its indices use), and table.attrs["svg"] the
    picture of kestramo-cli sensitivity --plot."""
    k = _package()
    base = k._scenario_of(base)
    inputs = _inputs_of(vary)
    outputs = _outputs_of(report)
    if method not in ("morris", "sobol"):
        raise k.StudyError(f"method is 'morris' or 'sobol', not {method!r}")
    k._check_counts((samples, "samples"), (jobs, "jobs"))
    if samples is not None and samples < 2:
        raise k.StudyError(f"samples is a whole number of 2 or more, not {samples}")
    k._check_seed(seed)
    kind = k._kind_of(base)
    schedule = k._dated(k._schedule_of(changes), k._start_of(start, kind, k._name_of(base)), kind, "changes")
    if jobs is not None:
        jobs = min(int(jobs), 2**31 - 1)  # beyond any machine's threads: as many as can run
    job = _kestramo._Sensitivity(base, inputs, outputs, method, int(samples or 0), seed, schedule,
                                 jobs or os.cpu_count() or 1)
    points = job.points()
    shown = _progress.reporter(progress, len(points), "runs")
    try:
        if client is not None:
            _runs_on(client, job, points, base, inputs, outputs, schedule, shown)
        out = job.finish(None if shown is None else (lambda done: shown(done)))
    finally:
        if shown is not None:
            shown.close()
    table = pd.DataFrame({c: out[c] for c in _COLUMNS})
    table.attrs.update(runs=out["runs"], failed_runs=out["failed_runs"], samples=out["samples"],
                       used=dict(zip([f"{s}_{st}" for s, st in outputs], out["used"])),
                       svg=job.plot_svg(base.Title1 or k._name_of(base)))
    return table


def _runs_on(client, job, points, base, inputs, outputs, schedule, shown):
    """Makes the design's runs on a Dask cluster, in batches, and hands them to the job."""
    from kestramo.distributed import _in_batches
    results = _in_batches(client, _run_batch, points, 4, base=base, inputs=inputs, outputs=outputs, schedule=schedule)
    for first, (outcomes, values) in results:
        job.set_runs(list(range(first, first + len(outcomes))), outcomes, values)
    if shown is not None:
        shown(len(points))
