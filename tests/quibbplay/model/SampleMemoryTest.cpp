/*
 * Exercises the sample memory of a song: how each block is laid out, the pool that hands blocks
 * out, and the preparation that unrolls loops for the mixer. OneSample builds a module holding one
 * sample. Its raw() reads the prepared bytes directly, including the lead-in before index 0 and
 * the area behind the loop end, while getSampleValue shows the values as stored. Most tests call
 * postProcessSamples and then compare both views. Between calls they change values, loop settings
 * or sample width to see when the prepared copy is rebuilt or restored.
 */
#include "quibbplay/model/SampleBlock.h"
#include "support/formats/SampleTesting.h"
#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
	// A song holding one sample with the given values and loop.
	struct OneSample
	{
		XModule module;
		// Refers into module, which is declared first and so is constructed before this reference
		// is bound.
		TXMSample& sample;

		OneSample(const std::vector<qb_sint32>& values, bool wide, qb_ubyte loopKind, qb_uint32 loopStart, qb_uint32 loopLength)
			: sample(module.samples[0])
		{
			module.header.sampleCount = 1;
			sample.loopStart = loopStart;
			sample.loopLength = loopLength;
			sample.type = loopKind;
			fillSample(module, 0, values, wide);
		}

		// Raw prepared data as the mixer sees it, from index `from` on.
		std::vector<qb_sint32> raw(qb_sint32 from, qb_sint32 count) const
		{
			std::vector<qb_sint32> out;
			for (qb_sint32 i = from; i < from + count; i++)
			{
				if (sample.is16Bit())
				{
					qb_sword v;
					// A 16-bit value takes two bytes, so index -4 reads from 8 bytes before data;
					// memcpy avoids an unaligned 16-bit load.
					std::memcpy(&v, sample.data + i * 2, 2);
					out.push_back(v);
				}
				else
					out.push_back((qb_sbyte)sample.data[i]);
			}
			return out;
		}
	};
}

TEST(SampleMemory, BlockLayoutHasZeroedHeaderAndSpareBytes)
{
	XModule module;
	qb_ubyte* p = module.allocSampleMem(10);
	ASSERT_NE(p, nullptr);
	EXPECT_EQ(SampleBlock::length(p), 10u);
	// A 10-byte block is expected to have 24 zeroed bytes before the data and 16 zeroed spare
	// bytes after it, bytes 10 to 25.
	for (int i = -24; i < 0; i++)
		EXPECT_EQ(p[i], 0) << i;
	for (int i = 10; i < 26; i++)
		EXPECT_EQ(p[i], 0) << i;
	EXPECT_EQ(module.getSamplePoolCount(), 1u);
}

TEST(SampleMemory, PreparationUnrollsEachLoopKind)
{
	const Values ramp = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
	const struct
	{
		const char* name;
		qb_ubyte loop;
		qb_uint32 start, length;
		Values leadIn;  // values -4..-1
		Values behind;  // values E..E+3, E = loop end (or the sample length)
	} cases[] = {
		{"no loop", 0, 0, 0, {4, 3, 2, 1}, {10, 9, 8, 7}},
		{"forward", 1, 2, 5, {4, 5, 6, 7}, {3, 4, 5, 6}},
		{"forward to the end", 1, 4, 6, {7, 8, 9, 10}, {5, 6, 7, 8}},
		{"forward, length 1", 1, 3, 1, {1, 2, 3, 4}, {4, 4, 4, 4}},
		{"forward, length 3", 1, 3, 3, {3, 4, 5, 6}, {4, 5, 6, 4}},
		{"ping-pong", 2, 2, 5, {4, 3, 2, 1}, {7, 6, 5, 4}},
		{"ping-pong, length 1", 2, 3, 1, {4, 3, 2, 1}, {4, 3, 2, 1}},
	};
	for (bool wide : {false, true})
	{
		for (const auto& c : cases)
		{
			SCOPED_TRACE(std::string(c.name) + (wide ? " 16-bit" : " 8-bit"));
			OneSample s(ramp, wide, c.loop, c.start, c.length);
			s.sample.postProcessSamples();
			// In "forward" (start 2, length 5) the loop holds indices 2 to 6, so E = 7. The
			// lead-in repeats the four values just before E (4, 5, 6, 7) and the area behind E
			// starts again at the loop start (3, 4, 5, 6). A loop shorter than four values
			// repeats, so length 3 gives 4, 5, 6, 4.
			EXPECT_EQ(s.raw(-4, 4), c.leadIn);
			qb_sint32 end = c.loop ? (qb_sint32)(c.start + c.length) : 10;
			// Ping-pong instead runs backward from the last loop value, giving 7, 6, 5, 4 for
			// start 2, length 5; with no loop, the sample's last values are mirrored from index
			// 10.
			EXPECT_EQ(s.raw(end, 4), c.behind);
			// Only the prepared bytes change: in "forward", raw(7) reads 3 while getSampleValue(7)
			// still returns 8.
			for (qb_uint32 i = 0; i < 10; i++)
				EXPECT_EQ(s.sample.getSampleValue(i), ramp[i]) << "the accessor shows the stored values, index " << i;
		}
	}
}

