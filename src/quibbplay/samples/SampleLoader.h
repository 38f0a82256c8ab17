// The packed-sample decoders: each reads its coding from a file and writes
// signed native values (8-bit bytes or 16-bit words) into a caller's buffer.
#ifndef QUIBBPLAY_SAMPLELOADER_H
#define QUIBBPLAY_SAMPLELOADER_H

#include "quibbplay/model/XModule.h"

#include <cstddef>

class XMFileBase;

class XModule::SampleLoader
{
public:
	explicit SampleLoader(XMFileBase& file) : file(file) {}
	virtual ~SampleLoader() {}

	SampleLoader(const SampleLoader&) = delete;
	SampleLoader& operator=(const SampleLoader&) = delete;

	// Decode `count` values into `buffer`; `size` is the packed byte count
	// where the coding needs one. 0, also for data that end early or stop
	// decoding (what decodes is kept, the rest is silent); -1 when memory
	// ran out, or for no buffer or a negative count.
	virtual qb_sint32 load_sample_8bits(void* buffer, qb_sint32 size, qb_sint32 count) = 0;
	virtual qb_sint32 load_sample_16bits(void* buffer, qb_sint32 size, qb_sint32 count) = 0;

	// Stores a 16-bit value at `index` in native byte order; any alignment.
	static void storeWord(void* buffer, size_t index, qb_uword value);

protected:
	XMFileBase& file;
};

#endif
