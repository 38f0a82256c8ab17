// The classic view's browser: the kind with its radio group, the buttons'
// states and texts, the browser's two sizes, sorting, the extension
// filter, re-reading, navigation and the stored directories.
#include "app/sections/SectionDiskMenu.h"

#include "app/screen/Tracker.h"
#include "app/settings/SettingsKeys.h"
#include "app/settings/TrackerConfig.h"
#include "editing/FileExtProvider.h"
#include "ui/UxButton.h"
#include "ui/UxCheckBox.h"
#include "ui/UxContainer.h"
#include "ui/UxListBoxFileBrowser.h"
#include "ui/UxPathEntry.h"
#include "ui/UxRadioGroup.h"
#include "ui/UxScreen.h"
#include "base/UxDictionaryKey.h"

#include <memory>

namespace
{
	// Each vertical toggle moves the browser's top down or up by this amount and changes its
	// height by the same, so its bottom edge stays put and the two heights differ by exactly 13.
	constexpr ux_int32 HEIGHT_STEP = 13;
	// The horizontal toggle changes only the width, so the left edge stays and the right edge
	// moves by 32 to cover or uncover the directory buttons.
	constexpr ux_int32 WIDTH_STEP = 32;
	// The five directory buttons and "Store" share the browser's height.
	constexpr ux_int32 DIRECTORY_ROWS = 6;
	// Taken off the browser's height before fitDirButtons divides the rest among the six rows.
	constexpr ux_int32 DIRECTORY_FRAME = 2;
	// The arrow glyphs of the program's fonts.
	const char* const ASCENDING_GLYPH = "\xFD";
	const char* const DESCENDING_GLYPH = "\xFE";
	const char* const SORT_KEY_TEXTS[] = { "Name", "Size", "Extension" };
	// Three here; nextSortKey cycles modulo it and updateButtonStates uses it to bound the key it
	// shows.
	constexpr ux_int32 NUM_SORT_KEYS = sizeof(SORT_KEY_TEXTS) / sizeof(SORT_KEY_TEXTS[0]);

	// The stored directories' keys by kind.
	const char* const DIRECTORY_KEYS[] = { SettingsKeys::PREDEF_PATH_ALL_FORMAT,
		                                   SettingsKeys::PREDEF_PATH_MODULES_FORMAT,
		                                   SettingsKeys::PREDEF_PATH_INSTRUMENTS_FORMAT,
		                                   SettingsKeys::PREDEF_PATH_SAMPLES_FORMAT,
		                                   SettingsKeys::PREDEF_PATH_PATTERNS_FORMAT,
		                                   SettingsKeys::PREDEF_PATH_TRACKS_FORMAT };

	const char* const NO_DIRECTORY = "No directory defined.";
	const char* const CANNOT_CHANGE = "Couldn't change directory.";
	const char* const CANNOT_READ = "Couldn't read directory.";

	// The radio group of each kind; modules first.
	constexpr ux_int32 KIND_RADIOS[] = { SectionDiskMenu::RADIOGROUP_SONG, SectionDiskMenu::RADIOGROUP_INSTRUMENT,
	                                     SectionDiskMenu::RADIOGROUP_SAMPLE, SectionDiskMenu::RADIOGROUP_PATTERN,
	                                     SectionDiskMenu::RADIOGROUP_TRACK };

	// The kind All gets no list, so updateFilter adds no extensions and the browser lists every
	// file whether or not the filter box is checked.
	const char* const* extensionsOfKind(FileExtProvider& provider, SectionDiskMenu::ClassicViewStates kind)
	{
		switch (kind)
		{
			case SectionDiskMenu::ClassicViewModules: return provider.getModuleExtensions();
			case SectionDiskMenu::ClassicViewInstruments: return provider.getInstrumentExtensions();
			case SectionDiskMenu::ClassicViewSamples: return provider.getSampleExtensions();
			case SectionDiskMenu::ClassicViewPatterns: return provider.getPatternExtensions();
			case SectionDiskMenu::ClassicViewTracks: return provider.getTrackExtensions();
			default: return nullptr;
		}
	}
}