TEST(SampleMemory, ShortSampleWithoutLoopMirrorsAndZeroPads)
{
	for (bool wide : {false, true})
	{
		OneSample s({1, 2, 3, 4, 5}, wide, 0, 0, 0);
		s.sample.postProcessSamples();
		// Five values leave room for only four mirrored ones (5, 4, 3, 2); indices 9 and 10 read
		// the block's zeroed spare bytes.
		EXPECT_EQ(s.raw(5, 6), (Values{5, 4, 3, 2, 0, 0}));
		EXPECT_EQ(s.raw(-4, 4), (Values{4, 3, 2, 1}));
	}
}

TEST(SampleMemory, LoopKindThreeIsNotUnrolled)
{
	OneSample s({1, 2, 3, 4, 5, 6, 7, 8}, false, 3, 2, 4);
	s.sample.postProcessSamples();
	// With loop type 3, values 7 and 8 behind the loop end stay as they were and the block stays
	// STATE_RAW.
	EXPECT_EQ(s.raw(6, 2), (Values{7, 8}));
	EXPECT_EQ(SampleBlock::state(s.sample.data), SampleBlock::STATE_RAW);
}

TEST(SampleMemory, LoopIsClampedIntoTheSample)
{
	const struct
	{
		qb_uint32 start, length, expectedStart, expectedLength;
		bool loopKept;
	} cases[] = {
		{900, 200, 900, 100, true},
		{1200, 10, 1000, 0, false},
		{0x80000000u, 0x80000000u, 1000, 0, false},
		{10, 0xFFFFFFF8u, 10, 990, true},
		{0, 1000, 0, 1000, true},
	};
	// The sample has 1000 values. 900 + 200 ends past it, so the length is cut to 100. A start at
	// or past 1000 moves to 1000 with length 0, and the loop is dropped. 10 + 0xFFFFFFF8 wraps to
	// 2 in 32 bits, yet the length becomes 990 = 1000 - 10.
	for (const auto& c : cases)
	{
		OneSample s(Values(1000, 0), false, 1, c.start, c.length);
		s.sample.postProcessSamples();
		EXPECT_EQ(s.sample.loopStart, c.expectedStart) << c.start << "+" << c.length;
		EXPECT_EQ(s.sample.loopLength, c.expectedLength) << c.start << "+" << c.length;
		EXPECT_EQ(s.sample.hasLoop(), c.loopKept) << c.start << "+" << c.length;
	}
}

