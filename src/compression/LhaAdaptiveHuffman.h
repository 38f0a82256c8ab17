// The adaptive Huffman codes of -lh1- and -lh2-: a character tree that
// starts with every symbol once and follows the symbol counts, and for
// -lh2- a position tree that gains a leaf for every 64 bytes produced until
// the dictionary is covered. Both trees share one set of arrays: the
// character tree is rooted at 0, the position tree at ROOT_P.
//
// A node's `child` is a leaf (~symbol) or the higher of two sibling nodes;
// nodes of equal frequency form a block whose lowest index, its leader, is
// `edge` of the block; block numbers come from and return to `stock`.
#ifndef QUIBBCOMPRESSION_LHAADAPTIVEHUFFMAN_H
#define QUIBBCOMPRESSION_LHAADAPTIVEHUFFMAN_H

#include "compression/LhaBitInput.h"

class LhaAdaptiveHuffman
{
public:
	static constexpr qb_sint32 N_CHAR = 314;
	static constexpr qb_sint32 TREESIZE_C = 2 * N_CHAR;
	static constexpr qb_sint32 TREESIZE_P = 256;
	static constexpr qb_sint32 TREESIZE = TREESIZE_C + TREESIZE_P;
	static constexpr qb_sint32 ROOT_C = 0;
	static constexpr qb_sint32 ROOT_P = TREESIZE_C;

	explicit LhaAdaptiveHuffman(LhaBitInput& input) : input(input) {}

	// -lh2-: both trees, for a dictionary of 2^`dicbit` bytes.
	void decode_start_dyn(qb_sint32 dicbit);
	// The character tree of `nMax` symbols for matches up to `maxMatch`.
	void start_c_dyn(qb_sint32 nMax, qb_sint32 maxMatch);

	qb_uword decode_c_dyn();
	// `produced`: the bytes the member has produced so far.
	qb_uword decode_p_dyn(qb_uint64 produced);

	// Set when the trees would leave their arrays; the member is then failed.
	bool failed() const { return damaged; }
	void clearFailure() { damaged = false; }

private:
	LhaBitInput& input;
	qb_sint32 child[TREESIZE] = {};
	qb_sint32 parent[TREESIZE] = {};
	qb_sint32 block[TREESIZE] = {};
	qb_sint32 edge[TREESIZE] = {};
	qb_sint32 stock[TREESIZE] = {};
	qb_sint32 s_node[TREESIZE] = {};
	qb_uword freq[TREESIZE] = {};
	qb_sint32 avail = 0;
	qb_sint32 n_max = 0;
	qb_sint32 longMatchCode = 0;
	qb_sint32 most_p = 0;
	qb_uint32 total_p = 0;
	qb_uint32 nextcount = 0;
	qb_uint32 nn = 0;
	bool damaged = false;

	void start_p_dyn(qb_sint32 dicbit);
	qb_sint32 takeBlock();
	void returnBlock(qb_sint32 b);
	void climb(qb_sint32 q, qb_sint32 root);
	void moveNode(qb_sint32 from, qb_sint32 to);
	qb_sint32 swap_inc(qb_sint32 p);
	void update_c(qb_sint32 c);
	void update_p(qb_sint32 p);
	void make_new_node(qb_sint32 p);
	void reconst(qb_sint32 start, qb_sint32 end);
	// Walks from the root's child to a leaf, one bit per level (1 takes the
	// lower sibling), and returns the leaf's ~symbol.
	qb_sint32 walk(qb_sint32 root);
};

#endif
