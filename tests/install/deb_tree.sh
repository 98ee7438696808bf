#!/usr/bin/env bash
# Configures and builds the tree the Debian package is made from, from the preset deb as the README's
# packaging commands do, in TREE for the package tests, with the calling tree's generator, compiler
# and warnings setting. Usage: deb_tree.sh SOURCE TREE GENERATOR COMPILER WERROR
set -euo pipefail

source_dir=$1
tree=$2
generator=$3
compiler=$4
werror=$5

cmake -S "$source_dir" --preset deb -B "$tree" -G "$generator" -DCMAKE_CXX_COMPILER="$compiler" \
  -DTAMLO_WERROR="$werror"
# Beside the other tests: a few jobs, unless the caller asks for a number.
cmake --build "$tree" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-4}"
