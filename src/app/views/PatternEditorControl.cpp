#include "app/views/PatternEditorControl.h"

#include "app/views/ScrollFraction.h"
#include "app/settings/TrackerConfig.h"

#include "quibbplay/model/XModule.h"

#include "ui/UxContextMenu.h"
#include "ui/UxDialogBase.h"
#include "ui/UxFont.h"
#include "ui/UxGraphicsAbstract.h"
#include "ui/UxMenu.h"
#include "ui/UxScreen.h"
#include "ui/UxScrollbar.h"
#include "base/KeyModifiers.h"
#include "base/UxUIConfig.h"
#include "base/VirtualKeys.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
constexpr ux_int32 ONE = 65536;
constexpr ux_int32 HALF = 32768;
constexpr ux_int32 HEADING_TOP = 80000;
constexpr ux_int32 HEADING_BOTTOM = 50000;
constexpr ux_int32 MENU_HEADING_TOP = 60000;
constexpr ux_int32 MENU_HEADING_BOTTOM = 30000;
constexpr ux_int32 INNER_COLUMNS = PatternEditorTools::INNER_LAST + 1;
const UxColor UNFOCUSED_CURSOR_LINE(64, 64, 64);
const UxColor UNFOCUSED_CURSOR_LINE_BRIGHT(85, 85, 85);
const UxColor UNFOCUSED_CURSOR_LINE_DARK(32, 32, 32);
const UxColor MUTED_HEADING(128, 128, 128);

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
		PatternEditor::Position a = selection.start, b = selection.end;
		if (a.channel > b.channel || (a.channel == b.channel && a.inner > b.inner))
			std::swap(a, b);
		left = a.channel;
		right = b.channel;
		leftInner = widenLeft(innerColumn(a.inner));
		rightInner = widenRight(innerColumn(b.inner));
		top = std::min(a.row, b.row);
		bottom = std::max(a.row, b.row);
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

void PatternEditorControl::TransposeHandlerResponder::setRequest(
	const PatternEditorTools::TransposeParameters& parameters, Operation newOperation, const TXMPattern* pattern)
{
	request = parameters;
	operation = newOperation;
	countedPattern = pattern;
}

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
	pressPosition{0, 0, 0},
	pressPending(false),
	pointerMoved(false),
	leftRepeatCount(0),
	lastClosedMenuChannel(-1),
	headingChannel(-1),
	headingGesture(0)
{
	std::memset(muteChannels, 0, sizeof(muteChannels));
	std::memset(recordChannels, 0, sizeof(recordChannels));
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
	if (patternEditor)
		patternEditor->removeNotificationListener(this);
	deleteScrollbars();
	delete channelMenu;
	delete transposeResponder;
	delete transposeWarning;
}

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
	if (prospective)
		return fontWidth() * (hexRowNumbers ? 2 : 3);
	const ux_uint32 last = rows() > 0 ? (ux_uint32)(rows() - 1) : 0;
	return fontWidth() * (hexRowNumbers ? PatternTools::getHexNumDigits(last) : PatternTools::getDecNumDigits(last));
}

void PatternEditorControl::adjustExtents()
{
	const ux_int32 cw = fontWidth();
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
	columnOffsets[8] = slotWidth;
	columnWidths[0] = 3 * cw;
	for (ux_int32 i = 1; i < INNER_COLUMNS; i++)
		columnWidths[i] = cw;
}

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
	const bool narrow = menu->getBoundingRect().x2 - menu->getBoundingRect().x1 < slotWidth;
	UxFont* menuFont = narrow ? font : UxFont::getFont(1);
	// The menu's font is fixed at construction: rebuild it in the chosen
	// font when that differs.
	if (menuFont != menu->getFont())
		buildChannelMenu(menuFont);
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
		const ux_int32 R = cursor.row, H = fontHeight(), G = (ux_int32)gridHeight;
		const ux_int32 f = (G - H) / H;
		switch (scrollMode)
		{
		case ScrollModeToEnd:
			if (R < firstRow)
				firstRow = R + f < rows() ? R : std::max(0, R - f);
			if (R > firstRow && G - H < H * (R - firstRow))
				firstRow = std::max(0, R - f);
			break;
		case ScrollModeToCenter:
			firstRow = std::max(0, R - (G / 2) / H);
			break;
		case ScrollModeStayInCenter:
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
			return;
		}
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
		module = patternEditor->getModule();
		pattern = patternEditor->getPattern();
		adjustScrollBarPositionsAndSizes();
		validate();
		break;
	case EditorBase::NotificationChanges:
		notifyChanges();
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
		patternEditor->getUserData().assign(reinterpret_cast<const qb_ubyte*>(state), sizeof(state));
		break;
	}
	case EditorBase::NotificationUpdateUIState:
	{
		const UndoStackEntry::UserData& data = patternEditor->getUserData();
		ux_int32 state[2];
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
			patternEditor->cursor.row = (ux_int32)((double)(rows() - 1) * fraction / ONE);
			assureCursorVisible(true, false);
		}
		else
		{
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
	if (scrollMode == ScrollModeToCenter &&
	    (scrollbars[ScrollbarLeft]->getBarPosition() == ONE || scrollbars[ScrollbarRight]->getBarPosition() == ONE) &&
	    rows() >= visibleRows() + firstRow)
		firstRow++;
	repaint();
	return 0;
}

// Pointer

UxPoint PatternEditorControl::toGrid(const UxPoint& point) const
{
	return UxPoint(point.x - (location.x + getRowCountWidth() + 14), point.y - (location.y + fontHeight() + 14));
}

ux_int32 PatternEditorControl::pointInChannelHeading(const UxPoint& gridPoint) const
{
	if (gridPoint.x < 0 || slotWidth <= 0 || gridPoint.y <= -fontHeight() - 4 || gridPoint.y >= -2)
		return -1;
	const ux_int32 channel = gridPoint.x / slotWidth + firstChannel;
	return channel < 32 ? channel : -1;
}

ux_int32 PatternEditorControl::innerColumnAt(ux_int32 gx) const
{
	const ux_int32 x = slotWidth > 0 ? gx % slotWidth : 0;
	for (ux_int32 i = PatternEditorTools::INNER_LAST; i > 0; i--)
	{
		if (x >= columnOffsets[i])
			return i;
	}
	return 0;
}

UxScrollbar* PatternEditorControl::scrollbarAt(const UxPoint& point) const
{
	for (UxScrollbar* bar : scrollbars)
	{
		if (bar->hit(point))
			return bar;
	}
	return nullptr;
}

// The press row from the screen line under the pointer; lines past the
// pattern's end (scroll mode 2 shows them) give its last row. False when
// the line lies before the pattern.
bool PatternEditorControl::setPressRow(ux_int32 gy)
{
	const ux_uint32 line = (ux_uint32)(gy / fontHeight());
	if (line >= (ux_uint32)visibleRows())
		return true;
	const ux_int32 row = firstRow + (ux_int32)line;
	if (row < 0)
		return false;
	pressPosition.row = std::min(row, rows() - 1);
	return true;
}

void PatternEditorControl::leftButtonDown(UxEvent* event)
{
	pointerMoved = false;
	const UxPoint point = event->getPoint();
	if (UxScrollbar* bar = scrollbarAt(point))
	{
		if (capturedScrollbar && rightCapture)
			return;
		leftCapture = true;
		capturedScrollbar = bar;
		bar->dispatchEvent(event);
		return;
	}
	const UxPoint grid = toGrid(point);
	if (grid.y < -fontHeight() - 6 || grid.x < -getRowCountWidth() - 4)
		return;
	if (grid.x < -3)
	{
		patternEditor->selection.backup();
		pressPosition = patternEditor->cursor;
		pressPending = setPressRow(grid.y);
		return;
	}
	if (grid.x < 0)
		return;
	const ux_int32 heading = pointInChannelHeading(grid);
	if (heading != -1)
		headingPress(heading);
	else if (grid.y >= 0)
		gridPress(grid);
}

