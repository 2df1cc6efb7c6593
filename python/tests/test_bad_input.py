"""Bad input gives clear Python exceptions with kestramo-cli's messages (a file the system refused
as the OSError of its reason), and leaves nothing half-written."""

import errno
import math
import os
import pickle
import sys
import subprocess
import warnings

import pytest

import kestramo
from conftest import EXAMPLES, cli

TEST_DATA = EXAMPLES.parent / "tests" / "data"


def cli_messages(*args):
    """kestramo-cli's error lines, without its own name in front."""
    return [line.removeprefix("kestramo-cli: ") for line in cli(*args).stderr.splitlines()]


def test_a_value_that_is_not_a_number_is_named_as_kestramo_cli_names_it():
    path = TEST_DATA / "month-2.res"  # not an input file
    with pytest.raises(kestramo.ConversionError) as raised:
        kestramo.Scenario.read(path)
    assert [str(raised.value)] == cli_messages("check", path)


@pytest.mark.parametrize("make_path, error, errno_name, reason", [
    (lambda d: d / "missing.inp", FileNotFoundError, "ENOENT", "No such file or directory"),
    (lambda d: d, IsADirectoryError, "EISDIR", "Is a directory"),
])
def test_a_file_the_system_refuses_is_its_oserror(tmp_path, make_path, error, errno_name, reason):
    path = make_path(tmp_path)
    for read in (kestramo.Scenario.read, kestramo.run, kestramo.read_results, lambda p: kestramo.run(EXAMPLES / "page-defaults.inp", p)):
        with pytest.raises(error) as raised:
            read(path)
        e = raised.value
        assert isinstance(e, kestramo.FileError) and (e.errno, e.strerror, e.filename) == (getattr(errno, errno_name), reason, str(path))
        # The system said why: no guess that the file may be damaged or in use.
        assert str(e) == f'The file "{path}" could not be opened: {reason}.'
        back = pickle.loads(pickle.dumps(e))
        assert (type(back), str(back), back.errno, back.filename) == (type(e), str(e), e.errno, e.filename)


@pytest.fixture
def unwritable_folder(tmp_path):
    """A folder in which no file can be made: read-only for a user, immutable for root."""
    folder = tmp_path / "locked"
    folder.mkdir()
    if os.geteuid() != 0:
        folder.chmod(0o555)
        yield folder
        folder.chmod(0o755)
        return
    if subprocess.run(["chattr", "+i", folder], capture_output=True).returncode != 0:
        pytest.skip("root may write anywhere here, and this file system has no immutable folders")
    yield folder
    subprocess.run(["chattr", "-i", folder], check=True)


def test_a_permission_problem_is_a_permission_error(unwritable_folder):
    res = kestramo.run(EXAMPLES / "page-defaults.inp")
    for write, name in [(lambda: kestramo.Scenario().write(unwritable_folder / "x.inp"), "x.inp"),
                        (lambda: res.write(unwritable_folder / "x.res"), "x.frq")]:
        with pytest.raises(PermissionError) as raised:
            write()
        e = raised.value
        assert isinstance(e, kestramo.FileError) and e.errno in (errno.EACCES, errno.EPERM)
        assert e.filename == str(unwritable_folder / name) and e.strerror in str(e)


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
    missing = tmp_path / "missing"
    with pytest.raises(FileNotFoundError) as raised:
        res.write(missing / "x.res")
    assert str(raised.value) == (f'Writing "{missing / "x.frq"}" failed: No such file or directory. '
                                 f'"{missing / "x.frq"}" and "{missing / "x.res"}" were left as they were.')
    with pytest.raises(FileNotFoundError, match="could not be opened: No such file or directory"):
        kestramo.Scenario().write(missing / "x.inp")
    (tmp_path / "x.res").write_bytes(b"old")
    with pytest.raises(kestramo.FileError):
        res.write(tmp_path / "x.res", tmp_path / "missing" / "x.frq")
    with pytest.raises(kestramo.FileError, match="control character"):
        res.write(tmp_path / "x\ny.res")
    assert (tmp_path / "x.res").read_bytes() == b"old"
    assert sorted(p.name for p in tmp_path.iterdir()) == ["x.res"]


