"""Bad input gives clear Python exceptions with kestramo-cli's messages, and leaves nothing
half-written."""

import math
import warnings

import pytest

import kestramo
from conftest import EXAMPLES, cli

TEST_DATA = EXAMPLES.parent / "tests" / "data"


def cli_messages(*args):
    """kestramo-cli's error lines, without its own name in front."""
    return [line.removeprefix("kestramo-cli: ") for line in cli(*args).stderr.splitlines()]


@pytest.mark.parametrize("make_path, error, cli_args", [
    (lambda d: d / "missing.inp", kestramo.FileError, ["check"]),
    (lambda d: d, kestramo.FileError, ["check"]),  # a folder
    (lambda d: TEST_DATA / "month-2.res", kestramo.ConversionError, ["check"]),  # not an input file
])
def test_files_that_are_no_input_files(tmp_path, make_path, error, cli_args):
    path = make_path(tmp_path)
    with pytest.raises(error) as raised:
        kestramo.Scenario.read(path)
    assert [str(raised.value)] == cli_messages(*cli_args, path)
    with pytest.raises(error):
        kestramo.run(path)


def test_a_value_that_is_not_a_number_tells_where():
    with pytest.raises(kestramo.ConversionError) as raised:
        kestramo.Scenario.read(TEST_DATA / "month-2.res")
    e = raised.value
    assert (e.file, e.line, e.text, e.field) == (str(TEST_DATA / "month-2.res"), 4, "The", "Area")
    assert isinstance(e, ValueError) and isinstance(e, kestramo.KestramoError)


@pytest.mark.parametrize("damage, message", [
    (lambda text: text[:3000], "ends early: only 1 of its 2 time steps could be read."),
    (lambda text: text.replace(b"MONTH:    1", b"MONTH:    7"), "is damaged at record 1"),
    (lambda text: b"", "holds no time-step records; it is not a result file."),
])
def test_result_files_that_are_not_whole(tmp_path, damage, message):
    path = tmp_path / "bad.res"
    path.write_bytes(damage((TEST_DATA / "month-2.res").read_bytes()))
    with pytest.raises(kestramo.FileError, match=message):
        kestramo.read_results(path)
    with pytest.raises(kestramo.FileError) as raised:
        kestramo.read_results(tmp_path / "missing.res")
    assert [str(raised.value)] == cli_messages("group", "Dw", tmp_path / "missing.res")


@pytest.mark.parametrize("action, error", [
    (lambda s: s["Xx"], KeyError),
    (lambda s: s.Xx, AttributeError),
    (lambda s: s.__setitem__("Xx", 1), KeyError),
    (lambda s: setattr(s, "pp", 1), AttributeError),
    (lambda s: kestramo.Scenario(Xx=1), KeyError),
    (lambda s: s.update(Pp=0.1, Xx=1), KeyError),
    (lambda s: s.__setitem__("Pp", "wet"), TypeError),
    (lambda s: setattr(s, "Pp", None), TypeError),
    (lambda s: setattr(s, "Pp", 1j), TypeError),
    (lambda s: setattr(s, "Pp", math.nan), ValueError),
    (lambda s: setattr(s, "Kd", "1"), TypeError),
    (lambda s: setattr(s, "Kd", 0.5), ValueError),
    (lambda s: setattr(s, "Nm", 2**40), ValueError),
    (lambda s: setattr(s, "NS", 2), ValueError),
    (lambda s: setattr(s, "Tst", "Year"), ValueError),
    (lambda s: setattr(s, "Title1", 5), TypeError),
    (lambda s: setattr(s, "Title1", "two\nlines"), ValueError),
])
def test_unknown_symbols_and_values_of_the_wrong_kind(action, error):
    s = kestramo.Scenario.read(EXAMPLES / "page-defaults.inp")
    before = s.copy()
    with pytest.raises(error):
        action(s)
    assert s == before


@pytest.mark.parametrize("changes", [
    {"Nm": 200, "Ptr": 0},   # the full check
    {"A": 0.8, "B": 0.5},    # the quick check before saving
])
def test_a_scenario_that_fails_its_checks_runs_nothing(tmp_path, changes):
    s = kestramo.Scenario.read(EXAMPLES / "page-defaults.inp")
    s.update(changes)
    s.write(tmp_path / "bad.inp")
    with pytest.raises(kestramo.InputError) as raised:
        kestramo.run(s)
    printed = cli("run", tmp_path / "bad.inp")
    assert printed.returncode == 2
    assert str(raised.value).splitlines() == printed.stderr.splitlines()
    # kestramo-cli stops at the quick check when it refuses; check() goes on with the full one.
    assert raised.value.errors and raised.value.errors == s.check()[:len(raised.value.errors)]
    assert sorted(p.name for p in tmp_path.iterdir()) == ["bad.inp"]


