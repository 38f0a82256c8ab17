/*
 * Builds the lower controls of the main screen: the main options grid, the list buttons, the jam
 * page with its piano, and the instrument and sample lists. Each builder begins a container
 * through MainScreenBuilder, adds controls at absolute screen positions, and finally adds the
 * container to the screen. initListboxesSection splits the width between the list buttons and the
 * lists and places the jam page above them. Several rows are laid out by chaining, with each
 * control placed from the right edge of the one before, so changing one width shifts every control
 * after it in that row.
 */
#include "app/screen/Tracker.h"

#include "app/views/InputControlListener.h"
#include "app/screen/MainScreenBuilder.h"
#include "app/screen/MainScreenIDs.h"
#include "app/views/PianoControl.h"
#include "app/settings/TrackerConfig.h"
#include "ui/UxButton.h"
#include "ui/UxContainer.h"
#include "ui/UxListBox.h"
#include "ui/UxScreen.h"
#include "ui/UxStaticText.h"

#include <algorithm>

using namespace MainScreenIDs;

namespace
{
	// The main options keep the handheld's width whatever the screen's.
	const UxSize MAIN_OPTIONS_SIZE(320, 64);
	// The 15 cells in 4 columns fill rows 0..3, and the last row holds 3 cells. Cell n sits at
	// column n % 4 and row n / 4, 78 px apart across and 14 px apart down, and each button is 77 x
	// 13.
	constexpr ux_int32 GRID_COLUMNS = 4;
	constexpr ux_int32 GRID_CELLS = 15;
	constexpr ux_int32 GRID_COLUMN_STEP = 78;
	constexpr ux_int32 GRID_ROW_STEP = 14;
	const UxSize GRID_BUTTON(77, 13);
	const char* const GRID_TEXT = "Unused";
	// The lists' shared width is at most this.
	constexpr ux_int32 MAX_LIST_WIDTH = 236;
	constexpr ux_int32 LIST_BUTTONS_OFFSET = 48;
	constexpr ux_int32 LOWER_AREA_HEIGHT = 64;
	constexpr ux_int32 JAM_RISE = 53;
	constexpr ux_int32 JAM_HEIGHT = 117;
	constexpr ux_int32 JAM_PIANO_HEIGHT = 87;
	constexpr ux_uint8 JAM_PIANO_KEYS = 96;
	constexpr ux_int32 JAM_PIANO_X_SCALE = 6;
	constexpr ux_int32 JAM_PIANO_Y_SCALE = 3;
	constexpr ux_int32 JAM_PIANO_FIRST_NOTE = 48;
	constexpr ux_int32 LIST_HEIGHT = 48;
	constexpr ux_int32 INSTRUMENT_EDIT_SIZE = 22;
	// Gaps along a row of the jam page: between paired buttons, and before
	// a label, a key group or the toggle.
	constexpr ux_int32 PAIR_GAP = 1;
	constexpr ux_int32 GROUP_GAP = 3;

	// Gives a grid button its final text and, when narrowed, its new width.
	void relabel(UxContainer* container, ux_int32 id, const UxString& text, ux_int32 width = 0)
	{
		// The ID must name a button inside this container. A width of 0 keeps the button's width.
		UxButton* button = static_cast<UxButton*>(container->getControlByID(id));
		button->setText(text);
		if (width > 0)
			button->setSize(UxSize(width, button->getSize().height));
	}

	// The place 1 px right of a control's right edge, at its height.
	UxPoint rightOf(const UxControl* control)
	{
		return UxPoint(control->getLocation().x + control->getSize().width + 1, control->getLocation().y);
	}

	// The jam page's play row: each button 1 px right of the one before.
	struct PlayButton
	{
		ux_int32 id;
		const char* text;
		ux_int32 width;
	};
	// Starting from x 4, these widths plus the 1 px gaps put the buttons at 4, 82, 120, 160, 199,
	// 238 and 276, ending at 315.
	const PlayButton JAM_PLAY_ROW[] = {
		{ BUTTON_PLAY_SONG, "Play Sng", 77 }, { BUTTON_PLAY_PATTERN, "Pat", 37 }, { BUTTON_PLAY_POSITION, "Pos", 39 },
		{ BUTTON_STOP, "Stop", 38 },          { BUTTON_RECORD, "Rec", 38 },       { BUTTON_ADD_CHANNELS, "Add", 37 },
		{ BUTTON_SUB_CHANNELS, "Sub", 39 },
	};

