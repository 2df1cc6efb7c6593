"""Parameter sweeps and Monte Carlo samples of a scenario, as kestramo-cli sweep makes them;
kestramo exports sweep from here."""

import os

import numpy as np
import pandas as pd

from . import _kestramo, _progress, _studies


def _package():
    import kestramo
    return kestramo


def sweep(base, vary, *, samples=None, seed=1, changes=None, report=None, jobs=None, progress=None, start=None):
    """A parameter sweep or Monte Carlo study of a scenario, as kestramo-cli sweep runs it,
    in memory on jobs threads (default: every core); returns its summary table.

    base     a Scenario or the path of an input file.
    vary     {symbol: values}: a list of numbers, or a text as kestramo-cli sweep takes it
             ("0.1,0.2,0.3", a range with a step "1.0:2.5:0.25", or for samples "lo:hi");
             or a list of "SYMBOL=VALUES" texts. The values are typed on the input page, whose
             rules apply.
    samples  that many Latin-hypercube samples of the lo:hi ranges (seed: their generator's
             seed); without it the full grid, the last symbol varying fastest.
    changes  a schedule of changes applied to every variant (as in run; by date with start).
    report   the output symbols to sum up (DEFAULT_REPORT unless given).
    progress True: a tqdm bar (tqdm installed) or a counter on standard error; a function:
             called with (variants done, variants in all) as they finish.

    The table has one row per variant, indexed by "variant" from 1, with the varied values,
    status, steps, message, and the last value, mean and maximum of each reported symbol
    (NaN where a value never applied): kestramo-cli sweep's summary, value for value. An
    InputWarning says how many variants have values beyond their physical bounds (a salinity
    above 10000 dS/m, the water table below the profile); their message names the step."""
    k = _package()
    base = k._scenario_of(base)
    for value, what in ((samples, "samples"), (jobs, "jobs")):
        if value is not None and not k._is_integer(value):
            raise TypeError(f"{what} is a whole number or None, not {type(value).__name__}")
    if not k._is_integer(seed):
        raise TypeError(f"seed is a whole number, not {type(seed).__name__}")
    if not 0 <= seed < 2**64:
        raise ValueError(f"seed is a whole number from 0 to 2**64 - 1, not {seed}")
    # Whole numbers beyond what the core takes: a count too large for it is refused there with
    # its own message, as one just beyond its limit is; jobs beyond any machine's threads are
    # as many as there are variants.
    given_samples = samples
    if samples is not None:
        samples = max(min(int(samples), 2**62), -2**62)
    if jobs is not None:
        jobs = min(int(jobs), 2**31 - 1)
    varied, sampled, places = _studies.sweep_fields(vary, samples)
    report = k._report_of(report)
    kind = k._kind_of(base)
    schedule = k._dated(k._schedule_of(changes), k._start_of(start, kind, k._name_of(base)), kind, "changes")
    with _studies.sweep_errors(places, given_samples):
        count = None if progress in (None, False) else _kestramo.sweep_count(varied, sampled, samples or 0)
        shown = _progress.reporter(progress, count, "variants")
        try:
            out = _kestramo.sweep(base, varied, sampled, samples or 0, seed, schedule, report,
                                  jobs or os.cpu_count() or 1, shown)
        finally:
            if shown is not None:
                shown.close()
    index = pd.RangeIndex(1, len(out["status"]) + 1, name="variant")
    table = pd.DataFrame(out["values"], index=index, columns=out["symbols"])
    table["status"] = pd.Series(out["status"], index=index, dtype=object)
    table["steps"] = pd.Series(out["steps"].astype(np.int64), index=index)
    table["message"] = pd.Series(out["message"], index=index, dtype=object)
    stats = pd.DataFrame(out["summary"], index=index, columns=k._summary_columns(report))
    return pd.concat([table, stats], axis=1)
