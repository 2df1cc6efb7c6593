"""Series that go on from where another ended: kestramo.run(..., after=...), Series(after=...),
Result.end_state and state files. Three daily series of 60 days run as one of 180 days."""

import pickle

import numpy as np
import pytest

import kestramo

from conftest import EXAMPLES, cli


@pytest.fixture
def daily():
    return kestramo.Scenario.read(EXAMPLES / "daily-wells-reuse.inp")


def test_three_series_are_one_unbroken_series(daily):
    whole = daily.copy()
    whole.Nm = 180
    # The steps of changes count across the series: step 61 is the first of the second.
    changes = {30: {"Pp": 0.004}, 61: {"IaA": 0.02}, 100: {"Pp": 0.001, "IaA": 0.012}}
    unbroken = kestramo.run(whole, changes)
    first = kestramo.run(daily, {30: {"Pp": 0.004}})
    second = kestramo.run(daily, changes, after=first)
    third = kestramo.run(daily, changes, after=second.end_state)
    chained = np.concatenate([r.steps.to_numpy()[1:] for r in (first, second, third)])
    np.testing.assert_array_equal(chained, unbroken.steps.to_numpy()[1:])
    assert unbroken.steps["Zs"].max() > 0  # water ponds
    assert third.end_state.steps == 180
    # Row 0 of a later series reports where the one before ended.
    for column in ("Dw", "Zs", "CrA", "CrB", "CrU", "Cqf"):
        assert second.steps[column][0] == first.steps[column][60]


def test_end_state_is_exact_and_pickles(tmp_path, daily):
    result = kestramo.run(daily)
    end = result.end_state
    assert repr(end).startswith("<kestramo.EndState after 60 steps of a day, Dw = ")
    assert (end.steps, end.step_kind) == (60, "Day")
    assert end.to_dict()["Dw"] == result.steps["Dw"][60]
    for protocol in range(pickle.HIGHEST_PROTOCOL + 1):
        assert pickle.loads(pickle.dumps(end, protocol)) == end
    assert pickle.loads(pickle.dumps(result)).end_state == end
    end.write(tmp_path / "d.state")
    assert kestramo.EndState.read(tmp_path / "d.state") == end
    assert (tmp_path / "d.state").read_bytes().decode() == end.text
    assert kestramo.EndState(end.text) == end
    # kestramo-cli run --state-out writes the same file.
    daily.write(tmp_path / "d.inp")
    assert cli("run", "--state-out", "d.inp", cwd=tmp_path).returncode == 0
    assert kestramo.EndState.read(tmp_path / "d.state") == end
    after_file = kestramo.run(daily, after=tmp_path / "d.state")
    after_result = kestramo.run(daily, after=result)
    np.testing.assert_array_equal(after_file.steps.to_numpy(), after_result.steps.to_numpy())


def test_series_goes_on_as_run_does(daily):
    first = kestramo.run(daily)
    series = kestramo.Series(daily, after=first)
    rows = list(series)
    expected = kestramo.run(daily, after=first)
    np.testing.assert_array_equal(np.array([r.to_numpy() for r in rows]), expected.steps.to_numpy()[1:])
    assert series.result().end_state == expected.end_state


def test_dates_run_on_across_the_chain(daily):
    first = kestramo.run(daily, start="2020-01-01")
    second = kestramo.run(daily, after=first, start="2020-01-01")
    assert str(second.start) == "2020-03-01"
    assert [str(d.date()) for d in second.steps["date"].iloc[[0, -1]]] == ["2020-02-29", "2020-04-29"]


def test_after_that_cannot_be_used(tmp_path, daily):
    with pytest.raises(TypeError, match="after is a Result, an EndState or the path of a state file, not int"):
        kestramo.run(daily, after=5)
    with pytest.raises(kestramo.StudyError, match="has steps of a month, but the series it would go on from had "
                                                  "steps of a day"):
        kestramo.run(EXAMPLES / "page-defaults.inp", after=kestramo.run(daily))
    (tmp_path / "x.state").write_text("Kestramo state 1\nTst Day\n")
    with pytest.raises(kestramo.StudyError, match="the value of steps is missing"):
        kestramo.EndState.read(tmp_path / "x.state")
    with pytest.raises(FileNotFoundError):
        kestramo.EndState.read(tmp_path / "missing.state")
