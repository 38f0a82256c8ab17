// The application controller: the screen's listener and the owner of the
// settings (built-in defaults, the configuration file read over them at
// start-up and written back at shut-down), the player master with the
// current document's controller, the documents (through the tab manager),
// the quit keys, the crash handler's backup save and the readers of the
// settings needed before the screen exists.
#ifndef TRACKER_TRACKER_H
#define TRACKER_TRACKER_H

#include "compression/DecompressorBase.h"
#include "app/files/FileTypes.h"
#include "app/views/PatternEditorControl.h"
#include "app/files/PendingLoad.h"
#include "app/settings/TrackerSettingsDatabase.h"
#include "base/EventListenerInterface.h"
#include "base/UxKeyBindings.h"
#include "base/UxSize.h"
#include "base/UxString.h"
#include "base/UxTypes.h"

#include <memory>
#include <string>
#include <vector>

class DialogChannelSelector;
class DialogResponder;
class AudioDriverInterface;
class EnvelopeEditor;
class UxDialogBase;
class UxSavePanel;
class InputControlListener;
class PeakLevelControl;
class PianoControl;
class PlayerLogic;
class RecorderLogic;
class TrackerPlayServices;
class TrackerServices;
struct UxColor;
class ScopesControl;
class SectionAbout;
class SectionAdvancedEdit;
class SectionDiskMenu;
class SectionHDRecorder;
class SectionInstruments;
class SectionOptimize;
class SectionQuickOptions;
class SectionSamples;
class SectionSettings;
class SectionSwitcher;
class SectionTranspose;
class SectionAbstract;
class UxContainer;
class UxControl;
class ModuleEditor;
class PatternEditor;
class PlayerController;
class PlayerMaster;
class SampleEditor;
class TabManager;
class ToolInvokeHelper;
class UxButton;
class TrackerInputControlHost;
class UxListBox;
class UxDictionaryKey;
class TrackerQuestions;
class SplashFader;
struct TMixerSettings;
class UxMessageBoxContainer;
class UxScreen;
class UxStaticText;

class Tracker : public EventListenerInterface
{
public:
	// A key action: one of the Tracker's own operations.
	typedef void (Tracker::*KeyBindingHandler)();
	typedef UxKeyBindings<KeyBindingHandler> KeyBindings;

	// The on-screen keyboards: the default one and the extended one.
	enum SIPs
	{
		SIPDefault = 0,
		SIPExtended = 1
	};

	// driver: null takes the preferred audio driver when the device opens;
	// a given one (a test's deterministic one) stays the caller's.
	explicit Tracker(AudioDriverInterface* audioDriver = nullptr);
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

	// Called once after the screen exists: builds the main screen, reads
	// the configuration file over the settings (what went wrong with it
	// goes to standard error), shows the song and paints.
	void startUp(bool noSplash);
	// Writes the settings to the configuration file; a failed write is
	// reported on standard error and does not stop the quit. False when the
	// user cancelled (nothing else happens then).
	bool shutDown();
	// The same end without a question, for a TERM: the changed song has
	// gone to a backup, nothing may wait for an answer.
	void shutDownUnasked();
	// Asks the screen to shut down, which ends in the event loop's exit.
	void handleQuit();
	// The crash handler's backup: the song as XM at that path, the
	// document's name and changed state left alone; 0, or -1 on failure.
	int saveModule(const char* path);

	// The settings needed before the screen exists, from the configuration
	// file read over the settings; the built-in answer when neither holds
	// the key.
	bool getFullScreenFlagFromDatabase();
	// windowWidth: the window's width at factor 1 (the screen's height
	// when the display is rotated). Below 1 reads 1; a factor that makes
	// the window wider than MAX_WINDOW_WIDTH reads as the largest that
	// fits, with one line on standard error.
	static constexpr ux_int32 MAX_WINDOW_WIDTH = 8192;
	ux_int32 getScreenScaleFactorFromDatabase(ux_int32 windowWidth);
	// True without a configuration file: a first run shows the splash.
	bool getShowSplashFlagFromDatabase();
	UxSize getWindowSizeFromDatabase();
	// The save question for a changed document (null: the current one):
	// false when the user cancelled, or chose to save and the panel was
	// cancelled or the save failed (then an error box shows).
	bool checkForChanges(ModuleEditor* document);
	// The question before a module replaces the current song.
	bool checkForChangesOpenModule();
	// Full screen asked for on the command line, to be kept when the
	// stored settings are applied.
	void requestFullScreen() { fullScreenRequested = true; }
	bool isFullScreenRequested() const { return fullScreenRequested; }

	void updateWindowTitle();
	void updateWindowTitle(const UxString& path);
	// The part of a path after its last '/' or '\\'.
	static const char* fileNameOf(const char* path);
	// The part of a path up to its last '/' or '\\', empty when it names
	// no folder: where a save panel proposing that path opens.
	static UxString folderOf(const UxString& path);
	const UxString& getWindowTitleName() const { return windowTitleName; }


