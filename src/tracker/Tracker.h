// The application controller, so far as the program's entry needs it: the
// screen's listener, one document (a new empty song unless a file is
// opened; the document's player is not attached yet), start-up and shut-down, the quit keys, the crash handler's
// backup save and the readers of the settings needed before the screen
// exists.
#ifndef TRACKER_TRACKER_H
#define TRACKER_TRACKER_H

#include "ui/base/EventListenerInterface.h"
#include "ui/base/UxString.h"
#include "ui/base/UxTypes.h"

#include <memory>

class ModuleEditor;
class UxScreen;
class UxStaticText;

class Tracker : public EventListenerInterface
{
public:
	Tracker();
	~Tracker() override;

	Tracker(const Tracker&) = delete;
	Tracker& operator=(const Tracker&) = delete;

	int handleEvent(UxObject* sender, UxEvent* event) override;

	void setScreen(UxScreen* screen) { trackerScreen = screen; }
	UxScreen* getScreen() const { return trackerScreen; }

	// Called once after the screen exists: a black screen with one line
	// naming the song.
	void startUp(bool noSplash);
	// False when the user cancelled (nothing else happens then).
	bool shutDown();
	// Asks the screen to shut down, which ends in the event loop's exit.
	void handleQuit();
	// The crash handler's backup: the song as XM at that path, the
	// document's name and changed state left alone; 0, or -1 on failure.
	int saveModule(const char* path);

	// The settings needed before the screen exists.
	bool getFullScreenFlagFromDatabase() const;
	ux_int32 getScreenScaleFactorFromDatabase() const;
	// Full screen asked for on the command line, to be kept when the
	// stored settings are applied.
	void requestFullScreen() { fullScreenRequested = true; }
	bool isFullScreenRequested() const { return fullScreenRequested; }

	void updateWindowTitle();
	void updateWindowTitle(const UxString& path);
	const UxString& getWindowTitleName() const { return windowTitleName; }

private:
	UxScreen* trackerScreen;
	std::unique_ptr<ModuleEditor> moduleEditor;
	UxString windowTitleName;
	bool shownChangedFlag;
	bool fullScreenRequested;
	UxStaticText* songLine;

	void openFile(const UxString& path);
	bool handleKeyDown(const UxEvent& event);
};

#endif
