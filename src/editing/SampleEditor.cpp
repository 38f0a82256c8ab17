/*
 * Edits one attached sample of a module and makes each change of its values an undo step. A change
 * is bracketed by prepareUndo, which snapshots the sample, the selection and the view's state, and
 * finishUndo, which fits the selection, snapshots again and pushes both snapshots onto that
 * sample's stack. Undo and redo move along the stack, and revoke copies the chosen entry's block
 * and fields back inside the critical section. Stacks of other samples are parked in the history
 * and swapped in by attachSample. Property setters clamp, validate and notify without snapshots.
 * Tools run between preFilter and postFilter, which hold the critical section and remember the
 * last tool.
 */
#include "editing/SampleEditor.h"

#include "quibbplay/model/SampleBlock.h"
#include "quibbplay/model/XModule.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace
{
	const qb_sint32 MAX_PANNING = 255;
	const qb_sint32 MAX_FT2_VOLUME = 64;
	// 64 × this, rounded up in 16.16 fixed point, is 255.
	const qb_sint32 FT2_VOLUME_SCALE = 261120;
	// Added before the shift so the 16.16 product rounds up: a volume of 1 gives 261120 + 65535 =
	// 326655, and >> 16 gives 4.
	const qb_sint32 FT2_VOLUME_ROUNDING = 0xFFFF;
	const qb_sint32 VOLUME_RANGE = 255;
	const qb_sint32 MIN_FINETUNE = -128;
	const qb_sint32 MAX_FINETUNE = 127;
	const qb_sint32 MIN_RELATIVE_NOTE = -48;
	const qb_sint32 MAX_RELATIVE_NOTE = 71;
	// A one-shot is the forward-loop bit plus the once-then-loop flag; getLoopType compares the
	// masked type against exactly this pattern.
	const qb_ubyte TYPE_ONE_SHOT_BITS = TXMSample::TYPE_LOOP_FORWARD | TXMSample::TYPE_ONCE_THEN_LOOP;
	const qb_ubyte TYPE_LOOP_BITS = TXMSample::TYPE_LOOP_MASK | TXMSample::TYPE_ONCE_THEN_LOOP;
	const double MILLIS_PER_SECOND = 1000.0;

	qb_sint32 clamp(qb_sint32 value, qb_sint32 low, qb_sint32 high)
	{
		return value < low ? low : (value > high ? high : value);
	}

	// The index counts values, not bytes. A 16-bit value is copied byte by byte, so an odd buffer
	// address needs no alignment.
	qb_sint32 readRaw(const void* buffer, qb_sint32 index, bool wide)
	{
		if (!wide)
			return ((const qb_sbyte*)buffer)[index];
		qb_sword value;
		std::memcpy(&value, (const qb_ubyte*)buffer + (size_t)index * 2, sizeof(value));
		return value;
	}
}

// Starts with no sample and no selection (-1 at both ends), with undo enabled and active. The
// sample's own stack is made at the first attach.
SampleEditor::SampleEditor() :
	selectionStart(-1),
	selectionEnd(-1),
	sample(nullptr),
	attachedRecord(),
	undoEnabled(true),
	undoActivated(true),
	history(new UndoHistory<TXMSample, SampleUndoStackEntry>(UNDO_HISTORY_SIZE)),
	lengthChanged(false),
	lastOperation(LastOperationNone),
	drawing(false),
	lastDrawnPosition(-1),
	lastTool(nullptr)
{
}

SampleEditor::~SampleEditor() = default;

// --- attaching and undo ---------------------------------------------------

bool SampleEditor::isSameUnchangedSample(const TXMSample* other) const
{
	// Being the same object is not enough: a sample whose data block or length moved since it was
	// attached counts as new and is attached again.
	return sample && other == sample && other->data == attachedRecord.data && other->length == attachedRecord.length;
}

