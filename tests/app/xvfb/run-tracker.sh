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
#   exit  writes the window's screenshot and the audio capture's size
#         half a second apart ("CAPTURE before after"), clicks "Exit",
#         then "Yes"
#   close  writes the window's screenshot, then closes the window
#   zipsave  stops the song, counts the files in the program's private
#         directories under $TMPDIR ("TEMPFILES n"; xvfb-run keeps its own there),
#         presses Ctrl+S, writes the caption, presses Ctrl+Q and Return
#   clicks  stops the song, clicks the window points that $CLICKS names
#         in turn, each "x,y:name", taking a screenshot name.xwd after
#         each, then sends TERM (what the clicks changed is not asked
#         about)
#   steps  runs $STEPS in turn, each "click:x,y" (a click at the window
#         point and half a second to repaint), "rclick:x,y" (the same
#         with the right button), "down:x,y", "move:x,y" and "up" (the
#         left button pressed, the pointer moved, the button released:
#         a drag), "key:keys" (a key combination held as holdKeys holds
#         it, e.g. key:ctrl+alt+t), "press:key" or "press:key*n" (a key
#         without modifiers pressed once, or n times in a row, e.g.
#         press:BackSpace*16), "type:text" (text typed), "shot:name"
#         (a screenshot name.xwd), "caption:n" (writeCaption n),
#         "size:n" (the audio capture's size into size-n.txt),
#         "copy:name" (the audio capture as it is now into name.raw) or
#         "wait:s" (s seconds); then sends TERM (what they changed is not
#         asked about), unless the last step is "quit" (Ctrl+Q and
#         Return) or "close" (the window closed as $WINDOW_CLOSER closes
#         it)
#   modified0  (edit mode 0) types q, writes the caption, types Space
#         and q, writes the caption, presses Ctrl+Q and Return, writes
#         the screenshot of the save question, answers it "No"
#   modified1  (edit mode 1) types q, writes the caption and a
#         screenshot, types Space, writes a screenshot, types q, writes
#         the caption, presses Escape and Return, writes the screenshot
#         of the save question, answers it "No"
#   editsave  lets the song play a second, types Escape, Space and q, writes
#         the caption, presses Ctrl+Shift+S, at $NAME_FIELD (the save
#         panel's name field, "x y") replaces the name by edited.xm and
#         confirms it with Return twice, writes the caption, presses Ctrl+Q
#         and Return
#   SEGV, TERM  sends that signal
# and prints the program's exit status as "STATUS n" (signals: 128 + n).
#   run-tracker.sh <mode> <program> <home> <caption> <program options>...
set -uo pipefail
mode=$1 program=$2 home=$3 caption=$4
shift 4
# In the sanitizer build: libX11's own leaks are not ours.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(cd "$(dirname "$0")" && pwd)/lsan-x11.supp"
cd "$home"
# TRACKER_AUDIODRIVER=disk makes the program play into capture.raw.
HOME="$home" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER="${TRACKER_AUDIODRIVER:-dummy}" \
	SDL_DISKAUDIOFILE="$home/capture.raw" "$program" "$@" >"$home/stdout.txt" 2>"$home/stderr.txt" &
pid=$!
window=$(timeout 20 xdotool search --sync --name "^${caption}\$" | head -n 1)
if [ -z "$window" ]; then
	echo "no window named $caption"
	kill -KILL $pid
	cat "$home/stderr.txt"
	exit 1
fi
xdotool getwindowgeometry --shell "$window" >"$home/geometry.txt"

# The program reads the modifiers from SDL's state when it handles a key,
# and SDL updates that state as it takes events in: Ctrl is held a while,
# as a hand holds it, so that the release has not been taken in yet. The
# quit question that follows is answered Yes with Return.
quitKeys() {
	xdotool keydown ctrl+q sleep 0.5 keyup ctrl+q sleep 0.5 key Return
}

waitForKeys() {
	for _ in $(seq 600); do
		[ "$(grep -c '^KEY' "$home/stdout.txt")" -ge "$1" ] && return 0
		sleep 0.05
	done
	return 1
}

# A key combination held a while, as quitKeys holds it.
holdKeys() {
	xdotool keydown "$1" sleep 0.5 keyup "$1"
}

# "No" to the question whether to save the edited song, which follows
# the Yes to quitting.
refuseSaving() {
	sleep 0.5
	xdotool mousemove --window "$window" 160 136 click 1
}

