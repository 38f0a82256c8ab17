/*
 * Decodes one LHA member's packed data into a caller's buffer. For each method it picks a
 * character and position decoder: the adaptive trees, the static tables, or the flag-driven -lzs-
 * and -lz5- readers. decode takes codes in a loop, storing each one as a literal or copying a
 * match from the circular dictionary, until outSize bytes are produced. The dictionary is emptied
 * to the output each time it fills and once more at the end. emit drops any bytes past outSize.
 * All decoders share one bit input, so each member begins with attach and then the method's
 * decode_start.
 */
#include "compression/LhaDecoder.h"

#include <algorithm>
#include <cstring>

namespace
{
	const char* const METHOD_NAMES[LhaDecoder::METHOD_COUNT] = {
		"-lh0-", "-lh1-", "-lh2-", "-lh3-", "-lh4-", "-lh5-", "-lzs-", "-lz5-", "-lz4-"};
	// Dictionary bits per method; the stored methods have none.
	const qb_sint32 DICBIT[LhaDecoder::METHOD_COUNT] = {0, 12, 13, 13, 12, 13, 11, 12, 0};

	constexpr qb_ubyte BLANK = ' ';
	constexpr qb_uword FIRST_MATCH_CODE = 256;
	// Match length = code − this: the shortest match is 3 bytes (2 for -lzs-).
	constexpr qb_sint32 MATCH_OFFSET = 253;
	constexpr qb_sint32 LZS_MATCH_OFFSET = 254;
	constexpr qb_sint32 LH1_N_MAX = 314;
	constexpr qb_sint32 LH1_MAX_MATCH = 60;
	// -lz5- starting dictionary: where the pattern starts and how often each
	// byte value is repeated in its first run.
	constexpr qb_uint32 LZ5_PATTERN_START = 18;
	constexpr qb_sint32 LZ5_REPEATS = 13;
	constexpr qb_uint32 LZ5_ZEROS = 128;
	constexpr qb_uint32 LZS_POSITION_BIAS = 18;
	constexpr qb_uint32 LZ5_POSITION_BIAS = 19;
}

LhaDecoder::LhaDecoder(CLhaArchive::StreamerBase& streamer, qb_uint64 archiveSize) :
	input(streamer, archiveSize), statics(input), adaptive(input)
{
}

qb_sint32 LhaDecoder::methodNumber(const char* name)
{
	for (qb_sint32 method = 0; method < METHOD_COUNT; method++)
	{
		// All five characters must match, so only exact names such as "-lh5-" are known; the table
		// index is the method number.
		if (std::memcmp(name, METHOD_NAMES[method], 5) == 0)
			return method;
	}
	return -1;
}

bool LhaDecoder::decode(qb_sint32 method, qb_uint64 packedStart, qb_uint32 packedSize, qb_ubyte* out, qb_uint32 outSize)
{
	// The dictionary starts as blanks. Its size is a power of two so `mask` wraps positions: -lh5-
	// gets 2^13 = 8192 bytes and mask 0x1FFF.
	dictionary.assign((size_t)1 << DICBIT[method], BLANK);
	const qb_uint32 mask = (qb_uint32)dictionary.size() - 1;
	output = out;
	outputSize = outSize;
	written = 0;
	dicpos = 0;
	produced = 0;
	input.attach(packedStart, packedSize);
	statics.clearFailure();
	adaptive.clearFailure();
	decode_start(method);
	// Example: code 256 is a 3-byte match for -lh5- (256 − 253) and a 2-byte match for -lzs- (256
	// − 254).
	const qb_sint32 matchOffset = method == LZS ? LZS_MATCH_OFFSET : MATCH_OFFSET;
	while (produced < outputSize)
	{
		const qb_uword c = decode_c(method);
		if (failed())
			return false;
		if (c < FIRST_MATCH_CODE)
		{
			store((qb_ubyte)c);
			produced++;
			continue;
		}
		const qb_sint32 length = c - matchOffset;
		const qb_uword p = decode_p(method);
		if (failed())
			return false;
		// Position p points p + 1 bytes back, so p = 0 repeats the last byte. Copying byte by byte
		// lets a match overlap the bytes it is writing.
		const qb_uint32 from = (dicpos - p - 1) & mask;
		for (qb_sint32 k = 0; k < length; k++)
			store(dictionary[(from + k) & mask]);
		// A match may carry produced past outputSize; the loop then ends and emit drops the
		// surplus.
		produced += length;
	}
	// Only the last, partly filled dictionary is left; the full ones were emitted in store.
	emit(dictionary.data(), dicpos);
	return true;
}

