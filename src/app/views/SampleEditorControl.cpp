/*
 * Shows the attached editor's sample as a scrolling, zoomable waveform, keeping three linked
 * values in step: xScale in samples per pixel, startPos as the scroll offset in pixels at that
 * scale, and the scrollbar's bar size and position as fractions of ONE. A sample position is
 * therefore startPos * xScale, and any change of scale has to recompute startPos and the bar
 * together. The zoom calls, placeView, adjustScrollbars and validate each clamp the view so that
 * it never runs past the sample's end. Editor notifications drive refitting, repaints, wait
 * signals, and the saving and restoring of this view state with each undo step.
 */
#include "app/views/SampleEditorControl.h"

#include "app/settings/TrackerConfig.h"
#include "app/views/ScrollFraction.h"
#include "editing/SampleEditor.h"

#include "ui/UxContextMenu.h"
#include "ui/UxDialogBase.h"
#include "ui/UxScreen.h"
#include "ui/UxScrollbar.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace
{
// The bar's full scale: sizes and positions are fractions of it, so a bar position of ONE sets
// startPos to the whole scroll span, which is the end.
constexpr ux_int32 ONE = SCROLL_FRACTION_ONE;
// The scrollbar runs along the bottom, 11 pixels from the lower edge.
constexpr ux_int32 SCROLLBAR_FROM_BOTTOM = 11;
// The waveform leaves 4 pixels of the width and 14 of the height to the
// border and the scrollbar.
constexpr ux_int32 WIDTH_MARGIN = 4;
constexpr ux_int32 HEIGHT_MARGIN = 14;
// The automatic scrolling zone: W * 3298 / 65536, about a twentieth.
constexpr ux_int32 SCROLL_MARGIN_FACTOR = 3298;
// Both arrows and the automatic scrolling move W / 64 pixels.
constexpr ux_int32 STEP_SHIFT = 6;
// The wheel zooms out by a quarter and in by a quarter.
constexpr float WHEEL_ZOOM_OUT = 1.25f;
constexpr float WHEEL_ZOOM_IN = 0.75f;
constexpr ux_uint32 MILLIS_PER_SECOND = 1000;
constexpr ux_uint32 MILLIS_PER_MINUTE = 60000;
constexpr ux_uint32 SECONDS_PER_MINUTE = 60;

// Rejects NaN, both infinities, zero and negatives, so scale bits read back from undo data cannot
// break the divisions by xScale.
bool usableScale(float scale)
{
	return std::isfinite(scale) && scale > 0.0f;
}
}

// --- construction -------------------------------------------------------------

SampleEditorControl::SampleEditorControl(ux_int32 id, UxScreen* screen, EventListenerInterface* owner,
                                         const UxPoint& location, const UxSize& size, bool border) :
	UxControl(id, screen, owner, location, size),
	backgroundColor(0, 0, 0),
	border(border),
	borderColor(192, 192, 192),
	borderColorInUse(&borderColor),
	scrollbar(nullptr),
	caughtControl(nullptr),
	caughtByLeft(false),
	caughtByRight(false),
	editMenu(nullptr),
	subMenuAdvanced(nullptr),
	subMenuGenerators(nullptr),
	subMenuPT(nullptr),
	selectionStartNew(-1),
	selectionEndNew(-1),
	selectionDragPivot(-1),
	currentRepeatStart(0),
	currentRepeatLength(0),
	xScale(1.0f),
	minScale(1.0f),
	startPos(0),
	visibleWidth(size.width - WIDTH_MARGIN),
	visibleHeight(size.height - HEIGHT_MARGIN),
	scrollDist((visibleWidth * SCROLL_MARGIN_FACTOR) >> 16),
	selecting(MarkerDragNone),
	resizing(RangeDragNone),
	drawMode(false),
	hasDragged(false),
	mouseDownCounter(-1),
	sampleEditor(nullptr),
	relativeNote(0),
	offsetFormat(OffsetFormatHex),
	toolDialog(nullptr),
	toolHandlerResponder(nullptr)
{
	// One pixel narrower than the view. adjustScrollbars runs last because it needs both the
	// scrollbar and visibleWidth in place; showMarks gets one cleared mark per player channel.
	scrollbar = new UxScrollbar(0, screen, this, scrollbarLocation(), size.width - 1, true);
	scrollbar->setOwner(this);
	showMarks.assign(TrackerConfig::maximumPlayerChannels, ShowMark::cleared());
	buildMenus();
	toolHandlerResponder = new ToolHandlerResponder(*this);
	adjustScrollbars();
}