void SectionDiskMenu::updateClassicView(bool repaint)
{
	if (!classicViewShown)
		return;
	updateButtonStates(false);
	// The kind All has no save type (saveTypeOfKind gives FileTypeNone), so the Type button and
	// Save stay unclickable there.
	buttonOf(BUTTON_KIND_FIRST)->setClickable(kind != ClassicViewAll);
	buttonOf(BUTTON_SAVE)->setClickable(kind != ClassicViewAll);
	for (ux_int32 k = ClassicViewModules; k < NUM_KINDS; k++)
		controlOf(BUTTON_KIND_FIRST + k)->show(kind == ClassicViewAll);
	// The column under "Type" shows either the kinds or the kind's
	// extensions.
	const UxPoint place = controlOf(BUTTON_KIND_FIRST + ClassicViewModules)->getLocation();
	for (ux_int32 id : KIND_RADIOS)
	{
		radioOf(id)->setLocation(place);
		radioOf(id)->show(false);
	}
	// The radio is found by kind minus one: ClassicViewInstruments, 2, takes KIND_RADIOS[1],
	// RADIOGROUP_INSTRUMENT. With no radio, updateFilenameEditFieldExtension returns at once and
	// saveTypeOfKind reads choice 0.
	currentRadio = kind == ClassicViewAll ? nullptr : radioOf(KIND_RADIOS[kind - 1]);
	if (currentRadio)
		currentRadio->show(true);
	const bool fullHeight = isBrowserFullHeight(), fullWidth = isBrowserFullWidth();
	// Walks the contiguous IDs 7037 to 7041, the filter text and box, the sort text and its two
	// buttons, which the full-height browser covers.
	for (ux_int32 id = STATICTEXT_FILTER; id <= BUTTON_SORT_DIRECTION; id++)
		controlOf(id)->show(!fullHeight);
	// The IDs 7044 to 7049 are the five directory buttons and Store.
	for (ux_int32 id = BUTTON_DIRECTORY_FIRST; id <= BUTTON_STORE; id++)
		controlOf(id)->show(!fullWidth);
	paintPanel(repaint);
}

void SectionDiskMenu::switchState(ClassicViewStates newKind)
{
	// The order matters: the filter re-reads the list for the new kind, updateClassicView picks
	// the new currentRadio, and only then can the name field take that radio's extension.
	kind = newKind;
	updateFilter(false);
	updateClassicView(true);
	updateFilenameEditField(kind);
}

void SectionDiskMenu::updateButtonStates(bool repaint)
{
	if (!fileBrowser)
		return;
	// Delete needs a file to be selected; Make Directory is always unclickable here.
	const bool isFile = fileBrowser->currentSelectionIsFile();
	const struct
	{
		ux_int32 id;
		bool clickable;
	} states[] = {
		{ BUTTON_PREVIOUS, fileBrowser->canPrev() },     { BUTTON_NEXT, fileBrowser->canNext() },
		{ BUTTON_PARENT, fileBrowser->canGotoParent() }, { BUTTON_ROOT, fileBrowser->canGotoRoot() },
		{ BUTTON_HOME, fileBrowser->canGotoHome() },     { BUTTON_LOAD, true },
		{ BUTTON_DELETE, isFile },                       { BUTTON_MAKE_DIRECTORY, false },
	};
	for (const auto& state : states)
	{
		UxButton* button = buttonOf(state.id);
		if (button->isClickable() == state.clickable)
			continue;
		button->setClickable(state.clickable);
		if (repaint)
			tracker.getScreen()->paintControl(button);
	}
	// The Load button reads Step on a directory, matching what handleLoadOrStep does with it.
	setButtonText(BUTTON_LOAD, isFile ? "Load" : "Step", repaint);
	setButtonText(BUTTON_SORT_DIRECTION, sortAscending ? ASCENDING_GLYPH : DESCENDING_GLYPH, repaint);
	const ux_int32 sortKey = fileBrowser->sortType;
	// A sort key outside 0 to 2 is shown as Name instead of being read past the array.
	setButtonText(BUTTON_SORT_KEY, SORT_KEY_TEXTS[sortKey >= 0 && sortKey < NUM_SORT_KEYS ? sortKey : 0], repaint);
	setButtonText(BUTTON_HEIGHT,
	              isBrowserFullHeight() ? TrackerConfig::stringButtonExtended : TrackerConfig::stringButtonCollapsed,
	              repaint);
	setButtonText(BUTTON_WIDTH, isBrowserFullWidth() ? ">" : "<", repaint);
}