# The caption names the song as the load ends, just before the screen is
# pushed: a moment for the push.
sleep 0.3

# A song named on the command line starts playing (a Return follows it):
# Escape stops it and F9 takes the pattern view's cursor back to the top,
# so that the pictures show the song at rest.
stopSong() {
	xdotool windowfocus --sync "$window" key Escape F9
	sleep 0.5
}

# Clicks at a point of the window and lets the program repaint.
clickAt() {
	xdotool mousemove --window "$window" "$1" "$2" click 1
	sleep 0.5
}

# The caption as the window manager sees it, into a numbered file.
writeCaption() {
	xdotool getwindowname "$window" >"$home/caption-$1.txt"
}

typeKey() {
	xdotool key "$1"
	sleep 0.5
}

case $mode in
	pages)
		stopSong
		xwd -id "$window" -silent -out "$home/page-main.xwd"
		clickAt 84 231
		xwd -id "$window" -silent -out "$home/page-song.xwd"
		clickAt 139 231
		xwd -id "$window" -silent -out "$home/page-instruments.xwd"
		"$WINDOW_CLOSER" "$window" || echo "the window could not be asked to close"
		;;
	edit)
		stopSong
		xdotool mousemove --window "$window" 160 120 windowfocus "$window"
		clickAt $CELL
		xdotool key z s x
		sleep 1
		xwd -id "$window" -silent -out "$home/edit-notes.xwd"
		xdotool mousemove --window "$window" $HEADING click 3
		sleep 1
		xwd -id "$window" -silent -out "$home/edit-mute.xwd"
		xdotool mousemove --window "$window" $GRID mousedown 1 sleep 1.2
		xwd -id "$window" -silent -out "$home/edit-menu.xwd"
		xdotool mouseup 1 key Escape
		quitKeys
		refuseSaving
		;;
	edit-copy)
		stopSong
		xdotool mousemove --window "$window" 160 120 windowfocus "$window"
		clickAt $CELL
		# Shift is held a while around each arrow, as holdKeys does for
		# Ctrl: the program reads SDL's modifier state when it handles a
		# key, and a release taken in with the arrows would clear it.
		xdotool key z s x Up Up Up keydown shift sleep 0.3 key Down sleep 0.3 key Down sleep 0.5 keyup shift
		holdKeys ctrl+c
		xdotool key Tab
		holdKeys ctrl+v
		sleep 1
		xwd -id "$window" -silent -out "$home/edit-paste.xwd"
		quitKeys
		refuseSaving
		;;
	edit-ft2)
		xdotool mousemove --window "$window" 160 120 windowfocus --sync "$window" key space F9
		sleep 0.5
		clickAt $CELL
		xdotool key space
		holdKeys alt+d
		xdotool key grave grave z
		sleep 1
		xwd -id "$window" -silent -out "$home/edit-ft2.xwd"
		typeKey Escape
		typeKey Return
		refuseSaving
		;;
	quit)
		stopSong
		xwd -id "$window" -silent -out "$home/window.xwd"
		xdotool mousemove --window "$window" 160 120 windowfocus "$window"
		quitKeys
		;;
	exit)
		xwd -id "$window" -silent -out "$home/window.xwd"
		before=$(stat -c %s "$home/capture.raw" 2>/dev/null || echo 0)
		sleep 0.5
		after=$(stat -c %s "$home/capture.raw" 2>/dev/null || echo 0)
		echo "CAPTURE $before $after"
		clickAt 281 226
		clickAt 95 131
		;;
	close)
		xwd -id "$window" -silent -out "$home/window.xwd"
		"$WINDOW_CLOSER" "$window" || echo "the window could not be asked to close"
		;;
	zipsave)
		stopSong
		echo "TEMPFILES $(find "$TMPDIR" -path '*/quibbtracker-*' -type f | wc -l)"
		xdotool mousemove --window "$window" 160 120 windowfocus "$window"
		xdotool keydown ctrl+s sleep 0.5 keyup ctrl+s
		sleep 0.5
		writeCaption 1
		quitKeys
		;;
	keys)
		xdotool mousemove --window "$window" 160 120 windowfocus "$window" key 1 Escape Up a
		waitForKeys 4 || echo "the keys did not arrive"
		quitKeys
		;;
	clicks)
		stopSong
		for click in $CLICKS; do
			point=${click%%:*}
			clickAt "${point%,*}" "${point#*,}"
			xwd -id "$window" -silent -out "$home/${click#*:}.xwd"
		done
		kill -TERM $pid
		;;
	steps)
		xdotool windowfocus --sync "$window"
		quit=no
		for step in $STEPS; do
			argument=${step#*:}
			case ${step%%:*} in
				click) clickAt "${argument%,*}" "${argument#*,}" ;;
				rclick)
					xdotool mousemove --window "$window" "${argument%,*}" "${argument#*,}" click 3
					sleep 0.5
					;;
				down) xdotool mousemove --window "$window" "${argument%,*}" "${argument#*,}" sleep 0.1 mousedown 1 ;;
				move) xdotool mousemove --window "$window" "${argument%,*}" "${argument#*,}" sleep 0.2 ;;
				up)
					xdotool mouseup 1
					sleep 0.5
					;;
				key)
					holdKeys "$argument"
					sleep 0.5
					;;
				press)
					case $argument in
						*\**) xdotool key --repeat "${argument#*\*}" "${argument%\**}" ;;
						*) xdotool key "$argument" ;;
					esac
					sleep 0.5
					;;
				type)
					xdotool type --delay 50 "$argument"
					sleep 0.5
					;;
				shot) xwd -id "$window" -silent -out "$home/$argument.xwd" ;;
				caption) writeCaption "$argument" ;;
				size) stat -c %s "$home/capture.raw" >"$home/size-$argument.txt" 2>/dev/null || echo 0 >"$home/size-$argument.txt" ;;
				copy) cp "$home/capture.raw" "$home/$argument.raw" 2>/dev/null || : >"$home/$argument.raw" ;;
				wait) sleep "$argument" ;;
				quit)
					quitKeys
					quit=yes
					;;
				close)
					"$WINDOW_CLOSER" "$window" || echo "the window could not be asked to close"
					quit=yes
					;;
				# "dclick:x,y": a double click, its second press well within the
				# event loop's half second.
				dclick) xdotool mousemove --window "$window" "${argument%,*}" "${argument#*,}" click --repeat 2 --delay 80 1 ;;
				# "changed:before,after": waits (20 s at most) until the window
				# differs from the screenshot before.xwd and then holds still
				# for a tenth of a second, and keeps it as after.xwd: the effect
				# of the step before, however long the program takes.
				changed)
					for _ in $(seq 200); do
						xwd -id "$window" -silent -out "$home/${argument#*,}.xwd"
						if ! cmp -s "$home/${argument%,*}.xwd" "$home/${argument#*,}.xwd"; then
							sleep 0.1
							xwd -id "$window" -silent -out "$home/held.xwd"
							cmp -s "$home/held.xwd" "$home/${argument#*,}.xwd" && break
						fi
						sleep 0.1
					done
					rm -f "$home/held.xwd"
					;;
				*) echo "unknown step $step" ;;
			esac
		done
		[ $quit = yes ] || kill -TERM $pid
		;;
	modified0)
		xdotool mousemove --window "$window" 160 120 windowfocus "$window"
		typeKey q
		writeCaption 1
		typeKey space
		typeKey q
		writeCaption 2
		quitKeys
		sleep 0.5
		xwd -id "$window" -silent -out "$home/save-question.xwd"
		refuseSaving
		;;
	modified1)
		xdotool mousemove --window "$window" 160 120 windowfocus "$window"
		typeKey q
		writeCaption 1
		xwd -id "$window" -silent -out "$home/before.xwd"
		typeKey space
		xwd -id "$window" -silent -out "$home/editing.xwd"
		typeKey q
		writeCaption 2
		typeKey Escape
		typeKey Return
		xwd -id "$window" -silent -out "$home/save-question.xwd"
		refuseSaving
		;;
	editsave)
		sleep 1
		xdotool mousemove --window "$window" 160 120 windowfocus --sync "$window"
		typeKey Escape
		typeKey space
		typeKey q
		writeCaption 1
		holdKeys ctrl+shift+s
		sleep 0.5
		clickAt $NAME_FIELD
		xdotool key --repeat 16 BackSpace type edited.xm
		typeKey Return
		typeKey Return
		writeCaption 2
		quitKeys
		;;
	*)
		kill -"$mode" $pid
		;;
esac
# A program that does not end within 30 s (a loaded machine, a sanitizer
# build) is killed, and its status tells so.
for _ in $(seq 600); do
	kill -0 $pid 2>/dev/null || break
	sleep 0.05
done
kill -0 $pid 2>/dev/null && echo "the program did not end" && kill -KILL $pid
wait $pid
echo "STATUS $?"
