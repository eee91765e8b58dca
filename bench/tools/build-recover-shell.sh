#!/bin/bash
# Builds a sqlite3 shell whose .recover works, as the reference for the repair
# benchmark and the repair comparison test. Debian's own shell links a library
# built without the sqlite_dbpage virtual table, and its .recover then recovers
# nothing. The shell is built from Debian's source package of the same version
# as the library, with the page table and the shell's own recover extension.
#
# Usage: bench/tools/build-recover-shell.sh [SCRATCH_FOLDER]
# The scratch folder lies outside the repository: by default sqlite-src beside
# it, where the build looks for the shell (CMake's HORALYN_RECOVER_SHELL). The
# shell ends up as SCRATCH_FOLDER/sqlite3-recover. Needs root for apt.
set -euo pipefail

repository=$(cd "$(dirname "$0")/../.." && pwd)
scratch=${1:-$(dirname "$repository")/sqlite-src}
sourcesList=/etc/apt/sources.list.d/debian-src.sources

if ! grep -qs '^Types: deb-src' "$sourcesList"; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$sourcesList"
    apt-get update -qq
fi

mkdir -p "$scratch"
cd "$scratch"
version=$(dpkg-query -W -f='${source:Upstream-Version}' libsqlite3-0)
sourceDir="sqlite3-$version"
if [ ! -d "$sourceDir" ]; then
    apt-get source "sqlite3=$(dpkg-query -W -f='${Version}' libsqlite3-0)"
fi

cd "$sourceDir"
if [ ! -f build/sqlite3.c ]; then
    mkdir -p build
    (cd build && ../configure --quiet --disable-tcl && nice make -j2 sqlite3.c shell.c)
fi

if [ -x "$scratch/sqlite3-recover" ]; then
    echo "$scratch/sqlite3-recover"
    exit 0
fi
# The dbpage table is what .recover reads pages through; the dbstat table and
# the shell's dbdata extension (built in with the page table) are its other inputs.
nice gcc -O2 -DSQLITE_ENABLE_DBPAGE_VTAB -DSQLITE_ENABLE_DBSTAT_VTAB \
    -DSQLITE_THREADSAFE=0 -DHAVE_READLINE=0 \
    -Ibuild build/shell.c build/sqlite3.c -ldl -lm -lz -o "$scratch/sqlite3-recover.partial"
mv "$scratch/sqlite3-recover.partial" "$scratch/sqlite3-recover"
echo "$scratch/sqlite3-recover"
