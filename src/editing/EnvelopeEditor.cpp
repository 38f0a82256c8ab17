/*
 * Edits the attached envelope through step, which snapshots it with prepareUndo, runs a change
 * lambda and then, in finishUndo, records the before and after snapshots only when they differ.
 * The envelope is reached through getEnvelope, which fetches it again from the module by kind and
 * number when locate found it in a list, so it follows list storage that moves. Each envelope's
 * undo stack is keyed by stackKey and swapped with the history's stacks when another envelope is
 * attached. Dragging splits the same pair: startSelectionDragging takes the snapshot,
 * setEnvelopePoint writes without undo, and endSelectionDragging records.
 */
#include "editing/EnvelopeEditor.h"

#include <cmath>
#include <cstdint>

namespace
{
	// Values run 0..65535 on x and 0..256 on y; a new point starts at y 128, ten ticks to the
	// right of the last one.
	const qb_sint32 MAX_X = 65535;
	const qb_sint32 MAX_Y = 256;
	const qb_sint32 PANNING_CENTRE = 128;
	const qb_sint32 NEW_POINT_Y = 128;
	const qb_sint32 NEW_POINT_SPACING = 10;
	// Envelope numbers stay far below 2^24.
	const unsigned KIND_SHIFT = 24;

	// Takes a 64-bit value so that sums such as last.x + 10 are clamped before they are narrowed.
	qb_sint32 clamp(qb_sint64 value, qb_sint32 low, qb_sint32 high)
	{
		return (qb_sint32)(value < low ? low : (value > high ? high : value));
	}

	// int(value × factor) saturated to low..high; a product beyond any
	// integer saturates as well.
	qb_sint32 scaled(qb_sint32 value, float factor, qb_sint32 low, qb_sint32 high)
	{
		// The product is compared in double so that it saturates instead of overflowing the cast:
		// x 1000 times 100.0 gives 100000, which becomes 65535 when high is MAX_X. A negative
		// factor gives low.
		const double product = (double)value * factor;
		if (product <= low)
			return low;
		if (product >= high)
			return high;
		return (qb_sint32)product;
	}

	// Clamps an index into 0..count - 1, or to 0 for an empty envelope: index 5 with 3 points
	// gives 2.
	qb_ubyte limitIndex(qb_ubyte index, qb_ubyte count)
	{
		return count == 0 ? 0 : (index < count ? index : (qb_ubyte)(count - 1));
	}
}

// --- clipboard ----------------------------------------------------------------

EnvelopeEditor::ClipBoard& EnvelopeEditor::ClipBoard::getInstance()
{
	static ClipBoard instance;
	return instance;
}

void EnvelopeEditor::ClipBoard::makeCopy(const TEnvelope& envelope)
{
	// The copy is allocated on first use, so holdsCopy stays false until something has been
	// copied.
	if (!copy)
		copy.reset(new TEnvelope());
	*copy = envelope;
}

bool EnvelopeEditor::ClipBoard::paste(TEnvelope& envelope) const
{
	if (!copy)
		return false;
	envelope = *copy;
	return true;
}

// --- attaching and undo -------------------------------------------------------

EnvelopeEditor::EnvelopeEditor() :
	selectedPoint(-1),
	envelope(nullptr),
	kind(XModule::EnvelopeVolume),
	number(0),
	envelopeType(EnvelopeTypeVolume),
	dragging(false),
	history(new UndoHistory<TEnvelope, EnvelopeUndoStackEntry>(UNDO_HISTORY_SIZE))
{
}

EnvelopeEditor::~EnvelopeEditor() = default;

// An envelope found in a list is looked up again by kind and number on every call; an envelope
// outside the lists returns the stored pointer.
TEnvelope* EnvelopeEditor::getEnvelope() const
{
	if (number != 0 && module)
		return module->getEnvelope(kind, number);
	return envelope;
}

void EnvelopeEditor::locate(TEnvelope* newEnvelope)
{
	envelope = newEnvelope;
	number = 0;
	if (!module || !newEnvelope)
		return;
	// Searches every kind's list for the address. number is 1-based so that 0 can mean the
	// envelope is in no list.
	for (int list = 0; list < XModule::EnvelopeKindCount; list++)
	{
		for (qb_uint32 i = 0; i < module->envelopeCount[list]; i++)
		{
			if (&module->envelopes[list][i] != newEnvelope)
				continue;
			kind = (XModule::EnvelopeKinds)list;
			number = i + 1;
			return;
		}
	}
}

