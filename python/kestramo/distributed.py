"""Many series at once: batches of scenarios computed in C++ on the workers of a Dask cluster,
or on this machine's threads, summed up in one DataFrame.

    from dask.distributed import Client, LocalCluster
    import kestramo.distributed

    with LocalCluster(n_workers=2, threads_per_worker=1) as cluster, Client(cluster) as client:
        table = kestramo.distributed.run_many(scenarios, client)

The workers need the package kestramo (the same build) on their Python path.
"""

import concurrent.futures
import functools
import math
import os
import sys
import warnings
from concurrent.futures import ThreadPoolExecutor

import numpy as np
import pandas as pd

import kestramo
from kestramo import _kestramo, _progress

__all__ = ["run_many"]

# Batches per worker thread when the batch size is not given: enough to keep every thread busy
# to the end, few enough that the scheduler's work per batch does not count.
_BATCHES_PER_THREAD = 4
_MAX_BATCH = 1000
_STATUS = tuple(_kestramo.status_texts())


def _run_batch(blob, report, keep_steps, raise_errors, schedule):
    """The task of one batch: runs on a worker (or a thread), all of it in C++."""
    return _kestramo.run_packed(blob, report, keep_steps, raise_errors, schedule)


def _scenarios(scenarios):
    if isinstance(scenarios, (str, bytes, kestramo.Scenario)) or not hasattr(scenarios, "__iter__"):
        raise TypeError(f"scenarios is a list of kestramo.Scenario objects or paths of input files, "
                        f"not {type(scenarios).__name__}")
    out = []
    for s in scenarios:
        out.append(kestramo._scenario_of(s))
    return out


def _client_of(client):
    """The client to use and whether this call made it; (None, False) for this machine."""
    if client is None:
        # A default client exists only where distributed has been imported.
        if "distributed" not in sys.modules:
            return None, False
        try:
            return sys.modules["distributed"].default_client(), False
        except ValueError:
            return None, False
    from distributed import Client
    if isinstance(client, Client):
        # A closed client has no scheduler to ask (its calls fail with an AttributeError).
        if client.status in ("closed", "closing"):
            raise ValueError("the Dask client is closed: give an open client (or a scheduler's address), or "
                             "client=None for this machine's threads")
        return client, False
    # A scheduler's address ("tcp://host:8786") or a cluster object.
    return Client(client), True


def _threads_of(client):
    if client is None:
        return os.cpu_count() or 1
    return max(1, sum(client.nthreads().values()))


def run_many(scenarios, client=None, batch=None, *, steps=False, report=None, changes=None, errors="raise",
             progress=None, futures=False):
    """Runs the series of many scenarios (kestramo.Scenario objects or paths of input files,
    which are read here) and returns their summaries as one DataFrame: one row per scenario,
    indexed from 0 in the order given, with the columns of Result.summary() (name, status,
    steps, message, warnings, then the last value, mean and maximum of each output symbol of
    report). One StepWarning tells how many scenarios gave runtime warnings.

    client   a dask.distributed Client, a scheduler's address ("tcp://host:8786") or a
             cluster; None: the current default client, or this machine's threads when there
             is none.
    batch    scenarios per task (default: about four tasks per worker thread, at most 1000).
    steps    also return every step: (summary, steps), steps indexed by (scenario, step)
             with the columns of Result.steps.
    report   the output symbols to sum up (kestramo.DEFAULT_REPORT unless given).
    changes  a schedule of changes between steps applied to every scenario, as kestramo.run
             takes it.
    errors   "raise": every scenario is checked before anything is sent, and InputError names
             the first that fails; a step that fails raises KestramoError. "report": such
             scenarios get the status "input errors" or "step failed" (with the message a
             sweep gives) and the others go on.

    progress True: a tqdm bar (tqdm installed) or a counter on standard error; a function:
             called with (scenarios done, scenarios in all) as batches finish.
    futures  True (with a Dask client): return at once the Dask futures of the batches, in
             order, each of the DataFrame of its scenarios' rows (with steps=True, of its
             (summary, steps)); pandas.concat of their results is the table run_many returns.
             The client stays open while they run.

    Values beyond their physical bounds are warned of as kestramo.run warns of them (not with
    futures=True: the tables of the futures keep the numbers without a word).

    A batch whose worker dies is run again by Dask on another worker; the call returns when
    every batch is complete, or raises (a batch on which too many workers died raises Dask's
    KilledWorker). Nothing is returned in part.
    """
    if errors not in ("raise", "report"):
        raise ValueError(f'errors is "raise" or "report", not {errors!r}')
    report = kestramo._report_of(report)
    for symbol in report:
        if symbol not in kestramo.OUTPUT_SYMBOLS:
            raise KeyError(f"'{symbol}' is not an output symbol")
    items = _scenarios(scenarios)
    schedule = kestramo._schedule_of(changes)
    if batch is not None and (isinstance(batch, bool) or not isinstance(batch, int) or batch < 1):
        raise ValueError(f"batch is a whole number of 1 or more, not {batch!r}")
    raise_errors = errors == "raise"
    if raise_errors:
        problems = _kestramo.problems(items, schedule)
        if problems:
            index, lines, errors_found = problems[0]
            more = f"\n(and {len(problems) - 1} more scenarios with input errors)" if len(problems) > 1 else ""
            raise kestramo.InputError(f"scenario {index}: " + "\n".join(lines) + more, errors_found)

    if futures and progress not in (None, False):
        raise ValueError("progress is for the calls that wait: with futures=True, watch the futures")
    client, own = _client_of(client)
    if futures and client is None:
        raise ValueError("futures=True needs a Dask client (none was given, and there is no default client)")
    try:
        if batch is None:
            batch = min(_MAX_BATCH, max(1, math.ceil(len(items) / (_threads_of(client) * _BATCHES_PER_THREAD))))
        starts = range(0, len(items), batch)
        blobs = [_kestramo.pack(items[i:i + batch]) for i in starts]
        task = functools.partial(_run_batch, report=tuple(report), keep_steps=bool(steps), raise_errors=raise_errors,
                                 schedule=schedule)
        if futures:
            own = False  # the futures need the client
            runs = client.map(task, blobs, pure=False)
            return [client.submit(_batch_table, run, [s.path for s in items[i:i + batch]], tuple(report), bool(steps), i,
                                  pure=False)
                    for i, run in zip(starts, runs)]
        shown = _progress.reporter(progress, len(items), "scenarios")
        try:
            results = _gathered(client, task, blobs, [min(batch, len(items) - i) for i in starts], shown)
        finally:
            if shown is not None:
                shown.close()
    finally:
        if own:
            client.close()
    # Values beyond their physical bounds, as kestramo.run warns of them, in the scenarios' order.
    for note in (note for r in results for note in r["notes"]):
        warnings.warn(note, kestramo.InputWarning, stacklevel=2)
    # Runtime warnings: once for the whole call, the column warnings counts each scenario's steps.
    warned = sum(int((r["warnings"] > 0).sum()) for r in results)
    if warned:
        warnings.warn(f"{warned} of {len(items)} scenarios gave runtime warnings in some steps (the column warnings "
                      "counts them; kestramo.run(scenario).warnings has their lines)", kestramo.StepWarning, stacklevel=2)
    return _assemble([s.path for s in items], results, report, steps)