void SampleEditor::attachSample(TXMSample* newSample, XModule* newModule)
{
	// Re-attaching the unchanged sample keeps its selection and stack. Any other attach clears the
	// selection and tells the view to reload.
	if (isSameUnchangedSample(newSample))
		return;
	if (newSample)
		attachedRecord = *newSample;
	// With undo disabled or deactivated, the current stack stays in place and keeps its owner.
	if (undoEnabled && undoActivated)
		switchUndoStack(newSample);
	sample = newSample;
	module = newModule;
	selectionStart = selectionEnd = -1;
	notifyListener(NotificationReload);
}

std::unique_ptr<UxUndoStack<SampleUndoStackEntry>> SampleEditor::newUndoStack(const TXMSample* owner) const
{
	return std::unique_ptr<UxUndoStack<SampleUndoStackEntry>>(
		new UxUndoStack<SampleUndoStackEntry>(UNDO_STACK_CAPACITY, owner));
}

// Each stack stays keyed by the sample it belongs to, so one left behind
// while undo was deactivated is parked under its own sample, not under the
// sample attached last.
void SampleEditor::switchUndoStack(TXMSample* newSample)
{
	// Already on this sample's stack: nothing to park or fetch.
	if (undoStack && undoStack->getOwner() == newSample)
		return;
	// An empty stack is dropped instead of parked, so it takes no slot of the history.
	if (undoStack && undoStack->isEmpty())
		undoStack.reset();
	// The current stack is moved into the history call. Whatever comes back, possibly null,
	// becomes the current stack.
	undoStack = history->getUndoStack(newSample, std::move(undoStack));
	// Nothing was parked for this sample, so it gets a fresh empty stack keyed by it.
	if (!undoStack)
		undoStack = newUndoStack(newSample);
}

void SampleEditor::activateUndoStack(bool activate)
{
	undoActivated = activate;
	// The pass may have attached other samples; the one attached now gets
	// its own stack back.
	if (activate && undoEnabled && undoStack && sample)
		switchUndoStack(sample);
}

void SampleEditor::reset()
{
	history.reset();
	before.reset();
	if (!undoEnabled)
	{
		undoStack.reset();
		return;
	}
	// The new empty stack keeps the attached sample as owner only if the old one already belonged
	// to it. Otherwise its owner is null, and ownsUndoStack stays false until the next switch.
	if (undoStack)
		undoStack = newUndoStack(undoStack->getOwner() == sample ? sample : nullptr);
	history.reset(new UndoHistory<TXMSample, SampleUndoStackEntry>(UNDO_HISTORY_SIZE));
}

void SampleEditor::enableUndoStack(bool enable)
{
	undoEnabled = enable;
	reset();
}

// A stack left over from before a deactivated pass belongs to another
// sample; its steps must never be restored into this one.
bool SampleEditor::ownsUndoStack() const
{
	return undoEnabled && undoStack && sample && undoStack->getOwner() == sample;
}

bool SampleEditor::undoRunning() const
{
	// Snapshots are taken only while undo is active and the stack belongs to the attached sample.
	return undoActivated && ownsUndoStack();
}

bool SampleEditor::canUndo() const
{
	return ownsUndoStack() && undoStack->canStepBack();
}

bool SampleEditor::canRedo() const
{
	return ownsUndoStack() && undoStack->canStepForward();
}

// The stack moves before the restore, so that what the restore's
// notifications refresh (the panel's Undo and Redo) sees the step taken;
// a failed restore moves it back.
bool SampleEditor::undo()
{
	if (!canUndo())
		return false;
	if (revoke(undoStack->stepBack()))
		return true;
	// Moves the stack back after a failed restore, so its position still matches the sample's
	// contents.
	undoStack->stepForward();
	return false;
}

bool SampleEditor::redo()
{
	if (!canRedo())
		return false;
	if (revoke(undoStack->stepForward()))
		return true;
	undoStack->stepBack();
	return false;
}

std::unique_ptr<SampleUndoStackEntry> SampleEditor::takeSnapshot()
{
	// userData is cleared and then filled by the view in answer to NotificationFetchUIState, so
	// each snapshot carries the UI state of that moment.
	userData.clear();
	notifyListener(NotificationFetchUIState);
	// Reached only while undo is running, which needs a sample. A null result is reported by
	// finishStep as a failed step.
	return SampleUndoStackEntry::take(*sample, selectionStart, selectionEnd, userData);
}

