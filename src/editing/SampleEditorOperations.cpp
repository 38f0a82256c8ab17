// The editor's whole-sample operations: a new silent sample, clearing,
// cropping, minimising, converting the resolution and adopting sample data
// rendered elsewhere. Each makes its new block before it frees the old
// one, so running out of memory leaves the sample as it was.
#include "editing/SampleEditor.h"

#include "quibbplay/model/SampleBlock.h"
#include "quibbplay/model/XModule.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace
{
	const qb_sint32 BITS_8 = 8;
	const qb_sint32 BITS_16 = 16;
	const qb_uint64 MAX_VALUES = (qb_uint64)std::numeric_limits<qb_sint32>::max();
	const qb_uint64 MAX_BLOCK_BYTES = (qb_uint64)std::numeric_limits<qb_uint32>::max() - SampleBlock::OVERHEAD;
}

bool SampleEditor::fitsBlock(qb_uint64 values, bool wide, qb_uint32& bytes)
{
	const qb_uint64 total = values * (wide ? 2 : 1);
	if (values > MAX_VALUES || total > MAX_BLOCK_BYTES)
		return false;
	bytes = (qb_uint32)total;
	return true;
}

// Freeing the old block frees its pool slot for the new one; only when the
// old block holds no slot (a sample without data) can placing the new one
// fail, and then nothing was freed.
bool SampleEditor::installBlock(TXMSample& sample, XModule& module, qb_ubyte* fresh)
{
	if (sample.data)
		module.freeSampleMem(sample.data, false);
	if (fresh && !module.insertSamplePtr(fresh))
	{
		SampleBlock::release(fresh);
		sample.data = nullptr;
		return false;
	}
	sample.data = fresh;
	return true;
}

// --- new, clear, crop, minimise ----------------------------------------------

bool SampleEditor::newSample(qb_sint64 length, bool wide)
{
	qb_uint32 bytes = 0;
	if (length < 0 || !fitsBlock((qb_uint64)length, wide, bytes))
		return false;
	qb_ubyte* fresh = SampleBlock::allocate(bytes);
	if (!fresh)
		return false;
	std::memset(fresh, 0, bytes);
	if (!installBlock(*sample, *module, fresh))
		return false;
	sample->length = sample->loopLength = (qb_uint32)length;
	sample->loopStart = 0;
	sample->type = (qb_ubyte)((sample->type & ~TXMSample::TYPE_16BIT) | (wide ? TXMSample::TYPE_16BIT : 0));
	return true;
}

void SampleEditor::tool_newSample(const FilterParameters* parameters)
{
	if (!sample)
		return;
	const qb_sint32 bits = parameters ? parameters->getParameterInt(1) : 0;
	QB_ASSERT(bits == BITS_8 || bits == BITS_16);
	if (bits != BITS_8 && bits != BITS_16)
		return;
	preFilter(nullptr, nullptr);
	prepareUndo();
	const bool made = newSample(parameters->getParameterInt(0), bits == BITS_16);
	finishUndo();
	if (made)
		lastOperation = LastOperationNewSample;
	postFilter();
}

// The frame of a whole-sample operation and its before snapshot; with
// onlyUndoable false, closing the frame again, when the step would not be
// recorded (undo off, no stack for this sample yet, or no memory for the
// snapshot), so that nothing changes unasked that undo cannot bring back.
bool SampleEditor::beginWholeSampleStep(bool onlyUndoable)
{
	if (onlyUndoable && !undoRunning())
		return false;
	preFilter(nullptr, nullptr);
	prepareUndo();
	if (onlyUndoable && !before)
	{
		postFilter();
		return false;
	}
	return true;
}

bool SampleEditor::clearSample(bool onlyUndoable)
{
	if (!sample || !beginWholeSampleStep(onlyUndoable))
		return false;
	installBlock(*sample, *module, nullptr);
	sample->length = sample->loopStart = sample->loopLength = 0;
	finishUndo();
	postFilter();
	return true;
}

void SampleEditor::tool_clearSample(const FilterParameters*)
{
	clearSample();
}

bool SampleEditor::cropSample(bool onlyUndoable)
{
	qb_sint32 start = 0;
	qb_sint32 end = 0;
	if (isEmptySample() || !selectedValues(start, end) || !beginWholeSampleStep(onlyUndoable))
		return false;
	const size_t width = sample->is16Bit() ? 2 : 1;
	std::memmove(sample->data, sample->data + (size_t)start * width, (size_t)(end - start) * width);
	sample->length = (qb_uint32)(end - start);
	selectionStart = 0;
	selectionEnd = (qb_sint32)sample->length;
	validate();
	finishUndo();
	postFilter();
	return true;
}

