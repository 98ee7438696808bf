#!/usr/bin/env bash
# tamlo_embed_text embeds a text file at build time: a small program that prints its embedded text
# shows the file's bytes exactly, and shows an edited file's new bytes after a plain rebuild, which
# must not configure the tree again.
# Usage: embed_text.sh CMAKE_DIR FIXTURE_DIR WORK_DIR GENERATOR COMPILER
set -euo pipefail

cmake_dir=$1
fixture=$2
work=$3
generator=$4
compiler=$5

fail() { echo "embed_text: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
text=$work/text.form
tree=$work/tree

# Quotes, backslashes and what configure_file would replace if it read the text as a template.
printf '%s\n' "object Form1: TForm1" "  Caption = 'Don''t \"quote\" \\ @TAMLO_EMBEDDED_SYMBOL@ \${x}'" \
  "#cmakedefine ONE" "end" >"$text"
# The first build's outputs are newer than the text, and the edit below newer than those.
touch -d '-1 hour' "$text"

cmake -S "$fixture" -B "$tree" -G "$generator" -DCMAKE_CXX_COMPILER="$compiler" \
  -DTAMLO_CMAKE_DIR="$cmake_dir" -DTAMLO_TEXT="$text" >"$work/configure.log" 2>&1 \
  || { cat "$work/configure.log" >&2; fail "the fixture does not configure"; }
cmake --build "$tree" >"$work/build1.log" 2>&1 || { cat "$work/build1.log" >&2; fail "first build"; }
cmp <("$tree/print_text") "$text" || fail "the embedded text differs from the file"

printf '%s\n' "object Form1: TForm1" "  Caption = 'Edited'" "end" >"$text"
cmake --build "$tree" >"$work/build2.log" 2>&1 || { cat "$work/build2.log" >&2; fail "second build"; }
if grep -Eq 'Re-running CMake|Configuring done' "$work/build2.log"; then
  cat "$work/build2.log" >&2
  fail "editing the text configured the tree again"
fi
cmp <("$tree/print_text") "$text" || fail "after the edit, the program still holds the old text"
rm -rf "$work"
echo "embed_text: the edited text is embedded by the build alone"