def _gathered(client, task, blobs, sizes, shown):
    """The results of the task on every blob, in order, on this machine's threads or the
    client's workers; shown (if any) hears the scenarios done as batches finish."""
    done = 0
    if client is None:
        with ThreadPoolExecutor(max_workers=_threads_of(None)) as pool:
            pending = [pool.submit(task, b) for b in blobs]
            if shown is not None:
                which = {f: size for f, size in zip(pending, sizes)}
                for f in concurrent.futures.as_completed(pending):
                    done += which[f]
                    shown(done)
            return [f.result() for f in pending]
    pending = client.map(task, blobs, pure=False)
    try:
        if shown is not None:
            from distributed import as_completed
            which = {f.key: size for f, size in zip(pending, sizes)}
            for f in as_completed(pending):
                done += which[f.key]
                shown(done)
        return client.gather(pending)
    finally:
        client.cancel(pending)


def _in_batches(client, task, items, per_thread, **arguments):
    """The task on batches of the rows of items (a NumPy array), about per_thread batches per
    worker thread of client (a Client, a scheduler's address or a cluster), each with the
    arguments: the first row of each batch and its result, in order."""
    client, own = _client_of(client)
    try:
        size = max(1, math.ceil(len(items) / (_threads_of(client) * per_thread)))
        starts = list(range(0, len(items), size))
        futures = client.map(task, [items[i:i + size].tolist() for i in starts], pure=False, **arguments)
        try:
            return list(zip(starts, client.gather(futures)))
        finally:
            client.cancel(futures)
    finally:
        if own:
            client.close()


def _batch_table(result, names, report, steps, start):
    """The task that makes one batch's rows of the table (for futures=True)."""
    return _assemble(names, [result], list(report), steps, start)


def _assemble(names, results, report, steps, start=0):
    n = len(names)
    index = pd.RangeIndex(start, start + n, name="scenario")
    if results:
        status = np.concatenate([r["status"] for r in results])
        steps_run = np.concatenate([r["steps"] for r in results])
        warned = np.concatenate([r["warnings"] for r in results])
        messages = [m for r in results for m in r["message"]]
        values = np.concatenate([r["summary"] for r in results])
    else:
        status = np.zeros(0, np.uint8)
        steps_run = np.zeros(0, np.int32)
        warned = np.zeros(0, np.int32)
        messages = []
        values = np.zeros((0, 3 * len(report)))
    table = pd.DataFrame({
        "name": pd.Series(names, index=index, dtype=object),
        "status": pd.Series([_STATUS[c] for c in status], index=index, dtype=object),
        "steps": pd.Series(steps_run.astype(np.int64), index=index),
        "message": pd.Series(messages, index=index, dtype=object),
        "warnings": pd.Series(warned.astype(np.int64), index=index),
    })
    stats = pd.DataFrame(values, index=index, columns=kestramo._summary_columns(report))
    table = pd.concat([table, stats], axis=1)
    if not steps:
        return table
    counts = np.concatenate([r["counts"] for r in results]) if results else np.zeros(0, np.int32)
    numbers = np.concatenate([r["numbers"] for r in results]) if results else np.zeros(0, np.int32)
    rows = np.concatenate([r["values"] for r in results]) if results else np.zeros((0, len(kestramo.OUTPUT_SYMBOLS)))
    which = np.repeat(np.arange(start, start + n), counts)
    all_steps = pd.DataFrame(rows, index=pd.MultiIndex.from_arrays([which, numbers], names=["scenario", "step"]),
                             columns=list(kestramo.OUTPUT_SYMBOLS))
    return table, all_steps
