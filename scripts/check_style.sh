#!/usr/bin/env bash
# Fails when a C++ file of the project is not formatted as the committed .clang-format says, or
# when clang-tidy finds anything the committed .clang-tidy checks for. Tidy reads the compile
# commands of a configured build (build/, or the folder given as the first argument) and runs
# on the project's own sources, one file per core at once (STYLE_JOBS=N to change that).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
root="$(pwd)"
folders=(app bench game platform tests tools)

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
  mapfile -t files < <(find "${folders[@]}" -name '*.cpp' -o -name '*.h' | sort)
fi
format_log="$(mktemp)"
trap 'rm -f "$format_log"' EXIT
if ! clang-format --dry-run --Werror "${files[@]}" 2>"$format_log"; then
  unformatted="$(grep -E ': (warning|error): ' "$format_log" | cut -d: -f1 | sort -u || true)"
  if [ -n "$unformatted" ]; then echo "$unformatted" >&2; else cat "$format_log" >&2; fi
  echo "check_style: not formatted as .clang-format says (clang-format -i FILE...)" >&2
  exit 1
fi

if [ ! -f "$build/compile_commands.json" ]; then
  echo "check_style: $build/compile_commands.json is missing; configure the build first" >&2
  exit 1
fi
quoted_root="$(printf '%s' "$root" | sed 's/[][\.*^$+?(){}|]/\\&/g')"
own="^$quoted_root/($(IFS='|'; echo "${folders[*]}"))/"
log="$build/clang-tidy.log"
if ! run-clang-tidy -p "$build" -j "${STYLE_JOBS:-$(nproc)}" -quiet -header-filter="$own" \
  "$own" >"$log" 2>&1; then
  # One line per finding: headers are reported once per file that includes them.
  findings="$(sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '^/.+:[0-9]+:[0-9]+: (warning|error): ' |
    sed -E -e ':a' -e 's#/[^/.][^/]*/\.\./#/#' -e 'ta' -e "s#^$root/##" | sort -u || true)"
  if [ -n "$findings" ]; then echo "$findings" >&2; else tail -n 20 "$log" >&2; fi
  echo "check_style: clang-tidy found the above ($log has the whole output)" >&2
  exit 1
fi
echo "check_style: formatted, and clang-tidy finds nothing"
