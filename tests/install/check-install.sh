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
[ -x "$root/lib/horalyn/horalyn-cli" ] || fail "the command line is not beside the program"
[ "$(readlink "$root/bin/horalyn-cli")" = "/usr/lib/horalyn/horalyn-cli" ] || fail "bin/horalyn-cli does not lead to the command line"
man="$root/share/man/man1/horalyn-cli.1"
[ -s "$man" ] || fail "no man page of horalyn-cli"
# Read as a person reads it: the page names its commands and exit codes.
page="$(MANWIDTH=100 man -l "$man" 2>/dev/null || groff -man -Tutf8 "$man")"
for word in status start stop report "Exit codes"; do
    grep -q "$word" <<<"$page" || fail "the man page does not mention $word"
done
completion="$root/share/bash-completion/completions/horalyn-cli"
[ -s "$completion" ] || fail "no bash completion of horalyn-cli"
bash -c "source '$completion' && complete -p horalyn-cli" >/dev/null || fail "the completion does not register"
echo "installed layout is complete"
