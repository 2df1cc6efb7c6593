"""Dates and field data as they come, from Python: a start names the steps (month, week and day
series, a leap year among them), changes and observations may be given by date, and extra
columns, NA and weight 0 are taken as kestramo-cli takes them."""

import datetime
import pickle
import warnings

import numpy as np
import pandas as pd
import pytest

import kestramo
from conftest import EXAMPLES, cli

FIELD = EXAMPLES / "ten-year-field.inp"
OBSERVED = EXAMPLES / "field-observations.csv"
SEASONS = EXAMPLES / "wet-and-dry-seasons.csv"


@pytest.mark.parametrize("name, start, last_days", [
    ("page-defaults.inp", "2024-01-01", ["2023-12-31", "2024-01-31", "2024-02-29", "2024-03-31"]),
    ("weekly-no-drains.inp", datetime.date(2024, 2, 20), ["2024-02-19", "2024-02-26", "2024-03-04", "2024-03-11"]),
    ("daily-wells-reuse.inp", pd.Timestamp("2024-02-28"), ["2024-02-27", "2024-02-28", "2024-02-29", "2024-03-01"]),
])
def test_a_start_dates_the_steps(name, start, last_days):
    result = kestramo.run(EXAMPLES / name, start=start)
    steps = result.steps
    assert list(steps.columns[:2]) == ["date", "It"]
    assert [d.strftime("%Y-%m-%d") for d in steps["date"].iloc[:4]] == last_days
    dated = result.by_date()
    assert isinstance(dated.index, pd.DatetimeIndex) and dated.index.name == "date"
    assert list(dated["step"].iloc[:4]) == [0, 1, 2, 3]
    # Without a start everything is as it was.
    plain = kestramo.run(EXAMPLES / name).steps
    pd.testing.assert_frame_equal(steps.drop(columns="date"), plain, check_exact=True)
    with pytest.raises(ValueError, match="has no dates"):
        kestramo.run(EXAMPLES / name).by_date()
    # The date comes with a pickled result, and with read_results.
    assert pickle.loads(pickle.dumps(result)).steps["date"].equals(steps["date"])


def test_a_month_start_within_a_month_counts_from_its_first_day(tmp_path):
    with pytest.warns(kestramo.InputWarning, match="so its series starts on 2015-03-01, the first day of that month"):
        result = kestramo.run(FIELD, changes=SEASONS, start="2015-03-15")
    assert result.start == "2015-03-01"
    assert result.steps["date"].iloc[-1] == pd.Timestamp("2025-02-28")
    result.write(tmp_path / "field.res")
    table = kestramo.read_results(tmp_path / "field.res", start="2015-03-01")
    assert table["date"].equals(result.steps["date"])
    printed = cli("table", tmp_path / "field.res", "--start", "2015-03-01")
    assert printed.stdout.splitlines()[121].startswith("120,2025-02-28,")
    with pytest.raises(ValueError, match="start is a date YYYY-MM-DD, not '2015-02-30'"):
        kestramo.run(FIELD, start="2015-02-30")
    with pytest.raises(TypeError, match="start is a date"):
        kestramo.run(FIELD, start=20150301)


def test_changes_by_date_are_the_changes_by_step():
    by_step = kestramo.run(FIELD, changes={5: {"Pp": 0.1}, 13: {"Pp": 0.5}}).steps
    for changes in ({"2015-05-20": {"Pp": 0.1}, datetime.date(2016, 1, 1): {"Pp": 0.5}},
                    pd.DataFrame({"date": pd.to_datetime(["2015-05-01", "2016-01-31"]), "Pp": [0.1, 0.5]})):
        dated = kestramo.run(FIELD, changes=changes, start="2015-01-01").steps
        pd.testing.assert_frame_equal(dated.drop(columns="date"), by_step, check_exact=True)
    with pytest.raises(kestramo.StudyError, match="gives its changes by date: give the day the series starts on"):
        kestramo.run(FIELD, changes={"2015-05-20": {"Pp": 0.1}})
    with pytest.raises(kestramo.StudyError, match="2015-01-20 falls in step 1, which computes with the input file"):
        kestramo.run(FIELD, changes={"2015-01-20": {"Pp": 0.1}}, start="2015-01-01")


def test_observations_as_they_come_from_the_field():
    result = kestramo.run(FIELD, changes=SEASONS, start="2015-01-01")
    wide = pd.read_csv(OBSERVED)
    expected = kestramo.compare(result, wide)
    # By date, with a site column, NA where nothing was measured and a measurement switched off.
    field = wide.copy()
    field.insert(0, "site", "north")
    field["date"] = result.steps["date"].iloc[field["step"]].dt.strftime("%Y-%m-%d").values
    field = field.drop(columns="step")
    field.loc[len(field)] = {"site": "north", "date": "2024-06-15", "CrA": 99.0, "Dw": np.nan}
    field["w_CrA"] = [1.0] * (len(field) - 1) + [0.0]
    with pytest.warns(kestramo.InputWarning) as notes:
        table = kestramo.compare(result, field)  # the start comes with the result
    assert [str(n.message) for n in notes] == [
        'observed: the column "site" is not an output symbol, step, date, weight or w_SYMBOL, and ignored',
        "observed: 1 measurement has weight 0 and is left out"]
    pd.testing.assert_frame_equal(table, expected, check_exact=True)
    with pytest.raises(kestramo.StudyError, match='"CrAA" is not an output symbol but looks like a typo of CrA'):
        kestramo.compare(result, wide.rename(columns={"CrA": "CrAA"}))
    with pytest.raises(kestramo.StudyError, match="gives its observations by date"):
        kestramo.compare(kestramo.run(FIELD), field)
    calibrated = kestramo.calibrate(FIELD, field, {"Flr": (0.2, 1.0)}, changes=SEASONS, start="2015-01-01",
                                    max_runs=60)
    plain = kestramo.calibrate(FIELD, OBSERVED, {"Flr": (0.2, 1.0)}, changes=SEASONS, max_runs=60)
    assert calibrated.values["Flr"] == plain.values["Flr"]


def test_dated_observations_and_schedules_pickle_with_their_calendar():
    observations = kestramo._calibration._observations_of(pd.DataFrame({"date": ["2015-03-31"], "CrA": [9.0]}))
    dated = observations.dated("2015-01-01", "Month")
    assert pickle.loads(pickle.dumps(dated)).points()[0] == [3]
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        schedule = kestramo._schedule_of({"2015-06-01": {"Pp": 0.1}}).dated("2015-01-01", "Month")
    again = pickle.loads(pickle.dumps(schedule))
    assert again.by_date
    pd.testing.assert_frame_equal(kestramo.run(FIELD, changes=again).steps, kestramo.run(FIELD, changes={6: {"Pp": 0.1}}).steps)
