/*
 * Shows a scrolled list of strings in the system font, with an optional index column, a selection,
 * in-place editing, and two scrollbars and a background it owns. dispatchEvent routes mouse input
 * either to a scrollbar (which reports back through handleEvent) or to select and editOrActivate.
 * Keys go to keyPressed and typed, both of which end in afterKey. calcVisible derives the text
 * area from the bars that are shown. adjustScrollbars chooses the bars. adjustScrollbarPositions
 * and barMoved convert between startIndex/startPos and 16.16 bar positions. An edit keeps a copy
 * of the original text, so a commit reports a real change and Escape can restore it.
 */
#include "ui/UxListBox.h"

#include "ui/UxButton.h"
#include "ui/UxFont.h"
#include "ui/UxGraphicsAbstract.h"
#include "ui/UxScrollbar.h"
#include "base/UxTools.h"
#include "base/UxUIConfig.h"
#include "base/VirtualKeys.h"

#include <cstdint>
#include <initializer_list>

namespace
{
// Each bar's thickness: it is subtracted from the visible area and places the bars at the right
// and bottom edges.
constexpr ux_int32 BAR = UxScrollbar::END_SIZE;
// 1.0 in 16.16, the scale of every bar size and position.
constexpr ux_int32 ONE = 65536;
// The edit cursor over a kept selection's highlight, and the dimmed
// highlight without focus.
constexpr ux_int32 CURSOR_ON_HIGHLIGHT = 42598;
// 0.5 in 16.16, used to darken the grayed-out colour.
constexpr ux_int32 HALF = 32768;

ux_int32 maxOf(ux_int32 a, ux_int32 b)
{
	return a > b ? a : b;
}

ux_int32 minOf(ux_int32 a, ux_int32 b)
{
	return a < b ? a : b;
}

// A 16.16 bar fraction from a ratio, kept to 0..1 before it becomes an
// integer (a list of empty items has no width to divide by).
ux_int32 fraction(float numerator, float denominator)
{
	// Example: 80 visible pixels over 20 items of 8 pixels gives 80 / 160, so the bar is 32768,
	// half the track.
	if (denominator <= 0.0f)
		return ONE;
	float value = numerator / denominator;
	if (value < 0.0f)
		return 0;
	return value >= 1.0f ? ONE : (ux_int32)(value * ONE);
}

// Returns the configuration's colour itself, so the constructor stores its address, not a copy.
UxColor& uiColor(UxUIConfig::ColorIndex index)
{
	return UxUIConfig::getInstance()->getColor(index);
}
}

// A list that keeps a selection starts with index 0 selected, even while it is empty.
UxListBox::UxListBox(ux_int32 id, UxScreen* screen, EventListenerInterface* listener, const UxPoint& location,
                     const UxSize& size, bool border, bool editable, bool scrollable, bool keepsSelection) :
	UxControl(id, screen, listener, location, size),
	border(border),
	frameColor(&uiColor(UxUIConfig::ColorFrame)),
	backgroundColor(&uiColor(UxUIConfig::ColorListBoxBackground)),
	textColor(&uiColor(UxUIConfig::ColorStaticText)),
	editable(editable),
	scrollable(scrollable),
	autoHideVScroll(true),
	autoHideHScroll(true),
	showIndex(false),
	indexBaseCount(1),
	keepsSelection(keepsSelection),
	showSelection(true),
	selectIndexOnly(false),
	clickSelects(true),
	takesFocus(true),
	dimSelectionWithoutFocus(true),
	centerSelection(false),
	selectOnScroll(false),
	singleClickEdit(false),
	rightButtonSelects(false),
	items(true),
	startIndex(0),
	startPos(0),
	selectionIndex(keepsSelection ? 0 : -1),
	cursor(-1),
	maxEditSize(-1),
	blinkCounter(0),
	cursorShown(true),
	visibleHeight(0),
	visibleWidth(0),
	background(nullptr),
	hScroll(nullptr),
	vScroll(nullptr),
	hScrollShown(false),
	vScrollShown(false),
	caught(nullptr),
	caughtByLeft(false),
	caughtByRight(false),
	leftPressed(false),
	rightPressed(false),
	font(UxFont::getFont(UxFont::FONT_SYSTEM)),
	editCopy(nullptr),
	savedStartIndex(0),
	savedStartPos(0),
	savedSelectionIndex(-1),
	colorQueryListener(nullptr),
	longestItem(0),
	longestKnown(true)
{
	// initialize must run first, because adjustScrollbars uses the bars it creates.
	initialize();
	adjustScrollbars();
}