void SampleEditor::prepareUndo()
{
	// A stale snapshot is dropped first; a prepareUndo while undo is not running then leaves
	// finishStep nothing to push.
	before.reset();
	if (undoRunning())
		before = takeSnapshot();
}

bool SampleEditor::finishUndo()
{
	// Every change of the sample ends here, so a selection never outlives
	// the values it named, and the step records it inside the new length.
	fitSelection();
	// With no running undo there is no step to record, and that counts as success.
	bool recorded = true;
	if (undoRunning())
		recorded = finishStep();
	notifyListener(NotificationChanges);
	return recorded;
}

bool SampleEditor::finishStep()
{
	// The before-snapshot could not be taken, so no step can be recorded.
	if (!before)
		return false;
	// Set before NotificationChangesPending so the view can ask whether the length moved.
	lengthChanged = sample->length != before->getLength();
	notifyListener(NotificationChangesPending);
	std::unique_ptr<SampleUndoStackEntry> after = takeSnapshot();
	if (!after)
		return false;
	// An unchanged sample pushes nothing and still counts as recorded.
	if (*after == *before)
		return true;
	// Both states go on the stack: the one undo restores and the one redo returns to.
	undoStack->push(std::move(before));
	undoStack->push(std::move(after));
	if (undoStack->canStepBack())
		undoStack->stepBack();
	return true;
}

// The new block is made before the old one goes, so running out of memory
// leaves the sample as it was.
bool SampleEditor::replaceBlock(const SampleUndoStackEntry& entry)
{
	// A null copy is acceptable only for an entry that holds no data, such as a snapshot of a
	// sample without a block.
	qb_ubyte* fresh = entry.copyBlock();
	if (entry.hasData() && !fresh)
		return false;
	return installBlock(*sample, *module, fresh);
}

bool SampleEditor::revoke(const SampleUndoStackEntry* entry)
{
	// Entries are restored only into the sample that owns the stack.
	if (!ownsUndoStack() || !entry)
		return false;
	// Block and fields are swapped inside one critical section, so anything synchronised on it
	// never sees a new block with old loop or length fields.
	enterCriticalSection();
	const bool replaced = replaceBlock(*entry);
	if (replaced)
	{
		entry->restoreFields(*sample);
		selectionStart = entry->getSelectionStart();
		selectionEnd = entry->getSelectionEnd();
		// The restored selection is fitted to the restored length.
		fitSelection();
	}
	leaveCriticalSection();
	if (!replaced)
		return false;
	// The view state saved with the snapshot is handed back after the lock is released.
	userData.assign(entry->getUserData());
	notifyListener(NotificationUpdateUIState);
	notifyListener(NotificationChanges);
	return true;
}

// --- queries ----------------------------------------------------------------

void SampleEditor::getToolRange(qb_sint32& from, qb_sint32& to) const
{
	if (selectedRange(from, to))
		return;
	from = 0;
	to = sample ? (qb_sint32)sample->length : 0;
}

bool SampleEditor::isEmptySample() const
{
	return !sample || !sample->data;
}

bool SampleEditor::isEditableSample() const
{
	return sample && sample->data && sample->length > 0;
}

bool SampleEditor::canMinimize() const
{
	return isEditableSample() && sample->hasLoop();
}

bool SampleEditor::is16Bit() const
{
	return sample && sample->is16Bit();
}

qb_sint32 SampleEditor::getLoopType() const
{
	if (!sample)
		return LoopTypeNone;
	// Tested first because a one-shot's bits include the forward-loop bit.
	if ((sample->type & TYPE_LOOP_BITS) == TYPE_ONE_SHOT_BITS)
		return LoopTypeOneShot;
	return sample->loopKind();
}

qb_uint32 SampleEditor::getRepeatStart() const
{
	return sample ? sample->loopStart : 0;
}

qb_uint32 SampleEditor::getRepeatLength() const
{
	return sample ? sample->loopLength : 0;
}

qb_uint32 SampleEditor::getRepeatEnd() const
{
	return sample ? sample->loopEnd() : 0;
}

