#!/usr/bin/env bash
# Builds Horalyn and starts it from the build tree.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHORALYN_TESTS=OFF -DHORALYN_WERROR=ON >/dev/null
cmake --build "$root/build" --target horalyn
exec "$root/build/bin/horalyn" "$@"