UxListBox::~UxListBox()
{
	deleteParts();
	delete editCopy;
}

// The background is inset by one pixel. The vertical bar spans the full height at the right edge,
// and the horizontal bar stops BAR short of it, leaving the corner free. Both bars start hidden,
// and adjustScrollbars decides whether to show them.
void UxListBox::initialize()
{
	ux_int32 x = location.x, y = location.y, w = size.width, h = size.height;
	background = new UxButton(0, screen, nullptr, UxPoint(x + 1, y + 1), UxSize(w - 2, h - 2), border, false, true);
	background->setColor(backgroundColor);
	background->setInvertShading(true);
	background->setOwner(this);
	vScroll = new UxScrollbar(0, screen, this, UxPoint(x + w - BAR, y), h, false);
	hScroll = new UxScrollbar(0, screen, this, UxPoint(x, y + h - BAR), w - BAR, true);
	for (UxScrollbar* bar : {vScroll, hScroll})
	{
		bar->setOwner(this);
		bar->show(false);
	}
	hScrollShown = vScrollShown = false;
}

void UxListBox::deleteParts()
{
	delete background;
	delete hScroll;
	delete vScroll;
	background = nullptr;
	// caught is cleared because it could only point at one of the bars just deleted.
	hScroll = vScroll = caught = nullptr;
	caughtByLeft = caughtByRight = false;
}

// The parts are rebuilt at the new geometry rather than moved; the scroll offsets and selection
// survive.
void UxListBox::setSize(const UxSize& newSize)
{
	UxControl::setSize(newSize);
	deleteParts();
	initialize();
	adjustScrollbars();
	assureCursorVisible();
}

void UxListBox::setLocation(const UxPoint& newLocation)
{
	UxControl::setLocation(newLocation);
	deleteParts();
	initialize();
	adjustScrollbars();
	assureCursorVisible();
}

void UxListBox::setBackgroundColor(UxColor* color)
{
	backgroundColor = color;
	background->setColor(color);
}

bool UxListBox::gainedFocusByMouse() const
{
	// A press on a list that is busy with a scrollbar, or that is empty, does not take focus.
	return takesFocus && !caught && items.size() > 0;
}

// Items

void UxListBox::addItem(const UxString& text)
{
	items.add(new UxString(text));
	// The longest length only grows here; lengths are counted in bytes.
	longestItem = maxOf(longestItem, (ux_int32)text.length());
	adjustScrollbars();
}

void UxListBox::updateItem(ux_int32 index, const UxString& text)
{
	UxString* item = getItem(index);
	if (!item)
		return;
	*item = text;
	// The new text may be shorter, so the longest length is recomputed lazily by getMaxWidth. The
	// bars are not adjusted here.
	longestKnown = false;
}

UxString* UxListBox::getItem(ux_int32 index) const
{
	return items.get(index);
}

void UxListBox::clear()
{
	items.clear();
	longestItem = 0;
	longestKnown = true;
	selectionIndex = keepsSelection ? 0 : -1;
	// Any edit in progress is dropped without being reported.
	endEditing();
	startIndex = startPos = 0;
	adjustScrollbars();
	vScroll->setBarPosition(0, false);
	hScroll->setBarPosition(0, false);
}

ux_int32 UxListBox::selectedLength() const
{
	UxString* item = selectedItem();
	return item ? (ux_int32)item->length() : 0;
}

// Selection and state

void UxListBox::setSelectedIndex(ux_int32 index, bool adjustStartIndex, bool assureVisible)
{
	// Example: with 5 items, index 9 becomes 4; with no items, any index becomes -1.
	index = maxOf(-1, minOf(index, items.size() - 1));
	if (adjustStartIndex && index >= 0)
		startIndex = index;
	selectionIndex = index;
	if (assureVisible)
		assureCursorVisible();
}

void UxListBox::setSelectedIndexByItem(const UxString& text, bool adjustStartIndex)
{
	// Only the first equal item is selected; with no match, the selection is left as it was.
	for (ux_int32 i = 0; i < items.size(); i++)
	{
		if (*items.get(i) == text)
		{
			setSelectedIndex(i, adjustStartIndex, true);
			return;
		}
	}
}

void UxListBox::setShowIndex(bool value)
{
	showIndex = value;
	// The index column narrows the text area.
	calcVisible();
}

void UxListBox::saveState()
{
	savedStartIndex = startIndex;
	savedStartPos = startPos;
	savedSelectionIndex = selectionIndex;
}

