// The panel's construction, its showing and hiding, the two views and the
// packed settings word; the events go to the browser's and the files'
// handlers.
#include "app/sections/SectionDiskMenu.h"

#include "app/sections/DialogResponderDisk.h"
#include "app/screen/MainScreenBuilder.h"
#include "app/screen/Tracker.h"
#include "app/settings/GlobalColorConfig.h"
#include "app/settings/TrackerConfig.h"
#include "editing/ModuleEditor.h"
#include "quibbplay/core/BasicTypes.h"
#include "ui/UxButton.h"
#include "ui/UxCheckBox.h"
#include "ui/UxContainer.h"
#include "ui/UxDialogBase.h"
#include "ui/UxFont.h"
#include "ui/UxListBoxFileBrowser.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxPathEntry.h"
#include "ui/UxRadioGroup.h"
#include "ui/UxScreen.h"
#include "ui/UxSeperator.h"
#include "ui/UxStaticText.h"
#include "base/UxEvent.h"

namespace
{
	// The bottom area the panel replaces is 80 px high: the keyboards sit
	// this much higher while it is shown.
	constexpr ux_int32 BOTTOM_AREA_HEIGHT = 80;
	// The panel's own height is taken from the bottom area's 80 px; show passes this positive and
	// hide passes it negative.
	constexpr ux_int32 KEYBOARD_MOVE = BOTTOM_AREA_HEIGHT - SectionUpperLeft::PANEL_HEIGHT;

	// Bits 0 to 4 of the settings word are flags, and the browser's sort key sits in bits 24 and
	// up.
	constexpr ux_uint32 CONFIG_CLASSIC_VIEW = 1u << 0;
	constexpr ux_uint32 CONFIG_FULL_HEIGHT = 1u << 1;
	constexpr ux_uint32 CONFIG_FULL_WIDTH = 1u << 2;
	constexpr ux_uint32 CONFIG_ASCENDING = 1u << 3;
	constexpr ux_uint32 CONFIG_FILTER = 1u << 4;
	constexpr int CONFIG_SORT_KEY_SHIFT = 24;
	// setConfigUInt32 turns any stored sort key above this into 0.
	constexpr ux_uint32 LAST_SORT_KEY = UxListBoxFileBrowser::SortByExtension;

	// The normal view's columns: a label, "Load", "Save As" and a radio
	// group of extensions each.
	constexpr ux_int32 COLUMN_WIDTH = 64;
	// Column c starts at 2 + 64c and its buttons end at 60 + 64c, 2 px before the separator at 62
	// + 64c.
	constexpr ux_int32 COLUMN_BUTTON_WIDTH = 58;
	constexpr ux_int32 RADIO_SPACING = 5;
	struct Column
	{
		const char* label;
		ux_int32 radioID;
		ux_int32 radioHeight;
		// Slots not given in COLUMNS are null and are skipped when the radio items are added.
		const char* extensions[3];
	};
	// Order matters: column c gets button IDs BUTTON_LOAD_SONG + 2c for "Load" and + 2c + 1 for
	// "Save As".
	const Column COLUMNS[] = {
		{ "Song:", SectionDiskMenu::RADIOGROUP_SONG, 42, { ".xm", ".mod", ".wav" } },
		{ "Patt:", SectionDiskMenu::RADIOGROUP_PATTERN, 30, { ".xp" } },
		{ "Track:", SectionDiskMenu::RADIOGROUP_TRACK, 30, { ".xt" } },
		{ "Instr:", SectionDiskMenu::RADIOGROUP_INSTRUMENT, 30, { ".xi" } },
		{ "Sample:", SectionDiskMenu::RADIOGROUP_SAMPLE, 28, { ".wav", ".iff" } },
	};
	constexpr ux_int32 NUM_COLUMNS = sizeof(COLUMNS) / sizeof(COLUMNS[0]);

	// initClassicView reads one text per kind button, so NUM_KINDS must not exceed these six
	// entries.
	const char* const KIND_TEXTS[] = { "Type", "Module", "Instr.", "Sample", "Patt.", "Track" };
	constexpr ux_int32 KIND_BUTTON_HEIGHT = 14;

