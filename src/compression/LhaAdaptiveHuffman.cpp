#include "compression/LhaAdaptiveHuffman.h"

#include <algorithm>

namespace
{
	constexpr qb_uword RECONSTRUCT_FREQUENCY = 0x8000;
	constexpr qb_uword ROOT_P_SENTINEL = 0xFFFF;
	constexpr qb_uint32 NODE_BYTES = 64;
	constexpr qb_uint32 NO_MORE_NODES = 0xFFFFFFFF;
	constexpr qb_sint32 LH2_N_MAX = 286;
	constexpr qb_sint32 LH2_MAX_MATCH = 256;
}

qb_sint32 LhaAdaptiveHuffman::takeBlock()
{
	if (avail >= TREESIZE)
	{
		damaged = true;
		return 0;
	}
	return stock[avail++];
}

void LhaAdaptiveHuffman::returnBlock(qb_sint32 b)
{
	if (avail <= 0)
	{
		damaged = true;
		return;
	}
	stock[--avail] = b;
}

void LhaAdaptiveHuffman::decode_start_dyn(qb_sint32 dicbit)
{
	input.start();
	start_c_dyn(LH2_N_MAX, LH2_MAX_MATCH);
	start_p_dyn(dicbit);
}

void LhaAdaptiveHuffman::start_c_dyn(qb_sint32 nMax, qb_sint32 maxMatch)
{
	n_max = nMax;
	longMatchCode = n_max >= 256 + maxMatch - 2 ? 512 : n_max - 1;
	for (qb_sint32 i = 0; i < TREESIZE_C; i++)
		stock[i] = i;
	// The position tree's nodes too: a block number left from an earlier
	// member would join the last node to a block it is not in.
	std::fill(block, block + TREESIZE, 0);
	qb_sint32 j = 2 * n_max - 2;
	for (qb_sint32 i = 0; i < n_max; i++, j--)
	{
		freq[j] = 1;
		child[j] = ~i;
		s_node[i] = j;
		block[j] = 1;
	}
	avail = 2;
	edge[1] = n_max - 1;
	for (qb_sint32 i = 2 * n_max - 2; j >= 0; i -= 2, j--)
	{
		freq[j] = (qb_uword)(freq[i] + freq[i - 1]);
		child[j] = i;
		parent[i] = parent[i - 1] = j;
		block[j] = freq[j] == freq[j + 1] ? block[j + 1] : takeBlock();
		edge[block[j]] = j;
	}
}

void LhaAdaptiveHuffman::start_p_dyn(qb_sint32 dicbit)
{
	freq[ROOT_P] = 1;
	child[ROOT_P] = ~N_CHAR;
	s_node[N_CHAR] = ROOT_P;
	block[ROOT_P] = takeBlock();
	edge[block[ROOT_P]] = ROOT_P;
	most_p = ROOT_P;
	total_p = 0;
	nn = 1u << dicbit;
	nextcount = NODE_BYTES;
}

// Counts one more occurrence of node p: it first trades places with the
// leader of its block, so the order of frequencies holds. Returns the
// parent, whose count grows next.
qb_sint32 LhaAdaptiveHuffman::swap_inc(qb_sint32 p)
{
	const qb_sint32 b = block[p];
	const qb_sint32 q = edge[b];
	if (q != p)
	{
		const qb_sint32 r = child[p];
		const qb_sint32 s = child[q];
		child[p] = s;
		child[q] = r;
		if (r >= 0)
			parent[r] = parent[r - 1] = q;
		else
			s_node[~r] = q;
		if (s >= 0)
			parent[s] = parent[s - 1] = p;
		else
			s_node[~s] = p;
		p = q;
	}
	else if (b != block[p + 1])
	{
		// Alone in its block: the block ends, or joins the one before.
		if (++freq[p] == freq[p - 1])
		{
			returnBlock(b);
			block[p] = block[p - 1];
		}
		return parent[p];
	}
	edge[b]++;
	if (++freq[p] == freq[p - 1])
		block[p] = block[p - 1];
	else
	{
		block[p] = takeBlock();
		edge[block[p]] = p;
	}
	return parent[p];
}

// Counts node q and its ancestors up to `root`.
void LhaAdaptiveHuffman::climb(qb_sint32 q, qb_sint32 root)
{
	for (qb_sint32 steps = 0; q != root && !damaged; steps++)
	{
		if (steps == TREESIZE)
			damaged = true;
		else
			q = swap_inc(q);
	}
}

void LhaAdaptiveHuffman::update_c(qb_sint32 c)
{
	if (freq[ROOT_C] == RECONSTRUCT_FREQUENCY)
		reconst(ROOT_C, 2 * n_max - 1);
	freq[ROOT_C]++;
	climb(s_node[c], ROOT_C);
}