SampleEditorControl::~SampleEditorControl()
{
	// Unsubscribing first stops the editor from notifying this view while it is being destroyed.
	if (sampleEditor)
		sampleEditor->removeNotificationListener(this);
	delete toolDialog;
	delete toolHandlerResponder;
	delete scrollbar;
	delete editMenu;
	delete subMenuAdvanced;
	delete subMenuGenerators;
	delete subMenuPT;
}

UxPoint SampleEditorControl::scrollbarLocation() const
{
	return UxPoint(location.x, location.y + size.height - SCROLLBAR_FROM_BOTTOM);
}

ux_int32 SampleEditorControl::toInt(double value)
{
	// NaN is the only value for which value != value holds, and it becomes 0. Anything else is
	// clamped to ±2^30 before the cast, e.g. 4e9 samples at scale 0.05 is 8e10 pixels, which
	// becomes 1073741824.
	constexpr double LIMIT = 1 << 30;
	if (value != value)
		return 0;
	return (ux_int32)std::min(std::max(value, -LIMIT), LIMIT);
}

// --- geometry -----------------------------------------------------------------

void SampleEditorControl::setSize(const UxSize& newSize)
{
	UxControl::setSize(newSize);
	scrollbar->setSize((ux_uint32)(size.width - 1));
}

void SampleEditorControl::setLocation(const UxPoint& newLocation)
{
	UxControl::setLocation(newLocation);
	scrollbar->setLocation(scrollbarLocation());
}

void SampleEditorControl::translateCoordinates(UxPoint& point) const
{
	// The extra 1 steps over the border, so a point at location.x + 1 becomes column 0.
	point.x -= location.x + 1;
	point.y -= location.y + 1;
}

ux_int32 SampleEditorControl::positionToSample(UxPoint point) const
{
	translateCoordinates(point);
	// Column plus scroll offset is pixels from the sample start; times samples per pixel gives the
	// sample. Example: column 10, startPos 90, xScale 2 gives 200, then held to 0..length.
	const double sample = ((double)point.x + startPos) * xScale;
	return toInt(std::min(std::max(sample, 0.0), (double)sampleLength()));
}

// --- editor -------------------------------------------------------------------

bool SampleEditorControl::isEmptySample() const
{
	return !sampleEditor || sampleEditor->isEmptySample();
}

bool SampleEditorControl::isEditableSample() const
{
	return sampleEditor && sampleEditor->isEditableSample();
}

ux_int32 SampleEditorControl::sampleLength() const
{
	const TXMSample* sample = sampleEditor ? sampleEditor->getSample() : nullptr;
	// A 32-bit unsigned length above INT32_MAX is capped there instead of wrapping negative.
	return sample ? (ux_int32)std::min(sample->length, (qb_uint32)INT32_MAX) : 0;
}

void SampleEditorControl::attachSampleEditor(SampleEditor* editor)
{
	if (sampleEditor)
		sampleEditor->removeNotificationListener(this);
	sampleEditor = editor;
	if (sampleEditor)
		sampleEditor->addNotificationListener(this);
	// An editable sample gets fitted; anything else falls back to scale 1. The play marks are
	// cleared because they belonged to the previous sample.
	if (isEditableSample())
		fitZoom();
	else
		xScale = 1.0f;
	clearShowMarks();
	adjustScrollbars();
}

void SampleEditorControl::reset()
{
	if (sampleEditor)
		sampleEditor->reset();
}

void SampleEditorControl::signalWaitState(bool wait)
{
	if (screen)
		screen->signalWaitState(wait, TrackerConfig::colorThemeMain);
}

void SampleEditorControl::reportViewNotice()
{
	UxEvent notice(EventViewNotice);
	report(&notice);
}