	// Button IDs are BUTTON_PREVIOUS plus the index, so this order must follow the ID order.
	const char* const NAVIGATION_TEXTS[] = { "<-", "->", "Up", "Root", "Home", "Reload", "Load", "Del", "MkDir" };
	constexpr ux_int32 NAVIGATION_LEFT = 63;
	constexpr ux_int32 NAVIGATION_HEIGHT = 10;
	constexpr ux_int32 NAVIGATION_TEXT_MARGIN = 3;
	constexpr ux_int32 NAVIGATION_GAP = 1;
	constexpr ux_int32 GAP_AFTER_RELOAD = 3;

	const UxPoint BROWSER_PLACE(61, 14);
	const UxSize BROWSER_SIZE(255, 84);
	constexpr ux_int32 DIRECTORY_BUTTON_X = 288;
	// All directory buttons and "Store" share this column and start on the top row; init then
	// calls fitDirButtons.
	constexpr ux_int32 DIRECTORY_BUTTON_WIDTH = 27;

	// The kind and radio choice a load or save type preselects.
	struct Preselection
	{
		FileTypes type;
		SectionDiskMenu::ClassicViewStates kind;
		ux_int32 radio;
		ux_int32 choice;
	};
	// selectSaveType uses the first row whose type matches; both the all-modules type and XM
	// choose the XM choice.
	const Preselection PRESELECTIONS[] = {
		{ FileTypeSongAllModules, SectionDiskMenu::ClassicViewModules, SectionDiskMenu::RADIOGROUP_SONG, SectionDiskMenu::SongChoiceXM },
		{ FileTypeSongXM, SectionDiskMenu::ClassicViewModules, SectionDiskMenu::RADIOGROUP_SONG, SectionDiskMenu::SongChoiceXM },
		{ FileTypeSongMOD, SectionDiskMenu::ClassicViewModules, SectionDiskMenu::RADIOGROUP_SONG, SectionDiskMenu::SongChoiceMOD },
		{ FileTypeSongWAV, SectionDiskMenu::ClassicViewModules, SectionDiskMenu::RADIOGROUP_SONG, SectionDiskMenu::SongChoiceWAV },
		{ FileTypePatternXP, SectionDiskMenu::ClassicViewPatterns, SectionDiskMenu::RADIOGROUP_PATTERN, 0 },
		{ FileTypeTrackXT, SectionDiskMenu::ClassicViewTracks, SectionDiskMenu::RADIOGROUP_TRACK, 0 },
		{ FileTypeInstrumentAll, SectionDiskMenu::ClassicViewInstruments, SectionDiskMenu::RADIOGROUP_INSTRUMENT, 0 },
		{ FileTypeInstrumentXI, SectionDiskMenu::ClassicViewInstruments, SectionDiskMenu::RADIOGROUP_INSTRUMENT, 0 },
		{ FileTypeSampleAll, SectionDiskMenu::ClassicViewSamples, SectionDiskMenu::RADIOGROUP_SAMPLE, 0 },
		{ FileTypeSampleWAV, SectionDiskMenu::ClassicViewSamples, SectionDiskMenu::RADIOGROUP_SAMPLE, 0 },
		{ FileTypeSampleIFF, SectionDiskMenu::ClassicViewSamples, SectionDiskMenu::RADIOGROUP_SAMPLE, 1 },
	};

	UxPoint at(const UxPoint& origin, ux_int32 x, ux_int32 y)
	{
		return UxPoint(origin.x + x, origin.y + y);
	}
}

// Files stand out from directories.
class SectionDiskMenu::ColorQueryListener : public UxListBox::ColorQueryListener
{
public:
	UxColor getColor(ux_uint32 index, UxListBox& listBox) override
	{
		// The entry can be null; a null entry or a directory gets the foreground text colour, and
		// only files get the highlight.
		const UxPathEntry* entry = static_cast<UxListBoxFileBrowser&>(listBox).getPathEntry((ux_int32)index);
		const GlobalColorConfig& colors = *GlobalColorConfig::getInstance();
		return colors.getColor(entry && entry->isFile() ? GlobalColorConfig::ColorHighLight_1
		                                               : GlobalColorConfig::ColorForegroundText);
	}
};

