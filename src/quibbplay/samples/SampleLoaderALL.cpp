/*
 * Loads any file as raw 8-bit data, up to MAX_RAW_SIZE bytes, into a fresh block that replaces the
 * sample's data. Saving writes a sample's values to a SafeSave temporary file, which reaches
 * fileName only when commit succeeds.
 */
#include "quibbplay/samples/SampleLoaderALL.h"

#include "quibbplay/core/SafeSave.h"
#include "quibbplay/model/SampleBlock.h"
#include "quibbplay/core/XMFile.h"
#include "quibbplay/model/XModule.h"

#include <algorithm>

SampleLoaderALL::SampleLoaderALL(const SYSCHAR* fileName, XModule& song) :
	SampleLoaderAbstract(fileName, song)
{
}

bool SampleLoaderALL::identifySample()
{
	return true;
}

qb_sint32 SampleLoaderALL::loadSample(qb_sint32 index, qb_sint32 channel)
{
	TXMSample* sample = sampleAt(index);
	XMFile file(fileName);
	if (!sample || !file.isOpen())
		return MODULE_LOAD_MALFORMED;

	qb_uint32 size = (qb_uint32)std::min<qb_uint64>(file.size(), MAX_RAW_SIZE);
	qb_ubyte* block = SampleBlock::allocate(size);
	if (!block)
		return MODULE_LOAD_OUT_OF_MEMORY;
	XModule::loadSample(file, block, size, size, 0);
	// On failure replaceSampleData has already released the block.
	if (!replaceSampleData(*sample, block))
		return MODULE_LOAD_OUT_OF_MEMORY;

	sample->length = size;
	sample->flags = TXMSample::FLAG_SET_VOLUME | TXMSample::FLAG_SET_PANNING;
	// Type 0 marks an 8-bit sample; no loop is set.
	sample->type = 0;
	sample->loopStart = 0;
	sample->loopLength = 0;
	nameToSample(preferredDefaultName, sample);
	return MODULE_LOAD_OK;
}

qb_sint32 SampleLoaderALL::saveSample(const SYSCHAR* fileName, qb_sint32 index)
{
	TXMSample* sample = sampleAt(index);
	SafeSave save(fileName);
	if (!sample || !save.tempPath())
		return RESULT_WRITE_FAILED;
	XMFile file(save.tempPath(), true);
	sample->writeValues(file, false);
	return save.commit(file) ? MODULE_LOAD_OK : RESULT_WRITE_FAILED;
}