void SectionDiskMenu::setButtonText(ux_int32 id, const UxString& text, bool repaint)
{
	UxButton* button = buttonOf(id);
	if (button->getText() == text)
		return;
	button->setText(text);
	if (repaint)
		tracker.getScreen()->paintControl(button);
}

// ----- The browser's sizes.

bool SectionDiskMenu::isBrowserFullHeight() const
{
	// Each dimension is compared with browserFullSize on its own, so height and width toggle
	// independently; without a browser both read false.
	return fileBrowser && fileBrowser->getSize().height == browserFullSize.height;
}

bool SectionDiskMenu::isBrowserFullWidth() const
{
	return fileBrowser && fileBrowser->getSize().width == browserFullSize.width;
}

// The shorter browser uncovers the sort and filter row above it.
void SectionDiskMenu::resizeBrowserVertically()
{
	// Full height H gives step 13: the browser becomes H-13 tall and 13 lower; the next call sees
	// it short, takes -13 and restores height H and the old top.
	const ux_int32 step = isBrowserFullHeight() ? HEIGHT_STEP : -HEIGHT_STEP;
	const UxPoint place = fileBrowser->getLocation();
	const UxSize size = fileBrowser->getSize();
	fileBrowser->setSize(UxSize(size.width, size.height - step));
	fileBrowser->setLocation(UxPoint(place.x, place.y + step));
	fitDirButtons();
	updateClassicView(true);
}

// The narrower browser uncovers the directory buttons on its right.
void SectionDiskMenu::resizeBrowserHorizontally()
{
	const ux_int32 step = isBrowserFullWidth() ? WIDTH_STEP : -WIDTH_STEP;
	const UxSize size = fileBrowser->getSize();
	fileBrowser->setSize(UxSize(size.width - step, size.height));
	updateClassicView(true);
}

void SectionDiskMenu::fitDirButtons()
{
	// The remainder pads the top: a browser 85 tall gives inner 83, pitch 13 and first top y+5,
	// and the sixth button, 12 tall, ends at y+82, one short of each pitch so that rows are
	// parted.
	const ux_int32 inner = fileBrowser->getSize().height - DIRECTORY_FRAME;
	const ux_int32 pitch = inner / DIRECTORY_ROWS;
	ux_int32 top = fileBrowser->getLocation().y + inner % DIRECTORY_ROWS;
	for (ux_int32 id = BUTTON_DIRECTORY_FIRST; id <= BUTTON_STORE; id++, top += pitch)
	{
		UxControl* button = controlOf(id);
		button->setLocation(UxPoint(button->getLocation().x, top));
		button->setSize(UxSize(button->getSize().width, pitch - 1));
	}
}

// ----- Sorting, filtering and re-reading.

void SectionDiskMenu::nextSortKey()
{
	// Cycles name, size, extension and back to name, then re-reads the list.
	fileBrowser->sortType = (fileBrowser->sortType + 1) % NUM_SORT_KEYS;
	reload(true);
}

void SectionDiskMenu::reverseSort()
{
	sortAscending = !sortAscending;
	// The panel keeps its own copy, which chooses the arrow on the direction button.
	fileBrowser->sortAscending = sortAscending;
	reload(true);
}

void SectionDiskMenu::updateFilter(bool repaint)
{
	// Cleared first so that switching kind replaces the old extensions instead of adding to them;
	// with the box unchecked the list is unfiltered.
	fileBrowser->clearExtensions();
	const UxCheckBox* filter = static_cast<const UxCheckBox*>(controlOf(CHECKBOX_FILTER));
	FileExtProvider provider;
	const char* const* extensions = extensionsOfKind(provider, kind);
	if (filter->isChecked() && extensions)
		fileBrowser->addExtensions(extensions);
	reload(repaint);
}

