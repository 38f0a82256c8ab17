/*
 * Builds and drives the configuration panel. The constructor fills the colour entries and decodes
 * the built-in palettes into their slots. init builds the frame, every group's pages, the tabs,
 * the arrows and the commit buttons once, then leaves the panel hidden. show routes to open,
 * cancelSettings or hide. update lays out the current group and refreshes every page, and
 * handleEvent offers a control to the frame's buttons before the pages.
 */
#include "app/configuration/SectionSettings.h"

#include "app/screen/MainScreenBuilder.h"
#include "app/screen/Tracker.h"
#include "app/configuration/DialogResponderSettings.h"
#include "app/sections/SectionSamples.h"
#include "app/configuration/TabPageFonts_1.h"
#include "app/configuration/TabPageFonts_2.h"
#include "app/configuration/TabPageIO_1.h"
#include "app/configuration/TabPageIO_2.h"
#include "app/configuration/TabPageIO_3.h"
#include "app/configuration/TabPageLayout_1.h"
#include "app/configuration/TabPageLayout_2.h"
#include "app/configuration/TabPageMisc_1.h"
#include "app/configuration/TabPageMisc_2.h"
#include "app/configuration/TabPageMisc_3.h"
#include "app/settings/ColorPaletteContainer.h"
#include "app/settings/TColorPalette.h"
#include "app/settings/TrackerConfig.h"
#include "app/views/PatternEditorControl.h"
#include "editing/PlayerMaster.h"
#include "ui/UxButton.h"
#include "ui/UxContainer.h"
#include "ui/UxFont.h"
#include "ui/UxListBox.h"
#include "ui/UxScreen.h"
#include "ui/UxSeperator.h"
#include "ui/UxTransparentContainer.h"

namespace
{
	// Indexed by group number, so the order must match the groups that createPages fills.
	const char* const TAB_NAMES[SectionSettings::NUM_GROUPS] = {"I/O", "Layout", "Fonts", "Misc."};
	// The frame's separators: the lines between the pages and the one
	// above the tabs.
	constexpr ux_int32 SEPARATOR_TOP = 4;
	// The page separators start at x 158 and repeat every PAGE_WIDTH; on a 320-px screen init
	// places two, at 158 and 318.
	constexpr ux_int32 SEPARATOR_LEFT = 158;
	constexpr ux_uint32 SEPARATOR_LENGTH = 110;
	constexpr ux_int32 RULE_LEFT = 2;
	constexpr ux_int32 RULE_Y = 114;
	// The tabs share the width but for this much, beside "<" and ">".
	constexpr ux_int32 TABS_LEFT = 4;
	constexpr ux_int32 TABS_Y = 118;
	constexpr ux_int32 TABS_WIDTH_LESS = 34;
	constexpr ux_int32 TAB_HEIGHT = 13;
	constexpr ux_int32 ARROW_SIZE = 13;
	constexpr ux_int32 PREVIOUS_AFTER_TABS = 1;
	constexpr ux_int32 NEXT_AFTER_TABS = 14;
	// Ok, Apply and Cancel: distance from the right edge and width.
	constexpr ux_int32 COMMIT_Y = 134;
	constexpr ux_int32 COMMIT_HEIGHT = 11;
	struct CommitButton
	{
		ux_int32 id;
		const char* text;
		ux_int32 fromRight;
		ux_int32 width;
	};
	// fromRight is subtracted from the screen width: at 320 px Ok spans 167 to 213, Apply 215 to
	// 263 and Cancel 265 to 315.
	const CommitButton COMMIT_BUTTONS[] = {
		{SectionSettings::BUTTON_OK, "Ok", 153, 46},
		{SectionSettings::BUTTON_APPLY, "Apply", 105, 48},
		{SectionSettings::BUTTON_CANCEL, "Cancel", 55, 50},
	};
}

