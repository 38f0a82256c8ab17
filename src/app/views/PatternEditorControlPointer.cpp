/*
 * Presses, drags, repeats and releases of both buttons arrive through dispatchEvent, which hands
 * them either to a held scrollbar or to the per-button handlers. toGrid turns screen points into
 * grid points. A negative x there is the row-number column and a negative y is the heading band,
 * and every handler sorts a press by those signs. A left press records pressPosition, pressPending
 * and mouseSelecting, and drags then move selection.end through dragStep; the release either moves
 * the cursor as a click or keeps the dragged selection. Heading presses share headingChannel,
 * headingGesture, menuChannel and lastClosedMenuChannel across both buttons, the menu callback and
 * focus changes.
 */
#include "app/views/PatternEditorControl.h"

#include "ui/UxScrollbar.h"
#include "base/KeyModifiers.h"

#include <algorithm>

// The pattern view's pointer: scrollbars held by either button, presses
// in the row numbers, the headings and the grid, dragged selections, and
// the dispatch of every event the view gets.

UxPoint PatternEditorControl::toGrid(const UxPoint& point) const
{
	// The grid origin is the first cell. For example, location (10, 20), row-number width 30 and
	// font height 8 put screen point (54, 42) at grid (0, 0).
	return UxPoint(point.x - (location.x + getRowCountWidth() + 14), point.y - (location.y + fontHeight() + 14));
}

ux_int32 PatternEditorControl::pointInChannelHeading(const UxPoint& gridPoint) const
{
	// Only y from -fontHeight()-3 to -3 counts as heading, so with font height 8 that is -11..-3.
	// The slotWidth test keeps the division below from dividing by zero.
	if (gridPoint.x < 0 || slotWidth <= 0 || gridPoint.y <= -fontHeight() - 4 || gridPoint.y >= -2)
		return -1;
	// Whole slots past the scroll position: slotWidth 60, x 130 and firstChannel 4 give channel 6.
	const ux_int32 channel = gridPoint.x / slotWidth + firstChannel;
	return channel < 32 ? channel : -1;
}

ux_int32 PatternEditorControl::innerColumnAt(ux_int32 gx) const
{
	const ux_int32 x = slotWidth > 0 ? gx % slotWidth : 0;
	// Searching down from the last inner column, the first one whose offset x has reached wins, so
	// an x before every later offset falls back to the note column.
	for (ux_int32 i = PatternEditorTools::INNER_LAST; i > PatternEditorTools::INNER_NOTE; i--)
	{
		if (x >= columnOffsets[i])
			return i;
	}
	return PatternEditorTools::INNER_NOTE;
}

UxScrollbar* PatternEditorControl::scrollbarAt(const UxPoint& point) const
{
	// The first bar in the scrollbars order that reports a hit is taken.
	for (UxScrollbar* bar : scrollbars)
	{
		if (bar->hit(point))
			return bar;
	}
	return nullptr;
}

// A press on a scrollbar gives it the pointer for that button, unless
// the other button holds a bar; false when the press missed the bars.
bool PatternEditorControl::pressScrollbar(UxEvent* event, bool& capture, bool otherCapture)
{
	UxScrollbar* bar = scrollbarAt(event->getPoint());
	if (!bar)
		return false;
	// A bar already held by the other button swallows the press without changing who holds it.
	if (capturedScrollbar && otherCapture)
		return true;
	// The flag is set before the bar sees the press, so this button's release, drags and repeats
	// are routed back to it.
	capture = true;
	capturedScrollbar = bar;
	bar->dispatchEvent(event);
	return true;
}

// The held bar gets the release and lets the pointer go.
void PatternEditorControl::releaseScrollbar(UxEvent* event)
{
	UxScrollbar* bar = capturedScrollbar;
	// The field is cleared before the bar handles the release, so any event reaching dispatchEvent
	// meanwhile finds no held bar.
	capturedScrollbar = nullptr;
	bar->dispatchEvent(event);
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
	// firstRow can be negative, in which case the line shows space before row 0.
	if (row < 0)
		return false;
	pressPosition.row = std::min(row, rows() - 1);
	return true;
}