// The dialog responder is created with a reference to this object; browserFullSize starts at
// BROWSER_SIZE and init replaces it with the browser's real size.
SectionDiskMenu::SectionDiskMenu(Tracker& tracker) :
	SectionUpperLeft(tracker, nullptr, new DialogResponderDisk(*this)),
	shown(false),
	kind(ClassicViewModules),
	classicViewShown(false),
	kindPreselected(false),
	useDocumentSaveType(true),
	sortAscending(true),
	storeMode(false),
	focusBeforeShowing(nullptr),
	fileBrowser(nullptr),
	fileNameField(nullptr),
	currentRadio(nullptr),
	inputMove(0),
	browserFullSize(BROWSER_SIZE),
	colorListener(new ColorQueryListener()),
	fileBrowserShowFocus(true),
	cycleFilenames(true)
{
}

SectionDiskMenu::~SectionDiskMenu() = default;

// ----- Building.

void SectionDiskMenu::init(ux_int32 x, ux_int32 y)
{
	UxScreen* screen = tracker.getScreen();
	const UxPoint origin(x, y);
	MainScreenBuilder build(screen, this);
	UxContainer* container = build.beginContainer(CONTAINER_ID, origin, UxSize(PANEL_WIDTH, PANEL_HEIGHT));
	// The normal view is built first, then the shared "Flip" button, then the classic view, which
	// needs the browser from initBrowser before fitDirButtons runs.
	initNormalView(*container, origin);
	// "Flip" is in neither view list, so it stays visible in both views.
	build.button(BUTTON_FLIP, at(origin, 292, 2), UxSize(24, 11), "Flip",
	             MainScreenBuilder::CLICK | MainScreenBuilder::REPAINT);
	initClassicView(*container, origin);
	screen->addControl(container);
	sectionContainer = container;
	browserFullSize = fileBrowser->getSize();
	fitDirButtons();
	// initialised is set before showSection, and the panel starts hidden.
	initialised = true;
	showSection(false);
}

void SectionDiskMenu::initNormalView(UxContainer& container, const UxPoint& origin)
{
	UxScreen* screen = tracker.getScreen();
	// Recording each control in normalViewControls lets showNormalView show or hide the whole
	// view; "Exit" is added straight to the container so both views keep it.
	const auto add = [&](UxControl* control) {
		container.addControl(control);
		normalViewControls.push_back(control);
	};
	add(new UxStaticText(STATICTEXT_NORMAL_TITLE, screen, nullptr, at(origin, 2, 2), "Disk operations", true, true));
	add(new UxSeperator(0, screen, at(origin, 2, 99), PANEL_WIDTH - 4, TrackerConfig::colorThemeMain, true));
	// Both views share "Exit".
	UxButton* exit = new UxButton(BUTTON_EXIT, screen, this, at(origin, 280, 103), UxSize(36, 12));
	exit->setText("Exit");
	container.addControl(exit);
	for (ux_int32 c = 0; c < NUM_COLUMNS; c++)
	{
		const Column& column = COLUMNS[c];
		// Column 2 starts at 2 + 64 * 2 = 130.
		const ux_int32 left = 2 + COLUMN_WIDTH * c;
		add(new UxStaticText(0, screen, nullptr, at(origin, left, 16), column.label, true));
		for (ux_int32 row = 0; row < 2; row++)
		{
			// Column 1, row 1 gives BUTTON_LOAD_SONG + 3, the pattern column's "Save As".
			UxButton* button = new UxButton(BUTTON_LOAD_SONG + 2 * c + row, screen, this,
			                                at(origin, left, 28 + 12 * row), UxSize(COLUMN_BUTTON_WIDTH, 11));
			button->setText(row == 0 ? "Load" : "Save As");
			add(button);
		}
		UxRadioGroup* radio = new UxRadioGroup(column.radioID, screen, this, at(origin, left, 51),
		                                       UxSize(COLUMN_BUTTON_WIDTH, column.radioHeight), RADIO_SPACING);
		for (const char* extension : column.extensions)
		{
			if (extension)
				radio->addItem(extension);
		}
		// showNormalView puts each radio back at this starting location.
		radioHomes[c] = radio->getLocation();
		add(radio);
		// Separators go only between columns: four for five columns.
		if (c < NUM_COLUMNS - 1)
			add(new UxSeperator(0, screen, at(origin, 62 + COLUMN_WIDTH * c, 14), 85, TrackerConfig::colorThemeMain,
			                    false));
	}
}

