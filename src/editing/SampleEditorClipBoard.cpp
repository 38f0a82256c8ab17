// The program-wide sample clipboard and the editor's copy, cut, paste and
// mix-paste over it.
#include "editing/SampleEditor.h"

#include "quibbplay/core/AllocationFaults.h"
#include "quibbplay/model/SampleBlock.h"
#include "quibbplay/model/XModule.h"

#include "base/UxSingleton.h"

#include <algorithm>
#include <cstring>

namespace
{
	const qb_ubyte BITS_8 = 8;
	const qb_ubyte BITS_16 = 16;
}

SampleEditor::ClipBoard::ClipBoard() :
	bits(BITS_8),
	sourceStart(0),
	sourceEnd(0),
	length(0)
{
}

SampleEditor::ClipBoard::~ClipBoard() = default;

SampleEditor::ClipBoard& SampleEditor::ClipBoard::getInstance()
{
	return *UxSingleton<ClipBoard>::getInstance();
}

bool SampleEditor::ClipBoard::makeCopy(TXMSample& sample, XModule&, qb_sint32 start, qb_sint32 end, bool)
{
	// A negative end is taken as no range: the clipboard keeps what it held and false is returned.
	if (end < 0)
		return false;
	// Ordered before both ends are put inside the sample: a start past its
	// end must never turn into a range reaching beyond it.
	const qb_sint64 sampleLength = sample.writableLength();
	// Example: start 12, end 4 in a sample of 8 writable values gives from = 4 and to = 8, so
	// count is 4; start 12, end 9 gives from = to = 8 and count 0.
	const qb_sint64 from = std::min<qb_sint64>(std::max(std::min(start, end), 0), sampleLength);
	const qb_sint64 to = std::min<qb_sint64>(std::max(start, end), sampleLength);
	const qb_sint32 count = (qb_sint32)(to - from);
	// An empty range records the positions and sets length to 0, but leaves the old buffer and its
	// width in place; it still counts as a successful copy.
	if (count == 0)
	{
		sourceStart = (qb_sint32)from;
		sourceEnd = (qb_sint32)to;
		length = 0;
		return true;
	}
	const bool wide = sample.is16Bit();
	// The new buffer is made before the old one goes: a copy that cannot
	// be had keeps what the clipboard held.
	std::unique_ptr<qb_ubyte[]> fresh(AllocationFaults::allocateBytes(((size_t)count + 1) * (wide ? 2 : 1)));
	if (!fresh)
		return false;
	// Copies count + 1 values, up to and including index `to`, which the buffer was sized for, so
	// getSample*(length) has a real value for mix-paste's k + 1 read.
	for (qb_sint32 i = 0; i <= count; i++)
		sample.setSampleValue(fresh.get(), (qb_uint32)i, sample.getSampleValue((qb_uint32)(from + i)));
	buffer = std::move(fresh);
	// The width follows the sample at copy time; paste and mix-paste convert to the target's width
	// through getSampleWord and getSampleByte.
	bits = wide ? BITS_16 : BITS_8;
	sourceStart = (qb_sint32)from;
	sourceEnd = (qb_sint32)to;
	length = count;
	return true;
}

qb_sint32 SampleEditor::ClipBoard::rawValue(qb_sint32 index) const
{
	// Values sit at the width recorded in bits; memcpy reads the two bytes without relying on the
	// alignment of the byte buffer.
	if (bits == BITS_16)
	{
		qb_sword value;
		std::memcpy(&value, buffer.get() + (size_t)index * 2, sizeof(value));
		return value;
	}
	QB_ASSERT(bits == BITS_8);
	return (qb_sbyte)buffer[index];
}

qb_sword SampleEditor::ClipBoard::getSampleWord(qb_sint32 index) const
{
	// Valid indices are 0 to length inclusive, matching the count + 1 values makeCopy stores;
	// anything else, or no buffer, reads as 0.
	if (!buffer || index < 0 || index > length)
		return 0;
	const qb_sint32 value = rawValue(index);
	// 8-bit values are scaled up by 256: -128 becomes -32768 and 127 becomes 32512.
	return (qb_sword)(bits == BITS_16 ? value : value * 256);
}

