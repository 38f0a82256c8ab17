/*
 * Draws a tracker pattern as a grid of channel slots and rows, and keeps the view's scroll state,
 * the editor cursor and four scrollbars in step. The attached PatternEditor owns the pattern, the
 * cursor and the selection; this control caches its module and pattern pointers, listens for its
 * notifications, re-reads them on reload and drops them on destroy. adjustExtents derives the grid
 * size and per-column pixel offsets from the font, and scrolling and painting read those values,
 * so it must run after any font, size or location change. paint validates the view, then walks
 * screen lines through lineSource, which in prospective mode can take rows from neighbouring
 * orders.
 */
#include "tracker/PatternEditorControl.h"

#include "tracker/ScrollFraction.h"
#include "tracker/TrackerConfig.h"

#include "quibbplay/model/XModule.h"

#include "ui/UxContextMenu.h"
#include "ui/UxDialogBase.h"
#include "ui/UxFont.h"
#include "ui/UxGraphicsAbstract.h"
#include "ui/UxMenu.h"
#include "ui/UxScreen.h"
#include "ui/UxScrollbar.h"
#include "ui/base/KeyModifiers.h"
#include "ui/base/UxUIConfig.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
// ONE is the full scrollbar position or bar size; fractions from the bars are divided by it to get
// a share of the rows or channels.
constexpr ux_int32 ONE = 65536;
constexpr ux_int32 HALF = 32768;
// Scale factors passed to UxColor::scaled for the top and bottom of each channel heading's shaded
// gradient, with a separate pair used while that channel's menu is open.
constexpr ux_int32 HEADING_TOP = 80000;
constexpr ux_int32 HEADING_BOTTOM = 50000;
constexpr ux_int32 MENU_HEADING_TOP = 60000;
constexpr ux_int32 MENU_HEADING_BOTTOM = 30000;
constexpr ux_int32 INNER_COLUMNS = PatternEditorTools::INNER_LAST + 1;
const UxColor UNFOCUSED_CURSOR_LINE(64, 64, 64);
const UxColor UNFOCUSED_CURSOR_LINE_BRIGHT(85, 85, 85);
const UxColor UNFOCUSED_CURSOR_LINE_DARK(32, 32, 32);
const UxColor MUTED_HEADING(128, 128, 128);

// A null text marks a separator, which buildChannelMenu draws as a row of separator glyphs.
struct MenuEntry
{
	const char* text;
	ux_int32 id;
};

const MenuEntry CHANNEL_MENU[] = {
	{"Mute channel", 100}, {"Solo channel", 101}, {"Unmute all", 102}, {nullptr, UxMenu::SEPARATOR_ID},
	{"Mark channel", 103}, {"Mark all", 4}, {nullptr, UxMenu::SEPARATOR_ID}, {"Undo", 7}, {"Redo", 8},
	{nullptr, UxMenu::SEPARATOR_ID}, {"Cut", 1}, {"Copy", 2}, {"Paste", 3}, {"Porous Paste", 104},
	{nullptr, UxMenu::SEPARATOR_ID}, {"Swap channels", 105}};

// r mod interval with r as an unsigned 32-bit number; an interval of 0
// (a hand-edited setting) matches no row.
bool onInterval(ux_int32 r, ux_uint32 interval)
{
	return interval != 0 && (ux_uint32)r % interval == 0;
}

UxColor clampedSum(const UxColor& a, const UxColor& b)
{
	return UxColor(std::min(a.r + b.r, 255), std::min(a.g + b.g, 255), std::min(a.b + b.b, 255));
}

UxColor average(const UxColor& a, const UxColor& b)
{
	return UxColor((a.r + b.r) / 2, (a.g + b.g) / 2, (a.b + b.b) / 2);
}

UxColor complementOf(const UxColor& from, const UxColor& color)
{
	return UxColor(std::max(from.r - color.r, 0), std::max(from.g - color.g, 0), std::max(from.b - color.b, 0));
}

UxColor inverted(const UxColor& color)
{
	return UxColor(255 - color.r, 255 - color.g, 255 - color.b);
}

UxColor& staticTextColor()
{
	return UxUIConfig::getInstance()->getColor(UxUIConfig::ColorStaticText);
}

bool hasRows(const TXMPattern* pattern)
{
	return PatternEditorTools::hasCells(pattern) && pattern->rows > 0;
}

// Inner columns outside 0..7 (set by callers unchecked) would index past
// the offset table.
ux_int32 innerColumn(ux_int32 inner)
{
	return inner < 0 || inner > PatternEditorTools::INNER_LAST ? 0 : inner;
}

// Inner columns 1 and 2 form one pair and 3 and 4 another; a selection edge on either member
// covers both, so the left edge moves to the first and the right edge to the second.
ux_int32 widenLeft(ux_int32 inner)
{
	return inner == 2 ? 1 : inner == 4 ? 3 : inner;
}

ux_int32 widenRight(ux_int32 inner)
{
	return inner == 1 ? 2 : inner == 3 ? 4 : inner;
}
}

// Which pattern row a screen line shows: the shown pattern's, a neighbour
// pattern's (prospective mode) or none.
struct PatternEditorControl::LineSource
{
	TXMPattern* pattern = nullptr;
	ux_int32 row = 0;
	ux_int32 order = -1;
	bool neighbour = false;
};

struct PatternEditorControl::PaintColors
{
	UxColor base;
	UxColor bright;
	UxColor dark;
};

// The editor's selection put in order, inner columns widened to their
// groups; empty while either corner is unset.
struct PatternEditorControl::SelectionBox
{
	bool valid = false;
	ux_int32 left = 0, right = 0, top = 0, bottom = 0, leftInner = 0, rightInner = 0;

	explicit SelectionBox(const PatternEditor::Selection& selection)
	{
		// Corners are ordered by channel first and inner column second, while the rows are ordered
		// on their own, so a selection dragged up and to the left still gives top at most bottom
		// and left at most right.
		PatternEditor::Position a = selection.start, b = selection.end;
		if (a.channel > b.channel || (a.channel == b.channel && a.inner > b.inner))
			std::swap(a, b);
		left = a.channel;
		right = b.channel;
		leftInner = widenLeft(innerColumn(a.inner));
		rightInner = widenRight(innerColumn(b.inner));
		top = std::min(a.row, b.row);
		bottom = std::max(a.row, b.row);
		// Unset corners carry negative values, so a negative left channel or top row leaves the
		// box invalid and contains always false.
		valid = left >= 0 && top >= 0;
	}

	bool contains(ux_int32 c, ux_int32 r) const
	{
		return valid && c >= left && c <= right && r >= top && r <= bottom;
	}
};

PatternEditorControl::TransposeHandlerResponder::TransposeHandlerResponder(PatternEditorControl& view) :
	view(view), request{TRANSPOSE_HIGHEST_NOTE, 0, 0, 0, 0, 0}, operation(nullptr), countedPattern(nullptr)
{
}