void PatternEditorControl::headingPress(ux_int32 channel)
{
	if (getKeyModifier() & KeyModifierAlt)
	{
		headingChannel = channel;
		headingGesture = 3;
	}
	if (channel == headingChannel && (headingGesture == 1 || headingGesture == 3))
	{
		menuChannel = channel;
		const bool solo = isSoloChannel(channel);
		solo ? unmuteAll() : soloChannel(channel);
		headingGesture = solo ? 3 : 2;
		repaint();
		pointerMoved = true;
	}
	else if (channel == headingChannel && headingGesture == 2)
	{
		menuChannel = channel;
		unmuteAll();
		repaint();
		pointerMoved = true;
		headingGesture = 3;
	}
	else if (channel == lastClosedMenuChannel)
		lastClosedMenuChannel = -1;
	else
		invokeMenu(channel, UxPoint(location.x + getRowCountWidth() + 14 + slotWidth * (channel - firstChannel),
		                            location.y + fontHeight() + 11));
}

void PatternEditorControl::gridPress(const UxPoint& grid)
{
	PatternEditor::Selection& selection = patternEditor->selection;
	selection.backup();
	const bool extend = selectionModifierHeld();
	if (extend)
	{
		if (selection.start.isSet())
			selection.end = patternEditor->cursor;
		else
			selection.start = patternEditor->cursor;
	}
	pressPosition = patternEditor->cursor;
	if (!setPressRow(grid.y))
		return;
	leftRepeatCount = 0;
	mouseSelecting = true;
	const ux_int32 channel = firstChannel + grid.x / slotWidth;
	if (channel < 0 || channel >= channelCount())
		return;
	pressPosition.channel = channel;
	const ux_int32 inner = innerColumnAt(grid.x);
	pressPosition.inner = inner;
	selection.end = PatternEditor::Position{channel, pressPosition.row, inner};
	if (!extend)
		selection.start = selection.end;
	pressPending = true;
}

void PatternEditorControl::leftButtonUp(UxEvent* event)
{
	const bool barHeld = capturedScrollbar && leftCapture;
	leftCapture = false;
	if (barHeld)
	{
		UxScrollbar* bar = capturedScrollbar;
		capturedScrollbar = nullptr;
		bar->dispatchEvent(event);
		return;
	}
	menuChannel = -1;
	if (!pointerMoved && !selectionModifierHeld() && pressPending)
	{
		if (clickToCursor)
		{
			patternEditor->cursor = pressPosition;
			notifyOwner(NotificationRowChanged);
			if (scrollMode == ScrollModeToCenter || scrollMode == ScrollModeStayInCenter)
				assureCursorVisible(true, true);
		}
		patternEditor->selection.start = PatternEditor::Position{-1, -1, 0};
		patternEditor->selection.end = PatternEditor::Position{-1, -1, PatternEditorTools::INNER_LAST};
	}
	repaint();
	pressPending = false;
	mouseSelecting = false;
}

void PatternEditorControl::leftButtonRepeat(UxEvent* event)
{
	const ux_int32 previous = leftRepeatCount++;
	if (previous % 2 == 0)
		return;
	const UxPoint point = event->getPoint();
	if (pointerMoved)
	{
		if (mouseSelecting)
			dragStep(point);
		return;
	}
	if (scrollbarAt(point))
		return;
	const UxPoint grid = toGrid(point);
	if (grid.x < 0 || grid.y < 0 || grid.y >= (ux_int32)gridHeight || grid.x >= gridWidth)
		return;
	const ux_int32 channel = firstChannel + grid.x / slotWidth;
	if (channel >= channelCount())
		return;
	if (patternEditor->selection.copyValid)
		patternEditor->selection.restore();
	pressPending = false;
	invokeMenu(channel, point);
}

void PatternEditorControl::dragStep(const UxPoint& point)
{
	const ux_int32 fh = fontHeight();
	if (point.x > location.x + size.width - 10)
	{
		if (firstChannel + visibleChannels() < channelCount())
			firstChannel++;
	}
	else if (point.x < location.x + getRowCountWidth() + 14 && firstChannel > 0)
		firstChannel--;
	const bool followCursor = scrollMode == ScrollModeStayInCenter;
	if (point.y > location.y + size.height - 10)
	{
		if (followCursor)
		{
			moveDown();
			assureCursorVisible(true, false);
		}
		else if (visibleRows() + firstRow < rows())
			firstRow++;
	}
	else if (point.y < location.y + 4 * fh + 10)
	{
		if (followCursor)
		{
			moveUp();
			assureCursorVisible(true, false);
		}
		else if (firstRow > 0)
			firstRow--;
	}
	const UxPoint grid = toGrid(point);
	const ux_int32 gx = std::max(grid.x, 0);
	const ux_int32 channel = std::max(gx / slotWidth + firstChannel, 0);
	PatternEditor::Position& end = patternEditor->selection.end;
	if (channel < channelCount())
	{
		end.channel = channel;
		// Lines past the pattern's end end the selection on its last row.
		end.row = std::min(std::max(firstRow + std::max(grid.y, 0) / fh, 0), rows() - 1);
		end.inner = innerColumnAt(gx);
	}
	else
	{
		end.channel = channelCount() - 1;
		end.inner = PatternEditorTools::INNER_LAST;
	}
	setScrollbarPositions(firstRow, firstChannel);
	repaint();
}

void PatternEditorControl::rightButtonDown(UxEvent* event)
{
	const UxPoint point = event->getPoint();
	if (UxScrollbar* bar = scrollbarAt(point))
	{
		if (capturedScrollbar && leftCapture)
			return;
		rightCapture = true;
		capturedScrollbar = bar;
		bar->dispatchEvent(event);
		return;
	}
	headingChannel = -1;
	headingGesture = 1;
	const UxPoint grid = toGrid(point);
	if (grid.x < 0)
		return;
	headingChannel = pointInChannelHeading(grid);
	if (headingChannel != -1 || grid.y < 0)
		return;
	const ux_int32 channel = grid.x / slotWidth + firstChannel;
	if (channel < channelCount())
		invokeMenu(channel, point);
}

void PatternEditorControl::rightButtonUp(UxEvent* event)
{
	const bool barHeld = capturedScrollbar && rightCapture && !leftCapture;
	rightCapture = false;
	if (barHeld)
	{
		UxScrollbar* bar = capturedScrollbar;
		capturedScrollbar = nullptr;
		bar->dispatchEvent(event);
		return;
	}
	const UxPoint grid = toGrid(event->getPoint());
	if (grid.x < 0 || headingChannel == -1)
		return;
	menuChannel = pointInChannelHeading(grid);
	if (menuChannel == headingChannel && headingGesture == 1)
	{
		const ux_int32 channel = headingChannel;
		headingChannel = -1;
		toggleMute(channel);
		lastClosedMenuChannel = -1;
	}
	else
		headingChannel = -1;
	menuChannel = -1;
	repaint();
}

void PatternEditorControl::menuDismissed(const UxEvent* event)
{
	const EEventDescriptor clickID = (EEventDescriptor)event->getInt(0);
	const UxPoint point = event->getPoint(4);
	const ux_int32 channel = pointInChannelHeading(toGrid(point));
	if (channel == -1 || channel == menuChannel)
	{
		menuChannel = -1;
		repaint();
		return;
	}
	UxEvent again(clickID, point);
	dispatchEvent(&again);
}

