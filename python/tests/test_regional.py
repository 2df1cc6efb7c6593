"""kestramo.regional: a GIS layer's fields run as a scenario table, back as a GeoDataFrame, a
GeoPackage that GDAL's ogrinfo reads layer by layer, CF-1.8 NetCDF that xarray reads, and maps.
Skipped, with a message, where the GIS packages are missing (scripts/test installs them)."""

import shutil
import sqlite3
import subprocess

import numpy as np
import pandas as pd
import pytest

import kestramo

from conftest import EXAMPLES, cli

gpd = pytest.importorskip("geopandas", reason="kestramo.regional needs geopandas (apt install python3-geopandas)")
shapely_geometry = pytest.importorskip("shapely.geometry", reason="kestramo.regional needs shapely")
regional = pytest.importorskip("kestramo.regional")

BASE = EXAMPLES / "page-defaults.inp"


@pytest.fixture
def fields():
    box = shapely_geometry.box
    geometry = [box(0, 0, 1, 1), box(1, 0, 2, 1), box(0, 1, 1, 2),
                shapely_geometry.Polygon([(1, 1), (2, 1), (2, 2), (1, 2)], [[(1.4, 1.4), (1.6, 1.4), (1.6, 1.6)]]),
                shapely_geometry.MultiPolygon([box(2, 0, 3, 1), box(2, 1.5, 3, 2)])]
    return gpd.GeoDataFrame({"field": ["a", "b", "c", "d", "e"], "name": ["North", "East", "West", "Hole", "Two"],
                             "in_A": [0.5, 0.6, 0.4, 0.55, np.nan], "Pp": [0.2, 0.3, 0.25, 0.1, 0.35]},
                            geometry=geometry, crs="EPSG:32643")


def test_the_fields_run_as_kestramo_cli_batch_runs_their_table(tmp_path, fields):
    with pytest.warns(kestramo.InputWarning, match="columns left out, as they name no input symbol: name"):
        result = regional.run(fields, BASE, "field", chain=2, report=["CrA", "Dw"], jobs=2)
    assert isinstance(result, gpd.GeoDataFrame)
    assert list(result["field"]) == ["a", "b", "c", "d", "e"]
    assert (result["status"] == "ok").all()
    assert result.crs == fields.crs
    # The fields' shapes are the layer's own, not a copy (the GeoPackage makes the polygons
    # multipolygons of one part, so that its layer has one type).
    assert all(a is b for a, b in zip(result.geometry, fields.geometry))
    assert result["status"].dtype == "category" and result["steps"].dtype == np.int32
    pd.DataFrame(fields.drop(columns="geometry")).to_csv(tmp_path / "fields.csv", index=False)
    code = cli("batch", BASE, "--table", tmp_path / "fields.csv", "--key", "field", "--chain", "2",
               "--report", "CrA,Dw", "-o", tmp_path / "summary.csv").returncode
    assert code == 0
    table = pd.read_csv(tmp_path / "summary.csv", float_precision="round_trip")
    columns = [c for c in table.columns if c.startswith(("CrA_", "Dw_"))]
    assert columns == [c for c in result.columns if c.startswith(("CrA_", "Dw_"))]
    np.testing.assert_array_equal(result[columns].to_numpy(), table[columns].to_numpy())


