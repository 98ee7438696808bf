#!/usr/bin/env bash
# Configures and builds the tree the Debian package is made from, as the README's packaging
# commands do, for the package tests. Usage: deb_tree.sh SOURCE TREE GENERATOR COMPILER WERROR
set -euo pipefail

source_dir=$1
tree=$2
generator=$3
compiler=$4
werror=$5

cmake -S "$source_dir" -B "$tree" -G "$generator" -DCMAKE_CXX_COMPILER="$compiler" \
  -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DTAMLO_BUILD_BENCH=OFF -DTAMLO_DEB_PACKAGE=ON \
  -DTAMLO_WERROR="$werror"
# Beside the other tests: a few jobs, unless the caller asks for a number.
cmake --build "$tree" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-4}"