void SampleEditorControl::editorNotification(EditorBase* /*sender*/, EditorBase::EditorNotifications notification)
{
	switch (notification)
	{
	case EditorBase::NotificationDestroy:
		// The pointer is only forgotten; no listener removal is attempted on an editor that is
		// being destroyed.
		sampleEditor = nullptr;
		break;
	case EditorBase::NotificationReload:
		// A sample with a block is fitted even at length 0.
		if (!isEmptySample())
			fitZoom();
		else
			xScale = 1.0f;
		clearShowMarks();
		adjustScrollbars();
		break;
	case EditorBase::NotificationChangesPending:
		// A new sample is shown whole. A length change relayouts and refits; any other edit only
		// lets the editor validate, with zoom and scroll kept.
		if (sampleEditor->getLastOperation() == SampleEditor::LastOperationNewSample)
			showAll();
		else
		{
			const bool lengthChanged = sampleEditor->getLastOperation() == SampleEditor::LastOperationLengthChanged ||
			                           sampleEditor->getLengthChanged();
			validate(lengthChanged, lengthChanged);
		}
		break;
	case EditorBase::NotificationChanges:
		notifyChanges();
		// With lazy updates the notice to the owner and the repaint are left to the caller.
		if (!sampleEditor->lazyUpdateNotifications)
		{
			reportViewNotice();
			repaint();
		}
		break;
	case EditorBase::NotificationUpdateNoChanges:
		reportViewNotice();
		repaint();
		break;
	case EditorBase::NotificationFetchUIState:
		fetchUIState();
		break;
	case EditorBase::NotificationUpdateUIState:
		updateUIState();
		break;
	case EditorBase::NotificationPrepareLengthy:
		signalWaitState(true);
		break;
	case EditorBase::NotificationUnprepareLengthy:
		signalWaitState(false);
		break;
	default:
		break;
	}
}

// Scale, minimum scale (floats by their bits), scroll offset, bar position
// and bar size: five 32-bit words.
void SampleEditorControl::fetchUIState()
{
	// Five words in a fixed order that updateUIState reads back; the floats are copied bit for bit
	// through memcpy.
	ux_int32 words[UI_STATE_SIZE / 4];
	std::memcpy(&words[0], &xScale, 4);
	std::memcpy(&words[1], &minScale, 4);
	words[2] = startPos;
	words[3] = scrollbar->getBarPosition();
	words[4] = scrollbar->getBarSize();
	sampleEditor->getUserData().assign((const qb_ubyte*)words, UI_STATE_SIZE);
}

void SampleEditorControl::updateUIState()
{
	const UndoStackEntry::UserData& data = sampleEditor->getUserData();
	// Data of any other size, including none, leaves the view exactly as it is.
	if (data.getSize() != UI_STATE_SIZE)
		return;
	ux_int32 words[UI_STATE_SIZE / 4];
	std::memcpy(words, data.getData(), UI_STATE_SIZE);
	float scale, minimum;
	std::memcpy(&scale, &words[0], 4);
	std::memcpy(&minimum, &words[1], 4);
	// Only a scale the view can work with comes back.
	if (usableScale(scale) && usableScale(minimum))
	{
		xScale = scale;
		minScale = minimum;
	}
	// validate then pulls the restored offset back inside the sample at whichever scale is now in
	// use.
	startPos = words[2];
	// A stored -1 leaves that bar value as it is.
	if (words[3] != -1)
		scrollbar->setBarPosition(words[3], false);
	if (words[4] != -1)
		scrollbar->setBarSize(words[4], false);
	validate(true, false);
	reportViewNotice();
}

// --- zoom and scrolling -------------------------------------------------------

float SampleEditorControl::calcScale() const
{
	return calcScale(sampleLength());
}

float SampleEditorControl::calcScale(ux_int32 length) const
{
	// Example: 4000 samples over 400 pixels gives 10 samples per pixel.
	return (float)length / (float)visibleWidth;
}

ux_int32 SampleEditorControl::getMaxWidth() const
{
	if (isEmptySample())
		return 1;
	// Example: 4000 samples at scale 0.05 is 80000 pixels wide.
	return toInt((double)sampleLength() / xScale);
}

ux_int32 SampleEditorControl::getVisibleLength() const
{
	return sampleLength();
}

ux_int32 SampleEditorControl::getCurrentPosition() const
{
	return toInt((double)startPos * xScale);
}

ux_int32 SampleEditorControl::getCurrentDisplayRange() const
{
	if (isEmptySample())
		return 0;
	// ceil counts a partly shown last pixel, e.g. 400 pixels at 2.5 gives 1000, capped at the
	// length.
	return toInt(std::min(std::ceil((double)visibleWidth * xScale), (double)sampleLength()));
}