@pytest.mark.parametrize("frq_is", ["the same name", "a link", "a hard link"])
def test_the_result_and_frequency_file_cannot_be_one_file(tmp_path, frq_is):
    res_path, frq_path = tmp_path / "x.res", tmp_path / "x.frq"
    if frq_is == "the same name":
        frq_path = res_path
    elif frq_is == "a link":
        frq_path.symlink_to(res_path)  # to a result file that does not exist yet
    else:
        res_path.write_bytes(b"old")
        frq_path.hardlink_to(res_path)
    files = lambda: {p.name: p.read_bytes() if p.exists() else None for p in tmp_path.iterdir()}
    before = files()
    with pytest.raises(kestramo.FileError, match='^The result and the frequency file cannot both be "'):
        kestramo.run(EXAMPLES / "page-defaults.inp").write(res_path, frq_path)
    assert files() == before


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


# The core's refusals of study inputs name the argument as the call gave it; a dict or a table
# of changes goes to the core as values, never through CSV text.
@pytest.mark.parametrize("call, message", [
    (lambda: kestramo.run(_EXAMPLE, {3: {"Pp\nstep": 0.2}}), 'changes[3]["Pp\\x0astep"]: unknown input symbol "Pp\\x0astep"'),
    (lambda: kestramo.run(_EXAMPLE, {3: {"Pp": 0.2}, 13: {"Pp": 0.1}}),
     "changes[13]: step 13 is beyond the 12 steps of "),
    (lambda: kestramo.run(_EXAMPLE, {3: {"Kd": 2}}), 'changes[3]["Kd"]: Kd is 0 (no) or 1 (yes), not 2'),
    (lambda: kestramo.run(_EXAMPLE, {3: {"Pp": True}}), 'changes[3]["Pp"]: True is not a number'),
    (lambda: kestramo.run(_EXAMPLE, __import__("pandas").DataFrame({"step": [3, 3], "Pp": [0.1, 0.2]})),
     "changes, step 3: step 3 is repeated"),
    (lambda: kestramo.sweep(_EXAMPLE, {"Rain": [1, 2]}), 'vary["Rain"]: unknown input symbol "Rain"'),
    (lambda: kestramo.sweep(_EXAMPLE, {"Pp": "0:1:0"}), 'vary["Pp"]: the step of a range cannot be 0'),
    (lambda: kestramo.sweep(_EXAMPLE, ["Pp=0.1,0.2", "Pp=0.3"]), 'vary["Pp"]: Pp is already varied'),
    (lambda: kestramo.sweep(_EXAMPLE, {"Pp": "0:1"}), 'vary["Pp"]: a grid needs values or a range with a step'),
    (lambda: kestramo.sweep(_EXAMPLE, {"Pp": [0.1]}, samples=3), 'vary["Pp"]: samples need a range "lo:hi"'),
    (lambda: kestramo.sweep(_EXAMPLE, {"Pp": "0:1"}, samples=0), "samples=0: the samples must be 1 or more"),
])
def test_study_inputs_are_named_as_the_call_gave_them(call, message):
    with pytest.raises(kestramo.StudyError) as raised:
        call()
    assert str(raised.value).startswith(message), str(raised.value)


def test_a_schedule_given_as_values_pickles_with_its_changes():
    res = kestramo.run(_EXAMPLE, {5: {"IaA": 1.0}, 9: {"Kd": 1}})
    schedule = kestramo._schedule_of({5: {"IaA": 1.0}, 9: {"Kd": 1}})
    back = pickle.loads(pickle.dumps(schedule))
    assert kestramo.run(_EXAMPLE, back).steps.equals(res.steps)
    with pytest.raises(kestramo.StudyError, match=r"^changes\[13\]: step 13 is beyond"):
        kestramo.run(_EXAMPLE, pickle.loads(pickle.dumps(kestramo._schedule_of({13: {"Pp": 0.1}}))))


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


def _step_by_step(scenario):
    series = kestramo.Series(scenario)
    for _ in series:
        pass
    return series.result().steps["CrU"].max()