TEST(SampleMemory, WritesAtTheLoopEndGoToTheSavedValues)
{
	OneSample s({10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120}, false, 1, 2, 6);
	s.sample.postProcessSamples();
	// Loop 2 + 6 ends at E = 8; preparation copies the loop start's 30 to index 8, while the
	// stored 90 stays readable through the accessor.
	const qb_uint32 end = 8;
	EXPECT_EQ(s.raw(end, 1)[0], 30) << "the mixer sees the loop start behind the loop end";
	EXPECT_EQ(s.sample.getSampleValue(end), 90) << "the user sees the stored value";

	// Writing index 9 inside the unrolled area updates only what the accessor returns and marks
	// the block stale. The mixer keeps reading 40 (index 3's value), even after the next
	// preparation.
	s.sample.setSampleValue(end + 1, -5);
	EXPECT_EQ(SampleBlock::state(s.sample.data), SampleBlock::STATE_STALE);
	EXPECT_EQ(s.sample.getSampleValue(end + 1), -5);
	EXPECT_EQ(s.raw(end + 1, 1)[0], 40) << "the unrolled copy is untouched until the next preparation";

	s.sample.postProcessSamples();
	EXPECT_EQ(SampleBlock::state(s.sample.data), SampleBlock::STATE_PREPARED);
	EXPECT_EQ(s.sample.getSampleValue(end + 1), -5);
	EXPECT_EQ(s.raw(end + 1, 1)[0], 40);

	// Restoring puts the stored values, including the written -5, back behind the loop end.
	s.sample.restoreOriginalState();
	EXPECT_EQ(s.raw(end, 4), (Values{90, -5, 110, 120}));
}

TEST(SampleMemory, ChangedLoopStartIsCopiedAgainOnThePreparation)
{
	OneSample s({10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120}, true, 1, 2, 6);
	s.sample.postProcessSamples();
	// Index 3 is loop start + 1, so once the stale block is prepared again its new value appears
	// at E + 1 = 9.
	s.sample.setSampleValue(3, 333);
	EXPECT_EQ(SampleBlock::state(s.sample.data), SampleBlock::STATE_STALE);
	s.sample.postProcessSamples();
	EXPECT_EQ(s.raw(9, 1)[0], 333) << "value E + 1 mirrors the new loop start + 1";
	EXPECT_EQ(s.sample.getSampleValue(9), 100) << "the value saved from E + 1 stays readable";
}

