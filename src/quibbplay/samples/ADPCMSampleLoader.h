// 4-bit ADPCM as some MOD and XM writers store 8-bit samples: a table of 16
// signed deltas, then one nibble per value (low nibble first) indexing it.
// Values come in pairs, so an odd count writes one value more than asked:
// it lands in the sample block's spare bytes.
#ifndef QUIBBPLAY_ADPCMSAMPLELOADER_H
#define QUIBBPLAY_ADPCMSAMPLELOADER_H

#include "quibbplay/samples/SampleLoader.h"

#include <memory>

class ADPCMSampleLoader : public XModule::SampleLoader
{
public:
	explicit ADPCMSampleLoader(XMFileBase& file) : SampleLoader(file) {}

	// `size` is not used: the data length follows from `count`. The values
	// whose nibbles the file does not hold are silent.
	qb_sint32 load_sample_8bits(void* buffer, qb_sint32 size, qb_sint32 count) override;
	// There is no 16-bit ADPCM: nothing is read and nothing written.
	qb_sint32 load_sample_16bits(void* buffer, qb_sint32 size, qb_sint32 count) override;

private:
	static const qb_uint32 DELTA_TABLE_SIZE = 16;

	std::unique_ptr<qb_ubyte[]> nibbles;
};

#endif
