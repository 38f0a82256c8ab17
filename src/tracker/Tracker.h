// The application controller, so far as the program's entry needs it: the
// screen's listener, one document (a new empty song unless a file is
// opened; the document's player is not attached yet), the live settings
// with the configuration file read over them at start-up and written back
// at shut-down, the quit keys, the crash handler's backup save and the
// readers of the settings needed before the screen exists.
#ifndef TRACKER_TRACKER_H
#define TRACKER_TRACKER_H

#include "tracker/TrackerSettingsDatabase.h"
#include "ui/base/EventListenerInterface.h"
#include "ui/base/UxString.h"
#include "ui/base/UxTypes.h"

#include <memory>
#include <string>

class ModuleEditor;
class UxScreen;
class UxStaticText;

class Tracker : public EventListenerInterface
{
public:
	// The lines of a message about the configuration file, shown under the
	// song line, have consecutive ids from this one.
	static constexpr ux_int32 FIRST_MESSAGE_LINE_ID = 2;

	Tracker();
	~Tracker() override;

	Tracker(const Tracker&) = delete;
	Tracker& operator=(const Tracker&) = delete;

	int handleEvent(UxObject* sender, UxEvent* event) override;

	void setScreen(UxScreen* screen) { trackerScreen = screen; }
	UxScreen* getScreen() const { return trackerScreen; }

	// Called once after the screen exists: a black screen with one line
	// naming the song; the configuration file is read over the settings,
	// and what went wrong with it is shown under that line.
	void startUp(bool noSplash);
	// Writes the settings to the configuration file; a failed write is
	// reported on standard error and does not stop the quit. False when the
	// user cancelled (nothing else happens then).
	bool shutDown();
	// Asks the screen to shut down, which ends in the event loop's exit.
	void handleQuit();
	// The crash handler's backup: the song as XM at that path, the
	// document's name and changed state left alone; 0, or -1 on failure.
	int saveModule(const char* path);

	// The settings needed before the screen exists, from the configuration
	// file read over the settings; the built-in answer when neither holds
	// the key.
	bool getFullScreenFlagFromDatabase();
	ux_int32 getScreenScaleFactorFromDatabase();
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
	std::unique_ptr<TrackerSettingsDatabase> settingsDatabase;
	// The configuration file read over the settings, from the first reader
	// until start-up takes it as the settings: read once, so that a damaged
	// file is reported and set aside once.
	std::unique_ptr<TrackerSettingsDatabase> configuredSettings;
	std::string configurationMessage;

	void openFile(const UxString& path);
	bool handleKeyDown(const UxEvent& event);
	const TrackerSettingsDatabase& readConfiguration();
	ux_int32 configuredValue(const char* key, ux_int32 builtIn);
	void showMessage(const std::string& message);
};

#endif
