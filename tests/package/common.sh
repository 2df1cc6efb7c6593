# What the checks of the Debian packages share (sourced by check-package and
# check-python-package): failing with a reason, lintian, and unpacking a package with its
# changelog checked.

fail() {
  echo "package check failed: $*" >&2
  exit 1
}

# lintian_clean DEB: lintian finds no error and no warning (the notes it shows are explained in
# cmake/KestramoPackage.cmake).
lintian_clean() {
  echo "lintian $(basename "$1")"
  local status=0 report
  report=$(lintian --fail-on error,warning --display-info "$1" 2>&1) || status=$?
  grep -v '^running with root privileges' <<< "$report" || true
  [ "$status" -eq 0 ] || fail "lintian reports errors or warnings (see the comment in cmake/KestramoPackage.cmake)"
}

# unpack DEB DIR: the package's files in DIR/pkg (dpkg-deb -x); its changelog's last entry is
# the package's version.
unpack() {
  local deb=$1 dir=$2 name version
  name=$(dpkg-deb -f "$deb" Package)
  version=$(dpkg-deb -f "$deb" Version)
  dpkg-deb -x "$deb" "$dir/pkg"
  zcat "$dir/pkg/usr/share/doc/$name/changelog.gz" > "$dir/changelog"
  [ "$(dpkg-parsechangelog -l "$dir/changelog" -S Version)" = "$version" ] ||
    fail "the changelog's last entry is not version $version"
  [ -s "$dir/pkg/usr/share/doc/$name/copyright" ] || fail "$name has no copyright file"
}
