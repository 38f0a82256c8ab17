// The load in progress: it outlives the call that started it while the
// channel question of a multi-channel sample is open, as the question's
// answer finishes the load through it.
#ifndef TRACKER_PENDINGLOAD_H
#define TRACKER_PENDINGLOAD_H

#include "app/files/FileTypes.h"
#include "base/UxString.h"

struct PendingLoad
{
	FileTypes fileType = FileTypeNone;
	// What the reader opens: the caller's path, or the unpacked temporary
	// file.
	UxString readPath;
	// The caller's path: the file the song or sample came from.
	UxString givenPath;
	// The name the loaded song or sample takes: the caller's path, or for an
	// unpacked archive that path without the archive's extension, as gunzip
	// names what it unpacks (tune.xm.gz holds tune.xm).
	UxString name;
	bool suspendPlayer = false;
	bool repaint = false;
	bool succeeded = true;
	UxString errorText;
	bool playbackWasRunning = false;
	bool patternWasPlaying = false;
	// The channel question was cancelled: no failure box, a success.
	bool cancelled = false;
	bool deleteTempFile = false;
	bool openedNewTab = false;
};

#endif
