#include "app/sdl/AppMain.h"

#include "app/screen/TabManager.h"
#include "app/screen/Tracker.h"
#include "app/sdl/CommandLine.h"
#include "app/sdl/CrashHandler.h"
#include "app/sdl/FrontEnd.h"
#include "app/sdl/SDLEventLoop.h"
#include "ui/UxControl.h"
#include "ui/UxScreen.h"
#include "base/UxMutex.h"
#include "base/UxPlatformHooks.h"
#include "base/VirtualKeys.h"
#include "ui/posix/UxPath_POSIX.h"
#include "ui/sdl/SDL_EventWait.h"
#include "ui/sdl/UxDisplayDeviceFB.h"
#include "ui/sdl/UxSDLVideo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

Tracker* myTracker = nullptr;
UxScreen* myTrackerScreen = nullptr;
UxDisplayDeviceFB* myDisplayDevice = nullptr;
SDL_Surface* screen = nullptr;
std::atomic<bool> done { false };
bool ticking = false;

namespace
{
	constexpr ux_int32 SCREEN_WIDTH = 320;
	constexpr ux_int32 SCREEN_HEIGHT = 240;
	constexpr Uint32 TIMER_PERIOD = 20;
	constexpr int KEY_REPEAT_DELAY = 500;
	constexpr int KEY_REPEAT_INTERVAL = 30;

	SDL_Joystick* joystick = nullptr;

	void exitEventLoop(bool callerHoldsLock)
	{
		UxEvent quitting(EventQuitting);
		RaiseEventSerialized(&quitting);
		if (!myTracker)
			return;
		if (!callerHoldsLock)
			globalMutex->lock();
		const bool agreed = myTracker->shutDown();
		if (!callerHoldsLock)
			globalMutex->unlock();
		if (agreed)
			done = true;
	}

	void installPlatformHooks()
	{
		uxPlatformHooks = UX_DEFAULT_PLATFORM_HOOKS;
		uxPlatformHooks.exitSDLEventLoop = exitEventLoop;
		uxPlatformHooks.processSDLEvents = translateSDLEvent;
		uxPlatformHooks.processSDLUserEvents = translateSDLUserEvent;
		uxPlatformHooks.getTickCount = inputTicks;
	}

	// Without a game controller the program runs, with joystick input
	// simply absent.
	void openJoystick()
	{
		if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) < 0 || !(joystick = SDL_JoystickOpen(0)))
			fprintf(stderr, "No joystick: %s; joystick input is off.\n", SDL_GetError());
	}

	bool usesX11()
	{
		char name[32];
		return SDL_VideoDriverName(name, sizeof(name)) && strcmp(name, "x11") == 0;
	}

	void deliverReturnKey()
	{
		UxEvent key = UxEvent::key(EventKeyPress, VK_RETURN, 0, 0);
		RaiseEventSerialized(&key);
	}

	// Relative names are taken from the start directory; start-up may
	// have changed the current one, which is kept.
	void openCommandLineFile(const UxString& startDirectory, const std::string& file)
	{
		UxPath_POSIX path;
		const UxString now = path.getCurrent();
		path.change(startDirectory);
		SendFile(file.c_str(), true);
		path.change(now);
		// The Return confirms a channel question; it must not click away
		// unseen the box that says the file could not be loaded.
		const UxControl* modal = myTrackerScreen->getModalControl();
		if (!modal || modal->getID() != Tracker::MESSAGEBOX_NOTICE)
			deliverReturnKey();
	}

	void teardown()
	{
		if (joystick)
			SDL_JoystickClose(joystick);
		joystick = nullptr;
		timerMutex->lock();
		ticking = false;
		timerMutex->unlock();
		SDL_setEventWaitTicker(0, nullptr);

		timerMutex->lock();
		globalMutex->lock();
		CrashHandler::setTracker(nullptr);
		// The documents outlive the screen, whose pattern view leaves its
		// editor's listener list when deleted.
		std::unique_ptr<TabManager> documents = myTracker->takeTabManager();
		delete myTracker;
		myTracker = nullptr;
		delete myTrackerScreen;
		myTrackerScreen = nullptr;
		documents.reset();
		delete myDisplayDevice;
		myDisplayDevice = nullptr;
		globalMutex->unlock();
		timerMutex->unlock();

		CrashHandler::restore();
		SDL_Quit();
		screen = nullptr;
		delete globalMutex;
		globalMutex = nullptr;
		delete timerMutex;
		timerMutex = nullptr;
	}
}

