#!/bin/bash
# Installs what is missing, builds, prepares the working folder run/ and
# starts the program there.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/packages.sh
install_packages

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVIK_BENCHMARKS=OFF
cmake --build build -j"$(nproc)" --target tarvik tarvik-cmd tarvik_workdir
mkdir -p run
# The work table and help are copied only once, so a later start keeps
# the last conversion's table and the remembered settings.
for f in build/workdir/*; do
  [ -e "run/$(basename "$f")" ] || cp "$f" run/
done
mkdir -p run/beispiel
cp examples/wanderweg.shp examples/wanderweg.shx examples/wanderweg.dbf examples/wanderweg.prj run/beispiel/
cd run && exec ../build/app/tarvik