def test_files_are_written_whole_or_not_at_all(tmp_path):
    res = kestramo.run(EXAMPLES / "page-defaults.inp")
    with pytest.raises(kestramo.FileError, match="missing"):
        res.write(tmp_path / "missing" / "x.res")
    with pytest.raises(kestramo.FileError, match="could not be opened"):
        kestramo.Scenario().write(tmp_path / "missing" / "x.inp")
    (tmp_path / "x.res").write_bytes(b"old")
    with pytest.raises(kestramo.FileError):
        res.write(tmp_path / "x.res", tmp_path / "missing" / "x.frq")
    with pytest.raises(kestramo.FileError, match="control character"):
        res.write(tmp_path / "x\ny.res")
    assert (tmp_path / "x.res").read_bytes() == b"old"
    assert sorted(p.name for p in tmp_path.iterdir()) == ["x.res"]


def test_a_step_that_cannot_be_computed_raises():
    s = kestramo.Scenario(Pp=1e308, EpA=1e308)
    assert s.check() == []
    with pytest.raises(kestramo.KestramoError, match="^scenario: .*Please adjust the input.$"):
        kestramo.run(s)


@pytest.mark.parametrize("changes, error, message", [
    ({1: {"Pp": 0.1}}, kestramo.StudyError, "step 1 cannot change"),   # before the first step
    ({13: {"Pp": 0.1}}, kestramo.StudyError, "step 13 is beyond the 12 steps"),
    ({2.5: {"Pp": 0.1}}, kestramo.StudyError, 'the step "2.5" is not a whole number'),
    ({3: {"Nm": 24}}, kestramo.StudyError, "Nm cannot change"),
    ({3: {"Xx": 1}}, kestramo.StudyError, 'unknown input symbol "Xx"'),
    ({3: {"Pp": "wet"}}, kestramo.StudyError, '"wet" is not a number'),
    ({3: {"Ptr": 0}}, kestramo.InputError, "for step 3 .changes. are refused"),
    ([(3, {"Pp": 0.1})], TypeError, "changes is the path of a schedule"),
    ("missing.csv", kestramo.FileError, "could not be opened"),
])
def test_changes_that_cannot_be_made(changes, error, message):
    with pytest.raises(error, match=message):
        kestramo.run(EXAMPLES / "page-defaults.inp", changes)


def test_a_refused_change_keeps_the_steps_before_it():
    with pytest.raises(kestramo.InputError) as raised:
        kestramo.run(EXAMPLES / "page-defaults.inp", {5: {"Pp": 0.2}, 7: {"Ptr": 0}})
    e = raised.value
    assert e.step == 7 and e.errors[0] == " The porespace Ptr must be > 0 and < 1."
    assert list(e.result.steps.index) == list(range(7)) and e.result.summary()["status"] == "input errors"


@pytest.mark.parametrize("word, noted", [("Weeks", True), ("day", True), ("Week", False), ("Month", False)])
def test_an_unknown_time_step_word_is_noted_as_kestramo_cli_does(tmp_path, word, noted):
    path = tmp_path / "w.inp"
    path.write_bytes((EXAMPLES / "page-defaults.inp").read_bytes().replace(b"Month", word.encode(), 1))
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        s = kestramo.Scenario.read(path)
    notes = [str(w.message) for w in caught if issubclass(w.category, kestramo.InputWarning)]
    expected = f'{path}: the time step "{word}" is not Month, Week or Day: the series runs monthly'
    assert notes == ([expected] if noted else [])
    assert s.Tst == ("Week" if word == "Week" else "Month")
    assert (expected.replace(": the time", ": note: the time", 1) in cli("check", path).stderr) == noted


def test_values_beyond_physical_bounds_are_warned_and_kept():
    s = kestramo.Scenario(Ptr=1e-9, Per=1e-12)
    assert s.check() == []
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        result = kestramo.run(s)
    notes = [str(w.message) for w in caught if issubclass(w.category, kestramo.InputWarning)]
    assert notes[0].startswith("scenario: step 1: CrA = ")
    assert notes[0].endswith(" dS/m, above the physical bound of 10000 dS/m")
    assert all(w.filename == __file__ for w in caught)
    assert result.steps["CrU"].max() > 1e17
