"""Regional studies: the fields of a GIS layer, each a scenario typed on a base's input page,
run in C++ (as kestramo-cli batch runs a scenario table) on this machine's threads or the
workers of a Dask cluster, and back as a GeoDataFrame of their summaries, a GeoPackage, CF-1.8
NetCDF and maps.

    import kestramo.regional as regional
    fields = regional.run("fields.gpkg", base="ten-year-field.inp", key="field", chain=3,
                          out="results.gpkg", nc="results.nc")
    regional.map(fields, "CrA", year=30, path="cra.png")

It needs the extra kestramo[regional]: geopandas, fiona and shapely, and netCDF4 and xarray for
NetCDF (on Debian: python3-geopandas python3-fiona python3-shapely python3-netcdf4
python3-xarray). The rest of the package works without them.
"""

import datetime
import errno
import hashlib
import json
import os
import shutil
import sqlite3
import stat
import tempfile
from concurrent.futures import ThreadPoolExecutor

import numpy as np
import pandas as pd

import kestramo
from kestramo import _kestramo, _progress
from kestramo._errors import _system_file_error
from kestramo._calibration import _step_text, _value_text

__all__ = ["run", "map", "MAX_COLUMNS"]

#: The summary layer of a GeoPackage holds at most this many columns: SQLite allows 2000, and
#: GDAL drops a wider layer without a word.
MAX_COLUMNS = 1000

_SUMMARY_LAYER = "summary"
_STEPS_TABLE = "steps"


def _geopandas():
    try:
        import geopandas
    except ImportError as e:
        raise ImportError("kestramo.regional needs geopandas, fiona and shapely (the extra kestramo[regional]; "
                          "on Debian: apt install python3-geopandas python3-fiona python3-shapely "
                          "python3-netcdf4 python3-xarray)") from e
    return geopandas


def _run_chunk(base, table, options):
    """The task of one chunk of fields: the scenarios are typed and run on the worker, in C++."""
    return _kestramo.run_table(base, table, **options)


def _layer_of(layer):
    """The GeoDataFrame of a layer and the SHA-256 of what it was read from."""
    gpd = _geopandas()
    if isinstance(layer, gpd.GeoDataFrame):
        digest = hashlib.sha256()
        for name in layer.columns:
            if name != layer.geometry.name:
                digest.update(str(name).encode("utf-8", "surrogatepass"))
                digest.update(pd.util.hash_pandas_object(layer[name], index=True).values.tobytes())
        for geometry in layer.geometry:
            digest.update(geometry.wkb if geometry is not None else b"")
        return layer, digest.hexdigest()
    if isinstance(layer, (str, bytes)) or hasattr(layer, "__fspath__"):
        path = os.fsdecode(layer)
        return gpd.read_file(path), _file_sha256(path)
    raise TypeError(f"layer is a GeoDataFrame or the path of a file geopandas reads (GeoPackage, shapefile, "
                    f"GeoJSON), not {type(layer).__name__}")


def _file_sha256(path):
    digest = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


def _changes_text(changes):
    """The changes per field as the CSV text key,step,symbol,value, and how messages name them."""
    if changes is None:
        return "", "changes"
    if isinstance(changes, pd.DataFrame):
        missing = [c for c in ("key", "step", "symbol", "value") if c not in changes.columns]
        if missing:
            raise kestramo.StudyError(f"changes: the table of changes has the columns key, step, symbol and value "
                                      f"(missing: {', '.join(missing)})")
        frame = changes[["key", "step", "symbol", "value"]].copy()
        frame["value"] = [_value_text(v) for v in frame["value"]]
        frame["step"] = [_step_text(v) for v in frame["step"]]
        return frame.to_csv(index=False), "changes"
    path = os.fsdecode(kestramo._fspath(changes, "changes"))
    with open(path, encoding="utf-8-sig") as f:
        return f.read(), path


def _varied(vary):
    """Ranges to sample as (symbol, lo, hi): {"Flr": (0.6, 1.0)} or ["Flr=0.6:1"]."""
    if vary is None:
        return []
    if isinstance(vary, dict):
        return [(str(symbol), float(lo), float(hi)) for symbol, (lo, hi) in vary.items()]
    out = []
    for text in vary:
        symbol, eq, rng = str(text).partition("=")
        lo, colon, hi = rng.partition(":")
        try:
            if not eq or not colon:
                raise ValueError
            out.append((symbol, float(lo), float(hi)))
        except ValueError:
            raise kestramo.StudyError(f"vary {text}: give SYMBOL=LO:HI, as Flr=0.6:1") from None
    return out


def _exceeded(exceed):
    """Thresholds as (symbol, value): {"CrA": 8}, "CrA>8" or a list of such texts."""
    if exceed is None:
        return []
    if isinstance(exceed, dict):
        return [(symbol, float(value)) for symbol, value in exceed.items()]
    if isinstance(exceed, str):
        exceed = [exceed]
    out = []
    for text in exceed:
        symbol, gt, value = str(text).partition(">")
        if not gt:
            raise kestramo.StudyError(f"exceed {text}: give SYMBOL>VALUE, as CrA>8")
        try:
            out.append((symbol, float(value)))
        except ValueError:
            raise kestramo.StudyError(f"exceed {text}: \"{value}\" is not a number") from None
    return out