// The responder only keeps a reference, so passing *this here is enough; firstShownPagePerGroup is
// value-initialised, so each tab first shows its page 0.
SectionSettings::SectionSettings(Tracker& tracker) :
	SectionAbstract(tracker, nullptr, new DialogResponderSettings(*this)),
	frame(nullptr),
	colorList(nullptr),
	fontFamilyList(nullptr),
	fontFaceList(nullptr),
	currentColor(128, 128, 128),
	visible(false),
	currentGroup(0),
	firstShownPage(0),
	pageGroups(NUM_GROUPS),
	firstShownPagePerGroup(),
	rowMap(),
	predefinedPalettes(new ColorPaletteContainer(TrackerConfig::numPredefinedColorPalettes)),
	restorePoint(new TColorPalette()),
	storeMode(false),
	colorFileName(TrackerConfig::untitledSong),
	mixerSilenced(false)
{
	initColorEntries();
	for (ux_int32 index = 0; index < TrackerConfig::numPredefinedColorPalettes; index++)
		setEncodedPalette(index, TrackerConfig::predefinedColorPalettes[index]);
}

SectionSettings::~SectionSettings() = default;

const std::vector<std::unique_ptr<TabPage>>& SectionSettings::getGroup(ux_int32 group) const
{
	return pageGroups[(size_t)group];
}

// ----- Building.

void SectionSettings::init()
{
	init(0, tracker.getScreen()->getHeight() - PANEL_HEIGHT);
}

void SectionSettings::createPages()
{
	// The first index is the group number, matching TAB_NAMES and the tab IDs; the order within a
	// group is the order the arrows step through.
	pageGroups[0].emplace_back(new TabPageIO_1(*this));
	pageGroups[0].emplace_back(new TabPageIO_2(*this));
	pageGroups[0].emplace_back(new TabPageIO_3(*this));
	pageGroups[1].emplace_back(new TabPageLayout_1(*this));
	pageGroups[1].emplace_back(new TabPageLayout_2(*this));
	pageGroups[2].emplace_back(new TabPageFonts_1(*this));
	pageGroups[2].emplace_back(new TabPageFonts_2(*this));
	pageGroups[3].emplace_back(new TabPageMisc_1(*this));
	pageGroups[3].emplace_back(new TabPageMisc_2(*this));
	pageGroups[3].emplace_back(new TabPageMisc_3(*this));
}

// The frame with the lines between the pages, the pages' containers, and
// over them the rule, the tabs, "<", ">", Ok, Apply and Cancel.
void SectionSettings::init(ux_int32 x, ux_int32 y)
{
	// Building runs once; initialised is set only after every control is in place, and open and
	// hide call init while it is unset.
	if (initialised)
		return;
	UxScreen* screen = tracker.getScreen();
	const ux_int32 width = screen->getWidth();
	MainScreenBuilder build(screen, this);
	frame = build.beginContainer(CONTAINER_ID, UxPoint(x, y), UxSize(width, PANEL_HEIGHT));
	for (ux_int32 k = 0; PAGE_WIDTH * k < width; k++)
		build.add(new UxSeperator(0, screen, UxPoint(x + SEPARATOR_LEFT + PAGE_WIDTH * k, y + SEPARATOR_TOP),
		                          SEPARATOR_LENGTH, TrackerConfig::colorThemeMain, false));
	createPages();
	for (const auto& group : pageGroups)
	{
		for (const auto& page : group)
		{
			// Every page of every group is built and added to the frame now; layOutPages later
			// decides which are shown.
			page->init(screen);
			frame->addControl(page->getContainer());
		}
	}
	build.add(new UxSeperator(0, screen, UxPoint(x + RULE_LEFT, y + RULE_Y), (ux_uint32)(width - 2 * RULE_LEFT),
	                          TrackerConfig::colorThemeMain, true));
	// Worked at 320 px: (320 - 34) / 4 = 71 per tab, so the tabs end at 4 + 284 = 288, "<" sits at
	// 289 and ">" at 302, each 13 px wide.
	const ux_int32 tabWidth = (width - TABS_WIDTH_LESS) / NUM_GROUPS;
	for (ux_int32 j = 0; j < NUM_GROUPS; j++)
		build.button(BUTTON_FIRST_TAB + j, UxPoint(x + TABS_LEFT + j * tabWidth, y + TABS_Y),
		             UxSize(tabWidth, TAB_HEIGHT), TAB_NAMES[j], MainScreenBuilder::CLICK | MainScreenBuilder::THEMED);
	const ux_int32 tabsEnd = x + TABS_LEFT + NUM_GROUPS * tabWidth;
	const ux_uint32 arrow = MainScreenBuilder::CLICK | MainScreenBuilder::REPAINT | MainScreenBuilder::THEMED;
	build.button(BUTTON_PREVIOUS_PAGE, UxPoint(tabsEnd + PREVIOUS_AFTER_TABS, y + TABS_Y),
	             UxSize(ARROW_SIZE, ARROW_SIZE), "<", arrow);
	build.button(BUTTON_NEXT_PAGE, UxPoint(tabsEnd + NEXT_AFTER_TABS, y + TABS_Y), UxSize(ARROW_SIZE, ARROW_SIZE),
	             ">", arrow);
	for (const CommitButton& button : COMMIT_BUTTONS)
		build.button(button.id, UxPoint(width - button.fromRight, y + COMMIT_Y), UxSize(button.width, COMMIT_HEIGHT),
		             button.text);
	screen->addControl(frame);
	initialised = true;
	// showPage presses a tab button, so it comes after the tabs exist; the panel then stays hidden
	// until open.
	showPage(0, 0);
	showSection(false);
}

