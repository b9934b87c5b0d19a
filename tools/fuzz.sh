#!/usr/bin/env bash
# Runs fuzz targets with libFuzzer (clang, AddressSanitizer + UndefinedBehaviorSanitizer), built
# into build-fuzz/.
#   tools/fuzz.sh NAME [SECONDS]     one target for SECONDS (default 60)
#   tools/fuzz.sh --all [SECONDS]    every target in turn, SECONDS each
#   tools/fuzz.sh --list             the targets
# Targets: save_file, template, language_table, wav_file, json_reader. Each starts from its seed
# corpus in tests/fuzz/corpus/NAME (never written) and keeps what it finds in build-fuzz/corpus/NAME; a
# crash or a sanitizer finding is saved in build-fuzz/findings/NAME/ and ends the run with an error.
set -euo pipefail
cd "$(dirname "$0")/.."
TARGETS=(save_file template language_table wav_file json_reader)
if [ "${1:-}" = "--list" ]; then printf '%s\n' "${TARGETS[@]}"; exit 0; fi
[ $# -ge 1 ] || { sed -n '2,9p' "$0"; exit 2; }
name=$1
seconds=${2:-60}
if [ "$name" = "--all" ]; then
    for target in "${TARGETS[@]}"; do "$0" "$target" "$seconds"; done
    exit 0
fi
printf '%s\n' "${TARGETS[@]}" | grep -qx "$name" || { echo "No fuzz target named $name (try --list)"; exit 2; }

tools/install-deps.sh
jobs=${PARAGLIDER_JOBS:-$(nproc 2>/dev/null || echo 2)}
if [ ! -f build-fuzz/CMakeCache.txt ]; then
    launcher=()
    if command -v ccache > /dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
    CXX=clang++ CC=clang cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPARAGLIDER_FUZZ=ON \
        -DPARAGLIDER_BROWSER_TESTS=OFF -DPARAGLIDER_BUILD_BENCH=OFF "${launcher[@]}" > build-fuzz-configure.log 2>&1 ||
        { cat build-fuzz-configure.log; exit 1; }
    rm -f build-fuzz-configure.log
fi
cmake --build build-fuzz -j "$jobs" --target "fuzz_$name" > build-fuzz/build-$name.log 2>&1 ||
    { tail -40 "build-fuzz/build-$name.log"; exit 1; }

corpus=build-fuzz/corpus/$name
findings=build-fuzz/findings/$name
mkdir -p "$corpus" "$findings"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tools/sanitize/lsan.supp:print_suppressions=0"
export ALSOFT_DRIVERS=null
dict=()
case "$name" in save_file | template | json_reader) dict=(-dict=tests/fuzz/json.dict) ;; esac
# -timeout: one input taking this long is a finding (a hang); -rss_limit_mb: so is this much memory.
set +e
"build-fuzz/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$findings/" "${dict[@]}" \
    "$corpus" "tests/fuzz/corpus/$name" > "build-fuzz/last-run-$name.log" 2>&1
status=$?
set -e
grep -E '^(Done |stat::number_of_executed_units|stat::peak_rss_mb|==[0-9]+==ERROR|SUMMARY|artifact_prefix)' \
    "build-fuzz/last-run-$name.log" || true
echo "fuzz $name: ${seconds}s, corpus $(ls "$corpus" | wc -l) found + $(ls "tests/fuzz/corpus/$name" | wc -l) seeds, exit $status"
exit "$status"