	// ----- Controls and sections the Tracker keeps (null before the main
	// screen is built).
	PatternEditorControl* getPatternEditorControl() const { return patternEditorControl; }
	PeakLevelControl* getPeakLevelControl() const { return peakLevelControl; }
	ScopesControl* getScopesControl() const { return scopesControl; }
	UxStaticText* getSongLengthText() const { return songLengthText; }
	UxListBox* getOrderListBox() const { return listBoxOrderList; }
	UxListBox* getInstrumentListBox() const { return listBoxInstruments; }
	UxListBox* getSampleListBox() const { return listBoxSamples; }
	UxContainer* getInputControl() const { return inputControl; }
	UxContainer* getInputControlDefault() const { return inputControlDefault; }
	UxContainer* getInputControlExtended() const { return inputControlExtended; }
	SectionSwitcher* getSectionSwitcher() const { return sectionSwitcher.get(); }
	// The ten sections in list order.
	const std::vector<std::unique_ptr<SectionAbstract>>& getSections() const { return sections; }
	SectionTranspose* getSectionTranspose() const { return sectionTranspose; }
	SectionAdvancedEdit* getSectionAdvancedEdit() const { return sectionAdvancedEdit; }
	SectionDiskMenu* getSectionDiskMenu() const { return sectionDiskMenu; }
	SectionHDRecorder* getSectionHDRecorder() const { return sectionHDRecorder; }
	SectionSettings* getSectionSettings() const { return sectionSettings; }
	SectionInstruments* getSectionInstruments() const { return sectionInstruments; }
	SectionSamples* getSectionSamples() const { return sectionSamples; }
	SectionQuickOptions* getSectionQuickOptions() const { return sectionQuickOptions; }
	SectionOptimize* getSectionOptimize() const { return sectionOptimize; }
	SectionAbout* getSectionAbout() const { return sectionAbout; }
	KeyBindings* getCurrentKeyBindings() const { return currentKeyBindings; }
	KeyBindings* getKeyBindingsOwnMode() const { return keyBindingsOwnMode.get(); }
	KeyBindings* getKeyBindingsFT2Mode() const { return keyBindingsFT2Mode.get(); }
	TrackerSettingsDatabase* getSettingsDatabaseCopy() const { return settingsDatabaseCopy.get(); }
	ux_uint8* getMuteChannels() const { return muteChannels.get(); }

	// ----- Small setters (Tracker.cpp).
	ux_int32 getOrderListBoxIndex() const;
	void setFollowSong(bool follow, bool repaint);
	void setLiveSwitch(bool live, bool repaint);
	void setProspectiveMode(bool on, bool repaint);
	bool getProspectiveMode() const;
	void setCursorWrapAround(bool on, bool repaint);
	bool getCursorWrapAround() const;
	// Mode 0 the system's own key layout, 1 the Fasttracker II layout.
	void switchEditMode(EditModes mode);

	// ----- The main screen's construction (TrackerScreen.cpp,
	// TrackerSongContainers.cpp, TrackerListContainers.cpp).
	void initUI();
	void initSectionOrderlist(ux_int32 x, ux_int32 y);
	void initSectionSpeed(ux_int32 x, ux_int32 y);
	void initSectionPattern(ux_int32 x, ux_int32 y);
	void initSectionMainOptions(ux_int32 x, ux_int32 y);
	void initListboxesSection(ux_int32 x, ux_int32 y);

	// ----- The on-screen keyboards (TrackerInputControls.cpp).
	void initInputContainerDefault(ux_int32 x, ux_int32 y);
	void initInputContainerExtended(ux_int32 x, ux_int32 y);
	void hideInputControl(bool hide);
	void moveInputControls(ux_uint32 dy);
	// The listener of every on-screen key and piano, the keyboards' and the
	// jam page's: it turns them into the keys of a real keyboard.
	InputControlListener* getInputControlListener() const { return inputControlListener.get(); }

	// ----- Arranging the main screen (TrackerArrangement.cpp).
	void showMainOptions(bool show);
	void showSongSettings(bool show);
	void showMainMenu(bool show, bool showInstrumentLists);
	void flipSpeedSection();
	void expandOrderlist(bool expand);
	void toggleJamMenuPianoSize();
	void flipInstrumentListBoxes();
	void enableInstrument(bool enable);
	void setInputControl(SIPs which);
	void rearrangePatternEditorControl();
	void rearrangePatternEditorControlOrInstrumentContainer();
	void showScopes(bool visible, ux_uint32 style);
	void selectScopesControl(ux_int32 mode);
	void updateScopesControlButtons();
	void estimateSongLength(bool signalWait);

	// ----- The song displays (TrackerRefresh.cpp).
	void updateSongTitle(bool repaint);
	void updateSongLength(bool repaint);
	void updateSongRepeat(bool repaint);
	bool updateSpeed(bool repaint);
	void updatePatternAddAndOctave(bool repaint);
	void updatePatternIndex(bool repaint);
	void updatePatternLength(bool repaint);
	void updateJamMenuOrder(bool repaint);
	void updatePatternEditorControl(bool repaint, bool noPaint);
	void updatePattern(bool update);
	void updateInstrumentsListBox(bool repaint);
	void updateSamplesListBox(bool repaint);
	// The sample panel's refresh with the current sample attached; force
	// also refreshes under the Tracker's message box.
	void updateSampleEditor(bool repaint, bool force);
	void updateSampleEditorAndInstrumentSection(bool repaint);
	void updateOrderlist(bool update);
	void updateSongInfo(bool update);
	// The instrument and sample lists' items (TrackerInstrumentLists.cpp).
	void fillInstrumentListBox(UxListBox* listBox, ModuleEditor* document = nullptr);
	void fillSampleListBox(UxListBox* listBox, ux_int32 instrument, ModuleEditor* document = nullptr);
	// Button 603 or 606 pressed or released in the title area.
	void updateAboutToggleButton(ux_int32 id, bool pressed, bool repaint);
	void updateTabTitle();

