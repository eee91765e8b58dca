#!/usr/bin/env bash
# Builds Horalyn with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test headless.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-tests"
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHORALYN_SANITIZE=ON -DHORALYN_TESTS=ON -DHORALYN_WERROR=ON >/dev/null
cmake --build "$build"
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure "$@"