void SectionDiskMenu::initClassicView(UxContainer& container, const UxPoint& origin)
{
	UxScreen* screen = tracker.getScreen();
	UxFont* tiny = UxFont::getFont(UxFont::FONT_TINY);
	// Every classic control is recorded in classicViewControls and hidden at the end, so the
	// classic view starts hidden.
	const auto add = [&](UxControl* control) {
		container.addControl(control);
		classicViewControls.push_back(control);
		return control;
	};
	const auto button = [&](ux_int32 id, const UxPoint& place, const UxSize& size, const char* text, bool frame,
	                        bool small) {
		UxButton* made = new UxButton(id, screen, this, place, size, frame, true, id != BUTTON_STORE);
		if (small)
			made->setFont(tiny);
		made->setText(text);
		add(made);
		return made;
	};
	add(new UxStaticText(STATICTEXT_CLASSIC_TITLE, screen, nullptr, at(origin, 2, 2), "Disk op", true, true));
	for (ux_int32 k = 0; k < NUM_KINDS; k++)
		button(BUTTON_KIND_FIRST + k, at(origin, 2, 14 + KIND_BUTTON_HEIGHT * k), UxSize(56, KIND_BUTTON_HEIGHT),
		       KIND_TEXTS[k], false, false);
	button(BUTTON_SAVE, at(origin, 2, 103), UxSize(56, 12), "Save", true, false);
	initBrowser(container, origin);
	initNavigation(container, origin);
	button(BUTTON_HEIGHT, at(origin, 266, 2), UxSize(13, 11), "", false, false);
	button(BUTTON_WIDTH, at(origin, 279, 2), UxSize(13, 11), ">", false, true);
	add(new UxStaticText(STATICTEXT_SORT, screen, nullptr, at(origin, 63, 16), "Sort by:", true));
	button(BUTTON_SORT_KEY, at(origin, 127, 15), UxSize(51, 11), "", false, true);
	button(BUTTON_SORT_DIRECTION, at(origin, 178, 15), UxSize(13, 11), "", false, false);
	add(new UxStaticText(STATICTEXT_FILTER, screen, nullptr, at(origin, 207, 16), "Type filter:", true));
	add(new UxCheckBox(CHECKBOX_FILTER, screen, this, at(origin, 305, 15), true));
	for (ux_int32 n = 0; n < NUM_DIRECTORIES; n++)
	{
		// Names run DIR1, DIR2, and so on, one per directory slot.
		const std::string text = "DIR" + std::to_string(n + 1);
		button(BUTTON_DIRECTORY_FIRST + n, at(origin, DIRECTORY_BUTTON_X, 0), UxSize(DIRECTORY_BUTTON_WIDTH, 10),
		       text.c_str(), true, true);
	}
	button(BUTTON_STORE, at(origin, DIRECTORY_BUTTON_X, 0), UxSize(DIRECTORY_BUTTON_WIDTH, 10), "Store", true, true);
	add(new UxSeperator(0, screen, at(origin, 2, 99), PANEL_WIDTH - 4, TrackerConfig::colorThemeMain, true));
	for (UxControl* control : classicViewControls)
		control->show(false);
}

