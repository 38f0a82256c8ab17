// The selection against the sample's length: every operation that changes
// the length leaves a selection inside the new length (or none), and copy,
// cut, crop and the tools take only the part of a selection that lies
// inside the values the sample holds. Run under AddressSanitizer, a read
// past a shortened or cleared sample fails here.
#include "SampleToolsFixture.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

namespace
{
	// Length of the 16-bit ramp each pair starts from.
	const qb_sint32 BASE_LENGTH = 3000;

	// The values a selection names inside a sample of `stored` values;
	// `set` is false without a selection (the tools then take everything).
	struct Range
	{
		bool set;
		size_t from, to;

		bool empty() const { return !set || from == to; }
	};

	// Orders and clamps a selection to `stored` values: 150 to 50 in 100 values gives {true, 50,
	// 100}; 2000 to 2500 gives {true, 100, 100}, set but empty; a negative or equal pair gives
	// everything, unset.
	Range rangeIn(qb_sint32 start, qb_sint32 end, size_t stored)
	{
		if (start < 0 || end < 0 || start == end)
			return {false, 0, stored};
		return {true, std::min((size_t)std::min(start, end), stored), std::min((size_t)std::max(start, end), stored)};
	}

	// The values with the range cut out, what a cut should leave.
	Values without(const Values& values, const Range& range)
	{
		Values result(values.begin(), values.begin() + (std::ptrdiff_t)range.from);
		result.insert(result.end(), values.begin() + (std::ptrdiff_t)range.to, values.end());
		return result;
	}

	// The values inside the range, what a crop should keep and a copy take.
	Values inside(const Values& values, const Range& range)
	{
		return Values(values.begin() + (std::ptrdiff_t)range.from, values.begin() + (std::ptrdiff_t)range.to);
	}
}

class SampleSelectionTest : public SampleToolsFixture
{
protected:
	void newSample(qb_sint32 length)
	{
		const FilterParameters parameters = ints({length, 8});
		editor.tool_newSample(&parameters);
	}

	// A work sample of `size` bytes, each 0x11, put in place of the sample through pasteOther;
	// both steps must succeed.
	void adoptWorkSample(qb_uint32 size)
	{
		std::unique_ptr<SampleEditor::WorkSample> work(editor.createWorkSample(size, 8, 8363));
		ASSERT_NE(nullptr, work);
		std::memset(work->data, 0x11, size);
		ASSERT_TRUE(editor.pasteOther(*work));
	}

	// Six known 16-bit values from another sample, so that a copy that
	// should take nothing shows when it took something.
	void fillClipBoard()
	{
		ASSERT_TRUE(SampleEditor::ClipBoard::getInstance().makeCopy(sample(1), song.module(), 0, 6));
	}
};

