#!/usr/bin/env bash
# Builds a clean clone of this checkout's HEAD (or of REV) in a temporary folder with the compiler
# cache disabled, and prints the wall time, the CPU-seconds the build used (user + system time of
# every compiler and linker run) and the summed job durations of the ninja log split into test
# objects, product objects, the precompiled header and linking. On a busy machine the job durations
# stretch with the load while the CPU-seconds stay close to what the work needs, so compare
# CPU-seconds; the split of the CPU-seconds follows the job durations.
#
#   tools/build-time.sh [-j N] [-r REV] [-k] [-- extra cmake arguments]
#
# -j N   parallel jobs (default: the number of cores)
# -r REV the commit to build (default: HEAD)
# -k     keep the temporary folder and print its path
set -euo pipefail

jobs=$(nproc)
rev=HEAD
keep=0
while [ $# -gt 0 ]; do
    case "$1" in
        -j) jobs="$2"; shift 2 ;;
        -r) rev="$2"; shift 2 ;;
        -k) keep=1; shift ;;
        --) shift; break ;;
        *) echo "usage: $0 [-j N] [-r REV] [-k] [-- cmake args]" >&2; exit 2 ;;
    esac
done

source_repo=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
work=$(mktemp -d "${TMPDIR:-/tmp}/velk-build-time.XXXXXX")
if [ "$keep" -eq 0 ]; then
    trap 'rm -rf "$work"' EXIT
fi

git clone -q --no-hardlinks "$source_repo" "$work/src"
git -C "$work/src" checkout -q "$(git -C "$source_repo" rev-parse "$rev")"

export CCACHE_DISABLE=1
start=$(date +%s.%N)
cmake -S "$work/src" -B "$work/build" -G Ninja "$@" >"$work/configure.log"
configured=$(date +%s.%N)
/usr/bin/time -f "%U %S" -o "$work/cpu.txt" cmake --build "$work/build" -j "$jobs" >"$work/build.log"
finished=$(date +%s.%N)
cpu=$(awk '{ print $1 + $2 }' "$work/cpu.txt")

# .ninja_log: start ms, end ms, mtime, output, hash (one line per output; the newest per output counts)
awk -v configure="$(awk -v a="$configured" -v b="$start" 'BEGIN { print a - b }')" \
    -v wall="$(awk -v a="$finished" -v b="$start" 'BEGIN { print a - b }')" \
    -v jobs="$jobs" -v cpu="$cpu" -v rev="$(git -C "$work/src" rev-parse --short HEAD)" '
    NR > 1 { took[$4] = ($2 - $1) / 1000.0 }
    END {
        for (out in took) {
            t = took[out]
            if (out ~ /\.(o|obj)$/) {
                if (out ~ /_test\.cpp\.o$/ || out ~ /_tests\.dir\// || out ~ /_test_support/ ) { test += t; ntest++ }
                else { prod += t; nprod++ }
            } else if (out ~ /\.gch$/ || out ~ /cmake_pch/) { pch += t; npch++ }
            else { link += t; nlink++ }
        }
        total = test + prod + pch + link
        printf "revision              %s\n", rev
        printf "jobs                  %d\n", jobs
        printf "configure (s)         %.1f\n", configure
        printf "wall, all (s)         %.1f\n", wall
        printf "build CPU (s)         %.1f\n", cpu
        printf "                      job time (s)  share of CPU (s)  jobs\n"
        printf "test objects          %10.1f  %14.1f  %6d\n", test, cpu * test / total, ntest
        printf "product objects       %10.1f  %14.1f  %6d\n", prod, cpu * prod / total, nprod
        printf "precompiled header    %10.1f  %14.1f  %6d\n", pch, cpu * pch / total, npch
        printf "linking and the rest  %10.1f  %14.1f  %6d\n", link, cpu * link / total, nlink
        printf "compile CPU (s)       %.1f\n", cpu * (test + prod + pch) / total
    }' "$work/build/.ninja_log"

if [ "$keep" -eq 1 ]; then
    echo "kept: $work"
fi