void UxListBox::restoreState(bool assureVisible)
{
	// The saved values are checked against the current list, because items may have changed since
	// saveState.
	if (savedStartIndex < items.size())
		startIndex = savedStartIndex;
	if (savedStartPos < getMaxWidth())
		startPos = savedStartPos;
	selectionIndex = minOf(savedSelectionIndex, items.size() - 1);
	if (keepsSelection && items.size() > 0 && selectionIndex < 0)
		selectionIndex = 0;
	// With a bar hidden there is nothing to scroll on that axis, so its offset goes back to 0.
	if (!vScrollShown)
		startIndex = 0;
	if (!hScrollShown)
		startPos = 0;
	adjustScrollbarPositions();
	if (assureVisible)
		assureCursorVisible();
}

void UxListBox::changeSelection(ux_int32 index)
{
	// The listener hears Changing before the index changes and Made after; both events carry the
	// new index.
	send(EventSelectionChanging, index);
	selectionIndex = index;
	send(EventSelectionMade, index);
}

void UxListBox::send(EEventDescriptor id, ux_int32 index)
{
	UxEvent event = UxEvent::withInt(id, index);
	report(&event);
}

// Editing

void UxListBox::beginEditing(ux_int32 column)
{
	// A listener may have emptied the list while it heard of the selection.
	UxString* item = selectedItem();
	if (!item)
		return;
	cursor = column;
	delete editCopy;
	// The copy of the text as it was serves both for the commit's comparison and for Escape.
	editCopy = new UxString(*item);
}

void UxListBox::endEditing()
{
	cursor = -1;
	delete editCopy;
	editCopy = nullptr;
}

void UxListBox::showCursor()
{
	// Restarting the blink phase keeps the cursor visible right after a key.
	blinkCounter = 0;
	cursorShown = true;
}

void UxListBox::placeCursorAtStart()
{
	if (items.size() == 0)
		return;
	selectionIndex = 0;
	beginEditing(0);
}

// With a selection, the cursor moves to the end of that item; otherwise the first item is selected
// and editing starts at its end.
void UxListBox::placeCursorAtEnd()
{
	if (hasSelection())
	{
		cursor = selectedLength();
		// Without a copy of the text as it was, a change typed from here
		// could never be reported.
		if (!editCopy)
			editCopy = new UxString(*selectedItem());
		return;
	}
	if (items.size() == 0)
		return;
	selectionIndex = 0;
	beginEditing(selectedLength());
}

void UxListBox::commitChanges()
{
	if (!hasSelection() || !isEditing())
		return;
	UxString* item = selectedItem();
	// A report is sent only when the text differs from the copy, and it points at the live item.
	if (editCopy && *item != *editCopy)
	{
		UxEvent event = UxEvent::withPointer(EventValueEdited, item);
		report(&event);
	}
	// A list that does not keep a selection drops it once the edit is committed.
	if (!keepsSelection)
		selectionIndex = -1;
	endEditing();
}

void UxListBox::discardChanges()
{
	UxString* item = selectedItem();
	if (editCopy && item)
		*item = *editCopy;
	// The restored text may differ in length from the edited one.
	longestKnown = false;
	endEditing();
}

// Geometry

ux_int32 UxListBox::charWidth() const
{
	// The font is fixed-width, so one width serves every character and column.
	return (ux_int32)font->getCharWidth();
}

ux_int32 UxListBox::getItemHeight() const
{
	return (ux_int32)font->getCharHeight();
}

ux_int32 UxListBox::getNumVisibleItems() const
{
	// Counts whole rows only; for example, 100 pixels of 8-pixel rows gives 12.
	return visibleHeight / getItemHeight();
}

ux_int32 UxListBox::getMaxWidth() const
{
	// This is a const method that assigns the cache, so longestItem and longestKnown must be
	// mutable.
	if (!longestKnown)
	{
		longestItem = 0;
		for (ux_int32 i = 0; i < items.size(); i++)
			longestItem = maxOf(longestItem, (ux_int32)items.get(i)->length());
		longestKnown = true;
	}
	// An editable list adds one column, so a cursor after the last character still fits.
	return longestItem + (editable ? 1 : 0);
}

UxRect UxListBox::getVisibleRect() const
{
	return UxRect(location.x, location.y, location.x + visibleWidth, location.y + visibleHeight);
}

// The digits needed for the largest index shown, indexBaseCount + size - 1, with a minimum of 1.
ux_int32 UxListBox::indexDigits() const
{
	ux_uint32 digits = UxTools::getHexNumDigits((ux_uint32)(indexBaseCount + items.size() - 1));
	return digits < 1 ? 1 : (ux_int32)digits;
}