// The pattern is kept so that ActionOkay can tell whether the editor still shows the pattern whose
// erased notes were counted.
void PatternEditorControl::TransposeHandlerResponder::setRequest(
	const PatternEditorTools::TransposeParameters& parameters, Operation newOperation, const TXMPattern* pattern)
{
	request = parameters;
	operation = newOperation;
	countedPattern = pattern;
}

// Runs the stored transpose for real, passing false; -1 means no request was ever stored.
ux_int32 PatternEditorControl::TransposeHandlerResponder::ActionOkay(UxObject* /*sender*/)
{
	if (!operation)
		return -1;
	// Timer events and song following go on under the box and may attach
	// another pattern, whose notes must not be erased unasked.
	PatternEditor* editor = view.getPatternEditor();
	if (editor && editor->getPattern() == countedPattern)
		(editor->*operation)(request, false);
	return 0;
}

ux_int32 PatternEditorControl::TransposeHandlerResponder::ActionCancel(UxObject* /*sender*/)
{
	return 0;
}

// The channel menu is built with font 1 before setFont, because setFont measures that menu to
// decide whether to rebuild it in the grid's font.
PatternEditorControl::PatternEditorControl(ux_int32 id, UxScreen* screen, EventListenerInterface* listener,
                                           const UxPoint& location, const UxSize& size) :
	UxControl(id, screen, listener, location, size),
	rowAdd(1),
	spacing(0),
	highlightInterval1(4),
	highlightInterval2(8),
	highlightRow1(false),
	highlightRow2(false),
	hexRowNumbers(true),
	wrapAround(true),
	prospective(false),
	tabToNote(true),
	clickToCursor(true),
	multiChannelEdit(false),
	scrollMode(ScrollModeToEnd),
	muteFade(DEFAULT_MUTE_FADE),
	zeroEffectGlyph((unsigned char)PatternTools::GLYPH_EMPTY),
	editedOrderIndex(-1),
	playMarkerOrder(-1),
	playMarkerRow(-1),
	menuChannel(-1),
	mouseSelecting(false),
	themeColor(&TrackerConfig::colorThemeMain),
	cursorLineColor(&TrackerConfig::colorPatternEditorCursorLine),
	selectionColor(&TrackerConfig::colorPatternEditorSelection),
	font(nullptr),
	scrollbars{},
	capturedScrollbar(nullptr),
	patternEditor(nullptr),
	module(nullptr),
	pattern(nullptr),
	firstRow(0),
	firstChannel(0),
	gridWidth(0),
	gridHeight(0),
	slotWidth(0),
	columnOffsets{},
	columnWidths{},
	editMode(EditModeDefault),
	selectionModifier(KeyModifierShift),
	channelMenu(nullptr),
	transposeResponder(nullptr),
	transposeWarning(nullptr)
{
	std::memset(muteChannels, 0, sizeof(muteChannels));
	std::memset(recordChannels, 0, sizeof(recordChannels));
	createScrollbars();
	buildChannelMenu(UxFont::getFont(1));
	setFont(UxFont::getFont(0));
	switchEditMode(EditModeDefault);
	setRecordMode(false);
	transposeResponder = new TransposeHandlerResponder(*this);
}

// Removing the listener first keeps the editor from notifying a control that no longer exists.
PatternEditorControl::~PatternEditorControl()
{
	if (patternEditor)
		patternEditor->removeNotificationListener(this);
	deleteScrollbars();
	delete channelMenu;
	delete transposeResponder;
	delete transposeWarning;
}

// Any previous menu is deleted first, so this can be called again to rebuild the menu in another
// font.
void PatternEditorControl::buildChannelMenu(UxFont* menuFont)
{
	delete channelMenu;
	channelMenu = new UxContextMenu(CHANNEL_MENU_ID, screen, this, UxPoint(0, 0), TrackerConfig::colorThemeMain,
	                                false, menuFont);
	channelMenu->setNotifyOnDismiss(true);
	const std::string separator(SEPARATOR_LENGTH, (char)SEPARATOR_GLYPH);
	for (const MenuEntry& entry : CHANNEL_MENU)
		channelMenu->addEntry(entry.text ? entry.text : separator.c_str(), entry.id);
}

// Each bar's position and length are fixed here from the control's location and size, so a move or
// resize has to delete and recreate all four. The vertical bars span the full height, while the
// horizontal ones are inset by SCROLLBAR_SIZE at both ends so they do not overlap them.
void PatternEditorControl::createScrollbars()
{
	const ux_int32 x = location.x, y = location.y, w = size.width, h = size.height;
	scrollbars[ScrollbarLeft] = new UxScrollbar(ScrollbarLeft, screen, this, UxPoint(x, y), h, false);
	scrollbars[ScrollbarRight] =
		new UxScrollbar(ScrollbarRight, screen, this, UxPoint(x + w - SCROLLBAR_SIZE, y), h, false);
	scrollbars[ScrollbarTop] =
		new UxScrollbar(ScrollbarTop, screen, this, UxPoint(x + SCROLLBAR_SIZE, y), w - 2 * SCROLLBAR_SIZE, true);
	scrollbars[ScrollbarBottom] = new UxScrollbar(ScrollbarBottom, screen, this,
	                                              UxPoint(x + SCROLLBAR_SIZE, y + h - SCROLLBAR_SIZE),
	                                              w - 2 * SCROLLBAR_SIZE, true);
	for (UxScrollbar* bar : scrollbars)
		bar->setOwner(this);
}

void PatternEditorControl::deleteScrollbars()
{
	// Clearing the capture first keeps dispatchToScrollbar from forwarding events to a deleted
	// bar.
	capturedScrollbar = nullptr;
	for (UxScrollbar*& bar : scrollbars)
	{
		delete bar;
		bar = nullptr;
	}
}

ux_int32 PatternEditorControl::fontWidth() const
{
	return font ? (ux_int32)font->getCharWidth() : 0;
}

ux_int32 PatternEditorControl::fontHeight() const
{
	return font ? (ux_int32)font->getCharHeight() : 0;
}

ux_int32 PatternEditorControl::rows() const
{
	return pattern ? pattern->rows : 0;
}

ux_int32 PatternEditorControl::channelCount() const
{
	return patternEditor ? patternEditor->getNumChannels() : 0;
}

ux_int32 PatternEditorControl::visibleRows() const
{
	// Counts only whole lines: with a grid height of 160 and a 16-pixel font this gives 10.
	return fontHeight() > 0 ? (ux_int32)gridHeight / fontHeight() : 0;
}

ux_int32 PatternEditorControl::visibleChannels() const
{
	return slotWidth > 0 ? gridWidth / slotWidth : 0;
}