	// The record toggle alone does not repaint itself when pressed: its
	// text colour shows the record state.
	ux_uint32 playButtonFlags(ux_int32 id)
	{
		return id == BUTTON_RECORD ? MainScreenBuilder::FRAME | MainScreenBuilder::CLICK : MainScreenBuilder::STANDARD;
	}
}

void Tracker::initSectionMainOptions(ux_int32 x, ux_int32 y)
{
	MainScreenBuilder build(trackerScreen, this);
	UxContainer* container = build.beginContainer(CONTAINER_MAINOPTIONS, UxPoint(x, y), MAIN_OPTIONS_SIZE);
	// Every cell is first made a placeholder button with the next ID counting from BUTTON_ZAP. The
	// relabel calls then name the ones in use by ID, so those IDs must fall within the 15 cells.
	for (ux_int32 cell = 0; cell < GRID_CELLS; cell++)
	{
		const ux_int32 column = cell % GRID_COLUMNS;
		const ux_int32 row = cell / GRID_COLUMNS;
		build.button(BUTTON_ZAP + cell,
		             UxPoint(x + 4 + GRID_COLUMN_STEP * column, y + 5 + GRID_ROW_STEP * row), GRID_BUTTON,
		             GRID_TEXT);
	}
	relabel(container, BUTTON_ZAP, "Zap");
	relabel(container, BUTTON_LOAD, "Load");
	// Narrowing to 38 leaves room in the 77 px cell: 38 + 1 + 38 = 77 for Save and Save As. The
	// same sum holds for Pat with Pos (37 + 1 + 39) and for Stop with Rec (38 + 1 + 38).
	relabel(container, BUTTON_SAVE, "Save", 38);
	relabel(container, BUTTON_DISK_MENU, "Disk Op.");
	relabel(container, BUTTON_SAMPLE_EDITOR, "Smp. Ed.");
	relabel(container, BUTTON_INSTRUMENT_EDITOR, "Ins. Ed.");
	relabel(container, BUTTON_ADVANCED_EDIT, "Adv. Edit");
	relabel(container, BUTTON_TRANSPOSE, "Transpose");
	relabel(container, BUTTON_ABOUT, "About");
	relabel(container, BUTTON_OPTIMIZE, "Optimize");
	relabel(container, BUTTON_OPTIONS, "Options");
	relabel(container, BUTTON_CONFIG, "Config");
	relabel(container, BUTTON_PLAY_SONG, "Play Sng");
	relabel(container, BUTTON_PLAY_PATTERN, "Pat", 37);
	relabel(container, BUTTON_STOP, "Stop", 38);

	// 0xEF is the fonts' ellipsis: the caption leads to further input.
	build.button(BUTTON_SAVE_AS, rightOf(container->getControlByID(BUTTON_SAVE)), UxSize(38, 13), "As\xEF");
	build.button(BUTTON_PLAY_POSITION, rightOf(container->getControlByID(BUTTON_PLAY_PATTERN)), UxSize(39, 13), "Pos");
	build.button(BUTTON_RECORD, rightOf(container->getControlByID(BUTTON_STOP)), UxSize(38, 13), "Rec",
	             playButtonFlags(BUTTON_RECORD));
	// Row 3 begins at y + 47. Add and Sub share the fourth column there, where no grid cell was
	// made: x + 238 is column 3's left edge (4 + 3 * 78), and 238 + 37 + 1 = 276.
	const ux_int32 lastRow = y + 5 + GRID_ROW_STEP * 3;
	build.button(BUTTON_ADD_CHANNELS, UxPoint(x + 238, lastRow), UxSize(37, 13), "Add");
	build.button(BUTTON_SUB_CHANNELS, UxPoint(x + 276, lastRow), UxSize(39, 13), "Sub");
	trackerScreen->addControl(container);
}

