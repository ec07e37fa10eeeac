#!/usr/bin/env bash
# Usage: scripts/fuzz.sh [TARGET|all] [SECONDS]   (defaults: all, 60)
# Builds the libFuzzer targets of fuzz/ with clang into build-fuzz/ and runs each: first over
# its seeds and the entries kept from earlier runs, then for SECONDS more. New corpus entries go
# to fuzz-out/TARGET/corpus/, crashes and hangs to fuzz-out/TARGET/crashes/ (neither is
# committed; copy an entry worth keeping into fuzz/corpus/TARGET/). Exit 1 when any target
# fails; the last lines give each target's executions per minute.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
target="${1:-all}"
seconds="${2:-60}"
build="$root/build-fuzz"
out="${LINTARA_FUZZ_OUT:-$root/fuzz-out}"

bash "$root/scripts/setup.sh"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DLINTARA_BUILD_FUZZ=ON -DLINTARA_BUILD_WINDOWS=OFF \
  -DLINTARA_BUILD_TESTS=OFF -DLINTARA_BUILD_BENCH=OFF \
  -DLINTARA_WERROR="${LINTARA_WERROR:-OFF}" "${launcher[@]}" >/dev/null
if [ "$target" = all ]; then
  cmake --build "$build" -j2
  mapfile -t targets < <(cd "$build/fuzz" && ls fuzz_* | sed 's/^fuzz_//' | sort)
else
  cmake --build "$build" -j2 --target "fuzz_$target"
  targets=("$target")
fi

# Halt at the first finding of either sanitizer; fuzz/known-faults.supp holds the findings
# that are known and being mended.
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$root/fuzz/known-faults.supp"
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1"

failed=()
summary=()
for t in "${targets[@]}"; do
  exe="$build/fuzz/fuzz_$t"
  seeds="$root/fuzz/corpus/$t"
  kept="$out/$t/corpus"
  crashes="$out/$t/crashes"
  mkdir -p "$kept" "$crashes"
  dict=()
  [ -f "$root/fuzz/dict/$t.dict" ] && dict=(-dict="$root/fuzz/dict/$t.dict")
  # A hang or a large allocation fails like a crash.
  limits=(-timeout=10 -rss_limit_mb=1024 -malloc_limit_mb=512)
  log="$out/$t/last.log"
  echo "== $t: the corpus"
  if ! "$exe" "${limits[@]}" "${dict[@]}" -artifact_prefix="$crashes/" -runs=0 \
      "$seeds" "$kept" >"$log" 2>&1; then
    tail -n 40 "$log"
    failed+=("$t")
    continue
  fi
  echo "== $t: $seconds s"
  if ! "$exe" "${limits[@]}" "${dict[@]}" -artifact_prefix="$crashes/" \
      -max_total_time="$seconds" -print_final_stats=1 "$kept" "$seeds" >"$log" 2>&1; then
    tail -n 40 "$log"
    failed+=("$t")
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  spent=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -n 1)
  summary+=("$(printf '%-14s %10s executions in %4s s: %s per minute' "$t" "${runs:-?}" \
    "${spent:-$seconds}" "$(( ${runs:-0} * 60 / (${spent:-$seconds} > 0 ? ${spent:-$seconds} : 1) ))")")
done

printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  echo "Failed: ${failed[*]} (inputs in $out/TARGET/crashes/)" >&2
  exit 1
fi