int PatternEditorControl::dispatchEvent(UxEvent* event)
{
	const EEventDescriptor id = event->getID();
	if ((id == EventFocusIn || id == EventFocusInQuiet) && menuChannel != -1)
	{
		lastClosedMenuChannel = menuChannel;
		menuChannel = -1;
	}
	// The screen's focus holds whether or not a pattern is attached yet.
	const bool focusEvent = trackFocus(event);
	if (!pattern || !getListener())
		return -1;
	if (focusEvent)
	{
		if (id == EventFocusIn || id == EventFocusOut)
			repaint();
		return 0;
	}
	switch (id)
	{
	case EventWheel:
	{
		UxEvent step(event->getWheelDirection() > 0 ? EventScrollbarStepBack : EventScrollbarStepForward);
		handleEvent(scrollbars[ScrollbarLeft], &step);
		event->cancel();
		return 0;
	}
	case EventKeyPress:
		keyDown(event->getWord(0), event->getWord(1), event->getWord(2));
		return 0;
	case EventKeyRelease:
		keyUp(event->getWord(0));
		return 0;
	case EventLeftButtonDown:
		leftButtonDown(event);
		return 0;
	case EventLeftButtonUp:
		leftButtonUp(event);
		return 0;
	case EventLeftButtonRepeat:
		if (capturedScrollbar && leftCapture)
			capturedScrollbar->dispatchEvent(event);
		else
			leftButtonRepeat(event);
		return 0;
	case EventLeftButtonDrag:
		if (capturedScrollbar && leftCapture)
			capturedScrollbar->dispatchEvent(event);
		else if (mouseSelecting)
		{
			pointerMoved = true;
			dragStep(event->getPoint());
		}
		return 0;
	case EventRightButtonDown:
		rightButtonDown(event);
		return 0;
	case EventRightButtonUp:
		rightButtonUp(event);
		return 0;
	default:
		if (capturedScrollbar)
			capturedScrollbar->dispatchEvent(event);
		return 0;
	}
}

// Keys

namespace
{
constexpr ux_uint16 SCAN_GRAVE = 41;
constexpr ux_uint16 SCAN_102ND = 86;
constexpr ux_uint16 SCAN_KEY_OFF_EXTRA = 256;
constexpr ux_uint16 SCAN_ONE = 2;
constexpr ux_uint32 ANY = PatternEditorControl::KeyBindings::ANY_MODIFIERS;
constexpr ux_uint32 NONE = 0;
constexpr ux_uint32 ALT = KeyModifierAlt;
constexpr ux_uint32 SHIFT = KeyModifierShift;
constexpr ux_uint32 CTRL = KeyModifierCtrl;
constexpr ux_int32 MAX_OCTAVE = 7;
constexpr ux_int32 CLEAR = 255;

bool isNavigationKey(ux_uint16 key)
{
	return (key >= VK_PRIOR && key <= VK_DOWN) || key == VK_TAB;
}

bool isArrowKey(ux_uint16 key)
{
	return key >= VK_LEFT && key <= VK_DOWN;
}

// The modifier bit a modifier key stands for, 0 for other keys.
ux_uint32 modifierBitOf(ux_uint16 key)
{
	return key == VK_SHIFT ? SHIFT : key == VK_CONTROL ? CTRL : key == VK_LMENU ? ALT : 0;
}

// The piano layout: scan code to semitone (1 = C) and octave offset from
// the editor's octave.
struct PianoKey
{
	ux_uint16 scanCode;
	ux_int32 semitone;
	ux_int32 octaveOffset;
};

const PianoKey PIANO_KEYS[] = {
	{44, 1, -1}, {31, 2, -1}, {45, 3, -1}, {32, 4, -1}, {46, 5, -1}, {47, 6, -1}, {34, 7, -1}, {48, 8, -1},
	{35, 9, -1}, {49, 10, -1}, {36, 11, -1}, {50, 12, -1},
	{51, 1, 0}, {38, 2, 0}, {52, 3, 0}, {39, 4, 0}, {53, 5, 0},
	{16, 1, 0}, {3, 2, 0}, {17, 3, 0}, {4, 4, 0}, {18, 5, 0}, {19, 6, 0}, {6, 7, 0}, {43, 7, 0}, {20, 8, 0},
	{7, 9, 0}, {21, 10, 0}, {8, 11, 0}, {22, 12, 0},
	{23, 1, 1}, {10, 2, 1}, {24, 3, 1}, {11, 4, 1}, {25, 5, 1}, {26, 6, 1}, {13, 7, 1}, {27, 8, 1}};

// Volume-column kinds typed on the high digit, as the column shows them.
struct VolumeKind
{
	char character;
	ux_int32 digit;
};

const VolumeKind VOLUME_KINDS[] = {{'-', 5},  {'+', 6},  {'d', 7},  {'u', 8},  {'s', 9},  {'v', 10},
                                   {'p', 11}, {'<', 12}, {'l', 12}, {'>', 13}, {'r', 13}, {'m', 14}};
constexpr ux_int32 HIGHEST_PLAIN_VOLUME_DIGIT = 4;
constexpr ux_int32 FIRST_LETTER_EFFECT = 16;
}