qb_sint32 SampleEditor::getRelNoteNum() const
{
	return sample ? sample->relativeNote : 0;
}

qb_sint32 SampleEditor::getFinetune() const
{
	return sample ? sample->finetune : 0;
}

qb_sint32 SampleEditor::getFT2Volume() const
{
	// Maps 0..255 back to 0..64 with truncation. For example, 128 gives 8192 / 255 = 32, and
	// setFT2Volume(32) stores 128 again.
	return sample ? sample->volume * MAX_FT2_VOLUME / VOLUME_RANGE : 0;
}

qb_sint32 SampleEditor::getPanning() const
{
	return sample ? sample->panning : 0;
}

qb_uint32 SampleEditor::convertSmpPosToMillis(qb_uint32 position, qb_sint32 noteOffset) const
{
	if (!sample)
		return 0;
	// The sample rate of the note shifted by noteOffset at the sample's finetune; a position lasts
	// position / rate seconds, so 22050 at 44100 gives 500 ms.
	const qb_sint32 rate = XModule::getc4spd(sample->relativeNote + noteOffset, sample->finetune);
	// A rate of zero or less would divide by zero or give a negative time, so 0 is returned.
	if (rate <= 0)
		return 0;
	// A long sample at a low note lasts longer than the count holds.
	const double millis = (double)position / rate * MILLIS_PER_SECOND;
	const qb_uint32 longest = std::numeric_limits<qb_uint32>::max();
	return millis >= (double)longest ? longest : (qb_uint32)millis;
}

// --- selection and loop -----------------------------------------------------

void SampleEditor::selectAll()
{
	if (isEmptySample())
		return;
	// The end is exclusive, one past the last value.
	selectionStart = 0;
	selectionEnd = (qb_sint32)sample->length;
}

// Drops a selection that names no value of the sample and shortens one
// reaching past its end; anything else, its direction too, stays as the
// view left it. None for an empty sample.
void SampleEditor::fitSelection()
{
	// Compared in 64 bits. With length 100: (120, 150) becomes none, (50, 150) becomes (50, 100),
	// and (-1, -1) stays none because its smaller end is -1.
	if (isEmptySample() || std::min(selectionStart, selectionEnd) > (qb_sint64)sample->length)
	{
		selectionStart = selectionEnd = -1;
		return;
	}
	const qb_sint64 length = sample->length;
	selectionStart = (qb_sint32)std::min<qb_sint64>(selectionStart, length);
	selectionEnd = (qb_sint32)std::min<qb_sint64>(selectionEnd, length);
}

// The selection is set when both ends are and they differ; whoever writes
// it directly may leave it past the values the sample holds, so the range
// is put inside them (and may then hold none).
bool SampleEditor::selectedRange(qb_sint32& from, qb_sint32& to) const
{
	if (selectionStart < 0 || selectionEnd < 0 || selectionStart == selectionEnd)
		return false;
	const qb_sint64 stored = readableLength();
	// With 50 readable values, a selection from 80 back to 20 gives from 20 and to 50.
	from = (qb_sint32)std::min<qb_sint64>(std::min(selectionStart, selectionEnd), stored);
	to = (qb_sint32)std::min<qb_sint64>(std::max(selectionStart, selectionEnd), stored);
	return true;
}

// A selection holding at least one value: what copy, cut and crop need.
bool SampleEditor::selectedValues(qb_sint32& from, qb_sint32& to) const
{
	return selectedRange(from, to) && from < to;
}

bool SampleEditor::validate()
{
	// The ends are ordered first, so start ≤ end below.
	if (selectionStart > selectionEnd)
		std::swap(selectionStart, selectionEnd);
	if (selectionEnd != -1)
	{
		// Both ends are negative but not none, e.g. (-5, -3): the selection is cleared.
		if (selectionStart != -1 && selectionEnd < 0)
			selectionStart = selectionEnd = -1;
		// An end without a start selects from the beginning: (-1, 40) becomes (0, 40).
		if (selectionEnd > 0 && selectionStart < 0)
			selectionStart = 0;
	}
	fitSelection();
	if (isEmptySample())
		return false;
	// Never forms start + length, which wraps for loops near 2^32.
	if (sample->loopStart > sample->length)
		sample->loopStart = 0;
	// With length 1000, start 900 and length 500, the loop length becomes 100.
	if (sample->loopLength > sample->length - sample->loopStart)
		sample->loopLength = sample->length - sample->loopStart;
	// The once-then-loop flag is kept only for a loop starting at 0.
	if (sample->loopStart != 0)
		sample->type &= ~TXMSample::TYPE_ONCE_THEN_LOOP;
	return true;
}

