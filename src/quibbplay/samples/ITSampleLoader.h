// Impulse Tracker sample compression (2.14, and 2.15 with its second delta
// stage) in 8 and 16 bits. The data comes in blocks, each a 16-bit byte
// count and a bit stream of variable-width codes; accumulators and code
// width start afresh in every block.
//
// A damaged or cut sample keeps what decodes: the values of a block end
// at a code of a width no stream can have, or at the first code the file
// cuts short, and the rest of that block is silent. The blocks after a
// damaged one decode as usual (each stands on its own, and its length says
// where the next one starts); after a cut one the file has none.
#ifndef QUIBBPLAY_ITSAMPLELOADER_H
#define QUIBBPLAY_ITSAMPLELOADER_H

#include "quibbplay/core/LsbBitReader.h"
#include "quibbplay/samples/SampleLoader.h"

#include <memory>

class ITSampleLoader : public XModule::SampleLoader
{
public:
	ITSampleLoader(XMFileBase& file, bool it215);
	~ITSampleLoader() override;

	// `size` is not used: the blocks carry their own lengths.
	qb_sint32 load_sample_8bits(void* buffer, qb_sint32 size, qb_sint32 count) override;
	qb_sint32 load_sample_16bits(void* buffer, qb_sint32 size, qb_sint32 count) override;

	enum class BlockRead
	{
		// The block is there, as far as the file holds it.
		Read,
		// The file ends before the block's length.
		Missing,
		OutOfMemory
	};

	// Reads the next block from the file.
	BlockRead read_IT_compressed_block();
	// The next n bits of the current block, the first read bit lowest; zeros
	// once the block is used up.
	qb_uint32 read_n_bits_from_IT_compressed_block(qb_ubyte n);
	void free_IT_compressed_block();

private:
	// What tells the 8-bit coding from the 16-bit one.
	struct Coding
	{
		qb_ubyte valueBits;
		// Bits of the width that follows a width-change code of a narrow width.
		qb_ubyte changeBits;
		qb_uint32 blockValues;
	};

	static const Coding CODING_8BIT;
	static const Coding CODING_16BIT;
	// Widths up to this one mark a width change with one reserved code.
	static const qb_ubyte NARROW_WIDTH_LIMIT = 6;
	// The bytes of a block's length word.
	static const qb_uint32 BLOCK_LENGTH_SIZE = 2;

	std::unique_ptr<qb_ubyte[]> block;
	LsbBitReader bits;
	// The bytes of the current block that the file held, and whether that
	// is fewer than its length says.
	size_t blockHeld;
	bool blockCut;
	bool it215;

	qb_sint32 decompress(void* buffer, qb_sint32 count, const Coding& coding);
	void decompressBlock(void* buffer, qb_uint32 first, qb_uint32 values, const Coding& coding);
	// The next n-bit code; false when the file cut it short.
	bool readCode(qb_ubyte n, qb_uint32& code);
	static void storeValue(void* buffer, qb_uint32 index, qb_uint32 value, const Coding& coding);
};

#endif
