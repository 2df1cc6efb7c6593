"""Results as a scientific Python package's are: they pickle whole, draw themselves, show a
summary in a notebook, and hold their steps as one block of floats."""

import pickle
import warnings
import sys

import numpy as np
import pandas as pd
import pytest

import kestramo
from conftest import EXAMPLES, EXAMPLE_NAMES


@pytest.mark.parametrize("name", EXAMPLE_NAMES)
def test_a_result_pickles_whole(tmp_path, name):
    res = kestramo.run(EXAMPLES / name)
    back = pickle.loads(pickle.dumps(res))
    pd.testing.assert_frame_equal(back.steps, res.steps)
    assert (back.warnings, back.bottom_reached, back.steps_run, back.input_path) == \
        (res.warnings, res.bottom_reached, res.steps_run, res.input_path)
    res.write(tmp_path / "a.res")
    back.write(tmp_path / "b.res")
    assert (tmp_path / "a.frq").read_bytes() == (tmp_path / "b.frq").read_bytes()
    banner = lambda p: p.read_bytes().replace(b"a.RES", b"b.RES").replace(b"A.RES", b"B.RES")
    assert banner(tmp_path / "a.res") == (tmp_path / "b.res").read_bytes()


def test_a_refused_changes_steps_before_it_pickle_too():
    with pytest.raises(kestramo.InputError) as raised:
        kestramo.run(EXAMPLES / "page-defaults.inp", {4: {"A": 1.5}})
    kept = pickle.loads(pickle.dumps(raised.value.result))
    assert kept.steps_run == 3 and list(kept.steps.index) == [0, 1, 2, 3]
    error = pickle.loads(pickle.dumps(raised.value))  # as a Dask worker's error comes back
    assert (error.step, error.errors, str(error)) == (4, raised.value.errors, str(raised.value))
    pd.testing.assert_frame_equal(error.result.steps, raised.value.result.steps)


@pytest.mark.parametrize("state", [(b"", 0, 0, b""), (b"\x01" + b"\xff" * 8, 4, 0, b""), ("x",)])
def test_bytes_that_are_no_pickled_result_are_refused(state):
    series = kestramo.run(EXAMPLES / "page-defaults.inp")._series
    with pytest.raises((ValueError, TypeError)):
        type(series).__setstate__(series.__new__(type(series)), state)


def test_steps_are_one_block_of_floats_indexed_by_step():
    steps = kestramo.run(EXAMPLES / "daily-wells-reuse.inp").steps
    assert steps._mgr.nblocks == 1 and set(steps.dtypes) == {np.dtype(float)}
    assert isinstance(steps.index, pd.RangeIndex) and steps.index.name == "step"
    assert list(steps.columns) == list(kestramo.OUTPUT_SYMBOLS)
    read = kestramo.read_results(EXAMPLES.parent / "tests" / "data" / "month-2.res")
    assert isinstance(read.index, pd.RangeIndex) and list(read.index) == [0, 1]


@pytest.mark.parametrize("what, columns, negated, title, unit", [
    ("CrA", ["CrA", "CrB", "CrU"], False, "Soil salinities rootzone", "dS/m"),  # Cr4 never applies
    ("Dw", ["Dw"], True, "Depth of the water table (Dw)",  # the level, as the group's graph
     "level of the water table (m), negative below the surface"),
    (["Dw", "Gd"], ["Dw", "Gd"], False, "", "Dw (m), Gd (m3/week per m2 total area)"),  # of two units
    (["Dw"], ["Dw"], False, "", "Dw, depth of the water table (m)"),  # a depth, down the axis
    ("FfA", ["FfA", "FfB", "FfT", "JsA", "JsB"], False, "Irrigation efficiency/sufficiency", "fraction"),  # shares
])
def test_plot_draws_a_group_or_symbols(what, columns, negated, title, unit):
    pytest.importorskip("matplotlib")
    import matplotlib
    matplotlib.use("Agg")
    res = kestramo.run(EXAMPLES / "weekly-no-drains.inp")
    ax = res.plot(what)
    assert [line.get_label() for line in ax.get_lines()] == columns
    drawn = ax.get_lines()[0].get_ydata()
    expected = res.steps[columns[0]].to_numpy()
    np.testing.assert_array_equal(drawn, -expected if negated else expected)
    assert (ax.get_title(), ax.get_xlabel(), ax.get_ylabel()) == (title, "time step (weeks)", unit)
    assert ax.yaxis_inverted() == (what == ["Dw"])


def test_plot_names_what_it_does_not_know_or_lacks(monkeypatch):
    res = kestramo.run(EXAMPLES / "page-defaults.inp")
    with pytest.raises(KeyError, match="'Xy' is not an output group"):
        res.plot("Xy")
    with pytest.raises(KeyError, match="'Xy' is not an output symbol"):
        res.plot(["CrA", "Xy"])
    monkeypatch.setitem(sys.modules, "matplotlib.pyplot", None)
    with pytest.raises(ImportError, match="apt install python3-matplotlib"):
        res.plot("CrA")


def test_a_notebook_shows_how_the_series_ended_and_the_head_of_its_steps():
    html = kestramo.run(EXAMPLES / "daily-wells-reuse.inp")._repr_html_()
    assert "daily-wells-reuse.inp" in html and "ok after 60 steps" in html
    assert html.count("<tr>") == 7 and "<th>CrA</th>" in html  # the header and six steps
    unsaved = kestramo.run(kestramo.Scenario(Dq=1, Go=0.9))._repr_html_()
    assert "an unsaved scenario" in unsaved and "bottom reached after" in unsaved


def test_runtime_warnings_are_told_once_per_run():
    path = EXAMPLES / "daily-wells-reuse.inp"
    with pytest.warns(kestramo.StepWarning) as caught:
        res = kestramo.run(path)
    assert len(caught) == 1
    warned = [i for i, lines in enumerate(res.warnings) if i > 0 and lines]
    assert res.warned_steps == len(warned) > 0
    assert str(caught[0].message).startswith(
        f"daily-wells-reuse.inp: {len(warned)} of {res.steps_run} steps gave runtime warnings (Result.warnings), "
        f"the first at step {warned[0]}: ")
    assert "The drainage re-use (DRR) is reduced to equal the drainage" in str(caught[0].message)
    assert caught[0].filename == __file__
    assert f"{len(warned)} with runtime warnings" in repr(res)
    assert res.summary()["warnings"] == len(warned)
    assert list(res.summary().index[:5]) == ["name", "status", "steps", "message", "warnings"]
    # A series without them says nothing.
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        quiet = kestramo.run(EXAMPLES / "page-defaults.inp")
    assert quiet.warned_steps == 0 and "runtime" not in repr(quiet)


def test_a_group_without_values_has_no_graph():
    res = kestramo.run(EXAMPLES / "page-defaults.inp")  # no ponding water: Zs never applies
    with pytest.raises(ValueError, match="Only zero data present: the group Zs has no values"):
        res.plot("Zs")
