"""Many scenarios on a Dask cluster of two worker processes: the same summaries and steps as
running them one by one, also when a worker dies during a batch; bad input refused before
anything is sent."""

import logging
import os

import pandas as pd
import pytest
from distributed import Client, LocalCluster

import kestramo
import kestramo.distributed
from conftest import EXAMPLES, EXAMPLE_NAMES


@pytest.fixture(scope="module")
def client():
    with LocalCluster(n_workers=2, processes=True, threads_per_worker=1, dashboard_address=None,
                      silence_logs=logging.CRITICAL) as cluster, Client(cluster) as c:
        yield c


def varied_scenarios(count):
    """count scenarios: the examples with other rainfall, irrigation and canal losses, and
    now and then one whose water table reaches the bottom of the aquifer."""
    bases = [kestramo.Scenario.read(EXAMPLES / name) for name in EXAMPLE_NAMES]
    out = []
    for i in range(count):
        s = bases[i % 3].copy() if i % 50 else kestramo.Scenario(Dq=1, Go=0.9)
        if i % 50:
            s.Pp = s.Pp * (0.5 + (i % 17) / 16)
            s.Lc = s.Lc * (0.5 + (i % 13) / 12)
        out.append(s)
    return out


def one_by_one(scenarios, report=None, changes=None):
    results = [kestramo.run(s, changes) for s in scenarios]
    summary = pd.DataFrame([r.summary(report) for r in results]).infer_objects()
    summary.index = pd.RangeIndex(len(results), name="scenario")
    steps = pd.concat([r.steps for r in results], keys=range(len(results)), names=["scenario", "step"])
    return summary, steps


def test_a_thousand_scenarios_on_two_workers_equal_one_by_one(client):
    scenarios = varied_scenarios(1000)
    summary, steps = kestramo.distributed.run_many(scenarios, client, steps=True)
    expected_summary, expected_steps = one_by_one(scenarios)
    pd.testing.assert_frame_equal(summary, expected_summary, check_exact=True)
    pd.testing.assert_frame_equal(steps, expected_steps, check_exact=True)
    assert set(summary["status"]) == {"ok", "bottom reached"}
    # Without steps, in other batches, and on this machine's threads: the same summaries.
    pd.testing.assert_frame_equal(kestramo.distributed.run_many(scenarios, client, batch=7), summary)
    pd.testing.assert_frame_equal(kestramo.distributed.run_many(scenarios), summary)


def test_paths_a_schedulers_address_and_changes(client):
    paths = [EXAMPLES / name for name in EXAMPLE_NAMES]
    changes = EXAMPLES / "dry-summer.csv"
    summary = kestramo.distributed.run_many(paths, client.scheduler.address, batch=1, report=["Dw", "Zs"],
                                            changes=changes)
    assert list(summary["name"]) == [str(p) for p in paths]
    expected, _ = one_by_one(paths, ["Dw", "Zs"], changes)
    pd.testing.assert_frame_equal(summary, expected, check_exact=True)


def test_a_worker_that_dies_during_a_batch(client):
    scenarios = varied_scenarios(60)
    expected, _ = one_by_one(scenarios)
    doomed = sorted(client.scheduler_info()["workers"])[0]

    def die_on_the_next_batch():
        import kestramo._kestramo as core

        def die(*args):
            os._exit(1)
        core.run_packed = die

    client.run(die_on_the_next_batch, workers=[doomed])
    summary = kestramo.distributed.run_many(scenarios, client, batch=3)
    pd.testing.assert_frame_equal(summary, expected, check_exact=True)
    client.wait_for_workers(2, timeout=60)
    assert doomed not in client.scheduler_info()["workers"]  # it died and another took its place


def test_bad_input_is_refused_before_anything_is_sent(client, tmp_path):
    scenarios = varied_scenarios(10)
    scenarios[6].Nm = 500
    with pytest.raises(kestramo.InputError, match="(?s)^scenario 6: .*Number of months must be") as raised:
        kestramo.distributed.run_many(scenarios, client)
    assert raised.value.errors == scenarios[6].check()
    with pytest.raises(kestramo.FileError):
        kestramo.distributed.run_many([*scenarios[:3], tmp_path / "missing.inp"], client)
    with pytest.raises(TypeError):
        kestramo.distributed.run_many([42], client)
    with pytest.raises(KeyError):
        kestramo.distributed.run_many(scenarios, client, report=["Xx"])
    with pytest.raises(ValueError):
        kestramo.distributed.run_many(scenarios, client, batch=0)
    # Reported instead: the others go on.
    scenarios[7] = kestramo.Scenario(Pp=1e308, EpA=1e308)
    summary = kestramo.distributed.run_many(scenarios, client, errors="report")
    assert list(summary["status"].iloc[5:8]) == ["ok", "input errors", "step failed"]
    assert summary.loc[6, "message"] == scenarios[6].check()[0].strip() and summary.loc[6, "steps"] == 0
    assert summary.loc[7, "message"].endswith("Please adjust the input.")
    assert summary.drop(index=[6, 7])["Dw_last"].notna().all() and summary.loc[[6, 7], "Dw_last"].isna().all()


def test_kestramo_run_maps_over_a_cluster(client):
    # Results come back from the worker processes pickled, whole.
    scenarios = varied_scenarios(6)
    results = client.gather(client.map(kestramo.run, scenarios, pure=False))
    for scenario, result in zip(scenarios, results):
        here = kestramo.run(scenario)
        pd.testing.assert_frame_equal(result.steps, here.steps)
        assert result.warnings == here.warnings


def test_futures_give_the_batches_rows_in_order(client):
    scenarios = varied_scenarios(30)
    table = kestramo.distributed.run_many(scenarios, client, batch=7)
    futures = kestramo.distributed.run_many(scenarios, client, batch=7, futures=True)
    assert len(futures) == 5
    pd.testing.assert_frame_equal(pd.concat(client.gather(futures)), table)
    summary, steps = zip(*client.gather(kestramo.distributed.run_many(scenarios, client, batch=7, steps=True,
                                                                       futures=True)))
    pd.testing.assert_frame_equal(pd.concat(steps), kestramo.distributed.run_many(scenarios, client, steps=True)[1])


def test_progress_counts_the_scenarios_as_batches_finish(client):
    seen = []
    kestramo.distributed.run_many(varied_scenarios(30), client, batch=7, progress=lambda done, total: seen.append((done, total)))
    assert sorted(seen) == seen and seen[-1] == (30, 30) and len(seen) == 5


def test_a_closed_client_is_said_to_be_closed():
    with LocalCluster(n_workers=1, processes=False, dashboard_address=None, silence_logs=logging.CRITICAL) as cluster:
        closed = Client(cluster)
        closed.close()
        with pytest.raises(ValueError, match="the Dask client is closed"):
            kestramo.distributed.run_many([EXAMPLES / "page-defaults.inp"], client=closed)


def test_the_rows_count_the_steps_with_runtime_warnings(client):
    names = [EXAMPLES / "daily-wells-reuse.inp", EXAMPLES / "page-defaults.inp"]
    with pytest.warns(kestramo.StepWarning, match="1 of 2 scenarios gave runtime warnings"):
        table = kestramo.distributed.run_many(names, client=client)
    one_by_one = [kestramo.run(n) for n in names]
    assert table["warnings"].tolist() == [r.warned_steps for r in one_by_one]
    assert table["warnings"].tolist()[0] > 0 and table["warnings"].tolist()[1] == 0