	// After a module load or optimising (TrackerAfterLoad.cpp): the displays
	// start at the song's beginning; a loaded song brings its speed, title
	// and (unless the quick options keep the settings) its format's play
	// mode.
	void updateAfterLoad(bool succeeded, bool wasPlaying, bool wasPlayingPattern);

	// ----- Channels (TrackerEvents.cpp).
	void setNumChannels(ux_int32 numChannels, bool repaint);
	void setModuleNumChannels(ux_int32 numChannels);
	// The pattern view shows the pattern of the selected order position.
	bool isEditingCurrentOrderlistPattern() const;

	// ----- Playback and what the play and record logic reach of the
	// application (TrackerPlayback.cpp).
	PlayerLogic& getPlayerLogic() const { return *playerLogic; }
	RecorderLogic& getRecorderLogic() const { return *recorderLogic; }
	// The Tracker as the play and record logic see it.
	TrackerServices& getServices() const;
	// Releases the shown piano keys, then stops (or suspends) the player.
	void ensureSongStopped(bool resetMainVolume, bool suspend);
	void ensureSongPlaying(bool continuePlayback);
	// Follow song on and no order or pattern queued.
	bool shouldFollowSong() const;
	// Cut to 0..song length - 1; then acts as the user's selection does.
	void setOrderListIndex(ux_int32 index);
	// Moves the playing position to the selected order and the cursor row;
	// with checkFollowSong only while following.
	void updateSongRow(bool checkFollowSong);
	// A text field of the screen has the edit cursor.
	bool isActiveEditing() const;
	void commitListBoxChanges();

	// ----- Song following, every timer tick (TrackerFollowSong.cpp).
	void doFollowSong();
	// -1 takes the player's value. True when anything changed.
	bool updateSongPosition(ux_int32 order = -1, ux_int32 row = -1, bool fast = false);
	bool updatePlayTime();
	bool updatePeakLevelControl();
	bool updatePianoControl(PianoControl* piano);
	void updateRecordButton(UxContainer* container, UxColor& colour);

	// ----- The instrument chooser and the instrument remapper
	// (TrackerInstrumentChooser.cpp, TrackerChooserActions.cpp). Both are
	// message-box frames held in one member, told apart by the frame's id.
	enum ChooserIDs
	{
		CHOOSER_COPY = 21000,
		CHOOSER_SWAP = 21001,
		CHOOSER_REMAP = 30004,
		CHOOSER_LIST_FROM_INSTRUMENTS = 21101,
		CHOOSER_LIST_TO_INSTRUMENTS = 21102,
		CHOOSER_LIST_FROM_SAMPLES = 21103,
		CHOOSER_LIST_TO_SAMPLES = 21104,
		CHOOSER_TEXT_INSTRUMENT_LINE = 21107,
		CHOOSER_TEXT_SAMPLE_LINE = 21108,
		CHOOSER_BUTTON_CANCEL = 31002,
		// Copy or swap the instrument (the remapper: in the cursor's track).
		CHOOSER_BUTTON_INSTRUMENT = 31003,
		// Copy or swap the sample (the remapper: in the current pattern).
		CHOOSER_BUTTON_SAMPLE = 31004,
		// The same, then both selections advance (the remapper: in the song,
		// in the selected block).
		CHOOSER_BUTTON_INSTRUMENT_NEXT = 31005,
		CHOOSER_BUTTON_SAMPLE_NEXT = 31006,
		CHOOSER_BUTTON_PLAY_FROM = 31008,
		CHOOSER_BUTTON_PLAY_TO = 31009,
		CHOOSER_BUTTON_ADD_FROM = 31012,
		CHOOSER_BUTTON_REMOVE_FROM = 31013,
		CHOOSER_BUTTON_ADD_TO = 31014,
		CHOOSER_BUTTON_REMOVE_TO = 31015
	};
	// Builds the copy or swap chooser (id CHOOSER_COPY or CHOOSER_SWAP) in
	// place of the frame held before, without showing it: the caller makes
	// getInstrumentChooser() the screen's modal control. action1/action2
	// label the instrument and sample buttons, the two lines are the
	// status lines as first shown; instrument and sample select the source
	// lists when not negative. There is one document, so document is not
	// read.
	void initInstrumentChooser(ux_int32 id, const UxString& action1, const UxString& action2,
	                           const UxString& caption, const UxString& instrumentLine, const UxString& sampleLine,
	                           ux_int32 instrument, ux_int32 sample, ux_int32 document);
	// Builds the instrument remapper in place of the frame held before and
	// makes it the screen's modal control.
	void initAdvEdit();
	// Null until a chooser was built.
	UxContainer* getInstrumentChooser() const { return instrumentChooser.get(); }
	// Refills the held chooser's lists, each keeping its selection and
	// scroll state; with update the screen is pushed.
	void updateInstrumentChooser(bool update);
	// The dispatch's part for the chooser's lists: event 32 from 21101 to
	// 21104 of the held frame refills the matching sample list and writes
	// the status lines. True when the event was the chooser's.
	bool handleChooserEvent(UxObject* sender, UxEvent* event);
	// The message-box answer for the frames CHOOSER_COPY, CHOOSER_SWAP and
	// CHOOSER_REMAP (the message-box listener hands these ids here): true
	// when the frame is to be removed from the screen. A remap shows its
	// count in message box 29999, which then holds the modal place.
	bool chooserEventListener(ux_int32 messageBoxId, ux_int32 buttonId);
	// A copy or swap chooser's button: true while the chooser stays open.
	bool swapAndCopyHandler(ux_int32 messageBoxId, ux_int32 buttonId);
	// The 1-based instrument a note key (1-based note) plays: 0 when notes
	// go without an instrument, -1 when the note was used up here (a
	// sample of the chooser's focused sample list previewed on the given
	// controller) or a message box leaves it unplayed.
	int getInstrumentToPlay(int note, PlayerController*& controller);

