#!/usr/bin/env bash
# Inside an X server (xvfb-run): starts the program in the home directory
# with HOME set to it, waits for its window by its caption, then
#   quit  stops the song, writes the window's geometry and screenshot, presses Ctrl+Q and
#         Return
#   pages  stops the song, takes a screenshot of the main page, clicks "Song" and "Ins."
#         taking one of each page, then closes the window with the
#         program that $WINDOW_CLOSER names
#   keys  types 1, Escape, Up and a, waits for the four keys, presses Ctrl+Q
#         and Return
#   edit  stops the song, edits in the pattern view at the window points
#         $CELL (row 0 of the first channel), $HEADING (a channel's
#         heading) and $GRID (a cell), each "x y": types three notes,
#         mutes by the heading, holds the button in the grid; a
#         screenshot after each step, then Ctrl+Q, Return and "No" to
#         saving
#   edit-copy  stops the song, at $CELL types three notes, selects them
#         with Shift+Down, copies them to the next channel; a screenshot,
#         then Ctrl+Q, Return and "No" to saving
#   edit-ft2  in the second key layout: Space stops the song, F9 takes
#         the cursor to the top; at $CELL Space (editing on), Alt+D, the
#         grave key twice and z; a screenshot, then Escape, Return and
#         "No" to saving
#   exit  writes the window's screenshot, the audio capture's size and
#         its size once it has grown ("CAPTURE before after"), clicks
#         "Exit", then "Yes"
#   close  writes the window's screenshot, then closes the window
#   zipsave  stops the song, counts the files in the program's private
#         directories under $TMPDIR ("TEMPFILES n"; xvfb-run keeps its own there),
#         presses Ctrl+S, writes the caption, presses Ctrl+Q and Return
#   clicks  stops the song, clicks the window points that $CLICKS names
#         in turn, each "x,y:name", taking a screenshot name.xwd after
#         each, then sends TERM (what the clicks changed is not asked
#         about)
#   steps  runs $STEPS in turn, each "click:x,y" (a click at the window
#         point), "rclick:x,y" (the same with the right button),
#         "dclick:x,y" (a double click, its second press well within the
#         program's half second), "down:x,y", "move:x,y" and "up" (the left button pressed, the
#         pointer moved, the button released: a drag), "key:keys" (a key combination held as holdKeys holds
#         it, e.g. key:ctrl+alt+t), "press:key" or "press:key*n" (a key
#         without modifiers pressed once, or n times in a row, e.g.
#         press:BackSpace*16), "type:text" (text typed), "shot:name"
#         (a screenshot name.xwd), "changed:before,after" (once the
#         picture differs from the screenshot before.xwd, a screenshot
#         after.xwd), "caption:n" (writeCaption n),
#         "size:n" (the audio capture's size into size-n.txt),
#         "copy:name" (the audio capture as it is now into name.raw) or
#         "wait:s" (s seconds of the program running: the song plays, an
#         animation moves; right after "down", the button held that long
#         and until the picture changed); then sends TERM (what they
#         changed is not asked about), unless the last step is "quit" (Ctrl+Q and
#         Return) or "close" (the window closed as $WINDOW_CLOSER closes
#         it)
#   modified0  (edit mode 0) types q, writes the caption, types Space
#         and q, writes the caption, presses Ctrl+Q and Return, writes
#         the screenshot of the save question, answers it "No"
#   modified1  (edit mode 1) types q, writes the caption and a
#         screenshot, types Space, writes a screenshot, types q, writes
#         the caption, presses Escape and Return, writes the screenshot
#         of the save question, answers it "No"
#   editsave  lets the song play a second into the capture, types Escape, Space and q, writes
#         the caption, presses Ctrl+Shift+S, at $NAME_FIELD (the save
#         panel's name field, "x y") replaces the name by edited.xm and
#         confirms it with Return twice, writes the caption, presses Ctrl+Q
#         and Return
#   SEGV, TERM  sends that signal
# and prints the program's exit status as "STATUS n" (signals: 128 + n).
# The program starts in the home, or in its directory $START_IN names.
#   run-tracker.sh <mode> <program> <home> <caption> <program options>...
# Every step waits for its effect, never for a time alone: the program has
# handled what it was sent (see settled), the picture changed, the capture
# grew, the program ended; each wait fails the run after $DEADLINE seconds.
set -uo pipefail
mode=$1 program=$2 home=$3 caption=$4
shift 4
# In the sanitizer build: libX11's own leaks are not ours.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(cd "$(dirname "$0")" && pwd)/lsan-x11.supp"
cd "$home"
DEADLINE=60
# A short pause between two looks, without a process for it; longer
# between looks that start a process.
exec {napping}<> <(:)
nap() {
	read -r -t "${1:-0.01}" -u "$napping" || :
}
microseconds() {
	now=${EPOCHREALTIME//[.,]/}
}
startDeadline() {
	microseconds
	deadline=$((now + DEADLINE * 1000000))
}
# A wait that ran out: the run ends here, the program killed.
fail() {
	echo "$1"
	kill -KILL $pid 2>/dev/null
	exit 1
}
pastDeadline() {
	microseconds
	[ "$now" -gt "$deadline" ] && fail "waited ${DEADLINE} s: $1"
}

cd "${START_IN:-.}" || exit 1
# TRACKER_AUDIODRIVER=disk makes the program play into capture.raw.
HOME="$home" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER="${TRACKER_AUDIODRIVER:-dummy}" \
	SDL_DISKAUDIOFILE="$home/capture.raw" "$program" "$@" >"$home/stdout.txt" 2>"$home/stderr.txt" &
pid=$!

ended() {
	local state
	read -r _ _ state _ 2>/dev/null <"/proc/$pid/stat" || return 0
	[ "$state" = Z ]
}

# The program waits for events in poll() on two descriptors, its wake-up
# pipe and the X server's connection: its main thread asleep there has
# handled every event it had taken in, and nothing has arrived since.
asleepInEventWait() {
	local call fds count rest
	read -r call fds count rest 2>/dev/null <"/proc/$pid/syscall" && [ "$call" = 7 ] && [ "$count" = 0x2 ]
}
# How often it has gone to sleep.
sleeps() {
	local key value
	slept=0
	while read -r key value; do
		[ "$key" = voluntary_ctxt_switches: ] && slept=$value
	done 2>/dev/null <"/proc/$pid/status"
}

# The X server has taken in the input sent and passed on the events it
# makes: a round trip on xdotool's own connection after it, or after the
# connection that typed (type takes every word after it as its text).
send() {
	case " $* " in
		*" type "*)
			xdotool "$@"
			xdotool getmouselocation >/dev/null
			;;
		*) xdotool "$@" getmouselocation >/dev/null ;;
	esac
	sleeps
	sent=$slept
}