ux_int32 UxListBox::textOffset() const
{
	// Example: 3 digits of 8 pixels gives 31; the separators sit at 28, 29 and 30, and the text
	// starts at 31.
	return showIndex ? indexDigits() * charWidth() + 7 : 2;
}

// A bar takes space only in a scrollable list. A border takes one pixel on each side that has no
// bar.
void UxListBox::calcVisible()
{
	bool horizontal = scrollable && hScrollShown;
	bool vertical = scrollable && vScrollShown;
	visibleHeight = size.height - (horizontal ? BAR : 0);
	visibleWidth = size.width - (vertical ? BAR : 0);
	if (border)
	{
		visibleHeight -= horizontal ? 0 : 1;
		visibleWidth -= vertical ? 0 : 1;
	}
	if (showIndex)
		visibleWidth -= indexDigits() * charWidth() + 5;
}

void UxListBox::showScrollbar(UxScrollbar* bar, bool& shown, bool show)
{
	shown = show;
	bar->show(show);
}

// The bars start from their forced state (shown always when auto-hide is off). Showing one bar
// shrinks the other dimension, so each show is followed by calcVisible and a second check of the
// other axis.
void UxListBox::adjustScrollbars()
{
	// A list made unscrollable later hides the bars it showed.
	showScrollbar(vScroll, vScrollShown, scrollable && !autoHideVScroll);
	showScrollbar(hScroll, hScrollShown, scrollable && !autoHideHScroll);
	if (!scrollable)
	{
		calcVisible();
		return;
	}
	calcVisible();
	ux_int32 count = items.size();
	// An empty list keeps the forced bars and leaves their sizes as they were.
	if (count == 0)
		return;
	ux_int32 textWidth = charWidth() * getMaxWidth();
	if (getNumVisibleItems() < count)
	{
		showScrollbar(vScroll, vScrollShown, true);
		calcVisible();
		if (visibleWidth < textWidth)
		{
			showScrollbar(hScroll, hScrollShown, true);
			calcVisible();
		}
	}
	else if (visibleWidth < textWidth)
	{
		showScrollbar(hScroll, hScrollShown, true);
		calcVisible();
		if (getNumVisibleItems() < count)
		{
			showScrollbar(vScroll, vScrollShown, true);
			calcVisible();
		}
	}
	if (vScrollShown)
		vScroll->setSize((ux_uint32)size.height);
	// The horizontal bar stops short of a shown vertical bar.
	if (hScrollShown)
		hScroll->setSize((ux_uint32)(size.width - (vScrollShown ? BAR : 0)));
	vScroll->setBarSize(fraction((float)visibleHeight, (float)getItemHeight() * (float)count), false);
	hScroll->setBarSize(fraction((float)visibleWidth, (float)getMaxWidth() * (float)charWidth()), false);
}

void UxListBox::adjustScrollbarPositions()
{
	// Both axes are guarded: a list exactly full has nothing to scroll.
	int64_t rows = (int64_t)items.size() - getNumVisibleItems();
	// Example: 20 items with 10 visible and startIndex 5 gives 5 * 65536 / 10 = 32768.
	vScroll->setBarPosition(rows > 0 ? (ux_int32)((int64_t)startIndex * ONE / rows) : 0, false);
	ux_int32 columns = getMaxWidth() - visibleWidth / charWidth();
	hScroll->setBarPosition(columns > 0 ? (ux_int32)((float)startPos * ONE / (float)columns) : 0, false);
}

// Adjusts startIndex so the selection lies within the rows shown, and startPos so the edit cursor
// lies within the columns shown, then moves the bars to match.
void UxListBox::assureCursorVisible()
{
	ux_int32 itemHeight = getItemHeight();
	if (hasSelection())
	{
		if (centerSelection)
			startIndex = maxOf(0, selectionIndex - (visibleHeight / 2) / itemHeight);
		else
		{
			// One row less than fits, as a margin; for example, (80 - 8 - 1) / 8 = 8.
			ux_int32 rows = (visibleHeight - itemHeight - 1) / itemHeight;
			if (selectionIndex < startIndex)
				startIndex = selectionIndex + rows >= items.size() ? maxOf(0, selectionIndex - rows) : selectionIndex;
			else if (selectionIndex >= startIndex + rows)
				startIndex = maxOf(0, selectionIndex - rows);
		}
	}
	if (isEditing())
	{
		ux_int32 width = charWidth();
		ux_int32 columns = (visibleWidth - width) / width;
		// The view scrolls when the cursor is left of it or in the last column; the cursor then
		// goes to the left edge unless that would scroll past the longest item.
		if (cursor < startPos || (cursor - startPos) * width >= visibleWidth - width)
			startPos = cursor + columns < getMaxWidth() ? cursor : maxOf(0, cursor - columns);
	}
	adjustScrollbarPositions();
}

