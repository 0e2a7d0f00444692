#!/bin/bash
# Builds the work table's libFuzzer target with clang and runs it for a
# bounded time: tools/fuzz.sh [seconds]   (60 when not given)
# New inputs go to build-fuzz/corpus; a crash leaves its input in
# build-fuzz/ and makes the script fail.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug \
  -DTARVIK_FUZZERS=ON -DTARVIK_SANITIZE=ON -DTARVIK_BENCHMARKS=OFF
cmake --build build-fuzz -j"$(nproc)" --target table_fuzzer
mkdir -p build-fuzz/corpus
build-fuzz/tests/table_fuzzer -max_total_time="$seconds" -max_len=4096 \
  -artifact_prefix=build-fuzz/ build-fuzz/corpus tests/fuzz/corpus