void PatternEditorControl::leftButtonDown(UxEvent* event)
{
	// Cleared at each press. Only a drag or a heading gesture sets it, and once set it stops the
	// release counting as a click and stops a repeat opening a menu.
	pointerMoved = false;
	if (pressScrollbar(event, leftCapture, rightCapture))
		return;
	const UxPoint point = event->getPoint();
	const UxPoint grid = toGrid(point);
	// Presses more than fontHeight()+6 above the grid, or more than 4 pixels left of the
	// row-number column, are ignored.
	if (grid.y < -fontHeight() - 6 || grid.x < -getRowCountWidth() - 4)
		return;
	// In the row-number column the press only prepares a cursor move on release, and it is pending
	// only if the line is not before the pattern.
	if (grid.x < -3)
	{
		patternEditor->selection.backup();
		pressPosition = patternEditor->cursor;
		pressPending = setPressRow(grid.y);
		return;
	}
	// Grid x from -3 to -1 is the gap between the row numbers and the grid.
	if (grid.x < 0)
		return;
	// A press above the grid but outside the heading band does nothing.
	const ux_int32 heading = pointInChannelHeading(grid);
	if (heading != -1)
		headingPress(heading);
	else if (grid.y >= 0)
		gridPress(grid);
}

void PatternEditorControl::headingPress(ux_int32 channel)
{
	// Alt makes this press act as if gesture 3 were already set on this channel, so the branch
	// below fires.
	if (getKeyModifier() & KeyModifierAlt)
	{
		headingChannel = channel;
		headingGesture = 3;
	}
	// The gesture goes from 1 or 3 to 2 after soloing, and to 3 after unmuting all. Gesture 1
	// comes from a right press on the same heading, so holding right and pressing left toggles
	// solo. pointerMoved stops the left release from moving the cursor.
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
	// The selection is saved so a later repeat can put it back before its menu opens.
	selection.backup();
	const bool extend = selectionModifierHeld();
	// With the selection modifier, the selection runs from an existing start (or the cursor) to
	// the pressed cell; end is overwritten at the press below.
	if (extend)
	{
		if (selection.start.isSet())
			selection.end = patternEditor->cursor;
		else
			selection.start = patternEditor->cursor;
	}
	pressPosition = patternEditor->cursor;
	// A line before the pattern aborts the press and mouseSelecting stays off, so drags do
	// nothing.
	if (!setPressRow(grid.y))
		return;
	// Repeats are counted from this press.
	leftRepeatCount = 0;
	mouseSelecting = true;
	const ux_int32 channel = firstChannel + grid.x / slotWidth;
	// Past the last channel the press still arms dragging, but it leaves the selection and
	// pressPending as they were.
	if (channel < 0 || channel >= channelCount())
		return;
	pressPosition.channel = channel;
	const ux_int32 inner = innerColumnAt(grid.x);
	pressPosition.inner = inner;
	selection.end = PatternEditor::Position{channel, pressPosition.row, inner};
	// Without the modifier the selection collapses to the pressed cell until a drag extends it.
	if (!extend)
		selection.start = selection.end;
	pressPending = true;
}

void PatternEditorControl::leftButtonUp(UxEvent* event)
{
	// This is read before leftCapture is cleared.
	const bool barHeld = capturedScrollbar && leftCapture;
	leftCapture = false;
	if (barHeld)
	{
		releaseScrollbar(event);
		return;
	}
	menuChannel = -1;
	// A click (no drag, no modifier, and a pending press) moves the cursor when clickToCursor is
	// on and drops the single-cell selection. After a drag the selection stays.
	if (!pointerMoved && !selectionModifierHeld() && pressPending)
	{
		if (clickToCursor)
		{
			patternEditor->cursor = pressPosition;
			notifyOwner(NotificationRowChanged);
			if (scrollMode == ScrollModeToCenter || scrollMode == ScrollModeStayInCenter)
				assureCursorVisible(true, true);
		}
		patternEditor->selection.unset();
	}
	repaint();
	pressPending = false;
	mouseSelecting = false;
}