// A stack is keyed by the envelope's place in the module's lists, packed
// into a token that is compared, never read; an envelope outside the lists
// keys by its address.
const TEnvelope* EnvelopeEditor::stackKey() const
{
	if (number == 0)
		return envelope;
	// Kind 0, number 3 packs to (1 << 24) | 3. Adding 1 to kind keeps every token nonzero, so it
	// can never equal a null key.
	const std::uintptr_t place = ((std::uintptr_t)kind + 1) << KIND_SHIFT | number;
	return reinterpret_cast<const TEnvelope*>(place);
}

void EnvelopeEditor::attachEnvelope(TEnvelope* newEnvelope, XModule* newModule)
{
	// The selection is kept only when the same envelope is attached again.
	if (newEnvelope != getEnvelope())
		selectedPoint = -1;
	dragging = false;
	// A pending drag snapshot belongs to the envelope being left, so it is dropped before
	// switching.
	before.reset();
	module = newModule;
	locate(newEnvelope);
	const TEnvelope* key = stackKey();
	// Stacks are swapped only when the key changes. An outgoing stack with no steps is discarded
	// instead of being handed to the history.
	if (!undoStack || undoStack->getOwner() != key)
	{
		if (undoStack && undoStack->isEmpty())
			undoStack.reset();
		undoStack = history->getUndoStack(key, std::move(undoStack));
		// When no stack comes back for this key, a fresh one is made; with no envelope, undoStack
		// stays null.
		if (!undoStack && newEnvelope)
			undoStack.reset(new Stack(UNDO_STACK_CAPACITY, key));
	}
	notifyListener(NotificationReload);
}

void EnvelopeEditor::reset()
{
	// Drops every stack the history held along with the current steps; the attached envelope keeps
	// an empty stack under the same key.
	history.reset(new UndoHistory<TEnvelope, EnvelopeUndoStackEntry>(UNDO_HISTORY_SIZE));
	before.reset();
	if (undoStack)
		undoStack.reset(new Stack(UNDO_STACK_CAPACITY, undoStack->getOwner()));
}

bool EnvelopeEditor::hasUndoStep() const
{
	return getEnvelope() && undoStack && undoStack->canStepBack();
}

bool EnvelopeEditor::hasRedoStep() const
{
	return getEnvelope() && undoStack && undoStack->canStepForward();
}

bool EnvelopeEditor::undo()
{
	if (!hasUndoStep())
		return false;
	// stepBack yields the entry to restore, and revoke writes it into the envelope.
	revoke(*undoStack->stepBack());
	return true;
}

bool EnvelopeEditor::redo()
{
	if (!hasRedoStep())
		return false;
	revoke(*undoStack->stepForward());
	return true;
}

// Envelopes from formats with more points than this editor keeps (IT has
// 25) are edited without undo rather than snapshotted in part.
void EnvelopeEditor::prepareUndo()
{
	// Any earlier snapshot that was never finished is discarded first.
	before.reset();
	const TEnvelope* edited = getEnvelope();
	if (edited && edited->pointCount <= MAX_POINTS)
		before.reset(new EnvelopeUndoStackEntry(*edited));
}

void EnvelopeEditor::finishUndo()
{
	const TEnvelope* edited = getEnvelope();
	if (!before || !edited || edited->pointCount > MAX_POINTS)
		return;
	std::unique_ptr<EnvelopeUndoStackEntry> after(new EnvelopeUndoStackEntry(*edited));
	// An edit that changed nothing, such as a step already at its limit, leaves both the stack and
	// the listeners alone.
	if (*after == *before)
		return;
	if (undoStack)
	{
		// The before snapshot is pushed first, then the after snapshot, and the stack then steps
		// back once.
		undoStack->push(std::move(before));
		undoStack->push(std::move(after));
		undoStack->stepBack();
	}
	// Listeners are told even when there is no stack, as long as the envelope changed.
	notifyListener(NotificationChanges);
}

