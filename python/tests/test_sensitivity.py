"""kestramo.sensitivity: the table of kestramo-cli sensitivity value for value, the same on any
number of threads and on a Dask cluster, and arguments it refuses with one clear error."""

import io
import logging

import numpy as np
import pandas as pd
import pytest

import kestramo
from conftest import EXAMPLES, cli

FIELD = EXAMPLES / "ten-year-field.inp"
SEASONS = EXAMPLES / "wet-and-dry-seasons.csv"
VARY = {"Flr": (0.2, 1.0), "Go": (0.0, 0.3), "Cic": (0.5, 2.0)}


@pytest.mark.parametrize("method, samples", [("sobol", 40), ("morris", 6)])
def test_the_table_of_kestramo_cli(tmp_path, method, samples):
    table = kestramo.sensitivity(FIELD, VARY, ["CrA:mean", ("Dw", "max")], method=method, samples=samples, seed=4,
                                 changes=SEASONS, jobs=3)
    printed = cli("sensitivity", FIELD, "--vary", "Flr=0.2:1", "--vary", "Go=0:0.3", "--vary", "Cic=0.5:2",
                  "--report", "CrA:mean", "--report", "Dw:max", "--method", method, "--samples", samples, "--seed", 4,
                  "--changes", SEASONS, "-o", tmp_path / "sens.csv")
    assert printed.returncode == 0, printed.stderr
    expected = pd.read_csv(tmp_path / "sens.csv", float_precision="round_trip")
    pd.testing.assert_frame_equal(table, expected, check_exact=True)
    assert list(table["output"].unique()) == ["CrA_mean", "Dw_max"]
    assert table.attrs["runs"] == samples * (len(VARY) + (2 if method == "sobol" else 1))
    assert table.attrs["failed_runs"] == 0
    assert "<svg" in table.attrs["svg"]
    one = kestramo.sensitivity(FIELD, VARY, "CrA:mean,Dw:max", method=method, samples=samples, seed=4, changes=SEASONS,
                               jobs=1)
    pd.testing.assert_frame_equal(one, table, check_exact=True)


def test_the_runs_on_a_dask_cluster_give_the_same_table():
    from distributed import Client, LocalCluster
    here = kestramo.sensitivity(FIELD, VARY, ["CrA:mean"], samples=30, seed=2, changes=SEASONS)
    with LocalCluster(n_workers=2, processes=True, threads_per_worker=1, dashboard_address=None,
                      silence_logs=logging.CRITICAL) as cluster, Client(cluster) as client:
        there = kestramo.sensitivity(FIELD, VARY, ["CrA:mean"], samples=30, seed=2, changes=SEASONS, client=client)
    pd.testing.assert_frame_equal(there, here, check_exact=True)


def test_only_the_input_that_matters():
    table = kestramo.sensitivity(EXAMPLES / "page-defaults.inp", {"Pp": "0.1:0.6", "Cic": "1:4"}, ["Dw:mean"],
                                 samples=200).set_index(["input", "index"])
    assert table.loc[("Cic", "ST"), "value"] == 0
    assert table.loc[("Pp", "ST"), "value"] == pytest.approx(1, abs=0.2)


@pytest.mark.parametrize("arguments, error, message", [
    (dict(vary={"Pp": (0.6, 0.2)}), kestramo.StudyError, "the range 0.6 to 0.2 is not one"),
    (dict(vary={"Pp": [0.1, 0.2, 0.3]}), TypeError, r"vary\['Pp'\] is a pair"),
    (dict(vary={"Rain": (0, 1)}), kestramo.StudyError, 'unknown input symbol "Rain"'),
    (dict(vary={"Flr": (0, 1)}), kestramo.StudyError, "the checks refuse Flr = 0"),
    (dict(report=["Dw:median"]), kestramo.StudyError, "the statistic is last, mean or max"),
    (dict(report=["Rain"]), kestramo.StudyError, "unknown output symbol 'Rain'"),
    (dict(method="fast"), kestramo.StudyError, "method is 'morris' or 'sobol'"),
    (dict(samples=1), kestramo.StudyError, "samples is a whole number of 2 or more"),
    (dict(samples=2.5), TypeError, "samples is a whole number"),
])
def test_bad_arguments(arguments, error, message):
    given = dict(vary={"Pp": (0.1, 0.6)}, report=["Dw"])
    given.update(arguments)
    with pytest.raises(error, match=message):
        kestramo.sensitivity(EXAMPLES / "page-defaults.inp", given.pop("vary"), given.pop("report"), **given)
