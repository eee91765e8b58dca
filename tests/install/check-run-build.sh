#!/usr/bin/env bash
# Configures a fresh build tree as the run script does and checks that building the program alone
# lays the help pages and the report templates beside it: the program reads them from there. Its
# catalogue of texts is compiled from the one kept in the sources, without reading the sources again.
set -euo pipefail
source_dir="$1"
build="$(mktemp -d)"
trap 'rm -rf "$build"' EXIT
fail() { echo "$1" >&2; exit 1; }

cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHORALYN_TESTS=OFF >/dev/null
# Every command the program's target needs, without running them.
commands="$(ninja -C "$build" -t commands horalyn)"
for page in index.html topic5.html topic50.html; do
    grep -qF "$build/bin/help/$page" <<<"$commands" || fail "building horalyn does not lay help/$page"
done
for template in customlisttimesheetsreportform listclientsreportform listglreportform \
    listprojectsreportform listtimesheetsreportform listvehiclesreportform notesreportform; do
    grep -qF "$build/bin/reports/$template.mustache" <<<"$commands" ||
        fail "building horalyn does not lay reports/$template.mustache"
done
grep -q "lrelease.*$source_dir/translations/horalyn_en.ts" <<<"$commands" ||
    fail "building horalyn does not compile its catalogue of texts"
! grep -q lupdate <<<"$commands" || fail "building horalyn reads the sources for texts"
echo "building the program lays its help pages and report templates"
