/*
 * Reads the code lengths of LHA's static Huffman methods from the shared bit input, builds lookup
 * tables with tree links from them, and decodes character and position symbols. A start call sets
 * `np` and zeroes `blocksize`, so the first decode_c of each block reads that block's tables,
 * which decode_p then uses. Tree nodes are numbered from the alphabet size up, so any value of at
 * least n met while decoding is a node. `damaged` stays set until clearFailure.
 */
#include "compression/LhaStaticHuffman.h"

#include <algorithm>

namespace
{
	// Ready-made position codes: the starting length, then the symbols at
	// which the length grows by one, ending with 0.
	const qb_ubyte READY_MADE[2][10] = {{3, 1, 4, 12, 24, 48, 0}, {2, 1, 1, 3, 6, 13, 31, 78, 0}};

	constexpr qb_sint32 CBIT = 9;
	constexpr qb_sint32 TBIT = 5;
	constexpr qb_sint32 PBIT = 4;
	constexpr qb_uint32 COMPLETE_CODE = 1u << 16;
}

void LhaStaticHuffman::reset(qb_sint32 positionCodes)
{
	blocksize = 0;
	np = positionCodes;
}

void LhaStaticHuffman::decode_start_st1()
{
	input.start();
	reset(NP);
}

void LhaStaticHuffman::decode_start_st0()
{
	input.start();
	reset(NP0);
}

void LhaStaticHuffman::start_fix_positions()
{
	reset(NP0_FIX);
	ready_made(0);
	make_table(np, pt_len, PT_TABLE_BITS, pt_table);
}

// Builds the canonical code of the lengths into `table` and the tree links.
// Only a complete code is built: fewer codes would leave table entries that
// point nowhere, more would run past the table.
void LhaStaticHuffman::make_table(qb_sint32 nchar, const qb_ubyte* bitlen, qb_sint32 tablebits, qb_uword* table)
{
	qb_uint32 count[MAX_CODE_LENGTH + 1] = {};
	qb_uint32 weight[MAX_CODE_LENGTH + 1];
	qb_uint32 start[MAX_CODE_LENGTH + 2];
	for (qb_sint32 i = 0; i < nchar; i++)
		count[bitlen[i]]++;
	// Each length l takes 2^(16-l) of the 2^16 code space, so the set is complete exactly when the
	// sum reaches 2^16: lengths {1, 2, 2} give 32768 + 16384 + 16384.
	start[1] = 0;
	for (qb_sint32 l = 1; l <= MAX_CODE_LENGTH; l++)
		start[l + 1] = start[l] + count[l] * (1u << (MAX_CODE_LENGTH - l));
	if (start[MAX_CODE_LENGTH + 1] != COMPLETE_CODE)
		return;

	// From here short codes count in table slots: with 8 table bits and lengths {1, 2, 2}, starts
	// 0 and 128 with weights 128 and 64 fill slots 0–127, 128–191 and 192–255.
	const qb_sint32 m = MAX_CODE_LENGTH - tablebits;
	for (qb_sint32 l = 1; l <= MAX_CODE_LENGTH; l++)
	{
		if (l <= tablebits)
			start[l] >>= m;
		weight[l] = 1u << (MAX_CODE_LENGTH - l - (l <= tablebits ? m : 0));
	}
	// Slots from the first long code on hold tree roots, and zero marks a root not yet made.
	const qb_uint32 treeStart = start[tablebits + 1] >> m;
	if (treeStart != 0)
		std::fill(table + treeStart, table + (1 << tablebits), 0);

	qb_sint32 avail = nchar;
	for (qb_sint32 symbol = 0; symbol < nchar; symbol++)
	{
		const qb_sint32 length = bitlen[symbol];
		if (length == 0)
			continue;
		// A long code's slot is the top `tablebits` bits of its 16-bit start; shifting left by
		// `tablebits` brings its remaining bits up to bit 15.
		if (length <= tablebits)
			std::fill(table + start[length], table + start[length] + weight[length], (qb_uword)symbol);
		else if (!addTreeCode(&table[start[length] >> m], start[length] << tablebits, length - tablebits,
					 (qb_uword)symbol, avail))
			return fail();
		start[length] += weight[length];
	}
}