TEST(SampleMemory, ChangedLoopIsRestoredBeforeItIsPreparedAgain)
{
	OneSample s({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, false, 1, 0, 4);
	s.sample.postProcessSamples();
	// The old loop 0 + 4 unrolled 1, 2, 3, 4 into indices 4 to 7. Growing the loop to 8 must first
	// put 5 to 8 back, or the unrolled copies would become part of the new loop.
	s.sample.loopLength = 8;
	s.sample.postProcessSamples();
	EXPECT_EQ(s.raw(4, 4), (Values{5, 6, 7, 8})) << "the old unrolled area was restored";
	EXPECT_EQ(s.raw(8, 4), (Values{1, 2, 3, 4}));
	// Switching to ping-pong rewrites the same area as 8, 7, 6, 5, running back from the last loop
	// value.
	s.sample.type = TXMSample::TYPE_LOOP_PINGPONG;
	s.sample.postProcessSamples();
	EXPECT_EQ(s.raw(8, 4), (Values{8, 7, 6, 5}));
	for (qb_uint32 i = 0; i < 12; i++)
		EXPECT_EQ(s.sample.getSampleValue(i), (qb_sint32)i + 1);
}

TEST(SampleMemory, SmoothLoopingBlendsTheSeam)
{
	Values values(2048, 0);
	for (size_t i = 0; i < values.size(); i++)
		values[i] = (i >= 1000 && i < 2000) ? -100 : 100;
	// The loop covers 1000 to 1999, all -100, with 100 on both sides.
	OneSample s(values, false, 1, 1000, 1000);
	s.sample.smoothLooping();
	// x = (value 1000 + value 2000) / 2 = (-100 + 100) / 2 = 0
	EXPECT_EQ(s.sample.getSampleValue(992), 100);
	// Index 996 lies halfway between the untouched 100 at 992 and x at 1000, and 1004 lies halfway
	// from x towards -100.
	EXPECT_EQ(s.sample.getSampleValue(996), 50);
	EXPECT_EQ(s.sample.getSampleValue(1000), 0);
	EXPECT_EQ(s.sample.getSampleValue(1004), -50);
	EXPECT_EQ(s.sample.getSampleValue(1996), -50) << "the end blends from the old value towards x";

	OneSample shortLoop(values, false, 1, 1000, 32);
	shortLoop.sample.smoothLooping();
	EXPECT_EQ(shortLoop.sample.getSampleValue(1000), -100) << "loops of 32 values or less are left alone";

	// A 669 file made the reader smooth a loop reaching past the sample.
	OneSample beyond(values, false, 1, 1500, 1000);
	beyond.sample.smoothLooping();
	EXPECT_EQ(beyond.sample.getSampleValue(1500), -100) << "a loop past the end is left alone";
}

TEST(SampleMemory, PoolReusesFreedSlotsAndShrinksFromTheTop)
{
	XModule module;
	qb_ubyte* a = module.allocSampleMem(4);
	qb_ubyte* b = module.allocSampleMem(4);
	qb_ubyte* c = module.allocSampleMem(4);
	module.freeSampleMem(b);
	EXPECT_EQ(module.getSamplePoolCount(), 3u) << "freeing a middle block keeps the count";
	// Freeing b left a hole in slot 1, which the next allocation fills.
	qb_ubyte* d = module.allocSampleMem(4);
	EXPECT_EQ(module.getSamplePoolEntry(1), d);
	module.freeSampleMem(c);
	EXPECT_EQ(module.getSamplePoolCount(), 2u) << "freeing the last block lowers the count";
	// After removeSamplePtr the slot reads null, and insertSamplePtr accepts a again into that
	// empty slot 0.
	module.removeSamplePtr(a);
	EXPECT_EQ(module.getSamplePoolEntry(0), nullptr);
	EXPECT_TRUE(module.insertSamplePtr(a));
	EXPECT_EQ(module.getSamplePoolEntry(0), a);
}

TEST(SampleMemory, FullPoolReturnsNull)
{
	XModule module;
	for (qb_uint32 i = 0; i < XModule::MAX_SAMPLE_BLOCKS; i++)
		ASSERT_NE(module.allocSampleMem(0), nullptr);
	// Once all MAX_SAMPLE_BLOCKS slots are used, both allocation and insertion fail; the rejected
	// block is released by the caller.
	EXPECT_EQ(module.allocSampleMem(0), nullptr);
	qb_ubyte* foreign = SampleBlock::allocate(4);
	EXPECT_FALSE(module.insertSamplePtr(foreign));
	SampleBlock::release(foreign);
	EXPECT_EQ(module.getSamplePoolCount(), XModule::MAX_SAMPLE_BLOCKS);
}

TEST(SampleMemory, PostProcessingFreesEmptySamples)
{
	XModule module;
	module.header.sampleCount = 2;
	module.samples[0].data = module.allocSampleMem(0);
	module.samples[1].length = 3;
	module.samples[1].data = module.allocSampleMem(3);
	// Sample 0 has a block but no length set, and the module-wide postProcessSamples drops its
	// pointer; sample 1, with length 3, keeps its block.
	module.postProcessSamples(false);
	EXPECT_EQ(module.samples[0].data, nullptr);
	EXPECT_NE(module.samples[1].data, nullptr);
}

TEST(SampleMemory, WidthChangeRestoresSavedValuesScaled)
{
	OneSample s({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, false, 1, 0, 4);
	s.sample.postProcessSamples();
	// Prepared as 8-bit with loop 0 + 4, the values 5 to 8 behind the loop end were saved. Read
	// back as 16-bit they come out multiplied by 256, so index 4 (bytes 8 and 9) holds 5 * 256 =
	// 1280.
	s.sample.type |= TXMSample::TYPE_16BIT;  // same block seen as 16-bit values
	s.sample.restoreLoopArea();
	qb_sword restored;
	std::memcpy(&restored, s.sample.data + 4 * 2, 2);
	EXPECT_EQ(restored, 5 * 256);

	OneSample wide({1, 2, 3, 4, 0x500, -0x300, 0x700, 0x800, 9, 10, 11, 12}, true, 1, 0, 4);
	wide.sample.postProcessSamples();
	// The reverse case: saved 16-bit 0x500 and -0x300 return as 5 and -3.
	wide.sample.type &= ~TXMSample::TYPE_16BIT;  // same block seen as 8-bit values
	wide.sample.restoreLoopArea();
	EXPECT_EQ(wide.raw(4, 4), (Values{5, -3, 7, 8})) << "16-bit saved values go back as their high bytes";
}
