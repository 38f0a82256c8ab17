// Decodes the packed data of one LHA member into memory: the sliding
// dictionary loop shared by all compressed methods, the LArc methods -lzs-
// and -lz5-, and the Huffman methods through their decoders. Its tables are
// allocated once per extractor and rebuilt for every member.
#ifndef QUIBBCOMPRESSION_LHADECODER_H
#define QUIBBCOMPRESSION_LHADECODER_H

#include "compression/LhaAdaptiveHuffman.h"
#include "compression/LhaStaticHuffman.h"

#include <vector>

class LhaDecoder
{
public:
	// Method numbers, in the order of the method table.
	enum Method
	{
		LH0,
		LH1,
		LH2,
		LH3,
		LH4,
		LH5,
		LZS,
		LZ5,
		LZ4,
		METHOD_COUNT
	};

	LhaDecoder(CLhaArchive::StreamerBase& streamer, qb_uint64 archiveSize);

	// The number of a method named by its 5 characters; -1 for others.
	static qb_sint32 methodNumber(const char* name);
	// -lh0- and -lz4- store the member without compression.
	static bool isStored(qb_sint32 method) { return method == LH0 || method == LZ4; }

	// Decodes `outputSize` bytes of a compressed method from the packed data
	// at `packedStart`; false when the data is damaged beyond decoding.
	bool decode(qb_sint32 method, qb_uint64 packedStart, qb_uint32 packedSize, qb_ubyte* output, qb_uint32 outputSize);

private:
	LhaBitInput input;
	LhaStaticHuffman statics;
	LhaAdaptiveHuffman adaptive;
	std::vector<qb_ubyte> dictionary;
	qb_uint32 dicpos = 0;
	qb_uint64 produced = 0;
	qb_ubyte* output = nullptr;
	qb_uint32 outputSize = 0;
	qb_uint32 written = 0;
	// -lzs- and -lz5- match positions, and the -lz5- flag byte.
	qb_uint32 matchpos = 0;
	qb_ubyte flag = 0;
	qb_sint32 flagcount = 0;

	void decode_start(qb_sint32 method);
	void decode_start_fix();
	qb_uword decode_c(qb_sint32 method);
	qb_uword decode_p(qb_sint32 method);
	qb_uword decode_c_lzs();
	qb_uword decode_c_lz5();
	void fillLz5Dictionary();
	void store(qb_ubyte value);
	void emit(const qb_ubyte* data, qb_uint32 count);
	bool failed() const { return statics.failed() || adaptive.failed(); }
};

#endif