	// ----- Message boxes and the quit question (TrackerMessageBoxes.cpp).
	// 0 a single "Okay", 1 "Yes" and "No", 2 "Yes", "No" and "Cancel"; any
	// other type has no button.
	enum MessageBoxTypes
	{
		MessageBox_OK = 0,
		MessageBox_YESNO = 1,
		MessageBox_YESNOCANCEL = 2
	};
	// The boxes' buttons: "Okay" and "Yes", "No", "Cancel"; up to the last
	// id the buttons that answer on release, then those that also answer
	// while held.
	static constexpr ux_int32 MESSAGEBOX_BUTTON_YES = 31000;
	static constexpr ux_int32 MESSAGEBOX_BUTTON_NO = 31001;
	static constexpr ux_int32 MESSAGEBOX_BUTTON_CANCEL = 31002;
	static constexpr ux_int32 MESSAGEBOX_LAST_RELEASE_BUTTON = 31011;
	static constexpr ux_int32 MESSAGEBOX_LAST_BUTTON = 31017;
	// The box ids: notices and errors, the quit question.
	static constexpr ux_int32 MESSAGEBOX_NOTICE = 29999;
	static constexpr ux_int32 MESSAGEBOX_QUIT = 30006;
	// The "Exit" button of the main options.
	static constexpr ux_int32 BUTTON_EXIT = 110;

	// Builds a box and makes it the screen's modal control, replacing the
	// box shown before. Lines are separated by '\n'; width -1 is 290,
	// height -1 fits the lines.
	void showMessageBoxSized(ux_int32 id, const UxString& text, ux_int32 type, ux_int32 width, ux_int32 height,
	                         bool repaint = true);
	void showMessageBox(ux_int32 id, const UxString& text, ux_int32 type, bool repaint = true);
	// The quit question; null button texts keep "Yes" and "No".
	void showQuitMessageBox(const char* text, const char* yesText, const char* noText);
	UxMessageBoxContainer* getMessageBoxContainer() const { return messageBoxContainer.get(); }
	// An answer of the box with that id; true when the box is to close.
	bool messageBoxEventListener(ux_int32 messageBoxID, ux_int32 buttonID);
	// A button event of the shown box: hands it to the listener and closes
	// the box when asked; false when the event is no box answer.
	bool handleMessageBoxEvent(ux_int32 buttonID, const UxEvent& event);
	// The message boxes' buttons, the "Exit" button and the full-screen
	// toggle; false for any other event.
	bool handleMessageBoxAndQuitEvent(UxObject* sender, UxEvent* event);
	// The quit question unless a modal control is shown.
	void eventKeyDownBinding_ExitApplication();

	// ----- Applying settings (TrackerSettingsApply.cpp).
	// Every key of newDatabase, or with oldDatabase only the keys it holds
	// with another text; the mixer keys go to the mixer in one call when
	// applyMixer is set. Values no receiver can take are first replaced by
	// their defaults in newDatabase. False when the mixer could not take
	// its settings (system message 0 has been shown).
	bool applySettings(TrackerSettingsDatabase* newDatabase, TrackerSettingsDatabase* oldDatabase, bool applyMixer,
	                   bool restartMixer);
	// The configuration screen's copy of the settings: taken anew from the
	// live settings; or made live again, its keys that differ applied
	// (the mixer's not), and gone.
	void renewSettingsDatabaseCopy();
	void revertToSettingsDatabaseCopy();
	// One key; mixer keys only fill mixerSettings.
	void applySettingByKey(UxDictionaryKey& key, TMixerSettings& mixerSettings, ux_int32 version);
	// The nine mixer keys of a database that holds them all; the driver name
	// points into the database.
	static void getMixerSettingsFromDatabase(TMixerSettings& mixerSettings, TrackerSettingsDatabase& database);
	// Every key with its built-in default, in order (TrackerSettings.cpp).
	static void storeDefaultSettings(TrackerSettingsDatabase& settings);
	// Switches full screen through the settings, as the configuration
	// screen would.
	void toggleFullScreen();
	void setUseInternalDiskBrowser(bool on) { useInternalDiskBrowser = on; }
	// The nested-loop questions; tests put scripted answers in their place.
	TrackerQuestions& getQuestions();
	void setQuestions(std::unique_ptr<TrackerQuestions> replacement);