# The program has handled all that was sent to it: once the events were
# on their way, it went to sleep in its event wait, which it does only with
# no event left, and so did it again after its next 20-ms tick was due, so
# that what the tick shows (a repaint it makes) is shown too. An ended
# program has nothing left to handle.
TICK_US=25000
settled() {
	local first=0
	startDeadline
	sleeps
	local from=${sent:-$slept}
	while ! ended; do
		if asleepInEventWait; then
			sleeps
			microseconds
			if [ "$first" = 0 ] && [ "$slept" -gt "$from" ]; then
				first=$now
			elif [ "$first" != 0 ] && [ $((now - first)) -ge $TICK_US ]; then
				sent=""
				return 0
			fi
		fi
		pastDeadline "the program did not settle after $1"
		nap
	done
	sent=""
}

startDeadline
window=""
until [ -n "$window" ]; do
	ended && break
	window=$(xdotool search --name "^${caption}\$" 2>/dev/null | head -n 1)
	[ -n "$window" ] || { microseconds; [ "$now" -gt "$deadline" ] && break; nap 0.05; }
done
if [ -z "$window" ]; then
	echo "no window named $caption"
	kill -KILL $pid 2>/dev/null
	cat "$home/stderr.txt"
	exit 1
fi
xdotool getwindowgeometry --shell "$window" >"$home/geometry.txt"
# The caption names the song as the load ends, just before the screen is
# pushed: the program is left to finish its start.
settled "the start"

picture() {
	xwd -id "$window" -silent | cksum
}
shoot() {
	settled "the steps before the screenshot $1"
	xwd -id "$window" -silent -out "$home/$1.xwd"
}
# The picture has changed from the one given, and the program settled.
changedFrom() {
	startDeadline
	until [ "$(picture)" != "$1" ]; do
		ended && return
		pastDeadline "the picture did not change: $2"
		nap 0.05
	done
	settled "$2"
}
# A long press: the left button pressed where the pointer is and held for
# the seconds given, which the hand holding it takes (the program repeats
# a held button from half a second on, and its first repeat opens a menu);
# then what the press and the hold brought, shown. The picture before the
# press is the one given.
longPress() {
	send mousedown 1
	read -r -t "$1" -u "$napping" || :
	changedFrom "$2" "the button held"
}
captureSize() {
	size=$(stat -c %s "$home/capture.raw" 2>/dev/null || echo 0)
}
# The audio capture grows past a size while the program plays.
captureBeyond() {
	startDeadline
	captureSize
	while [ "$size" -le "$1" ]; do
		pastDeadline "the capture did not grow past $1 bytes"
		nap 0.05
		captureSize
	done
}

