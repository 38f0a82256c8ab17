// The envelope view's pointer: picking and dragging points, the readout,
// the long press and the right button that open the context menu, the
// wheel's zoom and the scrollbar that a press catches.
#include "app/views/EnvelopeEditorControl.h"

#include "editing/EnvelopeEditor.h"

#include "ui/UxScrollbar.h"

#include <algorithm>
#include <cstdint>

namespace
{
// A pixel position turned into envelope units; far beyond the envelope's
// range it saturates, so that no conversion can overflow.
ux_int32 truncated(double value)
{
	// 2^30 keeps every result inside a 32-bit integer.
	constexpr double LIMIT = 1 << 30;
	return (ux_int32)std::min(std::max(value, -LIMIT), LIMIT);
}
}

ux_int32 EnvelopeEditorControl::selectEnvelopePoint(ux_int32 x, ux_int32 y) const
{
	const TEnvelope* envelope = getEnvelope();
	if (!envelope || envelope->pointCount == 0)
		return -1;
	const double xScale = calcXScale(), yScale = calcYScale();
	const auto inBox = [&](ux_int32 index) {
		// Positions are compared in unscrolled pixels, with y measured upwards from the bottom,
		// matching the arguments leftPress passes.
		const ux_int32 px = (ux_int32)(xScale * envelope->points[index].x);
		const ux_int32 py = (ux_int32)(yScale * envelope->points[index].y);
		return px >= x - PICK_RADIUS && px <= x + PICK_RADIUS && py >= y - PICK_RADIUS && py <= y + PICK_RADIUS;
	};
	const ux_int32 selected = editor->selectedPoint;
	// The selected point wins when points overlap, so a point that was just dragged stays under
	// the pointer.
	if (selected >= 0 && selected < envelope->pointCount && inBox(selected))
		return selected;
	for (ux_int32 i = 0; i < envelope->pointCount; i++)
	{
		if (inBox(i))
			return i;
	}
	return -1;
}

bool EnvelopeEditorControl::isInGraph(const UxPoint& local) const
{
	// Only the right and bottom bounds are tested; pointerMove adds its own y >= 0 test.
	return local.x <= visibleWidth && local.y <= visibleHeight;
}

// The readout's y is cut to 16 bits before it is clamped, as the value a
// point takes is.
void EnvelopeEditorControl::updateCurrentPosition(const UxPoint& local)
{
	const double x = (local.x + scrollOffset) / calcXScale();
	currentPosition.x = (ux_int32)std::min(std::max(x, 0.0), (double)MAX_TICK);
	// For example, a value of 300 above the top is clamped to 256, and -5 below the bottom becomes
	// 0.
	const int16_t y = (int16_t)truncated((visibleHeight - local.y) / calcYScale());
	currentPosition.y = std::min(std::max((ux_int32)y, 0), VALUE_RANGE);
}

void EnvelopeEditorControl::setEnvelopePoint(ux_int32 index, ux_int32 x, ux_int32 y)
{
	// Pixels become ticks and values, so x 395 at about 3.95 pixels per tick gives tick 100.
	editor->setEnvelopePoint(index, truncated(x / calcXScale()), truncated(y / calcYScale()));
}