	// ----- Loading files by type (TrackerLoading.cpp).
	// The channel that loadSampleChannel reads as all channels mixed.
	static constexpr ux_int32 ALL_CHANNELS_MIXED = -1;
	// The archive hint that serves a kind of file.
	static DecompressorBase::Hints fileTypeToHint(FileTypes type);
	// The Open actions: the disk panel on the kind when the internal
	// browser is on, else the open panel.
	void loadType(FileTypes type);
	// True when cancelled or nothing was named; false for a kind without a
	// panel or a refused question.
	bool loadTypeWithDialog(FileTypes type, bool suspendPlayer, bool repaint);
	// True when loaded, cancelled, waiting on the channel question or of a
	// kind that reads nothing.
	bool loadTypeFromFile(FileTypes type, const UxString& path, bool suspendPlayer, bool repaint, bool askUnsaved);
	// What a load of any kind does with a file of no known kind: a dropped
	// file is ignored, the disk panel's pick is reported, a file named on
	// the command line takes the module road, whose failure box says what
	// the open panel would.
	enum UnknownKindActions
	{
		UnknownKindIgnored,
		UnknownKindReported,
		UnknownKindLoadedAsModule
	};
	// A file of any kind, found out from its content; false for a file of no
	// known kind unless it is loaded as a module.
	bool loadGenericFileType(const UxString& path, UnknownKindActions unknownKind = UnknownKindIgnored);
	// Ends the pending load: the failure box, the player resumed, the
	// temporary file removed.
	bool finishLoading();
	void prepareLoadSaveUI();
	void finishLoadSaveUI();
	// The mark of event 21 (its metadata) for a file named on the command
	// line; a dropped file has none.
	static constexpr ux_uint32 OPEN_FILE_NAMED = 1;
	// Event 21 (a dropped or command-line file): ignored while a modal
	// control is shown, else loaded by its kind and consumed. A named file
	// that no reader recognises takes the module road, whose failure box
	// says so; a dropped one is ignored.
	void handleOpenFileEvent(UxEvent& event);
	PendingLoad& getPendingLoad() { return pendingLoad; }
	DialogChannelSelector* getDialogChannelSelector() const;
	// One channel (or all mixed) of a sample file into the selected slot,
	// the sample panel refreshed.
	bool loadSampleChannel(const UxString& path, ux_int32 channel, const UxString& name);
	// The selections of the main screen's instrument and sample lists.
	ux_int32 getSelectedInstrumentIndex() const;
	ux_int32 getSelectedSampleIndex() const;

	// ----- Saving files by type (TrackerSaving.cpp).
	void save();
	void saveAs();
	void saveType(FileTypes type);
	bool saveTypeWithDialog(FileTypes type, EventListenerInterface* listener);
	// False when the Protracker warning is shown instead.
	bool prepareSavingWithDialog(FileTypes type);
	void buildMODSaveErrorWarning(ux_int32 code);
	// The warning's Yes and No; Yes reports the save's success.
	bool handleSaveProceed();
	void handleSaveCancel();
	bool saveCurrentModuleAsSelectedType();
	// The disk panel's sample format; none before the panel is built.
	FileTypes getCurrentSelectedSampleSaveType() const;
	// The held save: the disk panel puts its own panel in the slot.
	UxSavePanel* getPendingSavePanel() const { return pendingSavePanel.get(); }
	void setPendingSavePanel(UxSavePanel* panel);
	FileTypes getPendingSaveType() const { return pendingSaveType; }
	EventListenerInterface* getPendingSaveListener() const { return pendingSaveListener; }
	// The disk panel waits as listener behind the Protracker warning.
	void setPendingSaveListener(EventListenerInterface* listener) { pendingSaveListener = listener; }
	// The dialog the Tracker holds (channel question, Protracker warning or
	// zap question).
	UxDialogBase* getTrackerDialog() const { return trackerDialog.get(); }
	// The warning text of a Protracker problem code 1 to 5; null otherwise.
	static const char* modSaveWarningText(ux_int32 code);

	// ----- Keys: the two binding tables (TrackerKeyBindings.cpp), their
	// actions (TrackerKeyActions.cpp) and the shortcut processing with the
	// edit modes' key sides and the list stepping (TrackerShortcuts.cpp).
	void initKeyBindings();
	// Runs the first entry of the table matching the key under the
	// modifiers held now; false when none matched.
	bool executeBinding(const KeyBindings* table, ux_uint16 key);
	// The key the last lookup was for: the tools know which key opened them.
	ux_uint16 getLastBindingKey() const { return lastBindingKey; }
	ToolInvokeHelper* getToolInvokeHelper() const { return toolInvokeHelper.get(); }
	void setOctave(ux_uint32 octave);
	// Every key-down and key-up before any control sees it.
	void processShortcuts(UxEvent* event);
	bool processMessageBoxShortcuts(UxEvent* event);
	void processShortcutsQuibbTracker(UxEvent* event);
	void processShortcutsFastTracker(UxEvent* event);
	void selectNextOrder(bool wrap);
	void selectPreviousOrder(bool wrap);
	void selectNextInstrument();
	void selectPreviousInstrument();
	// index 1-based: the document's, the pattern editor's and the panels'
	// current instrument.
	void selectInstrument(ux_int32 index);