// Follows a code past its table entry through `extraBits` tree links
// (1 = right), making nodes where there are none, and stores the symbol.
bool LhaStaticHuffman::addTreeCode(qb_uword* slot, qb_uint32 code, qb_sint32 extraBits, qb_uword symbol, qb_sint32& avail)
{
	for (; extraBits > 0; extraBits--)
	{
		if (*slot == 0)
		{
			if (avail >= TREE_NODES)
				return false;
			left[avail] = right[avail] = 0;
			*slot = (qb_uword)avail++;
		}
		slot = (code & 0x8000) ? &right[*slot] : &left[*slot];
		code <<= 1;
	}
	*slot = symbol;
	return true;
}

// One symbol through a lookup table and, for longer codes, the tree on the
// bits after the table's; consumes the symbol's code length.
qb_uword LhaStaticHuffman::decodeSymbol(const qb_uword* table, qb_sint32 tablebits, const qb_ubyte* lengths, qb_sint32 n)
{
	// The top `tablebits` bits of the 16-bit buffer index the table; `mask` then picks the first
	// bit after them.
	qb_uword symbol = table[input.bitbuf() >> (16 - tablebits)];
	qb_uword mask = (qb_uword)(1 << (15 - tablebits));
	for (qb_sint32 steps = 0; symbol >= n; steps++)
	{
		if (steps == MAX_CODE_LENGTH - tablebits)
		{
			fail();
			return 0;
		}
		symbol = (input.bitbuf() & mask) ? right[symbol] : left[symbol];
		mask >>= 1;
	}
	// Bits are consumed only once the symbol's length is known; a single-symbol table has length 0
	// and consumes none.
	input.fillbuf(lengths[symbol]);
	return symbol;
}

bool LhaStaticHuffman::setSingleSymbol(qb_uword value, qb_sint32 alphabet, qb_ubyte* lengths, qb_sint32 lengthCount,
	qb_uword* table, qb_sint32 tablebits)
{
	if (value >= alphabet)
	{
		fail();
		return false;
	}
	std::fill(lengths, lengths + lengthCount, 0);
	std::fill(table, table + (1 << tablebits), value);
	return true;
}

void LhaStaticHuffman::read_pt_len(qb_sint32 nn, qb_sint32 nbit, qb_sint32 special)
{
	const qb_sint32 n = input.getbits(nbit);
	if (n == 0)
	{
		setSingleSymbol(input.getbits(nbit), nn, pt_len, nn, pt_table, PT_TABLE_BITS);
		return;
	}
	if (n > nn)
		return fail();
	qb_sint32 i = 0;
	while (i < n)
	{
		// Lengths 0–6 take 3 bits; 7 adds one for each 1 bit that follows, ended by a 0, so 111 11
		// 0 gives 9 and consumes 6 bits, which is c - 3.
		qb_sint32 c = input.bitbuf() >> 13;
		if (c == 7)
		{
			for (qb_uword mask = 1 << 12; mask & input.bitbuf(); mask >>= 1)
				c++;
		}
		if (c > MAX_CODE_LENGTH)
			return fail();
		input.fillbuf(c < 7 ? 3 : c - 3);
		pt_len[i++] = (qb_ubyte)c;
		// After the `special`-th length, 2 bits give 0–3 zero lengths; -1 never matches.
		if (i == special)
		{
			for (qb_sint32 zeros = input.getbits(2); zeros > 0; zeros--)
				pt_len[i++] = 0;
		}
	}
	std::fill(pt_len + i, pt_len + std::max(i, nn), 0);
	make_table(nn, pt_len, PT_TABLE_BITS, pt_table);
}

void LhaStaticHuffman::read_c_len()
{
	const qb_sint32 n = input.getbits(CBIT);
	if (n == 0)
	{
		setSingleSymbol(input.getbits(CBIT), NC, c_len, NC, c_table, C_TABLE_BITS);
		return;
	}
	if (n > NC)
		return fail();
	qb_sint32 i = 0;
	while (i < n)
	{
		// Symbol 0 is one zero, 1 is 3–18 zeros from 4 bits, 2 is 20–531 zeros from 9 bits, and 3
		// to 18 are lengths 1 to 16.
		const qb_sint32 c = decodeSymbol(pt_table, PT_TABLE_BITS, pt_len, NT);
		if (damaged)
			return;
		if (c > 2)
		{
			c_len[i++] = (qb_ubyte)(c - 2);
			continue;
		}
		const qb_sint32 zeros = c == 0 ? 1 : c == 1 ? input.getbits(4) + 3 : input.getbits(CBIT) + 20;
		if (i + zeros > NC)
			return fail();
		std::fill(c_len + i, c_len + i + zeros, 0);
		i += zeros;
	}
	std::fill(c_len + i, c_len + NC, 0);
	make_table(NC, c_len, C_TABLE_BITS, c_table);
}

