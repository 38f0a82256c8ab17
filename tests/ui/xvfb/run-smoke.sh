#!/usr/bin/env bash
# Inside an X server (xvfb-run): starts a scenario of the smoke program,
# clicks at window positions in turn, types a character ("-" for none),
# waits until the program says DONE and takes a screenshot of the root
# window once its picture has settled; with SMOKE_SHOT=before the
# screenshot is taken once the program is READY, before the clicks (for a
# screen that the clicks close).
#   run-smoke.sh <program> <scenario> <scale> <orientation> <character> <out.xwd> <geometry file> <x,y>...
set -euo pipefail
program=$1 scenario=$2 scale=$3 orientation=$4 character=$5 screenshot=$6 geometry=$7
shift 7
log=$(mktemp)
"$program" "$scenario" "$scale" "$orientation" >"$log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true; rm -f "$log"' EXIT

# A loaded machine or a sanitizer build gets a minute for each line.
waitFor() {
	for _ in $(seq 600); do
		grep -q "$1" "$log" && return 0
		kill -0 $pid 2>/dev/null || { cat "$log" >&2; return 1; }
		sleep 0.1
	done
	echo "timed out waiting for $1" >&2
	cat "$log" >&2
	return 1
}

# Once the picture has settled: two screenshots in a row alike.
shoot() {
	local previous="" current
	for _ in $(seq 600); do
		xwd -root -silent -out "$screenshot"
		current=$(cksum <"$screenshot")
		[ "$current" = "$previous" ] && return 0
		previous=$current
		sleep 0.05
	done
	echo "the picture did not settle" >&2
	return 1
}

waitFor READY
window=$(xdotool search --sync --name "QuibbTracker smoke" | head -n 1)
xdotool getwindowgeometry --shell "$window" >"$geometry"
. "$geometry"
if [ "${SMOKE_SHOT:-after}" = before ]; then
	shoot
fi
for click in "$@"; do
	xdotool mousemove --sync $((X + ${click%,*})) $((Y + ${click#*,}))
	xdotool click 1
done
[ "$character" = - ] || xdotool type --delay 50 "$character"
waitFor DONE
if [ "${SMOKE_SHOT:-after}" != before ]; then
	shoot
fi
cat "$log"