	void eventKeyDownBinding_OpenTab();
	void eventKeyDownBinding_CloseTab();
	void eventKeyDownBinding_SwitchToPreviousTab();
	void eventKeyDownBinding_SwitchToNextTab();
	void eventKeyDownBinding_SelectOctave1();
	void eventKeyDownBinding_SelectOctave2();
	void eventKeyDownBinding_SelectOctave3();
	void eventKeyDownBinding_SelectOctave4();
	void eventKeyDownBinding_SelectOctave5();
	void eventKeyDownBinding_SelectOctave6();
	void eventKeyDownBinding_SelectOctave7();
	void eventKeyDownBinding_SelectOctave8();
	void eventKeyDownBinding_PlaySong();
	void eventKeyDownBinding_PlayPattern();
	void eventKeyDownBinding_PlayPosition();
	void eventKeyDownBinding_PlayPatternFromFIRSTQUARTER();
	void eventKeyDownBinding_PlayPatternFromSECONDQUARTER();
	void eventKeyDownBinding_PlayPatternFromTHIRDQUARTER();
	void eventKeyDownBinding_PlayRow();
	void eventKeyDownBinding_PlayTrace();
	void eventKeyDownBinding_Stop();
	void eventKeyDownBinding_Edit();
	void eventKeyDownBinding_UnmuteAll();
	void eventKeyDownBinding_Open();
	void eventKeyDownBinding_Save();
	void eventKeyDownBinding_SaveAs();
	void eventKeyDownBinding_InvokeMainScreen();
	void eventKeyDownBinding_InvokeSectionInstruments();
	void eventKeyDownBinding_InvokeSectionSamples();
	void eventKeyDownBinding_InvokeSectionSettings();
	void eventKeyDownBinding_InvokeSectionAdvancedEdit();
	void eventKeyDownBinding_InvokeSectionDiskMenu();
	void eventKeyDownBinding_InvokeSectionTranspose();
	void eventKeyDownBinding_InvokeSectionHDRecorder();
	void eventKeyDownBinding_InvokeSectionQuickOptions();
	void eventKeyDownBinding_InvokeSectionOptimize();
	void eventKeyDownBinding_InvokeSectionAbout();
	void eventKeyDownBinding_ToggleScopes();
	void eventKeyDownBinding_ToggleFollowSong();
	void eventKeyDownBinding_ToggleProspectiveMode();
	void eventKeyDownBinding_ToggleCursorWrapAround();
	void eventKeyDownBinding_ToggleLiveSwitch();
	void eventKeyDownBinding_TransposeAllInsTrackDown();
	void eventKeyDownBinding_TransposeAllInsTrackUp();
	void eventKeyDownBinding_TransposeAllInsPatternDown();
	void eventKeyDownBinding_TransposeAllInsPatternUp();
	void eventKeyDownBinding_TransposeAllInsBlockDown();
	void eventKeyDownBinding_TransposeAllInsBlockUp();
	void eventKeyDownBinding_TransposeCurInsTrackDown();
	void eventKeyDownBinding_TransposeCurInsTrackUp();
	void eventKeyDownBinding_TransposeCurInsPatternDown();
	void eventKeyDownBinding_TransposeCurInsPatternUp();
	void eventKeyDownBinding_TransposeCurInsBlockDown();
	void eventKeyDownBinding_TransposeCurInsBlockUp();
	void eventKeyDownBinding_InvokePatternToolVolumeScalePattern();
	void eventKeyDownBinding_InvokePatternToolVolumeScaleTrack();
	void eventKeyDownBinding_InvokePatternToolVolumeScaleSelection();
	void eventKeyDownBinding_InvokeQuickChooseInstrument();
	// Editing on or off in the Fasttracker II layout, with the Edit
	// buttons' look.
	void eventKeyDownBinding_ToggleFT2Edit();
	void eventKeyDownBinding_NextPattern();
	void eventKeyDownBinding_PreviousPattern();

private:
	// ----- Helpers of the song displays: controls by id inside their
	// container (null before the screen is built).
	UxContainer* getContainer(ux_int32 id) const;
	UxControl* getControlIn(ux_int32 containerId, ux_int32 id) const;
	void showValue(ux_int32 containerId, ux_int32 id, ux_int32 value, bool hex, ux_uint32 digits);
	void repaintContainer(ux_int32 id, bool repaint, bool onlyWhenVisible = false);
	template<class Fill>
	void refillList(UxListBox* listBox, bool repaint, Fill fill);
	// The index is one of the song's instruments (0-based).
	static bool isSongInstrument(const ModuleEditor& document, ux_int32 index);
	// The pattern view's flags, set only once the view exists.
	template<class Change>
	void changePatternView(bool repaint, Change change);

	std::unique_ptr<ux_uint8[]> muteChannels;
	std::unique_ptr<TabManager> tabManager;
	PlayerController* playerController;
	std::unique_ptr<PlayerMaster> playerMaster;
	ModuleEditor* moduleEditor;
	std::unique_ptr<TrackerPlayServices> playServices;
	std::unique_ptr<PlayerLogic> playerLogic;
	std::unique_ptr<RecorderLogic> recorderLogic;
	PatternEditorControl* patternEditorControl;
	PeakLevelControl* peakLevelControl;
	ScopesControl* scopesControl;
	UxStaticText* songLengthText;
	std::unique_ptr<SectionSwitcher> sectionSwitcher;
	std::vector<std::unique_ptr<SectionAbstract>> sections;
	SectionTranspose* sectionTranspose;
	SectionAdvancedEdit* sectionAdvancedEdit;
	SectionDiskMenu* sectionDiskMenu;
	SectionHDRecorder* sectionHDRecorder;
	SectionSettings* sectionSettings;
	SectionInstruments* sectionInstruments;
	SectionSamples* sectionSamples;
	SectionQuickOptions* sectionQuickOptions;
	SectionOptimize* sectionOptimize;
	SectionAbout* sectionAbout;
	UxScreen* trackerScreen;
	std::unique_ptr<TrackerSettingsDatabase> settingsDatabase;
	std::unique_ptr<TrackerSettingsDatabase> settingsDatabaseCopy;
	KeyBindings* currentKeyBindings;
	std::unique_ptr<KeyBindings> keyBindingsOwnMode;
	std::unique_ptr<KeyBindings> keyBindingsFT2Mode;
	UxListBox* listBoxOrderList;
	UxListBox* listBoxInstruments;
	UxListBox* listBoxSamples;
	UxContainer* inputControl;
	UxContainer* inputControlDefault;
	UxContainer* inputControlExtended;
	std::unique_ptr<TrackerInputControlHost> inputControlHost;
	std::unique_ptr<InputControlListener> inputControlListener;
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
	// The configuration file read over the settings, from the first reader
	// until start-up takes it as the settings: read once, so that a damaged
	// file is reported and set aside once.
	std::unique_ptr<TrackerSettingsDatabase> configuredSettings;