void EnvelopeEditor::revoke(const EnvelopeUndoStackEntry& entry)
{
	// revoke is only reached after hasUndoStep or hasRedoStep confirmed an attached envelope, so
	// getEnvelope is not null here.
	entry.GetEnvelope(*getEnvelope());
	notifyListener(NotificationUndoRedo);
	notifyListener(NotificationChanges);
}

template<class Change>
void EnvelopeEditor::step(Change change)
{
	// With no envelope attached, nothing is changed or recorded.
	TEnvelope* edited = getEnvelope();
	if (!edited)
		return;
	prepareUndo();
	change(*edited);
	finishUndo();
}

// --- queries ------------------------------------------------------------------

bool EnvelopeEditor::isEmptyEnvelope() const
{
	const TEnvelope* edited = getEnvelope();
	return !edited || edited->pointCount == 0;
}

bool EnvelopeEditor::canCopy() const
{
	const TEnvelope* edited = getEnvelope();
	return edited && edited->pointCount >= 2;
}

qb_sint32 EnvelopeEditor::getHorizontalExtent() const
{
	const TEnvelope* edited = getEnvelope();
	if (!edited || edited->pointCount == 0)
		return -1;
	qb_sint32 extent = 0;
	// Takes the largest x of all points, not the x of the last point.
	for (qb_sint32 i = 0; i < edited->pointCount; i++)
		extent = edited->points[i].x > extent ? edited->points[i].x : extent;
	return extent;
}

bool EnvelopeEditor::hasType(qb_ubyte bit) const
{
	const TEnvelope* edited = getEnvelope();
	return edited && (edited->type & bit) != 0;
}

qb_sint32 EnvelopeEditor::getSustainPtIndex() const
{
	const TEnvelope* edited = getEnvelope();
	return edited ? edited->sustainStart : 0;
}

qb_sint32 EnvelopeEditor::getLoopStartPtIndex() const
{
	const TEnvelope* edited = getEnvelope();
	return edited ? edited->loopStart : 0;
}

qb_sint32 EnvelopeEditor::getLoopEndPtIndex() const
{
	const TEnvelope* edited = getEnvelope();
	return edited ? edited->loopEnd : 0;
}

bool EnvelopeEditor::hasPoint(qb_sint32 index) const
{
	const TEnvelope* edited = getEnvelope();
	return edited && index >= 0 && index < edited->pointCount;
}

qb_sint32 EnvelopeEditor::lastIndex() const
{
	const TEnvelope* edited = getEnvelope();
	return edited && edited->pointCount > 0 ? edited->pointCount - 1 : 0;
}

// --- points -------------------------------------------------------------------

void EnvelopeEditor::setEnvelopePoint(qb_sint32 index, qb_sint32 x, qb_sint32 y)
{
	if (!hasPoint(index))
		return;
	// Point 0 is pinned at x 0 and every other point is kept strictly between its neighbours: with
	// neighbours at 10 and 20, a request for 25 becomes 19. No undo is recorded here; the drag
	// calls bracket it.
	TEnvelope& edited = *getEnvelope();
	if (index == 0)
		x = 0;
	else
	{
		if (index < edited.pointCount - 1 && x > edited.points[index + 1].x - 1)
			x = edited.points[index + 1].x - 1;
		// The lower bound is applied last, so it wins when the neighbours leave no room in
		// between.
		if (x < edited.points[index - 1].x + 1)
			x = edited.points[index - 1].x + 1;
	}
	edited.points[index].x = (qb_uword)clamp(x, 0, MAX_X);
	edited.points[index].y = (qb_uword)clamp(y, 0, MAX_Y);
}

// endSelectionDragging records the snapshot taken here; attachEnvelope drops it if the envelope
// changes in the meantime.
void EnvelopeEditor::startSelectionDragging(qb_sint32 index)
{
	if (!hasPoint(index))
		return;
	prepareUndo();
	dragging = true;
	selectedPoint = index;
}

void EnvelopeEditor::endSelectionDragging()
{
	if (!dragging)
		return;
	dragging = false;
	finishUndo();
}

