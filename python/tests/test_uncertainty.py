"""What a calibration says of its uncertainty, from Python: the linear intervals, correlations
and identifiability of kestramo-cli calibrate's report, the behavioural threshold of the F-test,
the profiles, the residuals of --residuals, a seeded posterior (also on a Dask cluster), the
diagnostics of compare, and the pictures."""

import logging

import numpy as np
import pandas as pd
import pytest

import kestramo
from conftest import EXAMPLES, cli

FIELD = EXAMPLES / "ten-year-field.inp"
OBSERVED = EXAMPLES / "field-observations.csv"
SEASONS = EXAMPLES / "wet-and-dry-seasons.csv"
FIT = {"Flr": (0.2, 1.0), "QH1": (0.0005, 0.005), "Go": (0.0, 0.3)}


@pytest.fixture(scope="module")
def fit():
    return kestramo.calibrate(FIELD, OBSERVED, FIT, changes=SEASONS, seed=2)


def _report_value(c, section, symbol, quantity, run=None):
    rows = c.report[(c.report.section == section) & (c.report.symbol == symbol) & (c.report.quantity == quantity)]
    if run is not None:
        rows = rows[rows["run"] == run]
    return float(rows["value"].iloc[0])


def test_the_linear_uncertainty_is_the_reports(fit, tmp_path):
    assert fit.uncertainty_note is None
    for symbol in FIT:
        row = fit.intervals.loc[symbol]
        assert row["fitted"] == fit.values[symbol]
        assert row["standard_error"] == _report_value(fit, "uncertainty", symbol, "standard_error")
        assert row["low"] == _report_value(fit, "uncertainty", symbol, "low_95")
        assert row["low"] < row["fitted"] < row["high"]
        assert 0 <= row["identifiability"] <= 1 + 1e-12
    assert list(fit.correlation.index) == list(FIT) == list(fit.correlation.columns)
    np.testing.assert_allclose(np.diag(fit.correlation), 1)
    assert fit.correlation.loc["Flr", "Go"] == _report_value(fit, "correlation", "Flr", "Go")
    se = fit.intervals["standard_error"]
    np.testing.assert_allclose(fit.covariance.to_numpy(), fit.correlation.to_numpy() * np.outer(se, se), rtol=1e-12)
    # The behavioural runs are those within the F-test's bound, stated in the report.
    n, p = 40, 3
    assert fit.f_test and fit.report.query("quantity == 'behavioural_rule'")["value"].iloc[0] == "f_test"
    assert fit.behavioural_threshold == pytest.approx(fit.objective * fit.behavioural_factor)
    assert 1 < fit.behavioural_factor < 1 + p / (n - p) * 3.5
    assert (fit.behavioural["objective"] <= fit.behavioural_threshold).all()
    # The same report from kestramo-cli, byte for byte.
    r = cli("calibrate", FIELD, "--observed", OBSERVED, "--changes", SEASONS, "--fit", "Flr=0.2:1",
            "--fit", "QH1=0.0005:0.005", "--fit", "Go=0:0.3", "--seed", "2", "-o", tmp_path / "report.csv",
            "--residuals", tmp_path / "residuals.csv")
    assert r.returncode == 0, r.stderr
    assert (tmp_path / "report.csv").read_bytes() == fit.report_csv.encode()
    assert (tmp_path / "residuals.csv").read_bytes() == fit.residuals_csv.encode()
    assert "behavioural (GLUE) runs: objective at most" in r.stderr and "not confidence intervals" in r.stderr


def test_profiles_objectives_and_residuals(fit):
    assert list(fit.profiles.columns) == ["symbol", "point", "value", "objective"]
    assert len(fit.profiles) == 3 * 5
    flr = fit.profiles[fit.profiles.symbol == "Flr"]
    assert list(flr["value"]) == pytest.approx([0.2, 0.4, 0.6, 0.8, 1.0])
    assert (flr["objective"] >= fit.objective).all()
    assert list(fit.objectives.index) == ["Dw", "CrA"]
    assert fit.objectives["fitted"].sum() == pytest.approx(fit.objective)
    assert fit.objectives["base"].sum() == pytest.approx(fit.base_objective)
    res = fit.residuals
    assert list(res.columns) == ["step", "symbol", "observed", "simulated", "residual", "weight"]
    assert len(res) == 40
    np.testing.assert_allclose(res["residual"], res["simulated"] - res["observed"], atol=1e-12)
    crA = res[res.symbol == "CrA"]
    assert np.sqrt((crA["residual"] ** 2).mean()) == pytest.approx(fit.stats.loc["CrA", "rmse"])


