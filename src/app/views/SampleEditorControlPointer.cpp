// The sample view's pointer: new ranges, range edges and moves chosen by
// the pointer shape that hovering set, the loop markers, free-hand
// drawing, automatic scrolling at the edges while the button is held, the
// long press and the right button that open the context menu, the wheel's
// zoom and the scrollbar that a press catches.
#include "app/views/SampleEditorControl.h"

#include "editing/SampleEditor.h"

#include "base/KeyModifiers.h"
#include "ui/UxScreen.h"
#include "ui/UxScrollbar.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// The marker hit boxes: the start marker's rows from the control's top,
// the end marker's around the waveform's bottom.
constexpr ux_int32 START_MARKER_ROWS = 13;
constexpr ux_int32 END_MARKER_ABOVE = 9;
constexpr ux_int32 END_MARKER_BELOW = 1;
// The range edges are grabbed within a sixteenth of the scroll margin.
constexpr ux_int32 EDGE_TOLERANCE_SHIFT = 4;
constexpr ux_int32 STEP_SHIFT = 6;
}

// --- hit tests and drawing ----------------------------------------------------

// A marker's box is centred on x + column, 2 pixels left of where the
// marker is drawn (x + 2 + column).
bool SampleEditorControl::loopColumn(ux_int32 sample, ux_int32& column) const
{
	if (!sampleEditor || sampleEditor->getLoopType() == SampleEditor::LoopTypeNone)
		return false;
	column = location.x + sampleColumn(sample);
	return true;
}

bool SampleEditorControl::hitsLoopstart(const UxPoint* point) const
{
	ux_int32 column;
	if (!loopColumn(getRepeatStart(), column))
		return false;
	return std::abs(point->x - column) <= MARKER_PICK_RADIUS && point->y >= location.y &&
	       point->y <= location.y + START_MARKER_ROWS;
}

bool SampleEditorControl::hitsLoopend(const UxPoint* point) const
{
	ux_int32 column;
	if (!loopColumn(getRepeatStart() + getRepeatLength(), column))
		return false;
	const ux_int32 bottom = location.y + visibleHeight;
	return std::abs(point->x - column) <= MARKER_PICK_RADIUS && point->y >= bottom - END_MARKER_ABOVE &&
	       point->y <= bottom + END_MARKER_BELOW;
}

// The top row draws +0.5, the bottom row -0.5.
void SampleEditorControl::drawSample(const UxPoint& point)
{
	if (!isEditableSample())
		return;
	const ux_int32 row = std::min(std::max(point.y - location.y - 1, 0), visibleHeight - 1);
	const float value = -((float)row / (float)(visibleHeight - 1) - 0.5f);
	sampleEditor->drawSample(positionToSample(point), value);
}

// --- the state machine --------------------------------------------------------

int SampleEditorControl::dispatchEvent(UxEvent* event)
{
	if (!listener)
		return -1;
	switch (event->getID())
	{
	case EventLeftButtonDown:
		leftPress(event);
		break;
	case EventLeftButtonDrag:
		leftDrag(event);
		break;
	case EventLeftButtonRepeat:
		leftRepeat(event);
		break;
	case EventLeftButtonUp:
		leftRelease(event);
		break;
	case EventRightButtonDown:
		rightPress(event);
		break;
	case EventRightButtonUp:
		rightRelease(event);
		break;
	case EventRightButtonDrag:
	case EventRightButtonRepeat:
		if (caughtControl && caughtByRight)
			caughtControl->dispatchEvent(event);
		break;
	case EventPointerMove:
		pointerMove(event);
		break;
	case EventPointerEnter:
	case EventPointerLeave:
		setCursor(MouseCursorTypeStandard);
		break;
	case EventWheel:
		wheel(event);
		break;
	default:
		if (caughtControl)
			caughtControl->dispatchEvent(event);
		break;
	}
	return 0;
}

void SampleEditorControl::setCursor(MouseCursorTypes type)
{
	if (screen && screen->getCurrentActiveMouseCursor() != type)
		screen->setMouseCursor(type);
}

void SampleEditorControl::leftPress(UxEvent* event)
{
	hasDragged = false;
	if (scrollbar->hit(event->getPoint()))
	{
		if (!caughtByRight)
		{
			caughtControl = scrollbar;
			caughtByLeft = true;
			caughtControl->dispatchEvent(event);
		}
		return;
	}
	mouseDownCounter = 0;
	if (!isEditableSample())
		selecting = MarkerDragNone;
	else if (!drawMode && getKeyModifier() != KeyModifierShift)
	{
		const UxPoint point = event->getPoint();
		startMarkerDragging(&point);
	}
	else
	{
		sampleEditor->startDrawing();
		drawSample(event->getPoint());
		reportViewNotice();
	}
	repaint();
}