// Callers ensure that s is not the last point and that there is room. Points s+1 onward move up
// one slot, and the new point goes halfway between point s and the point now at s+2: x 10 and 30
// give 20. Sustain and loop indices past s move with their points.
void EnvelopeEditor::insertPointAfter(TEnvelope& edited, qb_sint32 s)
{
	for (qb_sint32 i = edited.pointCount; i > s + 1; i--)
		edited.points[i] = edited.points[i - 1];
	edited.points[s + 1].x = (qb_uword)((edited.points[s].x + edited.points[s + 2].x) >> 1);
	edited.points[s + 1].y = (qb_uword)((edited.points[s].y + edited.points[s + 2].y) >> 1);
	edited.pointCount++;
	for (qb_ubyte* index : {&edited.sustainStart, &edited.loopStart, &edited.loopEnd})
	{
		if (*index > s)
			(*index)++;
	}
	selectedPoint = s + 1;
}

void EnvelopeEditor::addPoint()
{
	// Appends when no point or the last point is selected; otherwise inserts after the selected
	// point.
	const bool append = !hasPoint(selectedPoint) || selectedPoint == lastIndex();
	const qb_sint32 s = selectedPoint;
	step([this, append, s](TEnvelope& edited) {
		if (edited.pointCount >= MAX_POINTS)
			return;
		if (!append)
		{
			insertPointAfter(edited, s);
			return;
		}
		// An empty envelope gets two points, at x 0 and x 10, both at y 128.
		if (edited.pointCount == 0)
		{
			edited.points[0] = {0, NEW_POINT_Y};
			edited.points[1] = {NEW_POINT_SPACING, NEW_POINT_Y};
			edited.pointCount = 2;
			return;
		}
		const TEnvelopePoint last = edited.points[edited.pointCount - 1];
		// The appended point goes ten ticks right of the last point, at the same height, with x
		// clamped to 65535; the selection stays where it was.
		edited.points[edited.pointCount].x = (qb_uword)clamp((qb_sint64)last.x + NEW_POINT_SPACING, 0, MAX_X);
		edited.points[edited.pointCount].y = last.y;
		edited.pointCount++;
	});
}

void EnvelopeEditor::deletePoint()
{
	// An envelope keeps at least two points, so deleting needs three.
	if (!hasPoint(selectedPoint) || getEnvelope()->pointCount < 3)
		return;
	const qb_sint32 s = selectedPoint;
	step([this, s](TEnvelope& edited) {
		for (qb_sint32 i = s; i < edited.pointCount - 1; i++)
			edited.points[i] = edited.points[i + 1];
		edited.pointCount--;
		// Indices past the removed point move down with their points, and limitIndex keeps each
		// one inside the shorter envelope.
		for (qb_ubyte* index : {&edited.loopStart, &edited.loopEnd, &edited.sustainStart})
		{
			if (*index > s)
				(*index)--;
			*index = limitIndex(*index, edited.pointCount);
		}
		// When the selection fell off the end, it moves to the new last point.
		if (selectedPoint > edited.pointCount - 1)
			selectedPoint = edited.pointCount - 1;
	});
}

void EnvelopeEditor::selectPreviousSustainPoint()
{
	step([](TEnvelope& edited) {
		if (edited.sustainStart > 0)
			edited.sustainStart--;
	});
}

void EnvelopeEditor::selectNextSustainPoint()
{
	// Sustain moves only within 0..last. At either end the step changes nothing, so finishUndo
	// records nothing.
	const qb_sint32 last = lastIndex();
	step([last](TEnvelope& edited) {
		if (edited.sustainStart < last)
			edited.sustainStart++;
	});
}

void EnvelopeEditor::selectPreviousLoopStartPoint()
{
	step([](TEnvelope& edited) {
		if (edited.loopStart == 0)
			return;
		edited.loopStart--;
		// Loop start is held at or before loop end: with start 5 and end 3, stepping back gives 4,
		// which is then set to 3.
		if (edited.loopStart > edited.loopEnd)
			edited.loopStart = edited.loopEnd;
	});
}

void EnvelopeEditor::selectNextLoopStartPoint()
{
	const qb_sint32 last = lastIndex();
	step([last](TEnvelope& edited) {
		if (edited.loopStart < last)
			edited.loopStart++;
		if (edited.loopStart > edited.loopEnd)
			edited.loopStart = edited.loopEnd;
	});
}