qb_sbyte SampleEditor::ClipBoard::getSampleByte(qb_sint32 index) const
{
	if (!buffer || index < 0 || index > length)
		return 0;
	const qb_sint32 value = rawValue(index);
	// 16-bit values keep their high byte: 4660 (0x1234) >> 8 gives 18.
	return (qb_sbyte)(bits == BITS_8 ? value : value >> 8);
}

bool SampleEditor::ClipBoard::paste(TXMSample& sample, XModule& module, qb_sint32 position, qb_sint32 replaced)
{
	if (!buffer)
		return false;
	qb_sint64 p = std::max<qb_sint32>(position, 0);
	qb_sint64 oldLength = sample.data ? sample.writableLength() : 0;
	p = std::min(p, oldLength);
	// Position and replaced count are clamped into the old data. Example: 100 old values, position
	// 90, replaced 30, clipboard length 20 gives p = 90, removed = 10, newLength = 110.
	const qb_sint64 removed = std::min<qb_sint64>(std::max<qb_sint32>(replaced, 0), oldLength - p);
	const qb_sint64 newLength = oldLength - removed + length;
	const bool wide = sample.is16Bit();
	qb_uint32 bytes = 0;
	// The size is checked and the block allocated before anything is touched, so false here leaves
	// the sample as it was.
	if (!fitsBlock((qb_uint64)newLength, wide, bytes))
		return false;
	qb_ubyte* fresh = SampleBlock::allocate(bytes);
	if (!fresh)
		return false;
	// The new block is filled in three runs: old values before p, the clipboard converted to the
	// sample's width, then the old values after the removed ones.
	qb_uint32 to = 0;
	for (qb_sint64 i = 0; i < p; i++)
		sample.setSampleValue(fresh, to++, sample.getSampleValue((qb_uint32)i));
	for (qb_sint32 i = 0; i < length; i++)
		sample.setSampleValue(fresh, to++, wide ? getSampleWord(i) : getSampleByte(i));
	for (qb_sint64 i = p + removed; i < oldLength; i++)
		sample.setSampleValue(fresh, to++, sample.getSampleValue((qb_uint32)i));
	if (!installBlock(sample, module, fresh))
		return false;
	// The loop as the cut of `removed` values left it (in place), then
	// moved by the insertion.
	if (sample.loopStart < p && sample.loopEnd() > p)
		sample.loopLength += (qb_uint32)length;
	else if (sample.loopStart > p)
		sample.loopStart += (qb_uint32)length;
	sample.length = (qb_uint32)newLength;
	return true;
}

// --- the editor's clipboard operations ---------------------------------------

bool SampleEditor::copy()
{
	qb_sint32 from = 0;
	qb_sint32 to = 0;
	// Without a sample or a selection nothing is copied and listeners are not told.
	if (!sample || !selectedValues(from, to))
		return false;
	const bool copied = ClipBoard::getInstance().makeCopy(*sample, *module, from, to);
	// Listeners are told whether or not makeCopy succeeded; the sample itself never changes in a
	// copy.
	notifyListener(NotificationUpdateNoChanges);
	return copied;
}

// Removes [start, end), a range inside the values the block holds.
void SampleEditor::cutSampleInternal(qb_sint32 start, qb_sint32 end)
{
	sample->restoreOriginalState();
	const qb_sint64 stored = sample->writableLength();
	const qb_sint64 count = end - start;
	// Up to and including the first spare value behind the data.
	for (qb_sint64 i = end; i <= stored; i++)
		sample->setSampleValue((qb_uint32)(i - count), sample->getSampleValue((qb_uint32)i));
	// A loop ending after the cut moves back by count, clamped at 0: loopStart 50 with cut [10,
	// 30) becomes 30.
	if ((qb_sint64)sample->loopEnd() > end)
		sample->loopStart = (qb_uint32)std::max<qb_sint64>((qb_sint64)sample->loopStart - count, 0);
	sample->length -= (qb_uint32)count;
}

