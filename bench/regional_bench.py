#!/usr/bin/env python3
"""Scale of kestramo.regional (by hand, with the build's python folder on PYTHONPATH; not a
test): a layer of many fields x thirty years of months (ten-year-field.inp chained three times)
with their summaries and every step of seven symbols streamed to a GeoPackage and to NetCDF, on
all cores; the peak memory of the process (the client: the workers are its threads), and what a
run takes beyond the layer and the summary frame it returns, for a tenth of the fields and for
all of them (flat: the same for both); the same summaries and steps on one worker and on all of
them; the time per field-decade beside a single run's.

    PYTHONPATH=build/python bench/regional_bench.py [--fields 100000] [--check 2000] [--folder DIR]
"""

import argparse
import json
import os
import subprocess
import resource
import sys
import tempfile
import time
import warnings
from pathlib import Path

import numpy as np

import kestramo
import kestramo.regional as regional

EXAMPLES = Path(__file__).resolve().parents[1] / "examples"
REPORT = ["Dw", "CrA", "CrB", "CrU", "Cxf", "Cqf", "Gd"]


def layer(n):
    """n square fields of 300 m in rows, with attributes that vary from field to field."""
    import geopandas as gpd
    from shapely.geometry import box
    rng = np.random.default_rng(1)
    side = int(np.ceil(np.sqrt(n)))
    x, y = np.arange(n) % side * 300.0, np.arange(n) // side * 300.0
    return gpd.GeoDataFrame({"field": [f"F{i:06d}" for i in range(n)],
                             "in_A": np.round(rng.uniform(0.4, 0.65, n), 2),
                             "Pp": np.round(rng.uniform(0.12, 0.35, n), 2),
                             "Cic": np.round(rng.uniform(0.4, 1.4, n), 2)},
                            geometry=[box(a, b, a + 300, b + 300) for a, b in zip(x, y)], crs="EPSG:32643")


def peak_mb():
    return resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024


def rss_mb():
    with open("/proc/self/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def streamed(n, folder):
    """In a process of its own (so that its peak is its own): a layer of n fields run with every
    step to a GeoPackage and NetCDF; the seconds, the peak, what the process held before the run
    (the layer among it) and the size of the summary frame returned."""
    warnings.simplefilter("ignore", kestramo.InputWarning)
    base = kestramo.Scenario.read(EXAMPLES / "ten-year-field.inp")
    fields = layer(n)
    before = rss_mb()
    start = time.perf_counter()
    result = regional.run(fields, base, "field", chain=3, report=REPORT, jobs=os.cpu_count() or 1,
                          start="1995-01-01", out=folder / f"bench-{n}.gpkg", nc=folder / f"bench-{n}.nc")
    elapsed = time.perf_counter() - start
    print(json.dumps({"fields": n, "seconds": elapsed, "peak": peak_mb(), "before": before,
                      "frame": float(result.memory_usage(deep=True).sum()) / 2**20,
                      "ok": bool((result["status"] == "ok").all())}))


def nc_steps(path):
    import netCDF4
    with netCDF4.Dataset(path) as ds:
        return {symbol: ds[symbol][:].filled(np.nan) for symbol in REPORT}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--fields", type=int, default=100_000)
    parser.add_argument("--check", type=int, default=2000, help="fields run on 1 and on all workers")
    parser.add_argument("--folder", default=None)
    parser.add_argument("--streamed", type=int, default=None, help=argparse.SUPPRESS)
    args = parser.parse_args()
    folder = Path(args.folder or tempfile.mkdtemp())
    if args.streamed is not None:
        streamed(args.streamed, folder)
        return 0
    warnings.simplefilter("ignore", kestramo.InputWarning)
    base = kestramo.Scenario.read(EXAMPLES / "ten-year-field.inp")
    cores = os.cpu_count() or 1

    # A single run of a decade, as kestramo.run makes it.
    start = time.perf_counter()
    for _ in range(200):
        kestramo.run(base)
    single = (time.perf_counter() - start) / 200

    # The same summaries and steps on one worker and on all of them.
    small = layer(args.check)
    one = regional.run(small, base, "field", chain=3, report=REPORT, jobs=1, nc=folder / "one.nc")
    start = time.perf_counter()
    many = regional.run(small, base, "field", chain=3, report=REPORT, jobs=cores)
    summaries_only = time.perf_counter() - start
    regional.run(small, base, "field", chain=3, report=REPORT, jobs=cores, chunk=37, nc=folder / "many.nc")
    same = one.drop(columns="geometry").equals(many.drop(columns="geometry"))
    same_steps = all(np.array_equal(a, b, equal_nan=True)
                     for a, b in zip(nc_steps(folder / "one.nc").values(), nc_steps(folder / "many.nc").values()))
    del one, many, small

    # A tenth of the fields, then all of them: what a run takes beyond the layer and its result.
    runs = []
    for n in (max(1, args.fields // 10), args.fields):
        line = subprocess.run([sys.executable, __file__, "--streamed", str(n), "--folder", str(folder)],
                              check=True, capture_output=True, text=True).stdout.splitlines()[-1]
        runs.append(json.loads(line))
    n, elapsed = runs[-1]["fields"], runs[-1]["seconds"]
    decades = n * 3
    print(f"{n} fields x 30 years monthly (3 chained series), {len(REPORT)} symbols, on {cores} threads")
    print(f"  a single run of a decade (kestramo.run): {single * 1e3:.3f} ms")
    print(f"  {args.check} fields, summaries only: {summaries_only:.2f} s, "
          f"{summaries_only / (args.check * 3) * 1e3:.4f} ms per field-decade")
    print(f"  with every step to GeoPackage and NetCDF: {elapsed:.1f} s, "
          f"{elapsed / decades * 1e3:.4f} ms per field-decade")
    print(f"  files: {(folder / f'bench-{n}.gpkg').stat().st_size / 2**20:.0f} MiB GeoPackage, "
          f"{(folder / f'bench-{n}.nc').stat().st_size / 2**20:.0f} MiB NetCDF")
    for r in runs:
        taken = r["peak"] - r["before"]
        print(f"  {r['fields']:>7} fields: peak memory of the process {r['peak']:.0f} MB, {r['before']:.0f} MB of it "
              f"before the run (the modules and the layer); the run {taken:.0f} MB, {r['frame']:.0f} MB of it the "
              f"summary frame it returns, {taken - r['frame']:.0f} MB the rest")
    print(f"  the same summaries on 1 and {cores} workers: {same}, the same steps: {same_steps}; "
          f"all ok: {all(r['ok'] for r in runs)}")
    return 0 if same and same_steps else 1


if __name__ == "__main__":
    sys.exit(main())
