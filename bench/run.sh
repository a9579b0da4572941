#!/usr/bin/env bash
# Runs every benchmark executable (*_bench) built in the given build folder, then the window
# benchmarks (bench/window_bench.py under xvfb-run), and prints the results.
# Usage: bench/run.sh [BUILD_DIR] [extra Google Benchmark flags, e.g. --benchmark_filter=Tween]
# BENCH_MIN_TIME sets the seconds each benchmark runs for (default 0.2; the whole run stays short).
set -uo pipefail

build_dir="${1:-build}"
shift || true
min_time="${BENCH_MIN_TIME:-0.2}"

if [[ ! -d "$build_dir" ]]; then
    echo "bench/run.sh: no build folder '$build_dir' (build first: make build)" >&2
    exit 1
fi

mapfile -t benches < <(find "$build_dir" -maxdepth 2 -type f -name '*_bench' -perm -u+x | sort)
if [[ ${#benches[@]} -eq 0 ]]; then
    echo "bench/run.sh: no *_bench executables under '$build_dir'" >&2
    exit 1
fi

output="$(mktemp)"
trap 'rm -f "$output"' EXIT
failed=()
for bench in "${benches[@]}"; do
    echo "=== $(basename "$bench")"
    "$bench" --benchmark_min_time="$min_time" "$@" 2>&1 | tee "$output"
    # A benchmark that skips itself with an error still exits 0: look for its marker too.
    if [[ ${PIPESTATUS[0]} -ne 0 ]] || grep -q "ERROR OCCURRED" "$output"; then
        failed+=("$(basename "$bench")")
    fi
    echo
done

# The game in a real window, under a virtual display (skipped with BENCH_WINDOW=0).
if [[ "${BENCH_WINDOW:-1}" != 0 ]]; then
    echo "=== window_bench.py"
    if [[ -n "${DISPLAY:-}" ]]; then
        python3 "$(dirname "$0")/window_bench.py" "$build_dir" || failed+=(window_bench.py)
    elif command -v xvfb-run >/dev/null; then
        # -noreset: a desktop's X server keeps running between programs; Xvfb without it resets
        # when its last client leaves, and the next game would wait about 45 ms for that.
        xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" python3 "$(dirname "$0")/window_bench.py" "$build_dir" ||
            failed+=(window_bench.py)
    else
        echo "bench/run.sh: no xvfb-run for the window benchmarks (make bench installs it)" >&2
        failed+=(window_bench.py)
    fi
    echo
fi

if [[ ${#failed[@]} -gt 0 ]]; then
    echo "bench/run.sh: failed: ${failed[*]}" >&2
    exit 1
fi