// Mouse

int UxListBox::select(const UxPoint* point)
{
	// Returns 2 to ask the caller to edit or activate, 1 when nothing happens, and 0 when the
	// click was handled here.
	if (singleClickEdit)
		return 2;
	if (!clickSelects && !isEditing())
		return 1;
	blinkCounter = 0;
	ux_int32 itemHeight = getItemHeight();
	// The top margin is 2 pixels. Points below the last full row are capped to that row.
	ux_int32 row = minOf(point->y - location.y - 2, visibleHeight - itemHeight) / itemHeight + startIndex;
	if (row < 0 || row >= items.size())
		row = -1;
	// A list that keeps a selection ignores clicks off the items.
	if (keepsSelection && row < 0)
		return 1;
	if (row != selectionIndex)
	{
		// Committing first reports the edit made on the old row before the selection moves away
		// from it.
		commitChanges();
		if (row < 0)
			selectionIndex = -1;
		else
			changeSelection(row);
		endEditing();
		if (centerSelection)
			assureCursorVisible();
	}
	else if (isEditing())
	{
		ux_int32 column = (point->x - location.x - textOffset()) / charWidth() + startPos;
		// A click on the row being edited moves the cursor to the clicked column, clamped to the
		// text length.
		cursor = maxOf(0, minOf(selectedLength(), column));
	}
	repaint();
	return 0;
}

void UxListBox::editOrActivate(const UxPoint& point)
{
	// Coordinates are taken relative to the text area, past the index column and the 2-pixel top
	// margin.
	ux_int32 px = point.x - (location.x + textOffset());
	ux_int32 py = point.y - (location.y + 2);
	bool inside = px >= 0 && py >= 0 && px <= visibleWidth && py <= visibleHeight;
	ux_int32 row = py / getItemHeight() + startIndex;
	bool onItem = inside && row < items.size();
	if (!editable)
	{
		// A list that cannot be edited confirms the clicked row, unless a scrollbar holds the
		// mouse.
		if (onItem && !caught)
			send(EventConfirm, row);
		return;
	}
	if (!inside)
		return;
	if (onItem)
	{
		ux_int32 column = px / charWidth() + startPos;
		if (row != selectionIndex || !isEditing())
		{
			commitChanges();
			changeSelection(row);
			beginEditing(minOf(selectedLength(), column));
		}
		else
			cursor = minOf(selectedLength(), column);
	}
	else if (!keepsSelection)
	{
		// A click on empty space ends an edit as a click on another row does.
		commitChanges();
		selectionIndex = -1;
		endEditing();
	}
	repaint();
}

UxScrollbar* UxListBox::scrollbarAt(const UxPoint& point) const
{
	// Where the bars overlap, the horizontal bar is tested first.
	if (hScrollShown && hScroll->hit(point))
		return hScroll;
	if (vScrollShown && vScroll->hit(point))
		return vScroll;
	return nullptr;
}

// Called only when a bar is under the point. If the other button already holds a bar, the press is
// ignored. caughtByThis records which button holds it.
void UxListBox::pressScrollbar(UxEvent* event, bool& caughtByThis, bool caughtByOther)
{
	UxScrollbar* bar = scrollbarAt(event->getPoint());
	if (caughtByOther)
		return;
	caught = bar;
	caughtByThis = true;
	bar->dispatchEvent(event);
}

void UxListBox::releaseScrollbar(UxEvent* event, bool& caughtByThis, bool caughtByOther)
{
	caughtByThis = false;
	if (caughtByOther)
		return;
	UxScrollbar* bar = caught;
	caught = nullptr;
	bar->dispatchEvent(event);
}

// While a bar is held, drags go to it. Otherwise a drag above or below the rows scrolls one row
// and moves the point onto the edge row, so the selection follows.
void UxListBox::dragSelect(UxEvent* event)
{
	if (caught)
	{
		caught->dispatchEvent(event);
		return;
	}
	UxPoint point = event->getPoint();
	if (point.y < location.y)
	{
		stepVertical(false);
		point.y = location.y;
	}
	else if (point.y >= location.y + visibleHeight)
	{
		stepVertical(true);
		point.y = location.y + visibleHeight - getItemHeight();
	}
	if (select(&point) == 2)
		editOrActivate(point);
}

