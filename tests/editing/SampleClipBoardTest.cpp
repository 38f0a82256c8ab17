// The sample clipboard and the whole-sample operations: values, length,
// loop and selection after each, and undo and redo of every step.
#include "SampleToolsFixture.h"

#include <algorithm>
#include <functional>

namespace
{
	// Copies [from, to): slice(r100, 5, 100) holds 95 values.
	Values slice(const Values& values, size_t from, size_t to)
	{
		return Values(values.begin() + (std::ptrdiff_t)from, values.begin() + (std::ptrdiff_t)to);
	}

	Values join(std::initializer_list<Values> parts)
	{
		Values result;
		for (const Values& part : parts)
			result.insert(result.end(), part.begin(), part.end());
		return result;
	}
}

class SampleClipBoardTest : public SampleToolsFixture
{
protected:
	// Copies [from, to) of the current sample 0 into the clipboard.
	void copyRange(qb_sint32 from, qb_sint32 to)
	{
		select(from, to);
		// ASSERT_TRUE here returns only from copyRange, not from the calling test.
		ASSERT_TRUE(editor.copy());
	}
};

// Each case loads values, width and loop, runs one operation, and checks the values, length, loop,
// width and selection. Undo and redo are checked only when the values or the width changed.
TEST_F(SampleClipBoardTest, WholeSampleOperations)
{
	const Values r100 = ramp(100);
	const Values r250 = ramp(250);
	struct Case
	{
		const char* name;
		Values values;
		bool wide;
		qb_ubyte loopKind;
		qb_uint32 loopStart, loopLength;
		std::function<void()> run;
		Values want;
		qb_uint32 wantLoopStart, wantLoopLength;
		qb_sint32 wantSelectionStart, wantSelectionEnd;
		bool wantWide;
	};
	// Worked loop numbers, with a loop at 50 of length 30: 10 values pasted at 60 lengthen the
	// loop to 40, while a paste at 40 moves its start to 60. Cutting [60, 100) leaves a loop
	// length of 10, and minimise keeps the first 50 values, up to the loop's end.
	const Case cases[] = {
		{"paste of [10, 20) at 5", r100, false, 0, 0, 0, [this] { copyRange(10, 20); select(5, 5); editor.paste(); },
			join({slice(r100, 0, 5), slice(r100, 10, 20), slice(r100, 5, 100)}), 0, 0, 5, 15, false},
		{"paste inside the loop", r100, false, 1, 50, 30, [this] { copyRange(10, 20); select(60, 60); editor.paste(); },
			join({slice(r100, 0, 60), slice(r100, 10, 20), slice(r100, 60, 100)}), 50, 40, 60, 70, false},
		{"paste before the loop", r100, false, 1, 50, 30, [this] { copyRange(10, 20); select(40, 40); editor.paste(); },
			join({slice(r100, 0, 40), slice(r100, 10, 20), slice(r100, 40, 100)}), 60, 30, 40, 50, false},
		{"paste at the loop start", r100, false, 1, 50, 30, [this] { copyRange(10, 20); select(50, 50); editor.paste(); },
			join({slice(r100, 0, 50), slice(r100, 10, 20), slice(r100, 50, 100)}), 50, 30, 50, 60, false},
		{"paste over [10, 20)", r100, false, 1, 50, 30, [this] { copyRange(30, 40); select(20, 10); editor.paste(); },
			join({slice(r100, 0, 10), slice(r100, 30, 40), slice(r100, 20, 100)}), 60, 30, 10, 20, false},
		{"16-bit paste of 8-bit values", ramp(20, 256), true, 0, 0, 0, [this]
			{
				// The copy holds the 8-bit values -2 and 3, which are pasted into a 16-bit sample
				// as -512 and 768, that is, times 256.
				load(Values{1, -2, 3, -4}, false);
				copyRange(1, 3);
				load(ramp(20, 256), true);
				select(2, 2);
				editor.paste();
			},
			join({slice(ramp(20, 256), 0, 2), {-512, 768}, slice(ramp(20, 256), 2, 20)}), 0, 0, 2, 4, true},
		{"cut of [10, 20)", r100, false, 1, 50, 30, [this] { select(10, 20); editor.cut(); },
			join({slice(r100, 0, 10), slice(r100, 20, 100)}), 40, 30, -1, -1, false},
		{"cut of [60, 100)", r100, false, 1, 50, 30, [this] { select(100, 60); editor.cut(); },
			slice(r100, 0, 60), 50, 10, -1, -1, false},
		{"crop of [10, 200)", r250, false, 1, 50, 30, [this] { select(200, 10); editor.cropSample(); },
			slice(r250, 10, 200), 50, 30, 0, 190, false},
		{"crop of [100, 200)", r250, false, 1, 150, 30, [this] { select(100, 200); editor.cropSample(); },
			slice(r250, 100, 200), 0, 30, 0, 100, false},
		{"minimise", r100, false, 2, 20, 30, [this] { editor.minimizeSample(); },
			slice(r100, 0, 50), 20, 30, -1, -1, false},
		{"new sample", ramp(4, 100), true, 1, 1, 2, [this] { const FilterParameters parameters = ints({1000, 8}); editor.tool_newSample(&parameters); },
			Values(1000, 0), 0, 1000, -1, -1, false},
		{"clear", r100, false, 1, 50, 30, [this] { editor.clearSample(); }, {}, 0, 0, -1, -1, false},
		{"16 to 8 bits", {-32768, -257, 255, 32767}, true, 1, 1, 2, [this] { editor.convertSampleResolution(true); },
			{-128, -2, 0, 127}, 1, 2, -1, -1, false},
		{"8 to 16 bits", {-128, -1, 1, 127}, false, 1, 1, 2, [this] { editor.convertSampleResolution(true); },
			{-32768, -256, 256, 32512}, 1, 2, -1, -1, true},
		{"16 bits read as 8", {0x0201, -2}, true, 1, 1, 1, [this] { editor.convertSampleResolution(false); },
			{1, 2, -2, -1}, 2, 2, -1, -1, false},
		{"8 bits read as 16", {1, 2, 3, 4, 5}, false, 1, 1, 3, [this] { editor.convertSampleResolution(false); },
			{0x0201, 0x0403}, 0, 1, -1, -1, true},
	};
	// 16 to 8 bits keeps the high byte, so -257 becomes -2 and 255 becomes 0. 8 to 16 multiplies
	// by 256, so 127 becomes 32512. Reading as the other width reinterprets low byte first, so
	// 0x0201 becomes 1, 2. The loop is doubled or halved: 1, 3 becomes 0, 1, and the fifth byte is
	// dropped.
	for (const Case& c : cases)
	{
		load(c.values, c.wide, c.loopKind, c.loopStart, c.loopLength);
		const SampleState before = state();
		c.run();
		EXPECT_EQ(c.want, valuesOf(sample(0))) << c.name;
		EXPECT_EQ(c.want.size(), sample(0).length) << c.name;
		EXPECT_EQ(c.wantLoopStart, sample(0).loopStart) << c.name;
		EXPECT_EQ(c.wantLoopLength, sample(0).loopLength) << c.name;
		EXPECT_EQ(c.wantWide, sample(0).is16Bit()) << c.name;
		EXPECT_EQ(c.wantSelectionStart, editor.selectionStart) << c.name;
		EXPECT_EQ(c.wantSelectionEnd, editor.selectionEnd) << c.name;
		if (c.values != c.want || c.wide != c.wantWide)
			checkUndoRedo(before, state(), c.name);
	}
}