	// Parts of the main screen's construction (TrackerScreen.cpp,
	// TrackerListContainers.cpp).
	void initTitleArea(ux_int32 y);
	void initScopes(ux_int32 y);
	void initBottomBar();
	void initListButtons(ux_int32 x, ux_int32 y, ux_int32 width);
	void initJamPage(ux_int32 y);
	void initInstrumentLists(ux_int32 x, ux_int32 y, ux_int32 sharedWidth);
	UxListBox* newItemList(ux_int32 id, const UxPoint& location, const UxSize& size, ux_int32 firstNumber);
	// The listener of the jam piano and the jam page's editing keys.
	EventListenerInterface* jamPianoListener() const;

	// Creates the ten sections in list order (TrackerSections.cpp).
	void createSections();
	// Adds a section to the list and returns it, for its member.
	template<class Section>
	Section* addSection(Section* section)
	{
		sections.emplace_back(section);
		return section;
	}

	bool isDocumentRegistered() const;
	void resetLastShownValues();
	// Song following's parts (TrackerFollowSong.cpp).
	void showRecordLook();
	bool updateShownPianos();
	bool updateSampleMarks();
	bool updateEnvelopeMarks();
	bool followSongOrder(ux_int32 order, bool fast);
	bool followRow(ux_int32 order, ux_int32 row, bool fast);
	bool showPlayMark(ux_int32 order, ux_int32 row, bool fast);
	bool showPosition(ux_int32 order, ux_int32 row, bool fast);
	bool isDraggingPatternScrollbar() const;
	PianoControl* shownKeyboardPiano() const;
	// Buttons of the main screen (events 28 and 30) by their id
	// (TrackerCommands.cpp); the groups of the command table.
	void handleCommand(ux_int32 id, bool repeat);
	bool runOrderCommand(ux_int32 id);
	bool runTempoCommand(ux_int32 id);
	bool runPatternCommand(ux_int32 id);
	bool runListCommand(ux_int32 id);
	bool runPlayCommand(ux_int32 id);
	bool runTitleCommand(ux_int32 id);
	bool runPanelCommand(ux_int32 id);
	void openRecorderFromLists();
	void changeSpeed(int bpmDelta, int ticksDelta);
	void afterInstrumentRemoved(ux_int32 selectedBefore);
	// Selections (event 32), values (event 33) and the pattern view's
	// notices (event 34) of the main screen's controls (TrackerEvents.cpp).
	void handleSelection(ux_int32 id, ux_int32 index);
	void selectOrderFromList(ux_int32 index);
	void selectSampleFromList(ux_int32 index);
	void handleValueEdited(ux_int32 id, const UxEvent& event);
	void applyMuteFlags(const ux_uint8* flags, ux_uint32 size, bool fromScopes);
	void applyRecordFlags(const ux_uint8* flags, ux_uint32 size);
	void repaintScopesWhenChanged();
	// 1 when the notice was handled: the view keeps the row set here.
	int handlePatternViewNotice(ux_int32 code);
	// The row the cursor lands on for notices 1 to 5, the order changed on
	// the way with updates paused; -1 leaves the notice to the view.
	ux_int32 rowAfterNotice(ux_int32 code);
	ux_int32 rowAfterVerticalMove(bool up, ux_int32 row, ux_int32 rows);
	// Selects the next or previous order with screen updates paused.
	void stepOrderPaused(bool next, bool wrap);
	const TrackerSettingsDatabase& readConfiguration();
	// Null without a configuration file or when neither holds the key.
	const UxDictionaryKey* configuredKey(const char* key);
	ux_int32 configuredValue(const char* key, ux_int32 builtIn);

	// The message box shown last (TrackerMessageBoxes.cpp); owned, deleted
	// by the next box or the Tracker.
	std::unique_ptr<UxMessageBoxContainer> messageBoxContainer;
	std::unique_ptr<UxMessageBoxContainer> replacedMessageBox;
	// The driver name of the mixer settings being gathered.
	std::string mixerDriverName;
	std::unique_ptr<TrackerQuestions> questions;
	void deleteMessageBox();

	// Start-up and shut-down (TrackerStartUp.cpp). The configuration file
	// existed, and the store refused it as damaged (kept aside when the
	// settings are written over it).
	bool configurationFound = false;
	bool configurationDamaged = false;
	void paintSplash(int intensity);
	SplashFader splashFader();
	void showSplash();
	void hideSplash();
	void takeConfiguration();
	void dropUnconfirmedSettings();
	void writeSettingsAtEnd();
	void storeLiveSettings();
	void storePlayerSettings(TrackerSettingsDatabase& settings);
	void storePanelSettings(TrackerSettingsDatabase& settings);
	void storeLookSettings(TrackerSettingsDatabase& settings);