int UxListBox::dispatchEvent(UxEvent* event)
{
	// Without a listener, the list ignores every event.
	if (!listener)
		return -1;
	UxPoint point = event->getPoint();
	switch (event->getID())
	{
	case EventLeftButtonDown:
		leftPressed = true;
		if (scrollbarAt(point))
			pressScrollbar(event, caughtByLeft, caughtByRight);
		else if (select(&point) == 2)
			editOrActivate(point);
		break;
	case EventLeftButtonUp:
		leftPressed = false;
		if (caught)
			releaseScrollbar(event, caughtByLeft, caughtByRight);
		caughtByLeft = false;
		break;
	case EventLeftButtonDrag:
	case EventLeftButtonRepeat:
		if (leftPressed)
			dragSelect(event);
		break;
	case EventRightButtonDown:
		rightPressed = true;
		if (scrollbarAt(point))
			pressScrollbar(event, caughtByRight, caughtByLeft);
		else if (rightButtonSelects)
			select(&point);
		break;
	case EventRightButtonUp:
		if (caught)
			releaseScrollbar(event, caughtByRight, caughtByLeft);
		else if (rightPressed)
			editOrActivate(point);
		caughtByRight = false;
		rightPressed = false;
		break;
	case EventRightButtonDrag:
	case EventRightButtonRepeat:
		if (rightPressed)
			dragSelect(event);
		break;
	case EventLeftDoubleClick:
		editOrActivate(point);
		break;
	case EventWheel:
		if (event->getWheelDirection() != 0)
			stepVertical(event->getWheelDirection() < 0);
		event->cancel();
		break;
	case EventFocusIn:
	case EventFocusInQuiet:
	case EventFocusOut:
	case EventFocusOutQuiet:
		handleFocus(event);
		break;
	case EventTimerTick:
		tick();
		break;
	case EventKeyPress:
		// Keys act only on a selection and only while no bar is held.
		if (!caught && hasSelection())
			keyPressed(event->getWord(0));
		break;
	case EventCharacter:
		if (!caught && isEditing() && hasSelection())
			typed(event->getWord(0));
		break;
	default:
		// Other events go to a held bar, if there is one.
		if (caught)
			caught->dispatchEvent(event);
		break;
	}
	return 0;
}

void UxListBox::handleFocus(UxEvent* event)
{
	EEventDescriptor id = event->getID();
	// Losing focus commits the edit. The quiet variants change focus without repainting.
	if (id == EventFocusOut || id == EventFocusOutQuiet)
		commitChanges();
	else
		blinkCounter = 0;
	trackFocus(event);
	if (id == EventFocusIn || id == EventFocusOut)
		repaint();
}

void UxListBox::tick()
{
	if (!isEditing())
		return;
	blinkCounter++;
	// The cursor shows in the first half of every BLINK_PERIOD ticks; a repaint happens only when
	// the phase flips.
	bool shown = blinkCounter % BLINK_PERIOD < BLINK_PERIOD / 2;
	if (shown == cursorShown)
		return;
	cursorShown = shown;
	repaint();
}

// Scrollbar reports

int UxListBox::handleEvent(UxObject* sender, UxEvent* event)
{
	// Only reports from the list's own bars are handled. A step moves one row or one column.
	bool vertical = sender == vScroll;
	if (!vertical && sender != hScroll)
		return 0;
	switch (event->getID())
	{
	case EventScrollbarStepBack:
	case EventScrollbarStepForward:
	{
		bool forward = event->getID() == EventScrollbarStepForward;
		if (vertical)
			stepVertical(forward);
		else
			stepHorizontal(forward);
		break;
	}
	case EventScrollbarMoved:
		barMoved((UxScrollbar*)sender);
		break;
	default:
		return 0;
	}
	repaint();
	return 0;
}

void UxListBox::stepVertical(bool down)
{
	if (!vScrollShown)
		return;
	// With selectOnScroll, the selection moves instead of the view, and the view then follows the
	// selection.
	if (selectOnScroll)
	{
		ux_int32 next = selectionIndex + (down ? 1 : -1);
		if (next >= 0 && next < items.size())
			changeSelection(next);
		assureCursorVisible();
		return;
	}
	if (down && startIndex + getNumVisibleItems() < items.size())
		startIndex++;
	else if (!down && startIndex > 0)
		startIndex--;
	adjustScrollbarPositions();
}