bool SampleEditor::cut()
{
	qb_sint32 from = 0;
	qb_sint32 to = 0;
	if (!sample || !selectedValues(from, to))
		return false;
	// The order is enter, prepareUndo, change, validate, finishUndo, leave; cut and paste both
	// keep it, so the undo step and the length change happen with the critical section held.
	enterCriticalSection();
	prepareUndo();
	// Nothing is removed that the clipboard could not take.
	const bool cutDone = ClipBoard::getInstance().makeCopy(*sample, *module, from, to);
	if (cutDone)
	{
		cutSampleInternal(from, to);
		lastOperation = LastOperationLengthChanged;
		// Both ends at -1 mean no selection, which canPaste checks for.
		selectionStart = selectionEnd = -1;
	}
	validate();
	finishUndo();
	leaveCriticalSection();
	return cutDone;
}

// The selection and the clipboard go into one new block, so a paste that
// cannot get its memory cuts nothing either.
bool SampleEditor::paste()
{
	ClipBoard& clipBoard = ClipBoard::getInstance();
	if (!sample || clipBoard.isEmpty())
		return false;
	enterCriticalSection();
	prepareUndo();
	qb_sint32 from = 0;
	qb_sint32 to = 0;
	// With a selected range its values are replaced; otherwise the clipboard is inserted at
	// selectionStart, clamped into [0, readableLength], so a selectionStart of -1 inserts at 0.
	const bool replacing = selectedRange(from, to);
	const qb_sint32 position = replacing ? from :
		(qb_sint32)std::min<qb_sint64>(std::max(selectionStart, 0), readableLength());
	const bool pasted = clipBoard.paste(*sample, *module, position, to - from);
	if (pasted)
	{
		if (replacing)
			lastOperation = LastOperationLengthChanged;
		// After a paste the selection covers exactly the pasted values.
		selectionStart = position;
		selectionEnd = position + clipBoard.getLength();
	}
	validate();
	finishUndo();
	leaveCriticalSection();
	return pasted;
}

bool SampleEditor::canPaste() const
{
	if (!sample)
		return false;
	// A sample with data needs some selection to paste into; a sample without data takes a paste
	// with no selection at all.
	if (sample->data && selectionStart == -1 && selectionEnd == -1)
		return false;
	return !ClipBoard::getInstance().isEmpty();
}

void SampleEditor::mixPasteSample()
{
	// Mix-paste runs as a tool with an empty parameter set; tool_mixPasteSample does not read its
	// parameters.
	FilterParameters parameters(0);
	tool_mixPasteSample(&parameters);
}

void SampleEditor::tool_mixPasteSample(const FilterParameters*)
{
	const ClipBoard& clipBoard = ClipBoard::getInstance();
	if (isEmptySample() || clipBoard.isEmpty())
		return;
	qb_sint32 from = 0;
	qb_sint32 to = 0;
	getToolRange(from, to);
	preFilter(nullptr, nullptr);
	prepareUndo();
	// The clipboard is stretched over the tool range: 100 clipboard values over a range of 50 give
	// step 2, so every second clipboard value is read.
	const float step = to > from ? (float)clipBoard.getLength() / (float)(to - from) : 0.0f;
	float readPosition = 0.0f;
	for (qb_sint32 i = from; i < to; i++, readPosition += step)
	{
		// Linear interpolation between values k and k + 1; k + 1 may be length, which reads the
		// extra value makeCopy stored.
		const qb_sint32 k = (qb_sint32)readPosition;
		const float f = readPosition - (float)k;
		const float a = valueToFloat(clipBoard.getSampleWord(k), true);
		const float b = valueToFloat(clipBoard.getSampleWord(k + 1), true);
		// The interpolated value is added to the waveform, not written over it.
		setFloatSampleInWaveform(i, getFloatSampleFromWaveform(i) + (a * (1.0f - f) + b * f));
	}
	finishUndo();
	postFilter();
}