def _table_text(frame):
    """The attributes of some fields as the CSV text of a scenario table."""
    def cell(v):
        if v is None or (isinstance(v, float) and np.isnan(v)):
            return ""
        if isinstance(v, (bool, np.bool_)):
            return str(v)
        if isinstance(v, (int, np.integer, float, np.floating)):
            return _value_text(v)
        return str(v)
    out = frame.copy()
    for c in out.columns:
        if out[c].dtype.kind in "fiub":
            out[c] = [cell(v) for v in out[c].tolist()]
        else:
            out[c] = [cell(v) for v in out[c]]
    return out.to_csv(index=False)


class _Replacing:
    """Files written under temporary names beside their targets (each in a folder .kt-XXXXXX
    of the target's folder, as the program writes its other files) and renamed over them once
    all are complete: a run that fails or is interrupted leaves the old files, or none, and
    never a part of one under a target's name."""

    def __init__(self, targets):
        self.files, self.folders = {}, []
        try:
            for name, path in targets.items():
                if path is None:
                    continue
                given = os.fsdecode(kestramo._fspath(path, name))
                target = os.path.realpath(given)  # through links, as the program writes files
                try:
                    mode = os.stat(target).st_mode
                except FileNotFoundError:
                    mode = None
                except OSError as e:
                    raise self._error(given, e.errno, e.strerror) from None
                if mode is not None and not stat.S_ISREG(mode):
                    reason = os.strerror(errno.EISDIR) if stat.S_ISDIR(mode) else "It is not a regular file"
                    raise self._error(given, errno.EISDIR if stat.S_ISDIR(mode) else None, reason)
                try:
                    folder = tempfile.mkdtemp(prefix=".kt-", dir=os.path.dirname(target))
                except OSError as e:
                    raise self._error(given, e.errno, e.strerror) from None
                self.folders.append(folder)
                self.files[name] = (given, target, os.path.join(folder, os.path.basename(target)))
        except BaseException:
            self.discard()
            raise

    @staticmethod
    def _error(given, number, reason):
        return _system_file_error(f'Writing "{given}" failed: {reason}. The file was left as it was.', number, given)

    def path(self, name):
        """Where the file of a target is written until it is complete; None for none."""
        return self.files[name][2] if name in self.files else None

    def commit(self):
        """Every file under its target's name, with the mode of the file it replaces."""
        for given, target, temporary in self.files.values():
            try:
                if os.path.exists(target):
                    os.chmod(temporary, stat.S_IMODE(os.stat(target).st_mode))
                os.replace(temporary, target)
            except OSError as e:
                raise self._error(given, e.errno, e.strerror) from None
        self.discard()

    def discard(self):
        for folder in self.folders:
            shutil.rmtree(folder, ignore_errors=True)
        self.folders = []