ux_int32 PatternEditorControl::getRowCountWidth() const
{
	if (!pattern)
		return 0;
	// In prospective mode the width is fixed at 2 hex or 3 decimal digits, so neighbour patterns
	// of other lengths line up with the edited one. Otherwise it is the digit count of the last
	// row index.
	if (prospective)
		return fontWidth() * (hexRowNumbers ? 2 : 3);
	const ux_uint32 last = rows() > 0 ? (ux_uint32)(rows() - 1) : 0;
	return fontWidth() * (hexRowNumbers ? PatternTools::getHexNumDigits(last) : PatternTools::getDecNumDigits(last));
}

// Each slot holds ten characters: note 3, instrument 2, volume 2, effect 1 and operand 2, plus
// spacing and gap pixels. With an 8-pixel font and zero spacing, slotWidth is 87 and the offsets
// are 0, 25, 33, 42, 50, 59, 68, 76 and 87. That leaves 3 pixels after the operand for the
// separator that paintSeparators draws there.
void PatternEditorControl::adjustExtents()
{
	const ux_int32 cw = fontWidth();
	// 24 pixels go to the two scrollbars and the separator gaps; the height also loses one line
	// for the channel headings.
	gridWidth = size.width - getRowCountWidth() - 24;
	gridHeight = (ux_uint32)(size.height - fontHeight() - 24);
	slotWidth = 10 * cw + 3 * spacing + 7;
	columnOffsets[0] = 0;
	columnOffsets[1] = 3 * cw + spacing + 1;
	columnOffsets[2] = columnOffsets[1] + cw;
	columnOffsets[3] = columnOffsets[1] + 2 * cw + spacing + 1;
	columnOffsets[4] = columnOffsets[3] + cw;
	columnOffsets[5] = columnOffsets[4] + cw + spacing + 1;
	columnOffsets[6] = columnOffsets[5] + cw + 1;
	columnOffsets[7] = columnOffsets[6] + cw;
	// The ninth offset is the slot's end, so index inner + 1 is valid for every inner column, as
	// assureCursorVisible needs.
	columnOffsets[8] = slotWidth;
	columnWidths[0] = 3 * cw;
	for (ux_int32 i = 1; i < INNER_COLUMNS; i++)
		columnWidths[i] = cw;
}

// Drops the cached module and pattern before attaching, so a null editor leaves the control with
// no pattern, and every method that checks pattern then does nothing.
void PatternEditorControl::attachPatternEditor(PatternEditor* editor)
{
	if (patternEditor)
		patternEditor->removeNotificationListener(this);
	patternEditor = editor;
	module = nullptr;
	pattern = nullptr;
	if (editor)
	{
		editor->addNotificationListener(this);
		module = editor->getModule();
		pattern = editor->getPattern();
	}
	adjustExtents();
	adjustScrollBarPositionsAndSizes();
}

void PatternEditorControl::setFont(UxFont* newFont)
{
	// An unknown font id gives null; the grid keeps its font.
	if (!newFont)
		return;
	font = newFont;
	adjustExtents();
	UxMenu* menu = channelMenu->getMenu();
	// If the menu in its current font is narrower than one channel slot, the grid's font is used;
	// otherwise font 1 is used.
	const bool narrow = menu->getBoundingRect().x2 - menu->getBoundingRect().x1 < slotWidth;
	UxFont* menuFont = narrow ? font : UxFont::getFont(1);
	// The menu's font is fixed at construction: rebuild it in the chosen
	// font when that differs.
	if (menuFont != menu->getFont())
		buildChannelMenu(menuFont);
	// The control's size is reset from the menu's bounds whether or not the menu was rebuilt,
	// because the grid font may have changed them.
	const UxRect bounds = channelMenu->getMenu()->getBoundingRect();
	channelMenu->setSize(UxSize(bounds.x2 - bounds.x1, bounds.y2 - bounds.y1));
	assureCursorVisible(true, true);
}

void PatternEditorControl::setSize(const UxSize& newSize)
{
	UxControl::setSize(newSize);
	adjustExtents();
	deleteScrollbars();
	createScrollbars();
	adjustScrollBarSizes();
	assureCursorVisible(true, true);
}

void PatternEditorControl::setLocation(const UxPoint& newLocation)
{
	UxControl::setLocation(newLocation);
	adjustExtents();
	deleteScrollbars();
	createScrollbars();
	adjustScrollBarSizes();
	assureCursorVisible(true, true);
}

void PatternEditorControl::setRow(ux_int32 row, bool scroll)
{
	if (!pattern)
		return;
	// An out-of-range row leaves the cursor where it was, but the view still scrolls to it when
	// asked.
	if (row >= 0 && row < rows())
		patternEditor->cursor.row = row;
	if (scroll)
		assureCursorVisible(true, false);
}

void PatternEditorControl::setChannel(ux_int32 channel, ux_int32 inner)
{
	if (!pattern)
		return;
	if (channel >= 0 && channel < pattern->channels)
		patternEditor->cursor.channel = channel;
	patternEditor->cursor.inner = inner;
	assureCursorVisible(false, true);
}

void PatternEditorControl::assureCursorVisible(bool vertical, bool horizontal)
{
	if (!pattern || fontHeight() <= 0 || slotWidth <= 0)
		return;
	const PatternEditor::Position& cursor = patternEditor->cursor;
	if (vertical && cursor.row >= 0)
	{
		// f is the index of the last whole line below the first: a 160-pixel grid with 16-pixel
		// lines gives f = 9.
		const ux_int32 R = cursor.row, H = fontHeight(), G = (ux_int32)gridHeight;
		const ux_int32 f = (G - H) / H;
		switch (scrollMode)
		{
		case ScrollModeToEnd:
			// When the cursor moves above the view, it becomes the top line if a full view still
			// fits below it; otherwise the view ends at the pattern's end.
			if (R < firstRow)
				firstRow = R + f < rows() ? R : std::max(0, R - f);
			// When the cursor falls below line f, it is put on that last line: with f = 9,
			// firstRow 0 and R 10, firstRow becomes 1.
			if (R > firstRow && G - H < H * (R - firstRow))
				firstRow = std::max(0, R - f);
			break;
		case ScrollModeToCenter:
			firstRow = std::max(0, R - (G / 2) / H);
			break;
		case ScrollModeStayInCenter:
			// Deliberately unclamped: near the pattern's start, firstRow goes negative so the
			// cursor stays centred, and paint fills the lines above row 0 from neighbours or
			// leaves them blank.
			firstRow = R - (G / 2) / H;
			break;
		default:
			break;
		}
		setScrollbarPositions(firstRow, firstChannel);
	}
	if (horizontal && cursor.channel >= 0)
	{
		const ux_int32 C = cursor.channel, v = visibleChannels();
		// Like the vertical case, the cursor channel becomes the leftmost slot unless that would
		// leave fewer than v channels shown.
		if (C < firstChannel)
			firstChannel = C + v - 1 < channelCount() ? C : std::max(0, C - v + 1);
		else
		{
			// Uses the start of the column after the cursor's, which is where the cursor column
			// ends. With slotWidth 87, gridWidth 400, firstChannel 0 and C 4, the note column ends
			// at 373 and stays in view, but the effect column ends at 416, so firstChannel becomes
			// 1.
			const ux_int32 next = std::min(std::max(cursor.inner, 0), PatternEditorTools::INNER_LAST) + 1;
			if (slotWidth * (C - firstChannel) + columnOffsets[next] > gridWidth)
				firstChannel = std::max(0, C - v + 1);
		}
		setScrollbarPositions(firstRow, firstChannel);
	}
}

