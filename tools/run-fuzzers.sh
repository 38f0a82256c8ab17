#!/usr/bin/env bash
# Builds every libFuzzer target with clang in build-fuzz/ and runs each for
# the given seconds (default 60) on its corpus in build-fuzz/corpus/<name>,
# seeded with the reader fixtures, as many at a time as there are
# processors. Fails on any crash, leak or warning; the crashing input and
# the log are left in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQB_FUZZ=ON -DQB_BENCHMARKS=OFF -DQB_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzzers

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
fuzzers=$(find "$build/tests/fuzz" -maxdepth 1 -type f -name '*_fuzzer' -perm -u+x | sort)
if [ -z "$fuzzers" ]; then
	echo "no fuzz targets built" >&2
	exit 1
fi
# One target: its run, and on failure the end of its log and a mark.
fuzz() {
	local fuzzer=$1 name corpus log
	name=$(basename "$fuzzer")
	corpus="$build/corpus/$name"
	log="$build/$name.log"
	mkdir -p "$corpus"
	echo "Fuzzing $name for $seconds s"
	if ! (cd "$build" && QB_FUZZ_SEEDS="../$corpus" "../$fuzzer" "../$corpus" -max_total_time="$seconds" -timeout=10 \
		-rss_limit_mb=2048 -print_final_stats=1) >"$log" 2>&1; then
		tail -n 80 "$log"
		echo "$name failed; its log is $log" >&2
		touch "$build/$name.failed"
		return
	fi
	grep '^stat::\(number_of_executed_units\|new_units_added\)' "$log" | sed "s/^/$name /"
}

# As many targets at a time as there are processors: each fuzzes on one.
rm -f "$build"/*.failed
for fuzzer in $fuzzers; do
	while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do
		wait -n || true
	done
	fuzz "$fuzzer" &
done
wait
if compgen -G "$build/*.failed" >/dev/null; then
	exit 1
fi