void SectionDiskMenu::initBrowser(UxContainer& container, const UxPoint& origin)
{
	UxScreen* screen = tracker.getScreen();
	fileBrowser = new UxListBoxFileBrowser(LISTBOX_BROWSER, screen, this, at(origin, BROWSER_PLACE.x, BROWSER_PLACE.y),
	                                       BROWSER_SIZE);
	fileBrowser->setFilePrefix("");
	fileBrowser->setDirectoryPrefix("");
	fileBrowser->setDirectorySuffixPathSeperator();
	fileBrowser->setFrameColor(&TrackerConfig::colorThemeMain);
	fileBrowser->setColorQueryListener(colorListener.get());
	// The browser takes the sort direction, focus and cycle settings already stored, so setters
	// called before init still take effect.
	fileBrowser->sortAscending = sortAscending;
	fileBrowser->setDimSelectionWithoutFocus(fileBrowserShowFocus);
	fileBrowser->setCycleFilenames(cycleFilenames);
	container.addControl(fileBrowser);
	classicViewControls.push_back(fileBrowser);

	// A one-row list box used as the file name field, with at most 255 characters.
	fileNameField = new UxListBox(LISTBOX_FILENAME, screen, this, at(origin, 62, 103), UxSize(214, 12), true, true,
	                              false, false);
	fileNameField->setFrameColor(&TrackerConfig::colorThemeMain);
	fileNameField->setShowSelection(false);
	fileNameField->setSingleClickEdit(true);
	fileNameField->setMaxEditSize(255);
	container.addControl(fileNameField);
	classicViewControls.push_back(fileNameField);
}

// Each button as wide as its text in the tiny font and a margin.
void SectionDiskMenu::initNavigation(UxContainer& container, const UxPoint& origin)
{
	UxScreen* screen = tracker.getScreen();
	UxFont* tiny = UxFont::getFont(UxFont::FONT_TINY);
	ux_int32 x = NAVIGATION_LEFT;
	for (ux_int32 i = 0; i < (ux_int32)(sizeof(NAVIGATION_TEXTS) / sizeof(NAVIGATION_TEXTS[0])); i++)
	{
		const ux_int32 id = BUTTON_PREVIOUS + i;
		// Width is the measured text plus 3; if "<-" measured 8 px, its button would be 11 wide
		// and the next one would start at 63 + 11 + 1 = 75.
		const ux_int32 width = (ux_int32)tiny->getStrWidth(NAVIGATION_TEXTS[i]) + NAVIGATION_TEXT_MARGIN;
		UxButton* button = new UxButton(id, screen, this, at(origin, x, 2), UxSize(width, NAVIGATION_HEIGHT));
		button->setFont(tiny);
		button->setText(NAVIGATION_TEXTS[i]);
		button->setClickable(id != BUTTON_MAKE_DIRECTORY);
		container.addControl(button);
		classicViewControls.push_back(button);
		// After "Reload" there are 3 more pixels of gap.
		x += width + NAVIGATION_GAP + (id == BUTTON_RELOAD ? GAP_AFTER_RELOAD : 0);
	}
}

UxContainer* SectionDiskMenu::panel() const
{
	return static_cast<UxContainer*>(sectionContainer);
}

UxControl* SectionDiskMenu::controlOf(ux_int32 id) const
{
	// Null before init; buttonOf and radioOf cast the result without checking, so each caller must
	// pass an ID of the matching control kind.
	return sectionContainer ? panel()->getControlByID(id) : nullptr;
}

UxButton* SectionDiskMenu::buttonOf(ux_int32 id) const
{
	return static_cast<UxButton*>(controlOf(id));
}

UxRadioGroup* SectionDiskMenu::radioOf(ux_int32 id) const
{
	return static_cast<UxRadioGroup*>(controlOf(id));
}

// ----- Showing and hiding.