	// After a load (TrackerAfterLoad.cpp).
	bool followsSongNow() const;
	void startAtTheSongsBeginning();
	void placeCursorAfterLoad(bool wasPlaying, bool wasPlayingPattern);
	void choosePlayModeOfSaveType();
	void addMessageBoxButtons(ux_int32 type, const UxPoint& box, const UxSize& size);
	// ----- Keys (TrackerKeyBindings.cpp, TrackerKeyActions.cpp,
	// TrackerShortcuts.cpp).
	ux_uint16 lastBindingKey = 0;
	std::unique_ptr<ToolInvokeHelper> toolInvokeHelper;
	bool isModal() const;
	void playPatternFromQuarter(ux_int32 quarter);
	// Transposes notes 1-96 by amount in the view's track, pattern or
	// block: every instrument, or the one the instrument list selects.
	typedef qb_sint32 (PatternEditorControl::*TransposeWhere)(const PatternEditorTools::TransposeParameters&);
	void transpose(bool currentInstrumentOnly, TransposeWhere where, ux_int32 amount);
	void showUpperPanel(SectionAbstract* section, bool hideInput);
	void toggleBottomPanel(ux_int32 which);
	void deliverToPatternView(UxEvent* event);
	// The note the pattern view's layout gives the key's scan code.
	ux_int32 noteOfKey(const UxEvent& event) const;
	static void sendKeyDown(UxControl* control, ux_uint16 virtualKey);
	// Plain Return while the disk panel's file list has the keyboard opens
	// its selected entry; true when it took the event.
	bool processFileListReturn(UxEvent* event);
	// The Fasttracker II layout's keys: to the pattern view, the lists or
	// the fallback; the scan-code keys return true when they took the event.
	void processFastTrackerKeyUp(UxEvent* event, bool modal);
	bool processFastTrackerScanCode(UxEvent* event, bool modal);
	void processFastTrackerKeyDown(UxEvent* event, bool modal);
	void fastTrackerFallback(UxEvent* event);
	void fastTrackerCursorKey(UxEvent* event, ux_uint32 modifiers);

	// Loading and saving by type (TrackerLoading.cpp, TrackerSaving.cpp).
	PendingLoad pendingLoad;
	// The one dialog and its responder the Tracker holds at a time.
	std::unique_ptr<UxDialogBase> trackerDialog;
	std::unique_ptr<DialogResponder> trackerDialogResponder;
	std::unique_ptr<UxSavePanel> pendingSavePanel;
	FileTypes pendingSaveType = FileTypeNone;
	EventListenerInterface* pendingSaveListener = nullptr;
	// The file the song was read from or last written to: Save replaces it
	// unasked, any other file only after the overwrite question.
	UxString documentOwnPath;
	bool prepareLoading(FileTypes type, const UxString& path, bool suspendPlayer, bool repaint, bool askUnsaved);
	bool unpackForLoading();
	void readByType();
	bool readSample();
	void askSampleChannel(ux_int32 channels);
	void replaceTrackerDialog(UxDialogBase* dialog, DialogResponder* responder);
	// The zap question with its handler in the Tracker's dialog slot
	// (TrackerZapQuestion.cpp).
	void openZapDialog();
	bool writeByType(FileTypes type, const UxString& path);
	// False when the song does not fit the Protracker format: its warning
	// is shown, and the save waits for the answer.
	bool passesProtrackerCheck();
	// Leaves nothing behind of a load still waiting on its question.
	void dropPendingLoad();
	// ----- The instrument chooser and remapper's own state and steps.
	std::unique_ptr<UxContainer> instrumentChooser;
	UxListBox* addChooserList(ux_int32 id, const UxPoint& location, const UxSize& size, ux_int32 firstNumber);
	void addChooserInstrumentList(ux_int32 id, const UxPoint& location, const UxSize& size);
	void addChooserSampleList(ux_int32 id, const UxPoint& location, const UxSize& size, ux_int32 instrumentListID);
	void addChooserLabel(const UxPoint& location, const char* text);
	UxButton* addChooserButton(ux_int32 id, const UxPoint& location, const UxSize& size, const UxString& text);
	// A horizontal line in the frame's colour.
	void addChooserSeparator(const UxPoint& location, ux_int32 length);
	// A status line followed by its two action buttons.
	void addChooserStatusLine(ux_int32 id, ux_int32 x, ux_int32 y, const UxString& line, ux_int32 buttonID,
	                          const UxString& action, ux_int32 nextButtonID, const UxString& actionNext);
	// Null, and -1 for the selection, when the held frame has no such list.
	UxListBox* chooserList(ux_int32 id) const;
	ux_int32 chooserSelection(ux_int32 listID) const;
	// Clears and refills a list: with instruments when instrumentListID is
	// negative, else with the samples of that list's instrument.
	void refillChooserList(ux_int32 listID, ux_int32 instrumentListID, bool keepState);
	void selectNextChooserEntry(ux_int32 listID);
	void writeChooserLine(ux_int32 textID, const char* format, ux_int32 from, ux_int32 to);
	void writeChooserInstrumentLine();
	void writeChooserSampleLine();
	void transferInstrument(bool copy);
	void transferSample(bool copy);
	void playChooserSample(ux_int32 instrumentListID, ux_int32 sampleListID, ux_int32 note,
	                       PlayerController& controller);
	// target: the chooser's "to" instrument of the action.
	void refreshAfterChooserAction(ux_int32 target);
	// False: the count's message box holds the modal place.
	bool remapInstruments(ux_int32 buttonId);
	// Buttons 31003 to 31006: the cells changed in the track, the
	// pattern, the song or the block.
	int remapCells(ux_int32 buttonId, int from, int to);
	void reportRemapCount(int count);
	ux_int32 instrumentFromMainScreen() const;
	// The main screen's answer to getInstrumentToPlay.
	int mainScreenInstrumentToPlay() const;
	// The note the sample panel previews at (0-based).
	ux_int32 samplePreviewNote() const;
};

// A left click at the control's centre, dispatched straight to it.
void simulateMouseClickEvent(UxControl* control);

#endif
