#!/usr/bin/env bash
# Installs a build into a scratch folder and checks that the program folder, the command on the
# path, the help pages, the report templates, the desktop's menu entry and the application icon
# land where they belong.
set -euo pipefail
build="$1"
dest="$(mktemp -d)"
trap 'rm -rf "$dest"' EXIT
DESTDIR="$dest" cmake --install "$build" --prefix /usr >/dev/null
root="$dest/usr"
fail() { echo "$1" >&2; exit 1; }

[ -x "$root/lib/horalyn/horalyn" ] || fail "the program is not in lib/horalyn"
[ "$(readlink "$root/bin/horalyn")" = "/usr/lib/horalyn/horalyn" ] || fail "bin/horalyn does not lead to the program"
for page in index.html topic5.html topic22.html topic50.html; do
    [ -s "$root/lib/horalyn/help/$page" ] || fail "help page $page missing beside the program"
done
for template in customlisttimesheetsreportform listclientsreportform listglreportform \
    listprojectsreportform listtimesheetsreportform listvehiclesreportform notesreportform; do
    [ -s "$root/lib/horalyn/reports/$template.mustache" ] || fail "report template $template missing beside the program"
done
[ "$(ls "$root/lib/horalyn/reports" | wc -l)" -eq 7 ] || fail "the reports folder holds other than the seven templates"
desktop="$root/share/applications/horalyn.desktop"
[ -f "$desktop" ] || fail "no menu entry"
desktop-file-validate "$desktop" || fail "the menu entry is not valid"
grep -qx 'Exec=horalyn' "$desktop" || fail "the menu entry does not start horalyn"
icon="$(sed -n 's/^Icon=//p' "$desktop")"
for size in 16x16 22x22 32x32; do
    [ -s "$root/share/icons/hicolor/$size/apps/$icon.png" ] || fail "icon $size missing"
done
[ -s "$root/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "scalable icon missing"
echo "installed layout is complete"