UxButton* SectionSettings::frameButton(ux_int32 id) const
{
	return static_cast<UxButton*>(frame->getControlByID(id));
}

void SectionSettings::showSection(bool shown)
{
	if (frame)
		frame->show(shown);
}

// ----- Paging.

void SectionSettings::showPage(ux_int32 group, ux_int32 firstPage)
{
	// The group's remembered first page is updated too, so switching back to this tab returns to
	// the same page.
	firstShownPagePerGroup[group] = firstPage;
	currentGroup = group;
	firstShownPage = firstPage;
	for (ux_int32 j = 0; j < NUM_GROUPS; j++)
		frameButton(BUTTON_FIRST_TAB + j)->setPressed(j == group);
}

void SectionSettings::stepPage(ux_int32 step)
{
	const ux_int32 page = firstShownPage + step;
	// A step past either end does nothing: with three pages and page 2 first, +1 gives 3, which is
	// out of range.
	if (page < 0 || page >= (ux_int32)pageGroups[(size_t)currentGroup].size())
		return;
	showPage(currentGroup, page);
	update(true);
}

// The group's pages from the first shown one, side by side, as many as the
// width holds; "<" and ">" enabled while there is more to either side.
void SectionSettings::layOutPages()
{
	UxButton* previous = frameButton(BUTTON_PREVIOUS_PAGE);
	UxButton* next = frameButton(BUTTON_NEXT_PAGE);
	previous->enable(false);
	next->enable(false);
	for (const auto& group : pageGroups)
	{
		for (const auto& page : group)
		{
			page->getContainer()->show(false);
			page->setVisible(false);
		}
	}
	const ux_int32 top = frame->getLocation().y;
	const ux_int32 width = tracker.getScreen()->getWidth();
	const auto& group = pageGroups[(size_t)currentGroup];
	const ux_int32 count = (ux_int32)group.size();
	ux_int32 lastShown = 0;
	for (ux_int32 j = 0; j < count; j++)
	{
		const ux_int32 p = firstShownPage + j;
		if (p >= count)
			continue;
		TabPage& page = *group[(size_t)p];
		UxContainer& container = *page.getContainer();
		// Slot j sits at x PAGE_WIDTH * j; move takes an offset, so the difference from the
		// current place is passed, also for pages that stay hidden.
		const UxPoint place(PAGE_WIDTH * j, top);
		if (container.getLocation() != place)
			container.move(UxPoint(place.x - container.getLocation().x, place.y - container.getLocation().y));
		// At 320 px with three pages from page 0: slots 0 and 1 end at 160 and 320 and show, slot
		// 2 would end at 480 and is skipped, lastShown is 1, so ">" is enabled.
		if (width < PAGE_WIDTH * j + PAGE_WIDTH)
			continue;
		container.show(true);
		page.setVisible(true);
		lastShown = p;
	}
	if (lastShown < count - 1)
		next->enable(true);
	if (firstShownPage > 0)
		previous->enable(true);
}