bool SampleEditorControl::canZoomOut() const
{
	// Zooming out stays possible while the scale is below the larger of minScale and the scale
	// that fits the whole sample.
	return !isEmptySample() && std::max(minScale, calcScale()) > xScale;
}

void SampleEditorControl::fitZoom()
{
	const float fit = calcScale();
	// Example: 10 samples over 400 pixels fit at 0.025, which is raised to 0.05; minScale goes
	// back to MIN_SCALE either way.
	xScale = fit > MIN_SCALE ? fit : MIN_SCALE;
	minScale = MIN_SCALE;
}

void SampleEditorControl::setBarFromOffset()
{
	scrollbar->setBarPosition(scrollFraction(startPos, scrollSpan(), 0), false);
}

// A view that would reach past the sample's end ends there instead.
void SampleEditorControl::placeView(double start, float scale)
{
	const double length = sampleLength();
	// Example: length 1000, width 400, scale 2: a start of 500 would end at 1300, so it moves back
	// to 200. It never goes below 0.
	if (start + visibleWidth * (double)scale >= length)
		start = std::max(length - visibleWidth * (double)scale, 0.0);
	xScale = scale;
	// start is in samples and startPos in pixels: 200 / 2 = 100.
	startPos = toInt(start / scale);
	scrollbar->setBarSize(scrollFraction(visibleWidth, getMaxWidth(), ONE), false);
	setBarFromOffset();
}

// The start is placed with the scale asked for, before the limits apply.
void SampleEditorControl::zoomIn(float factor, ux_int32 samplePosition)
{
	if (isEmptySample())
		return;
	const double centre = samplePosition == -1 ? getCurrentPosition() : samplePosition;
	const float scale = xScale * factor;
	// Half a view before the centre at the requested scale, e.g. centre 1000, scale 1, width 400
	// gives 800. If the clamp below then changes the scale, the centre drifts.
	const double start = std::max(centre - (double)scale * (visibleWidth / 2), 0.0);
	// The scale stays between minScale and the larger of minScale and the whole-sample fit.
	placeView(start, std::min(std::max(scale, minScale), std::max(minScale, calcScale())));
}

void SampleEditorControl::zoomOut(float factor, ux_int32 samplePosition)
{
	if (isEmptySample())
		return;
	const double centre = samplePosition == -1 ? getCurrentPosition() : samplePosition;
	// Unlike zoomIn, the limit applies first, so the start is worked out from the final scale.
	const float scale = std::min(xScale * factor, std::max(minScale, calcScale()));
	placeView(std::max(centre - (double)scale * (visibleWidth / 2), 0.0), scale);
}

void SampleEditorControl::showAll()
{
	if (isEmptySample())
		return;
	startPos = 0;
	// Fits the whole sample from offset 0, never closer than minScale.
	xScale = std::max(calcScale(), minScale);
	adjustScrollbars();
}

void SampleEditorControl::showRange()
{
	ux_int32 a, b;
	if (isEmptySample() || !orderedSelection(a, b))
		return;
	// The range fills the width, e.g. 100..900 over 400 pixels gives scale 2 starting at 100; an
	// empty range gets minScale.
	placeView(a, std::max(minScale, (float)(b - a) / (float)visibleWidth));
}

// The bar covers the visible part of the sample's width and keeps its
// place relative to its new size; the scroll offset follows the bar.
void SampleEditorControl::adjustScrollbars()
{
	// The position is scaled by newSize / oldSize, so it keeps its place relative to the bar; with
	// an old size of 0 it is left unchanged. The offset is then read from the bar, and a span of 0
	// or less means the whole sample fits, giving offset 0.
	const ux_int32 oldSize = scrollbar->getBarSize();
	const ux_int32 newSize = scrollFraction(visibleWidth, getMaxWidth(), ONE);
	scrollbar->setBarSize(newSize, false);
	if (oldSize > 0)
		scrollbar->setBarPosition(
			scrollFraction((double)scrollbar->getBarPosition() * newSize / oldSize, ONE, 0), false);
	const ux_int32 span = scrollSpan();
	startPos = span > 0 ? toInt((double)scrollbar->getBarPosition() / ONE * span) : 0;
}