def _many(scenario):
    import kestramo.distributed
    return kestramo.distributed.run_many([scenario], report=["CrU"])["CrU_max"][0]


# Each way of computing a series, with the highest CrU it reports.
@pytest.mark.parametrize("compute", [lambda s: kestramo.run(s).steps["CrU"].max(), _step_by_step, _many])
def test_values_beyond_physical_bounds_are_warned_and_kept(compute):
    s = kestramo.Scenario(Ptr=1e-9, Per=1e-12)
    assert s.check() == []
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        highest = compute(s)
    notes = [str(w.message) for w in caught if issubclass(w.category, kestramo.InputWarning)]
    assert notes[0].startswith("scenario: step 1: CrA = ")
    assert notes[0].endswith(" dS/m, above the physical bound of 10000 dS/m")
    assert all(w.filename == __file__ for w in caught)
    assert highest > 1e17


def test_a_sweep_warns_of_its_variants_beyond_physical_bounds():
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        # The smallest pore spaces the input file holds, as the variants run.
        base = kestramo.Scenario(Ptx=0.01, Ptq=0.01, Per=0.001, Pex=0.001, Peq=0.001)
        table = kestramo.sweep(base, {"Ptr": [0.01, 0.5]}, jobs=2)
    notes = [str(w.message) for w in caught if issubclass(w.category, kestramo.InputWarning)]
    assert notes == ["scenario: 1 of 2 variants with values beyond physical bounds (see their message)"]
    assert all(w.filename == __file__ for w in caught)
    assert table["message"][1].endswith(" dS/m, above the physical bound of 10000 dS/m")
    assert table["message"][2] == ""


@pytest.mark.parametrize("protocol", range(pickle.HIGHEST_PROTOCOL + 1))
def test_every_pickle_protocol_works(protocol):
    s = kestramo.Scenario(Pp=0.25, Title1="pickled")
    assert pickle.loads(pickle.dumps(s, protocol)) == s
    res = kestramo.run(s, {5: {"IaA": 1.0}})
    back = pickle.loads(pickle.dumps(res, protocol))
    assert back.steps.equals(res.steps) and back.summary().equals(res.summary())


_PICKLED_OBJECTS = '''
import pickle, sys, warnings
import kestramo
examples = sys.argv[1]
warnings.simplefilter("ignore")
fit = kestramo.calibrate(examples + "/ten-year-field.inp", examples + "/field-observations.csv",
                         {"Flr": (0.2, 1.0)}, max_runs=72)
series = kestramo.Series(examples + "/page-defaults.inp")
next(series)
res = kestramo.run(examples + "/page-defaults.inp")
objects = {"Scenario": kestramo.Scenario(Pp=0.3), "Result": res, "EndState": res.end_state, "Series": series,
           "Calibration": fit}
for name, thing in objects.items():
    for protocol in range(pickle.HIGHEST_PROTOCOL + 1):
        try:
            data = pickle.dumps(thing, protocol)
        except TypeError:
            print(name, protocol, "TypeError")
            continue
        back = pickle.loads(data)
        print(name, protocol, type(back).__name__)
print("done")
'''


def test_every_public_object_pickles_with_every_protocol():
    # Each protocol either gives the object back or raises TypeError; none ends the
    # interpreter (protocols 0 and 1 made the module's objects without their constructor).
    import subprocess
    ran = subprocess.run([sys.executable, "-c", _PICKLED_OBJECTS, str(EXAMPLES)], capture_output=True, text=True,
                         timeout=120)
    assert ran.returncode == 0, ran.stderr
    lines = ran.stdout.splitlines()
    assert lines[-1] == "done"
    for line in lines[:-1]:
        name, protocol, made = line.split()
        assert made in (name, "TypeError"), line
    assert "Calibration 0 Calibration" in lines


