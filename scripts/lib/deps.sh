# The Debian packages Kestramo needs, listed once, and the function that installs the missing
# ones. Sourced by the scripts in scripts/.

# Building the core, the command-line tool, the desktop program, the Python module (pybind11
# over Debian's Python 3) and the tests; NLopt for the bounded local searches of a calibration;
# {fmt} and fast_float (header-only) for doubles as text where the C++ library cannot.
KESTRAMO_BUILD_PACKAGES=(
  g++ cmake ninja-build pkg-config
  pybind11-dev python3-dev
  libnlopt-dev libfmt-dev libfast-float-dev
  googletest libgtest-dev libgmock-dev
  qt6-base-dev qt6-svg-dev qt6-qpa-plugins
  fonts-dejavu-core
)
# The Debian package and its checks: CPack's dependency lookup (dpkg-shlibdeps, file), lintian,
# and bash-completion for the tests of the completion.
KESTRAMO_PACKAGE_PACKAGES=(dpkg-dev file lintian bash-completion)
# What the Python module uses and its tests need: the tables, pytest, and Dask for distributed
# runs; the wheel (setuptools, pip, venv); the type check of the stubs (mypy); the notebook run
# by the tests (nbconvert with a Python kernel); and what plots and progress bars use
# (matplotlib, tqdm).
KESTRAMO_PYTHON_PACKAGES=(
  python3-numpy python3-pandas python3-pytest
  python3-dask python3-distributed
  python3-setuptools python3-wheel python3-pip python3-venv
  python3-mypy
  jupyter-nbconvert python3-ipykernel python3-matplotlib python3-tqdm python3-emcee
)
# The browser's build (scripts/web): Debian's emscripten (with its node), the headers of the
# number conversions, and dpkg-dev to unpack NLopt's source package.
KESTRAMO_WEB_PACKAGES=(emscripten cmake ninja-build libfmt-dev libfast-float-dev dpkg-dev xz-utils)
# kestramo.regional, the extra kestramo[regional]: GIS layers as GeoDataFrames (geopandas,
# fiona, shapely), NetCDF (netCDF4, and xarray to read it back), and GDAL's ogrinfo, with which
# the tests read every layer the module writes. QGIS, for scripts/qgis-check, is not among them:
# it is large and no test needs it.
KESTRAMO_REGIONAL_PACKAGES=(python3-geopandas python3-fiona python3-shapely python3-netcdf4 python3-xarray gdal-bin)
# The fuzz targets: clang with its sanitizer and libFuzzer runtimes.
KESTRAMO_FUZZ_PACKAGES=(clang libclang-rt-14-dev)
# The benchmarks, callgrind for their instruction counts, and Chromium for the web library's.
KESTRAMO_BENCH_PACKAGES=(libbenchmark-dev valgrind chromium)
# Screenshots of the running program for the user guide (not needed for the tests).
KESTRAMO_SCREENSHOT_PACKAGES=(xvfb xauth x11-apps imagemagick xdotool)
# The web app (scripts/web): Debian's Chromium, which its tests drive
# headless (never a browser downloaded by the test driver), and its fonts.
KESTRAMO_WEB_APP_PACKAGES=(chromium fonts-dejavu-core)
# The locales the tests run in besides C: one whose decimal separator is a comma, for the
# tests that the files have a point whatever the user's locale.
KESTRAMO_TEST_LOCALES=(de_DE.UTF-8)

# ensure_packages PKG...: installs the packages that are not installed yet; quick when all are.
ensure_packages() {
  local missing=() p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
  echo "Installing missing packages: ${missing[*]}" >&2
  # Another install may hold the package lock for a while (a second build folder's script).
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 update
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y --no-install-recommends "${missing[@]}"
}

# ensure_locales NAME...: generates the locales (such as de_DE.UTF-8) that are not installed
# yet, with Debian's locales package; quick when all are.
ensure_locales() {
  local missing=() l
  for l in "$@"; do
    # locale -a spells UTF-8 as utf8.
    if ! locale -a 2>/dev/null | grep -qix "$(printf '%s' "$l" | sed 's/UTF-8$/utf8/I')"; then
      missing+=("$l")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  ensure_packages locales
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
  echo "Generating missing locales: ${missing[*]}" >&2
  for l in "${missing[@]}"; do
    # Listed in /etc/locale.gen, so that a later locale-gen keeps it.
    if ! grep -qx "$l ${l##*.}" /etc/locale.gen 2>/dev/null; then
      printf '%s %s\n' "$l" "${l##*.}" | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
    fi
  done
  "${sudo[@]}" locale-gen >&2
}

# configure_build DIR [CMAKE ARGS...]: configures a Ninja build folder once, and again when
# the arguments differ from those it was last configured with (a new option turned on).
configure_build() {
  local dir=$1; shift
  local args="$*"
  if [ ! -f "$dir/build.ninja" ] || [ "$(cat "$dir/.configure-args" 2>/dev/null)" != "$args" ]; then
    cmake -S . -B "$dir" -G Ninja "$@"
    printf '%s\n' "$args" >"$dir/.configure-args"
  fi
}

# The CMake arguments of the Python module, built for Debian's Python (another python3 first
# on PATH may not see Debian's packages).
KESTRAMO_PYTHON_CMAKE_ARGS=(-DKESTRAMO_PYTHON=ON -DPython3_EXECUTABLE=/usr/bin/python3)
# The build folder build/ as scripts/run, scripts/test and scripts/package configure it, the
# same for all three (so that none of them configures it again after another).
KESTRAMO_BUILD_ARGS=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "${KESTRAMO_PYTHON_CMAKE_ARGS[@]}")