// An empty clipboard refuses to paste and reads 0.
TEST_F(SampleClipBoardTest, ClipboardWidthsAndTheValueAfterTheRange)
{
	SampleEditor::ClipBoard clipBoard;
	EXPECT_FALSE(clipBoard.paste(sample(0), song.module(), 0)) << "nothing to paste";
	EXPECT_EQ(0, clipBoard.getSampleWord(0));
	load({-128, -1, 5, 127, 64}, false);
	// The ends 3 and 1 are ordered to [1, 3). Word 2 reads the value at 3, the one after the
	// range, and word 3 reads 0.
	ASSERT_TRUE(clipBoard.makeCopy(sample(0), song.module(), 3, 1));
	EXPECT_EQ(1, clipBoard.getSourceStart());
	EXPECT_EQ(3, clipBoard.getSourceEnd());
	ASSERT_EQ(2, clipBoard.getLength());
	EXPECT_EQ(8, clipBoard.getBits());
	const qb_sint32 words[] = {-256, 5 * 256, 127 * 256, 0};
	for (qb_sint32 i = 0; i < 4; i++)
		EXPECT_EQ(words[i], clipBoard.getSampleWord(i)) << "word " << i << ", the value at 3 after the range, then 0";

	load({-32768, 0x1234, -0x1234, 32767}, true);
	// The end 9 is limited to the 4 values. The 16-bit value -0x1234 reads as byte -0x13, its high
	// byte.
	ASSERT_TRUE(clipBoard.makeCopy(sample(0), song.module(), 0, 9));
	ASSERT_EQ(4, clipBoard.getLength()) << "the end is limited to the sample";
	EXPECT_EQ(16, clipBoard.getBits());
	// The value after the last one is what the block holds behind its
	// end: the last value repeated for the interpolators.
	const qb_sint32 bytes[] = {-128, 0x12, -0x13, 127, 127, 0};
	for (qb_sint32 i = 0; i < 6; i++)
		EXPECT_EQ(bytes[i], clipBoard.getSampleByte(i)) << "byte " << i;

	// An empty copy sets the length to 0 but keeps the old buffer.
	ASSERT_TRUE(clipBoard.makeCopy(sample(0), song.module(), 2, 2));
	EXPECT_EQ(0, clipBoard.getLength());
	EXPECT_FALSE(clipBoard.isEmpty()) << "an empty copy keeps the old buffer";
	EXPECT_EQ(-128, clipBoard.getSampleByte(0));
	EXPECT_EQ(16, clipBoard.getBits());

	// The ends 2000 and 1 are ordered and then limited to [1, 4). A range that lies wholly past
	// the end copies nothing, and byte 0 still reads 0x12 from the earlier copy.
	ASSERT_TRUE(clipBoard.makeCopy(sample(0), song.module(), 2000, 1));
	EXPECT_EQ(1, clipBoard.getSourceStart()) << "ordered before both ends are put inside the sample";
	EXPECT_EQ(4, clipBoard.getSourceEnd());
	ASSERT_EQ(3, clipBoard.getLength());
	EXPECT_EQ(127, clipBoard.getSampleByte(2));
	ASSERT_TRUE(clipBoard.makeCopy(sample(0), song.module(), 2000, 2500));
	EXPECT_EQ(0, clipBoard.getLength()) << "a range past the end holds no values";
	EXPECT_EQ(0x12, clipBoard.getSampleByte(0));
}

