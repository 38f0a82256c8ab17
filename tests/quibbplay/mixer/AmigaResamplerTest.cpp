// The Amiga resamplers: step shapes, step responses and the per-voice
// histories.
#include "support/MixerTestSupport.h"
#include "quibbplay/mixer/AmigaStepTables.h"
#include "quibbplay/mixer/ResamplerFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>

TEST(AmigaStepTables, TellingEntriesAndSums)
{
	const int ages[] = {0, 64, 128, 256, 384, 512, 768, 1024, 1536, 2047};
	const qb_sint32 entries[4][10] = {
		{131072, 131011, 129107, 78098, 19014, 6094, 821, 115, -8, 0},
		{131072, 131069, 131045, 128569, 109126, 75259, 19878, 186, -770, 0},
		{131072, 130936, 126633, 28023, -2897, -7929, 1615, -452, -44, 0},
		{131072, 131070, 131021, 125769, 92058, 51839, 5968, -3098, -392, 0},
	};
	const qb_sint64 sums[AmigaStepTables::TABLE_COUNT] = {38809940, 73354027, 27514602, 62049329, 25202489};
	for (int m = 0; m < AmigaStepTables::TABLE_COUNT; m++)
	{
		const qb_sint32* table = AmigaStepTables::table(m);
		for (int i = 0; i < 10 && m < 4; i++)
			EXPECT_EQ(table[ages[i]], entries[m][i]) << m << " age " << ages[i];
		EXPECT_EQ(std::accumulate(table, table + AmigaStepTables::TABLE_LENGTH, (qb_sint64)0), sums[m]) << m;
	}
}