void SampleEditor::tool_cropSample(const FilterParameters*)
{
	cropSample();
}

bool SampleEditor::minimizeSample(bool onlyUndoable)
{
	if (isEmptySample() || !sample->hasLoop() || !beginWholeSampleStep(onlyUndoable))
		return false;
	sample->length = (qb_uint32)std::min<qb_uint64>(sample->length, (qb_uint64)sample->loopStart + sample->loopLength);
	finishUndo();
	postFilter();
	return true;
}

void SampleEditor::tool_minimizeSample(const FilterParameters*)
{
	minimizeSample();
}

// --- resolution ----------------------------------------------------------------

void SampleEditor::convertSampleResolution(bool convertValues)
{
	FilterParameters parameters(1);
	parameters.setParameter(0, (qb_sint32)(convertValues ? 1 : 0));
	tool_convertSampleResolution(&parameters);
}

bool SampleEditor::convertResolution(bool convertValues)
{
	const bool wide = sample->is16Bit();
	const qb_uint32 stored = sample->writableLength();
	if (!convertValues)
	{
		// The same bytes read at the other width; an odd last byte drops out.
		const qb_uint32 bytes = stored * (wide ? 2 : 1);
		sample->type ^= TXMSample::TYPE_16BIT;
		sample->length = wide ? bytes : bytes / 2;
		sample->loopStart = (qb_uint32)(wide ? std::min<qb_uint64>((qb_uint64)sample->loopStart * 2, bytes) : sample->loopStart / 2);
		sample->loopLength = (qb_uint32)(wide ? std::min<qb_uint64>((qb_uint64)sample->loopLength * 2, bytes) : sample->loopLength / 2);
		validate();
		return true;
	}
	qb_uint32 bytes = 0;
	if (!fitsBlock(stored, !wide, bytes))
		return false;
	qb_ubyte* fresh = SampleBlock::allocate(bytes);
	if (!fresh)
		return false;
	TXMSample converted = *sample;
	converted.type ^= TXMSample::TYPE_16BIT;
	for (qb_uint32 i = 0; i < stored; i++)
	{
		const qb_sint32 value = sample->getSampleValue(i);
		converted.setSampleValue(fresh, i, wide ? value >> 8 : value * 256);
	}
	if (!installBlock(*sample, *module, fresh))
		return false;
	sample->type = converted.type;
	sample->length = stored;
	validate();
	return true;
}

// A sample without data has nothing to convert: only its flag switches.
void SampleEditor::tool_convertSampleResolution(const FilterParameters* parameters)
{
	if (!sample)
		return;
	preFilter(nullptr, nullptr);
	prepareUndo();
	if (isEmptySample())
		sample->type ^= TXMSample::TYPE_16BIT;
	else
		convertResolution(parameters && parameters->getParameterInt(0) != 0);
	finishUndo();
	postFilter();
}

// --- work samples ----------------------------------------------------------------

SampleEditor::WorkSample::WorkSample(XModule& module, qb_uint32 size, qb_ubyte bits, qb_uint32 c4spd, qb_ubyte* data) :
	module(module),
	size(size),
	bits(bits),
	c4spd(c4spd),
	data(data)
{
}

SampleEditor::WorkSample::~WorkSample()
{
	if (data)
		module.freeSampleMem(data, false);
}

SampleEditor::WorkSample* SampleEditor::createWorkSample(qb_uint32 size, qb_ubyte bits, qb_uint32 c4spd)
{
	if (!module)
		return nullptr;
	const qb_uint64 bytes = (qb_uint64)size * bits / 8;
	if (bytes > MAX_BLOCK_BYTES)
		return nullptr;
	qb_ubyte* data = module->allocSampleMem((qb_uint32)bytes);
	if (!data)
		return nullptr;
	WorkSample* work = new (std::nothrow) WorkSample(*module, size, bits, c4spd, data);
	if (!work)
		module->freeSampleMem(data, false);
	return work;
}

bool SampleEditor::pasteOther(WorkSample& work)
{
	if (!sample || !work.data || &work.module != module)
		return false;
	enterCriticalSection();
	prepareUndo();
	if (sample->data)
		module->freeSampleMem(sample->data, false);
	sample->loopStart = sample->loopLength = 0;
	sample->type = work.bits == BITS_16 ? TXMSample::TYPE_16BIT : 0;
	sample->length = work.size;
	XModule::convertc4spd(work.c4spd, &sample->finetune, &sample->relativeNote);
	sample->data = work.data;
	work.data = nullptr;
	finishUndo();
	leaveCriticalSection();
	return true;
}