class _Steps:
    """Where the steps of the fields go as their chunks come back: the GeoPackage's attribute
    table (through SQLite, which GDAL made) and the NetCDF file's field x step variables."""

    def __init__(self, gdf, key, report, steps, sampled, samples, dates, gpkg, nc, crs, rows):
        self.report, self.steps, self.sampled, self.samples, self.dates = report, steps, sampled, samples, dates
        self.rows = max(1, rows)
        self.key = key
        self.date_texts = np.asarray(dates, dtype=object) if dates is not None else None
        self.gpkg = self.nc = None
        self.row = 0
        # The NetCDF file is written on a thread of its own (its library compresses without
        # Python's lock), a chunk at a time beside the GeoPackage's lines.
        self.nc_writer = self.nc_pending = None
        try:
            if gpkg is not None:
                self._start_gpkg(gpkg)
            if nc is not None:
                self._start_nc(nc, gdf, key, crs)
        except BaseException:
            self.close(complete=False)
            raise

    def _start_gpkg(self, path):
        import fiona
        properties = {self.key: "str"}
        if self.sampled:
            properties["sample"] = "int"
        properties["step"] = "int"
        if self.dates is not None:
            properties["date"] = "date"
        for symbol in self.report:
            properties[symbol] = "float"
        with fiona.open(path, "w", driver="GPKG", layer=_STEPS_TABLE, schema={"geometry": "None",
                                                                             "properties": properties}):
            pass
        self.gpkg = sqlite3.connect(path)
        self.gpkg.execute("PRAGMA synchronous = OFF")
        self.gpkg.execute("PRAGMA journal_mode = OFF")
        self.counting = _stop_counting(self.gpkg, _STEPS_TABLE)
        columns = ", ".join(f'"{c}"' for c in properties)
        self.insert = f'INSERT INTO "{_STEPS_TABLE}" ({columns}) VALUES ({", ".join("?" * len(properties))})'

    def _start_nc(self, path, gdf, key, crs):
        import netCDF4
        ds = netCDF4.Dataset(path, "w", format="NETCDF4")
        ds.Conventions = "CF-1.8"
        ds.featureType = "timeSeries"
        ds.title = "Kestramo regional study"
        ds.source = f"Kestramo {kestramo.__version__}"
        n = len(gdf)
        ds.createDimension("field", n)
        ds.createDimension("step", self.steps + 1)
        if self.sampled:
            ds.createDimension("sample", self.samples)
        keys = ds.createVariable("field", str, ("field",))
        keys.cf_role = "timeseries_id"
        keys.long_name = f"the field's key ({key})"
        keys[:] = np.array([str(k) for k in gdf[key]], dtype=object)
        step = ds.createVariable("step", "i4", ("step",))
        step.long_name = "time step of the chain (0: the initial state)"
        step[:] = np.arange(self.steps + 1)
        if self.dates is not None:
            time = ds.createVariable("time", "f8", ("step",))
            time.standard_name = "time"
            time.long_name = "the last day of the step"
            time.units = "days since 1970-01-01"
            time.calendar = "standard"
            epoch = datetime.date(1970, 1, 1)
            time[:] = [(datetime.date.fromisoformat(d) - epoch).days for d in self.dates]
        _write_geometry(ds, gdf, crs)
        units = {row[0]: row[4] for row in _kestramo.symbols() if row[1] == "output"}
        names = {row[0]: row[5] for row in _kestramo.symbols() if row[1] == "output"}
        dims = ("field", "sample", "step") if self.sampled else ("field", "step")
        self.vars = []
        for symbol in self.report:
            # Chunks of the rows a chunk of fields brings, so that every write fills whole ones.
            chunks = (min(self.rows, n), self.samples, self.steps + 1) if self.sampled else (min(self.rows, n), self.steps + 1)
            v = ds.createVariable(symbol, "f8", dims, fill_value=np.nan, zlib=True, chunksizes=chunks)
            # Each chunk is written whole, once: a cache of one is all it needs (the library's
            # default keeps many of them, per variable).
            v.set_var_chunk_cache(size=int(np.prod(chunks)) * 8 + (1 << 16), nelems=7, preemption=1.0)
            v.long_name = names.get(symbol, symbol)
            if units.get(symbol) and units[symbol] not in ("-",):
                v.units = units[symbol]
            v.geometry = "geometry_container"
            v.coordinates = "time field" if self.dates is not None else "field"
            self.vars.append(v)
        self.nc = ds
        self.nc_writer = ThreadPoolExecutor(max_workers=1)

    def take(self, result):
        """The steps of a chunk's fields, in their order: step_values holds them symbol by
        symbol (symbol x field x run x step), NaN past the steps a run computed."""
        values = result["step_values"]
        if self.nc is not None:
            if self.nc_pending is not None:
                self.nc_pending.result()
            self.nc_pending = self.nc_writer.submit(self._write_nc, self.row, values)
        if self.gpkg is not None:
            self._insert(result["keys"], result["step_counts"], values)
        self.row += values.shape[1]

    def _write_nc(self, row, values):
        for j, v in enumerate(self.vars):
            v[row:row + values.shape[1]] = values[j] if self.sampled else values[j, :, 0, :]

    #: Lines of the steps table made into Python values at a time.
    LINES = 1 << 14

    def _insert(self, keys, counts, values):
        symbols, rows, runs, full = values.shape
        per = max(1, self.LINES // max(1, runs * full))
        for a in range(0, rows, per):
            b = min(a + per, rows)
            # The lines of these fields' runs, column by column; SQLite stores NaN as NULL.
            lengths = counts[a:b].reshape(-1)
            keep = np.concatenate([np.arange(c) + i * full for i, c in enumerate(lengths)]) if len(lengths) else \
                np.array([], dtype=np.int64)
            columns = [np.repeat(np.asarray(keys[a:b], dtype=object), runs * full)[keep].tolist()]
            if self.sampled:
                columns.append(np.tile(np.repeat(np.arange(1, runs + 1), full), b - a)[keep].tolist())
            steps = np.tile(np.arange(full), (b - a) * runs)[keep]
            columns.append(steps.tolist())
            if self.dates is not None:
                columns.append(self.date_texts[steps].tolist())
            columns += [values[j, a:b].reshape(-1)[keep].tolist() for j in range(symbols)]
            self.gpkg.executemany(self.insert, zip(*columns))
        self.gpkg.commit()

    def close(self, complete=True):
        """Ends the files: a complete one gets its index and its count; else they are only
        closed (and go with their temporary folder)."""
        if self.gpkg is not None and not complete:
            self.gpkg.close()
            self.gpkg = None
        if self.gpkg is not None:
            index = ", ".join(f'"{c}"' for c in [self.key] + (["sample"] if self.sampled else []) + ["step"])
            self.gpkg.execute(f'CREATE INDEX IF NOT EXISTS "{_STEPS_TABLE}_key_step" ON "{_STEPS_TABLE}" ({index})')
            _count_again(self.gpkg, _STEPS_TABLE, self.counting)
            self.gpkg.commit()
            self.gpkg.close()
            self.gpkg = None
        if self.nc is not None:
            try:
                if self.nc_pending is not None:
                    if complete:
                        self.nc_pending.result()
                    else:
                        self.nc_pending.exception()  # waits; what failed first is what the caller hears
            finally:
                self.nc_pending = None
                self.nc_writer.shutdown()
                self.nc.close()
                self.nc = None


def _stop_counting(db, table):
    """Drops the trigger by which GDAL counts a table's features as each row comes in (half
    the time of a bulk insert) and returns its text, for _count_again."""
    name = f"trigger_insert_feature_count_{table}"
    row = db.execute("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = ?", (name,)).fetchone()
    if row is not None:
        db.execute(f'DROP TRIGGER "{name}"')
    return row[0] if row is not None else None


def _count_again(db, table, trigger):
    """The feature count of a table after a bulk insert, and GDAL's trigger back."""
    db.execute(f'UPDATE gpkg_ogr_contents SET feature_count = (SELECT count(*) FROM "{table}") '
               f'WHERE lower(table_name) = lower(?)', (table,))
    if trigger is not None:
        db.execute(trigger)


def _rings(geometry):
    """The rings of a field's polygons in CF's order (each polygon's exterior, then its
    interiors), each with whether it is an interior one."""
    polygons = [] if geometry is None or geometry.is_empty else getattr(geometry, "geoms", [geometry])
    for polygon in polygons:
        yield polygon.exterior, 0
        for ring in polygon.interiors:
            yield ring, 1


def _write_geometry(ds, gdf, crs):
    """The fields' polygons as a CF-1.8 geometry container: nodes, parts and interior rings,
    written a few thousand fields at a time once their counts are known."""
    node_count = np.zeros(len(gdf), dtype="i4")
    parts_of = np.zeros(len(gdf), dtype="i4")
    for i, geometry in enumerate(gdf.geometry):
        for ring, _ in _rings(geometry):
            node_count[i] += len(ring.coords)
            parts_of[i] += 1
    ds.createDimension("node", int(node_count.sum()))
    ds.createDimension("part", int(parts_of.sum()))
    container = ds.createVariable("geometry_container", "i4")
    container.geometry_type = "polygon"
    container.node_count = "node_count"
    container.node_coordinates = "x y"
    container.part_node_count = "part_node_count"
    container.interior_ring = "interior_ring"
    if crs is not None:
        container.grid_mapping = "crs"
        mapping = ds.createVariable("crs", "i4")
        try:
            for name, value in crs.to_cf().items():
                setattr(mapping, name, value)
        except Exception:  # a CRS that pyproj cannot put in CF terms: its WKT alone
            mapping.crs_wkt = crs.to_wkt()
    x = ds.createVariable("x", "f8", ("node",))
    y = ds.createVariable("y", "f8", ("node",))
    geographic = crs is not None and crs.is_geographic
    x.axis, y.axis = "X", "Y"
    x.standard_name = "longitude" if geographic else "projection_x_coordinate"
    y.standard_name = "latitude" if geographic else "projection_y_coordinate"
    count = ds.createVariable("node_count", "i4", ("field",))
    count.long_name = "count of coordinates in each instance geometry"
    count[:] = node_count
    parts = ds.createVariable("part_node_count", "i4", ("part",))
    parts.long_name = "count of nodes in each geometry part"
    ring_type = ds.createVariable("interior_ring", "i4", ("part",))
    ring_type.long_name = "type of each geometry part"
    ring_type.flag_values = np.array([0, 1], dtype="i4")
    ring_type.flag_meanings = "exterior interior"
    node = part = 0
    for a in range(0, len(gdf), 4096):
        coords, part_nodes, interior = [], [], []
        for geometry in gdf.geometry.iloc[a:a + 4096]:
            for ring, hole in _rings(geometry):
                xy = np.asarray(ring.coords)[:, :2]
                # CF orders exterior rings anticlockwise and interior rings clockwise.
                coords.append(xy[::-1] if ring.is_ccw == bool(hole) else xy)
                part_nodes.append(len(xy))
                interior.append(hole)
        if not coords:
            continue
        xy = np.concatenate(coords)
        x[node:node + len(xy)] = xy[:, 0]
        y[node:node + len(xy)] = xy[:, 1]
        parts[part:part + len(part_nodes)] = np.asarray(part_nodes, dtype="i4")
        ring_type[part:part + len(interior)] = np.asarray(interior, dtype="i4")
        node += len(xy)
        part += len(part_nodes)


def run(layer, base, key, *, base_column=None, changes=None, chain=1, report=None, samples=None, vary=None, seed=1,
        exceed=None, start=None, client=None, jobs=None, chunk=250, out=None, nc=None, style=None, progress=None):
    """Runs every field of a GIS layer as a scenario and returns a GeoDataFrame of their
    summaries, one row per field in the layer's order.

    layer        a GeoDataFrame, or a file geopandas reads (GeoPackage, shapefile, GeoJSON).
    base         the base scenario (a Scenario or the path of an input file).
    key          the attribute that names each field (unique, not empty).
    The attributes are typed on the base's input page as kestramo-cli batch types a table's
    columns: an input symbol or its page caption (Pp, IaA, Ca0), or in_SYMBOL, which the six
    symbols that are also outputs need (in_A, in_B, in_Gw, in_IaA, in_IaB, in_Io); the others are
    left out with an InputWarning. base_column names an attribute with each field's own input
    file (relative to the layer's folder). changes: changes per field between steps, a CSV file
    or a DataFrame with the columns key, step, symbol and value (steps count across the chain).
    chain        series in a row per field, as one unbroken series (kestramo-cli run --chain).
    report       the output symbols summed up (kestramo.DEFAULT_REPORT unless given).
    samples, vary, seed, exceed: a Monte Carlo sample per field, as kestramo-cli batch takes them
                 (vary {"Flr": (0.6, 1.0)} or ["Flr=0.6:1"], exceed {"CrA": 8} or "CrA>8"); a
                 field's samples depend on the seed and its key alone.
    start        the first day of the chains ("YYYY-MM-DD"): the steps get their dates.
    client       a dask.distributed Client, a scheduler's address or a cluster (None: the default
                 client, else this machine's threads, jobs of them); the fields go to the workers
                 as chunks of chunk rows of attributes, and each worker types and runs its
                 scenarios, so the client never holds them.
    out          a GeoPackage to write: the summary layer (at most MAX_COLUMNS columns; a wider one
                 is refused before anything runs), the steps as an attribute table indexed on key
                 and step (with the dates of start, so that QGIS's time controls can animate
                 it), a run_info table and a graduated style in layer_styles (of style, a column
                 of the summary; default the first symbol's last value).
    nc           a CF-1.8 NetCDF file: the fields' polygons as a geometry container and a field x
                 step variable per reported symbol (field x sample x step with samples).
                 Both are written beside their names (in a folder .kt-XXXXXX) and renamed over
                 them once complete: a run that fails or is interrupted leaves the old files.
    progress     True: a bar on standard error; a function: called with (fields done, fields).

    The steps go to out and nc as the chunks come back, in the layer's order, so memory stays
    flat however many fields there are: beside the layer, the client holds the summaries (in
    typed blocks, which the returned frame is made over: the numbers one float64 block, status
    a category) and a few chunks' steps. The frame's shapes are the layer's own. The results
    are the same for any number of workers."""
    gpd = _geopandas()
    gdf, layer_digest = _layer_of(layer)
    if key not in gdf.columns:
        raise KeyError(f"'{key}' is not an attribute of the layer")
    base_scenario = kestramo._scenario_of(base)
    attribute_names = [c for c in gdf.columns if c != gdf.geometry.name]

    def attributes(a, b):  # the attributes of some fields, as a table's rows
        return pd.DataFrame(gdf.iloc[a:b][attribute_names])
    changes_text, changes_name = _changes_text(changes)
    layer_folder = os.path.dirname(os.path.abspath(os.fsdecode(layer))) if not isinstance(layer, gpd.GeoDataFrame) \
        else os.getcwd()
    kind = kestramo._kind_of(base_scenario)
    start = kestramo._start_of(start, kind, kestramo._name_of(base_scenario))
    keep_steps = out is not None or nc is not None
    options = dict(name="the layer", key=key, base_column=base_column or "", base_folder=layer_folder,
                   changes=changes_text, changes_name=changes_name, chain=int(chain),
                   report=list(kestramo._report_of(report)), vary=_varied(vary), samples=int(samples or 0),
                   seed=int(seed), exceed=_exceeded(exceed), jobs=1, start=start or "", steps=keep_steps)

    # The layout, the notes and the refusals, from the header and no field, before anything runs.
    probe = _kestramo.run_table(base_scenario, _table_text(attributes(0, 0)), **dict(options, steps=False))
    columns = probe["columns"]
    sampled = bool(options["samples"])
    head = ["status", "steps", "message"] + (["samples", "samples_ok"] if sampled else [])
    width = 1 + len(head) + len(columns) + 1  # the key, ..., the geometry
    if out is not None and width > MAX_COLUMNS:
        raise kestramo.StudyError(f"the summary layer would have {width} columns, more than a GeoPackage layer "
                                  f"holds here ({MAX_COLUMNS}): report fewer symbols, fewer years (a shorter chain) "
                                  f"or no samples")
    import warnings
    for note in probe["notes"]:
        warnings.warn(note.replace("the layer: ", "the layer's attributes: "), kestramo.InputWarning, stacklevel=2)

    steps_total = int(base_scenario.Nm) * int(chain)
    dates = None
    if start is not None:
        dates = _kestramo.step_dates(start, kind, list(range(steps_total + 1)))
    crs = gdf.crs
    files = _Replacing({"out": out, "nc": nc})
    try:
        result = _run_fields(gdf, key, attributes, base_scenario, options, probe, sampled, steps_total, dates, crs,
                             files, client, jobs, chunk, progress)
        if out is not None:
            path = files.path("out")
            _write_summary(path, result)
            _write_run_info(path, base_scenario, layer_digest, probe, options, chain, start)
            _write_style(path, result, style or (columns[0] if columns else None))
        files.commit()
    finally:
        files.discard()
    return result


def _run_fields(gdf, key, attributes, base_scenario, options, probe, sampled, steps_total, dates, crs, files, client,
                jobs, chunk, progress):
    """The fields run chunk after chunk, their steps to the files as they come: the frame of
    their summaries."""
    gpd = _geopandas()
    columns = probe["columns"]
    sink = None
    from kestramo import distributed
    dask_client, made = distributed._client_of(client)
    n = len(gdf)
    chunks = [(a, min(a + chunk, n)) for a in range(0, n, chunk)]
    threads = distributed._threads_of(dask_client) if dask_client is not None else (jobs or os.cpu_count() or 1)
    window = threads + 2
    bar = _progress.reporter(progress, n, "fields") if progress else None
    # The summaries, in typed blocks of the layer's length, filled as the chunks come back.
    numbers = np.full((n, len(columns)), np.nan)
    status = np.zeros(n, dtype=np.int8)
    stepcount = np.zeros(n, dtype=np.int32)
    message = np.full(n, "", dtype=object)
    samples_ok = np.zeros(n, dtype=np.int32) if sampled else None
    outcomes = probe["outcomes"]
    executor = None if dask_client is not None else ThreadPoolExecutor(max_workers=threads)
    complete = False
    try:
        if files.path("out") is not None or files.path("nc") is not None:
            sink = _Steps(gdf, key, probe["report"], steps_total, sampled, options["samples"], dates,
                          files.path("out"), files.path("nc"), crs, chunk)

        def submit(a, b):
            text = _table_text(attributes(a, b))
            if dask_client is not None:
                return dask_client.submit(_run_chunk, base_scenario, text, options, pure=False)
            return executor.submit(_run_chunk, base_scenario, text, options)
        pending = []
        next_chunk = 0
        done = 0
        while next_chunk < len(chunks) or pending:
            while next_chunk < len(chunks) and len(pending) < window:
                pending.append(submit(*chunks[next_chunk]))
                next_chunk += 1
            result = pending.pop(0).result()
            rows = len(result["keys"])
            numbers[done:done + rows] = result["numbers"]
            status[done:done + rows] = result["status"]
            stepcount[done:done + rows] = result["steps"]
            message[done:done + rows] = result["message"]
            if sampled:
                samples_ok[done:done + rows] = result["samples_ok"]
            if sink is not None:
                sink.take(result)
            done += rows
            del result
            if bar is not None:
                bar(done)
        complete = True
    finally:
        if executor is not None:
            executor.shutdown(cancel_futures=True)
        if made:
            dask_client.close()
        if bar is not None:
            bar.close()
        if sink is not None:
            sink.close(complete)

    # The frame over those blocks: the numbers' block is the frame's own, not a copy, and the
    # fields' shapes are the layer's.
    summary = pd.DataFrame(numbers, columns=columns, index=gdf.index, copy=False)
    first = {key: gdf[key].to_numpy(), "status": pd.Categorical.from_codes(status, categories=outcomes),
            "steps": stepcount, "message": message}
    if sampled:
        first["samples"] = np.full(n, options["samples"], dtype=np.int32)
        first["samples_ok"] = samples_ok
    for at, (name, values) in enumerate(first.items()):
        summary.insert(at, name, values)
    result = gpd.GeoDataFrame(summary, geometry=gdf.geometry.values, crs=crs)
    result.attrs["units"] = {c: _unit_of(c) for c in columns}
    return result


def _gpkg_geometry(geometry, srs_id, multi):
    """A geometry as a GeoPackage stores it: its header (with the envelope) and its WKB; a
    polygon as a multipolygon of one part in a layer of multipolygons."""
    import struct
    if geometry is None:
        return None
    if multi and geometry.geom_type == "Polygon":
        from shapely.geometry import MultiPolygon
        geometry = MultiPolygon([geometry])
    if geometry.is_empty:  # the header's empty flag, no envelope
        return struct.pack("<2sBBi", b"GP", 0, 0x11, srs_id) + geometry.wkb
    minx, miny, maxx, maxy = geometry.bounds
    return struct.pack("<2sBBi4d", b"GP", 0, 0x03, srs_id, minx, maxx, miny, maxy) + geometry.wkb


def _summary_schema(result):
    """The summary layer's schema: one geometry type for the layer (polygons and multipolygons
    make a layer of multipolygons, as GIS programs like it) and a field type per column."""
    from geopandas.io.file import infer_schema
    gpd = _geopandas()
    geometry = infer_schema(gpd.GeoDataFrame(geometry=result.geometry.values, crs=result.crs))["geometry"]
    if isinstance(geometry, list):
        multi = [t for t in geometry if t.replace("3D ", "").startswith("Multi")]
        if len(multi) == 1 and all(t == multi[0] or t == multi[0].replace("Multi", "") for t in geometry):
            geometry = multi[0]
    properties = {}
    for name in result.columns:
        if name == result.geometry.name:
            continue
        kind = result[name].dtype.kind
        properties[name] = "float" if kind == "f" else "int" if kind in "iu" else "bool" if kind == "b" else "str"
    return {"geometry": geometry, "properties": properties}


def _write_summary(path, result):
    """The summary layer: made by GDAL (through fiona) empty, then filled through SQLite, which
    is many times quicker for wide rows; its R-tree index as GDAL makes one."""
    import fiona
    schema = _summary_schema(result)
    multi = schema["geometry"] in ("MultiPolygon", "3D MultiPolygon")
    crs = result.crs
    with fiona.open(path, "w", driver="GPKG", layer=_SUMMARY_LAYER, schema=schema,
                    crs_wkt=crs.to_wkt() if crs is not None else None, SPATIAL_INDEX="NO"):
        pass
    names = list(schema["properties"])
    with sqlite3.connect(path) as db:
        column, srs_id = db.execute("SELECT column_name, srs_id FROM gpkg_geometry_columns WHERE table_name = ?",
                                    (_SUMMARY_LAYER,)).fetchone()
        quoted = ", ".join(f'"{c}"' for c in ["fid", column] + names)
        insert = f'INSERT INTO "{_SUMMARY_LAYER}" ({quoted}) VALUES ({", ".join("?" * (len(names) + 2))})'
        counting = _stop_counting(db, _SUMMARY_LAYER)
        # The spatial index of the GeoPackage's R-tree extension, from the envelopes.
        rtree = f"rtree_{_SUMMARY_LAYER}_{column}"
        db.execute(f'CREATE VIRTUAL TABLE "{rtree}" USING rtree(id, minx, maxx, miny, maxy)')
        # A thousand rows at a time, so that their cells as Python objects stay few.
        for a in range(0, len(result), 1000):
            part = result.iloc[a:a + 1000]
            fids = list(range(a + 1, a + 1 + len(part)))
            cells = [fids, [_gpkg_geometry(g, srs_id, multi) for g in part.geometry]]
            for name in names:
                values = part[name]
                if values.dtype.kind in "iub":
                    cells.append([int(v) for v in values.tolist()])
                elif values.dtype.kind == "f":
                    cells.append(values.tolist())
                else:
                    cells.append([None if v is None or v != v else str(v) for v in values.tolist()])
            db.executemany(insert, zip(*cells))
            db.executemany(f'INSERT INTO "{rtree}" VALUES (?, ?, ?, ?, ?)',
                           ((i, g.bounds[0], g.bounds[2], g.bounds[1], g.bounds[3])
                            for i, g in zip(fids, part.geometry) if g is not None and not g.is_empty))
        _count_again(db, _SUMMARY_LAYER, counting)
        db.execute("CREATE TABLE IF NOT EXISTS gpkg_extensions (table_name TEXT, column_name TEXT, "
                   "extension_name TEXT NOT NULL, definition TEXT NOT NULL, scope TEXT NOT NULL, "
                   "CONSTRAINT ge_tce UNIQUE (table_name, column_name, extension_name))")
        db.execute("INSERT OR REPLACE INTO gpkg_extensions VALUES (?, ?, 'gpkg_rtree_index', "
                   "'http://www.geopackage.org/spec120/#extension_rtree', 'write-only')", (_SUMMARY_LAYER, column))
        if len(result):
            bounds = result.total_bounds
            db.execute("UPDATE gpkg_contents SET min_x = ?, min_y = ?, max_x = ?, max_y = ? WHERE table_name = ?",
                       (*[float(b) for b in bounds], _SUMMARY_LAYER))


_UNITS = None


def _unit_of(column):
    global _UNITS
    if _UNITS is None:
        _UNITS = {row[0]: row[4] for row in _kestramo.symbols() if row[1] == "output"}
    if column.startswith("p_"):
        return "-"
    return _UNITS.get(column.split("_")[0], "")


def _register(db, table, description):
    """Registers an attribute table in a GeoPackage's contents, as GDAL does."""
    now = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%S.000Z")
    db.execute("INSERT OR REPLACE INTO gpkg_contents (table_name, data_type, identifier, description, last_change) "
               "VALUES (?, 'attributes', ?, ?, ?)", (table, table, description, now))


def _write_run_info(path, base, layer_digest, probe, options, chain, start):
    import tempfile
    with tempfile.TemporaryDirectory() as folder:
        file = os.path.join(folder, "base.inp")
        base.copy().write(file)
        with open(file, "rb") as f:
            base_bytes = f.read()
    info = {
        "version": kestramo.__version__,
        "seed": str(options["seed"]),
        "samples": str(options["samples"]),
        "chain": str(chain),
        "start": start or "",
        "key": options["key"],
        "report": ",".join(probe["report"]),
        "symbol_map": json.dumps(probe.get("symbols", {}), sort_keys=True),
        "layer_sha256": layer_digest,
        "base_sha256": hashlib.sha256(base_bytes).hexdigest(),
        "base": base.path or "",
    }
    with sqlite3.connect(path) as db:
        db.execute('CREATE TABLE IF NOT EXISTS run_info (name TEXT PRIMARY KEY, value TEXT)')
        db.executemany("INSERT OR REPLACE INTO run_info (name, value) VALUES (?, ?)", sorted(info.items()))
        _register(db, "run_info", "How the study was run")


def _write_style(path, result, column):
    """A graduated style of column in five quantile classes, QGIS's default for the layer."""
    if column is None:
        return
    values = pd.to_numeric(result[column], errors="coerce").dropna()
    if values.empty:
        return
    edges = np.unique(np.quantile(values, np.linspace(0, 1, 6)))
    if len(edges) < 2:
        edges = np.array([values.min(), values.max() + 1e-9])
    colours = ["255,255,178", "254,204,92", "253,141,60", "240,59,32", "189,0,38"]
    ranges, symbols = [], []
    for i in range(len(edges) - 1):
        lo, hi = float(edges[i]), float(edges[i + 1])
        ranges.append(f'<range render="true" symbol="{i}" lower="{lo!r}" upper="{hi!r}" label="{lo:.4g} - {hi:.4g}"/>')
        symbols.append(
            f'<symbol type="fill" name="{i}" alpha="1" force_rhr="0" clip_to_extent="1">'
            f'<layer class="SimpleFill" enabled="1" pass="0" locked="0"><Option type="Map">'
            f'<Option type="QString" name="color" value="{colours[i % len(colours)]},255"/>'
            f'<Option type="QString" name="outline_color" value="90,90,90,255"/>'
            f'<Option type="QString" name="outline_width" value="0.2"/>'
            f'<Option type="QString" name="style" value="solid"/></Option></layer></symbol>')
    qml = ('<!DOCTYPE qgis PUBLIC \'http://mrcc.com/qgis.dtd\' \'SYSTEM\'>'
           '<qgis version="3.22.16-Białowieża" styleCategories="Symbology">'
           f'<renderer-v2 type="graduatedSymbol" attr="{column}" graduatedMethod="GraduatedColor" '
           'symbollevels="0" enableorderby="0" forceraster="0">'
           f'<ranges>{"".join(ranges)}</ranges><symbols>{"".join(symbols)}</symbols>'
           '<mode name="quantile"/></renderer-v2></qgis>')
    now = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%S")
    with sqlite3.connect(path) as db:
        db.execute('CREATE TABLE IF NOT EXISTS layer_styles (id INTEGER PRIMARY KEY AUTOINCREMENT, '
                   'f_table_catalog TEXT(256), f_table_schema TEXT(256), f_table_name TEXT(256), '
                   'f_geometry_column TEXT(256), styleName TEXT(30), styleQML TEXT, styleSLD TEXT, '
                   'useAsDefault BOOLEAN, description TEXT, owner TEXT(30), ui TEXT(30), update_time DATETIME)')
        geometry = db.execute("SELECT column_name FROM gpkg_geometry_columns WHERE table_name = ?",
                              (_SUMMARY_LAYER,)).fetchone()
        db.execute("DELETE FROM layer_styles WHERE f_table_name = ?", (_SUMMARY_LAYER,))
        db.execute("INSERT INTO layer_styles (f_table_catalog, f_table_schema, f_table_name, f_geometry_column, "
                   "styleName, styleQML, styleSLD, useAsDefault, description, owner, ui, update_time) "
                   "VALUES ('', '', ?, ?, ?, ?, '', 1, ?, '', '', ?)",
                   (_SUMMARY_LAYER, geometry[0] if geometry else "geom", f"{column} graduated", qml,
                    f"{column} in five quantile classes", now))
        _register(db, "layer_styles", "The layers' styles, QGIS's default among them")


def _column_of(frame, symbol, year, step, probability, stat):
    sampled = "samples" in frame.columns
    suffix = "" if not sampled else "_" + (stat or "p50")
    if probability is not None:
        symbol_part, gt, value = str(probability).partition(">")
        if not gt:
            raise ValueError(f"probability {probability}: give SYMBOL>VALUE, as CrA>8")
        number = float(value)
        column = f"p_{symbol_part}_above_{int(number) if number.is_integer() else repr(number)}"
        title = f"probability of {symbol_part} above {value}"
    elif year is not None:
        column = f"{symbol}_y{int(year)}{suffix}"
        title = f"{symbol}, mean of year {int(year)}"
    else:
        column = f"{symbol}_last{suffix}"
        title = f"{symbol} at the last step"
    if column not in frame.columns:
        raise KeyError(f"the summary has no column {column}")
    if sampled and probability is None:
        title += f" ({stat or 'p50'} of the samples)"
    return column, title


def map(results, symbol="CrA", *, year=None, step=None, probability=None, stat=None, ax=None, path=None,
        cmap=None, **kwargs):
    """Draws a choropleth of the fields with matplotlib and returns the axes.

    results      the GeoDataFrame run() returned, or the GeoPackage it wrote (out=).
    symbol       the output symbol; with year=N its mean over year N, with step=N its value at
                 step N of the chain (from the GeoPackage's steps), else its value at the last
                 step. With samples, stat picks the percentile ("p10", "p50", "p90"; p50).
    probability  "CrA>8": the share of each field's samples above the threshold (exceed=).
    path         also saves the picture (PNG, SVG, ...)."""
    gpd = _geopandas()
    import matplotlib.pyplot as plt
    gpkg = None
    if not isinstance(results, gpd.GeoDataFrame):
        gpkg = os.fsdecode(kestramo._fspath(results, "results"))
        results = gpd.read_file(gpkg, layer=_SUMMARY_LAYER)
    frame = results
    if step is not None:
        if gpkg is None:
            raise ValueError("step= draws from the steps of the GeoPackage run() wrote: give its path as results")
        key = frame.columns[0]
        with sqlite3.connect(gpkg) as db:
            cols = [r[1] for r in db.execute(f'PRAGMA table_info("{_STEPS_TABLE}")')]
            if symbol not in cols:
                raise KeyError(f"the steps have no column {symbol}")
            where = 'step = ?' + (' AND sample = 1' if "sample" in cols else "")
            at = pd.read_sql_query(f'SELECT "{key}", "{symbol}" FROM "{_STEPS_TABLE}" WHERE {where}', db,
                                   params=(int(step),))
        frame = frame[[key, frame.geometry.name]].merge(at, on=key, how="left")
        column, title = symbol, f"{symbol} at step {int(step)}"
    else:
        column, title = _column_of(frame, symbol, year, step, probability, stat)
    if ax is None:
        _, ax = plt.subplots(figsize=kwargs.pop("figsize", (7, 6)))
    unit = "" if probability is not None else _unit_of(symbol)
    if probability is not None:
        kwargs.setdefault("vmin", 0)
        kwargs.setdefault("vmax", 1)
    label = "probability" if probability is not None else unit if unit and unit != "-" else column
    frame.plot(column=column, ax=ax, legend=True, cmap=cmap or ("viridis" if probability else "YlOrRd"),
               edgecolor="0.4", linewidth=0.3, missing_kwds={"color": "lightgrey", "label": "no value"},
               legend_kwds={"label": label}, **kwargs)
    ax.set_title(title)
    ax.set_axis_off()
    if path is not None:
        ax.figure.savefig(path, dpi=120, bbox_inches="tight")
    return ax