void SampleEditorControl::startMarkerDragging(const UxPoint* point)
{
	selecting = MarkerDragNone;
	resizing = RangeDragNone;
	if (hitsLoopstart(point))
		selecting = MarkerDragLoopStart;
	else if (hitsLoopend(point))
		selecting = MarkerDragLoopEnd;
	else
	{
		const ux_int32 sample = positionToSample(*point);
		switch (screen ? screen->getCurrentActiveMouseCursor() : MouseCursorTypeStandard)
		{
		case MouseCursorTypeResizeLeft:
			selectionStartNew = sample;
			resizing = RangeDragStart;
			break;
		case MouseCursorTypeResizeRight:
			selectionEndNew = sample;
			resizing = RangeDragEnd;
			break;
		case MouseCursorTypeHand:
			selectionStartNew = sampleEditor->selectionStart;
			selectionEndNew = sampleEditor->selectionEnd;
			selectionDragPivot = sample;
			resizing = RangeDragMove;
			break;
		default:
			// Ctrl away from the range's edges starts nothing.
			if (getKeyModifier() == KeyModifierCtrl)
				return;
			selectionStartNew = selectionEndNew = sample;
			selecting = MarkerDragRange;
			break;
		}
	}
	if (selecting != MarkerDragNone)
	{
		currentRepeatStart = (ux_int32)sampleEditor->getRepeatStart();
		currentRepeatLength = (ux_int32)sampleEditor->getRepeatLength();
	}
}

void SampleEditorControl::applyPendingRange()
{
	if (selectionStartNew != -1)
		sampleEditor->selectionStart = selectionStartNew;
	if (selectionEndNew != -1)
		sampleEditor->selectionEnd = selectionEndNew;
}

void SampleEditorControl::clearPendingRange()
{
	selectionStartNew = selectionEndNew = -1;
}

void SampleEditorControl::leftDrag(UxEvent* event)
{
	if (caughtControl && caughtByLeft)
	{
		caughtControl->dispatchEvent(event);
		return;
	}
	hasDragged = true;
	mouseDownCounter = -1;
	if (!sampleEditor)
		return;
	if (drawMode || (sampleEditor->isDrawing() && (getKeyModifier() & KeyModifierShift)))
	{
		drawSample(event->getPoint());
		reportViewNotice();
	}
	else
	{
		applyPendingRange();
		clearPendingRange();
		applyDrag(event->getPoint());
	}
	repaint();
}

// The loop start follows the pointer keeping the end (or, with Alt, the
// length); the loop end follows it keeping the start (or, with Alt, the
// length). Other modifiers hold the loop.
void SampleEditorControl::dragLoop(ux_int32 sample, ux_uint32 modifiers)
{
	const ux_int32 end = currentRepeatStart + currentRepeatLength;
	if (selecting == MarkerDragLoopStart)
	{
		if (modifiers == KeyModifierAlt)
		{
			currentRepeatStart = sample;
			setCursor(MouseCursorTypeHand);
		}
		else if (modifiers == 0 && sample < end)
		{
			currentRepeatStart = sample;
			currentRepeatLength = end - sample;
		}
	}
	else if (modifiers == KeyModifierAlt)
		currentRepeatStart = sample - currentRepeatLength;
	else if (modifiers == 0 && sample - currentRepeatStart > 0)
		currentRepeatLength = sample - currentRepeatStart;
}

void SampleEditorControl::applyDrag(const UxPoint& point)
{
	const ux_int32 sample = positionToSample(point);
	switch (selecting)
	{
	case MarkerDragRange:
		sampleEditor->selectionEnd = sample;
		break;
	case MarkerDragLoopStart:
	case MarkerDragLoopEnd:
		dragLoop(sample, getKeyModifier());
		break;
	default:
		switch (resizing)
		{
		case RangeDragStart:
			sampleEditor->selectionStart = sample;
			setCursor(MouseCursorTypeResizeLeft);
			break;
		case RangeDragEnd:
			sampleEditor->selectionEnd = sample;
			setCursor(MouseCursorTypeResizeRight);
			break;
		case RangeDragMove:
			sampleEditor->selectionStart += sample - selectionDragPivot;
			sampleEditor->selectionEnd += sample - selectionDragPivot;
			selectionDragPivot = sample;
			setCursor(MouseCursorTypeHand);
			break;
		default:
			return;
		}
		break;
	}
	reportViewNotice();
}