void LhaAdaptiveHuffman::update_p(qb_sint32 p)
{
	if (total_p == RECONSTRUCT_FREQUENCY)
	{
		reconst(ROOT_P, most_p + 1);
		total_p = freq[ROOT_P];
		freq[ROOT_P] = ROOT_P_SENTINEL;
	}
	const qb_sint32 leaf = s_node[p + N_CHAR];
	// While the root is the only leaf, its count is that leaf's, and the
	// first split hands it on; archivers count these uses.
	if (leaf == ROOT_P)
		freq[ROOT_P]++;
	climb(leaf, ROOT_P);
	total_p++;
}

// Splits the last leaf of the position tree into itself and a new leaf of
// count 0 for position code p.
void LhaAdaptiveHuffman::make_new_node(qb_sint32 p)
{
	const qb_sint32 r = most_p + 1;
	const qb_sint32 q = r + 1;
	if (child[most_p] >= 0)
	{
		damaged = true;
		return;
	}
	child[r] = child[most_p];
	s_node[~child[r]] = r;
	child[q] = ~(p + N_CHAR);
	child[most_p] = q;
	freq[r] = freq[most_p];
	freq[q] = 0;
	block[r] = block[most_p];
	if (most_p == ROOT_P)
	{
		freq[ROOT_P] = ROOT_P_SENTINEL;
		edge[block[ROOT_P]]++;
	}
	parent[r] = parent[q] = most_p;
	block[q] = takeBlock();
	edge[block[q]] = q;
	s_node[p + N_CHAR] = q;
	most_p = q;
	update_p(p);
}

// Halves the counts of the nodes start..end - 1 and rebuilds that tree from
// its leaves, keeping the order of frequencies.
void LhaAdaptiveHuffman::reconst(qb_sint32 start, qb_sint32 end)
{
	qb_sint32 j = start;
	for (qb_sint32 i = start; i < end; i++)
	{
		if (child[i] < 0)
		{
			freq[j] = (qb_uword)((freq[i] + 1) / 2);
			child[j] = child[i];
			j++;
		}
		if (edge[block[i]] == i)
			returnBlock(block[i]);
	}
	j--;
	qb_sint32 i = end - 1;
	for (qb_sint32 l = end - 2; i >= start; l -= 2)
	{
		for (; i >= l; i--, j--)
			moveNode(j, i);
		const qb_uword f = (qb_uword)(freq[l] + freq[l + 1]);
		qb_sint32 k = start;
		while (k <= j && f < freq[k])
			k++;
		for (; j >= k; i--, j--)
			moveNode(j, i);
		freq[i] = f;
		child[i] = l + 1;
		i--;
	}
	qb_uword f = 0;
	qb_sint32 b = 0;
	for (i = start; i < end; i++)
	{
		if (child[i] < 0)
			s_node[~child[i]] = i;
		else
			parent[child[i]] = parent[child[i] - 1] = i;
		if (freq[i] != f)
		{
			b = takeBlock();
			edge[b] = i;
			f = freq[i];
		}
		block[i] = b;
	}
}

void LhaAdaptiveHuffman::moveNode(qb_sint32 from, qb_sint32 to)
{
	freq[to] = freq[from];
	child[to] = child[from];
}

qb_sint32 LhaAdaptiveHuffman::walk(qb_sint32 root)
{
	qb_sint32 node = child[root];
	qb_uword bits = input.bitbuf();
	qb_sint32 used = 0;
	for (qb_sint32 steps = 0; node > 0; steps++)
	{
		if (steps == TREESIZE || node >= TREESIZE)
		{
			damaged = true;
			return ~0;
		}
		node = child[node - (bits >> 15)];
		bits = (qb_uword)(bits << 1);
		if (++used == 16)
		{
			input.fillbuf(16);
			bits = input.bitbuf();
			used = 0;
		}
	}
	input.fillbuf(used);
	return node;
}

qb_uword LhaAdaptiveHuffman::decode_c_dyn()
{
	qb_sint32 c = ~walk(ROOT_C);
	if (damaged)
		return 0;
	update_c(c);
	if (c == longMatchCode)
		c += input.getbits(8);
	return (qb_uword)c;
}

qb_uword LhaAdaptiveHuffman::decode_p_dyn(qb_uint64 produced)
{
	while (produced > nextcount && !damaged)
	{
		make_new_node((qb_sint32)(nextcount / NODE_BYTES));
		nextcount += NODE_BYTES;
		if (nextcount >= nn)
			nextcount = NO_MORE_NODES;
	}
	const qb_sint32 c = ~walk(ROOT_P) - N_CHAR;
	if (damaged)
		return 0;
	update_p(c);
	return (qb_uword)((c << 6) + input.getbits(6));
}