qb_uword LhaStaticHuffman::decode_c_st1()
{
	if (blocksize == 0)
	{
		// This order matters: c lengths are decoded through pt_table, which the position lengths
		// then replace.
		blocksize = input.getbits(16);
		read_pt_len(NT, TBIT, 3);
		if (!damaged)
			read_c_len();
		if (!damaged)
			read_pt_len(NP, PBIT, -1);
		if (damaged)
			return 0;
	}
	blocksize--;
	return decodeSymbol(c_table, C_TABLE_BITS, c_len, NC);
}

qb_uword LhaStaticHuffman::decode_p_st1()
{
	// Code j gives j - 1 extra bits: j = 5 with bits 0011 gives 16 + 3 = 19.
	const qb_uword j = decodeSymbol(pt_table, PT_TABLE_BITS, pt_len, NP);
	if (j == 0)
		return 0;
	return (qb_uword)((1u << (j - 1)) + input.getbits(j - 1));
}

void LhaStaticHuffman::ready_made(qb_sint32 tableIndex)
{
	// A list {3, 1, 4, 0} gives symbol 0 length 3, symbols 1 to 3 length 4, and all later ones
	// length 5.
	const qb_ubyte* next = READY_MADE[tableIndex];
	qb_ubyte length = *next++;
	for (qb_sint32 i = 0; i < np; i++)
	{
		for (; *next == i; next++)
			length++;
		pt_len[i] = length;
	}
}

void LhaStaticHuffman::read_tree_c()
{
	for (qb_sint32 i = 0; i < N1;)
	{
		c_len[i] = (qb_ubyte)(input.getbits(1) ? input.getbits(4) + 1 : 0);
		// Three first lengths of 1 would overfill the code space, so they select the single-symbol
		// form with a 9-bit value.
		if (++i == 3 && c_len[0] == 1 && c_len[1] == 1 && c_len[2] == 1)
		{
			setSingleSymbol(input.getbits(CBIT), N1, c_len, N1, c_table, C_TABLE_BITS);
			return;
		}
	}
	make_table(N1, c_len, C_TABLE_BITS, c_table);
}

void LhaStaticHuffman::read_tree_p()
{
	for (qb_sint32 i = 0; i < NP0;)
	{
		pt_len[i] = (qb_ubyte)input.getbits(4);
		if (++i == 3 && pt_len[0] == 1 && pt_len[1] == 1 && pt_len[2] == 1)
		{
			setSingleSymbol(input.getbits(7), NP0, pt_len, NP0, pt_table, PT_TABLE_BITS);
			return;
		}
	}
}

qb_uword LhaStaticHuffman::decode_c_st0()
{
	if (blocksize == 0)
	{
		blocksize = input.getbits(16);
		read_tree_c();
		if (input.getbits(1))
			read_tree_p();
		else
			ready_made(1);
		if (damaged)
			return 0;
		// After the single-symbol form pt_len is all zeros, an incomplete set, so make_table
		// leaves the filled table as it is.
		make_table(NP0, pt_len, PT_TABLE_BITS, pt_table);
	}
	blocksize--;
	qb_uword j = decodeSymbol(c_table, C_TABLE_BITS, c_len, N1);
	// Symbol 285 takes 8 more bits, standing for 285 to 540.
	if (j == N1 - 1)
		j = (qb_uword)(j + input.getbits(8));
	return j;
}

qb_uword LhaStaticHuffman::decode_p_st0()
{
	const qb_uword j = decodeSymbol(pt_table, PT_TABLE_BITS, pt_len, np);
	// Symbol 3 with low bits 5 gives 3 * 64 + 5 = 197.
	return (qb_uword)((j << 6) + input.getbits(6));
}