// The selection stays on the same entry (name, kind and size) wherever it
// is now; without it the list keeps its scroll state.
void SectionDiskMenu::reload(bool repaint)
{
	const UxPathEntry* selected = fileBrowser->getPathEntry(fileBrowser->getSelectedIndex());
	// The selected entry is copied before refreshFiles, so the search below compares against the
	// copy and not against the list being re-read.
	const std::unique_ptr<UxPathEntry> remembered(selected ? selected->clone() : nullptr);
	fileBrowser->saveState();
	fileBrowser->refreshFiles();
	fileBrowser->restoreState(false);
	// The first entry that compares equal takes the selection; when none does, or nothing was
	// selected, the selection stays as restoreState left it.
	for (ux_int32 i = 0; remembered && fileBrowser->getPathEntry(i); i++)
	{
		if (fileBrowser->getPathEntry(i)->compareTo(*remembered))
		{
			fileBrowser->setSelectedIndex(i, false, true);
			break;
		}
	}
	updateButtonStates(repaint);
	if (repaint)
		repaintBrowser();
	reportUnreadable();
}

void SectionDiskMenu::repaintBrowser()
{
	tracker.getScreen()->paintControl(fileBrowser);
}

void SectionDiskMenu::reportUnreadable()
{
	if (fileBrowser->lastReadFailed())
		showNotice(CANNOT_READ);
}

// ----- Navigation.

bool SectionDiskMenu::navigate(ux_int32 id)
{
	switch (id)
	{
		case BUTTON_PREVIOUS: afterMove(fileBrowser->prev()); return true;
		case BUTTON_NEXT: afterMove(fileBrowser->next()); return true;
		case BUTTON_PARENT: afterMove(fileBrowser->gotoParent()); return true;
		case BUTTON_ROOT: afterMove(fileBrowser->gotoRoot()); return true;
		case BUTTON_HOME: afterMove(fileBrowser->gotoHome()); return true;
		case BUTTON_RELOAD: reload(true); return true;
		default: return false;
	}
}

void SectionDiskMenu::afterMove(bool moved)
{
	// A move that succeeded repaints the buttons and the list; a refused one re-reads the
	// directory it stayed in before the notice.
	if (moved)
	{
		updateButtonStates(true);
		repaintBrowser();
		reportUnreadable();
		return;
	}
	reload(true);
	showNotice(CANNOT_CHANGE);
}

void SectionDiskMenu::showNotice(const char* text)
{
	tracker.showMessageBox(Tracker::MESSAGEBOX_NOTICE, text, Tracker::MessageBox_OK);
}

// ----- Stored directories.

UxString SectionDiskMenu::directoryKey(ux_int32 index) const
{
	// DIRECTORY_KEYS is indexed by kind in the enum's order, so each kind has its own five
	// directories and the index picks the button within it.
	return SettingsKeys::familyKey(DIRECTORY_KEYS[kind], index);
}

void SectionDiskMenu::toggleStoreMode()
{
	storeMode = !storeMode;
	UxButton* store = buttonOf(BUTTON_STORE);
	store->setPressed(storeMode);
	tracker.getScreen()->paintControl(store);
}

void SectionDiskMenu::pressDirectoryButton(ux_int32 index)
{
	TrackerSettingsDatabase& settings = *tracker.getSettingsDatabase();
	// In store mode one press stores the current path under that button and leaves store mode, so
	// each press of Store arms a single store.
	if (storeMode)
	{
		settings.store(directoryKey(index), getCurrentPath());
		toggleStoreMode();
		return;
	}
	const UxDictionaryKey* stored = settings.restore(directoryKey(index));
	if (!stored)
	{
		showNotice(NO_DIRECTORY);
		return;
	}
	// A stored path that cannot be entered only repaints and notifies; the list is not re-read as
	// afterMove does on failure.
	if (fileBrowser->gotoPath(stored->getStringValue(), true))
		afterMove(true);
	else
	{
		repaintBrowser();
		showNotice(CANNOT_CHANGE);
	}
}
