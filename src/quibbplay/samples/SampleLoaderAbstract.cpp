/*
 * Holds what the sample file loaders share: default channel count, names and saving,
 * bounds-checked access to the song's samples, and the path from file to sample. readFrames
 * decodes each value through the layout's decode function and either picks one channel or mixes
 * two. storeFrames then swaps the block into the song's sample pool and resets length, type, loop,
 * name and tuning.
 */
#include "quibbplay/samples/SampleLoaderAbstract.h"

#include "quibbplay/model/SampleBlock.h"
#include "quibbplay/core/XMFileBase.h"
#include "quibbplay/model/XModule.h"

#include <algorithm>
#include <cstring>

namespace
{
	const qb_uint32 NAME_SIZE = 32;
	// Frames are read through a buffer of this many bytes.
	const qb_uint32 SCRATCH_SIZE = 8192;
}

const char* const SampleLoaderAbstract::emptyChannelName = "";

SampleLoaderAbstract::SampleLoaderAbstract(const SYSCHAR* fileName, XModule& song) :
	song(song),
	fileName(fileName),
	preferredDefaultName(emptyChannelName)
{
}

SampleLoaderAbstract::~SampleLoaderAbstract()
{
}

qb_sint32 SampleLoaderAbstract::getNumChannels()
{
	return 1;
}

const char* SampleLoaderAbstract::getChannelName(qb_sint32 index)
{
	return emptyChannelName;
}

qb_sint32 SampleLoaderAbstract::saveSample(const SYSCHAR* fileName, qb_sint32 index)
{
	// Default saving writes nothing and still reports success.
	return MODULE_LOAD_OK;
}

void SampleLoaderAbstract::setPreferredDefaultName(const char* name)
{
	// A null name becomes the empty name, so nameToSample always gets a string.
	preferredDefaultName = name ? name : emptyChannelName;
}

void SampleLoaderAbstract::nameToSample(const char* name, TXMSample* sample)
{
	std::memset(sample->name, 0, NAME_SIZE);
	// A name of 32 characters or more fills the field with no zero byte after it.
	std::memcpy(sample->name, name, std::min<size_t>(std::strlen(name), NAME_SIZE));
}

TXMSample* SampleLoaderAbstract::sampleAt(qb_sint32 index) const
{
	if (index < 0 || (qb_uint32)index >= XModule::MAX_SAMPLES)
		return nullptr;
	return &song.samples[index];
}

qb_ubyte* SampleLoaderAbstract::readFrames(XMFileBase& file, qb_uint64 frames, const TFrameLayout& layout, qb_sint32 channel, qb_uint32& length) const
{
	const qb_uint32 frameSize = layout.channels * layout.bytesPerValue;
	// Frames are limited to the whole frames left in the file and to the longest sample the song
	// allows.
	frames = std::min<qb_uint64>(frames, file.bytesLeft() / frameSize);
	frames = std::min<qb_uint64>(frames, XModule::maxSampleLength(layout.sixteenBit));
	const qb_uint32 outBytes = layout.sixteenBit ? 2 : 1;
	qb_ubyte* block = SampleBlock::allocate((qb_uint32)(frames * outBytes));
	if (!block)
		return nullptr;

	// A blank sample carrying only the type, so that setSampleValue writes bytes or words as the
	// layout needs.
	TXMSample target = {};
	target.type = layout.sixteenBit ? TXMSample::TYPE_16BIT : 0;
	const bool mixing = layout.channels > 1 && channel < 0;
	// A channel beyond the file's count reads channel 0, and so does a negative one for a mono
	// file.
	const qb_uint32 picked = (channel > 0 && (qb_uint32)channel < layout.channels) ? (qb_uint32)channel : 0;

	qb_ubyte scratch[SCRATCH_SIZE];
	// With stereo 16-bit frames of 4 bytes, each read takes 2048 frames.
	const qb_uint32 framesPerRead = SCRATCH_SIZE / frameSize;
	qb_uint32 done = 0;
	while (done < frames)
	{
		qb_uint32 count = (qb_uint32)std::min<qb_uint64>(frames - done, framesPerRead);
		// Zeroed so that a short read decodes as silence.
		std::memset(scratch, 0, (size_t)count * frameSize);
		file.read(scratch, 1, (qb_sint32)(count * frameSize));
		for (qb_uint32 f = 0; f < count; f++)
		{
			const qb_ubyte* frame = scratch + f * frameSize;
			qb_sint32 value;
			if (mixing)
			{
				qb_sint32 sum = layout.decode(frame) + layout.decode(frame + layout.bytesPerValue);
				// The two rules differ for odd negative sums: −3 gives −2 by shift and −1 by
				// division.
				value = layout.mixRule == MixRuleShift ? (sum >> 1) : (sum / 2);
			}
			else
				value = layout.decode(frame + picked * layout.bytesPerValue);
			target.setSampleValue(block, done + f, value);
		}
		done += count;
	}
	length = (qb_uint32)frames;
	return block;
}

bool SampleLoaderAbstract::replaceSampleData(TXMSample& sample, qb_ubyte* block) const
{
	// Inserting before freeing keeps the old data when the first insert works.
	bool placed = song.insertSamplePtr(block);
	if (sample.data)
		song.freeSampleMem(sample.data, false);
	// A full pool has room once the old block is gone.
	if (!placed && sample.data)
		placed = song.insertSamplePtr(block);
	if (!placed)
	{
		SampleBlock::release(block);
		return false;
	}
	sample.data = block;
	return true;
}

qb_sint32 SampleLoaderAbstract::storeFrames(TXMSample& sample, qb_ubyte* block, qb_uint32 length, bool sixteenBit, qb_uint32 rate) const
{
	if (!block || !replaceSampleData(sample, block))
		return MODULE_LOAD_OUT_OF_MEMORY;
	sample.length = length;
	sample.type = sixteenBit ? TXMSample::TYPE_16BIT : 0;
	sample.loopStart = 0;
	sample.loopLength = 0;
	nameToSample(preferredDefaultName, &sample);
	// The file's rate sets finetune and relativeNote.
	XModule::convertc4spd(rate, &sample.finetune, &sample.relativeNote);
	return MODULE_LOAD_OK;
}
