"""A series one time step at a time: the same records as the whole series, and changes between
steps taken as the desktop's input changes are (the same as a schedule of them)."""

import warnings

import numpy as np
import pandas as pd
import pytest

import kestramo
from conftest import EXAMPLES, EXAMPLE_NAMES


@pytest.mark.parametrize("name", EXAMPLE_NAMES)
def test_the_steps_are_the_whole_series(name):
    whole = kestramo.run(EXAMPLES / name)
    series = kestramo.Series(EXAMPLES / name)
    assert series.step == 1
    steps = list(series)
    assert [s.name for s in steps] == list(range(1, whole.steps_run + 1))
    assert all(isinstance(s, kestramo.Step) and list(s) == list(kestramo.OUTPUT_SYMBOLS) for s in steps)
    rows = [s.to_series() for s in steps]
    assert all(isinstance(r, pd.Series) and r.name == s.name for r, s in zip(rows, steps))
    pd.testing.assert_frame_equal(pd.DataFrame(rows).rename_axis("step"), whole.steps.iloc[1:], check_freq=False)
    pd.testing.assert_frame_equal(series.result().steps, whole.steps)
    assert series.result().warnings == whole.warnings and series.step == whole.steps_run + 1
    assert list(series) == []  # over


def test_a_step_answers_by_symbol_as_its_series_does():
    step = next(kestramo.Series(EXAMPLES / "weekly-no-drains.inp"))
    row = step.to_series()
    assert step.name == 1 and len(step) == len(kestramo.OUTPUT_SYMBOLS) and "CrA" in step and "Xy" not in step
    for symbol, value in step.items():
        assert step[symbol] == value or (np.isnan(value) and np.isnan(row[symbol]))
        assert step.get(symbol) == row[symbol] or np.isnan(row[symbol])
    assert np.isnan(step["Gd"])  # no drains: the result file's dash
    assert list(step.keys()) == list(row.index) and step.get("Xy", 7) == 7
    np.testing.assert_array_equal(step.to_numpy(), row.to_numpy())
    with pytest.raises(KeyError, match="'Xy' is not an output symbol"):
        step["Xy"]


def test_a_feedback_loop_is_the_schedule_it_makes():
    # Irrigate more once the root zone of A land passes a threshold.
    series = kestramo.Series(EXAMPLES / "page-defaults.inp")
    changes = {}
    for step in series:
        if step["CrA"] > 7.5 and series.scenario.IaA < 1.2:
            series.scenario["IaA"] = round(series.scenario.IaA + 0.2, 10)
            changes[series.step] = {"IaA": series.scenario.IaA}
    assert changes
    pd.testing.assert_frame_equal(series.result().steps, kestramo.run(EXAMPLES / "page-defaults.inp", changes).steps)


def test_the_page_rules_apply_to_a_change():
    series = kestramo.Series(EXAMPLES / "page-defaults.inp")
    next(series)
    series.scenario.Gw = 0  # no wells: the page sets the wells' fraction Fw to -1
    next(series)
    assert series.scenario.Fw == -1


@pytest.mark.parametrize("name, symbol, value", [
    ("page-defaults.inp", "Dd", 1.5), ("weekly-no-drains.inp", "A", 0.3), ("weekly-no-drains.inp", "B", 0.2),
])
def test_a_change_of_what_stays_from_the_first_step_warns(name, symbol, value):
    series = kestramo.Series(EXAMPLES / name)
    next(series)
    series.scenario[symbol] = value
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        next(series)
    assert [str(w.message) for w in caught] == [
        f"{EXAMPLES / name}: within a series {symbol} stays that of its first step, as on the desktop; the "
        "change reaches only the checks and the fields it rules out"]
    assert all(w.category is kestramo.InputWarning for w in caught)


def test_a_refused_change_ends_the_series_with_the_steps_before_it():
    series = kestramo.Series(EXAMPLES / "page-defaults.inp")
    for step in series:
        if series.step == 4:
            series.scenario.A = 1.5
            break
    with pytest.raises(kestramo.InputError) as raised:
        next(series)
    e = raised.value
    assert e.step == 4 and e.errors and e.result.steps_run == 3
    assert str(e).splitlines()[0] == f"{EXAMPLES / 'page-defaults.inp'}: the input changes for step 4 are refused:"
    assert list(series) == []


@pytest.mark.parametrize("symbol, value, error, message", [
    ("Nm", 24, kestramo.StudyError, "Nm"),
    ("Tst", "Week", kestramo.StudyError, "Tst shapes the series"),
])
def test_what_shapes_the_series_cannot_change_within_it(symbol, value, error, message):
    series = kestramo.Series(EXAMPLES / "page-defaults.inp")
    next(series)
    series.scenario[symbol] = value
    with pytest.raises(error, match=message):
        next(series)


def test_a_scenario_that_cannot_run_is_refused_at_once():
    s = kestramo.Scenario()
    s.Ptr = 0
    with pytest.raises(kestramo.InputError) as raised:
        kestramo.Series(s)
    assert raised.value.step is None and raised.value.errors == s.check()


def test_the_series_ends_at_the_bottom_of_the_aquifer():
    series = kestramo.Series(kestramo.Scenario(Dq=1, Go=0.9))
    steps = list(series)
    assert series.result().bottom_reached and len(steps) == series.result().steps_run < 12