void EnvelopeEditor::selectPreviousLoopEndPoint()
{
	step([](TEnvelope& edited) {
		if (edited.loopEnd > 0)
			edited.loopEnd--;
		// Loop end is held at or after loop start.
		if (edited.loopEnd < edited.loopStart)
			edited.loopEnd = edited.loopStart;
	});
}

void EnvelopeEditor::selectNextLoopEndPoint()
{
	const qb_sint32 last = lastIndex();
	step([last](TEnvelope& edited) {
		if (edited.loopEnd < last)
			edited.loopEnd++;
		if (edited.loopEnd < edited.loopStart)
			edited.loopEnd = edited.loopStart;
	});
}

void EnvelopeEditor::setTypeBit(qb_ubyte bit, bool on)
{
	step([bit, on](TEnvelope& edited) {
		// The bit is cleared and then set again when on, so the other type bits are unchanged.
		edited.type &= (qb_ubyte)~bit;
		if (on)
			edited.type |= bit;
	});
}

// --- scaling --------------------------------------------------------------------

void EnvelopeEditor::tool_xScaleEnvelope(const FilterParameters* parameters)
{
	// A null parameter set gives factor 0, which moves every point to x 0. NaN and infinite
	// factors change nothing.
	const float factor = parameters ? parameters->getParameterFloat(0) : 0.0f;
	if (!std::isfinite(factor))
		return;
	step([factor](TEnvelope& edited) {
		for (qb_sint32 i = 0; i < edited.pointCount; i++)
			edited.points[i].x = (qb_uword)scaled(edited.points[i].x, factor, 0, MAX_X);
	});
}

void EnvelopeEditor::tool_yScaleEnvelope(const FilterParameters* parameters)
{
	const float factor = parameters ? parameters->getParameterFloat(0) : 0.0f;
	if (!std::isfinite(factor) || (envelopeType != EnvelopeTypeVolume && envelopeType != EnvelopeTypePanning))
		return;
	// Only volume and panning envelopes are scaled. Panning scales around 128 and volume around 0:
	// panning y 192 with factor 0.5 gives 128 + 32 = 160.
	const qb_sint32 centre = envelopeType == EnvelopeTypePanning ? PANNING_CENTRE : 0;
	step([factor, centre](TEnvelope& edited) {
		for (qb_sint32 i = 0; i < edited.pointCount; i++)
		{
			const qb_sint32 y = scaled(edited.points[i].y - centre, factor, -centre - MAX_Y, MAX_Y) + centre;
			edited.points[i].y = (qb_uword)clamp(y, 0, MAX_Y);
		}
	});
}

// --- clipboard --------------------------------------------------------------------

void EnvelopeEditor::limitEnvelope(TEnvelope& edited)
{
	// Points past MAX_POINTS are dropped and each index is clamped to the points left, sustainEnd
	// included, which the editor does not otherwise touch.
	if (edited.pointCount > MAX_POINTS)
		edited.pointCount = MAX_POINTS;
	for (qb_ubyte* index : {&edited.sustainStart, &edited.sustainEnd, &edited.loopStart, &edited.loopEnd})
		*index = limitIndex(*index, edited.pointCount);
}

void EnvelopeEditor::makeCopy()
{
	// An envelope with fewer than two points is not copied, so the clipboard keeps its earlier
	// copy.
	if (canCopy())
		ClipBoard::getInstance().makeCopy(*getEnvelope());
}

void EnvelopeEditor::pasteCopy()
{
	// With an empty clipboard no snapshot is taken and nothing changes.
	if (!ClipBoard::getInstance().holdsCopy())
		return;
	step([](TEnvelope& edited) {
		// makeCopy copies any point count, so the pasted record is limited here.
		ClipBoard::getInstance().paste(edited);
		limitEnvelope(edited);
	});
}

void EnvelopeEditor::pasteOther(const TEnvelope& other)
{
	// other is captured by reference and used at once, inside this call.
	step([&other](TEnvelope& edited) {
		edited = other;
		limitEnvelope(edited);
	});
}