def test_the_geopackage_and_the_netcdf_file(tmp_path, fields):
    gpkg, nc = tmp_path / "results.gpkg", tmp_path / "results.nc"
    with pytest.warns(kestramo.InputWarning):
        result = regional.run(fields, BASE, "field", chain=2, report=["CrA", "Dw"], start="2020-01-01",
                              out=gpkg, nc=nc, chunk=2)
    if shutil.which("ogrinfo") is None:
        pytest.skip("GDAL's ogrinfo is missing (apt install gdal-bin)")
    listed = subprocess.run(["ogrinfo", "-ro", "-so", gpkg], capture_output=True, text=True, check=True).stdout
    for layer in ("summary (Multi Polygon)", "steps (None)", "run_info (None)", "layer_styles (None)"):
        assert layer in listed, listed
    for layer, count in (("summary", 5), ("steps", 5 * 25), ("run_info", None), ("layer_styles", 1)):
        info = subprocess.run(["ogrinfo", "-ro", "-so", gpkg, layer], capture_output=True, text=True, check=True).stdout
        if count is not None:
            assert f"Feature Count: {count}" in info, info
    with sqlite3.connect(gpkg) as db:
        steps = pd.read_sql_query("SELECT field, step, date, CrA, Dw FROM steps ORDER BY fid", db)
        info = dict(db.execute("SELECT name, value FROM run_info"))
        indexes = [r[1] for r in db.execute("PRAGMA index_list(steps)")]
        style = db.execute("SELECT f_table_name, useAsDefault, styleQML FROM layer_styles").fetchone()
    assert list(steps.columns) == ["field", "step", "date", "CrA", "Dw"]
    assert steps["date"].iloc[[0, 24]].tolist() == ["2019-12-31", "2021-12-31"]
    assert "steps_key_step" in indexes
    assert info["version"] == kestramo.__version__ and info["seed"] == "1" and info["chain"] == "2"
    assert len(info["layer_sha256"]) == 64 and len(info["base_sha256"]) == 64
    assert '"in_A": "A"' in info["symbol_map"] and '"Pp": "Pp"' in info["symbol_map"]
    assert style[0] == "summary" and style[1] == 1 and 'attr="CrA_last"' in style[2]
    read = gpd.read_file(gpkg, layer="summary")
    np.testing.assert_array_equal(read["CrA_last"].to_numpy(), result["CrA_last"].to_numpy())
    # The last step of each field is its summary's last value.
    last = steps[steps["step"] == 24].set_index("field")["CrA"]
    np.testing.assert_array_equal(last.loc[result["field"]].to_numpy(), result["CrA_last"].to_numpy())

    xr = pytest.importorskip("xarray", reason="NetCDF is read with xarray (apt install python3-xarray)")
    with xr.open_dataset(nc) as ds:
        assert ds.attrs["Conventions"] == "CF-1.8"
        assert ds["CrA"].dims == ("field", "step")
        assert ds["geometry_container"].attrs["geometry_type"] == "polygon"
        assert int(ds["node_count"].sum()) == ds.sizes["node"]
        assert list(ds["interior_ring"].values).count(1) == 1
        assert list(ds["field"].values) == ["a", "b", "c", "d", "e"]
        np.testing.assert_array_equal(ds["CrA"].values.ravel(), steps["CrA"].to_numpy())
        assert str(ds["time"].values[0])[:10] == "2019-12-31"


def _fail_writing_the_style(*args):
    raise RuntimeError("the disk is full")


@pytest.mark.parametrize("old", [b"the results of last week\n", None], ids=["old files", "no files"])
@pytest.mark.parametrize("failure", ["midway", "summary"])
def test_a_run_that_fails_leaves_the_old_files_or_none(tmp_path, fields, monkeypatch, old, failure):
    gpkg, nc = tmp_path / "results.gpkg", tmp_path / "results.nc"
    if old is not None:
        gpkg.write_bytes(old)
        nc.write_bytes(old)
    progress = None
    if failure == "midway":  # after some fields' steps are in the files, which are not yet under their names
        def progress(done, total):
            if done >= 2:
                names = sorted(p.name for p in tmp_path.iterdir())
                assert [n[:4] for n in names if n not in ("results.gpkg", "results.nc")] == [".kt-", ".kt-"], names
                assert sorted(p.name for p in tmp_path.glob(".kt-*/*")) == ["results.gpkg", "results.nc"]
                raise RuntimeError("stopped midway")
    else:  # after every step, while the summary layer is made
        monkeypatch.setattr(regional, "_write_style", _fail_writing_the_style)
    with pytest.warns(kestramo.InputWarning), pytest.raises(RuntimeError, match="stopped midway|the disk is full"):
        regional.run(fields, BASE, "field", chain=2, report=["CrA"], chunk=1, jobs=1, out=gpkg, nc=nc,
                     progress=progress)
    assert sorted(p.name for p in tmp_path.iterdir()) == ([] if old is None else ["results.gpkg", "results.nc"])
    if old is not None:
        assert gpkg.read_bytes() == old and nc.read_bytes() == old