// While the button is held: at the edges the view scrolls and the drag
// follows; held still on the waveform without modifiers, the first repeat
// opens the context menu (the handheld has no right button).
void SampleEditorControl::leftRepeat(UxEvent* event)
{
	if (caughtControl && caughtByLeft)
	{
		caughtControl->dispatchEvent(event);
		return;
	}
	if (mouseDownCounter >= 0)
		mouseDownCounter++;
	const UxPoint point = event->getPoint();
	const bool loopDragged = selecting == MarkerDragLoopStart || selecting == MarkerDragLoopEnd;
	if (loopDragged || hasDragged || mouseDownCounter < 1 || getKeyModifier() != 0)
	{
		const ux_int32 step = visibleWidth >> STEP_SHIFT;
		if (location.x + size.width - point.x < scrollDist)
			scrollBy(step);
		else if (point.x - location.x - 2 < scrollDist)
			scrollBy(-step);
		else
			return;
		if (sampleEditor)
			applyDrag(point);
		repaint();
		return;
	}
	mouseDownCounter = -1;
	selecting = MarkerDragNone;
	openMenuFromPointer(point);
}

// The menu takes the pointer from here, so whatever the press began ends
// now: a stroke becomes its undo step, the pending range the selection.
void SampleEditorControl::openMenuFromPointer(const UxPoint& point)
{
	if (sampleEditor && sampleEditor->isDrawing())
		sampleEditor->endDrawing();
	endMarkerDragging();
	clearPendingRange();
	invokeContextMenu(point, true);
}

void SampleEditorControl::releaseCaught(UxEvent* event)
{
	UxControl* control = caughtControl;
	caughtControl = nullptr;
	control->dispatchEvent(event);
}

void SampleEditorControl::leftRelease(UxEvent* event)
{
	mouseDownCounter = -1;
	caughtByLeft = false;
	bool stroke = false;
	if (!caughtControl || caughtByRight)
	{
		if (sampleEditor && (drawMode || sampleEditor->isDrawing()))
		{
			sampleEditor->endDrawing();
			stroke = true;
		}
		else
		{
			endMarkerDragging();
			validate(false, false);
			reportViewNotice();
		}
	}
	else
		releaseCaught(event);
	if (!stroke)
		clearPendingRange();
	repaint();
}

// A loop that was dragged reaches the editor as it was shown, start first;
// an unchanged one calls no setter.
void SampleEditorControl::endMarkerDragging()
{
	if (resizing != RangeDragNone)
		setCursor(MouseCursorTypeStandard);
	else if (sampleEditor)
		applyPendingRange();
	if ((selecting == MarkerDragLoopStart || selecting == MarkerDragLoopEnd) && sampleEditor)
	{
		const ux_int32 start = getRepeatStart(), length = getRepeatLength();
		if ((qb_uint32)start != sampleEditor->getRepeatStart() || (qb_uint32)length != sampleEditor->getRepeatLength())
		{
			selecting = MarkerDragNone;
			sampleEditor->setRepeatStart((qb_uint32)start);
			sampleEditor->setRepeatLength((qb_uint32)length);
			notifyChanges();
		}
	}
	selecting = MarkerDragNone;
	resizing = RangeDragNone;
}

void SampleEditorControl::rightPress(UxEvent* event)
{
	if (scrollbar->hit(event->getPoint()))
	{
		if (caughtByLeft)
			return;
		caughtControl = scrollbar;
		caughtByRight = true;
		caughtControl->dispatchEvent(event);
		return;
	}
	openMenuFromPointer(event->getPoint());
}

void SampleEditorControl::rightRelease(UxEvent* event)
{
	caughtByRight = false;
	if (caughtControl && !caughtByLeft)
		releaseCaught(event);
}

// What a press would do: the hand over a loop marker with Alt; with a
// range, the resize shapes at its edges with Ctrl and the hand inside it
// with Alt.
MouseCursorTypes SampleEditorControl::hoverCursor(const UxPoint& point) const
{
	const ux_uint32 modifiers = getKeyModifier();
	if (modifiers == KeyModifierAlt && (hitsLoopstart(&point) || hitsLoopend(&point)))
		return MouseCursorTypeHand;
	ux_int32 a, b;
	if (!hasValidSelection() || !orderedSelection(a, b))
		return MouseCursorTypeStandard;
	UxPoint local = point;
	translateCoordinates(local);
	const ux_int32 tolerance = std::max(scrollDist >> EDGE_TOLERANCE_SHIFT, 1);
	const ux_int32 first = sampleColumn(a), last = sampleColumn(b);
	if (modifiers == KeyModifierCtrl && std::abs(local.x - first) <= tolerance)
		return MouseCursorTypeResizeLeft;
	if (modifiers == KeyModifierCtrl && std::abs(local.x - last) <= tolerance)
		return MouseCursorTypeResizeRight;
	if (modifiers == KeyModifierAlt && local.x >= first && local.x <= last)
		return MouseCursorTypeHand;
	return MouseCursorTypeStandard;
}

void SampleEditorControl::pointerMove(const UxEvent* event)
{
	setCursor(hoverCursor(event->getPoint()));
}
