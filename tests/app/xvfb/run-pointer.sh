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
coproc page { exec "$program" pointer 2>&1; }
pid=$page_PID
trap 'kill $pid 2>/dev/null || true' EXIT
said=""

# Reads the program's lines until one starts with the text; a loaded
# machine gets 30 s for each line, and a program that ends fails the run.
expectLine() {
	local line
	while IFS= read -r -t 30 line <&"${page[0]}"; do
		said+="$line"$'\n'
		[[ $line == "$1"* ]] && return 0
	done
	printf '%sno line "%s" from the program\n' "$said" "$1" >&2
	return 1
}

moveTo() {
	xdotool mousemove --sync $((X + ${1%,*})) $((Y + ${1#*,}))
}

expectLine READY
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
	expectLine "RELEASE $releases "
done
sleep 0.3
xwd -root -silent -out "$screenshot"
printf '%s' "$said"