void PatternEditorControl::initKeyBindings()
{
	typedef PatternEditorControl V;
	keyBindingsDefault.reset(new KeyBindings);
	keyBindingsFastTracker2.reset(new KeyBindings);
	scanCodeBindingsFastTracker2.reset(new KeyBindings);
	KeyBindings& own = *keyBindingsDefault;
	KeyBindings& ft2 = *keyBindingsFastTracker2;
	KeyBindings& scan = *scanCodeBindingsFastTracker2;

	const struct
	{
		ux_uint16 key;
		KeyHandler handler;
	} moves[] = {{VK_LEFT, &V::eventKeyDownBinding_LEFT},   {VK_RIGHT, &V::eventKeyDownBinding_RIGHT},
	             {VK_UP, &V::eventKeyDownBinding_UP},       {VK_DOWN, &V::eventKeyDownBinding_DOWN},
	             {VK_PRIOR, &V::eventKeyDownBinding_PRIOR}, {VK_NEXT, &V::eventKeyDownBinding_NEXT},
	             {VK_HOME, &V::eventKeyDownBinding_HOME},   {VK_END, &V::eventKeyDownBinding_END}};
	for (const auto& move : moves)
	{
		own.addBinding(move.key, ANY, move.handler);
		ft2.addBinding(move.key, ANY, move.handler);
	}

	own.addBinding(VK_TAB, NONE, &V::eventKeyDownBinding_NextChannel);
	own.addBinding(VK_TAB, SHIFT, &V::eventKeyDownBinding_NextChannel);
	own.addBinding(VK_TAB, ALT, &V::eventKeyDownBinding_PreviousChannel);
	own.addBinding(VK_TAB, ALT | SHIFT, &V::eventKeyDownBinding_PreviousChannel);
	own.addBinding(VK_DELETE, SHIFT, &V::eventKeyDownBinding_DeleteNoteVolumeAndEffect);
	own.addBinding(VK_DELETE, CTRL, &V::eventKeyDownBinding_DeleteVolumeAndEffect);
	own.addBinding(VK_DELETE, ALT, &V::eventKeyDownBinding_DeleteEffect);
	own.addBinding(VK_INSERT, NONE, &V::eventKeyDownBinding_InsertNote);
	own.addBinding(VK_INSERT, SHIFT, &V::eventKeyDownBinding_InsertLine);
	own.addBinding(VK_BACK, NONE, &V::eventKeyDownBinding_DeleteNoteSlot);
	own.addBinding(VK_BACK, SHIFT, &V::eventKeyDownBinding_DeleteLine);
	own.addBinding('Z', CTRL, &V::eventKeyCharBinding_Undo);
	own.addBinding('Y', CTRL, &V::eventKeyCharBinding_Redo);
	own.addBinding('X', CTRL, &V::eventKeyCharBinding_Cut);
	own.addBinding('C', CTRL, &V::eventKeyCharBinding_Copy);
	own.addBinding('V', SHIFT | CTRL, &V::eventKeyCharBinding_TransparentPaste);
	own.addBinding('V', CTRL, &V::eventKeyCharBinding_Paste);
	own.addBinding('A', CTRL, &V::eventKeyCharBinding_SelectAll);
	own.addBinding('M', SHIFT, &V::eventKeyCharBinding_MuteChannel);
	own.addBinding('M', SHIFT | CTRL, &V::eventKeyCharBinding_InvertMuting);
	own.addBinding('I', CTRL, &V::eventKeyCharBinding_Interpolate);

	ft2.addBinding(VK_TAB, NONE, &V::eventKeyDownBinding_NextChannel);
	ft2.addBinding(VK_TAB, SHIFT, &V::eventKeyDownBinding_PreviousChannel);
	ft2.addBinding(VK_TAB, ALT, &V::eventKeyDownBinding_NextChannel);
	ft2.addBinding(VK_TAB, ALT | SHIFT, &V::eventKeyDownBinding_PreviousChannel);
	ft2.addBinding(VK_DELETE, NONE, &V::eventKeyDownBinding_DeleteNote);
	ft2.addBinding(VK_DELETE, SHIFT, &V::eventKeyDownBinding_DeleteNoteVolumeAndEffect);
	ft2.addBinding(VK_DELETE, CTRL, &V::eventKeyDownBinding_DeleteVolumeAndEffect);
	ft2.addBinding(VK_DELETE, ALT, &V::eventKeyDownBinding_DeleteEffect);
	ft2.addBinding(VK_INSERT, NONE, &V::eventKeyDownBinding_InsertNote);
	ft2.addBinding(VK_INSERT, SHIFT, &V::eventKeyDownBinding_InsertLine);
	ft2.addBinding(VK_BACK, NONE, &V::eventKeyDownBinding_DeleteNoteSlot);
	ft2.addBinding(VK_BACK, SHIFT, &V::eventKeyDownBinding_DeleteLine);
	ft2.addBinding(VK_F3, SHIFT, &V::eventKeyDownBinding_CutTrack);
	ft2.addBinding(VK_F4, SHIFT, &V::eventKeyDownBinding_CopyTrack);
	ft2.addBinding(VK_F5, SHIFT, &V::eventKeyDownBinding_PasteTrack);
	ft2.addBinding(VK_F6, SHIFT, &V::eventKeyDownBinding_TransparentPasteTrack);
	ft2.addBinding(VK_F3, CTRL, &V::eventKeyDownBinding_CutPattern);
	ft2.addBinding(VK_F4, CTRL, &V::eventKeyDownBinding_CopyPattern);
	ft2.addBinding(VK_F5, CTRL, &V::eventKeyDownBinding_PastePattern);
	ft2.addBinding(VK_F6, CTRL, &V::eventKeyDownBinding_TransparentPastePattern);
	ft2.addBinding(VK_F3, ALT, &V::eventKeyCharBinding_Cut);
	ft2.addBinding(VK_F4, ALT, &V::eventKeyCharBinding_Copy);
	ft2.addBinding(VK_F5, ALT, &V::eventKeyCharBinding_Paste);
	ft2.addBinding(VK_F6, ALT, &V::eventKeyCharBinding_TransparentPaste);
	ft2.addBinding('Z', ALT | CTRL, &V::eventKeyCharBinding_Undo);
	ft2.addBinding('Y', ALT | CTRL, &V::eventKeyCharBinding_Redo);
	ft2.addBinding('X', ALT | CTRL, &V::eventKeyCharBinding_Cut);
	ft2.addBinding('C', ALT | CTRL, &V::eventKeyCharBinding_Copy);
	ft2.addBinding('V', ALT | CTRL, &V::eventKeyCharBinding_Paste);
	ft2.addBinding('A', ALT | CTRL, &V::eventKeyCharBinding_SelectAll);
	ft2.addBinding('M', SHIFT, &V::eventKeyCharBinding_MuteChannel);
	ft2.addBinding('M', SHIFT | CTRL, &V::eventKeyCharBinding_InvertMuting);
	ft2.addBinding('I', SHIFT, &V::eventKeyCharBinding_Interpolate);

	// The digit row '1'..'9', '0': macros 1..9, 0.
	const KeyHandler readMacros[] = {
		&V::eventKeyDownBinding_ReadMacro<1>, &V::eventKeyDownBinding_ReadMacro<2>,
		&V::eventKeyDownBinding_ReadMacro<3>, &V::eventKeyDownBinding_ReadMacro<4>,
		&V::eventKeyDownBinding_ReadMacro<5>, &V::eventKeyDownBinding_ReadMacro<6>,
		&V::eventKeyDownBinding_ReadMacro<7>, &V::eventKeyDownBinding_ReadMacro<8>,
		&V::eventKeyDownBinding_ReadMacro<9>, &V::eventKeyDownBinding_ReadMacro<0>};
	const KeyHandler writeMacros[] = {
		&V::eventKeyDownBinding_WriteMacro<1>, &V::eventKeyDownBinding_WriteMacro<2>,
		&V::eventKeyDownBinding_WriteMacro<3>, &V::eventKeyDownBinding_WriteMacro<4>,
		&V::eventKeyDownBinding_WriteMacro<5>, &V::eventKeyDownBinding_WriteMacro<6>,
		&V::eventKeyDownBinding_WriteMacro<7>, &V::eventKeyDownBinding_WriteMacro<8>,
		&V::eventKeyDownBinding_WriteMacro<9>, &V::eventKeyDownBinding_WriteMacro<0>};
	for (ux_uint16 i = 0; i < 10; i++)
		scan.addBinding((ux_uint16)(SCAN_ONE + i), ALT | SHIFT, readMacros[i]);
	for (ux_uint16 i = 0; i < 10; i++)
		scan.addBinding((ux_uint16)(SCAN_ONE + i), ALT, writeMacros[i]);
	// Q W E R T Y U I (scan 16..23), then A S D F G H J K (30..37).
	const KeyHandler channels[] = {
		&V::eventKeyDownBinding_SC_Channel<0>,  &V::eventKeyDownBinding_SC_Channel<1>,
		&V::eventKeyDownBinding_SC_Channel<2>,  &V::eventKeyDownBinding_SC_Channel<3>,
		&V::eventKeyDownBinding_SC_Channel<4>,  &V::eventKeyDownBinding_SC_Channel<5>,
		&V::eventKeyDownBinding_SC_Channel<6>,  &V::eventKeyDownBinding_SC_Channel<7>,
		&V::eventKeyDownBinding_SC_Channel<8>,  &V::eventKeyDownBinding_SC_Channel<9>,
		&V::eventKeyDownBinding_SC_Channel<10>, &V::eventKeyDownBinding_SC_Channel<11>,
		&V::eventKeyDownBinding_SC_Channel<12>, &V::eventKeyDownBinding_SC_Channel<13>,
		&V::eventKeyDownBinding_SC_Channel<14>, &V::eventKeyDownBinding_SC_Channel<15>};
	for (ux_uint16 i = 0; i < 16; i++)
		scan.addBinding((ux_uint16)(i < 8 ? 16 + i : 30 + i - 8), ALT, channels[i]);
	scan.addBinding(SCAN_GRAVE, NONE, &V::eventKeyDownBinding_SC_IncreaseRowInsertAdd);
	scan.addBinding(SCAN_GRAVE, SHIFT, &V::eventKeyDownBinding_SC_DecreaseRowInsertAdd);
}

