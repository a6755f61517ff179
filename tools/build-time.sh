#!/usr/bin/env bash
# Builds a clean clone of this checkout's HEAD (or of REV) in a temporary folder with the compiler
# cache disabled, and prints the wall time and the summed compile CPU-seconds split into test
# objects, product objects and linking, read from the ninja log.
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
cmake --build "$work/build" -j "$jobs" >"$work/build.log"
finished=$(date +%s.%N)

# .ninja_log: start ms, end ms, mtime, output, hash (one line per output; the newest per output counts)
awk -v configure="$(awk -v a="$configured" -v b="$start" 'BEGIN { print a - b }')" \
    -v wall="$(awk -v a="$finished" -v b="$start" 'BEGIN { print a - b }')" \
    -v jobs="$jobs" -v rev="$(git -C "$work/src" rev-parse --short HEAD)" '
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
        printf "revision            %s\n", rev
        printf "jobs                %d\n", jobs
        printf "configure (s)       %.1f\n", configure
        printf "wall, all (s)       %.1f\n", wall
        printf "test objects (s)    %.1f  (%d)\n", test, ntest
        printf "product objects (s) %.1f  (%d)\n", prod, nprod
        printf "precompiled hdr (s) %.1f  (%d)\n", pch, npch
        printf "linking etc. (s)    %.1f  (%d)\n", link, nlink
        printf "compile CPU (s)     %.1f\n", test + prod + pch
    }' "$work/build/.ninja_log"

if [ "$keep" -eq 1 ]; then
    echo "kept: $work"
fi
