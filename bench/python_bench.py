#!/usr/bin/env python3
"""Speed of the Python module kestramo (run by scripts/bench; or by hand with the build's
python folder on PYTHONPATH):

1. Python's overhead per kestramo.run call beyond the C++ work of the same call, and what the
   tables cost when they are asked for.
2. Series on one and on two threads at once (the GIL is let go while C++ computes), and a loop
   over kestramo.Series step by step against the same steps in C++ alone.
3. 10,000 scenarios of ten monthly years on a Dask LocalCluster of two worker processes with a
   thread each, against kestramo-cli sweep --jobs 2 on the same work.

    bench/python_bench.py [--cli build-bench/src/cli/kestramo-cli] [--scenarios 10000]
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

import kestramo
import kestramo.distributed
from kestramo import _kestramo

EXAMPLE = Path(__file__).resolve().parents[1] / "examples" / "page-defaults.inp"


def best_of(rounds, seconds_of):
    return min(seconds_of() for _ in range(rounds))


def per_call(function, calls):
    def timed():
        start = time.perf_counter()
        for _ in range(calls):
            function()
        return (time.perf_counter() - start) / calls
    return timed


def overhead():
    print("1. kestramo.run: Python's overhead per call beyond C++ (best of 15 interleaved rounds)")
    for nm in (1, 12, 120):
        s = kestramo.Scenario.read(EXAMPLE)
        s.Nm = nm
        calls = max(200, 20000 // nm)
        timers = {
            "cpp": lambda: _kestramo._time_runs(s, calls),
            "run": per_call(lambda: kestramo.run(s), calls),
            "steps": per_call(lambda: kestramo.run(s).steps, max(50, calls // 4)),
            "summary": per_call(lambda: kestramo.run(s).summary(), max(50, calls // 4)),
        }
        best = {name: float("inf") for name in timers}
        # Round after round, so that a busy moment of the machine touches every figure alike.
        for _ in range(15):
            for name, timer in timers.items():
                best[name] = min(best[name], timer())
        cpp, py = best["cpp"], best["run"]
        print(f"   Nm = {nm:3d}: C++ {cpp * 1e6:8.1f} us, run() {py * 1e6:8.1f} us, "
              f"overhead {(py - cpp) * 1e6:5.1f} us; with .steps {best['steps'] * 1e6:8.1f} us, "
              f"with .summary() {best['summary'] * 1e6:8.1f} us")


def threads():
    base = kestramo.Scenario.read(EXAMPLE)
    base.Nm = 120
    scenarios = []
    for i in range(400):
        s = base.copy()
        s.Pp = 0.3 + 0.001 * i
        scenarios.append(s)

    def on(n):
        def timed():
            start = time.perf_counter()
            with ThreadPoolExecutor(n) as pool:
                list(pool.map(kestramo.run, scenarios))
            return time.perf_counter() - start
        return timed

    one, two = best_of(3, on(1)), best_of(3, on(2))
    print(f"2. 400 series of 120 months with kestramo.run: 1 thread {one:.3f} s, 2 threads {two:.3f} s "
          f"({one / two:.2f} times as fast; {os.cpu_count()} cores)")


def step_loop():
    s = kestramo.Scenario.read(EXAMPLE)
    s.Tst, s.Nm = "Day", 365
    rounds = 30
    cpp = best_of(rounds, lambda: _kestramo._time_steps(s, 3))

    def loop():
        start = time.perf_counter()
        steps = 0
        for step in kestramo.Series(s):
            step["CrA"]
            steps += 1
        return (time.perf_counter() - start) / steps
    python = best_of(rounds, loop)
    print(f"   for step in kestramo.Series(s) over a daily year: {python * 1e6:.2f} us per step, "
          f"C++ alone {cpp * 1e6:.2f} us, Python's part {(python - cpp) * 1e6:.2f} us")


def grid(count):
    """count variants of ten monthly years: a grid of rainfall and irrigation of A land, the
    last one varying fastest, as kestramo-cli sweep makes it."""
    side = int(round(count ** 0.5))
    pp = [round(0.30 + 0.005 * i, 6) for i in range(side)]
    iaa = [round(0.50 + 0.005 * i, 6) for i in range(count // side)]
    return pp, iaa


def distributed(cli, count):
    from dask.distributed import Client, LocalCluster

    pp, iaa = grid(count)
    count = len(pp) * len(iaa)
    work = Path(tempfile.mkdtemp(prefix="kestramo-bench-"))
    try:
        base = kestramo.Scenario.read(EXAMPLE)
        base.Nm = 120
        base.write(work / "base.inp")
        print(f"3. {count} scenarios of 120 months")
        start = time.perf_counter()
        scenarios = []
        for p in pp:
            for a in iaa:
                s = base.copy()
                s.Pp = p
                s.IaA = a
                scenarios.append(s)
        print(f"   making the Scenario objects: {time.perf_counter() - start:.3f} s")

        sweep = None
        if cli and "kestramo-cli sweep" in subprocess.run([cli, "--help"], capture_output=True, text=True).stdout:
            args = [cli, "sweep", str(work / "base.inp"), "--vary", "Pp=" + ",".join(map(str, pp)),
                    "--vary", "IaA=" + ",".join(map(str, iaa)), "--jobs", "2", "-o", str(work / "summary.csv")]
            runs = []
            for _ in range(3):
                start = time.perf_counter()
                subprocess.run(args, check=True, capture_output=True)
                runs.append(time.perf_counter() - start)
            sweep = min(runs)
            print(f"   kestramo-cli sweep --jobs 2:            {sweep:7.3f} s")
        else:
            print("   kestramo-cli sweep: not in this build")

        local = best_of(3, lambda: timed(lambda: kestramo.distributed.run_many(scenarios)))
        print(f"   run_many on this process's threads:     {local:7.3f} s")
        start = time.perf_counter()
        with LocalCluster(n_workers=2, processes=True, threads_per_worker=1, dashboard_address=None) as cluster, \
                Client(cluster) as client:
            print(f"   starting the LocalCluster (not counted): {time.perf_counter() - start:7.3f} s")
            client.run(lambda: __import__("kestramo.distributed"))
            dask = best_of(3, lambda: timed(lambda: kestramo.distributed.run_many(scenarios, client)))
            print(f"   run_many on a 2-worker LocalCluster:    {dask:7.3f} s"
                  + (f" ({dask / sweep:.2f} times the sweep)" if sweep else ""))
            steps = timed(lambda: kestramo.distributed.run_many(scenarios, client, steps=True))
            print(f"   the same with every step ({count * 121} rows): {steps:7.3f} s")
    finally:
        shutil.rmtree(work)


def timed(function):
    start = time.perf_counter()
    function()
    return time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cli", default=shutil.which("kestramo-cli"), help="kestramo-cli, for its sweep")
    parser.add_argument("--scenarios", type=int, default=10000)
    args = parser.parse_args()
    print(f"kestramo from {Path(kestramo.__file__).parent}, Python {sys.version.split()[0]}")
    overhead()
    threads()
    step_loop()
    distributed(args.cli, args.scenarios)


if __name__ == "__main__":
    main()