bool PatternEditorControl::executeBinding(const KeyBindings* table, ux_uint16 key)
{
	if (!table)
		return false;
	const KeyHandler handler = table->find(key, getKeyModifier());
	if (!handler)
		return false;
	(this->*handler)();
	return true;
}

void PatternEditorControl::switchEditMode(EditModes mode)
{
	editMode = mode;
	const bool ft2 = mode == EditModeFastTracker2;
	keyDownBindings = ft2 ? keyBindingsFastTracker2.get() : keyBindingsDefault.get();
	scanCodeBindings = ft2 ? scanCodeBindingsFastTracker2.get() : nullptr;
	selectionModifier = ft2 ? KeyModifierAlt : KeyModifierShift;
}

void PatternEditorControl::keyDown(ux_uint16 key, ux_uint16 scanCode, ux_uint16 character)
{
	keepCursorVisibleAfterKey = true;
	repaintAfterKey = false;
	PatternEditor::Selection& selection = patternEditor->selection;
	const bool navigation = isNavigationKey(key);
	bool justStarted = false;
	if (navigation && getKeyModifier() == selectionModifier && selectionKeyArmed)
	{
		selection.start = selection.end = patternEditor->cursor;
		selectionKeyArmed = false;
		justStarted = isArrowKey(key);
	}
	if (const ux_uint32 bit = modifierBitOf(key))
	{
		keepCursorVisibleAfterKey = false;
		if (bit & selectionModifier)
			selectionKeyArmed = true;
	}
	else if (!executeBinding(scanCodeBindings, scanCode) && !executeBinding(keyDownBindings, key))
		handleKeyDown(key, scanCode, character);
	// A handler may have left the pattern (owner answers, undo).
	if (!patternEditor)
		return;
	if (navigation)
	{
		const ux_uint32 modifiers = getKeyModifier();
		if (modifiers == selectionModifier && !selectionKeyArmed && !justStarted)
			selection.end = patternEditor->cursor;
		else if (modifiers == (ALT | SHIFT) && selection.start.isSet())
			selection.end = patternEditor->cursor;
	}
	if (keepCursorVisibleAfterKey)
	{
		assureCursorVisible(true, true);
		repaint();
	}
	else if (repaintAfterKey)
		repaint();
}

void PatternEditorControl::keyUp(ux_uint16 key)
{
	if (modifierBitOf(key) & selectionModifier)
		selectionKeyArmed = false;
}

void PatternEditorControl::handleKeyDown(ux_uint16 key, ux_uint16 scanCode, ux_uint16 character)
{
	if (getKeyModifier() == 0 && key >= VK_F1 && key <= VK_F12)
	{
		if (key <= VK_F8)
		{
			patternEditor->currentOctave = key - VK_F1 + 1;
			keepCursorVisibleAfterKey = false;
			notifyOwner(NotificationRefresh);
			return;
		}
		if (key == VK_F9)
			eventKeyDownBinding_HOME();
		else if (key == VK_F10)
			eventKeyDownBinding_FIRSTQUARTER();
		else if (key == VK_F11)
			eventKeyDownBinding_SECONDQUARTER();
		else
			eventKeyDownBinding_THIRDQUARTER();
		return;
	}
	switch (patternEditor->cursor.inner)
	{
	case 0:
		enterNote(key, scanCode);
		break;
	case 1:
	case 2:
		enterInstrument(key, character);
		break;
	case 3:
	case 4:
		enterVolume(key, character);
		break;
	case 5:
		enterEffect(key, character);
		break;
	case 6:
	case 7:
		enterOperand(key, character);
		break;
	default:
		break;
	}
}

void PatternEditorControl::handleDeleteKey(ux_uint16 key, ux_int32& value)
{
	if (value != -1 || key != VK_DELETE || getKeyModifier() != 0)
		return;
	if (patternEditor->hasValidSelection())
		patternEditor->clearSelection();
	else
		value = CLEAR;
}

ux_int32 PatternEditorControl::asciiToHex(ux_uint16 character)
{
	if (character >= '0' && character <= '9')
		return character - '0';
	if (character >= 'A' && character <= 'F')
		return character - 'A' + 10;
	if (character >= 'a' && character <= 'f')
		return character - 'a' + 10;
	return -1;
}

template<class Change>
void PatternEditorControl::lazily(Change change)
{
	patternEditor->lazyUpdateNotifications = true;
	change();
	patternEditor->lazyUpdateNotifications = false;
}

void PatternEditorControl::enterNote(ux_uint16 key, ux_uint16 scanCode)
{
	ux_int32 value = -1;
	handleDeleteKey(key, value);
	if (value == -1 && getKeyModifier() == 0)
		value = ScanCodeToNote((ux_int16)scanCode);
	lazily([&] { patternEditor->writeNote(value, true, this); });
}

void PatternEditorControl::enterInstrument(ux_uint16 key, ux_uint16 character)
{
	ux_int32 value = -1;
	handleDeleteKey(key, value);
	if (value == -1)
		value = asciiToHex(character);
	const bool high = patternEditor->cursor.inner == 1;
	lazily([&] {
		if (value == CLEAR)
			patternEditor->writeInstrument(PatternEditor::NibbleTypeBoth, 0, true, this);
		else if (value >= 0 && value <= 15)
			patternEditor->writeInstrument(high ? PatternEditor::NibbleTypeHigh : PatternEditor::NibbleTypeLow,
			                               value, true, this);
	});
}

void PatternEditorControl::enterVolume(ux_uint16 key, ux_uint16 character)
{
	const bool high = patternEditor->cursor.inner == 3;
	ux_int32 value = -1;
	if (high)
	{
		for (const VolumeKind& kind : VOLUME_KINDS)
		{
			if (character == (ux_uint16)kind.character)
				value = kind.digit;
		}
	}
	if (value == -1)
	{
		handleDeleteKey(key, value);
		if (value == -1)
		{
			value = asciiToHex(character);
			if (high && value > HIGHEST_PLAIN_VOLUME_DIGIT)
				return;
		}
	}
	lazily([&] {
		if (value == CLEAR)
			patternEditor->writeFT2Volume(PatternEditor::NibbleTypeBoth, CLEAR, true, this);
		else if (value >= 0 && value <= 15)
			patternEditor->writeFT2Volume(high ? PatternEditor::NibbleTypeHigh : PatternEditor::NibbleTypeLow,
			                              value, true, this);
	});
}

void PatternEditorControl::enterEffect(ux_uint16 key, ux_uint16 character)
{
	ux_int32 value = -1;
	handleDeleteKey(key, value);
	if (value == -1)
		value = asciiToHex(character);
	if (value == -1 && character >= 'G' && character <= 'Z')
		value = character - 'G' + FIRST_LETTER_EFFECT;
	if (value == -1 && character >= 'g' && character <= 'z')
		value = character - 'g' + FIRST_LETTER_EFFECT;
	if (value == -1)
		return;
	lazily([&] { patternEditor->writeEffectNumber(value, true, this); });
}