void Tracker::initListboxesSection(ux_int32 x, ux_int32 y)
{
	const ux_int32 width = trackerScreen->getWidth();
	// The shared width is half the remaining width less 4, capped at 236. With x at 0 on a 320 px
	// screen it is 156, so the list buttons get 108 px and the lists start at x 108; on wide
	// screens it stops at 236.
	const ux_int32 shared = std::min((width - x) / 2 - 4, MAX_LIST_WIDTH);
	initListButtons(x, y, shared - LIST_BUTTONS_OFFSET);
	// The jam page sits 53 px above the lower area and spans the whole screen width.
	initJamPage(y - JAM_RISE);
	initInstrumentLists(x + shared - LIST_BUTTONS_OFFSET, y, shared);
}

void Tracker::initListButtons(ux_int32 x, ux_int32 y, ux_int32 width)
{
	MainScreenBuilder build(trackerScreen, this);
	UxContainer* container =
		build.beginContainer(CONTAINER_LISTBUTTONS, UxPoint(x, y), UxSize(width, LOWER_AREA_HEIGHT));
	const UxSize half(35, 13);
	const UxSize otherHalf(37, 13);
	build.button(BUTTON_PLAY_SONG, UxPoint(x + 4, y + 5), UxSize(73, 13), "Play Sng");
	UxButton* pattern = build.button(BUTTON_PLAY_PATTERN, UxPoint(x + 4, y + 19), UxSize(73, 13), "Pat");
	// Pat is built 73 px wide and then narrowed to 35, so Pos, placed to its right, lands at x + 4
	// + 35 + 1 = x + 40, in line with Rec and Sub. Then 40 + 37 + 1 = 78 is where the column of
	// panel buttons starts.
	pattern->setSize(half);
	build.button(BUTTON_PLAY_POSITION, rightOf(pattern), otherHalf, "Pos");
	build.button(BUTTON_STOP, UxPoint(x + 4, y + 33), half, "Stop");
	build.button(BUTTON_RECORD, UxPoint(x + 40, y + 33), otherHalf, "Rec", playButtonFlags(BUTTON_RECORD));
	build.button(BUTTON_ADD_CHANNELS, UxPoint(x + 4, y + 47), half, "Add");
	build.button(BUTTON_SUB_CHANNELS, UxPoint(x + 40, y + 47), otherHalf, "Sub");
	const UxSize panel(26, 13);
	build.button(BUTTON_INSTRUMENT_EDITOR, UxPoint(x + 78, y + 5), panel, "Ins");
	build.button(BUTTON_SAMPLE_EDITOR, UxPoint(x + 78, y + 19), panel, "Smp");
	build.button(BUTTON_ADVANCED_EDIT, UxPoint(x + 78, y + 33), panel, "Adv");
	build.button(BUTTON_TRANSPOSE, UxPoint(x + 78, y + 47), panel, "Trn");
	trackerScreen->addControl(container);
}