void SectionSettings::update(bool repaint)
{
	// Nothing happens before init or while hidden, which is why open sets visible before calling
	// update.
	if (!initialised || !visible)
		return;
	layOutPages();
	UxScreen* screen = tracker.getScreen();
	TrackerSettingsDatabase* settings = tracker.getSettingsDatabase();
	for (const auto& group : pageGroups)
	{
		for (const auto& page : group)
			page->update(screen, settings, *tracker.getModuleEditor());
	}
	screen->paintControl(frame, false);
	if (repaint)
		screen->update();
}

// ----- Events.

int SectionSettings::handleEvent(UxObject* sender, UxEvent* event)
{
	const EEventDescriptor id = event->getID();
	// Only actions, their repeats, selections and edited values are handled; every other event is
	// ignored.
	if (id != EventAction && id != EventActionRepeat && id != EventSelectionMade && id != EventValueEdited)
		return 0;
	UxControl& control = *static_cast<UxControl*>(sender);
	// Frame buttons are tried before the pages, and the first page whose outcome is not NotOnPage
	// ends the search; only RefreshPages relays out the panel.
	if (handleFrameCommand(control.getID(), id == EventActionRepeat))
		return 0;
	for (const auto& group : pageGroups)
	{
		for (const auto& page : group)
		{
			const TabPage::Outcome outcome = page->handleControl(control, *event);
			if (outcome == TabPage::NotOnPage)
				continue;
			if (outcome == TabPage::RefreshPages)
				update(true);
			return 0;
		}
	}
	return 0;
}

// The tabs and the arrows also step on a held button's repeats.
bool SectionSettings::handleFrameCommand(ux_int32 id, bool repeat)
{
	if (id >= BUTTON_FIRST_TAB && id < BUTTON_FIRST_TAB + NUM_GROUPS)
	{
		const ux_int32 group = id - BUTTON_FIRST_TAB;
		showPage(group, firstShownPagePerGroup[group]);
		update(true);
		return true;
	}
	switch (id)
	{
		case BUTTON_PREVIOUS_PAGE:
			stepPage(-1);
			return true;
		case BUTTON_NEXT_PAGE:
			stepPage(1);
			return true;
		case BUTTON_OK:
		case BUTTON_APPLY:
			// Held-button repeats are swallowed for Ok, Apply and Cancel, so only the first press
			// commits or cancels, while tabs and arrows act on every repeat.
			if (!repeat)
				commit(id == BUTTON_OK);
			return true;
		case BUTTON_CANCEL:
			if (!repeat)
				cancelSettings();
			return true;
		default:
			return false;
	}
}

// ----- Showing and hiding.

void SectionSettings::show(bool shown)
{
	// Hiding a visible panel goes through cancelSettings, which restores and then calls hide; hide
	// alone runs when the panel is not visible.
	if (shown)
		open();
	else if (visible)
		cancelSettings();
	else
		hide();
}

// The colours and the mixer are taken before the pages are refreshed, so
// that the colour sliders show the colour being edited.
void SectionSettings::open()
{
	// visible is set before init and update, since update returns early while it is false.
	SectionAbstract::show(true);
	visible = true;
	if (!initialised)
		init();
	tracker.showMainMenu(false, true);
	saveCurrentGlobalPalette();
	updateColors();
	currentColorFromSelection();
	takeMixerSnapshot();
	update(false);
	UxScreen* screen = tracker.getScreen();
	PatternEditorControl* view = tracker.getPatternEditorControl();
	if (view)
	{
		view->setLocation(UxPoint(0, 0));
		view->setSize(UxSize(screen->getWidth(), tracker.MAXEDITORHEIGHT() - PANEL_HEIGHT));
	}
	tracker.hideInputControl(true);
	showSection(true);
	screen->paint(true, false);
}