void PatternEditorControl::enterOperand(ux_uint16 key, ux_uint16 character)
{
	ux_int32 value = -1;
	handleDeleteKey(key, value);
	if (value == -1)
		value = asciiToHex(character);
	const bool high = patternEditor->cursor.inner == 6;
	lazily([&] {
		if (value == CLEAR)
			patternEditor->writeEffectOperand(PatternEditor::NibbleTypeBoth, CLEAR, true, this);
		else if (value >= 0 && value <= 15)
			patternEditor->writeEffectOperand(high ? PatternEditor::NibbleTypeHigh : PatternEditor::NibbleTypeLow,
			                                  value, true, this);
	});
}

ux_int32 PatternEditorControl::ScanCodeToNote(ux_int16 scanCode) const
{
	if (scanCode == SCAN_ONE || scanCode == SCAN_102ND || scanCode == (ux_int16)SCAN_KEY_OFF_EXTRA ||
	    (scanCode == SCAN_GRAVE && editMode == EditModeDefault))
		return PatternTools::getNoteOffNote();
	const ux_int32 octave = patternEditor ? (ux_uint8)patternEditor->currentOctave : 0;
	for (const PianoKey& key : PIANO_KEYS)
	{
		if (key.scanCode != scanCode)
			continue;
		const ux_int32 keyOctave = octave + key.octaveOffset;
		return keyOctave >= 0 && keyOctave <= MAX_OCTAVE ? keyOctave * 12 + key.semitone : -1;
	}
	return -1;
}

// Key handlers

bool PatternEditorControl::selectionModifierHeld() const
{
	return (getKeyModifier() & selectionModifier) != 0;
}

void PatternEditorControl::repaintOnly()
{
	repaintAfterKey = true;
	keepCursorVisibleAfterKey = false;
}

void PatternEditorControl::eventKeyDownBinding_LEFT()
{
	PatternEditor::Position& cursor = patternEditor->cursor;
	if (cursor.inner > 0)
		cursor.inner--;
	else if (cursor.channel > 0)
	{
		cursor.channel--;
		cursor.inner = PatternEditorTools::INNER_LAST;
	}
	else if (!selectionModifierHeld() && channelCount() > 0)
	{
		cursor.channel = channelCount() - 1;
		cursor.inner = PatternEditorTools::INNER_LAST;
	}
}

void PatternEditorControl::eventKeyDownBinding_RIGHT()
{
	PatternEditor::Position& cursor = patternEditor->cursor;
	if (cursor.inner < PatternEditorTools::INNER_LAST)
		cursor.inner++;
	else if (cursor.channel < channelCount() - 1)
	{
		cursor.channel++;
		cursor.inner = 0;
	}
	else if (!selectionModifierHeld() && channelCount() > 0)
	{
		cursor.channel = 0;
		cursor.inner = 0;
	}
}

void PatternEditorControl::eventKeyDownBinding_UP()
{
	moveUp();
}

void PatternEditorControl::eventKeyDownBinding_DOWN()
{
	moveDown();
}

void PatternEditorControl::movePage(ux_int32 delta)
{
	ux_int32& row = patternEditor->cursor.row;
	row += delta;
	if (row < 0 || row >= rows())
	{
		const ux_int32 edge = row < 0 ? 0 : std::max(rows() - 1, 0);
		if (clampsVerticalMoves())
		{
			row = edge;
			return;
		}
		if (notifyOwner(delta < 0 ? NotificationPageUpAbove : NotificationPageDownBelow) != 0)
			return;
		row = edge;
	}
	afterVerticalMove();
}

void PatternEditorControl::eventKeyDownBinding_PRIOR()
{
	movePage(-PAGE_ROWS);
}

void PatternEditorControl::eventKeyDownBinding_NEXT()
{
	movePage(PAGE_ROWS);
}

void PatternEditorControl::jumpToRow(ux_int32 row)
{
	patternEditor->cursor.row = row;
	afterVerticalMove();
}

void PatternEditorControl::eventKeyDownBinding_HOME()
{
	jumpToRow(0);
}

void PatternEditorControl::eventKeyDownBinding_END()
{
	jumpToRow(std::max(rows() - 1, 0));
}

void PatternEditorControl::eventKeyDownBinding_FIRSTQUARTER()
{
	jumpToRow(rows() / 4);
}

void PatternEditorControl::eventKeyDownBinding_SECONDQUARTER()
{
	jumpToRow(rows() / 4 * 2);
}

void PatternEditorControl::eventKeyDownBinding_THIRDQUARTER()
{
	jumpToRow(rows() / 4 * 3);
}

void PatternEditorControl::eventKeyDownBinding_NextChannel()
{
	PatternEditor::Position& cursor = patternEditor->cursor;
	if (channelCount() == 0)
		return;
	const ux_int32 old = cursor.channel;
	if (cursor.channel < channelCount() - 1)
		cursor.channel++;
	else if (selectionModifierHeld())
		cursor.inner = PatternEditorTools::INNER_LAST;
	else
		cursor.channel = 0;
	if (tabToNote && cursor.channel != old)
		cursor.inner = 0;
}

void PatternEditorControl::eventKeyDownBinding_PreviousChannel()
{
	PatternEditor::Position& cursor = patternEditor->cursor;
	if (tabToNote && cursor.inner > 0)
	{
		cursor.inner = 0;
		return;
	}
	if (channelCount() == 0)
		return;
	const ux_int32 old = cursor.channel;
	if (cursor.channel > 0)
		cursor.channel--;
	else if (selectionModifierHeld())
		cursor.inner = 0;
	else
		cursor.channel = channelCount() - 1;
	if (tabToNote && cursor.channel != old)
		cursor.inner = 0;
}

template<ux_int32 N>
void PatternEditorControl::eventKeyDownBinding_SC_Channel()
{
	if (channelCount() > 0)
		patternEditor->cursor.channel = N % channelCount();
}

void PatternEditorControl::eventKeyDownBinding_InsertNote()
{
	lazily([&] { patternEditor->insertNote(patternEditor->cursor.channel, patternEditor->cursor.row); });
}

void PatternEditorControl::eventKeyDownBinding_InsertLine()
{
	lazily([&] { patternEditor->insertLine(patternEditor->cursor.row); });
}

void PatternEditorControl::eventKeyDownBinding_DeleteNoteSlot()
{
	PatternEditor::Position& cursor = patternEditor->cursor;
	if (cursor.row <= 0)
		return;
	cursor.row--;
	lazily([&] { patternEditor->deleteNote(cursor.channel, cursor.row); });
}

void PatternEditorControl::eventKeyDownBinding_DeleteLine()
{
	PatternEditor::Position& cursor = patternEditor->cursor;
	if (cursor.row <= 0)
		return;
	cursor.row--;
	lazily([&] { patternEditor->deleteLine(cursor.row); });
}

void PatternEditorControl::eventKeyDownBinding_DeleteNote()
{
	lazily([&] { patternEditor->deleteCursorSlotData(this); });
}

void PatternEditorControl::eventKeyDownBinding_DeleteNoteVolumeAndEffect()
{
	lazily([&] { patternEditor->deleteCursorSlotDataEntire(this); });
}

void PatternEditorControl::eventKeyDownBinding_DeleteVolumeAndEffect()
{
	lazily([&] { patternEditor->deleteCursorSlotDataVolumeAndEffect(this); });
}

void PatternEditorControl::eventKeyDownBinding_DeleteEffect()
{
	lazily([&] { patternEditor->deleteCursorSlotDataEffect(this); });
}

