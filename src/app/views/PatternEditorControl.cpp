/*
 * Draws and scrolls the grid of the pattern held by an attached PatternEditor; the cursor lives in
 * that editor, while this control keeps the scroll origin (firstRow, firstChannel) and the pixel
 * layout. adjustExtents derives the grid size and the column offsets from the font and spacing,
 * and that layout feeds visibleRows, visibleChannels, assureCursorVisible and the scrollbar sizes
 * and positions. The four owned scrollbars mirror the origin in pairs: both vertical bars always
 * get the same value, as do both horizontal bars, and moving a bar moves the origin through
 * handleEvent. Editor notifications reload the pointers, keep the view valid and save or restore
 * the origin for undo. Cursor moves past the pattern's edges are offered to the owner through
 * notifyOwner before they wrap.
 */
#include "app/views/PatternEditorControl.h"

#include "app/views/ScrollFraction.h"
#include "app/settings/TrackerConfig.h"

#include "quibbplay/model/XModule.h"

#include "ui/UxContextMenu.h"
#include "ui/UxDialogBase.h"
#include "ui/UxFont.h"
#include "ui/UxMenu.h"
#include "ui/UxScrollbar.h"
#include "base/KeyModifiers.h"

#include <algorithm>
#include <cstring>

namespace
{
// Bar positions run from 0 to ONE: scrollVertically and scrollHorizontally divide by it to turn a
// position into a share of the scroll range, and a position equal to ONE marks the end of a bar.
constexpr ux_int32 ONE = 65536;
// adjustExtents also writes columnOffsets at this index, holding slotWidth, so columnOffsets[inner
// + 1] is where column inner ends.
constexpr ux_int32 INNER_COLUMNS = PatternEditorTools::INNER_LAST + 1;
}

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
	transposeWarning(nullptr),
	keyDownBindings(nullptr),
	scanCodeBindings(nullptr),
	selectionKeyArmed(false),
	keepCursorVisibleAfterKey(false),
	repaintAfterKey(false),
	lastCopyPosition{-1, -1, -1},
	leftCapture(false),
	rightCapture(false),
	pressPosition{0, 0, PatternEditorTools::INNER_NOTE},
	pressPending(false),
	pointerMoved(false),
	leftRepeatCount(0),
	lastClosedMenuChannel(-1),
	headingChannel(-1),
	headingGesture(0)
{
	// No channel starts muted or flagged for recording.
	std::memset(muteChannels, 0, sizeof(muteChannels));
	std::memset(recordChannels, 0, sizeof(recordChannels));
	// The order matters: setFont reads channelMenu, so the menu is built before it, and it lays
	// out with the scrollbars already present; with no pattern attached yet, its
	// assureCursorVisible call returns early.
	createScrollbars();
	buildChannelMenu(UxFont::getFont(1));
	setFont(UxFont::getFont(0));
	initKeyBindings();
	switchEditMode(EditModeDefault);
	setRecordMode(false);
	transposeResponder = new TransposeHandlerResponder(*this);
}

PatternEditorControl::~PatternEditorControl()
{
	// Unregisters before the control goes away, so the editor holds no pointer to a freed
	// listener.
	if (patternEditor)
		patternEditor->removeNotificationListener(this);
	deleteScrollbars();
	delete channelMenu;
	delete transposeResponder;
	delete transposeWarning;
}

void PatternEditorControl::createScrollbars()
{
	// The vertical bars span the full height at the left and right edges; the horizontal bars sit
	// between them, SCROLLBAR_SIZE in from each side and 2 * SCROLLBAR_SIZE shorter than the
	// control.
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
	// Cleared first so that no capture points at a deleted bar.
	capturedScrollbar = nullptr;
	for (UxScrollbar*& bar : scrollbars)
	{
		delete bar;
		bar = nullptr;
	}
}

ux_int32 PatternEditorControl::fontWidth() const
{
	// A null font gives 0, which the layout code reads as no layout: visibleRows returns 0 and
	// assureCursorVisible returns early.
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
	// Whole rows only: a grid 200 pixels high with an 8-pixel font shows 25 rows.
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
	// Prospective mode uses a fixed two or three digits, whatever the row count.
	if (prospective)
		return fontWidth() * (hexRowNumbers ? 2 : 3);
	const ux_uint32 last = rows() > 0 ? (ux_uint32)(rows() - 1) : 0;
	// Otherwise the width fits the digits of the last row index in hex or decimal.
	return fontWidth() * (hexRowNumbers ? PatternTools::getHexNumDigits(last) : PatternTools::getDecNumDigits(last));
}