void PatternEditorControl::adjustScrollBarSizes()
{
	if (!pattern)
		return;
	// In stay-in-center mode the vertical bar follows the cursor row, not the view, so it is sized
	// from one row against the row count.
	const ux_int32 vertical = scrollMode == ScrollModeStayInCenter
	                              ? scrollFraction(1, rows(), ONE)
	                              : scrollFraction(gridHeight, (double)rows() * fontHeight(), ONE);
	const ux_int32 horizontal = scrollFraction(gridWidth, (double)channelCount() * slotWidth, ONE);
	scrollbars[ScrollbarLeft]->setBarSize(vertical, false);
	scrollbars[ScrollbarRight]->setBarSize(vertical, false);
	scrollbars[ScrollbarTop]->setBarSize(horizontal, false);
	scrollbars[ScrollbarBottom]->setBarSize(horizontal, false);
}

void PatternEditorControl::setBothBars(ScrollbarIDs first, ScrollbarIDs second, ux_int32 position)
{
	scrollbars[first]->setBarPosition(position, false);
	scrollbars[second]->setBarPosition(position, false);
}

void PatternEditorControl::setScrollbarPositions(ux_int32 row, ux_int32 channel)
{
	if (!pattern)
		return;
	// The vertical position comes from the cursor row in stay-in-center mode, and otherwise from
	// the first row against the number of rows that can scroll.
	const ux_int32 vertical = scrollMode == ScrollModeStayInCenter
	                              ? scrollFraction(patternEditor->cursor.row, rows() - 1, 0)
	                              : scrollFraction(row, rows() - visibleRows(), 0);
	setBothBars(ScrollbarLeft, ScrollbarRight, vertical);
	setBothBars(ScrollbarTop, ScrollbarBottom, scrollFraction(channel, channelCount() - visibleChannels(), 0));
}

void PatternEditorControl::adjustScrollBarPositionsAndSizes()
{
	if (!pattern)
		return;
	adjustScrollBarSizes();
	setScrollbarPositions(firstRow, firstChannel);
}

// Pulls the cursor back inside the pattern and the view back inside the content after the pattern
// or channel count shrinks. It runs at the start of every paint.
void PatternEditorControl::validate()
{
	if (!pattern)
		return;
	adjustScrollBarSizes();
	PatternEditor::Position& cursor = patternEditor->cursor;
	if (cursor.channel >= channelCount())
	{
		cursor.channel = std::max(channelCount() - 1, 0);
		assureCursorVisible(false, true);
	}
	if (cursor.row >= rows())
	{
		cursor.row = std::max(rows() - 1, 0);
		assureCursorVisible(true, false);
	}
	if (scrollMode != ScrollModeStayInCenter && fontHeight() > 0)
	{
		// With 9 lines after the first in view, firstRow 60 and a 64-row pattern, the overshoot is
		// 5, so firstRow drops to 55.
		const ux_int32 overshoot =
			((ux_int32)gridHeight - fontHeight()) / fontHeight() + firstRow - rows();
		if (overshoot > 0)
			firstRow = std::max(firstRow - overshoot, 0);
	}
	if (firstChannel + visibleChannels() > channelCount())
		firstChannel = std::max(channelCount() - visibleChannels(), 0);
}

void PatternEditorControl::setNumVisibleChannels(ux_int32 channels)
{
	if (patternEditor)
		patternEditor->visibleChannels = channels;
	adjustScrollBarPositionsAndSizes();
	validate();
}

void PatternEditorControl::reset()
{
	if (patternEditor)
		patternEditor->reset();
	mouseSelecting = false;
	menuChannel = -1;
}

void PatternEditorControl::sendMuteFlags()
{
	UxEvent event(EventValueEdited, muteChannels, sizeof(muteChannels));
	report(&event);
}

void PatternEditorControl::unmuteAll()
{
	std::memset(muteChannels, 0, sizeof(muteChannels));
	sendMuteFlags();
}

void PatternEditorControl::switchEditMode(EditModes mode)
{
	editMode = mode;
	selectionModifier = mode == EditModeFastTracker2 ? KeyModifierAlt : KeyModifierShift;
}

void PatternEditorControl::setRecordMode(bool recording)
{
	cursorLineColor = recording ? &TrackerConfig::colorPatternEditorCursorLineHighLight
	                            : &TrackerConfig::colorPatternEditorCursorLine;
}

ux_int32 PatternEditorControl::getNextRecordingChannel(ux_int32 channel) const
{
	// The flags array has MAX_CHANNELS entries, so a channel outside it gives -1.
	if (channel < 0 || channel >= MAX_CHANNELS)
		return -1;
	// The flags cover 256 channels, whatever the header claims.
	const ux_int32 n = module ? std::min((ux_int32)module->header.channelCount, MAX_CHANNELS) : 0;
	// Searches the following channels with wrap-around: from channel 3 of 8, with channel 5
	// recording and 4 not, it returns 5. The last step checks the channel itself, and n of 0 skips
	// the loop and returns the channel unchanged.
	for (ux_int32 i = 1; i <= n; i++)
	{
		const ux_int32 candidate = (channel + i) % n;
		if (recordChannels[candidate])
			return candidate;
	}
	return channel;
}

ux_int32 PatternEditorControl::notifyOwner(ControlNotifications code)
{
	UxEvent event = UxEvent::withInt(EventViewNotice, code);
	return report(&event);
}

void PatternEditorControl::advance()
{
	if (!pattern)
		return;
	// With multi-channel editing, a note entered in the note column moves the cursor on to the
	// next recording channel.
	if (multiChannelEdit && patternEditor->cursor.inner == 0)
		patternEditor->cursor.channel = getNextRecordingChannel(patternEditor->cursor.channel);
	advanceRow(false, false);
	assureCursorVisible(true, true);
}

void PatternEditorControl::advanceRow(bool scroll, bool repaintView)
{
	if (!pattern)
		return;
	ux_int32& row = patternEditor->cursor.row;
	row += rowAdd;
	// The owner reads the row past the end from the cursor.
	if (row >= rows() && notifyOwner(NotificationAdvancePastEnd) == 0 && rows() > 0)
		row %= rows();
	if (scroll)
		assureCursorVisible(true, true);
	if (repaintView)
		repaint();
}

// A held selection key or a mouse drag stops the cursor at the pattern's first or last row instead
// of wrapping or leaving the pattern.
bool PatternEditorControl::clampsVerticalMoves() const
{
	return (getKeyModifier() & selectionModifier) != 0 || mouseSelecting;
}

void PatternEditorControl::afterVerticalMove()
{
	notifyOwner(NotificationRowChanged);
}