int EnvelopeEditorControl::dispatchEvent(UxEvent* event)
{
	// Without a listener the view takes no input and reports -1.
	if (!listener)
		return -1;
	switch (event->getID())
	{
	case EventLeftButtonDown:
		leftPress(event);
		break;
	case EventLeftButtonUp:
		leftRelease(event);
		break;
	case EventRightButtonUp:
		rightRelease(event);
		break;
	case EventLeftButtonDrag:
		leftDrag(event);
		break;
	case EventLeftButtonRepeat:
		leftRepeat(event);
		break;
	case EventRightButtonDown:
		rightPress(event);
		break;
	case EventRightButtonDrag:
	case EventRightButtonRepeat:
		// Right drags and repeats reach the scrollbar only when the right button caught it.
		if (caughtControl && caughtByRight)
			caughtControl->dispatchEvent(event);
		break;
	case EventPointerMove:
		pointerMove(event);
		break;
	case EventPointerLeave:
		currentPosition = UxPoint(-1, -1);
		repaint();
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

void EnvelopeEditorControl::leftPress(UxEvent* event)
{
	// A new press starts a fresh hold and clears the drag flag, so a long press can open the menu
	// again.
	holdCounter = 0;
	hasDragged = false;
	if (scrollbar->hit(event->getPoint()))
	{
		// While the right button holds the scrollbar, a left press on it is ignored.
		if (!caughtByRight)
		{
			caughtControl = scrollbar;
			caughtByLeft = true;
			caughtControl->dispatchEvent(event);
		}
		return;
	}
	UxPoint local = event->getPoint();
	translateCoordinates(local);
	if (!isInGraph(local))
		return;
	// A miss moves no point and only updates the readout.
	const ux_int32 index = selectEnvelopePoint(local.x + scrollOffset, visibleHeight - local.y);
	if (index >= 0)
		editor->startSelectionDragging(index);
	else
		updateCurrentPosition(local);
	repaint();
}

void EnvelopeEditorControl::releaseCaught(UxEvent* event)
{
	UxControl* control = caughtControl;
	// The field is cleared before forwarding, so the view holds no capture however the scrollbar
	// reacts to the release.
	caughtControl = nullptr;
	control->dispatchEvent(event);
}

void EnvelopeEditorControl::leftRelease(UxEvent* event)
{
	if (editor && editor->isDragging())
		editor->endSelectionDragging();
	caughtByLeft = false;
	// The release goes to the scrollbar only when the right button is not also holding it.
	if (caughtControl && !caughtByRight)
		releaseCaught(event);
}

void EnvelopeEditorControl::rightRelease(UxEvent* event)
{
	caughtByRight = false;
	if (caughtControl && !caughtByLeft)
		releaseCaught(event);
}

void EnvelopeEditorControl::leftDrag(UxEvent* event)
{
	if (caughtControl && caughtByLeft)
	{
		caughtControl->dispatchEvent(event);
		return;
	}
	// Any drag, even one that moves no point, stops a later repeat from opening the menu.
	hasDragged = true;
	if (!editor || !editor->isDragging())
		return;
	UxPoint local = event->getPoint();
	translateCoordinates(local);
	setEnvelopePoint(editor->selectedPoint, local.x + scrollOffset, visibleHeight - local.y);
	updateCurrentPosition(local);
	// Dragging a point can change the envelope's width, so the bar is resized.
	adjustScrollbars();
	repaint();
}

// Held without moving, the left button opens the context menu (the
// handheld has no right button).
void EnvelopeEditorControl::leftRepeat(UxEvent* event)
{
	if (caughtControl && caughtByLeft)
	{
		caughtControl->dispatchEvent(event);
		return;
	}
	holdCounter++;
	// The menu opens only for a press that never dragged and lies outside the scrollbar.
	if (!hasDragged && holdCounter > 0 && !scrollbar->hit(event->getPoint()))
		invokeContextMenu(event->getPoint());
}

void EnvelopeEditorControl::rightPress(UxEvent* event)
{
	// A right press anywhere outside the scrollbar opens the menu at once.
	if (!scrollbar->hit(event->getPoint()))
	{
		invokeContextMenu(event->getPoint());
		return;
	}
	if (caughtByLeft)
		return;
	caughtControl = scrollbar;
	caughtByRight = true;
	caughtControl->dispatchEvent(event);
}

void EnvelopeEditorControl::pointerMove(const UxEvent* event)
{
	UxPoint local = event->getPoint();
	translateCoordinates(local);
	if (local.y < 0 || !isInGraph(local))
		return;
	updateCurrentPosition(local);
	repaint();
}

// Consumed in every case, also at the zoom limits and for no direction.
void EnvelopeEditorControl::wheel(UxEvent* event)
{
	const ux_int32 direction = event->getWheelDirection();
	if (direction != 0)
	{
		// Up doubles the scale, which shows more ticks: 256 becomes 512, showing 192 ticks. Down
		// halves it.
		setScale(direction > 0 ? scale * 2 : scale / 2);
		repaint();
	}
	// Cancelled even when the scale stays unchanged, so the wheel never reaches other controls.
	event->cancel();
}
