// The disk operations panel: loads and saves every kind of file. The
// normal view is a grid of load and save buttons per kind that run the
// Tracker's own panels; the classic view is a file browser with
// navigation, a name field, the kinds, sorting, an extension filter and
// five stored directories per kind, which loads, saves and deletes in the
// panel itself. While shown, the widened instrument and sample lists fill
// the screen above it.
#ifndef TRACKER_SECTIONDISKMENU_H
#define TRACKER_SECTIONDISKMENU_H

#include "app/files/FileTypes.h"
#include "app/sections/SectionUpperLeft.h"
#include "base/UxString.h"

#include <memory>
#include <vector>

class UxButton;
class UxContainer;
class UxListBox;
class UxListBoxFileBrowser;
class UxRadioGroup;

class SectionDiskMenu : public SectionUpperLeft
{
public:
	static constexpr ux_int32 CONTAINER_ID = 3041;
	// Normal view, full height and width, ascending, filter on, by name.
	static constexpr ux_uint32 DEFAULT_CONFIG = 30;

	enum ClassicViewStates
	{
		ClassicViewAll = 0,
		ClassicViewModules = 1,
		ClassicViewInstruments = 2,
		ClassicViewSamples = 3,
		ClassicViewPatterns = 4,
		ClassicViewTracks = 5
	};
	static constexpr ux_int32 NUM_KINDS = 6;
	// The song radio's choices; a WAV is rendered by the recorder.
	enum SongChoices
	{
		SongChoiceXM = 0,
		SongChoiceMOD = 1,
		SongChoiceWAV = 2
	};

	// The panel's controls and its two questions.
	enum ControlIDs
	{
		BUTTON_FLIP = 7000,
		BUTTON_EXIT = 7001,
		STATICTEXT_NORMAL_TITLE = 7002,
		// "Load" and "Save As" of song, pattern, track, instrument and
		// sample in turn.
		BUTTON_LOAD_SONG = 7003,
		BUTTON_SAVE_SONG = 7004,
		BUTTON_LOAD_PATTERN = 7005,
		BUTTON_SAVE_PATTERN = 7006,
		BUTTON_LOAD_TRACK = 7007,
		BUTTON_SAVE_TRACK = 7008,
		BUTTON_LOAD_INSTRUMENT = 7009,
		BUTTON_SAVE_INSTRUMENT = 7010,
		BUTTON_LOAD_SAMPLE = 7011,
		BUTTON_SAVE_SAMPLE = 7012,
		RADIOGROUP_SONG = 7013,
		RADIOGROUP_PATTERN = 7014,
		RADIOGROUP_TRACK = 7015,
		RADIOGROUP_INSTRUMENT = 7016,
		RADIOGROUP_SAMPLE = 7017,
		STATICTEXT_CLASSIC_TITLE = 7018,
		// "Type", then the kinds 1 to 5.
		BUTTON_KIND_FIRST = 7019,
		BUTTON_SAVE = 7025,
		LISTBOX_FILENAME = 7026,
		LISTBOX_BROWSER = 7027,
		BUTTON_PREVIOUS = 7028,
		BUTTON_NEXT = 7029,
		BUTTON_PARENT = 7030,
		BUTTON_ROOT = 7031,
		BUTTON_HOME = 7032,
		BUTTON_RELOAD = 7033,
		BUTTON_LOAD = 7034,
		BUTTON_DELETE = 7035,
		BUTTON_MAKE_DIRECTORY = 7036,
		STATICTEXT_FILTER = 7037,
		CHECKBOX_FILTER = 7038,
		STATICTEXT_SORT = 7039,
		BUTTON_SORT_KEY = 7040,
		BUTTON_SORT_DIRECTION = 7041,
		BUTTON_HEIGHT = 7042,
		BUTTON_WIDTH = 7043,
		BUTTON_DIRECTORY_FIRST = 7044,
		BUTTON_STORE = 7049,
		MESSAGEBOX_OVERWRITE = 7051,
		MESSAGEBOX_DELETE = 7052
	};
	static constexpr ux_int32 NUM_DIRECTORIES = 5;

	explicit SectionDiskMenu(Tracker& tracker);
	~SectionDiskMenu() override;

	int handleEvent(UxObject* sender, UxEvent* event) override;
	void init(ux_int32 x, ux_int32 y) override;
	using SectionUpperLeft::init;
	void show(bool shown) override;
	// The panel refreshes itself when shown.
	void update(bool) override {}
	// The name proposed for an instrument or a sample follows the
	// selection, so that Save writes what the name says.
	void notifyInstrumentSelect(ux_int32 instrument) override;
	void notifySampleSelect(ux_int32 slot) override;

	// The packed browser state: bit 0 classic view, 1 full height, 2 full
	// width, 3 ascending, 4 type filter, bits 24-31 the sort key (0 name,
	// 1 size, 2 extension). The unused bits read back 0, a sort key above
	// 2 as 0. Applying it needs the built panel.
	ux_uint32 getConfigUInt32() const;
	void setConfigUInt32(ux_uint32 word);
	static ux_uint32 getDefaultConfigUInt32() { return DEFAULT_CONFIG; }

