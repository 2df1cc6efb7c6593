"""The module's main paths, one row each: scenarios by symbol, checks, series in memory as
tables, result files read back, threads."""

from concurrent.futures import ThreadPoolExecutor
import copy
import math
import pickle

import numpy as np
import pandas as pd
import pytest

import kestramo
from conftest import EXAMPLES, EXAMPLE_NAMES, cli


def test_values_by_symbol_with_their_kinds():
    s = kestramo.Scenario.read(EXAMPLES / "page-defaults.inp")
    assert s.path == str(EXAMPLES / "page-defaults.inp")
    assert list(s.keys()) == list(kestramo.INPUT_SYMBOLS)
    assert kestramo.INPUT_SYMBOLS[:7] == ("Title1", "Title2", "Tst", "Area", "Kd", "NS", "Nm")
    assert (s["Tst"], s["Kd"], s["Nm"], s["NS"], s["Pp"], s["Cxb0"]) == ("Month", 1, 12, 1, 0.6, 8.0)
    assert [type(s[k]) for k in ("Title1", "Kd", "RcA", "A", "Dr")] == [str, int, int, float, float]
    for symbol in kestramo.INPUT_SYMBOLS:
        assert s[symbol] == getattr(s, symbol)
    s["Pp"] = 0.45
    s.IaA = np.float32(0.5)
    s.Kd = np.int64(0)
    s.RcA = 1.0  # a whole number in a float, as a table holds it
    s.update({"Dr": 0.7}, Title1="Ω field")
    assert (s.Pp, s["IaA"], s.Kd, s.RcA, s.Dr, s.Title1) == (0.45, 0.5, 0, 1, 0.7, "Ω field")
    assert s.to_dict()["Pp"] == 0.45 and "Pp" in s and "pp" not in s


def test_the_defaults_are_the_input_pages():
    s = kestramo.Scenario.read(EXAMPLES / "page-defaults.inp")
    fresh = kestramo.Scenario(Title1=s.Title1, Title2=s.Title2)
    assert fresh == s and fresh.path is None


def test_copies_are_independent_and_exact():
    s = kestramo.Scenario.read(EXAMPLES / "daily-wells-reuse.inp")
    s.Pp = 0.1 + 0.2  # not what an input file can hold: copies keep every bit
    for c in (s.copy(), copy.copy(s), copy.deepcopy(s), pickle.loads(pickle.dumps(s))):
        assert c == s and c.path == s.path and c.Pp == 0.1 + 0.2
        c.Pp = 0.5
        assert s.Pp == 0.1 + 0.2


def test_check_gives_the_lines_of_the_full_input_check(tmp_path):
    s = kestramo.Scenario()
    s.Nm = 200
    s.Ptr = 0
    s.write(tmp_path / "bad.inp")
    problems = s.check()
    printed = cli("check", tmp_path / "bad.inp").stdout.splitlines()
    assert problems and printed[2:] == problems
    assert kestramo.Scenario().check() == []


def test_run_gives_a_row_per_step_and_a_column_per_symbol():
    s = kestramo.Scenario.read(EXAMPLES / "weekly-no-drains.inp")
    res = kestramo.run(s)
    steps = res.steps
    assert list(steps.columns) == list(kestramo.OUTPUT_SYMBOLS) and len(steps.columns) == 39
    assert list(steps.index) == list(range(s.Nm + 1)) and steps.index.name == "step"
    assert (res.steps_run, res.bottom_reached, len(res.warnings)) == (s.Nm, False, s.Nm + 1)
    # Without drains the drain discharge and the salinities around drain level do not apply.
    assert steps[["Gd", "Ga", "Gb", "Cd", "Cxa", "Cxb", "Cr4"]].isna().all().all()
    assert steps[["Dw", "Cxf", "Cqf", "Io"]].notna().all().all()
    assert steps.loc[0, "Dw"] == s.Dw0 and steps.loc[0, "CrA"] == s.CA0


def test_a_path_runs_too_and_warnings_come_per_step_as_the_cli_prints_them(tmp_path):
    path = EXAMPLES / "daily-wells-reuse.inp"
    res = kestramo.run(path)
    assert res.warnings[0] == [] and any(res.warnings)
    printed = cli("run", "--out-dir", tmp_path, path).stderr.splitlines()
    assert [f"{path}: {line}" for lines in res.warnings for line in lines] == printed


