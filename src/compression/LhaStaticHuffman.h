// The static Huffman codes of LHA: code lengths sent per block (-lh4-,
// -lh5-), the older per-block layout of -lh3- with its ready-made position
// codes, and the ready-made position code of -lh1-. Code tables are 12-bit
// (characters) and 8-bit (positions and code lengths) lookups with tree links
// for longer codes.
//
// Damaged counts, lengths or single-symbol values fail the member (the
// decoder stops there); a set of lengths that is not a complete code leaves
// the previous table in place, so the output is wrong but bounded.
#ifndef QUIBBCOMPRESSION_LHASTATICHUFFMAN_H
#define QUIBBCOMPRESSION_LHASTATICHUFFMAN_H

#include "compression/LhaBitInput.h"

class LhaStaticHuffman
{
public:
	static constexpr qb_sint32 NC = 510;
	static constexpr qb_sint32 NT = 19;
	static constexpr qb_sint32 NP = 14;
	static constexpr qb_sint32 N1 = 286;
	static constexpr qb_sint32 NP0 = 128;
	static constexpr qb_sint32 NP0_FIX = 64;

	explicit LhaStaticHuffman(LhaBitInput& input) : input(input) {}

	// -lh4-, -lh5-: block Huffman.
	void decode_start_st1();
	qb_uword decode_c_st1();
	qb_uword decode_p_st1();

	// -lh3-: per-block trees, 128 position codes.
	void decode_start_st0();
	qb_uword decode_c_st0();
	// -lh3- and -lh1-: a position of `np` codes and 6 low bits.
	qb_uword decode_p_st0();

	// -lh1-: the 64 ready-made position codes (the bit input already
	// started).
	void start_fix_positions();

	bool failed() const { return damaged; }
	void clearFailure() { damaged = false; }

private:
	static constexpr qb_sint32 C_TABLE_BITS = 12;
	static constexpr qb_sint32 PT_TABLE_BITS = 8;
	static constexpr qb_sint32 PT_LEN_SIZE = NP0;
	static constexpr qb_sint32 TREE_NODES = 2 * NC - 1;
	static constexpr qb_sint32 MAX_CODE_LENGTH = 16;

	LhaBitInput& input;
	qb_ubyte c_len[NC] = {};
	qb_uword c_table[1 << C_TABLE_BITS] = {};
	qb_ubyte pt_len[PT_LEN_SIZE] = {};
	qb_uword pt_table[1 << PT_TABLE_BITS] = {};
	qb_uword left[TREE_NODES] = {};
	qb_uword right[TREE_NODES] = {};
	qb_uword blocksize = 0;
	qb_sint32 np = NP0;
	bool damaged = false;

	void reset(qb_sint32 positionCodes);
	void make_table(qb_sint32 nchar, const qb_ubyte* bitlen, qb_sint32 tablebits, qb_uword* table);
	bool addTreeCode(qb_uword* slot, qb_uint32 code, qb_sint32 extraBits, qb_uword symbol, qb_sint32& avail);
	qb_uword decodeSymbol(const qb_uword* table, qb_sint32 tablebits, const qb_ubyte* lengths, qb_sint32 n);
	void read_pt_len(qb_sint32 nn, qb_sint32 nbit, qb_sint32 special);
	void read_c_len();
	void read_tree_c();
	void read_tree_p();
	void ready_made(qb_sint32 tableIndex);
	// The n = 0 form: every symbol is `value`, no bits per symbol.
	bool setSingleSymbol(qb_uword value, qb_sint32 alphabet, qb_ubyte* lengths, qb_sint32 lengthCount, qb_uword* table,
		qb_sint32 tablebits);
	void fail() { damaged = true; }
};

#endif