// --- setters ----------------------------------------------------------------

void SampleEditor::notifyChanges(bool, bool lazy)
{
	// Setters neither change the length nor report an operation, so both flags are cleared before
	// the view is told.
	lastOperation = LastOperationNone;
	lengthChanged = false;
	if (lazy)
	{
		// Lazy sends only NotificationChanges, with lazyUpdateNotifications set for that one call;
		// eager sends NotificationChangesPending first.
		lazyUpdateNotifications = true;
		notifyListener(NotificationChanges);
		lazyUpdateNotifications = false;
		return;
	}
	lazyUpdateNotifications = false;
	notifyListener(NotificationChangesPending);
	notifyListener(NotificationChanges);
}

void SampleEditor::setPanning(qb_sint32 panning)
{
	if (!sample)
		return;
	sample->panning = (qb_ubyte)clamp(panning, 0, MAX_PANNING);
	notifyChanges(true);
}

void SampleEditor::setFT2Volume(qb_sint32 volume)
{
	if (!sample)
		return;
	volume = clamp(volume, 0, MAX_FT2_VOLUME);
	// Clamped to 0..64 first, so 64 gives (16711680 + 65535) >> 16 = 255, and 0 gives 0.
	sample->volume = (qb_ubyte)((volume * FT2_VOLUME_SCALE + FT2_VOLUME_ROUNDING) >> 16);
	notifyChanges(true);
}

void SampleEditor::setFinetune(qb_sint32 finetune)
{
	if (!sample)
		return;
	sample->finetune = (qb_sbyte)clamp(finetune, MIN_FINETUNE, MAX_FINETUNE);
	notifyChanges(true);
}

void SampleEditor::increaseRelNoteNum(qb_sint32 delta)
{
	if (!sample)
		return;
	// Summed in 64 bits, so a huge delta cannot wrap before it is clamped to -48..71.
	const qb_sint64 note = (qb_sint64)sample->relativeNote + delta;
	sample->relativeNote = (qb_sbyte)(note < MIN_RELATIVE_NOTE ? MIN_RELATIVE_NOTE :
		(note > MAX_RELATIVE_NOTE ? MAX_RELATIVE_NOTE : note));
	notifyChanges(true);
}

bool SampleEditor::setLoopType(qb_ubyte type)
{
	if (!sample)
		return false;
	QB_ASSERT(type <= LoopTypeOneShot);
	// Read before the type bits change.
	const qb_uint32 oldEnd = sample->loopEnd();
	sample->type &= ~TYPE_LOOP_BITS;
	if (type == LoopTypeOneShot)
	{
		// The loop end stays where it was and the start moves to 0, so a loop of 200..300 becomes
		// 0..300.
		sample->type |= TYPE_ONE_SHOT_BITS;
		sample->loopLength = oldEnd;
		sample->loopStart = 0;
	}
	else
	{
		sample->type |= type;
		// Switching a loop on when none is set makes the whole sample the loop.
		if (type != LoopTypeNone && sample->loopStart == 0 && sample->loopLength == 0)
			sample->loopLength = sample->length;
	}
	notifyChanges(true);
	return true;
}

void SampleEditor::setRepeatStart(qb_uint32 start)
{
	if (!sample)
		return;
	// validate then moves a start past the end to 0 and trims the length.
	sample->loopStart = start;
	validate();
	notifyChanges(true, false);
}

void SampleEditor::setRepeatLength(qb_uint32 length)
{
	if (!sample)
		return;
	sample->loopLength = length;
	validate();
	notifyChanges(true, false);
}