def test_the_bottom_of_the_aquifer_stops_the_series():
    res = kestramo.run(kestramo.Scenario(Dq=1, Go=0.9))
    assert res.bottom_reached and res.steps_run < 12 and len(res.steps) == res.steps_run + 1
    summary = res.summary()
    assert summary["status"] == "bottom reached"
    assert summary["message"] == f"the water table reached the bottom of the aquifer in step {res.steps_run}"


def test_summary_sums_up_the_steps_after_the_initial_state():
    res = kestramo.run(EXAMPLES / "page-defaults.inp")
    summary = res.summary(["Dw", "Zs"])
    dw = res.steps["Dw"].iloc[1:]
    assert summary["Dw_last"] == dw.iloc[-1] and summary["Dw_max"] == dw.max()
    assert math.isclose(summary["Dw_mean"], dw.mean(), rel_tol=1e-14)
    assert all(math.isnan(summary[c]) for c in ("Zs_last", "Zs_mean", "Zs_max"))  # no ponding
    assert list(summary.index[:4]) == ["name", "status", "steps", "message"]


@pytest.mark.parametrize("name", EXAMPLE_NAMES)
def test_read_results_gives_the_steps_as_the_file_writes_them(tmp_path, name):
    res = kestramo.run(EXAMPLES / name)
    res.write(tmp_path / "x.res")
    read = kestramo.read_results(tmp_path / "x.res")
    assert read.index.equals(res.steps.index) and list(read.columns) == list(res.steps.columns)
    as_written = res.steps.map(lambda v: float(f"{v:.2E}")) if hasattr(pd.DataFrame, "map") else \
        res.steps.applymap(lambda v: float(f"{v:.2E}"))
    pd.testing.assert_frame_equal(read, as_written, check_exact=True)


def test_threads_run_series_at_once_with_the_results_of_one_by_one():
    scenarios = []
    for i in range(40):
        s = kestramo.Scenario.read(EXAMPLES / EXAMPLE_NAMES[i % 3])
        s.Pp = 0.01 * i
        scenarios.append(s)
    alone = [kestramo.run(s).steps for s in scenarios]
    with ThreadPoolExecutor(4) as pool:
        together = list(pool.map(lambda s: kestramo.run(s).steps, scenarios))
    for a, b in zip(alone, together):
        pd.testing.assert_frame_equal(a, b, check_exact=True)


def test_changes_between_steps_hold_from_their_step_on():
    s = kestramo.Scenario.read(EXAMPLES / "page-defaults.inp")
    plain = kestramo.run(s).steps
    changed = kestramo.run(s, {6: {"Pp": 0.1, "IaA": 0.5}, 9: {"Cic": 3}}).steps
    as_table = pd.DataFrame({"step": [9, 6], "Pp": [math.nan, 0.1], "IaA": [math.nan, 0.5], "Cic": [3, math.nan]})
    pd.testing.assert_frame_equal(kestramo.run(s, as_table).steps, changed, check_exact=True)
    pd.testing.assert_frame_equal(kestramo.run(s, as_table.set_index("step")).steps, changed, check_exact=True)
    pd.testing.assert_frame_equal(changed.loc[:5], plain.loc[:5], check_exact=True)
    assert (changed.loc[6:, "IaA"] == 0.5).all() and (changed.loc[6:, "Dw"] != plain.loc[6:, "Dw"]).all()
    assert (changed.loc[6:, "A"] == s.A).all()  # the area fractions stay those of the first step


def test_a_schedule_file_gives_the_clis_files(tmp_path):
    schedule = EXAMPLES / "dry-summer.csv"
    assert cli("run", "--changes", schedule, "--out-dir", tmp_path, EXAMPLES / "page-defaults.inp").returncode == 0
    expected = {ext: (tmp_path / f"page-defaults.{ext}").read_bytes() for ext in ("res", "frq")}
    res = kestramo.run(EXAMPLES / "page-defaults.inp", schedule)
    res.write(tmp_path / "page-defaults.res")
    assert {ext: (tmp_path / f"page-defaults.{ext}").read_bytes() for ext in ("res", "frq")} == expected
    as_dict = {5: {"Pp": 0.2, "IaA": 1.0, "IaB": 0.9}, 9: {"Pp": 0.6, "IaA": 0.8, "IaB": 0.7}}
    pd.testing.assert_frame_equal(kestramo.run(EXAMPLES / "page-defaults.inp", as_dict).steps, res.steps,
                                  check_exact=True)