void PatternEditorControl::moveUp()
{
	if (!pattern)
		return;
	ux_int32& row = patternEditor->cursor.row;
	row--;
	if (row < 0)
	{
		if (clampsVerticalMoves())
		{
			row = 0;
			afterVerticalMove();
			return;
		}
		// A non-zero answer means the owner handled the move, for example by going to another
		// order, so the row is left as the owner set it and no row change is reported.
		if (notifyOwner(NotificationUpAbove) != 0)
			return;
		row = rows() - 1;
	}
	afterVerticalMove();
}

void PatternEditorControl::moveDown()
{
	if (!pattern)
		return;
	ux_int32& row = patternEditor->cursor.row;
	row++;
	if (row >= rows())
	{
		if (clampsVerticalMoves())
		{
			row = rows() - 1;
			afterVerticalMove();
			return;
		}
		if (notifyOwner(NotificationDownBelow) != 0)
			return;
		row = 0;
	}
	afterVerticalMove();
}

void PatternEditorControl::editorNotification(EditorBase* /*editor*/, EditorBase::EditorNotifications notification)
{
	switch (notification)
	{
	case EditorBase::NotificationDestroy:
		// Module and pattern belong to the destroyed document.
		patternEditor = nullptr;
		module = nullptr;
		pattern = nullptr;
		break;
	case EditorBase::NotificationReload:
		// The reloaded editor may hold another module and pattern, so both are re-read before the
		// scrollbars and the view are fitted to them.
		module = patternEditor->getModule();
		pattern = patternEditor->getPattern();
		adjustScrollBarPositionsAndSizes();
		validate();
		break;
	case EditorBase::NotificationChanges:
		notifyChanges();
		// With lazy updates only the owner is told; the view itself is not refitted or repainted.
		if (patternEditor->lazyUpdateNotifications)
			break;
		if (patternEditor->getRowsChanged())
			adjustScrollBarPositionsAndSizes();
		if (patternEditor->getCursorChanged())
			assureCursorVisible(true, true);
		validate();
		repaint();
		break;
	case EditorBase::NotificationFetchUIState:
	{
		// Saves the scroll position as two ints in the undo entry's user data, so undo and redo
		// can restore the view that went with a change.
		const ux_int32 state[2] = {firstRow, firstChannel};
		patternEditor->getUserData().assign(reinterpret_cast<const qb_ubyte*>(state), sizeof(state));
		break;
	}
	case EditorBase::NotificationUpdateUIState:
	{
		const UndoStackEntry::UserData& data = patternEditor->getUserData();
		ux_int32 state[2];
		// Data of any other size, such as an entry saved without view state, is ignored.
		if (data.getSize() != (qb_sint32)sizeof(state))
			break;
		std::memcpy(state, data.getData(), sizeof(state));
		firstRow = state[0];
		firstChannel = state[1];
		assureCursorVisible(true, true);
		setScrollbarPositions(firstRow, firstChannel);
		validate();
		repaint();
		notifyOwner(NotificationRefresh);
		break;
	}
	default:
		break;
	}
}

void PatternEditorControl::scrollVertically(EEventDescriptor id, ux_int32 fraction)
{
	const ux_int32 visible = visibleRows();
	switch (id)
	{
	case EventScrollbarStepBack:
		// In stay-in-center mode the view only scrolls with the cursor, so the arrow buttons move
		// the cursor instead of the first row.
		if (scrollMode == ScrollModeStayInCenter)
		{
			moveUp();
			assureCursorVisible(true, false);
		}
		else if (firstRow > 0)
			firstRow--;
		setScrollbarPositions(firstRow, firstChannel);
		break;
	case EventScrollbarStepForward:
		if (scrollMode == ScrollModeStayInCenter)
		{
			moveDown();
			assureCursorVisible(true, false);
		}
		else if (firstRow + visible < rows())
			firstRow++;
		setScrollbarPositions(firstRow, firstChannel);
		break;
	case EventScrollbarMoved:
		if (scrollMode == ScrollModeStayInCenter)
		{
			// The bar maps onto the cursor row: with 64 rows and a half-way fraction of 32768, the
			// cursor goes to row 31.
			patternEditor->cursor.row = (ux_int32)((double)(rows() - 1) * fraction / ONE);
			assureCursorVisible(true, false);
		}
		else
		{
			// Clamped at 0 so a pattern shorter than the view does not give a negative first row.
			firstRow = std::max((ux_int32)((double)(rows() - visible) * fraction / ONE), 0);
			setBothBars(ScrollbarLeft, ScrollbarRight, fraction);
		}
		break;
	default:
		break;
	}
}

void PatternEditorControl::scrollHorizontally(EEventDescriptor id, ux_int32 fraction)
{
	const ux_int32 visible = visibleChannels();
	switch (id)
	{
	case EventScrollbarStepBack:
		if (firstChannel > 0)
			firstChannel--;
		setScrollbarPositions(firstRow, firstChannel);
		break;
	case EventScrollbarStepForward:
		if (firstChannel + visible < channelCount())
			firstChannel++;
		setScrollbarPositions(firstRow, firstChannel);
		break;
	case EventScrollbarMoved:
		firstChannel = (ux_int32)((double)std::max(channelCount() - visible, 0) * fraction / ONE);
		setBothBars(ScrollbarTop, ScrollbarBottom, fraction);
		break;
	default:
		break;
	}
}

int PatternEditorControl::handleEvent(UxObject* sender, UxEvent* event)
{
	const EEventDescriptor id = event->getID();
	// Only events from the control's own scrollbars are handled; anything else is ignored.
	const bool fromBar = std::find(std::begin(scrollbars), std::end(scrollbars), sender) != std::end(scrollbars);
	if (!fromBar || !pattern)
		return 0;
	UxScrollbar* bar = static_cast<UxScrollbar*>(sender);
	if (bar->getID() == ScrollbarLeft || bar->getID() == ScrollbarRight)
		scrollVertically(id, bar->getBarPosition());
	else
		scrollHorizontally(id, bar->getBarPosition());
	// In center mode, a bar pulled to its end moves the first row one further while the pattern
	// still reaches the view's last line.
	if (scrollMode == ScrollModeToCenter &&
	    (scrollbars[ScrollbarLeft]->getBarPosition() == ONE || scrollbars[ScrollbarRight]->getBarPosition() == ONE) &&
	    rows() >= visibleRows() + firstRow)
		firstRow++;
	repaint();
	return 0;
}

void PatternEditorControl::dispatchToScrollbar(UxEvent* event)
{
	const EEventDescriptor id = event->getID();
	// A button press picks the bar under the pointer, if any; later drag, repeat and release
	// events go to that same bar even when the pointer leaves it.
	if (id == EventLeftButtonDown || id == EventRightButtonDown)
	{
		capturedScrollbar = nullptr;
		for (UxScrollbar* bar : scrollbars)
		{
			if (bar->hit(event->getPoint()))
				capturedScrollbar = bar;
		}
	}
	if (!capturedScrollbar)
		return;
	// The bar is kept in a local so the release event is still delivered after the capture is
	// cleared.
	UxScrollbar* bar = capturedScrollbar;
	if (id == EventLeftButtonUp || id == EventRightButtonUp)
		capturedScrollbar = nullptr;
	bar->dispatchEvent(event);
}