def test_compare_gives_kge_and_log_nse():
    table = kestramo.compare(kestramo.run(FIELD, changes=SEASONS), OBSERVED)
    assert list(table.columns) == ["n", "rmse", "bias", "mae", "nse", "r2", "kge", "log_nse"]
    assert (table["kge"] < 1).all() and table["log_nse"].notna().all()
    zero = pd.DataFrame({"step": [3, 9], "Gd": [0.0, 0.001]})
    with pytest.warns(kestramo.InputWarning, match="Gd: log_nse is left empty"):
        assert np.isnan(kestramo.compare(kestramo.run(FIELD, changes=SEASONS), zero).loc["Gd", "log_nse"])


def test_a_seeded_posterior_on_this_machine_and_on_a_cluster():
    from distributed import Client, LocalCluster
    small = {"Flr": (0.2, 1.0), "Go": (0.0, 0.3)}
    here = kestramo.calibrate(FIELD, OBSERVED, small, changes=SEASONS, posterior=200, seed=4)
    again = kestramo.calibrate(FIELD, OBSERVED, small, changes=SEASONS, posterior=200, seed=4, jobs=2)
    pd.testing.assert_frame_equal(here.posterior, again.posterior, check_exact=True)
    post = here.posterior
    assert list(post.columns) == ["Flr", "Go", "objective", "log_prob"] and len(post) == 200
    assert post["Flr"].between(0.2, 1.0).all() and post["Go"].between(0.0, 0.3).all()
    assert 0 < post.attrs["acceptance_fraction"] < 1
    # Around the fit, about as wide as the linear intervals say.
    for symbol in small:
        assert abs(post[symbol].mean() - here.values[symbol]) < 3 * here.intervals.loc[symbol, "standard_error"]
        assert 0.3 < post[symbol].std() / here.intervals.loc[symbol, "standard_error"] < 3
    with LocalCluster(n_workers=2, processes=True, threads_per_worker=1, dashboard_address=None,
                      silence_logs=logging.CRITICAL) as cluster, Client(cluster) as client:
        there = kestramo.calibrate(FIELD, OBSERVED, small, changes=SEASONS, posterior=200, seed=4, client=client)
    pd.testing.assert_frame_equal(there.posterior, here.posterior, check_exact=True)
    with pytest.raises(kestramo.StudyError, match="posterior=0: the posterior takes 1 sample or more"):
        kestramo.calibrate(FIELD, OBSERVED, small, posterior=0)


def test_the_pictures(fit, tmp_path):
    pytest.importorskip("matplotlib")
    import matplotlib
    matplotlib.use("Agg")
    axes = fit.plot()
    assert [ax.get_ylabel() for ax in axes] == ["Dw, depth of the water table (m)", "CrA (dS/m)"]
    assert axes[0].yaxis_inverted() and axes[-1].get_xlabel() == "time step (months)"
    rows = fit.plot_residuals()
    assert len(rows) == 2 and rows[1][0].get_ylabel() == "CrA residual (dS/m)"
    assert rows[1][1].get_xlabel() == "simulated CrA (dS/m)"
    with pytest.raises(ValueError, match="no posterior"):
        fit.plot_posterior()
    result = kestramo.run(FIELD, changes=SEASONS)
    compared = kestramo.compare_plot(result, OBSERVED)
    assert [line.get_label() for line in compared[1].get_lines()] == ["CrA simulated", "CrA observed"]
    ax = result.plot(["CrA"], observed=OBSERVED)
    labels = [line.get_label() for line in ax.get_lines()]
    assert labels == ["CrA", "CrA observed"]
    assert len(ax.get_lines()[1].get_xdata()) == 20
    ax.figure.savefig(tmp_path / "fit.png")