void LhaDecoder::decode_start(qb_sint32 method)
{
	switch (method)
	{
	case LH1:
		decode_start_fix();
		break;
	case LH2:
		adaptive.decode_start_dyn(DICBIT[LH2]);
		break;
	case LH3:
		statics.decode_start_st0();
		break;
	case LH4:
	case LH5:
		statics.decode_start_st1();
		break;
	case LZS:
		input.start();
		break;
	default:
		// A flag count of 0 makes the first decode_c_lz5 call read a flag byte.
		flagcount = 0;
		fillLz5Dictionary();
		break;
	}
}

// -lh1-: adaptive characters, ready-made positions.
void LhaDecoder::decode_start_fix()
{
	input.start();
	adaptive.start_c_dyn(LH1_N_MAX, LH1_MAX_MATCH);
	statics.start_fix_positions();
}

qb_uword LhaDecoder::decode_c(qb_sint32 method)
{
	switch (method)
	{
	case LH1:
	case LH2:
		return adaptive.decode_c_dyn();
	case LH3:
		return statics.decode_c_st0();
	case LH4:
	case LH5:
		return statics.decode_c_st1();
	case LZS:
		return decode_c_lzs();
	default:
		return decode_c_lz5();
	}
}

qb_uword LhaDecoder::decode_p(qb_sint32 method)
{
	switch (method)
	{
	case LH1:
	case LH3:
		return statics.decode_p_st0();
	case LH2:
		return adaptive.decode_p_dyn(produced);
	case LH4:
	case LH5:
		return statics.decode_p_st1();
	case LZS:
		// Turns the absolute position into the distance form decode uses: the copy starts at
		// matchpos + 17 for -lzs-, or matchpos + 18 for -lz5-, modulo the dictionary size.
		return (qb_uword)((dicpos - matchpos - LZS_POSITION_BIAS) & 0x7FF);
	default:
		return (qb_uword)((dicpos - matchpos - LZ5_POSITION_BIAS) & 0xFFF);
	}
}

// A flag bit: 1 a literal of 8 bits; 0 an 11-bit position and a 4-bit length.
qb_uword LhaDecoder::decode_c_lzs()
{
	if (input.getbits(1))
		return input.getbits(8);
	matchpos = input.getbits(11);
	// A 4-bit length gives codes 256 to 271, which are matches of 2 to 17 bytes.
	return (qb_uword)(input.getbits(4) + FIRST_MATCH_CODE);
}

// Bytes straight from the archive: a flag byte read from its lowest bit
// announces eight items, each a literal byte (1) or a two-byte match (0).
qb_uword LhaDecoder::decode_c_lz5()
{
	if (flagcount == 0)
	{
		flag = input.rawByte();
		flagcount = 8;
	}
	const bool literal = flag & 1;
	flag >>= 1;
	flagcount--;
	if (literal)
		return input.rawByte();
	const qb_uint32 b1 = input.rawByte();
	const qb_uint32 b2 = input.rawByte();
	// Example: b1 0x34 and b2 0x5A give position 0x534 and code 266, a 13-byte match.
	matchpos = b1 + ((b2 & 0xF0) << 4);
	return (qb_uword)((b2 & 0x0F) | FIRST_MATCH_CODE);
}

void LhaDecoder::fillLz5Dictionary()
{
	// In -lz5-'s 4096-byte dictionary: blanks at 0–17, each byte value 13 times up to 3346, 0..255
	// up to 3602, 255..0 up to 3858, 128 zeros up to 3986, and blanks after that.
	qb_uint32 at = LZ5_PATTERN_START;
	for (qb_sint32 value = 0; value < 256; value++)
	{
		std::fill_n(dictionary.begin() + at, LZ5_REPEATS, (qb_ubyte)value);
		at += LZ5_REPEATS;
	}
	for (qb_sint32 value = 0; value < 256; value++)
		dictionary[at++] = (qb_ubyte)value;
	for (qb_sint32 value = 255; value >= 0; value--)
		dictionary[at++] = (qb_ubyte)value;
	std::fill_n(dictionary.begin() + at, LZ5_ZEROS, 0);
}

void LhaDecoder::store(qb_ubyte value)
{
	dictionary[dicpos++] = value;
	// A full dictionary is emitted whole and writing wraps to 0. Its bytes stay in place for later
	// matches.
	if (dicpos == dictionary.size())
	{
		emit(dictionary.data(), dicpos);
		dicpos = 0;
	}
}

// Appends to the output, dropping what would not fit.
void LhaDecoder::emit(const qb_ubyte* data, qb_uint32 count)
{
	// written never exceeds outputSize, so this subtraction cannot wrap.
	const qb_uint32 taken = std::min(count, outputSize - written);
	std::memcpy(output + written, data, taken);
	written += taken;
}