// The jam page: a full-width piano, a row of values with their buttons and
// the editing keys placed each from the right edge of the one before, and
// the play row under it.
void Tracker::initJamPage(ux_int32 y)
{
	const ux_int32 width = trackerScreen->getWidth();
	MainScreenBuilder build(trackerScreen, this);
	UxContainer* container = build.beginContainer(CONTAINER_JAM, UxPoint(0, y), UxSize(width, JAM_HEIGHT));
	// The piano is inset 2 px on each side and 1 px from the container's top, and it is given
	// jamPianoListener() as its listener.
	PianoControl* piano = build.add(new PianoControl(PIANO_JAM, trackerScreen, jamPianoListener(),
	                                                 UxPoint(2, y + 1), UxSize(width - 4, JAM_PIANO_HEIGHT),
	                                                 JAM_PIANO_KEYS, true));
	piano->setBorderColor(TrackerConfig::colorThemeMain);
	piano->setMode(PianoControl::ModePlay);
	piano->setxScale(JAM_PIANO_X_SCALE);
	piano->setyScale(JAM_PIANO_Y_SCALE);
	piano->assureNoteVisible(JAM_PIANO_FIRST_NOTE);

	// The button row starts 1 px under the piano, and texts are drawn 2 px lower than the buttons.
	const ux_int32 buttonY = piano->getLocation().y + piano->getSize().height + 1;
	const ux_int32 textY = buttonY + 2;
	ux_int32 nextX = 4;
	// place records where the next control goes: the control's right edge plus the gap. The
	// control is returned only so calls can be chained.
	auto place = [&nextX](UxControl* control, ux_int32 gap) {
		nextX = control->getLocation().x + control->getSize().width + gap;
		return control;
	};
	const UxSize stepButton(12, 11);
	const struct
	{
		const char* label;
		ux_int32 valueID;
		ux_int32 plusID;
		const UxString& plusText;
		ux_int32 minusID;
		const UxString& minusText;
	} values[] = {
		{ "Pos", STATICTEXT_JAM_ORDER, BUTTON_JAM_ORDER_NEXT, TrackerConfig::stringButtonPlus, BUTTON_JAM_ORDER_PREVIOUS,
		  TrackerConfig::stringButtonMinus },
		{ "Pat", STATICTEXT_JAM_PATTERN, BUTTON_PATTERN_NEXT, TrackerConfig::stringButtonPlus, BUTTON_PATTERN_PREVIOUS,
		  TrackerConfig::stringButtonMinus },
		{ "Ins", STATICTEXT_JAM_INSTRUMENT, BUTTON_INSTRUMENT_NEXT, TrackerConfig::stringButtonUp,
		  BUTTON_INSTRUMENT_PREVIOUS, TrackerConfig::stringButtonDown },
	};
	// Each group runs label, value, plus, minus. For example, a value ending at x 40 puts plus at
	// 41, and a 12 px plus puts minus at 54; a 3 px gap follows minus before the next label.
	for (const auto& entry : values)
	{
		place(build.label(LABEL_PLAIN, UxPoint(nextX, textY), entry.label), GROUP_GAP);
		place(build.value(entry.valueID, UxPoint(nextX, textY), "FF"), PAIR_GAP);
		place(build.button(entry.plusID, UxPoint(nextX, buttonY), stepButton, entry.plusText), PAIR_GAP);
		place(build.button(entry.minusID, UxPoint(nextX, buttonY), stepButton, entry.minusText), GROUP_GAP);
	}
	const struct
	{
		ux_int32 id;
		const char* text;
		ux_int32 width;
	} keys[] = {
		{ InputControlListener::BUTTON_INS, "Ins", 17 },
		{ InputControlListener::BUTTON_DEL, "Del", 17 },
		{ InputControlListener::BUTTON_BACK, "Back", 22 },
		{ InputControlListener::BUTTON_OFF, "Off", 17 },
	};
	for (const auto& key : keys)
	{
		UxButton* button = build.button(key.id, UxPoint(nextX, buttonY), UxSize(key.width, 11), key.text,
		                                MainScreenBuilder::STANDARD | MainScreenBuilder::TINY);
		// The builder creates each editing key, and its listener is then switched to the jam
		// piano's listener.
		button->setListener(jamPianoListener());
		place(button, PAIR_GAP);
	}
	// The last key left a 1 px pair gap; this widens it to the 3 px group gap before the size
	// toggle, which sits 1 px lower than the keys.
	nextX += GROUP_GAP - PAIR_GAP;
	build.button(BUTTON_JAM_PIANO_SIZE, UxPoint(nextX, buttonY + 1), stepButton,
	             TrackerConfig::stringButtonCollapsed,
	             MainScreenBuilder::CLICK | MainScreenBuilder::REPAINT | MainScreenBuilder::THEMED);

	// The play row starts 14 px below the button row: 11 px buttons plus 3 px.
	UxPoint at(4, buttonY + 14);
	for (const PlayButton& play : JAM_PLAY_ROW)
		at = rightOf(build.button(play.id, at, UxSize(play.width, 11), play.text, playButtonFlags(play.id)));
	trackerScreen->addControl(container);
}