TEST_F(SampleSelectionTest, ALengthChangeKeepsTheSelectionInsideAndEveryUserClampsIt)
{
	// How the sample and its selection were reached, from a 16-bit sample
	// of 3000 values, and the selection that must result.
	struct Reached
	{
		const char* name;
		std::function<void()> reach;
		qb_sint32 wantStart, wantEnd;
	};
	const FilterParameters silence = ints({5});
	FilterParameters halfRate(3);
	halfRate.setParameter(0, 8363.0f / 2.0f);
	halfRate.setParameter(1, (qb_sint32)0);
	halfRate.setParameter(2, (qb_sint32)0);
	// Each row sets a selection, reaches a new sample state and expects the selection that
	// results: a length change keeps what fits (50 to 150 in a new 100-value sample becomes 50 to
	// 100) or drops it to -1, -1, undo brings the old selection back, and a selection written
	// directly afterwards stays as written for the users below to clamp.
	const Reached states[] = {
		{"a new sample of 100 values", [&] { select(2000, 2500); newSample(100); }, -1, -1},
		{"a new sample ending inside the selection", [&] { select(50, 150); newSample(100); }, 50, 100},
		{"a new sample of no values", [&] { select(100, 200); newSample(0); }, -1, -1},
		{"a new sample with undo off", [&] { editor.enableUndoStack(false); select(2000, 2500); newSample(100); }, -1, -1},
		{"a cleared sample", [&] { select(100, 200); editor.clearSample(); }, -1, -1},
		{"an adopted work sample", [&] { select(2000, 2500); adoptWorkSample(100); }, -1, -1},
		{"a minimised sample", [&] { load(ramp(BASE_LENGTH, 300), true, 1, 0, 100); select(2000, 2500); editor.minimizeSample(); }, -1, -1},
		{"8 bits read as 16", [&] { load(ramp(BASE_LENGTH), false); select(2000, 1000); editor.convertSampleResolution(false); }, 1000, 1500},
		{"a resampling to half the rate", [&] { select(1000, 2000); editor.tool_resampleSample(&halfRate); }, 1000, 1500},
		{"silence over most of the sample", [&] { select(100, 2900); editor.tool_generateSilence(&silence); }, 100, 205},
		{"a cut", [&] { select(100, 2900); editor.cut(); }, -1, -1},
		{"a paste over most of the sample", [&] { select(100, 2900); editor.paste(); }, 100, 106},
		{"an undone new sample", [&] { select(2000, 2500); newSample(100); editor.undo(); }, 2000, 2500},
		{"a redone new sample", [&] { select(2000, 2500); newSample(100); editor.undo(); editor.redo(); }, -1, -1},
		{"a redone clear", [&] { select(100, 200); editor.clearSample(); editor.undo(); editor.redo(); }, -1, -1},
		// Left by whoever writes the selection directly: the users clamp it.
		{"a selection left past the end", [&] { newSample(100); select(2000, 2500); }, 2000, 2500},
		{"a selection left reaching past the end", [&] { newSample(100); select(150, 50); }, 150, 50},
		{"a selection left on a cleared sample", [&] { editor.clearSample(); select(100, 200); }, 100, 200},
	};

	enum Kind { COPY, CUT, CROP, TOOL };
	struct User
	{
		const char* name;
		Kind kind;
		std::function<void()> run;
		// The values a tool leaves in the range it works on, when known.
		std::function<Values(Values)> exact;
	};
	const FilterParameters scale = floats({0.5f, 0.25f});
	const FilterParameters offset = floats({0.25f});
	const FilterParameters eq = floats({0.0f, 1.0f, 0.5f});
	const FilterParameters white = ints({0});
	const FilterParameters wave = floats({1.0f, 3.0f});
	const auto reversed = [](Values values) { std::reverse(values.begin(), values.end()); return values; };
	// Copy, cut and crop must take only the clamped range, and every tool must change nothing
	// outside it; only reverse has its exact result checked.
	const User users[] = {
		{"copy", COPY, [&] { editor.copy(); }, nullptr},
		{"cut", CUT, [&] { editor.cut(); }, nullptr},
		{"crop", CROP, [&] { editor.cropSample(); }, nullptr},
		{"reverse", TOOL, [&] { editor.tool_reverseSample(nullptr); }, reversed},
		{"normalise", TOOL, [&] { editor.tool_normalizeSample(nullptr); }, nullptr},
		{"scale", TOOL, [&] { editor.tool_scaleSample(&scale); }, nullptr},
		{"boost", TOOL, [&] { editor.tool_PTboostSample(nullptr); }, nullptr},
		{"cross-fade", TOOL, [&] { editor.tool_xFadeSample(nullptr); }, nullptr},
		{"change sign", TOOL, [&] { editor.tool_changeSignSample(nullptr); }, nullptr},
		{"swap byte order", TOOL, [&] { editor.tool_swapByteOrderSample(nullptr); }, nullptr},
		{"DC normalise", TOOL, [&] { editor.tool_DCNormalizeSample(nullptr); }, nullptr},
		{"DC offset", TOOL, [&] { editor.tool_DCOffsetSample(&offset); }, nullptr},
		{"smoothing", TOOL, [&] { editor.tool_rectangularSmoothSample(nullptr); }, nullptr},
		{"triangular smoothing", TOOL, [&] { editor.tool_triangularSmoothSample(nullptr); }, nullptr},
		{"equaliser", TOOL, [&] { editor.tool_eqSample(&eq); }, nullptr},
		{"noise", TOOL, [&] { editor.tool_generateNoise(&white); }, nullptr},
		{"sine", TOOL, [&] { editor.tool_generateSine(&wave); }, nullptr},
		{"square", TOOL, [&] { editor.tool_generateSquare(&wave); }, nullptr},
		{"triangle", TOOL, [&] { editor.tool_generateTriangle(&wave); }, nullptr},
		{"sawtooth", TOOL, [&] { editor.tool_generateSawtooth(&wave); }, nullptr},
		{"mix-paste", TOOL, [&] { editor.mixPasteSample(); }, nullptr},
	};

	for (const Reached& reached : states)
	{
		for (const User& user : users)
		{
			SCOPED_TRACE(std::string(reached.name) + ", then " + user.name);
			// Every pair starts from undo on, a fresh 16-bit ramp and a known clipboard, so no
			// pair sees another's state.
			editor.enableUndoStack(true);
			load(ramp(BASE_LENGTH, 300), true);
			fillClipBoard();
			reached.reach();
			EXPECT_EQ(reached.wantStart, editor.selectionStart);
			EXPECT_EQ(reached.wantEnd, editor.selectionEnd);
			const SampleState before = state();
			const ClipState clipBefore = clipState();
			// The range the user should act on, from the selection just checked and the values
			// actually held.
			const Range range = rangeIn(reached.wantStart, reached.wantEnd, before.values.size());
			user.run();
			listener->checkClosed();
			const SampleState after = state();
			// Copy, cut and crop with an empty range, and tools given a set but empty range, must
			// leave sample and clipboard unchanged; a tool with no selection works on everything
			// and is checked below. For example 2000 to 2500 on 100 values is set but empty.
			if ((user.kind != TOOL || range.set) && range.empty())
			{
				EXPECT_EQ(before, after) << "a selection of no values changes nothing";
				EXPECT_EQ(clipBefore, clipState()) << "a selection of no values copies nothing";
				continue;
			}
			switch (user.kind)
			{
			case COPY:
			{
				const ClipState clip = clipState();
				Values want = inside(before.values, range);
				// 8-bit values are compared as the clipboard's 16-bit words, 256 times larger, and
				// the clipboard's last word is left out.
				for (qb_sint32& value : want)
					value *= sample(0).is16Bit() ? 1 : 256;
				EXPECT_EQ(want, Values(clip.words.begin(), clip.words.end() - 1)) << "the range without the value after it";
				break;
			}
			case CUT:
				EXPECT_EQ(without(before.values, range), after.values);
				break;
			case CROP:
				EXPECT_EQ(inside(before.values, range), after.values);
				break;
			case TOOL:
				// A tool keeps the length, and outside the range the values must match the ones
				// before.
				ASSERT_EQ(before.length, after.length);
				EXPECT_EQ(without(before.values, range), without(after.values, range)) << "only the range changes";
				if (user.exact)
				{
					// Where the exact result is known, here only for reverse, the range must hold
					// it.
					EXPECT_EQ(user.exact(inside(before.values, range)), inside(after.values, range));
				}
				break;
			}
		}
	}
}
