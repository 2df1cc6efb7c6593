"""compare and calibrate from Python: the tables of kestramo-cli compare and calibrate, value for
value and byte for byte, from files and from DataFrames; the samples of a calibration on a Dask
cluster give the same; Ctrl-C stops it with the best so far; bad input is refused with one
clear error."""

import io
import logging
import os
import signal
import time
import warnings

import numpy as np
import pandas as pd
import pytest

import kestramo
from conftest import EXAMPLES, cli

FIELD = EXAMPLES / "ten-year-field.inp"
OBSERVED = EXAMPLES / "field-observations.csv"
SEASONS = EXAMPLES / "wet-and-dry-seasons.csv"
FIT = {"Flr": (0.2, 1.0), "Go": (0.0, 0.3)}


def test_compare_gives_compare_of_kestramo_cli_for_a_result_and_its_file(tmp_path):
    result = kestramo.run(FIELD, changes=SEASONS)
    result.write(tmp_path / "field.res")
    printed = cli("compare", tmp_path / "field.res", OBSERVED)
    assert printed.returncode == 0, printed.stderr
    expected = pd.read_csv(io.StringIO(printed.stdout), index_col="symbol", float_precision="round_trip")
    for table in (kestramo.compare(result, OBSERVED), kestramo.compare(tmp_path / "field.res", str(OBSERVED))):
        pd.testing.assert_frame_equal(table, expected, check_exact=True)
    assert list(expected.index) == ["Dw", "CrA"]


def test_observations_from_a_dataframe_in_either_form():
    result = kestramo.run(FIELD, changes=SEASONS)
    wide = pd.read_csv(OBSERVED)
    long = wide.melt(id_vars="step", var_name="symbol", value_name="value")
    from_file = kestramo.compare(result, OBSERVED)
    for frame in (wide, wide.set_index("step"), long):
        pd.testing.assert_frame_equal(kestramo.compare(result, frame), from_file, check_exact=True)
    one = kestramo.compare(result, pd.DataFrame({"step": [3], "CrA": [9.0]}))
    assert one.loc["CrA", "n"] == 1 and np.isnan(one.loc["CrA", "nse"]) and np.isnan(one.loc["CrA", "r2"])


def test_calibrate_gives_the_report_of_kestramo_cli_and_a_scenario_that_reproduces_it(tmp_path):
    c = kestramo.calibrate(FIELD, OBSERVED, FIT, changes=SEASONS, seed=3, jobs=2)
    r = cli("calibrate", FIELD, "--observed", OBSERVED, "--changes", SEASONS, "--fit", "Flr=0.2:1", "--fit", "Go=0:0.3",
            "--seed", "3", "-o", tmp_path / "report.csv", "--runs", tmp_path / "runs.csv")
    assert r.returncode == 0, r.stderr
    assert c.report_csv.encode() == (tmp_path / "report.csv").read_bytes()
    assert c.runs_csv.encode() == (tmp_path / "runs.csv").read_bytes()
    assert c.objective < 0.2 * c.base_objective
    assert list(c.values.index) == ["Flr", "Go"]
    assert c.values["Flr"] == c.scenario.Flr and c.values["Go"] == c.scenario.Go
    # The fitted scenario's run gives the reported statistics exactly.
    pd.testing.assert_frame_equal(kestramo.compare(kestramo.run(c.scenario, changes=SEASONS), OBSERVED), c.stats,
                                  check_exact=True)
    assert len(c.runs) == int(c.report.query("quantity == 'runs'")["value"].iloc[0])
    assert c.runs.loc[1, "stage"] == "base" and c.runs.loc[c.best, "objective"] == c.objective
    assert c.behavioural["behavioural"].all() and (c.behavioural["objective"] <= 2 * c.objective).all()
    assert c.ranges.loc["Flr", "behavioural_min"] <= c.values["Flr"] <= c.ranges.loc["Flr", "behavioural_max"]
    assert set(c.report["section"]) >= {"parameter", "statistic", "objective", "calibration"}
    assert not c.stopped


def test_the_samples_on_a_dask_cluster_give_the_same_calibration():
    from distributed import Client, LocalCluster
    here = kestramo.calibrate(FIELD, OBSERVED, FIT, changes=SEASONS, seed=5)
    with LocalCluster(n_workers=2, processes=True, threads_per_worker=1, dashboard_address=None,
                      silence_logs=logging.CRITICAL) as cluster, Client(cluster) as client:
        there = kestramo.calibrate(FIELD, OBSERVED, FIT, changes=SEASONS, seed=5, client=client)
    assert there.report_csv == here.report_csv
    assert there.runs_csv == here.runs_csv


def test_progress_and_ctrl_c_that_stops_with_the_best_so_far():
    calls = []

    def progress(done, planned):
        calls.append((done, planned))
        if done >= 30:
            os.kill(os.getpid(), signal.SIGINT)
        # Runs are reported at most every 50 ms, and a whole calibration of this example may take
        # no longer than that: a slow report makes the next run report too.
        time.sleep(0.06)

    with pytest.warns(RuntimeWarning, match="the calibration was stopped: the best of"):
        c = kestramo.calibrate(FIELD, OBSERVED, FIT, changes=SEASONS, jobs=1, progress=progress)
    assert c.stopped
    assert calls and all(planned == kestramo._kestramo.default_max_runs(2) for _, planned in calls)
    full = kestramo.calibrate(FIELD, OBSERVED, FIT, changes=SEASONS, jobs=1)
    assert len(c.runs) < len(full.runs)
    assert c.objective == c.runs["objective"].min()