void initTracker(ux_int32 bpp, UxDisplayDevice::Orientations orientation, bool swapRedBlue, bool fullScreen,
                 bool noSplash)
{
	// No SDL timer: its thread would wake every millisecond. The event
	// wait runs the timer's work instead.
	if (SDL_Init(SDL_INIT_VIDEO) < 0)
	{
		fprintf(stderr, "Couldn't initialize SDL: %s\n", SDL_GetError());
		exit(1);
	}
	openJoystick();
	resetInputState();
	SDL_EnableKeyRepeat(KEY_REPEAT_DELAY, KEY_REPEAT_INTERVAL);
	SDL_EnableUNICODE(1);
	CrashHandler::install();
	uxSDLVideo.setCaption("Loading QuibbTracker...", "QuibbTracker");

	myTracker = new Tracker();
	CrashHandler::setTracker(myTracker);
	if (fullScreen)
		myTracker->requestFullScreen();
	else
		fullScreen = myTracker->getFullScreenFlagFromDatabase();
	const ux_int32 windowWidth = UxDisplayDevice::isRotated(orientation) ? SCREEN_HEIGHT : SCREEN_WIDTH;
	const ux_int32 scaleFactor = myTracker->getScreenScaleFactorFromDatabase(windowWidth);

	myDisplayDevice = new UxDisplayDeviceFB(screen, SCREEN_WIDTH, SCREEN_HEIGHT, scaleFactor, bpp, fullScreen,
	                                        orientation, swapRedBlue);
	myDisplayDevice->init();
	keyTranslator().orientation = orientation;
	keyTranslator().x11Keycodes = usesX11();

	myTrackerScreen = new UxScreen(myDisplayDevice, myTracker);
	myTracker->setScreen(myTrackerScreen);
	myTracker->startUp(noSplash);

	SDL_setEventWaitTicker(TIMER_PERIOD, [] { timerCallback(TIMER_PERIOD, nullptr); });
	timerMutex->lock();
	ticking = true;
	timerMutex->unlock();
}

void SendFile(const char* name, bool namedOnCommandLine)
{
	UxString path(name);
	UxEvent event = UxEvent::withPointer(EventOpenFile, &path, namedOnCommandLine ? Tracker::OPEN_FILE_NAMED : 0);
	RaiseEventSerialized(&event);
}

int appMain(int argc, char** argv)
{
	const CommandLine line = CommandLine::parse(argc, argv);
	if (line.usageError)
	{
		fprintf(stderr, CommandLine::USAGE, argv[0]);
		exit(1);
	}
	installPlatformHooks();
	keyTranslator() = KeyTranslator();
	keyTranslator().stdKb = line.stdKb;
	done = false;
	ticking = false;

	timerMutex = new UxMutex();
	globalMutex = new UxMutex();
	const UxString startDirectory = UxPath_POSIX().getCurrent();
	CrashHandler::setBackupDirectory(getenv("HOME"), startDirectory.getStrBuffer());

	globalMutex->lock();
	initTracker(line.bpp, line.orientation, line.swapRedBlue, line.fullScreen, line.noSplash);
	globalMutex->unlock();

	if (line.hasFile)
		openCommandLineFile(startDirectory, line.file);
	done = false;
	runSDLEventLoop();
	// A TERM ends the loop without the shut-down's questions: the changed
	// song goes to a backup and the settings are written as at any end. A
	// TERM after an agreed shut-down finds all of that done.
	if (CrashHandler::termReceived() && !done)
	{
		globalMutex->lock();
		CrashHandler::saveChangedSong();
		myTracker->shutDownUnasked();
		globalMutex->unlock();
	}
	teardown();
	return 0;
}