	// The browser's directory, ending in the separator.
	UxString getCurrentPath() const;
	UxString getCurrentPathASCII() const { return getCurrentPath(); }
	// Whether the browser could go there; it stays where it was if not.
	bool setCurrentPath(const UxString& path, bool repaint);

	void setFileBrowserShowFocus(bool show);
	bool getFileBrowserShowFocus() const { return fileBrowserShowFocus; }
	void setCycleFilenames(bool cycle);
	bool getCycleFilenames() const { return cycleFilenames; }
	bool isFileBrowserVisible() const;
	bool fileBrowserHasFocus() const;
	// The name field has the edit cursor while the panel has the focus.
	bool isActiveEditing() const;
	// The panel is shown with the instrument lists widened beside it, so
	// that re-fitting the editor area re-fits those lists.
	bool isShowingListsBeside() const { return shown; }
	// The widened lists end at the top of the keyboard in use.
	void resizeInstrumentContainer();

	// The classic view's kind and its radio choice for a load or save type
	// (1 to 11); the next showing opens the classic view on it.
	void selectSaveType(FileTypes type);
	// While set, showing the panel takes the song's save type and name into
	// the song radio and the name field.
	void setUseDocumentSaveType(bool use) { useDocumentSaveType = use; }
	bool getUseDocumentSaveType() const { return useDocumentSaveType; }
	// The sample radio's format: WAV or IFF; none before the panel is built.
	FileTypes getCurrentSelectedSampleSaveType() const;

	ClassicViewStates getKind() const { return kind; }
	bool isClassicViewShown() const { return classicViewShown; }
	const UxString& getFileName() const { return fileName; }
	UxListBoxFileBrowser* getFileBrowser() const { return fileBrowser; }

	// The file list's entry chosen (a double click, Return): a directory
	// is entered, a file loaded as the kind says.
	void handleLoadOrStep();

	// The two questions' answers (DialogResponderDisk): Yes to overwriting
	// saves, Yes to deleting deletes the path asked about.
	void saveCurrent();
	void deleteCurrent();
	// The panel's own question is still the modal layer.
	bool isOwnQuestionShown() const;

private:
	class ColorQueryListener;

	bool shown;
	std::vector<UxControl*> normalViewControls;
	std::vector<UxControl*> classicViewControls;
	ClassicViewStates kind;
	bool classicViewShown;
	bool kindPreselected;
	bool useDocumentSaveType;
	bool sortAscending;
	bool storeMode;
	UxControl* focusBeforeShowing;
	UxListBoxFileBrowser* fileBrowser;
	UxListBox* fileNameField;
	UxRadioGroup* currentRadio;
	UxPoint radioHomes[NUM_KINDS - 1];
	UxString fileName;
	UxString savedDirectory;
	ux_int32 inputMove;
	UxSize browserFullSize;
	std::unique_ptr<ColorQueryListener> colorListener;
	bool fileBrowserShowFocus;
	bool cycleFilenames;
	// Taken when the delete question opens: Yes deletes what was asked
	// about, whatever the list shows by then.
	UxString pathToDelete;

	// Building (SectionDiskMenu.cpp).
	UxContainer* panel() const;
	UxControl* controlOf(ux_int32 id) const;
	UxButton* buttonOf(ux_int32 id) const;
	UxRadioGroup* radioOf(ux_int32 id) const;
	void initNormalView(UxContainer& container, const UxPoint& origin);
	void initClassicView(UxContainer& container, const UxPoint& origin);
	void initNavigation(UxContainer& container, const UxPoint& origin);
	void initBrowser(UxContainer& container, const UxPoint& origin);
	void moveKeyboards(ux_int32 move);
	void showing();
	void hiding();
	void flip();
	void showNormalView(bool visible);
	void showClassicView(bool visible);
	bool handleCommand(ux_int32 id);

	// The classic view's browser (SectionDiskMenuBrowser.cpp).
	void updateClassicView(bool repaint);
	void switchState(ClassicViewStates newKind);
	void updateButtonStates(bool repaint);
	void setButtonText(ux_int32 id, const UxString& text, bool repaint);
	bool isBrowserFullHeight() const;
	bool isBrowserFullWidth() const;
	void resizeBrowserVertically();
	void resizeBrowserHorizontally();
	void fitDirButtons();
	void nextSortKey();
	void reverseSort();
	void updateFilter(bool repaint);
	void reload(bool repaint);
	bool navigate(ux_int32 id);
	// After a move: a refused one is shown and the list re-read; a
	// directory that lists nothing because it cannot be read is shown.
	void afterMove(bool moved);
	void reportUnreadable();
	void repaintBrowser();
	void pressDirectoryButton(ux_int32 index);
	void toggleStoreMode();
	UxString directoryKey(ux_int32 index) const;
	void showNotice(const char* text);

	// Files (SectionDiskMenuFiles.cpp).
	bool handleFileCommand(ux_int32 id);
	void updateFilenameEditField(ClassicViewStates forKind);
	void updateFilenameEditField(const UxString& text);
	void updateFilenameEditFieldExtension();
	void updateFilenameEditFieldFromBrowser();
	void loadSelected();
	void prepareSave();
	void showDeleteMessageBox();
	FileTypes saveTypeOfKind() const;
	UxString fullPathOf(const UxString& name) const;
	void selectRadio(UxRadioGroup* radio);
};

#endif
