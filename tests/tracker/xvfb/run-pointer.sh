#!/usr/bin/env bash
# Inside an X server (xvfb-run): starts the pattern view page's pointer
# scenario, makes the gestures in turn with xdotool, each finished once the
# program reports its button release, then takes a screenshot of the root
# window and prints what the program said.
#   run-pointer.sh <program> <out.xwd> <geometry file> <gesture>...
# A gesture is "click:<button>:x,y" or "drag:x,y:x,y" (left button held),
# in window coordinates.
set -euo pipefail
program=$1 screenshot=$2 geometry=$3
shift 3
log=$(mktemp)
"$program" pointer >"$log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true; rm -f "$log"' EXIT

# 30 s: a loaded machine can be slow to deliver the events.
waitFor() {
	for _ in $(seq 300); do
		grep -q "$1" "$log" && return 0
		kill -0 $pid 2>/dev/null || { cat "$log" >&2; return 1; }
		sleep 0.1
	done
	echo "timed out waiting for $1" >&2
	cat "$log" >&2
	return 1
}

moveTo() {
	xdotool mousemove --sync $((X + ${1%,*})) $((Y + ${1#*,}))
}

waitFor READY
window=$(xdotool search --sync --name "QuibbTracker smoke" | head -n 1)
xdotool getwindowgeometry --shell "$window" >"$geometry"
. "$geometry"
releases=0
for gesture in "$@"; do
	IFS=: read -r kind first second <<<"$gesture"
	if [ "$kind" = drag ]; then
		moveTo "$first"
		xdotool mousedown 1
		moveTo "$second"
		xdotool mouseup 1
	else
		moveTo "$second"
		xdotool click "$first"
	fi
	releases=$((releases + 1))
	waitFor "RELEASE $releases "
done
sleep 0.3
xwd -root -silent -out "$screenshot"
cat "$log"
