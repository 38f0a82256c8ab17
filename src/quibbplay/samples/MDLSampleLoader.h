// Digitracker (MDL) sample compression: every 8-bit delta is a sign bit and
// a short or a unary-prefixed long code; 16-bit samples store their low bytes
// raw and code only the high bytes. The deltas are summed after decoding.
#ifndef QUIBBPLAY_MDLSAMPLELOADER_H
#define QUIBBPLAY_MDLSAMPLELOADER_H

#include "quibbplay/samples/SampleLoader.h"

#include <memory>

class LsbBitReader;

class MDLSampleLoader : public XModule::SampleLoader
{
public:
	explicit MDLSampleLoader(XMFileBase& file) : SampleLoader(file) {}

	// `size` is the packed byte count the file gives; reading stops at the
	// end of the file whatever it claims, and what `count` values cannot use
	// of it is passed over unread. Data that end before `count` values
	// repeat the last value; data the file cuts short keep the values whose
	// codes it holds whole, and the rest are silent.
	qb_sint32 load_sample_8bits(void* buffer, qb_sint32 size, qb_sint32 count) override;
	qb_sint32 load_sample_16bits(void* buffer, qb_sint32 size, qb_sint32 count) override;

private:
	// Zero bytes behind the packed data, so that a code that starts in the
	// last data byte reads zeros for its missing bits.
	static const qb_uint32 PACKED_PADDING = 32;
	static const qb_uint32 DECODE_PADDING = 64;
	// The most bytes a value's code takes: a sign, a flag, at most 15 zeros
	// of the unary prefix (a 16th would wrap the high bits), its end bit and
	// 4 bits, and the 8 raw bits of a 16-bit value's low byte.
	static const qb_uint32 VALUE_CODE_LIMIT = 4;

	std::unique_ptr<qb_ubyte[]> packed;
	std::unique_ptr<qb_ubyte[]> decoded;

	qb_sint32 decompress(void* buffer, qb_sint32 size, qb_sint32 count, qb_uint32 bytesPerValue);
	static void sumDeltas(qb_ubyte* values, size_t count, qb_uint32 bytesPerValue);
	static qb_ubyte decodeDelta(LsbBitReader& bits);
};

#endif
