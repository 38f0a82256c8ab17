#include "app/sdl/CrashHandler.h"

#include "app/screen/Tracker.h"
#include "editing/ModuleEditor.h"
#include "ui/sdl/SDL_EventWait.h"

#include <SDL.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
	const int HANDLED_SIGNALS[] = { SIGTERM, SIGILL, SIGABRT, SIGFPE, SIGSEGV };
	constexpr int NUM_HANDLED = sizeof(HANDLED_SIGNALS) / sizeof(HANDLED_SIGNALS[0]);
	constexpr size_t MAX_HOME_LENGTH = 1010;
	constexpr int NUM_BACKUP_NAMES = 100;
	// Seconds a crashed process may take to save before it is ended: a
	// crash inside the heap or a lock must not hang.
	constexpr unsigned WATCHDOG_SECONDS = 10;

	char backupDirectory[MAX_HOME_LENGTH + 1];
	// The backup path built by the handler: the directory and
	// "/BACKUPnn.XM", with room for any number the format could print.
	char crashPath[MAX_HOME_LENGTH + sizeof("/BACKUP-2147483648.XM")];
	// Where the song is written before it takes a backup name: the
	// directory and "/.BACKUP-<process>.XM".
	char writingPath[MAX_HOME_LENGTH + sizeof("/.BACKUP--9223372036854775808.XM")];
	Tracker* volatile crashTracker = nullptr;
	volatile sig_atomic_t termFlag = 0;
	struct sigaction replaced[NUM_HANDLED];
	bool installed = false;

	const char TERM_TEXT[] = "\nTERM signal received.\n";
	const char CRASH_TEXT[] = "\nCrashed with signal %i\nPlease submit a bug report stating exactly what you were "
	                          "doing at the time of the crash, as well as the above signal number. Also note if it "
	                          "is possible to reproduce this crash.\n";

	void writeText(const char* text)
	{
		size_t left = strlen(text);
		while (left > 0)
		{
			ssize_t written = write(STDERR_FILENO, text, left);
			if (written <= 0 && errno != EINTR)
				return;
			if (written > 0)
			{
				text += written;
				left -= static_cast<size_t>(written);
			}
		}
	}

	// Names backup `number` in crashPath.
	void nameBackup(int number)
	{
		snprintf(crashPath, sizeof(crashPath), "%s/BACKUP%02i.XM", backupDirectory, number);
	}

	// The first backup name from `number` on that names nothing, not even
	// a dangling link, in crashPath; false when all hundred exist.
	bool findFreeName(int& number)
	{
		struct stat status;
		for (; number < NUM_BACKUP_NAMES; number++)
		{
			nameBackup(number);
			if (lstat(crashPath, &status) != 0 && errno == ENOENT)
				return true;
		}
		return false;
	}

	// The song is written whole under a hidden name of its own first and
	// only then takes a backup name: a process ended meanwhile (a second
	// TERM ends it at once) leaves no empty or half-written backup in a
	// slot.
	bool writeTemporary(Tracker& tracker)
	{
		snprintf(writingPath, sizeof(writingPath), "%s/.BACKUP-%ld.XM", backupDirectory, (long)getpid());
		unlink(writingPath);
		return tracker.saveModule(writingPath) == 0;
	}

	// Links the written song to the first free backup name from `number`
	// on, never over an existing name or link, and names it in crashPath;
	// false when none is left or none can be made.
	bool claimBackupName(int number)
	{
		for (; findFreeName(number); number++)
		{
			if (link(writingPath, crashPath) == 0)
				return true;
			if (errno != EEXIST)
				return false;
		}
		return false;
	}

	void saveBackup()
	{
		char message[1200];
		Tracker* tracker = crashTracker;
		int number = 0;
		if (!tracker || !findFreeName(number))
			return;
		const bool saved = writeTemporary(*tracker) && claimBackupName(number);
		unlink(writingPath);
		snprintf(message, sizeof(message),
		         saved ? "\nA backup has been saved to %s\n\n" : "\nBackup could not be saved to %s\n\n", crashPath);
		writeText(message);
	}

	void crashHandler(int signalNumber)
	{
		// TERM may come at any moment of the main thread's work, so the
		// handler only says so and wakes the event wait: the main thread
		// saves the changed song once it is back in its loop.
		if (signalNumber == SIGTERM)
		{
			writeText(TERM_TEXT);
			termFlag = 1;
			SDL_endEventWaits();
			return;
		}
		signal(SIGALRM, SIG_DFL);
		alarm(WATCHDOG_SECONDS);
		char message[sizeof(CRASH_TEXT) + 16];
		snprintf(message, sizeof(message), CRASH_TEXT, signalNumber);
		writeText(message);
		saveBackup();
		SDL_Quit();
		// Installed with reset-on-delivery: the default action ends the
		// process by this signal, also when it was sent by kill or raise.
		raise(signalNumber);
	}
}

void CrashHandler::setBackupDirectory(const char* home, const std::string& startDirectory)
{
	std::string directory = home ? std::string(home).substr(0, MAX_HOME_LENGTH) : startDirectory;
	while (!home && directory.size() > 1 && directory.back() == '/')
		directory.pop_back();
	if (directory == "/")
		directory.clear();
	snprintf(backupDirectory, sizeof(backupDirectory), "%s", directory.c_str());
}

void CrashHandler::setTracker(Tracker* tracker)
{
	crashTracker = tracker;
}

void CrashHandler::saveChangedSong()
{
	Tracker* tracker = crashTracker;
	if (tracker && tracker->getModuleEditor()->hasChanged())
		saveBackup();
}

void CrashHandler::install()
{
	termFlag = 0;
	SDL_resumeEventWaits();
	struct sigaction action;
	memset(&action, 0, sizeof(action));
	action.sa_handler = crashHandler;
	sigemptyset(&action.sa_mask);
	action.sa_flags = SA_RESETHAND;
	for (int i = 0; i < NUM_HANDLED; i++)
		sigaction(HANDLED_SIGNALS[i], &action, &replaced[i]);
	installed = true;
}

void CrashHandler::restore()
{
	// Loops run after this one (a process may run the program again) wait
	// as usual.
	SDL_resumeEventWaits();
	if (!installed)
		return;
	for (int i = 0; i < NUM_HANDLED; i++)
		sigaction(HANDLED_SIGNALS[i], &replaced[i], nullptr);
	installed = false;
}

bool CrashHandler::termReceived()
{
	return termFlag != 0;
}
