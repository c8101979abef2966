#!/usr/bin/env bash
# A first `make run` on a fresh clone waits for the program alone, and `make test` for the
# program and its tests: the benchmarks and the tools are built only when asked for.
# Asks make for the build commands of both targets (without running them) and ninja, in a
# fresh build folder of its own, for every source file those builds would compile.
set -euo pipefail
source_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
build_dir=$scratch/build
cmake -G Ninja -S "$source_dir" -B "$build_dir" >/dev/null

# The sources compiled by the `cmake --build` lines that `make <goal>` would run.
sources_of() {
    local lines line targets
    lines=$(make -s -n -C "$source_dir" "$1" BUILD_DIR="$build_dir" | grep -E '^cmake --build' || true)
    [ -n "$lines" ] || { echo "make $1 runs no cmake --build" >&2; exit 1; }
    while IFS= read -r line; do
        targets=$(sed -nE 's/.*--target (.*)/\1/p' <<<"$line" | sed -E 's/ -.*//')
        ninja -C "$build_dir" -t inputs ${targets:-all}
    done <<<"$lines" | grep -E '\.cpp$' | sort -u
}

fail=0
run_sources=$(sources_of run)
if ! grep -q 'src/main\.cpp$' <<<"$run_sources"; then
    echo "make run does not build the program" >&2; fail=1
fi
if grep -E '/(tests|bench|tools)/' <<<"$run_sources"; then
    echo "make run also builds the files above" >&2; fail=1
fi
test_sources=$(sources_of test)
if ! grep -q 'tests/tst_' <<<"$test_sources"; then
    echo "make test does not build the tests" >&2; fail=1
fi
if grep -E '/(bench|tools)/' <<<"$test_sources"; then
    echo "make test also builds the files above" >&2; fail=1
fi
[ "$fail" = 0 ] && echo "make run builds $(wc -l <<<"$run_sources") sources, make test $(wc -l <<<"$test_sources")"
exit "$fail"
