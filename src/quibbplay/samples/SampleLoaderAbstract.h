// The base of the sample-file classes: one class per file format reads a
// file into one sample of a song and writes a sample back. The editing core
// talks to them through SampleLoaderGeneric, which picks the class per file.
//
// A load decodes into a new block first and replaces the sample's data only
// once the whole file was read, so a failed load leaves the sample as it was.
#ifndef QUIBBPLAY_SAMPLELOADERABSTRACT_H
#define QUIBBPLAY_SAMPLELOADERABSTRACT_H

#include "quibbplay/core/BasicTypes.h"
#include "quibbplay/model/ModuleLoadResults.h"

class XModule;
class XMFileBase;
struct TXMSample;

class SampleLoaderAbstract
{
public:
	static const char* const emptyChannelName;

	// Neither text is copied: the caller keeps the file name alive.
	SampleLoaderAbstract(const SYSCHAR* fileName, XModule& song);
	virtual ~SampleLoaderAbstract();

	SampleLoaderAbstract(const SampleLoaderAbstract&) = delete;
	SampleLoaderAbstract& operator=(const SampleLoaderAbstract&) = delete;

	// True when this class reads the file.
	virtual bool identifySample() = 0;
	virtual qb_sint32 getNumChannels();
	virtual const char* getChannelName(qb_sint32 index);
	// Loads the file into sample `index`; channel -1 mixes all channels into
	// one, 0 takes the first (left), 1 the second (right). 0 loaded, -7 out
	// of memory, -8 not a file of this class.
	virtual qb_sint32 loadSample(qb_sint32 index, qb_sint32 channel) = 0;
	// 0 after writing; a nonzero value when the file could not be written
	// completely (an existing file is then left as it was).
	virtual qb_sint32 saveSample(const SYSCHAR* fileName, qb_sint32 index);

	// The name a loaded sample gets; the caller keeps the text alive.
	void setPreferredDefaultName(const char* name);
	const char* getPreferredDefaultName() const { return preferredDefaultName; }

	// Fills the sample's 32-byte name field: zeros, then the name without
	// its terminator, cut at 32 bytes.
	static void nameToSample(const char* name, TXMSample* sample);

protected:
	// Loads report ModuleLoadResults; a save that could not write reports this.
	static constexpr qb_sint32 RESULT_WRITE_FAILED = -1;

	// How a stereo frame becomes one value for channel -1: the sum shifted
	// right by one, or the sum divided by two (rounding toward zero).
	enum MixRules
	{
		MixRuleShift,
		MixRuleDivide
	};

	// Decodes one value of `bytesPerValue` bytes into the range of the
	// target sample (8 or 16 bits).
	typedef qb_sint32 (*ValueDecoder)(const qb_ubyte* bytes);

	struct TFrameLayout
	{
		qb_uint32 channels;
		qb_uint32 bytesPerValue;
		ValueDecoder decode;
		bool sixteenBit;
		MixRules mixRule;
	};

	XModule& song;
	const SYSCHAR* fileName;
	const char* preferredDefaultName;

	// The sample of the song at `index`, or null for an index outside the
	// table.
	TXMSample* sampleAt(qb_sint32 index) const;

	// Reads up to `frames` interleaved frames from the file position into a
	// new block holding one channel (or the mix for channel -1), capped at
	// the longest sample the model takes and at what the file holds. The
	// number of values is stored in `length`. Null when memory runs out.
	qb_ubyte* readFrames(XMFileBase& file, qb_uint64 frames, const TFrameLayout& layout, qb_sint32 channel, qb_uint32& length) const;

	// Gives the pool the decoded block and makes it the sample's data in
	// place of the old one, which is freed. False when the pool has no room
	// (the block is released, the sample unchanged).
	bool replaceSampleData(TXMSample& sample, qb_ubyte* block) const;

	// Makes a block of readFrames the sample's data: `length` values of the
	// given width without a loop, with the preferred default name, playing
	// C-4 at `rate`. -7 for a null block or a pool without room (the sample
	// is then unchanged), else 0.
	qb_sint32 storeFrames(TXMSample& sample, qb_ubyte* block, qb_uint32 length, bool sixteenBit, qb_uint32 rate) const;
};

#endif