void SampleEditor::setRepeatEnd(qb_uint32 end)
{
	if (!sample)
		return;
	sample->loopLength = end - sample->loopStart;
	validate();
	notifyChanges(true, false);
}

bool SampleEditor::loopEndInside() const
{
	// Tested without forming start + length, like validate, so values near 2^32 cannot wrap.
	return sample->loopStart <= sample->length && sample->loopLength <= sample->length - sample->loopStart;
}

bool SampleEditor::moveRepeatStart(qb_sint32 delta)
{
	if (isEmptySample())
		return false;
	// In 64 bits so nothing wraps. For example, loop 100..300 with delta 1 gives start 101 and
	// length 199, keeping the end at 300.
	const qb_sint64 end = (qb_sint64)sample->loopStart + sample->loopLength;
	const qb_sint64 start = (qb_sint64)sample->loopStart + delta;
	// A move that would reach the end or go below 0, or a loop already outside the sample, changes
	// nothing. Validation and notification still run, and true is returned.
	if (start >= 0 && start < end && loopEndInside())
	{
		sample->loopStart = (qb_uint32)start;
		sample->loopLength = (qb_uint32)(end - start);
	}
	validate();
	notifyChanges(true, false);
	return true;
}

bool SampleEditor::changeRepeatLength(qb_sint32 delta)
{
	if (isEmptySample())
		return false;
	const qb_sint64 end = (qb_sint64)sample->loopStart + sample->loopLength + delta;
	// Start 100, length 200 and delta -1 give end 299 and length 199. An end at or before the
	// start, or past the sample, is ignored.
	if (end > sample->loopStart && end >= 0 && end <= sample->length)
		sample->loopLength = (qb_uint32)(end - sample->loopStart);
	validate();
	notifyChanges(true, false);
	return true;
}

bool SampleEditor::increaseRepeatStart() { return moveRepeatStart(1); }
bool SampleEditor::decreaseRepeatStart() { return moveRepeatStart(-1); }
bool SampleEditor::increaseRepeatLength() { return changeRepeatLength(1); }
bool SampleEditor::decreaseRepeatLength() { return changeRepeatLength(-1); }

// --- values -----------------------------------------------------------------

float SampleEditor::valueToFloat(qb_sint32 value, bool wide)
{
	// The scale differs by sign, so both extremes land on ±1: -128 gives -1.0 and 127 gives 1.0 at
	// 8 bits.
	const float negative = wide ? 32768.0f : 128.0f;
	const float positive = wide ? 32767.0f : 127.0f;
	return value <= 0 ? value / negative : value / positive;
}

qb_sint32 SampleEditor::floatToValue(float value, bool wide)
{
	// NaN would survive the clamp, so it becomes 0 here.
	if (std::isnan(value))
		return 0;
	const float x = value < -1.0f ? -1.0f : (value > 1.0f ? 1.0f : value);
	const float negative = wide ? 32768.0f : 128.0f;
	const float positive = wide ? 32767.0f : 127.0f;
	// Rounds half away from zero: 0.5 at 8 bits gives 63.5 + 0.5 = 64, and -1 gives -128.5,
	// truncated to -128.
	return (qb_sint32)(x > 0.0f ? x * positive + 0.5f : x * negative - 0.5f);
}

qb_uint32 SampleEditor::readableLength() const
{
	return sample ? sample->writableLength() : 0;
}

float SampleEditor::getFloatSampleFromWaveform(qb_sint32 position, const void* buffer, qb_sint32 bufferLength) const
{
	if (isEmptySample())
		return 0.0f;
	const bool wide = sample->is16Bit();
	if (buffer)
	{
		// An empty buffer reads as silence.
		if (bufferLength <= 0)
			return 0.0f;
		return valueToFloat(readRaw(buffer, clamp(position, 0, bufferLength - 1), wide), wide);
	}
	const qb_sint64 last = readableLength();
	const qb_uint32 index = (qb_uint32)(position < 0 ? 0 : (position > last ? last : position));
	return valueToFloat(sample->getSampleValue(index), wide);
}