void SectionDiskMenu::show(bool shownNow)
{
	// Repeating the current state does nothing, which also keeps the keyboard moves paired.
	if (shownNow == shown)
		return;
	// The panel is built on its first showing.
	if (!initialised)
		init();
	UxScreen& screen = *tracker.getScreen();
	// Screen updates stay paused through the whole change, so it is painted once at the end.
	screen.pauseUpdate(true);
	if (shownNow)
	{
		// The module's save type is used as the song radio's choice index, so only XM and MOD are
		// accepted.
		if (useDocumentSaveType)
		{
			const ModuleEditor::ModSaveTypes type = tracker.getModuleEditor()->getSaveType();
			QB_ASSERT(type == ModuleEditor::ModSaveTypeXM || type == ModuleEditor::ModSaveTypeMOD);
			radioOf(RADIOGROUP_SONG)->setChoice(type);
		}
		// Returns to the directory saved at the last hide; before any hide this is empty and the
		// browser stays where it is.
		if (savedDirectory.length())
			fileBrowser->gotoPath(savedDirectory, false);
	}
	else
		savedDirectory = getCurrentPath();
	shown = shownNow;
	SectionUpperLeft::show(shownNow);
	if (shownNow)
		showing();
	else
		hiding();
	moveKeyboards(shownNow ? KEYBOARD_MOVE : -KEYBOARD_MOVE);
	screen.paint(false, false);
	screen.pauseUpdate(false);
	if (!shownNow)
		screen.update();
}

void SectionDiskMenu::showing()
{
	UxScreen& screen = *tracker.getScreen();
	// Instrument list boxes move to the default keyboard's height, the pattern editor is hidden,
	// and the control focused beforehand is kept so hiding can restore it.
	replaceInstrumentListBoxes(true, tracker.getInputControlDefault()->getLocation().y);
	tracker.getPatternEditorControl()->show(false);
	updateFilter(true);
	updateFilenameEditField(kind);
	focusBeforeShowing = screen.getFocusedControl();
	screen.setFocus(fileBrowser, false);
	// A type chosen by selectSaveType opens the classic view once; the flag is then cleared.
	if (kindPreselected)
	{
		showNormalView(false);
		showClassicView(true);
		updateFilenameEditField(kind);
		kindPreselected = false;
	}
}

void SectionDiskMenu::hiding()
{
	replaceInstrumentListBoxes(false, 52);
	tracker.getPatternEditorControl()->show(true);
	tracker.getScreen()->setFocus(focusBeforeShowing, false);
}

// The keyboards move once each way: a move that would repeat the last one
// is left out.
void SectionDiskMenu::moveKeyboards(ux_int32 move)
{
	// inputMove starts at 0. Showing with +K moves and stores K; hiding with -K passes since K ==
	// -(-K); a second +K in a row fails the test and is skipped.
	if (inputMove != 0 && inputMove != -move)
		return;
	tracker.moveInputControls((ux_uint32)move);
	inputMove = move;
}

void SectionDiskMenu::resizeInstrumentContainer()
{
	const UxContainer* keyboard = tracker.getInputControlDefault();
	// Falls back to the extended keyboard when the default one is missing or hidden; with neither,
	// nothing is resized.
	if (!keyboard || keyboard->isHidden())
		keyboard = tracker.getInputControlExtended();
	if (!keyboard)
		return;
	replaceAndResizeInstrumentListContainer(keyboard->getLocation().y);
	tracker.getScreen()->paint(false, false);
}

// ----- The two views.

void SectionDiskMenu::flip()
{
	bool normalShown = true;
	// The normal view counts as shown only when every one of its controls is visible.
	for (const UxControl* control : normalViewControls)
		normalShown = normalShown && !control->isHidden();
	if (normalShown)
	{
		showNormalView(false);
		showClassicView(true);
		updateFilenameEditField(kind);
	}
	else
	{
		showNormalView(true);
		showClassicView(false);
	}
	paintPanel(true);
}

void SectionDiskMenu::showNormalView(bool visible)
{
	for (UxControl* control : normalViewControls)
		control->show(visible);
	for (ux_int32 c = 0; c < NUM_COLUMNS; c++)
		radioOf(COLUMNS[c].radioID)->setLocation(radioHomes[c]);
	// Showing the normal view while the name field is being edited gives focus back to the control
	// focused before the panel appeared.
	if (visible && fileNameField->isEditing())
		tracker.getScreen()->setFocus(focusBeforeShowing, false);
}