def test_sweep_gives_the_clis_summary(tmp_path):
    base = EXAMPLES / "weekly-no-drains.inp"
    args = ["--vary", "Pp=0.01,0.05", "--vary", "Lc=0.0:0.02:0.01", "--report", "Dw,CrA,Gd"]
    printed = cli("sweep", base, *args, "--changes", EXAMPLES / "dry-summer.csv", "-o", tmp_path / "sweep.csv")
    assert printed.returncode == 0, printed.stderr
    expected = pd.read_csv(tmp_path / "sweep.csv", index_col="variant", float_precision="round_trip",
                           keep_default_na=False, na_values=[""])
    expected["message"] = expected["message"].fillna("").astype(object)
    table = kestramo.sweep(base, {"Pp": [0.01, 0.05], "Lc": "0.0:0.02:0.01"}, report=["Dw", "CrA", "Gd"],
                           changes=EXAMPLES / "dry-summer.csv", jobs=2)
    assert len(table) == 6 and list(table.columns[:5]) == ["Pp", "Lc", "status", "steps", "message"]
    pd.testing.assert_frame_equal(table, expected, check_exact=True, check_dtype=False)
    # Samples: the same seed, the same variants.
    sampled = kestramo.sweep(base, ["Pp=0.01:0.05"], samples=5, seed=7)
    pd.testing.assert_frame_equal(sampled, kestramo.sweep(base, {"Pp": "0.01:0.05"}, samples=5, seed=7))


def test_the_symbol_table_as_a_frame_and_as_the_units_of_the_steps(tmp_path):
    table = kestramo.symbols()
    assert list(table.columns) == ["symbol", "kind", "type", "season", "unit", "name", "description", "applies",
                                   "default", "page_label", "inp_group", "res_line"]
    inputs, outputs = table[table.kind == "input"], table[table.kind == "output"]
    assert tuple(inputs.symbol) == kestramo.INPUT_SYMBOLS and tuple(outputs.symbol) == kestramo.OUTPUT_SYMBOLS
    row = inputs.set_index("symbol").loc["CA0"]
    assert (row.type, row.unit, row.default, row.page_label, row.inp_group) == ("real", "dS/m", "4", "Ca0", 16)
    assert inputs.set_index("symbol").loc["IaB", "applies"] == "B > 0 and A < 1"
    dw = outputs.set_index("symbol").loc["Dw"]
    assert (dw.unit, dw.res_line, dw.default) == ("m", 8, None) and pd.isna(dw.inp_group)
    assert "positive below the soil surface" in dw.description and "sign changed" in dw.description

    s = kestramo.Scenario()
    s.write(tmp_path / "s.inp")
    res = kestramo.run(s)
    res.write(tmp_path / "s.res")
    for steps in (res.steps, kestramo.read_results(tmp_path / "s.res")):
        assert steps.attrs["units"] == dict(zip(outputs.symbol, outputs.unit))
        assert steps.attrs["descriptions"]["CrA"] == outputs.set_index("symbol").loc["CrA", "description"]
        assert steps.attrs["units"]["It"] == "m3/step per m2 total area"


def test_the_version_is_kestramo_clis():
    assert kestramo.__version__ == cli("--version").stdout.split()[1]


def test_the_steps_are_the_same_frame_without_pandas_internals(monkeypatch):
    """Another pandas than the one tested takes the public constructor: the same frame."""
    result = kestramo.run(kestramo.Scenario.read(EXAMPLES / "daily-wells-reuse.inp"))
    fast = result.steps
    monkeypatch.setattr(kestramo, "_new_block", None)
    plain = kestramo.run(kestramo.Scenario.read(EXAMPLES / "daily-wells-reuse.inp")).steps
    pd.testing.assert_frame_equal(plain, fast)
    assert plain.attrs == fast.attrs