@pytest.mark.parametrize("call, error, message", [
    (lambda: kestramo.calibrate(FIELD, OBSERVED, {"Flr": (1, 0.2)}), kestramo.StudyError,
     'fit["Flr"]: the low bound 1 must be below the high bound 0.2'),
    (lambda: kestramo.calibrate(FIELD, OBSERVED, {"CrA": (1, 2)}), kestramo.StudyError,
     'fit["CrA"]: CrA is an output symbol; only input symbols are fitted'),
    (lambda: kestramo.calibrate(FIELD, OBSERVED, {"Flrr": (0.3, 1)}), kestramo.StudyError,
     'fit["Flrr"]: unknown input symbol "Flrr"'),
    (lambda: kestramo.calibrate(FIELD, OBSERVED, ["Flr=0.2:1", "Flr=0.3:0.9"]), kestramo.StudyError,
     'fit["Flr"]: Flr is already fitted'),
    (lambda: kestramo.calibrate(FIELD, OBSERVED, ["Flr"]), kestramo.StudyError,
     "fit[0]: give \"SYMBOL=LO:HI\" texts, not 'Flr'"),
    (lambda: kestramo.calibrate(FIELD, OBSERVED, {"Flr": (0, 1)}), kestramo.StudyError,
     'fit["Flr"]: the checks refuse Flr = 0: Leaching efficiencies Flr, Flt, and Flq must be > 0.'),
    (lambda: kestramo.calibrate(FIELD, OBSERVED, FIT, max_runs=10), kestramo.StudyError,
     "max_runs=10: 10 runs are too few for 2 parameters: give at least "),
    (lambda: kestramo.calibrate(FIELD, OBSERVED, FIT, behavioural=0.5), kestramo.StudyError,
     "behavioural=0.5: the behavioural factor must be a number above 1, not 0.5"),
    (lambda: kestramo.calibrate(FIELD, pd.DataFrame({"step": [3], "CrA": ["salty"]}), FIT), kestramo.StudyError,
     'observed, line 2, column 2: "salty" is not a number (CrA)'),
    (lambda: kestramo.calibrate(FIELD, pd.DataFrame({"step": [500], "CrA": [3.0]}), FIT), kestramo.StudyError,
     "observed, line 2, column 1: step 500 is beyond the 120 steps of ten-year-field.inp"),
    (lambda: kestramo.calibrate(kestramo.Scenario(Ptr=1.5), OBSERVED, FIT), kestramo.InputError, "Ptr"),
    (lambda: kestramo.compare(kestramo.run(FIELD), EXAMPLES / "missing.csv"), FileNotFoundError, "missing.csv"),
    (lambda: kestramo.calibrate(FIELD, OBSERVED, {"Flr": 0.5}), TypeError, 'fit["Flr"] is a pair (lo, hi)'),
    (lambda: kestramo.calibrate(FIELD, OBSERVED, FIT, max_runs=-1), kestramo.StudyError,
     "max_runs=-1: a calibration makes 1 or more runs"),
    (lambda: kestramo.calibrate(FIELD, OBSERVED, FIT, seed=2**64), TypeError,
     "seed is a whole number from 0 to 2**64 - 1"),
    (lambda: kestramo.calibrate(FIELD, 42, FIT), TypeError, "observed is the path of an observation file"),
    (lambda: kestramo.compare(42, OBSERVED), TypeError, "result_or_path is a kestramo.Result"),
])
def test_bad_input_is_refused_with_one_clear_error(call, error, message):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        with pytest.raises(error) as raised:
            call()
    assert message in str(raised.value)


def test_counts_beyond_the_machine():
    # More jobs than any machine has threads run as many as it has; a budget beyond any
    # calibration's is refused naming it.
    fit = kestramo.calibrate(FIELD, OBSERVED, {"Flr": (0.2, 1.0)}, jobs=2**40, max_runs=80)
    assert len(fit.runs) <= 80
    with pytest.raises(ValueError, match="max_runs"):
        kestramo.calibrate(FIELD, OBSERVED, {"Flr": (0.2, 1.0)}, max_runs=10**30)


def test_a_ctrl_c_once_the_search_is_over_cuts_nothing_short():
    calls = []
    whole = kestramo.calibrate(FIELD, OBSERVED, {"Flr": (0.2, 1.0)}, jobs=1, max_runs=80,
                               progress=lambda done, planned: calls.append(done))
    last = calls[-1]

    def progress(done, planned):
        if done == last:
            raise KeyboardInterrupt

    with warnings.catch_warnings():
        warnings.simplefilter("error")  # no warning that it stopped
        late = kestramo.calibrate(FIELD, OBSERVED, {"Flr": (0.2, 1.0)}, jobs=1, max_runs=80, progress=progress)
    assert not late.stopped
    assert late.report_csv == whole.report_csv