void SectionDiskMenu::showClassicView(bool visible)
{
	for (UxControl* control : classicViewControls)
		control->show(visible);
	// Kept for getConfigUInt32, which stores it as bit 0.
	classicViewShown = visible;
	if (visible)
		updateClassicView(true);
}

// ----- Settings and queries.

ux_uint32 SectionDiskMenu::getConfigUInt32() const
{
	// Safe to call before init: the missing filter and browser just leave their bits clear.
	// Classic view, ascending, filter on and sort key 2 give 1 + 8 + 16 + (2 << 24) = 33554457.
	const UxCheckBox* filter = static_cast<const UxCheckBox*>(controlOf(CHECKBOX_FILTER));
	ux_uint32 word = 0;
	if (classicViewShown)
		word |= CONFIG_CLASSIC_VIEW;
	if (isBrowserFullHeight())
		word |= CONFIG_FULL_HEIGHT;
	if (isBrowserFullWidth())
		word |= CONFIG_FULL_WIDTH;
	if (sortAscending)
		word |= CONFIG_ASCENDING;
	if (filter && filter->isChecked())
		word |= CONFIG_FILTER;
	if (fileBrowser)
		word |= (ux_uint32)fileBrowser->sortType << CONFIG_SORT_KEY_SHIFT;
	return word;
}

void SectionDiskMenu::setConfigUInt32(ux_uint32 word)
{
	// Needs init, since the browser and filter box are used without null checks.
	QB_ASSERT(initialised);
	const bool classic = (word & CONFIG_CLASSIC_VIEW) != 0;
	showNormalView(!classic);
	showClassicView(classic);
	// Each resize runs only when the current size differs from the stored bit, so reading a word
	// twice does not flip the size back.
	if (isBrowserFullHeight() != ((word & CONFIG_FULL_HEIGHT) != 0))
		resizeBrowserVertically();
	if (isBrowserFullWidth() != ((word & CONFIG_FULL_WIDTH) != 0))
		resizeBrowserHorizontally();
	sortAscending = (word & CONFIG_ASCENDING) != 0;
	fileBrowser->sortAscending = sortAscending;
	UxCheckBox* filter = static_cast<UxCheckBox*>(controlOf(CHECKBOX_FILTER));
	QB_ASSERT(filter != nullptr);
	// Filtered when the panel is shown.
	filter->checkIt((word & CONFIG_FILTER) != 0);
	const ux_uint32 sortKey = word >> CONFIG_SORT_KEY_SHIFT;
	// The key is every bit from 24 up; a top byte of 200 is above LAST_SORT_KEY and becomes 0.
	fileBrowser->sortType = (ux_int32)(sortKey > LAST_SORT_KEY ? 0 : sortKey);
	updateButtonStates(false);
}

UxString SectionDiskMenu::getCurrentPath() const
{
	// An empty string before the browser exists.
	return fileBrowser ? fileBrowser->getCurrentPathAsString() : UxString();
}

bool SectionDiskMenu::setCurrentPath(const UxString& path, bool repaint)
{
	// False when there is no browser or the path cannot be reached; button states are then left
	// alone.
	if (!fileBrowser || !fileBrowser->gotoPath(path, true))
		return false;
	updateButtonStates(false);
	if (repaint)
		repaintBrowser();
	return true;
}

void SectionDiskMenu::setFileBrowserShowFocus(bool show)
{
	// Stored even before init, and initBrowser applies it to the new browser.
	fileBrowserShowFocus = show;
	if (fileBrowser)
		fileBrowser->setDimSelectionWithoutFocus(show);
}

void SectionDiskMenu::setCycleFilenames(bool cycle)
{
	cycleFilenames = cycle;
	if (fileBrowser)
		fileBrowser->setCycleFilenames(cycle);
}

bool SectionDiskMenu::isFileBrowserVisible() const
{
	return fileBrowser && fileBrowser->isVisible();
}

bool SectionDiskMenu::fileBrowserHasFocus() const
{
	// True only when the screen's focus is in this panel and, within it, on the browser.
	return sectionContainer && tracker.getScreen()->hasFocus(sectionContainer) &&
	       panel()->getFocusedControl() == fileBrowser;
}

