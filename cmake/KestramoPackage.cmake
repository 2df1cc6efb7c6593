# The Debian packages: `cpack` in the build folder (scripts/package) makes one package of each
# install component, of what `cmake --install` installs under /usr:
# - kestramo_<version>_<arch>.deb (component kestramo): the programs, the desktop entry and
#   icon, the manual pages, the bash completion, the user guide and examples in
#   share/doc/kestramo;
# - python3-kestramo_<version>_<arch>.deb (component python, when the Python module is built):
#   the package kestramo with its stubs in lib/python3/dist-packages, and its guide
#   (docs/python.md) in share/doc/python3-kestramo. Its maintainer scripts byte-compile the
#   module on installation and remove the compiled files on removal, as Debian's Python packages
#   do (packaging/python3-kestramo/postinst and prerm, dh_python3's lines).
#
# A part of the project that installs something more into the desktop's package adds what it
# needs at run time, beyond the libraries its binaries link (which dpkg-shlibdeps finds), to the
# global property KESTRAMO_PACKAGE_DEPENDS, e.g.
#   set_property(GLOBAL APPEND PROPERTY KESTRAMO_PACKAGE_DEPENDS fonts-dejavu-core)
#
# lintian (tests/package/check-package and check-python-package, run by scripts/test) finds no
# error and no warning in the packages, and the checks fail on any. A warning that has to stay
# gets a lintian override in the package and its reason here. The notes (I:) that remain, and
# why:
# - hardening-no-fortify-functions, hardening-no-bindnow: the build takes CMake's flags for
#   RelWithDebInfo, not dpkg-buildflags' (no -D_FORTIFY_SOURCE=2, no -z now), the same for the
#   tests, benchmarks and package; relro is there.
# - binary-has-unneeded-section .comment: CPack's strip leaves the compiler's version note.
# - spelling-error-in-binary: false matches in the programs' bytes, not in their texts ("wtH"
#   in kestramo; "serie" in kestramo-cli-graph and the Python module, where the compiler stores
#   the text "... the whole series" in pieces).
# The same hardening and section notes come for the Python module's extension.
# kestramo-cli links libstdc++ and libgcc in on purpose (a short command no longer pays for
# loading and relocating the shared runtime); lintian says nothing of it, and the copyright
# file names their licence. The graph helper in usr/libexec is not on the PATH and needs no
# manual page of its own; kestramo-cli(1) names it.

# Documentation that only the packages need: the copyright and the changelog, compressed as
# Debian wants it, in each package's documentation folder.
set(changelog ${PROJECT_BINARY_DIR}/packaging/changelog)
add_custom_command(OUTPUT ${changelog}.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/packaging/changelog ${changelog}
  COMMAND gzip -9 -n -f ${changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  COMMENT "Compressing the changelog"
  VERBATIM)
add_custom_target(kestramo_changelog ALL DEPENDS ${changelog}.gz)
install(FILES ${changelog}.gz packaging/copyright DESTINATION ${KESTRAMO_DOC_DIR})
if(TARGET kestramo_python)
  install(FILES ${changelog}.gz packaging/copyright DESTINATION ${KESTRAMO_PYTHON_DOC_DIR} COMPONENT python)
endif()

get_property(extra_depends GLOBAL PROPERTY KESTRAMO_PACKAGE_DEPENDS)
# The graphs are drawn with the default sans-serif font, which this package gives.
set(depends fonts-dejavu-core ${extra_depends})
list(JOIN depends ", " depends)

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_PACKAGE_NAME kestramo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Kestramo maintainers")
set(CPACK_PACKAGE_CONTACT "Kestramo maintainers <maintainers@users.noreply.c-seed-d3411dd5.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
# The build keeps its debugging information; the packages do not.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE kestramo)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Each package's first line of description is its summary (the CPack summary is left unset, so
# that it is not put before both).
set(CPACK_DEBIAN_KESTRAMO_PACKAGE_NAME kestramo)
set(CPACK_DEBIAN_KESTRAMO_PACKAGE_SECTION science)
set(CPACK_DEBIAN_KESTRAMO_PACKAGE_DEPENDS "${depends}")
set(CPACK_DEBIAN_KESTRAMO_DESCRIPTION
  "water and salt balances of irrigated land, step by step
Kestramo predicts, one time step at a time (a month, a week or a day), how
water and salt move in an irrigated area of crops of two groups and
unirrigated land: the water balance and the depth of the water table, the
subsurface drain discharge, the salinity of the soil moisture in the root
zone, the transition zone and the aquifer, the salinity of drainage and well
water, and the field irrigation efficiencies.

The desktop program kestramo leads through a series of time steps and shows
the results as text, tables, spreadsheet files and graphs. The command-line
tool kestramo-cli checks and runs scenarios in batches, cuts output groups
out of result files and draws their graphs.

The Python module is in the package python3-kestramo.")

# The Python module (target kestramo_python, built with KESTRAMO_PYTHON) is an extension of
# one minor version of Python 3, as dh_python3 would say it.
if(TARGET kestramo_python)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  math(EXPR next_minor "${Python3_VERSION_MINOR} + 1")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-kestramo)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
    "python3-numpy, python3-pandas, python3 (>= ${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}~), python3 (<< ${Python3_VERSION_MAJOR}.${next_minor})")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_RECOMMENDS "python3-distributed, python3-emcee")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SUGGESTS
    "python3-matplotlib, python3-tqdm, kestramo, python3-geopandas, python3-fiona, python3-shapely, python3-netcdf4, python3-xarray")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/packaging/python3-kestramo/postinst ${PROJECT_SOURCE_DIR}/packaging/python3-kestramo/prerm)
  set(CPACK_DEBIAN_PYTHON_DESCRIPTION
    "water and salt balances of irrigated land from Python
The Python module kestramo is the core of Kestramo seen from Python: it
reads, changes and writes scenarios of water and salt movement in irrigated
land, runs their series of time steps in memory and gives the results as
pandas tables with units, steps through a series with changes between the
steps, writes the same result files as kestramo-cli, and runs sweeps and
thousands of scenarios at once, on this machine or on a Dask cluster.

The package holds the module with its type stubs and its guide.")
endif()
include(CPack)