void SectionSettings::hide()
{
	SectionAbstract::show(false);
	visible = false;
	if (!initialised)
		init();
	tracker.showMainMenu(true, true);
	tracker.rearrangePatternEditorControl();
	refitJamPage();
	showSection(false);
	tracker.getScreen()->paint(true, false);
}

// ----- Committing and cancelling.

// A commit whose mixer could not start confirms nothing: the restore point,
// the mixer snapshot and the copy stay, so that Cancel gets back to the
// last settings that played. A mixer that the screen left silent is
// started again with the settings committed now, also when they equal
// the copy's (the rate that played committed again).
void SectionSettings::commit(bool close)
{
	storeCurrentPaletteToDatabase();
	// The colours go into the database before the settings are applied from it.
	bool played = tracker.applySettings(tracker.getSettingsDatabase(), tracker.getSettingsDatabaseCopy(), true, true);
	// The mixer is started again only when applying succeeded, a screen setting earlier left it
	// silenced, and it is still not running.
	if (played && mixerSilenced && !tracker.getPlayerMaster()->getMasterMixer()->isStarted())
	{
		TMixerSettings settings;
		saveCurrentMixerSettings(settings);
		played = applyMixerSettingsNow(settings);
	}
	// A failed commit marks the mixer as silenced, so the next commit tries to start it again.
	mixerSilenced = !played;
	// The committed colours are shown also when their key equals the copy's
	// (a preview whose edits were undone again).
	for (ux_int32 n = 0; n < NUM_COLORS; n++)
		GlobalColorConfig::getInstance()->setColor(n, colorEntries[n].color);
	// Only a commit that played moves the restore point and the mixer snapshot forward.
	if (played)
	{
		saveCurrentGlobalPalette();
		takeMixerSnapshot();
	}
	if (close)
		hide();
	else
		update(false);
	tracker.getSectionSamples()->update(false);
	tracker.getScreen()->paint(true, false);
	// Apply renews the database copy only when the settings played; Ok leaves it, the panel being
	// hidden.
	if (!close && played)
		tracker.renewSettingsDatabaseCopy();
}

void SectionSettings::cancelSettings()
{
	// Colours and mixer are restored before the database reverts to the copy, then the panel hides
	// without going through show.
	restoreCurrentGlobalPalette();
	restoreCurrentMixerSettings();
	tracker.revertToSettingsDatabaseCopy();
	hide();
}

// ----- The predefined palettes and the font lists.

ux_int32 SectionSettings::getNumPredefinedColorPalettes()
{
	return TrackerConfig::numPredefinedColorPalettes;
}

UxString SectionSettings::getEncodedPalette(ux_int32 index) const
{
	const TColorPalette* palette = predefinedPalettes->restore(index);
	return ColorPaletteContainer::encodePalette(palette ? *palette : TColorPalette());
}

void SectionSettings::setEncodedPalette(ux_int32 index, const UxString& text)
{
	predefinedPalettes->store(index, ColorPaletteContainer::decodePalette(text));
}

void SectionSettings::setFontLists(UxListBox* families, UxListBox* faces)
{
	fontFamilyList = families;
	fontFaceList = faces;
}

void SectionSettings::enumerateFontFacesInListBox(ux_int32 family)
{
	// Without a face list nothing happens; a negative family only empties the list.
	if (!fontFaceList)
		return;
	fontFaceList->clear();
	if (family < 0)
		return;
	// The toolkit enumerates faces with a first call and then next calls until one returns null.
	for (const char* face = UxFont::getFirstFontEntryName((ux_uint32)family); face;
	     face = UxFont::getNextFontEntryName((ux_uint32)family))
		fontFaceList->addItem(face);
}