int PatternEditorControl::dispatchEvent(UxEvent* event)
{
	if (trackFocus(event) || !pattern)
		return 0;
	switch (event->getID())
	{
	case EventWheel:
		// A positive wheel direction moves the cursor up one row, and any other value moves it
		// down.
		if (event->getWheelDirection() > 0)
			moveUp();
		else
			moveDown();
		assureCursorVisible(true, false);
		repaint();
		return 0;
	case EventLeftButtonDown:
	case EventLeftButtonUp:
	case EventLeftButtonDrag:
	case EventLeftButtonRepeat:
	case EventRightButtonDown:
	case EventRightButtonUp:
	case EventRightButtonDrag:
	case EventRightButtonRepeat:
		dispatchToScrollbar(event);
		return 0;
	default:
		return 0;
	}
}

qb_sint32 PatternEditorControl::transpose(TransposeHandlerResponder::Operation operation,
                                          const PatternEditorTools::TransposeParameters& parameters)
{
	if (!patternEditor)
		return 0;
	// The call with true gives the number of notes the transpose would erase. Only when that is
	// zero does the transpose run straight away; otherwise it waits for the user's answer in the
	// warning box.
	const qb_sint32 erased = (patternEditor->*operation)(parameters, true);
	if (erased == 0)
		return (patternEditor->*operation)(parameters, false);
	if (!transposeResponder)
		return -1;
	transposeResponder->setRequest(parameters, operation, patternEditor->getPattern());
	showNoteTransposeWarningMessageBox(erased);
	return 0;
}

qb_sint32 PatternEditorControl::noteTransposeSelection(const PatternEditorTools::TransposeParameters& parameters)
{
	return transpose(&PatternEditor::noteTransposeSelectionCore, parameters);
}

qb_sint32 PatternEditorControl::noteTransposePattern(const PatternEditorTools::TransposeParameters& parameters)
{
	return transpose(&PatternEditor::noteTransposePatternCore, parameters);
}

qb_sint32 PatternEditorControl::noteTransposeTrack(const PatternEditorTools::TransposeParameters& parameters)
{
	return transpose(&PatternEditor::noteTransposeTrackCore, parameters);
}

void PatternEditorControl::showNoteTransposeWarningMessageBox(qb_sint32 count)
{
	// Only one warning box exists at a time; a new request replaces the earlier box.
	delete transposeWarning;
	char message[64];
	std::snprintf(message, sizeof(message), "%i notes will be erased, continue?", (int)count);
	transposeWarning = new UxDialogBase(screen, transposeResponder, UxDialogBase::SYSTEM_DIALOG_ID, message,
	                                    UxDialogBase::MessageBox_YESNO);
	transposeWarning->show(true);
}

// Painting

ux_int32 PatternEditorControl::slotLeft(ux_int32 c) const
{
	// Slots begin 14 pixels past the row numbers, right after the separator that paintSeparators
	// draws 11 pixels past them.
	return location.x + getRowCountWidth() + 14 + slotWidth * (c - firstChannel);
}

bool PatternEditorControl::neighboursShown() const
{
	return prospective && scrollMode == ScrollModeStayInCenter && editedOrderIndex >= 0 && module &&
	       editedOrderIndex < module->header.orderCount;
}

// Maps a screen line index, which may be negative or past the pattern's end, to a pattern row.
// Lines inside the pattern map straight to its rows; other lines map to neighbours only in
// prospective, stay-in-center mode with a valid order index.
PatternEditorControl::LineSource PatternEditorControl::lineSource(ux_int32 r) const
{
	LineSource line;
	if (r >= 0 && r < rows())
	{
		line.pattern = pattern;
		line.row = r;
		line.order = editedOrderIndex;
		return line;
	}
	if (!neighboursShown())
		return line;
	// Walk away from the edited order position, skipping orders without
	// rows, until the line falls inside one.
	const ux_int32 step = r < 0 ? -1 : 1;
	// remaining counts lines away from the edited pattern: -1 gives 1 and rows() gives 0.
	ux_int32 remaining = r < 0 ? -r : r - rows();
	for (ux_int32 order = editedOrderIndex + step; order >= 0 && order < module->header.orderCount; order += step)
	{
		TXMPattern* candidate = &module->patterns[module->header.orders[order]];
		if (!hasRows(candidate))
			continue;
		// Going backwards, a 64-row neighbour takes remaining values 1 to 64, which map to its
		// rows 63 down to 0. At 65, its rows are subtracted and the search moves on with 1. Going
		// forwards, remaining 0 to 63 map straight to rows 0 to 63.
		if (remaining < candidate->rows + (step < 0 ? 1 : 0))
		{
			line.pattern = candidate;
			line.row = step < 0 ? candidate->rows - remaining : remaining;
			line.order = order;
			line.neighbour = true;
			return line;
		}
		remaining -= candidate->rows;
	}
	return line;
}

bool PatternEditorControl::onPlayMarker(const LineSource& line, ux_int32 r) const
{
	// A marker with an order matches only that order's row; with order -1 it matches the screen
	// row, on the edited pattern only.
	if (playMarkerRow == line.row && playMarkerOrder == line.order)
		return true;
	return playMarkerOrder == -1 && playMarkerRow == r && !line.neighbour;
}

UxColor PatternEditorControl::cellColor(const UxColor& base, bool muted, bool neighbour) const
{
	// Neighbour rows are drawn in the theme colour whatever column they belong to, and muted
	// channels are further scaled by muteFade.
	const UxColor& color = neighbour ? *themeColor : base;
	return muted ? color.scaled(muteFade) : color;
}

void PatternEditorControl::paintRowNumber(UxGraphicsAbstract* graphics, const LineSource& line, ux_int32 r,
                                          ux_int32 top) const
{
	if (onInterval(r, highlightInterval1))
		graphics->setColor(TrackerConfig::colorHighLight_1);
	else if (onInterval(r, highlightInterval2))
		graphics->setColor(TrackerConfig::colorHighLight_2);
	else
		graphics->setColor(staticTextColor());
	const ux_uint32 last = (ux_uint32)(line.pattern->rows - 1);
	// The digit count follows getRowCountWidth, so neighbour patterns in prospective mode use the
	// same fixed width.
	const int digits = prospective ? (hexRowNumbers ? 2 : 3)
	                               : (hexRowNumbers ? PatternTools::getHexNumDigits(last)
	                                                : PatternTools::getDecNumDigits(last));
	char text[16];
	// The row is taken modulo the line pattern's length before being printed.
	const ux_uint32 row = (ux_uint32)line.row % line.pattern->rows;
	if (hexRowNumbers)
		PatternTools::convertToHex(text, row, digits);
	else
		PatternTools::convertToDec(text, row, digits);
	graphics->drawString(text, location.x + SCROLLBAR_SIZE, top);
}

