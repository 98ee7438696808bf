# Shared by the install tests: sourced with the build tree and the application id as $1 and $2.
# Gives each test a private scratch directory that is removed when the test ends, and the list of
# files an installation must hold, relative to its root.
set -euo pipefail

build_dir=$1
app_id=$2
icon_sizes=(16 22 24 32 48 64 128 256)

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tamlo-install-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Prints the files an installation under the prefix /usr holds, sorted, one a line, with the
# program in the directory $1 under usr/: bin, or games in the tree the Debian package is made from.
expected_files() {
  {
    echo "usr/$1/tamlo"
    echo usr/share/man/man6/tamlo.6.gz
    echo usr/share/doc/tamlo/copyright
    echo usr/share/doc/tamlo/changelog.gz
    echo "usr/share/applications/$app_id.desktop"
    echo "usr/share/metainfo/$app_id.metainfo.xml"
    for size in "${icon_sizes[@]}"; do
      echo "usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    done
  } | LC_ALL=C sort
}

# Installs the build tree under the prefix /usr into the directory $1, as a packager would.
install_into() {
  DESTDIR=$1 cmake --install "$build_dir" --prefix /usr >/dev/null
}

# Prints the value of key $2 in the desktop entry $1.
desktop_value() {
  sed -n "s/^$2=//p" "$1"
}
