"""Progress of the calls that take long: a function hears (done, total) in order up to the end;
True draws a tqdm bar, or a counter on standard error without tqdm."""

import sys

import pytest

import kestramo
import kestramo.distributed
from conftest import EXAMPLES

BASE = EXAMPLES / "page-defaults.inp"


def _sweep(progress):
    return kestramo.sweep(BASE, {"Pp": "0.1:0.9:0.002"}, jobs=4, progress=progress)


def _run_many(progress):
    return kestramo.distributed.run_many([BASE] * 40, batch=3, progress=progress)


@pytest.mark.parametrize("call, total", [(_sweep, 401), (_run_many, 40)])
def test_a_function_hears_the_count_in_order_up_to_the_end(call, total):
    seen = []
    call(lambda done, all: seen.append((done, all)))
    assert seen and seen[-1] == (total, total)
    assert [d for d, _ in seen] == sorted(set(d for d, _ in seen)) and {a for _, a in seen} == {total}


@pytest.mark.parametrize("call, total", [(_sweep, 401), (_run_many, 40)])
def test_true_draws_a_bar_or_a_counter_without_tqdm(call, total, capsys, monkeypatch):
    pytest.importorskip("tqdm")
    call(True)
    assert f"{total}/{total}" in capsys.readouterr().err
    monkeypatch.setitem(sys.modules, "tqdm", None)
    call(True)
    assert capsys.readouterr().err.endswith(f"\r{total}/{total} {'variants' if call is _sweep else 'scenarios'}\n")


def test_an_error_of_the_function_is_raised_once_the_call_is_over():
    def refuse(done, total):
        raise RuntimeError("enough")
    with pytest.raises(RuntimeError, match="enough"):
        _sweep(refuse)
    with pytest.raises(TypeError, match="progress is True, False, None or a function"):
        _sweep("yes")


def test_futures_need_a_client():
    with pytest.raises(ValueError, match="futures=True needs a Dask client"):
        kestramo.distributed.run_many([BASE], futures=True)


def _calibrate(progress):
    return kestramo.calibrate(EXAMPLES / "ten-year-field.inp", EXAMPLES / "field-observations.csv",
                              {"Flr": (0.2, 1.0), "Go": (0.0, 0.3)}, changes=EXAMPLES / "wet-and-dry-seasons.csv",
                              progress=progress)


def test_a_calibration_that_ends_before_its_planned_runs_ends_its_progress_full(capsys, monkeypatch):
    # The planned runs are the most a calibration may take; the last call tells the runs made.
    seen = []
    fit = _calibrate(lambda done, planned: seen.append((done, planned)))
    made = seen[-1][0]
    most = kestramo._kestramo.default_max_runs(2)
    assert len(fit.runs) <= made < most and {planned for _, planned in seen} == {most}
    pytest.importorskip("tqdm")
    _calibrate(True)
    assert f"{made}/{made}" in capsys.readouterr().err
    monkeypatch.setitem(sys.modules, "tqdm", None)
    _calibrate(True)
    assert capsys.readouterr().err.endswith(f"\r{made}/{made} runs\n")