@pytest.mark.parametrize("symbol, value", [("Pp", 0.2), ("A", 0.3), ("Dw0", 1.1)])
def test_a_change_before_the_first_step_is_the_scenario_itself(symbol, value):
    series = kestramo.Series(EXAMPLES / "weekly-no-drains.inp")
    series.scenario[symbol] = value
    list(series)
    changed = kestramo.Scenario.read(EXAMPLES / "weekly-no-drains.inp")
    changed[symbol] = value
    pd.testing.assert_frame_equal(series.result().steps, kestramo.run(changed).steps)


def test_a_step_that_cannot_be_computed_can_be_tried_again_after_a_change():
    # Without drains from step 2 on, the drains' fields are -1 while the drains stay: the water
    # balance has no solution. The input given back, the series goes on as if nothing happened.
    path = EXAMPLES / "page-defaults.inp"
    series = kestramo.Series(path)
    next(series)
    before = series.scenario.copy()
    series.scenario.update(Kd=0, Cx0=5)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", kestramo.InputWarning)
        with pytest.raises(kestramo.KestramoError, match=f"^{path}: The water balance of time step 2 has no solution"):
            next(series)
    assert series.step == 2 and series.scenario.QH1 == -1  # the change as the page took it
    series.scenario = before
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", kestramo.InputWarning)
        list(series)
    pd.testing.assert_frame_equal(series.result().steps, kestramo.run(path).steps)


def test_a_change_runs_as_the_input_file_holds_it():
    # IaA's column holds five decimals: 0.8567891 runs as 0.85679, as the desktop's page saves it, and
    # the loop says so once; the scenario then shows the value as taken.
    series = kestramo.Series(EXAMPLES / "page-defaults.inp")
    next(series)
    series.scenario.IaA = 0.8567891
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        next(series)
    assert [(w.category, str(w.message)) for w in caught] == [
        (kestramo.InputWarning, f"{EXAMPLES / 'page-defaults.inp'}: step 2: IaA = 0.8567891 is run as the input file "
                                "holds it: 0.85679")]
    assert series.scenario.IaA == 0.85679
    for _ in series:
        pass
    held = kestramo.run(EXAMPLES / "page-defaults.inp", {2: {"IaA": 0.85679}})
    pd.testing.assert_frame_equal(series.result().steps, held.steps)
    # A schedule of changes says so too.
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        fine = kestramo.run(EXAMPLES / "page-defaults.inp", {2: {"IaA": 0.8567891}})
    assert [str(w.message) for w in caught] == [
        f"{EXAMPLES / 'page-defaults.inp'}: step 2: IaA = 0.8567891 is run as the input file holds it: 0.85679"]
    pd.testing.assert_frame_equal(fine.steps, held.steps)


def test_a_schedule_with_the_loops_own_changes_on_top():
    seasons = EXAMPLES / "wet-and-dry-seasons.csv"
    field = EXAMPLES / "ten-year-field.inp"
    # The schedule alone is run's series.
    alone = kestramo.Series(field, changes=seasons)
    list(alone)
    pd.testing.assert_frame_equal(alone.result().steps, kestramo.run(field, seasons).steps, check_exact=True)
    # The loop's change of a step the schedule changes too: both typed, the loop's last.
    series = kestramo.Series(field, changes=seasons, start="2015-01-01")
    for step in series:
        if series.step == 10:
            series.scenario.update(IaA=0.9, Flr=0.7)
    schedule = pd.read_csv(seasons)
    schedule.loc[schedule.step == 10, "IaA"] = 0.9
    schedule["Flr"] = [0.7 if s == 10 else float("nan") for s in schedule.step]
    expected = kestramo.run(field, schedule, start="2015-01-01").steps
    pd.testing.assert_frame_equal(series.result().steps, expected, check_exact=True)
    assert series.result().steps["date"].iloc[-1] == pd.Timestamp("2024-12-31")


def test_a_pickled_series_goes_on_with_the_same_steps():
    import pickle
    field = EXAMPLES / "ten-year-field.inp"
    seasons = EXAMPLES / "wet-and-dry-seasons.csv"

    def feedback(series, steps):
        rows = []
        for step in series:
            rows.append(step)
            if step["CrA"] > 9 and series.scenario.IaA < 1.4:
                series.scenario.IaA = round(series.scenario.IaA + 0.1, 10)
            if len(rows) == steps:
                break
        return rows

    series = kestramo.Series(field, changes=seasons)
    feedback(series, 30)
    series.scenario.Pp = 0.05  # a change not yet taken goes with the pickle
    checkpoint = pickle.loads(pickle.dumps(series))
    assert checkpoint.step == series.step == 31
    assert checkpoint.scenario == series.scenario
    rest, again = feedback(series, 1000), feedback(checkpoint, 1000)
    pd.testing.assert_frame_equal(pd.DataFrame(again), pd.DataFrame(rest), check_exact=True)
    pd.testing.assert_frame_equal(checkpoint.result().steps, series.result().steps, check_exact=True)
    assert list(pickle.loads(pickle.dumps(series))) == []  # an ended series stays ended
