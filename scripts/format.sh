#!/usr/bin/env bash
# Formats the project's C++ sources with clang-format, in the styles of .clang-format (the form
# layer, the window, the tests, the benchmarks) and engine/.clang-format (the engine, its tests and
# its fuzzer).
#
#   scripts/format.sh            rewrites every file that differs, in place
#   scripts/format.sh --check    rewrites nothing: names each file that differs, with the lines that
#                                would go and come, and exits 1 if there is any
#
# Either takes paths (files or directories) after it to look at those alone; by default every C++
# source and header that git tracks (the templates *.cpp.in apart, which CMake fills in).
set -euo pipefail
cd "$(dirname "$0")/.."

check=
if [ "${1:-}" = --check ]; then
  check=1
  shift
fi
case "${1:-}" in
-*) echo "usage: $0 [--check] [PATH...]" >&2; exit 2 ;;
esac

command -v clang-format >/dev/null || {
  echo "format.sh: clang-format is missing (scripts/deps.sh test installs it)" >&2
  exit 1
}

files=()
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  while IFS= read -r -d '' file; do files+=("$file"); done \
    < <(git ls-files -z -- "${@:-.}" | grep -z -E '\.(cpp|h)$')
else
  while IFS= read -r -d '' file; do files+=("$file"); done \
    < <(find "${@:-.}" -path ./build -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print0)
fi
[ ${#files[@]} -gt 0 ] || { echo "format.sh: no C++ files under ${*:-.}" >&2; exit 1; }

if [ -z "$check" ]; then
  clang-format -i --style=file "${files[@]}"
  echo "format.sh: formatted ${#files[@]} files"
  exit 0
fi

differing=0
gone=0
come=0
for file in "${files[@]}"; do
  counts=$(clang-format --style=file "$file" | diff "$file" - | grep -E '^[<>]' | cut -c1 | sort | uniq -c) || true
  [ -n "$counts" ] || continue
  minus=$(awk '$2 == "<" { print $1 }' <<<"$counts")
  plus=$(awk '$2 == ">" { print $1 }' <<<"$counts")
  minus=${minus:-0}
  plus=${plus:-0}
  echo "$file: -$minus +$plus"
  differing=$((differing + 1))
  gone=$((gone + minus))
  come=$((come + plus))
done
if [ "$differing" -gt 0 ]; then
  echo "format.sh: $differing of ${#files[@]} files differ from their style (-$gone +$come lines);" \
    "scripts/format.sh rewrites them"
  exit 1
fi
echo "format.sh: all ${#files[@]} files keep their style"