template<ux_int32 N>
void PatternEditorControl::eventKeyDownBinding_WriteMacro()
{
	lazily([&] { patternEditor->writeMacroToCursor(N, this); });
}

template<ux_int32 N>
void PatternEditorControl::eventKeyDownBinding_ReadMacro()
{
	patternEditor->storeMacroFromCursor(N);
}

void PatternEditorControl::eventKeyCharBinding_Cut()
{
	repaintOnly();
	lastCopyPosition = patternEditor->cursor;
	patternEditor->cut(PatternEditor::ClipBoardTypeSelection);
}

void PatternEditorControl::eventKeyCharBinding_Copy()
{
	repaintOnly();
	lastCopyPosition = patternEditor->cursor;
	patternEditor->copy(PatternEditor::ClipBoardTypeSelection);
}

void PatternEditorControl::pasteSelection(bool transparent)
{
	const bool toMenuChannel = patternEditor->cursor == lastCopyPosition && menuChannel >= 0;
	patternEditor->paste(PatternEditor::ClipBoardTypeSelection, transparent, toMenuChannel ? menuChannel : -1);
}

void PatternEditorControl::eventKeyCharBinding_Paste()
{
	pasteSelection(false);
}

void PatternEditorControl::eventKeyCharBinding_TransparentPaste()
{
	pasteSelection(true);
}

template<class Action>
void PatternEditorControl::keepingCursorAndSelection(Action action)
{
	const PatternEditor::Selection selection = patternEditor->selection;
	const PatternEditor::Position cursor = patternEditor->cursor;
	action();
	// The editor may have gone with an undo that reloaded the document.
	if (!patternEditor)
		return;
	patternEditor->selection = selection;
	patternEditor->cursor = cursor;
}

void PatternEditorControl::eventKeyDownBinding_CutTrack()
{
	keepingCursorAndSelection([&] {
		markChannel(patternEditor->cursor.channel, false);
		repaintOnly();
		lastCopyPosition = patternEditor->cursor;
		patternEditor->cut(PatternEditor::ClipBoardTypeTrack);
	});
}

void PatternEditorControl::eventKeyDownBinding_CopyTrack()
{
	keepingCursorAndSelection([&] {
		markChannel(patternEditor->cursor.channel, false);
		repaintOnly();
		lastCopyPosition = patternEditor->cursor;
		patternEditor->copy(PatternEditor::ClipBoardTypeTrack);
	});
}

void PatternEditorControl::eventKeyDownBinding_PasteTrack()
{
	keepingCursorAndSelection([&] {
		patternEditor->cursor.row = 0;
		patternEditor->cursor.inner = 0;
		patternEditor->paste(PatternEditor::ClipBoardTypeTrack, false, -1);
	});
}

void PatternEditorControl::eventKeyDownBinding_TransparentPasteTrack()
{
	keepingCursorAndSelection([&] {
		patternEditor->cursor.row = 0;
		patternEditor->cursor.inner = 0;
		patternEditor->paste(PatternEditor::ClipBoardTypeTrack, true, -1);
	});
}

void PatternEditorControl::eventKeyDownBinding_CutPattern()
{
	keepingCursorAndSelection([&] {
		patternEditor->selectAll();
		repaintOnly();
		lastCopyPosition = patternEditor->cursor;
		patternEditor->cut(PatternEditor::ClipBoardTypePattern);
	});
}

void PatternEditorControl::eventKeyDownBinding_CopyPattern()
{
	keepingCursorAndSelection([&] {
		patternEditor->selectAll();
		repaintOnly();
		lastCopyPosition = patternEditor->cursor;
		patternEditor->copy(PatternEditor::ClipBoardTypePattern);
	});
}

void PatternEditorControl::eventKeyDownBinding_PastePattern()
{
	keepingCursorAndSelection([&] {
		patternEditor->cursor = PatternEditor::Position{0, 0, 0};
		patternEditor->paste(PatternEditor::ClipBoardTypePattern, false, -1);
	});
}

void PatternEditorControl::eventKeyDownBinding_TransparentPastePattern()
{
	keepingCursorAndSelection([&] {
		patternEditor->cursor = PatternEditor::Position{0, 0, 0};
		patternEditor->paste(PatternEditor::ClipBoardTypePattern, true, -1);
	});
}

void PatternEditorControl::eventKeyCharBinding_SelectAll()
{
	PatternEditor::Selection& selection = patternEditor->selection;
	const bool wholePattern = selection.start.channel == 0 && selection.start.row == 0 &&
	                          selection.end.channel == channelCount() - 1 && selection.end.row == rows() - 1;
	if (!wholePattern)
	{
		patternEditor->selectAll();
		return;
	}
	selection.start = PatternEditor::Position{-1, -1, 0};
	selection.end = PatternEditor::Position{-1, -1, PatternEditorTools::INNER_LAST};
}

void PatternEditorControl::markChannel(ux_int32 channel, bool toggle)
{
	if (!pattern)
		return;
	const PatternEditor::Selection& selection = patternEditor->selection;
	const bool exactlyThat = selection.start == PatternEditor::Position{channel, 0, 0} &&
	                         selection.end == PatternEditor::Position{channel, rows() - 1,
	                                                                  PatternEditorTools::INNER_LAST};
	if (!toggle || !exactlyThat)
	{
		patternEditor->selectChannel(channel);
		return;
	}
	patternEditor->selection.start = PatternEditor::Position{-1, -1, 0};
	patternEditor->selection.end = PatternEditor::Position{-1, -1, PatternEditorTools::INNER_LAST};
}

void PatternEditorControl::eventKeyCharBinding_Undo()
{
	patternEditor->undo();
}

void PatternEditorControl::eventKeyCharBinding_Redo()
{
	patternEditor->redo();
}

void PatternEditorControl::eventKeyCharBinding_Interpolate()
{
	patternEditor->interpolateValuesInSelection();
}

void PatternEditorControl::eventKeyCharBinding_MuteChannel()
{
	toggleMute(patternEditor->cursor.channel);
}

void PatternEditorControl::eventKeyCharBinding_InvertMuting()
{
	const ux_int32 n = std::min(channelCount(), MAX_CHANNELS);
	for (ux_int32 i = 0; i < n; i++)
		muteChannels[i] = !muteChannels[i];
	sendMuteFlags();
}

void PatternEditorControl::eventKeyDownBinding_SC_IncreaseRowInsertAdd()
{
	rowAdd = (rowAdd + 1) % ROW_ADD_LIMIT;
	notifyOwner(NotificationRefresh);
}

void PatternEditorControl::eventKeyDownBinding_SC_DecreaseRowInsertAdd()
{
	rowAdd = rowAdd <= 0 ? ROW_ADD_LIMIT - 1 : rowAdd - 1;
	notifyOwner(NotificationRefresh);
}

// The channel menu

namespace
{
enum ChannelMenuIDs
{
	MenuCut = 1,
	MenuCopy = 2,
	MenuPaste = 3,
	MenuMarkAll = 4,
	MenuUndo = 7,
	MenuRedo = 8,
	MenuMute = 100,
	MenuSolo = 101,
	MenuUnmuteAll = 102,
	MenuMarkChannel = 103,
	MenuPorousPaste = 104,
	MenuSwapChannels = 105
};

ux_uint32 greyedIf(bool condition)
{
	return condition ? UxMenu::STATE_GREYED : 0;
}
}

// Swapping with a channel past the working ones would move the cursor
// channel's cells where they are neither shown nor saved.
bool PatternEditorControl::canSwapWithMenuChannel() const
{
	return menuChannel >= 0 && menuChannel < channelCount() && menuChannel != patternEditor->cursor.channel;
}

