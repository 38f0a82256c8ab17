#!/usr/bin/env bash
# Inside an X server (xvfb-run): starts a view page's pointer scenario
# (PAGE_MODE, the pattern view's "pointer" by default), makes the gestures
# in turn with xdotool, each finished once the program reports its button
# release, then takes a screenshot of the root window and prints what the
# program said.
#   run-pointer.sh <program> <out.xwd> <geometry file> <gesture>...
# A gesture is "click:<button>:x,y", "drag:x,y:x,y" (left button held) or
# "move:x,y" (no button, so no release to wait for), in window coordinates;
# or a key gesture, finished once the program reports each key's release
# ("KEY <n>"): "keydown:<keys>" (held, e.g. ctrl, for the gestures that
# follow; nothing to wait for), "keyup:<keys>", "key:<keys>[:<times>]"
# (pressed and released, e.g. Tab or BackSpace:12) or "type:<text>". The
# screenshot waits until two in a row are alike.
set -euo pipefail
program=$1 screenshot=$2 geometry=$3
shift 3
coproc page { exec "$program" "${PAGE_MODE:-pointer}" 2>&1; }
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

# xdotool's --sync waits for a motion, which never comes when the pointer
# is already there: a move to the same place is left out.
pointer=""
moveTo() {
	local to="$((X + ${1%,*})) $((Y + ${1#*,}))"
	[ "$to" = "$pointer" ] && return 0
	xdotool mousemove --sync $to
	pointer=$to
}

expectLine READY
window=$(xdotool search --sync --name "QuibbTracker smoke" | head -n 1)
xdotool getwindowgeometry --shell "$window" >"$geometry"
. "$geometry"
releases=0
keys=0
# The keys of a combination ("ctrl+alt+t" is three), each reported at its
# release.
released() {
	local plus=${1//[^+]/}
	keys=$((keys + ${#plus} + 1))
}
for gesture in "$@"; do
	IFS=: read -r kind first second <<<"$gesture"
	case $kind in
		move)
			moveTo "$first"
			continue
			;;
		keydown)
			xdotool keydown "$first"
			continue
			;;
		keyup)
			xdotool keyup "$first"
			released "$first"
			expectLine "KEY $keys "
			continue
			;;
		key)
			for _ in $(seq "${second:-1}"); do
				xdotool key "$first"
				released "$first"
			done
			expectLine "KEY $keys "
			continue
			;;
		type)
			xdotool type --delay 30 "$first"
			keys=$((keys + ${#first}))
			expectLine "KEY $keys "
			continue
			;;
	esac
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
# The picture settled: two screenshots in a row alike.
settledShot() {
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
settledShot
printf '%s' "$said"