bool SectionDiskMenu::isActiveEditing() const
{
	QB_ASSERT(fileNameField != nullptr);
	return tracker.getScreen()->hasFocus(sectionContainer) && fileNameField->isEditing();
}

bool SectionDiskMenu::isOwnQuestionShown() const
{
	// True when the screen's modal control is this section's own message box container.
	const UxDialogBase* box = getMessageBox();
	return box && tracker.getScreen()->getModalControl() == box->getMessageBoxContainer();
}

FileTypes SectionDiskMenu::getCurrentSelectedSampleSaveType() const
{
	const UxRadioGroup* samples = radioOf(RADIOGROUP_SAMPLE);
	if (!samples)
		return FileTypeNone;
	// Choice 0 is WAV and any other choice is IFF; before init there is no group and the result is
	// FileTypeNone.
	return samples->getChoice() == 0 ? FileTypeSampleWAV : FileTypeSampleIFF;
}

void SectionDiskMenu::selectSaveType(FileTypes type)
{
	for (const Preselection& preselection : PRESELECTIONS)
	{
		// The first matching row sets the kind, the radio choice and the flag that makes the next
		// showing open the classic view; an unlisted type reaches the assertion.
		if (preselection.type != type)
			continue;
		kind = preselection.kind;
		radioOf(preselection.radio)->setChoice(preselection.choice);
		kindPreselected = true;
		return;
	}
	QB_ASSERT(!"a load or save type from 1 to 11");
}

// ----- Events.

int SectionDiskMenu::handleEvent(UxObject* sender, UxEvent* event)
{
	// A save through the panel reports without a sender.
	if (event->getID() == EventFilesChanged)
	{
		// Handled before the sender check, since this event may come without one.
		reload(true);
		return 0;
	}
	if (!sender)
		return 0;
	const ux_int32 id = static_cast<UxControl*>(sender)->getID();
	switch (event->getID())
	{
		case EventAction:
			handleCommand(id);
			break;
		case EventSelectionMade:
			if (id == LISTBOX_BROWSER)
				updateFilenameEditFieldFromBrowser();
			else if (id >= RADIOGROUP_SONG && id <= RADIOGROUP_SAMPLE)
				selectRadio(radioOf(id));
			break;
		case EventConfirm:
			if (id == LISTBOX_BROWSER)
				handleLoadOrStep();
			break;
		case EventValueEdited:
			if (id == LISTBOX_FILENAME)
			{
				// The edited text is copied first, so the extension update works on the new name.
				fileName = *event->getPointer<UxString>();
				updateFilenameEditFieldExtension();
			}
			break;
		default:
			break;
	}
	return 0;
}

bool SectionDiskMenu::handleCommand(ux_int32 id)
{
	// The kind buttons map in order to states, so BUTTON_KIND_FIRST + 2 switches to state 2.
	if (id >= BUTTON_KIND_FIRST && id < BUTTON_KIND_FIRST + NUM_KINDS)
	{
		switchState((ClassicViewStates)(id - BUTTON_KIND_FIRST));
		return true;
	}
	if (id >= BUTTON_DIRECTORY_FIRST && id < BUTTON_DIRECTORY_FIRST + NUM_DIRECTORIES)
	{
		pressDirectoryButton(id - BUTTON_DIRECTORY_FIRST);
		return true;
	}
	switch (id)
	{
		case BUTTON_FLIP: flip(); return true;
		case BUTTON_EXIT: show(false); return true;
		case BUTTON_HEIGHT: resizeBrowserVertically(); return true;
		case BUTTON_WIDTH: resizeBrowserHorizontally(); return true;
		case BUTTON_SORT_KEY: nextSortKey(); return true;
		case BUTTON_SORT_DIRECTION: reverseSort(); return true;
		case CHECKBOX_FILTER: updateFilter(true); return true;
		case BUTTON_STORE: toggleStoreMode(); return true;
		// handleFileCommand is tried only when navigate returns false; the result says whether any
		// handler took the ID.
		default: return navigate(id) || handleFileCommand(id);
	}
}