void SampleEditorControl::validate(bool relayout, bool refit)
{
	if (sampleEditor)
		sampleEditor->validate();
	// Without relayout, only the editor's own validate runs.
	if (isEmptySample() || !relayout)
		return;
	if (refit)
	{
		fitZoom();
		adjustScrollbars();
	}
	const double length = sampleLength();
	double start = (double)startPos * xScale;
	bool moved = false;
	// The same end clamp that placeView applies, but at the current scale.
	if (start + visibleWidth * (double)xScale >= length)
	{
		start = std::max(length - visibleWidth * (double)xScale, 0.0);
		moved = true;
	}
	// A sample shorter than the view at this scale is fitted again.
	if (start == 0 && visibleWidth > length / xScale)
	{
		fitZoom();
		moved = true;
	}
	if (moved)
	{
		startPos = toInt(start / xScale);
		scrollbar->setBarSize(scrollFraction(visibleWidth, getMaxWidth(), ONE), false);
		setBarFromOffset();
	}
}

// The arrows move the offset; the bar, which does not move by itself for
// them, follows.
void SampleEditorControl::scrollBy(ux_int32 pixels)
{
	// Only forward steps stop at the span and back steps stop at 0; with a negative span a forward
	// step also ends at 0.
	double offset = (double)startPos + pixels;
	if (pixels > 0)
		offset = std::min(offset, (double)scrollSpan());
	startPos = toInt(std::max(offset, 0.0));
	setBarFromOffset();
}

void SampleEditorControl::scrolled(EEventDescriptor id)
{
	switch (id)
	{
	case EventScrollbarStepBack:
		// A sixty-fourth of the width, e.g. 400 >> 6 = 6 pixels.
		scrollBy(-(visibleWidth >> STEP_SHIFT));
		break;
	case EventScrollbarStepForward:
		scrollBy(visibleWidth >> STEP_SHIFT);
		break;
	case EventScrollbarMoved:
	{
		const ux_int32 span = scrollSpan();
		startPos = span > 0 ? toInt((double)scrollbar->getBarPosition() / ONE * span) : 0;
		break;
	}
	default:
		break;
	}
}

int SampleEditorControl::handleEvent(UxObject* sender, UxEvent* event)
{
	// Scrollbar events scroll and then repaint, menu actions run their command without a repaint
	// here, and any other sender only repaints.
	if (sender == scrollbar)
		scrolled(event->getID());
	else if ((sender == editMenu || sender == subMenuAdvanced || sender == subMenuGenerators || sender == subMenuPT) &&
	         event->getID() == EventAction)
	{
		executeMenuCommand(event->getInt());
		return 0;
	}
	repaint();
	return 0;
}

// Consumed in every case, also at the zoom limits and for no direction.
void SampleEditorControl::wheel(UxEvent* event)
{
	const ux_int32 direction = event->getWheelDirection();
	if (direction != 0)
	{
		// The sample under the pointer stays the zoom centre. A positive direction zooms out by
		// 1.25; a negative one zooms in by 0.75.
		const ux_int32 centre = positionToSample(event->getPoint());
		if (direction > 0)
			zoomOut(WHEEL_ZOOM_OUT, centre);
		else
			zoomIn(WHEEL_ZOOM_IN, centre);
		reportViewNotice();
		repaint();
	}
	event->cancel();
}

// --- range and loop -----------------------------------------------------------

bool SampleEditorControl::orderedSelection(ux_int32& a, ux_int32& b) const
{
	// An end of -1 means no range. Reversed ends are swapped and both are held in the sample, e.g.
	// start 900, end 100, length 500 gives 100..500.
	if (!sampleEditor || sampleEditor->selectionEnd < 0)
		return false;
	const ux_int32 length = sampleLength();
	const ux_int32 start = sampleEditor->selectionStart, end = sampleEditor->selectionEnd;
	a = std::min(std::max(std::min(start, end), 0), length);
	b = std::min(std::max(std::max(start, end), a), length);
	return true;
}

void SampleEditorControl::rangeAll(bool notify)
{
	if (!sampleEditor)
		return;
	sampleEditor->selectAll();
	if (notify)
		reportViewNotice();
	repaint();
}

void SampleEditorControl::rangeClear(bool notify)
{
	if (!sampleEditor)
		return;
	// -1 on both ends is what orderedSelection and hasValidSelection read as no range.
	sampleEditor->selectionStart = sampleEditor->selectionEnd = -1;
	if (notify)
		reportViewNotice();
	repaint();
}