# The program reads the modifiers from SDL's state when it handles a key,
# and SDL updates that state as it takes events in: the modifiers of a
# combination (ctrl+shift of ctrl+shift+s) are held until the program has
# handled its key, so that their release is not taken in with it. The key
# itself is released at once: held, SDL would repeat it.
holdKeys() {
	local modifiers=${1%+*} key=${1##*+}
	if [ "$modifiers" = "$1" ]; then
		typeKey "$1"
		return
	fi
	send keydown "$modifiers" key "$key"
	settled "$1"
	send keyup "$modifiers"
	settled "$modifiers released"
}
# Ctrl+Q, and Return: Yes to the quit question.
quitKeys() {
	holdKeys ctrl+q
	typeKey Return
}

waitForKeys() {
	startDeadline
	until [ "$(grep -c '^KEY' "$home/stdout.txt")" -ge "$1" ]; do
		ended && return 1
		microseconds
		[ "$now" -gt "$deadline" ] && return 1
		nap
	done
}

# "No" to the question whether to save the edited song, which follows
# the Yes to quitting.
refuseSaving() {
	clickAt 160 136
}

# A song named on the command line starts playing (a Return follows it):
# Escape stops it and F9 takes the pattern view's cursor back to the top,
# so that the pictures show the song at rest.
stopSong() {
	send windowfocus --sync "$window" key Escape F9
	settled "Escape and F9"
}

# Clicks at a point of the window, with a button (the left by default).
clickAt() {
	send mousemove --window "$window" "$1" "$2" click "${3:-1}"
	settled "a click at $1 $2"
}

# The caption as the window manager sees it, into a numbered file.
writeCaption() {
	settled "the steps before the caption $1"
	xdotool getwindowname "$window" >"$home/caption-$1.txt"
}

typeKey() {
	send key "$@"
	settled "the keys $*"
}

focusWindow() {
	send mousemove --window "$window" 160 120 windowfocus "$window"
	settled "the focus"
}

case $mode in
	pages)
		stopSong
		shoot page-main
		clickAt 84 231
		shoot page-song
		clickAt 139 231
		shoot page-instruments
		"$WINDOW_CLOSER" "$window" || echo "the window could not be asked to close"
		;;
	edit)
		stopSong
		focusWindow
		clickAt $CELL
		typeKey z s x
		shoot edit-notes
		clickAt $HEADING 3
		shoot edit-mute
		send mousemove --window "$window" $GRID
		settled "the move to the grid"
		longPress 1.2 "$(picture)"
		shoot edit-menu
		send mouseup 1 key Escape
		settled "the menu closed"
		quitKeys
		refuseSaving
		;;
	edit-copy)
		stopSong
		focusWindow
		clickAt $CELL
		typeKey z s x Up Up Up
		# Shift is held around the arrows as holdKeys holds Ctrl.
		send keydown shift
		settled "Shift pressed"
		typeKey Down
		typeKey Down
		send keyup shift
		settled "Shift released"
		holdKeys ctrl+c
		typeKey Tab
		holdKeys ctrl+v
		shoot edit-paste
		quitKeys
		refuseSaving
		;;
	edit-ft2)
		send mousemove --window "$window" 160 120 windowfocus --sync "$window" key space F9
		settled "Space and F9"
		clickAt $CELL
		typeKey space
		holdKeys alt+d
		typeKey grave grave z
		shoot edit-ft2
		typeKey Escape
		typeKey Return
		refuseSaving
		;;
	quit)
		stopSong
		shoot window
		focusWindow
		quitKeys
		;;
	exit)
		shoot window
		captureSize
		before=$size
		captureBeyond "$before"
		echo "CAPTURE $before $size"
		clickAt 281 226
		clickAt 95 131
		;;
	close)
		shoot window
		"$WINDOW_CLOSER" "$window" || echo "the window could not be asked to close"
		;;
	zipsave)
		stopSong
		echo "TEMPFILES $(find "$TMPDIR" -path '*/quibbtracker-*' -type f | wc -l)"
		focusWindow
		holdKeys ctrl+s
		writeCaption 1
		quitKeys
		;;
	keys)
		send mousemove --window "$window" 160 120 windowfocus "$window" key 1 Escape Up a
		waitForKeys 4 || echo "the keys did not arrive"
		settled "the keys"
		quitKeys
		;;
	clicks)
		stopSong
		for click in $CLICKS; do
			point=${click%%:*}
			clickAt "${point%,*}" "${point#*,}"
			shoot "${click#*:}"
		done
		kill -TERM $pid
		;;
	steps)
		send windowfocus --sync "$window"
		settled "the focus"
		quit=no
		# A press waits for the step after it: a drag's first move goes
		# with it, or the program would take a slow one for a long press.
		pressed=""
		for step in $STEPS; do
			argument=${step#*:}
			kind=${step%%:*}
			if [ -n "$pressed" ] && [ "$kind" != move ] && [ "$kind" != wait ]; then
				send mousedown 1
				settled "the press"
				pressed=""
			fi
			case $kind in
				click) clickAt "${argument%,*}" "${argument#*,}" ;;
				rclick) clickAt "${argument%,*}" "${argument#*,}" 3 ;;
				down)
					send mousemove --window "$window" "${argument%,*}" "${argument#*,}"
					settled "the move to $argument"
					pressed=$(picture)
					;;
				move)
					if [ -n "$pressed" ]; then
						send mousedown 1 mousemove --window "$window" "${argument%,*}" "${argument#*,}"
						pressed=""
					else
						send mousemove --window "$window" "${argument%,*}" "${argument#*,}"
					fi
					settled "the drag to $argument"
					;;
				up)
					send mouseup 1
					settled "the release"
					;;
				key) holdKeys "$argument" ;;
				press)
					case $argument in
						*\**) send key --repeat "${argument#*\*}" "${argument%\**}" ;;
						*) send key "$argument" ;;
					esac
					settled "the key $argument"
					;;
				type)
					send type --delay 50 "$argument"
					settled "the text $argument"
					;;
				shot) shoot "$argument" ;;
				caption) writeCaption "$argument" ;;
				size) captureSize && echo "$size" >"$home/size-$argument.txt" ;;
				copy) cp "$home/capture.raw" "$home/$argument.raw" 2>/dev/null || : >"$home/$argument.raw" ;;
				wait)
					if [ -n "$pressed" ]; then
						longPress "$argument" "$pressed"
						pressed=""
					else
						# The time the step asks for is the program's to
						# run in: the song plays on, an animation moves.
						read -r -t "$argument" -u "$napping" || :
						settled "the wait"
					fi
					;;
				quit)
					quitKeys
					quit=yes
					;;
				close)
					"$WINDOW_CLOSER" "$window" || echo "the window could not be asked to close"
					quit=yes
					;;
				dclick)
					send mousemove --window "$window" "${argument%,*}" "${argument#*,}" click --repeat 2 --delay 80 1
					settled "the double click at $argument"
					;;
				changed)
					changedFrom "$(cksum <"$home/${argument%,*}.xwd")" "the steps after the screenshot ${argument%,*}"
					xwd -id "$window" -silent -out "$home/${argument#*,}.xwd"
					;;
				*) echo "unknown step $step" ;;
			esac
		done
		[ -z "$pressed" ] || send mousedown 1
		[ $quit = yes ] || kill -TERM $pid
		;;
	modified0)
		focusWindow
		typeKey q
		writeCaption 1
		typeKey space
		typeKey q
		writeCaption 2
		quitKeys
		shoot save-question
		refuseSaving
		;;
	modified1)
		focusWindow
		typeKey q
		writeCaption 1
		shoot before
		typeKey space
		shoot editing
		typeKey q
		writeCaption 2
		typeKey Escape
		typeKey Return
		shoot save-question
		refuseSaving
		;;
	editsave)
		# A second of 16-bit stereo at 44100 Hz into the capture.
		captureBeyond 176400
		send mousemove --window "$window" 160 120 windowfocus --sync "$window"
		settled "the focus"
		typeKey Escape
		typeKey space
		typeKey q
		writeCaption 1
		holdKeys ctrl+shift+s
		clickAt $NAME_FIELD
		send key --repeat 16 BackSpace type edited.xm
		settled "the name typed"
		typeKey Return
		typeKey Return
		writeCaption 2
		quitKeys
		;;
	*)
		kill -"$mode" $pid
		;;
esac
# A program that does not end within the deadline (a loaded machine, a
# sanitizer build) is killed, and its status tells so.
startDeadline
until ended; do
	microseconds
	if [ "$now" -gt "$deadline" ]; then
		echo "the program did not end"
		kill -KILL $pid
		break
	fi
	nap
done
wait $pid
echo "STATUS $?"