void Tracker::initInstrumentLists(ux_int32 x, ux_int32 y, ux_int32 shared)
{
	const ux_int32 width = trackerScreen->getWidth();
	MainScreenBuilder build(trackerScreen, this);
	UxContainer* container = build.beginContainer(CONTAINER_LISTS, UxPoint(x, y),
	                                              UxSize(width - x, LOWER_AREA_HEIGHT));
	const ux_uint32 themed = MainScreenBuilder::CLICK | MainScreenBuilder::THEMED;
	UxButton* enable = build.button(BUTTON_INSTRUMENTS, UxPoint(x + 2, y + 1), UxSize(92, 11), "Instruments",
	                                themed);
	// The Instruments toggle starts pressed, while the sample header, its instrument number and
	// the samples list start hidden.
	enable->setPressed(true);
	UxStaticText* heading = build.label(STATICTEXT_SAMPLEHEADER, UxPoint(x + 3, y + 3), "Samples / Ins:");
	heading->setListener(this);
	heading->hide(true);
	build.value(STATICTEXT_SAMPLEHEADER_INSTRUMENT, UxPoint(x + 115, y + 3), "xx")->hide(true);
	const UxSize smallButton(15, 9);
	build.button(BUTTON_INSTRUMENT_PLUS, UxPoint(x + 96, y + 2), smallButton, TrackerConfig::stringButtonPlus);
	build.button(BUTTON_INSTRUMENT_MINUS, UxPoint(x + 112, y + 2), smallButton, TrackerConfig::stringButtonMinus);
	build.button(BUTTON_FLIP_LISTS, UxPoint(width - 27, y + 1), UxSize(24, 11), "Flip",
	             themed | MainScreenBuilder::REPAINT);
	// These buttons are placed from the screen's right edge, 16 px apart for 15 px buttons: next
	// at width - 59, previous at width - 43, and Flip at width - 27.
	build.button(BUTTON_INSTRUMENT_PREVIOUS, UxPoint(width - 43, y + 2), smallButton, TrackerConfig::stringButtonUp);
	build.button(BUTTON_INSTRUMENT_NEXT, UxPoint(width - 59, y + 2), smallButton, TrackerConfig::stringButtonDown);

	// The instrument list is numbered from 1 and filled once here. The sample list is numbered
	// from 0, starts empty, and is filled by updateSamplesListBox.
	listBoxInstruments = build.add(newItemList(LISTBOX_INSTRUMENTS, UxPoint(x + 2, y + 13),
	                                           UxSize(shared + 51, LIST_HEIGHT), 1));
	fillInstrumentListBox(listBoxInstruments);
	build.label(LABEL_SAMPLES, UxPoint(x + shared + 58, y + 3), "Samples");
	listBoxSamples = build.add(newItemList(LISTBOX_SAMPLES, UxPoint(x + shared + 2, y + 13),
	                                       UxSize(shared - 4, LIST_HEIGHT), 0));
	listBoxSamples->hide(true);
	trackerScreen->addControl(container);
}

// The jam piano and the jam page's editing keys play through the
// on-screen keyboard's listener, as the keyboards' own keys do.
EventListenerInterface* Tracker::jamPianoListener() const
{
	// Returns the pointer held by inputControlListener without passing on ownership.
	return inputControlListener.get();
}

// The instrument and sample lists: names edited in place, numbered from
// firstNumber.
UxListBox* Tracker::newItemList(ux_int32 id, const UxPoint& location, const UxSize& size, ux_int32 firstNumber)
{
	UxListBox* list = new UxListBox(id, trackerScreen, this, location, size, true, true, true, true);
	list->setFrameColor(&TrackerConfig::colorThemeMain);
	list->setShowIndex(true);
	list->setIndexBaseCount(firstNumber);
	// This limit of 22 matches the NAME_LENGTH used when an edited name is stored.
	list->setMaxEditSize(INSTRUMENT_EDIT_SIZE);
	return list;
}
