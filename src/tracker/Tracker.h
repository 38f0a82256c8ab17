// The application controller: the screen's listener and the owner of the
// settings (built-in defaults, the configuration file read over them at
// start-up and written back at shut-down), the player master with the
// current document's controller, the documents (through the tab manager),
// the quit keys, the crash handler's backup save and the readers of the
// settings needed before the screen exists.
#ifndef TRACKER_TRACKER_H
#define TRACKER_TRACKER_H

#include "tracker/PatternEditorControl.h"
#include "tracker/TrackerSettingsDatabase.h"
#include "ui/base/EventListenerInterface.h"
#include "ui/base/UxString.h"
#include "ui/base/UxTypes.h"

#include <memory>
#include <string>

class EnvelopeEditor;
class ModuleEditor;
class PatternEditor;
class PlayerController;
class PlayerMaster;
class SampleEditor;
class TabManager;
class UxListBox;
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

	TrackerSettingsDatabase* getSettingsDatabase() const { return settingsDatabase.get(); }
	// Every key with its built-in default, in the configuration file's
	// order; the font keys name the faces selected at the time.
	void buildDefaultSettings();

	PlayerMaster* getPlayerMaster() const { return playerMaster.get(); }
	PlayerController* getPlayerController() const { return playerController; }
	ModuleEditor* getModuleEditor() const { return moduleEditor; }
	PatternEditor* getPatternEditor() const;
	SampleEditor* getSampleEditor() const;
	EnvelopeEditor* getEnvelopeEditor() const;
	TabManager* getTabManager() const { return tabManager.get(); }
	// The teardown takes the documents before the Tracker goes and deletes
	// them after the screen: the pattern view leaves its editor's listener
	// list when the screen deletes it.
	std::unique_ptr<TabManager> takeTabManager();

	bool getFollowSong() const { return followSong; }
	EditModes getEditMode() const { return editMode; }
	bool isOrderListExpanded() const { return orderListExpanded; }
	bool getUseInternalDiskBrowser() const { return useInternalDiskBrowser; }
	bool isChannelMuted(ux_int32 channel) const { return muteChannels[channel] != 0; }
	// The values the position and speed displays showed last; -1 makes the
	// next refresh draw them.
	ux_int32 getLastOrderPosition() const { return lastOrderPosition; }
	ux_int32 getLastRow() const { return lastRow; }
	ux_int32 getLastSpeed() const { return lastSpeed; }
	ux_int32 getLastBPM() const { return lastBPM; }
	ux_int32 getLastMainVolume() const { return lastMainVolume; }

	// Marks the document changed and shows that in the window title.
	void setChanged();
	// The wait cursor while true: callers bracket long operations with it.
	void signalWaitState(bool wait);
	// The largest height the pattern view may take: the screen's.
	ux_int32 MAXEDITORHEIGHT() const;
	// Forgets what the displays showed and restarts the play-time counter.
	void initPlayback();
	// There is one document: nothing to list.
	void fillModuleListBox(UxListBox*) {}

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
	std::unique_ptr<ux_uint8[]> muteChannels;
	std::unique_ptr<TabManager> tabManager;
	PlayerController* playerController;
	std::unique_ptr<PlayerMaster> playerMaster;
	ModuleEditor* moduleEditor;
	UxScreen* trackerScreen;
	std::unique_ptr<TrackerSettingsDatabase> settingsDatabase;
	UxString windowTitleName;
	bool shownChangedFlag;
	EditModes editMode;
	bool orderListExpanded;
	bool followSong;
	bool useInternalDiskBrowser;
	ux_int32 lastOrderPosition;
	ux_int32 lastRow;
	ux_int32 lastSpeed;
	ux_int32 lastBPM;
	ux_int32 lastMainVolume;
	bool fullScreenRequested;
	UxStaticText* songLine;
	// The configuration file read over the settings, from the first reader
	// until start-up takes it as the settings: read once, so that a damaged
	// file is reported and set aside once.
	std::unique_ptr<TrackerSettingsDatabase> configuredSettings;
	std::string configurationMessage;

	bool isDocumentRegistered() const;
	void resetLastShownValues();
	void openFile(const UxString& path);
	bool handleKeyDown(const UxEvent& event);
	const TrackerSettingsDatabase& readConfiguration();
	ux_int32 configuredValue(const char* key, ux_int32 builtIn);
	void showMessage(const std::string& message);
};

#endif