def test_a_nan_given_as_a_change_is_refused_as_inf_is():
    for value in (math.nan, math.inf):
        with pytest.raises(kestramo.StudyError, match=f'"{value}" is not a number .Pp.'):
            kestramo.run(EXAMPLES / "page-defaults.inp", {3: {"Pp": value}})
    # In a table an empty cell keeps the field, and a column of steps may be float.
    import pandas as pd
    table = pd.DataFrame({"step": [3.0, 5.0], "Pp": [0.1, math.nan], "IaA": [math.nan, 1.1]})
    as_ints = {3: {"Pp": 0.1}, 5: {"IaA": 1.1}}
    assert kestramo.run(EXAMPLES / "page-defaults.inp", table).steps.equals(
        kestramo.run(EXAMPLES / "page-defaults.inp", as_ints).steps)
    with pytest.raises(kestramo.StudyError, match='the step "3.5" is not a whole number'):
        kestramo.run(EXAMPLES / "page-defaults.inp", pd.DataFrame({"step": [3.5], "Pp": [0.1]}))


_EXAMPLE = EXAMPLES / "page-defaults.inp"


@pytest.mark.parametrize("call, named", [
    (lambda: kestramo.Scenario.read(5), "path"),
    (lambda: kestramo.Scenario().write(None), "path"),
    (lambda: kestramo.read_results(3.5), "path"),
    (lambda: kestramo.run(_EXAMPLE).write(5), "res_path"),
    (lambda: kestramo.run(_EXAMPLE).write("x.res", 5), "frq_path"),
    (lambda: kestramo.run(_EXAMPLE, {3: 0.1}), "changes[3]"),
    (lambda: kestramo.run(_EXAMPLE).summary(5), "report"),
    (lambda: kestramo.run(_EXAMPLE).plot(5), "group_or_symbols"),
    (lambda: kestramo.run(_EXAMPLE).plot("Dw", ax=5), "ax"),
    (lambda: kestramo.sweep(_EXAMPLE, 1.5), "vary"),
    (lambda: kestramo.sweep(_EXAMPLE, {"Pp": 0.1}), 'vary["Pp"]'),
    (lambda: kestramo.sweep(_EXAMPLE, {"Pp": "0:1"}, samples=2.5), "samples"),
    (lambda: kestramo.sweep(_EXAMPLE, {"Pp": [0.1]}, seed="1"), "seed"),
    (lambda: kestramo.sweep(_EXAMPLE, {"Pp": [0.1]}, jobs="2"), "jobs"),
    (lambda: kestramo.sweep(_EXAMPLE, {"Pp": [0.1]}, report=5), "report"),
    (lambda: kestramo.Scenario(5), "Scenario takes its values by symbol"),
    (lambda: kestramo.Scenario(kestramo.Scenario()), "Scenario takes its values by symbol"),
    (lambda: kestramo.Scenario()[5], "an input symbol"),
    (lambda: setattr(kestramo.Series(kestramo.Scenario()), "scenario", 5), "scenario is a kestramo.Scenario"),
    (lambda: kestramo.Scenario().update(5), "update"),
    (lambda: __import__("kestramo.distributed").distributed.run_many(5), "scenarios"),
])
def test_a_wrong_type_is_a_type_error_that_names_the_argument(call, named):
    with pytest.raises(TypeError) as raised:
        call()
    text = str(raised.value)
    assert text.startswith(named), text
    assert "incompatible" not in text and "not iterable" not in text


@pytest.mark.parametrize("options, error, message", [
    ({"seed": -1}, ValueError, "seed is a whole number from 0 to 2**64 - 1, not -1"),
    ({"seed": 2**64}, ValueError, "seed is a whole number from 0 to 2**64 - 1, not 18446744073709551616"),
    ({"samples": 2**70}, kestramo.StudyError,
     "samples=1180591620717411303424: the samples must be at most 1000000"),
])
def test_a_whole_number_beyond_the_core_is_named_not_pybind11s_text(options, error, message):
    samples = {"samples": 2} if "samples" not in options else {}
    with pytest.raises(error) as raised:
        kestramo.sweep(_EXAMPLE, {"Pp": "0:1"}, **samples, **options)
    assert str(raised.value) == message


def test_jobs_beyond_any_machine_run_as_many_as_there_are_variants():
    table = kestramo.sweep(_EXAMPLE, {"Pp": [0.2, 0.4]}, jobs=2**40)
    assert list(table["status"]) == ["ok", "ok"]