void PatternEditorControl::paintSelection(UxGraphicsAbstract* graphics, const PaintColors& colors,
                                          const SelectionBox& box, ux_int32 c, ux_int32 r, ux_int32 slotX,
                                          ux_int32 top, bool playRow) const
{
	// The selection colour is averaged with the theme colour on the play row and brightened by the
	// cursor line colour on the cursor row.
	UxColor color = *selectionColor;
	if (playRow)
		color = average(color, *themeColor);
	const bool cursorRow = r == patternEditor->cursor.row;
	if (cursorRow)
		color = clampedSum(color, colors.base);
	// Middle channels are filled across the whole slot; the edge channels start or stop at the
	// box's widened inner columns, so a right edge on inner column 4 ends at offset 4 plus one
	// character.
	ux_int32 from = 0, to = slotWidth;
	if (c == box.left)
		from = columnOffsets[box.leftInner];
	if (c == box.right)
		to = columnOffsets[box.rightInner] + columnWidths[box.rightInner];
	// On the cursor row the fill reaches one pixel further up and down, over the bright and dark
	// lines that paintRow draws around that row.
	const ux_int32 extra = cursorRow ? 1 : 0;
	graphics->setColor(color);
	graphics->fill(UxRect(slotX + from, top - extra, slotX + to, top + fontHeight() + extra));
}

void PatternEditorControl::paintCursorCell(UxGraphicsAbstract* graphics, ux_int32 slotX, ux_int32 top) const
{
	const UxColor color = gotFocus() ? TrackerConfig::colorPatternEditorCursor
	                                 : UxUIConfig::getInstance()->getColor(UxUIConfig::ColorGrayedOut);
	const ux_int32 inner = patternEditor->cursor.inner;
	// Relies on paint having clamped cursor.inner to 0..7 before indexing the offset tables.
	const ux_int32 x1 = slotX + columnOffsets[inner], x2 = x1 + columnWidths[inner];
	graphics->setColor(color);
	graphics->fill(UxRect(x1, top, x2, top + fontHeight()));
	graphics->setColor(color.scaled(BRIGHTEN));
	graphics->drawHLine(x1, x2, top - 1);
	graphics->setColor(color.scaled(HALF));
	graphics->drawHLine(x1, x2, top + fontHeight());
}

void PatternEditorControl::paintCell(UxGraphicsAbstract* graphics, const LineSource& line, ux_int32 c,
                                     ux_int32 slotX, ux_int32 top) const
{
	if (c >= line.pattern->channels)
		return;
	cellAccessor.setPosition(line.pattern, (unsigned)c, (unsigned)line.row);
	if (!cellAccessor.isValid())
		return;
	const bool muted = muteChannels[c] != 0;
	const char empty = PatternTools::GLYPH_EMPTY;
	char text[8];

	PatternTools::getNoteName(text, cellAccessor.getNote());
	graphics->setColor(cellColor(TrackerConfig::colorPatternEditorNote, muted, line.neighbour));
	graphics->drawString(text, slotX, top);

	const ux_int32 instrument = cellAccessor.getInstrument();
	PatternTools::convertToHex(text, (unsigned)instrument, 2);
	// The instrument is shown without leading zero: 0 draws as two empty glyphs and 5 as an empty
	// glyph followed by 5.
	if (instrument == 0)
		text[1] = empty;
	if (text[0] == '0')
		text[0] = empty;
	graphics->setColor(cellColor(TrackerConfig::colorPatternEditorInstrument, muted, line.neighbour));
	graphics->drawString(text, slotX + columnOffsets[1], top);

	// With two effect columns, the first pair is shown as a volume-column value and the second as
	// the effect; with one column, the volume column stays empty and effect 0 is shown.
	const bool twoPairs = line.pattern->effectColumns >= 2;
	int effect = 0, operand = 0;
	text[0] = text[1] = empty;
	text[2] = 0;
	if (twoPairs)
	{
		cellAccessor.getEffect(0, effect, operand);
		PatternTools::convertEffectsToFT2(effect, operand);
		PatternTools::getVolumeName(text, PatternTools::getVolumeFromEffect(effect, operand));
	}
	graphics->setColor(cellColor(TrackerConfig::colorPatternEditorVolume, muted, line.neighbour));
	graphics->drawString(text, slotX + columnOffsets[3], top);

	cellAccessor.getEffect(twoPairs ? 1 : 0, effect, operand);
	PatternTools::convertEffectsToFT2(effect, operand);
	// Effect and operand are drawn as zeroEffectGlyph only when both are zero; any other pair is
	// drawn as a name and two hex digits.
	const bool used = effect != 0 || operand != 0;
	text[0] = (char)zeroEffectGlyph;
	text[1] = 0;
	if (used)
		PatternTools::getEffectName(text, effect);
	graphics->setColor(cellColor(TrackerConfig::colorPatternEditorEffect, muted, line.neighbour));
	graphics->drawString(text, slotX + columnOffsets[5], top);

	text[0] = text[1] = (char)zeroEffectGlyph;
	text[2] = 0;
	if (used)
		PatternTools::convertToHex(text, (unsigned)operand, 2);
	graphics->setColor(cellColor(TrackerConfig::colorPatternEditorOperand, muted, line.neighbour));
	graphics->drawString(text, slotX + columnOffsets[6], top);
}

void PatternEditorControl::paintRow(UxGraphicsAbstract* graphics, const PaintColors& colors,
                                    const SelectionBox& box, const LineSource& line, ux_int32 r, ux_int32 top) const
{
	const ux_int32 x1 = location.x + SCROLLBAR_SIZE, x2 = location.x + size.width - SCROLLBAR_SIZE;
	const ux_int32 fh = fontHeight();
	// Fills are drawn in this order, highlight, play marker and cursor line, so the cursor line
	// covers the play marker, which covers the row highlight.
	if (highlightRow1 && onInterval(r, highlightInterval1))
	{
		graphics->setColor(TrackerConfig::colorRowHighLight_1);
		graphics->fill(UxRect(x1, top, x2, top + fh));
	}
	else if (highlightRow2 && onInterval(r, highlightInterval2))
	{
		graphics->setColor(TrackerConfig::colorRowHighLight_2);
		graphics->fill(UxRect(x1, top, x2, top + fh));
	}
	const bool playRow = onPlayMarker(line, r);
	if (playRow)
	{
		graphics->setColor(themeColor->scaled(HALF));
		graphics->fill(UxRect(x1, top, x2, top + fh));
	}
	if (r == patternEditor->cursor.row)
	{
		graphics->setColor(colors.bright);
		graphics->drawHLine(x1, x2, top - 1);
		graphics->setColor(colors.dark);
		graphics->drawHLine(x1, x2, top + fh);
		graphics->setColor(colors.base);
		graphics->fill(UxRect(x1, top, x2, top + fh));
	}
	paintRowNumber(graphics, line, r, top);
	// Selection and cursor are drawn only on the edited pattern's lines, never on neighbour rows.
	const bool ownRow = !line.neighbour;
	for (ux_int32 c = firstChannel; c < channelCount(); c++)
	{
		const ux_int32 slotX = slotLeft(c);
		// Stops at the first slot that starts past the control's right edge; the clip rectangle
		// cuts the partly shown slot.
		if (slotX >= location.x + size.width)
			break;
		if (ownRow && box.contains(c, r))
			paintSelection(graphics, colors, box, c, r, slotX, top, playRow);
		if (ownRow && c == patternEditor->cursor.channel && r == patternEditor->cursor.row)
			paintCursorCell(graphics, slotX, top);
		paintCell(graphics, line, c, slotX, top);
	}
}