void PatternEditorControl::invokeMenu(ux_int32 channel, const UxPoint& where)
{
	if (!patternEditor)
		return;
	menuChannel = channel;
	channelMenu->setLocation(where);
	UxMenu* menu = channelMenu->getMenu();
	const bool noSelection = !patternEditor->hasValidSelection();
	const bool emptyClipboard = PatternEditor::ClipBoard::getInstance(PatternEditor::ClipBoardTypeSelection)->isEmpty();
	menu->setState(MenuCut, greyedIf(noSelection));
	menu->setState(MenuCopy, greyedIf(noSelection));
	menu->setState(MenuPaste, greyedIf(emptyClipboard));
	menu->setState(MenuPorousPaste, greyedIf(emptyClipboard));
	menu->setState(MenuUndo, greyedIf(!patternEditor->hasUndoStep()));
	menu->setState(MenuRedo, greyedIf(!patternEditor->hasRedoStep()));
	menu->setState(MenuSwapChannels, greyedIf(!canSwapWithMenuChannel()));
	screen->setContextMenuControl(channelMenu, true);
}

bool PatternEditorControl::isSoloChannel(ux_int32 channel) const
{
	const ux_int32 n = std::min(channelCount(), MAX_CHANNELS);
	if (channel < 0 || channel >= MAX_CHANNELS || muteChannels[channel] || n == 0)
		return false;
	ux_int32 muted = 0;
	for (ux_int32 i = 0; i < n; i++)
		muted += muteChannels[i] ? 1 : 0;
	return muted == n - 1;
}

void PatternEditorControl::executeMenuCommand(ux_int32 id)
{
	if (!pattern)
		return;
	switch (id)
	{
	case MenuCut:
		eventKeyCharBinding_Cut();
		break;
	case MenuCopy:
		eventKeyCharBinding_Copy();
		break;
	case MenuPaste:
		eventKeyCharBinding_Paste();
		break;
	case MenuPorousPaste:
		eventKeyCharBinding_TransparentPaste();
		break;
	case MenuMarkAll:
		eventKeyCharBinding_SelectAll();
		break;
	case MenuUndo:
		patternEditor->undo();
		break;
	case MenuRedo:
		patternEditor->redo();
		break;
	case MenuMute:
		toggleMute(menuChannel);
		break;
	case MenuSolo:
		soloChannel(menuChannel);
		break;
	case MenuUnmuteAll:
		unmuteAll();
		break;
	case MenuMarkChannel:
		markChannel(menuChannel, true);
		break;
	case MenuSwapChannels:
		if (canSwapWithMenuChannel())
			patternEditor->swapChannels(patternEditor->cursor.channel, menuChannel);
		break;
	default:
		break;
	}
	if (screen->getNumContextMenus() > 0 && screen->getTopContextMenu() == channelMenu)
	{
		menuChannel = -1;
		lastClosedMenuChannel = -1;
	}
	repaint();
}

void PatternEditorControl::toggleMute(ux_int32 channel)
{
	if (channel < 0 || channel >= MAX_CHANNELS)
		return;
	muteChannels[channel] = !muteChannels[channel];
	sendMuteFlags();
}

void PatternEditorControl::soloChannel(ux_int32 channel)
{
	if (channel < 0 || channel >= MAX_CHANNELS)
		return;
	std::memset(muteChannels, 1, sizeof(muteChannels));
	muteChannels[channel] = 0;
	sendMuteFlags();
}

qb_sint32 PatternEditorControl::transpose(TransposeHandlerResponder::Operation operation,
                                          const PatternEditorTools::TransposeParameters& parameters)
{
	if (!patternEditor)
		return 0;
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
	return location.x + getRowCountWidth() + 14 + slotWidth * (c - firstChannel);
}

bool PatternEditorControl::neighboursShown() const
{
	return prospective && scrollMode == ScrollModeStayInCenter && editedOrderIndex >= 0 && module &&
	       editedOrderIndex < module->header.orderCount;
}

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
	ux_int32 remaining = r < 0 ? -r : r - rows();
	for (ux_int32 order = editedOrderIndex + step; order >= 0 && order < module->header.orderCount; order += step)
	{
		TXMPattern* candidate = &module->patterns[module->header.orders[order]];
		if (!hasRows(candidate))
			continue;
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
	if (playMarkerRow == line.row && playMarkerOrder == line.order)
		return true;
	return playMarkerOrder == -1 && playMarkerRow == r && !line.neighbour;
}

UxColor PatternEditorControl::cellColor(const UxColor& base, bool muted, bool neighbour) const
{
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
	const int digits = prospective ? (hexRowNumbers ? 2 : 3)
	                               : (hexRowNumbers ? PatternTools::getHexNumDigits(last)
	                                                : PatternTools::getDecNumDigits(last));
	char text[16];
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
	UxColor color = *selectionColor;
	if (playRow)
		color = average(color, *themeColor);
	const bool cursorRow = r == patternEditor->cursor.row;
	if (cursorRow)
		color = clampedSum(color, colors.base);
	ux_int32 from = 0, to = slotWidth;
	if (c == box.left)
		from = columnOffsets[box.leftInner];
	if (c == box.right)
		to = columnOffsets[box.rightInner] + columnWidths[box.rightInner];
	const ux_int32 extra = cursorRow ? 1 : 0;
	graphics->setColor(color);
	graphics->fill(UxRect(slotX + from, top - extra, slotX + to, top + fontHeight() + extra));
}

void PatternEditorControl::paintCursorCell(UxGraphicsAbstract* graphics, ux_int32 slotX, ux_int32 top) const
{
	const UxColor color = gotFocus() ? TrackerConfig::colorPatternEditorCursor
	                                 : UxUIConfig::getInstance()->getColor(UxUIConfig::ColorGrayedOut);
	const ux_int32 inner = patternEditor->cursor.inner;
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
	if (instrument == 0)
		text[1] = empty;
	if (text[0] == '0')
		text[0] = empty;
	graphics->setColor(cellColor(TrackerConfig::colorPatternEditorInstrument, muted, line.neighbour));
	graphics->drawString(text, slotX + columnOffsets[1], top);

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
	const bool ownRow = !line.neighbour;
	for (ux_int32 c = firstChannel; c < channelCount(); c++)
	{
		const ux_int32 slotX = slotLeft(c);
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
		const UxColor base = menuOpen ? inverted(half) : half;
		graphics->fillVerticalShaded(UxRect(slotX, top, slotX + slotWidth, top + fh + 1),
		                             base.scaled(menuOpen ? MENU_HEADING_TOP : HEADING_TOP),
		                             base.scaled(menuOpen ? MENU_HEADING_BOTTOM : HEADING_BOTTOM), false);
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
	graphics->setClipRect(UxRect(location.x + SCROLLBAR_SIZE, location.y + SCROLLBAR_SIZE,
	                             location.x + size.width - SCROLLBAR_SIZE, location.y + size.height - SCROLLBAR_SIZE));
	graphics->setColor(backgroundColor);
	graphics->fill();
	graphics->setFont(font);
	if (!pattern || !font)
		return;
	adjustExtents();
	const SelectionBox box(patternEditor->selection);
	patternEditor->cursor.inner = innerColumn(patternEditor->cursor.inner);

	const ux_int32 fh = fontHeight();
	if (scrollMode == ScrollModeToCenter && rows() - firstRow + 1 < (size.height - fh - 14) / fh && firstRow > 0)
		firstRow--;
	const ux_int32 base = location.y + fh + 14, bottom = location.y + size.height;
	for (ux_int32 k = firstRow;; k++)
	{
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