void SampleEditorControl::increaseRangeStart()
{
	if (!sampleEditor || sampleEditor->selectionStart < 0 || sampleEditor->selectionEnd < 0)
		return;
	sampleEditor->selectionStart++;
	// Only the editor's validate runs; zoom and scroll are left alone.
	validate(false, false);
	repaint();
}

void SampleEditorControl::decreaseRangeStart()
{
	if (!sampleEditor || sampleEditor->selectionStart < 0 || sampleEditor->selectionEnd < 0)
		return;
	sampleEditor->selectionStart = std::max(sampleEditor->selectionStart - 1, 0);
	validate(false, false);
	repaint();
}

void SampleEditorControl::increaseRangeEnd()
{
	if (!sampleEditor || sampleEditor->selectionStart < 0 || sampleEditor->selectionEnd == -1)
		return;
	sampleEditor->selectionEnd++;
	validate(false, false);
	repaint();
}

void SampleEditorControl::decreaseRangeEnd()
{
	if (!sampleEditor || sampleEditor->selectionStart < 0 || sampleEditor->selectionEnd == -1)
		return;
	sampleEditor->selectionEnd = std::max(sampleEditor->selectionEnd - 1, 0);
	validate(false, false);
	repaint();
}

bool SampleEditorControl::hasValidSelection() const
{
	// While an edge or the whole range is being dragged it counts as valid, even with both ends
	// equal.
	if (resizing != RangeDragNone)
		return true;
	return sampleEditor && sampleEditor->selectionStart >= 0 && sampleEditor->selectionEnd >= 0 &&
	       sampleEditor->selectionStart != sampleEditor->selectionEnd;
}

// While a marker is dragged: the dragged loop held inside the sample, its
// end read from the dragged start and length.
ux_int32 SampleEditorControl::getRepeatStart() const
{
	if (selecting == MarkerDragLoopStart || selecting == MarkerDragLoopEnd)
		return std::min(std::max(currentRepeatStart, 0), sampleLength());
	return sampleEditor ? (ux_int32)sampleEditor->getRepeatStart() : 0;
}

ux_int32 SampleEditorControl::getRepeatLength() const
{
	if (selecting == MarkerDragLoopStart || selecting == MarkerDragLoopEnd)
	{
		// Added in 64 bits so start plus length cannot overflow, then capped at the sample's end,
		// e.g. start 900, length 300 in 1000 samples gives 100; never negative.
		const qb_sint64 end = std::min((qb_sint64)currentRepeatStart + currentRepeatLength, (qb_sint64)sampleLength());
		return (ux_int32)std::max(end - getRepeatStart(), (qb_sint64)0);
	}
	return sampleEditor ? (ux_int32)sampleEditor->getRepeatLength() : 0;
}

// --- play marks ---------------------------------------------------------------

void SampleEditorControl::clearShowMarks()
{
	for (ShowMark& mark : showMarks)
		mark = ShowMark::cleared();
}

bool SampleEditorControl::showMarksVisible() const
{
	if (isEmptySample())
		return false;
	const ux_int32 length = sampleLength();
	for (const ShowMark& mark : showMarks)
	{
		// Marks without a position, hidden ones and ones outside the sample are skipped.
		if (mark.position == ShowMark::NO_POSITION || mark.volume == ShowMark::HIDDEN || mark.position < 0 ||
		    mark.position > length)
			continue;
		// The mark's column is its position divided by the scale minus the offset, e.g. 300 / 2 -
		// 100 = 50.
		if ((double)mark.position / xScale - startPos <= visibleWidth)
			return true;
	}
	return false;
}

// --- time text ----------------------------------------------------------------

void SampleEditorControl::formatMillis(char* buffer, unsigned milliseconds)
{
	// Example: 65004 gives 1 minute, 65 % 60 = 5 seconds and 4 ms, written as "1m5.004s"; the
	// buffer must hold the longest of the three forms.
	const unsigned millis = milliseconds % MILLIS_PER_SECOND;
	if (milliseconds < MILLIS_PER_SECOND)
		sprintf(buffer, "%ums", milliseconds);
	else if (milliseconds < MILLIS_PER_MINUTE)
		sprintf(buffer, "%u.%03us", milliseconds / MILLIS_PER_SECOND, millis);
	else
		sprintf(buffer, "%um%u.%03us", milliseconds / MILLIS_PER_MINUTE,
		        (milliseconds / MILLIS_PER_SECOND) % SECONDS_PER_MINUTE, millis);
}