void PatternEditorControl::paintHeadings(UxGraphicsAbstract* graphics) const
{
	const ux_int32 top = location.y + SCROLLBAR_SIZE, fh = fontHeight(), cw = fontWidth();
	for (ux_int32 c = firstChannel; c < channelCount(); c++)
	{
		const ux_int32 slotX = slotLeft(c);
		if (slotX >= location.x + size.width)
			break;
		const bool menuOpen = c == menuChannel;
		const UxColor half = themeColor->scaled(HALF);
		// The channel whose menu is open is drawn with inverted shading and complementary text.
		const UxColor base = menuOpen ? inverted(half) : half;
		graphics->fillVerticalShaded(UxRect(slotX, top, slotX + slotWidth, top + fh + 1),
		                             base.scaled(menuOpen ? MENU_HEADING_TOP : HEADING_TOP),
		                             base.scaled(menuOpen ? MENU_HEADING_BOTTOM : HEADING_BOTTOM), false);
		// The mute flags cover MAX_CHANNELS channels, so any channel past them is shown as not
		// muted.
		const bool muted = c < MAX_CHANNELS && muteChannels[c] != 0;
		char text[32];
		std::snprintf(text, sizeof(text), muted ? "%i <Mute>" : "%i", (int)(c + 1));
		UxColor color = muted ? MUTED_HEADING : (c % 2 == 0 ? TrackerConfig::colorHighLight_1 : staticTextColor());
		if (menuOpen)
			color = complementOf(staticTextColor(), color);
		graphics->setColor(color);
		graphics->drawString(text, slotX + slotWidth / 2 - ((ux_int32)std::strlen(text) * cw) / 2, top + 1);
	}
}

void PatternEditorControl::paintSeparators(UxGraphicsAbstract* graphics) const
{
	const UxColor bright = themeColor->scaled(BRIGHTEN), half = themeColor->scaled(HALF);
	const ux_int32 y1 = location.y, y2 = location.y + size.height, right = location.x + size.width;
	const ux_int32 rnw = getRowCountWidth();
	// Draws a three-pixel ridge: bright, theme colour, then half brightness.
	const auto tripleLine = [&](ux_int32 x) {
		graphics->setColor(bright);
		graphics->drawVLine(y1, y2, x);
		graphics->setColor(*themeColor);
		graphics->drawVLine(y1, y2, x + 1);
		graphics->setColor(half);
		graphics->drawVLine(y1, y2, x + 2);
	};
	for (ux_int32 c = firstChannel; c < channelCount(); c++)
	{
		const ux_int32 slotX = slotLeft(c);
		if (slotX >= right)
			break;
		tripleLine(slotX + slotWidth - 3);
	}
	tripleLine(location.x + rnw + 11);

	const ux_int32 y = location.y + fontHeight() + 11;
	// Underlines each visible slot below the headings; the slot after the last channel runs to the
	// right edge and ends the loop.
	for (ux_int32 i = 0; i <= visibleChannels(); i++)
	{
		const ux_int32 left = location.x + rnw + 13 + i * slotWidth;
		if (left >= right)
			break;
		const bool pastLast = firstChannel + i >= channelCount();
		const ux_int32 end = pastLast ? right : left + slotWidth;
		const ux_int32 shortEnd = pastLast ? right : end - 1;
		graphics->setColor(bright);
		graphics->drawHLine(left + 1, shortEnd, y);
		graphics->setColor(*themeColor);
		graphics->drawHLine(left, end, y + 1);
		graphics->setColor(half);
		graphics->drawHLine(left + 1, shortEnd, y + 2);
		if (pastLast)
			break;
	}
}

void PatternEditorControl::paint(UxGraphicsAbstract* graphics)
{
	if (!isVisible())
		return;
	validate();
	PaintColors colors;
	if (gotFocus())
	{
		colors.base = *cursorLineColor;
		colors.bright = colors.base.scaled(BRIGHTEN);
		colors.dark = colors.base.scaled(HALF);
	}
	else
	{
		colors.base = UNFOCUSED_CURSOR_LINE;
		colors.bright = UNFOCUSED_CURSOR_LINE_BRIGHT;
		colors.dark = UNFOCUSED_CURSOR_LINE_DARK;
	}
	// Clipping keeps the grid off the scrollbars, which are painted last over the border.
	graphics->setClipRect(UxRect(location.x + SCROLLBAR_SIZE, location.y + SCROLLBAR_SIZE,
	                             location.x + size.width - SCROLLBAR_SIZE, location.y + size.height - SCROLLBAR_SIZE));
	graphics->setColor(backgroundColor);
	graphics->fill();
	graphics->setFont(font);
	if (!pattern || !font)
		return;
	adjustExtents();
	const SelectionBox box(patternEditor->selection);
	// The cursor's inner column is clamped here because the cursor cell and the column tables
	// index with it.
	patternEditor->cursor.inner = innerColumn(patternEditor->cursor.inner);

	const ux_int32 fh = fontHeight();
	// In center mode, while the lines after firstRow do not fill the view, each paint steps
	// firstRow back by one.
	if (scrollMode == ScrollModeToCenter && rows() - firstRow + 1 < (size.height - fh - 14) / fh && firstRow > 0)
		firstRow--;
	const ux_int32 base = location.y + fh + 14, bottom = location.y + size.height;
	for (ux_int32 k = firstRow;; k++)
	{
		// When firstRow is negative, k starts below 0 and the lines above the pattern are painted
		// first, from -1 upward to firstRow. From k = 0 on, rows go downward and stop at the
		// control's bottom edge.
		const ux_int32 r = k >= 0 ? k : firstRow - k - 1;
		const ux_int32 top = base + fh * (r - firstRow);
		if (k >= 0 && top >= bottom)
			break;
		const LineSource line = lineSource(r);
		if (line.pattern)
			paintRow(graphics, colors, box, line, r, top);
	}
	paintHeadings(graphics);
	paintSeparators(graphics);
	for (UxScrollbar* bar : scrollbars)
		bar->paint(graphics);
}