void SampleEditor::setFloatSampleInWaveform(qb_sint32 position, float value, void* buffer, qb_sint32 bufferLength)
{
	if (isEmptySample())
		return;
	// Negative positions write the first value.
	if (position < 0)
		position = 0;
	const qb_sint32 stored = floatToValue(value, sample->is16Bit());
	if (buffer)
	{
		// Writes past the buffer, or past the readable length below, are dropped.
		if (position < bufferLength)
			sample->setSampleValue((qb_ubyte*)buffer, (qb_uint32)position, stored);
		return;
	}
	if ((qb_uint32)position < readableLength())
		sample->setSampleValue((qb_uint32)position, stored);
}

// --- drawing ----------------------------------------------------------------

void SampleEditor::startDrawing()
{
	// The stroke writes the values the user stored, and its snapshots hold
	// them, not the mixer's unrolled copies.
	if (sample)
		sample->restoreOriginalState();
	drawing = true;
	lastDrawnPosition = -1;
	prepareUndo();
}

void SampleEditor::drawSample(qb_sint32 position, float value)
{
	// Doubling takes the pointer's range to the full -1..1.
	value *= 2.0f;
	// The first point of a stroke sets one value. Later points draw a line from the last position,
	// always from left to right, with the last position's value read back from the sample.
	if (lastDrawnPosition < 0)
		setFloatSampleInWaveform(position, value);
	else if (position < lastDrawnPosition)
		drawLine(position, value, lastDrawnPosition, getFloatSampleFromWaveform(lastDrawnPosition));
	else
		drawLine(lastDrawnPosition, getFloatSampleFromWaveform(lastDrawnPosition), position, value);
	lastDrawnPosition = position;
}

// Both ends included; equal ends write the one value.
void SampleEditor::drawLine(qb_sint32 from, float fromValue, qb_sint32 to, float toValue)
{
	// In 64 bits so to - from cannot overflow. For example, 10 (0.0) to 14 (1.0) has span 4 and
	// writes 0, .25, .5, .75 and 1.
	const qb_sint64 span = (qb_sint64)to - from;
	if (span == 0)
	{
		setFloatSampleInWaveform(from, toValue);
		return;
	}
	for (qb_sint64 i = 0; i <= span; i++)
		setFloatSampleInWaveform((qb_sint32)(from + i), fromValue + (toValue - fromValue) * (float)((double)i / span));
}

void SampleEditor::endDrawing()
{
	lastDrawnPosition = -1;
	drawing = false;
	// A sample holding no values records no step; the before-snapshot waits for the next
	// prepareUndo to drop it.
	if (isEditableSample())
	{
		// Drawing never changes the length, so the view is told of no operation.
		lastOperation = LastOperationNone;
		finishUndo();
	}
}

// --- tool frame -------------------------------------------------------------

void SampleEditor::preFilter(ToolHandler tool, const FilterParameters* parameters)
{
	if (tool)
	{
		// Stored as an owned copy; null parameters stay null.
		lastParameters.reset(parameters ? new FilterParameters(*parameters) : nullptr);
		lastTool = tool;
	}
	// Left only by postFilter, so every preFilter must be paired with it.
	enterCriticalSection();
	// Tools that work on the raw memory and both snapshots see the values
	// the user stored, not the mixer's unrolled copies.
	if (sample)
		sample->restoreOriginalState();
	lastOperation = LastOperationNone;
	// postFilter's NotificationUnprepareLengthy ends this before the lock is released.
	notifyListener(NotificationPrepareLengthy);
}

void SampleEditor::postFilter()
{
	notifyListener(NotificationUnprepareLengthy);
	leaveCriticalSection();
}

void SampleEditor::tool_applyLastFilter()
{
	if (!lastTool)
		return;
	// The tool gets its own copy. If the tool runs preFilter with itself, lastParameters is
	// replaced there, which would otherwise free the object the tool is still reading.
	std::unique_ptr<FilterParameters> parameters(lastParameters ? new FilterParameters(*lastParameters) : nullptr);
	(this->*lastTool)(parameters.get());
}

bool SampleEditor::tool_canApplyLastFilter() const
{
	return lastTool && sample;
}
