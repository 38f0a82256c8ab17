// The handler of TERM, ILL, ABRT, FPE and SEGV. TERM ends every event wait,
// so the event loop ends (after it the changed song is saved as a crash
// saves it, the settings are written without the shut-down question, and
// the teardown runs); a crash saves the song to the first free BACKUPnn.XM
// of the backup directory and ends the process by the same signal.
#ifndef TRACKER_SDL_CRASHHANDLER_H
#define TRACKER_SDL_CRASHHANDLER_H

#include <string>

class Tracker;

namespace CrashHandler
{
	// Where backups go, fixed at start-up: HOME cut to 1010 characters, or
	// the start directory when HOME is not set.
	void setBackupDirectory(const char* home, const std::string& startDirectory);
	// The Tracker whose song a crash saves (null: nothing is saved).
	void setTracker(Tracker* tracker);
	// Installs the handler, remembering the actions it replaces.
	void install();
	// Puts the remembered actions back; event waits block again.
	void restore();
	// A TERM arrived since the last install.
	bool termReceived();
	// On the main thread, under the UI lock: a song with unsaved changes
	// goes to the first free backup name, as a crash saves it; an unchanged
	// one writes nothing.
	void saveChangedSong();
}

#endif