def test_a_complete_run_replaces_the_files_in_one_rename(tmp_path, fields):
    gpkg, nc = tmp_path / "results.gpkg", tmp_path / "results.nc"
    for path in (gpkg, nc):
        path.write_bytes(b"old")
        path.chmod(0o640)
    (tmp_path / "link.gpkg").symlink_to(gpkg.name)
    with pytest.warns(kestramo.InputWarning):
        regional.run(fields, BASE, "field", report=["CrA"], out=tmp_path / "link.gpkg", nc=nc)
    assert sorted(p.name for p in tmp_path.iterdir()) == ["link.gpkg", "results.gpkg", "results.nc"]
    assert (tmp_path / "link.gpkg").is_symlink()  # the file it names was replaced, not the link
    assert gpkg.read_bytes()[:16] == b"SQLite format 3\x00" and nc.read_bytes()[:4] == b"\x89HDF"
    assert [p.stat().st_mode & 0o777 for p in (gpkg, nc)] == [0o640, 0o640]
    (tmp_path / "folder.gpkg").mkdir()
    with pytest.raises(kestramo.NotAFileError, match=f'Writing "{tmp_path}/folder.gpkg" failed: Is a directory. '
                                                     f'The file was left as it was.'):
        regional.run(fields, BASE, "field", report=["CrA"], out=tmp_path / "folder.gpkg")
    with pytest.raises(kestramo.MissingFileError, match="No such file or directory"):
        regional.run(fields, BASE, "field", report=["CrA"], nc=tmp_path / "no folder" / "results.nc")
    assert sorted(p.name for p in tmp_path.iterdir()) == ["folder.gpkg", "link.gpkg", "results.gpkg", "results.nc"]


def test_samples_the_same_on_threads_and_on_a_dask_cluster(fields):
    options = dict(report=["CrA"], samples=5, vary={"Flr": (0.6, 1.0)}, exceed={"CrA": 6}, seed=3)
    with pytest.warns(kestramo.InputWarning):
        one = regional.run(fields, BASE, "field", jobs=1, **options)
    with pytest.warns(kestramo.InputWarning):
        chunked = regional.run(fields, BASE, "field", jobs=3, chunk=2, **options)
    pd.testing.assert_frame_equal(pd.DataFrame(one.drop(columns="geometry")), pd.DataFrame(chunked.drop(columns="geometry")))
    assert "p_CrA_above_6" in one.columns and "CrA_last_p90" in one.columns
    assert ((one["p_CrA_above_6"] >= 0) & (one["p_CrA_above_6"] <= 1)).all()
    distributed = pytest.importorskip("distributed")
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=False,
                                  dashboard_address=None) as cluster, distributed.Client(cluster) as client:
        with pytest.warns(kestramo.InputWarning):
            on_dask = regional.run(fields, BASE, "field", client=client, chunk=2, **options)
    pd.testing.assert_frame_equal(pd.DataFrame(one.drop(columns="geometry")), pd.DataFrame(on_dask.drop(columns="geometry")))


def test_what_it_refuses(tmp_path, fields):
    with pytest.raises(kestramo.StudyError, match="the summary layer would have .* columns, more than a GeoPackage"):
        regional.run(fields, kestramo.Scenario.read(EXAMPLES / "ten-year-field.inp"), "field", chain=3,
                     report=list(kestramo.OUTPUT_SYMBOLS)[:12], samples=2, vary={"Flr": (0.6, 1.0)},
                     out=tmp_path / "wide.gpkg")
    assert not (tmp_path / "wide.gpkg").exists()
    with pytest.raises(KeyError, match="'plot' is not an attribute of the layer"):
        regional.run(fields, BASE, "plot")
    with pytest.raises(TypeError, match="layer is a GeoDataFrame or the path of a file"):
        regional.run(5, BASE, "field")
    bare = fields.rename(columns={"in_A": "A"})
    with pytest.raises(kestramo.StudyError, match="A is both an input and an output symbol: name the column in_A"):
        regional.run(bare, BASE, "field")


def test_maps(tmp_path, fields):
    pytest.importorskip("matplotlib")
    import matplotlib
    matplotlib.use("Agg")
    gpkg = tmp_path / "r.gpkg"
    with pytest.warns(kestramo.InputWarning):
        result = regional.run(fields, BASE, "field", chain=2, report=["CrA"], samples=4, vary={"Flr": (0.6, 1.0)},
                              exceed="CrA>6", out=gpkg)
    ax = regional.map(result, "CrA", year=2, path=tmp_path / "year.png")
    assert ax.get_title() == "CrA, mean of year 2 (p50 of the samples)"
    assert regional.map(gpkg, probability="CrA>6", path=tmp_path / "p.png").get_title() == "probability of CrA above 6"
    assert regional.map(gpkg, "CrA", step=13).get_title() == "CrA at step 13"
    for picture in ("year.png", "p.png"):
        assert (tmp_path / picture).read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
    with pytest.raises(KeyError, match="the summary has no column CrA_y3_p50"):
        regional.map(result, "CrA", year=3)
