/*
 * Builds and runs the colour editor page, working on the configuration screen's colour state
 * through SectionSettings. The list selects a colour row, the three sliders set its red, green and
 * blue parts from 0 to 255, and the buttons act on the current colour or the palettes. init hands
 * the list to the screen with setColorList and gives the preview button the address of the
 * screen's current colour. update reads that colour back into the sliders and makes Paste
 * clickable only while the screen has a copied colour. An event that changes the current colour
 * returns RefreshPages so the sliders follow it.
 */
#include "app/configuration/TabPageLayout_2.h"

#include "app/configuration/SectionSettings.h"
#include "app/configuration/UxColPrevButton.h"
#include "app/settings/TrackerConfig.h"
#include "ui/UxButton.h"
#include "ui/UxListBox.h"
#include "ui/UxSlider.h"

namespace
{
	const ux_uint32 TINY_BUTTON = MainScreenBuilder::STANDARD | MainScreenBuilder::TINY;
	// The list takes the page's height but for the controls below it.
	constexpr ux_int32 LIST_HEIGHT_LESS = 66;
	constexpr ux_int32 LIST_TOP = 14;
	constexpr ux_int32 PREVIEW_BELOW_LIST = 15;
	// This is the top value of each component slider.
	constexpr ux_uint32 FULL_COMPONENT = 255;
	constexpr ux_int32 PALETTE_LEFT = 60;
	// With buttons 9 pixels wide, this pitch leaves a one-pixel gap between palette buttons.
	constexpr ux_int32 PALETTE_PITCH = 10;
	constexpr ux_int32 PALETTES_TOP = 104;
	constexpr ux_int32 STORE_AFTER_PALETTES = 2;
}

void TabPageLayout_2::init(UxScreen* uxScreen)
{
	MainScreenBuilder build = beginPage(uxScreen);
	heading(build, UxPoint(2, 2), "Colors");
	build.button(BUTTON_IMPORT, UxPoint(54, 2), UxSize(9, 9), "I", TINY_BUTTON);
	build.button(BUTTON_EXPORT, UxPoint(64, 2), UxSize(9, 9), "E", TINY_BUTTON);
	build.button(BUTTON_RESTORE, UxPoint(75, 2), UxSize(39, 9), "Restore", TINY_BUTTON);
	build.button(BUTTON_PREVIEW, UxPoint(115, 2), UxSize(39, 9), "Preview", TINY_BUTTON);
	initColorList(build);
	// The list's height is passed so the preview sits just below the list. The list's top is 14,
	// and the preview's y is height + 15, which is one pixel under the list's bottom.
	initColorControls(build, HEIGHT - LIST_HEIGHT_LESS);
	initPalettes(build);
}

// Bordered in the theme colour, its selection kept and at full brightness
// also while another control has the keyboard, which it never takes.
void TabPageLayout_2::initColorList(MainScreenBuilder& build)
{
	UxListBox* list = build.add(new UxListBox(LISTBOX_COLORS, build.getScreen(), this, UxPoint(2, LIST_TOP),
	                                          UxSize(153, HEIGHT - LIST_HEIGHT_LESS), true, false, true, true));
	list->setFrameColor(&TrackerConfig::colorThemeMain);
	list->setGainsFocus(false);
	list->setDimSelectionWithoutFocus(false);
	// At most NUM_COLORS rows are added, and a null name ends the list early; rows are named in
	// the order getColorNumberOfRow gives.
	for (ux_int32 row = 0; row < SectionSettings::NUM_COLORS; row++)
	{
		const char* name = screen.getColorEntryName(screen.getColorNumberOfRow(row));
		if (!name)
			break;
		list->addItem(name);
	}
	screen.setColorList(list);
}

void TabPageLayout_2::initColorControls(MainScreenBuilder& build, ux_int32 listHeight)
{
	build.add(new UxColPrevButton(BUTTON_PREVIEW_COLOR, build.getScreen(), this,
	                              UxPoint(88, listHeight + PREVIEW_BELOW_LIST), UxSize(31, 34),
	                              &screen.getCurrentColor()));
	build.button(BUTTON_COPY, UxPoint(122, 68), UxSize(32, 9), "Copy", TINY_BUTTON);
	build.button(BUTTON_PASTE, UxPoint(122, 78), UxSize(32, 9), "Paste", TINY_BUTTON);
	build.button(BUTTON_DARKER, UxPoint(122, 91), UxSize(16, 9), "<<", TINY_BUTTON);
	build.button(BUTTON_BRIGHTER, UxPoint(139, 91), UxSize(15, 9), ">>", TINY_BUTTON);
	const char* const names[] = {"R", "G", "B"};
	for (ux_int32 component = 0; component < 3; component++)
	{
		build.label(0, UxPoint(2, 68 + 12 * component), names[component]);
		// The ids run from SLIDER_RED, so handleControl turns an id back into component 0, 1 or 2
		// by subtracting SLIDER_RED.
		slider(build, SLIDER_RED + component, UxPoint(12, 67 + 12 * component), 74, FULL_COMPONENT, BAR_QUARTER);
	}
}