void UxListBox::stepHorizontal(bool right)
{
	// Scrolling right stops once the end of the longest item is in view.
	if (right && visibleWidth / charWidth() + startPos < getMaxWidth())
		startPos++;
	else if (!right && startPos > 0)
		startPos--;
	adjustScrollbarPositions();
}

void UxListBox::barMoved(const UxScrollbar* bar)
{
	int64_t position = bar->getBarPosition();
	if (bar == vScroll)
	{
		int64_t rows = (int64_t)items.size() - getNumVisibleItems();
		// The inverse of adjustScrollbarPositions; for example, 10 scrollable rows at 32768 gives
		// startIndex 5.
		startIndex = rows > 0 ? (ux_int32)(rows * position / ONE) : 0;
	}
	else
	{
		ux_int32 columns = getMaxWidth() - visibleWidth / charWidth();
		startPos = columns > 0 ? (ux_int32)((float)position / ONE * (float)columns) : 0;
	}
}

// Keys

void UxListBox::keyPressed(ux_uint16 virtualKey)
{
	// The item's text may have changed since the cursor was placed, so the cursor is clamped to
	// its length.
	cursor = minOf(cursor, selectedLength());
	blinkCounter = 0;
	bool handled = true;
	ux_int32 rows = getNumVisibleItems();
	switch (virtualKey)
	{
	case VK_PRIOR:
	{
		// Page Up moves the selection up by one screen of rows, stopping at 0.
		ux_int32 next = maxOf(0, selectionIndex - rows);
		if (next != selectionIndex)
			changeSelection(next);
		break;
	}
	case VK_NEXT:
		pageDown();
		break;
	case VK_LEFT:
	case VK_RIGHT:
		if (!isEditing())
			stepHorizontal(virtualKey == VK_RIGHT);
		else if (virtualKey == VK_LEFT && cursor > 0)
			cursor--;
		else if (virtualKey == VK_RIGHT && cursor < selectedLength())
			cursor++;
		break;
	case VK_UP:
		// Up and Down move the selection only outside an edit.
		if (!isEditing() && selectionIndex > 0)
			changeSelection(selectionIndex - 1);
		break;
	case VK_DOWN:
		if (!isEditing() && selectionIndex < items.size() - 1)
			changeSelection(selectionIndex + 1);
		break;
	default:
		handled = editKey(virtualKey);
		break;
	}
	if (handled)
		afterKey();
}

// Backspace, Delete, Return and Escape; false for any other key.
bool UxListBox::editKey(ux_uint16 virtualKey)
{
	switch (virtualKey)
	{
	case VK_BACK:
	case VK_DELETE:
	{
		bool back = virtualKey == VK_BACK;
		// Outside an edit, or with Backspace at column 0, the key is consumed without any change.
		if (!isEditing() || (back && cursor == 0))
			return true;
		showCursor();
		if (back)
			cursor--;
		selectedItem()->deleteAt((ux_uint32)cursor, 1);
		longestKnown = false;
		return true;
	}
	case VK_RETURN:
	case VK_ESCAPE:
		// A list that cannot be edited consumes Return and Escape.
		if (!editable)
			return true;
		showCursor();
		if (virtualKey == VK_RETURN)
			commitChanges();
		else
			discardChanges();
		return true;
	default:
		return false;
	}
}

// Example: 20 items, 10 rows, selection 3 gives target 13. Since 13 + 10 > 20, the view starts at
// 10 and the selection becomes 10. From selection 12 the target 22 reaches the end, so the view
// starts at 9 and the selection becomes 19.
void UxListBox::pageDown()
{
	ux_int32 rows = getNumVisibleItems();
	ux_int32 count = items.size();
	ux_int32 target = selectionIndex + rows;
	ux_int32 next = selectionIndex;
	if (target >= count - 1)
	{
		startIndex = maxOf(0, count - 1 - rows);
		next = count - 1;
	}
	else if (rows > 0)
	{
		startIndex = target;
		next = target;
		if (target + rows > count)
		{
			startIndex = maxOf(0, count - rows);
			next = startIndex;
		}
	}
	if (next != selectionIndex)
		changeSelection(next);
}

void UxListBox::typed(ux_uint16 character)
{
	cursor = minOf(cursor, selectedLength());
	showCursor();
	UxString* item = selectedItem();
	// A NUL would end the text; wider characters have no glyph.
	bool full = maxEditSize >= 0 && (ux_int32)item->length() >= maxEditSize;
	// A maxEditSize of -1 means there is no limit on the length.
	if (!full && character > 0 && character < 256)
	{
		char text[2] = {(char)character, 0};
		item->insertAt((ux_uint32)cursor, text);
		longestItem = maxOf(longestItem, (ux_int32)item->length());
		cursor++;
	}
	afterKey();
}