TEST_F(SampleClipBoardTest, CanPasteAndTheRememberedTool)
{
	load(ramp(20), false);
	copyRange(2, 5);
	select(-1, -1);
	// A sample that holds data needs a selection to paste into. The empty sample takes the paste
	// whole, and the selection becomes 0 to 3.
	EXPECT_FALSE(editor.canPaste()) << "a sample with data needs a place";
	select(3, 3);
	EXPECT_TRUE(editor.canPaste());
	load({}, false);
	EXPECT_TRUE(editor.canPaste()) << "an empty sample takes the paste whole";
	ASSERT_TRUE(editor.paste());
	EXPECT_EQ(slice(ramp(20), 2, 5), valuesOf(sample(0)));
	EXPECT_EQ(0, editor.selectionStart);
	EXPECT_EQ(3, editor.selectionEnd);

	// Whole-sample operations leave the remembered tool alone.
	load(ramp(20), false);
	editor.tool_reverseSample(nullptr);
	select(0, 10);
	editor.cropSample();
	editor.minimizeSample();
	editor.convertSampleResolution(false);
	editor.mixPasteSample();
	const Values cropped = valuesOf(sample(0));
	// The last filter is still the reverse run before the whole-sample operations, so applying it
	// reverses the cropped values again.
	editor.tool_applyLastFilter();
	Values again = cropped;
	std::reverse(again.begin(), again.end());
	EXPECT_EQ(again, valuesOf(sample(0))) << "the reverse runs again";
}