void TabPageLayout_2::initPalettes(MainScreenBuilder& build)
{
	build.label(0, UxPoint(2, 105), "Predef:");
	ux_int32 x = PALETTE_LEFT;
	for (ux_int32 i = 0; i < TrackerConfig::numPredefinedColorPalettes; i++)
	{
		// This is a one-letter string with its terminator: i = 0 gives "A" and i = 1 gives "B".
		const char letter[] = {(char)('A' + i), 0};
		build.button(BUTTON_FIRST_PALETTE + i, UxPoint(x, PALETTES_TOP), UxSize(9, 9), letter, TINY_BUTTON);
		x += PALETTE_PITCH;
	}
	// Store follows the last palette button. With six palettes, x ends at 60 + 6 × 10 = 120, so
	// Store sits at 122.
	build.button(BUTTON_STORE, UxPoint(x + STORE_AFTER_PALETTES, PALETTES_TOP), UxSize(32, 9), "Store",
	             MainScreenBuilder::FRAME | MainScreenBuilder::CLICK | MainScreenBuilder::TINY);
}

// The list's selection is the user's: a refresh leaves it.
void TabPageLayout_2::update(UxScreen*, TrackerSettingsDatabase*, ModuleEditor&)
{
	const UxColor& colour = screen.getCurrentColor();
	const ux_int32 components[] = {colour.r, colour.g, colour.b};
	for (ux_int32 component = 0; component < 3; component++)
		showSliderValue(*find<UxSlider>(SLIDER_RED + component), components[component]);
	// While the screen has no copied colour, Paste cannot be clicked.
	find<UxButton>(BUTTON_PASTE)->setClickable(screen.getColorClipboard() != nullptr);
}

TabPage::Outcome TabPageLayout_2::handleControl(UxControl& control, const UxEvent& event)
{
	const ux_int32 controlID = control.getID();
	if (controlID == LISTBOX_COLORS)
	{
		if (event.getID() != EventSelectionMade)
			return NoRefresh;
		// The event's int is the list row; selectColorRow on the screen turns it into the colour
		// to edit.
		screen.selectColorRow(event.getInt());
		return RefreshPages;
	}
	if (controlID >= SLIDER_RED && controlID <= SLIDER_BLUE)
	{
		if (event.getID() != EventValueEdited)
			return NoRefresh;
		// The component index is the id's offset: for example, 109 gives 1, green.
		screen.setCurrentColorComponent(controlID - SLIDER_RED,
		                                (ux_int32)static_cast<UxSlider&>(control).getCurrentValue());
		return RefreshPages;
	}
	return handleButton(controlID, event);
}

// Darker and brighter also act on a held button's repeats; the other
// buttons on their command only.
TabPage::Outcome TabPageLayout_2::handleButton(ux_int32 controlID, const UxEvent& event)
{
	const bool command = event.getID() == EventAction;
	const bool repeatable = command || event.getID() == EventActionRepeat;
	// The palette buttons are a run of ids from BUTTON_FIRST_PALETTE. Every event on them returns
	// NoRefresh, and only a command picks a palette.
	if (controlID >= BUTTON_FIRST_PALETTE && controlID < BUTTON_FIRST_PALETTE + TrackerConfig::numPredefinedColorPalettes)
	{
		if (command)
			screen.choosePredefinedPalette(controlID - BUTTON_FIRST_PALETTE);
		return NoRefresh;
	}
	switch (controlID)
	{
		case BUTTON_COPY:
			if (!command)
				return NoRefresh;
			screen.copyColor();
			return RefreshPages;
		case BUTTON_PASTE:
			// A command refreshes the pages only when pasteColor reports that it pasted.
			return command && screen.pasteColor() ? RefreshPages : NoRefresh;
		case BUTTON_DARKER:
		case BUTTON_BRIGHTER:
			if (!repeatable)
				return NoRefresh;
			if (controlID == BUTTON_DARKER)
				screen.darkenColor();
			else
				screen.brightenColor();
			return RefreshPages;
		case BUTTON_PREVIEW:
			if (command)
				screen.previewColors();
			return NoRefresh;
		case BUTTON_STORE:
			if (command)
				screen.toggleStoreMode();
			return NoRefresh;
		case BUTTON_IMPORT:
			if (command)
				screen.importCurrentColorPalette();
			return NoRefresh;
		case BUTTON_EXPORT:
			if (command)
				screen.exportCurrentColorPalette();
			return NoRefresh;
		case BUTTON_RESTORE:
			if (command)
				screen.showRestorePaletteMessageBox();
			return NoRefresh;
		// The preview colour button belongs to this page, but its events change nothing.
		case BUTTON_PREVIEW_COLOR:
			return NoRefresh;
		default:
			return NotOnPage;
	}
}