// The order matters: the cursor is clamped, then the view follows it, then the bars are recomputed
// for the new text width and moved to match.
void UxListBox::afterKey()
{
	cursor = minOf(cursor, selectedLength());
	assureCursorVisible();
	adjustScrollbars();
	adjustScrollbarPositions();
	repaint();
}

// Painting

void UxListBox::paint(UxGraphicsAbstract* graphics)
{
	if (!isVisible())
		return;
	background->paint(graphics);
	if (border)
		drawBorder(graphics, *frameColor);
	ux_int32 x = location.x, y = location.y, w = size.width, h = size.height;
	// Rows are clipped 2 pixels short of the right and bottom edges.
	UxRect clip(x, y, x + w - 2, y + h - 2);
	graphics->setClipRect(clip);
	graphics->setFont(font);
	graphics->setColor(*textColor);
	ux_int32 itemHeight = getItemHeight();
	// Rows are painted from startIndex until they pass the bottom of the control or the items run
	// out.
	for (ux_int32 i = startIndex, top = y + 2; i < items.size() && top < y + h; i++, top += itemHeight)
		paintRow(graphics, i, top, clip);
	// The clip is widened again for the separators and the bars.
	graphics->setClipRect(UxRect(x, y, x + w, y + h - 1));
	if (showIndex)
		paintSeparators(graphics);
	hScroll->paint(graphics);
	vScroll->paint(graphics);
}

void UxListBox::paintRow(UxGraphicsAbstract* graphics, ux_int32 index, ux_int32 top, const UxRect& clip)
{
	ux_int32 x = location.x, y = location.y, w = size.width, h = size.height;
	ux_int32 width = charWidth(), itemHeight = getItemHeight();
	bool selected = index == selectionIndex;
	if (selected && showSelection)
	{
		bool dim = !focused && dimSelectionWithoutFocus;
		graphics->setColor(dim ? uiColor(UxUIConfig::ColorGrayedOut).scaled(HALF) : uiColor(UxUIConfig::ColorSelection));
		// With selectIndexOnly, only the index column is highlighted.
		ux_int32 right = selectIndexOnly ? x + indexDigits() * width + 5 : x + w - 2;
		graphics->fill(UxRect(x + 2, top, right, top + itemHeight));
	}
	if (showIndex)
	{
		char digits[16];
		ux_int32 n = indexDigits();
		// At most 15 digits, which leaves room for the terminator in the 16-byte buffer.
		UxTools::convertToHex(digits, (ux_uint32)(index + indexBaseCount), (ux_uint32)(n < 15 ? n : 15));
		graphics->setColor(*textColor);
		graphics->drawString(digits, x + 2, top);
	}
	ux_int32 f = textOffset();
	graphics->setClipRect(UxRect(x + f, y + 2, x + w - 2, y + h - 2));
	// The cursor is filled before the text, so the text is drawn over it.
	if (selected && isEditing() && blinkCounter % BLINK_PERIOD < BLINK_PERIOD / 2)
	{
		UxColor color = focused ? uiColor(UxUIConfig::ColorSelection) : uiColor(UxUIConfig::ColorGrayedOut);
		if (focused && keepsSelection)
			color.scale(CURSOR_ON_HIGHLIGHT);
		graphics->setColor(color);
		ux_int32 left = x + f + width * (cursor - startPos);
		graphics->fill(UxRect(left, top, left + CURSOR_WIDTH, top + itemHeight));
	}
	graphics->setColor(colorQueryListener ? colorQueryListener->getColor((ux_uint32)index, *this) : *textColor);
	// The text shifts left by startPos columns. The clip is restored afterwards for the next row's
	// highlight.
	graphics->drawString(*items.get(index), x + f - startPos * width, top);
	graphics->setClipRect(clip);
}

void UxListBox::paintSeparators(UxGraphicsAbstract* graphics)
{
	ux_int32 column = location.x + textOffset();
	ux_int32 y = location.y, h = size.height;
	// A three-line groove ending one pixel before the text: light, then frame, then dark.
	graphics->setColor(frameColor->scaled(SHADE_LIGHT));
	graphics->drawVLine(y + 1, y + h - 1, column - 3);
	graphics->setColor(*frameColor);
	graphics->drawVLine(y, y + h, column - 2);
	graphics->setColor(frameColor->scaled(SHADE_DARK));
	graphics->drawVLine(y + 1, y + h - 1, column - 1);
}
