// The about display's scroller text: release notes and thanks to the
// libraries and fonts the program is built on, read cyclically.
#include "app/views/AnimatedFXControl.h"

namespace
{
	// The text ends in a run of spaces because fillScroller goes back to text[0] after the last
	// character, so this run is the gap between the end of the text and its restart on the
	// scroller line.
	const char SCROLL_TEXT[] =
	"Welcome to QuibbTracker, a music tracker for small screens.     What is in this release:  the extended "
	"module (XM) is the native format, songs in 29 more module formats are imported, and songs are saved "
	"as XM or as four-channel MOD.  The replayer follows Fasttracker 2, Protracker 2 and Protracker 3, "
	"mixes in real time with a choice of resamplers, and renders songs to WAV files.  Patterns, samples, "
	"envelopes and instruments are edited with undo, in the tracker's own key layout or in one that follows "
	"Fasttracker II.  The screen is drawn by the tracker's own toolkit at 16, 24 or 32 bits per pixel, "
	"turned or scaled as you like.     Thanks go to the developers of SDL 1.2, which shows the screen, "
	"reads the keys, the pointer and the joystick and plays the sound;  to the developers of zlib, which "
	"inflates gzip files and ZIP members;  to the developers of zziplib, which opens ZIP archives;  and "
	"to the designers of the X.Org bitmap fonts, from which the tracker's font faces are converted.  "
	"Thanks also to everyone who tests it, reports bugs and shares songs.     Click anywhere to go back "
	"to the tracker.     ";
}

const char* AnimatedFXControl::getScrollText()
{
	// The array keeps its terminating NUL, but fillScroller never reads that far: it stops at the
	// length below and wraps.
	return SCROLL_TEXT;
}

ux_int32 AnimatedFXControl::getScrollTextLength()
{
	// sizeof counts the array's terminating NUL, hence minus one. The text must stay non-empty,
	// because advance takes textIndex modulo this length.
	return (ux_int32)sizeof(SCROLL_TEXT) - 1;
}
