// The sample clipboard and the whole-sample operations: values, length,
// loop and selection after each, and undo and redo of every step.
#include "SampleToolsFixture.h"

#include <functional>

namespace
{
	Values slice(const Values& values, size_t from, size_t to)
	{
		// A copy of the half-open range [from, to); the caller keeps both ends within the vector.
		return Values(values.begin() + (std::ptrdiff_t)from, values.begin() + (std::ptrdiff_t)to);
	}

	Values join(std::initializer_list<Values> parts)
	{
		// The parts are joined in the order given, so a case can describe its expected sample as
		// pieces of its input.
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
		// ASSERT_TRUE in a void helper returns only from the helper on failure, so the case's run
		// goes on.
		ASSERT_TRUE(editor.copy());
	}
};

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
	// The selection may be given backwards, as in (20, 10), and means [10, 20). Pasting 10 values
	// at 40, before a loop at 50, moves the loop start to 60; pasting at 60, inside the loop,
	// lengthens it from 30 to 40.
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
				// The 8-bit values -2 and 3 copied from [1, 3) are pasted into a 16-bit sample as
				// -512 and 768, scaled by 256.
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
		// Undo and redo are checked only when the values or the sample width change.
		if (c.values != c.want || c.wide != c.wantWide)
			checkUndoRedo(before, state(), c.name);
	}
}