void PatternEditorControl::adjustExtents()
{
	const ux_int32 cw = fontWidth();
	gridWidth = size.width - getRowCountWidth() - 24;
	gridHeight = (ux_uint32)(size.height - fontHeight() - 24);
	// Example with cw = 8 and spacing = 0: slotWidth = 87, instrument = 25, volume = 42, effect =
	// 59 and operand = 68, so the operand's low digit starts at 76 and the slot ends at 87.
	slotWidth = 10 * cw + 3 * spacing + 7;
	// Each group starts where the one before ends, past a gap.
	const ux_int32 instrument = 3 * cw + spacing + 1;
	const ux_int32 volume = instrument + 2 * cw + spacing + 1;
	const ux_int32 effect = volume + 2 * cw + spacing + 1;
	const ux_int32 operand = effect + cw + 1;
	columnOffsets[PatternEditorTools::INNER_NOTE] = 0;
	columnOffsets[PatternEditorTools::INNER_INSTRUMENT_HIGH] = instrument;
	columnOffsets[PatternEditorTools::INNER_INSTRUMENT_LOW] = instrument + cw;
	columnOffsets[PatternEditorTools::INNER_VOLUME_HIGH] = volume;
	columnOffsets[PatternEditorTools::INNER_VOLUME_LOW] = volume + cw;
	columnOffsets[PatternEditorTools::INNER_EFFECT] = effect;
	columnOffsets[PatternEditorTools::INNER_OPERAND_HIGH] = operand;
	columnOffsets[PatternEditorTools::INNER_OPERAND_LOW] = operand + cw;
	columnOffsets[INNER_COLUMNS] = slotWidth;
	columnWidths[PatternEditorTools::INNER_NOTE] = 3 * cw;
	for (ux_int32 i = PatternEditorTools::INNER_INSTRUMENT_HIGH; i < INNER_COLUMNS; i++)
		columnWidths[i] = cw;
}

void PatternEditorControl::attachPatternEditor(PatternEditor* editor)
{
	if (patternEditor)
		patternEditor->removeNotificationListener(this);
	// Module and pattern are reset to null first, so attaching null leaves the control with
	// nothing to draw, and every guard on pattern holds.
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
	// The grid font is used for the menu only when the menu is narrower than a channel slot;
	// otherwise the menu uses font 1.
	const bool narrow = menu->getBoundingRect().x2 - menu->getBoundingRect().x1 < slotWidth;
	UxFont* menuFont = narrow ? font : UxFont::getFont(1);
	// The menu's font is fixed at construction: rebuild it in the chosen
	// font when that differs.
	if (menuFont != menu->getFont())
		buildChannelMenu(menuFont);
	const UxRect bounds = channelMenu->getMenu()->getBoundingRect();
	// Resizes the menu control to whatever the rebuilt or kept menu measures.
	channelMenu->setSize(UxSize(bounds.x2 - bounds.x1, bounds.y2 - bounds.y1));
	assureCursorVisible(true, true);
}

void PatternEditorControl::setSize(const UxSize& newSize)
{
	UxControl::setSize(newSize);
	placeAnew();
}

void PatternEditorControl::setLocation(const UxPoint& newLocation)
{
	UxControl::setLocation(newLocation);
	placeAnew();
}