void PatternEditorControl::leftButtonRepeat(UxEvent* event)
{
	const ux_int32 previous = leftRepeatCount++;
	// previous holds the count before the increment, so only every second repeat acts and the
	// first repeat after a press is skipped.
	if (previous % 2 == 0)
		return;
	const UxPoint point = event->getPoint();
	// After a drag, repeats only keep the edge scrolling going.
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
	// restore() is called when copyValid, pairing with the backup() taken at the press.
	// pressPending is cleared so the release leaves the cursor where it was.
	if (patternEditor->selection.copyValid)
		patternEditor->selection.restore();
	pressPending = false;
	invokeMenu(channel, point);
}

void PatternEditorControl::dragStep(const UxPoint& point)
{
	const ux_int32 fh = fontHeight();
	// Within 10 pixels of the right or bottom edge, left of the grid, or above location.y + 4 font
	// heights + 10, the view steps one channel or one row per call, on each axis independently.
	if (point.x > location.x + size.width - 10)
		scrollOneChannel(true);
	else if (point.x < location.x + getRowCountWidth() + 14)
		scrollOneChannel(false);
	if (point.y > location.y + size.height - 10)
		scrollOneRow(true);
	else if (point.y < location.y + 4 * fh + 10)
		scrollOneRow(false);
	const UxPoint grid = toGrid(point);
	// Points left of the grid pick firstChannel, and the std::max on channel keeps it
	// non-negative.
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
		// Past the last channel, the end pins to that channel's last inner column and keeps its
		// row.
		end.channel = channelCount() - 1;
		end.inner = PatternEditorTools::INNER_LAST;
	}
	// The scrollbars follow any edge scrolling done above.
	setScrollbarPositions(firstRow, firstChannel);
	repaint();
}

void PatternEditorControl::rightButtonDown(UxEvent* event)
{
	if (pressScrollbar(event, rightCapture, leftCapture))
		return;
	const UxPoint point = event->getPoint();
	// Every right press restarts the heading gesture at 1 with no channel; only a press on a
	// heading keeps a channel.
	headingChannel = -1;
	headingGesture = 1;
	const UxPoint grid = toGrid(point);
	if (grid.x < 0)
		return;
	headingChannel = pointInChannelHeading(grid);
	// Heading presses wait for the release, and the gap above the grid does nothing.
	if (headingChannel != -1 || grid.y < 0)
		return;
	const ux_int32 channel = grid.x / slotWidth + firstChannel;
	// In the grid, the menu opens on the press itself.
	if (channel < channelCount())
		invokeMenu(channel, point);
}

void PatternEditorControl::rightButtonUp(UxEvent* event)
{
	// The release goes to the bar only if the left button is not also holding it.
	const bool barHeld = capturedScrollbar && rightCapture && !leftCapture;
	rightCapture = false;
	if (barHeld)
	{
		releaseScrollbar(event);
		return;
	}
	const UxPoint grid = toGrid(event->getPoint());
	if (grid.x < 0 || headingChannel == -1)
		return;
	menuChannel = pointInChannelHeading(grid);
	// A right press and release on the same heading, with no left press in between, toggles mute.
	// menuChannel only serves as a scratch value here and is cleared below.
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
	// The closing click's event id and point are read at int index 0 and point index 4.
	const EEventDescriptor clickID = (EEventDescriptor)event->getInt(0);
	const UxPoint point = event->getPoint(4);
	const ux_int32 channel = pointInChannelHeading(toGrid(point));
	// A click outside the headings or on the menu's own heading just closes the menu. A click on
	// another heading is replayed so it acts there at once.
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
	// If focus comes back while a heading menu is marked, that channel is recorded, so the next
	// left press on that heading only clears the mark.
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
		// EventFocusInQuiet is tracked without a repaint.
		if (id == EventFocusIn || id == EventFocusOut)
			repaint();
		return 0;
	}
	switch (id)
	{
	case EventWheel:
	{
		// A positive wheel direction steps back through the left scrollbar, as if the bar had sent
		// the step.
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
		// Repeats go to a bar held by the left button, otherwise to leftButtonRepeat. A drag
		// extends the selection only while mouseSelecting, and it counts as movement.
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
		// Any other event only reaches a held bar.
		if (capturedScrollbar)
			capturedScrollbar->dispatchEvent(event);
		return 0;
	}
}
