#!/usr/bin/env bash
# Inside an X server (xvfb-run): starts the smoke program, clicks at a
# window position, types a character, waits until the program has drawn
# both and takes a screenshot of the root window.
#   run-smoke.sh <program> <scale> <orientation> <click x> <click y> <character> <out.xwd> <geometry file>
set -euo pipefail
program=$1 scale=$2 orientation=$3 clickX=$4 clickY=$5 character=$6 screenshot=$7 geometry=$8
log=$(mktemp)
"$program" display "$scale" "$orientation" >"$log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true; rm -f "$log"' EXIT

waitFor() {
	for _ in $(seq 100); do
		grep -q "$1" "$log" && return 0
		kill -0 $pid 2>/dev/null || { cat "$log" >&2; return 1; }
		sleep 0.1
	done
	echo "timed out waiting for $1" >&2
	cat "$log" >&2
	return 1
}

waitFor READY
window=$(xdotool search --sync --name "QuibbTracker smoke" | head -n 1)
xdotool getwindowgeometry --shell "$window" >"$geometry"
. "$geometry"
xdotool mousemove --sync $((X + clickX)) $((Y + clickY))
xdotool click 1
xdotool type --delay 50 "$character"
waitFor DONE
sleep 0.3
xwd -root -silent -out "$screenshot"
cat "$log"