void PatternEditorControl::placeAnew()
{
	// The scrollbars are recreated because createScrollbars fixes their place and length from the
	// current location and size.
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
	// A row outside the pattern is ignored, but the view still scrolls to the existing cursor.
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
	// Only the channel is range-checked; inner is stored as given, and assureCursorVisible clamps
	// it only for its own arithmetic.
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
		const ux_int32 R = cursor.row, H = fontHeight(), G = (ux_int32)gridHeight;
		// f is the number of rows that fit below the first visible row: with G = 200 and H = 8, f
		// = 24.
		const ux_int32 f = (G - H) / H;
		switch (scrollMode)
		{
		case ScrollModeToEnd:
			if (R < firstRow)
				firstRow = R + f < rows() ? R : std::max(0, R - f);
			// Example: f = 24, firstRow = 0, R = 30: 8 * 30 = 240 exceeds 192, so firstRow becomes
			// 6 and row 30 is the last of the 25 visible rows.
			if (R > firstRow && G - H < H * (R - firstRow))
				firstRow = std::max(0, R - f);
			break;
		case ScrollModeToCenter:
			firstRow = std::max(0, R - (G / 2) / H);
			break;
		case ScrollModeStayInCenter:
			// Unlike ScrollModeToCenter, this mode lets firstRow go negative, so the cursor stays
			// centered even near the first row.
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
		if (C < firstChannel)
			firstChannel = C + v - 1 < channelCount() ? C : std::max(0, C - v + 1);
		else
		{
			// The offset of the next inner column is where the cursor's column ends; when that
			// lies past gridWidth, the view scrolls so that channel C is the last visible one.
			const ux_int32 next = std::clamp(cursor.inner, PatternEditorTools::INNER_NOTE, PatternEditorTools::INNER_LAST) + 1;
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
	// In stay-in-center mode the bar is one row out of rows(); otherwise it is the visible height
	// out of the pattern's full pixel height.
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
	// In stay-in-center mode the vertical bars follow the cursor row rather than the origin,
	// because there the origin only follows the cursor.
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

void PatternEditorControl::validate()
{
	if (!pattern)
		return;
	adjustScrollBarSizes();
	PatternEditor::Position& cursor = patternEditor->cursor;
	// Clamps the cursor into a pattern that has shrunk, scrolling on only the axis that changed.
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

void PatternEditorControl::setScrollMode(ScrollModes mode)
{
	scrollMode = mode;
	adjustScrollBarPositionsAndSizes();
	assureCursorVisible(true, true);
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
	// Passes the raw bytes of the whole mute array to the listener, one entry per channel.
	UxEvent event(EventValueEdited, muteChannels, sizeof(muteChannels));
	report(&event);
}

void PatternEditorControl::unmuteAll()
{
	std::memset(muteChannels, 0, sizeof(muteChannels));
	sendMuteFlags();
}

void PatternEditorControl::setRecordMode(bool recording)
{
	// Recording only changes which color the cursor line is drawn in.
	cursorLineColor = recording ? &TrackerConfig::colorPatternEditorCursorLineHighLight
	                            : &TrackerConfig::colorPatternEditorCursorLine;
}

ux_int32 PatternEditorControl::getNextRecordingChannel(ux_int32 channel) const
{
	if (channel < 0 || channel >= MAX_CHANNELS)
		return -1;
	// The flags cover 256 channels, whatever the header claims.
	const ux_int32 n = module ? std::min((ux_int32)module->header.channelCount, MAX_CHANNELS) : 0;
	for (ux_int32 i = 1; i <= n; i++)
	{
		// Searches forward from the next channel and wraps: with n = 8, channel 6 and only channel
		// 1 flagged, it tries 7, 0 and 1 and returns 1. When no flag is set, or n is 0 and the
		// loop never runs, the channel itself comes back.
		const ux_int32 candidate = (channel + i) % n;
		if (recordChannels[candidate])
			return candidate;
	}
	return channel;
}

ux_int32 PatternEditorControl::notifyOwner(ControlNotifications code)
{
	UxEvent event = UxEvent::withInt(EventViewNotice, code);
	// Returns the owner's answer; callers take nonzero as the owner having handled the case.
	return report(&event);
}

void PatternEditorControl::advance()
{
	if (!pattern)
		return;
	// Multi-channel edit hops to the next recording channel only from the note column, so editing
	// the other columns stays in one channel.
	if (multiChannelEdit && patternEditor->cursor.inner == PatternEditorTools::INNER_NOTE)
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

bool PatternEditorControl::clampsVerticalMoves() const
{
	// While a selection is being made with the modifier or the mouse, moves stop at the pattern's
	// edges instead of wrapping or going to the owner.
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
			return;
		}
		// When the owner handles the move, the row is left as it is and afterVerticalMove is
		// skipped.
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
			return;
		}
		if (notifyOwner(NotificationDownBelow) != 0)
			return;
		// Wraps to the first row only when the owner did not take the move.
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
		// A reload keeps the same editor but may bring a new module and pattern, so the pointers
		// are read again and the view is checked against them.
		module = patternEditor->getModule();
		pattern = patternEditor->getPattern();
		adjustScrollBarPositionsAndSizes();
		validate();
		break;
	case EditorBase::NotificationChanges:
		notifyChanges();
		// With lazy updates, only the change notice goes out; layout, cursor scrolling and the
		// repaint wait.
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
		const ux_int32 state[2] = {firstRow, firstChannel};
		// Stores the scroll origin as eight raw bytes in the editor's user data, which
		// NotificationUpdateUIState reads back.
		patternEditor->getUserData().assign(reinterpret_cast<const qb_ubyte*>(state), sizeof(state));
		break;
	}
	case EditorBase::NotificationUpdateUIState:
	{
		const UndoStackEntry::UserData& data = patternEditor->getUserData();
		ux_int32 state[2];
		// Data of any other size is ignored, so a missing or foreign entry leaves the view as it
		// is.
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

void PatternEditorControl::scrollOneRow(bool down)
{
	if (scrollMode == ScrollModeStayInCenter)
	{
		// In stay-in-center mode the grid scrolls by moving the cursor, since the view always
		// follows the cursor.
		down ? moveDown() : moveUp();
		assureCursorVisible(true, false);
	}
	else if (down && firstRow + visibleRows() < rows())
		firstRow++;
	else if (!down && firstRow > 0)
		firstRow--;
}

void PatternEditorControl::scrollOneChannel(bool right)
{
	if (right && firstChannel + visibleChannels() < channelCount())
		firstChannel++;
	else if (!right && firstChannel > 0)
		firstChannel--;
}

void PatternEditorControl::scrollVertically(EEventDescriptor id, ux_int32 fraction)
{
	switch (id)
	{
	case EventScrollbarStepBack:
	case EventScrollbarStepForward:
		scrollOneRow(id == EventScrollbarStepForward);
		setScrollbarPositions(firstRow, firstChannel);
		break;
	case EventScrollbarMoved:
		if (scrollMode == ScrollModeStayInCenter)
		{
			// A bar position maps straight to a cursor row: position ONE / 2 with 65 rows gives
			// row 32.
			patternEditor->cursor.row = (ux_int32)((double)(rows() - 1) * fraction / ONE);
			assureCursorVisible(true, false);
		}
		else
		{
			firstRow = std::max((ux_int32)((double)(rows() - visibleRows()) * fraction / ONE), 0);
			// The other vertical bar is set to the same position, so the pair stays in step.
			setBothBars(ScrollbarLeft, ScrollbarRight, fraction);
		}
		break;
	default:
		break;
	}
}

void PatternEditorControl::scrollHorizontally(EEventDescriptor id, ux_int32 fraction)
{
	switch (id)
	{
	case EventScrollbarStepBack:
	case EventScrollbarStepForward:
		scrollOneChannel(id == EventScrollbarStepForward);
		setScrollbarPositions(firstRow, firstChannel);
		break;
	case EventScrollbarMoved:
		// Example: 16 channels with 4 visible and position ONE / 2 give firstChannel 6.
		firstChannel = (ux_int32)((double)std::max(channelCount() - visibleChannels(), 0) * fraction / ONE);
		setBothBars(ScrollbarTop, ScrollbarBottom, fraction);
		break;
	default:
		break;
	}
}

int PatternEditorControl::handleEvent(UxObject* sender, UxEvent* event)
{
	const EEventDescriptor id = event->getID();
	// Menu commands and menu dismissal are handled before the scrollbar check, because the menu is
	// not a bar.
	if (sender == channelMenu && event->getID() == EventAction)
	{
		executeMenuCommand(event->getInt());
		return 0;
	}
	if (sender == channelMenu && event->getID() == EventMenuDismissed)
	{
		menuDismissed(event);
		return 0;
	}
	const bool fromBar = std::find(std::begin(scrollbars), std::end(scrollbars), sender) != std::end(scrollbars);
	if (!fromBar || !pattern)
		return 0;
	UxScrollbar* bar = static_cast<UxScrollbar*>(sender);
	if (bar->getID() == ScrollbarLeft || bar->getID() == ScrollbarRight)
		scrollVertically(id, bar->getBarPosition());
	else
		scrollHorizontally(id, bar->getBarPosition());
	// In center mode, a vertical bar at its end adds one more row to the origin while rows remain,
	// so the last rows can be scrolled into view.
	if (scrollMode == ScrollModeToCenter &&
	    (scrollbars[ScrollbarLeft]->getBarPosition() == ONE || scrollbars[ScrollbarRight]->getBarPosition() == ONE) &&
	    rows() >= visibleRows() + firstRow)
		firstRow++;
	repaint();
	return 0;
}
