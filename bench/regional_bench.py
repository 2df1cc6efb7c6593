#!/usr/bin/env python3
"""Scale of kestramo.regional (by hand, with the build's python folder on PYTHONPATH; not a
test): a layer of many fields x thirty years of months (ten-year-field.inp chained three times)
with their summaries and every step of seven symbols streamed to a GeoPackage and to NetCDF, on
all cores; the peak memory of the process (the client: the workers are its threads); the same
summaries on one worker and on all of them; the time per field-decade beside a single run's.

    PYTHONPATH=build/python bench/regional_bench.py [--fields 100000] [--check 2000] [--folder DIR]
"""

import argparse
import os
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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--fields", type=int, default=100_000)
    parser.add_argument("--check", type=int, default=2000, help="fields run on 1 and on all workers")
    parser.add_argument("--folder", default=None)
    args = parser.parse_args()
    warnings.simplefilter("ignore", kestramo.InputWarning)
    base = kestramo.Scenario.read(EXAMPLES / "ten-year-field.inp")
    cores = os.cpu_count() or 1

    # A single run of a decade, as kestramo.run makes it.
    start = time.perf_counter()
    for _ in range(200):
        kestramo.run(base)
    single = (time.perf_counter() - start) / 200

    # The same summaries on one worker and on all of them.
    small = layer(args.check)
    one = regional.run(small, base, "field", chain=3, report=REPORT, jobs=1)
    start = time.perf_counter()
    many = regional.run(small, base, "field", chain=3, report=REPORT, jobs=cores)
    summaries_only = time.perf_counter() - start
    same = one.drop(columns="geometry").equals(many.drop(columns="geometry"))

    fields = layer(args.fields)
    before = peak_mb()
    folder = Path(args.folder or tempfile.mkdtemp())
    start = time.perf_counter()
    result = regional.run(fields, base, "field", chain=3, report=REPORT, jobs=cores, chunk=500,
                          start="1995-01-01", out=folder / "bench.gpkg", nc=folder / "bench.nc")
    elapsed = time.perf_counter() - start
    decades = args.fields * 3
    print(f"{args.fields} fields x 30 years monthly (3 chained series), {len(REPORT)} symbols, on {cores} threads")
    print(f"  a single run of a decade (kestramo.run): {single * 1e3:.3f} ms")
    print(f"  {args.check} fields, summaries only: {summaries_only:.2f} s, "
          f"{summaries_only / (args.check * 3) * 1e3:.4f} ms per field-decade")
    print(f"  with every step to GeoPackage and NetCDF: {elapsed:.1f} s, "
          f"{elapsed / decades * 1e3:.4f} ms per field-decade")
    print(f"  files: {(folder / 'bench.gpkg').stat().st_size / 2**20:.0f} MiB GeoPackage, "
          f"{(folder / 'bench.nc').stat().st_size / 2**20:.0f} MiB NetCDF")
    print(f"  peak memory of the process: {peak_mb():.0f} MB (before the big run: {before:.0f} MB, "
          f"the layer itself {fields.memory_usage(deep=True).sum() / 2**20:.0f} MiB of attributes)")
    print(f"  the same summaries on 1 and {cores} workers: {same}; all ok: {(result['status'] == 'ok').all()}")
    return 0 if same else 1


if __name__ == "__main__":
    sys.exit(main())
