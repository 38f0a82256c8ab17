// Sample tools over a block the mixer has prepared (the loop start copied
// behind the loop end), tools whose memory runs out, and work samples.
#include "SampleToolsFixture.h"

#include "editing/ModuleEditor.h"

#include "quibbplay/core/AllocationFaults.h"
#include "quibbplay/model/SampleBlock.h"

#include <functional>

namespace
{
	// Sets the nth-allocation fault when constructed and sets it back to 0 when the scope ends, so
	// the fault covers only the statements inside the braces, even when an assertion inside them
	// returns early.
	struct FaultScope
	{
		explicit FaultScope(qb_uint64 n) { AllocationFaults::failNth(n); }
		~FaultScope() { AllocationFaults::failNth(0); }
	};

	// The stored value at index as the mixer reads it, past any accessor.
	qb_sint32 rawValue(const TXMSample& sample, qb_uint32 index)
	{
		// An 8-bit value is the stored byte read as signed. A 16-bit value is copied out of two
		// bytes at index * 2 with memcpy, which needs no alignment; the index is widened to size_t
		// first so doubling it cannot wrap in 32 bits.
		if (!sample.is16Bit())
			return (qb_sbyte)sample.data[index];
		qb_sword value;
		std::memcpy(&value, sample.data + (size_t)index * 2, sizeof(value));
		return value;
	}
}

class SampleToolsRobustnessTest : public SampleToolsFixture
{
protected:
	// Undo steps on the stack, walked there and back.
	int countSteps()
	{
		// Undoes until nothing is left to undo, counting each step, then redoes the same number so
		// the sample and the stack end as they began; with one step on the stack that is one undo,
		// one redo and a result of 1.
		int steps = 0;
		for (; editor.canUndo(); steps++)
			EXPECT_TRUE(editor.undo());
		for (int i = 0; i < steps; i++)
			EXPECT_TRUE(editor.redo());
		return steps;
	}
};

TEST_F(SampleToolsRobustnessTest, ToolsOnAPreparedLoopSeeAndLeaveTheUsersValues)
{
	// A forward loop [4, 8) of 16 values; preparation copies the loop's
	// first four values over positions 8 to 11.
	Values user;
	for (qb_sint32 i = 0; i < 16; i++)
		user.push_back(i * 7 - 50);
	// Expected three-point average with the ends clamped. At i = 0 the left neighbour is user[0]
	// again; at i = 5 it averages -22, -15 and -8 to -15. It multiplies by the float nearest a
	// third.
	const auto smooth = [&](size_t i)
	{
		const auto c = [&](qb_sint64 k) { return SampleEditor::valueToFloat(user[(size_t)std::min<qb_sint64>(std::max<qb_sint64>(k, 0), 15)], false); };
		return SampleEditor::floatToValue((c((qb_sint64)i - 1) + c((qb_sint64)i) + c((qb_sint64)i + 1)) * 0.33333334f, false);
	};
	struct Case
	{
		const char* name;
		std::function<void()> run;
		std::function<qb_sint32(size_t)> want;
		size_t wantLength;
	};
	// Every expectation reads the user's values, never the mixer's copies at 8 to 11, so each tool
	// must see past them. Crop of [2, 16) leaves 14 values starting at user[2]; conversion to 16
	// bits multiplies each value by 256, so -50 becomes -12800.
	const Case cases[] = {
		{"change sign", [&] { editor.tool_changeSignSample(nullptr); }, [&](size_t i) { return user[i] ^ 0x7F; }, 16},
		{"smoothing", [&] { editor.tool_rectangularSmoothSample(nullptr); }, smooth, 16},
		{"crop", [&] { select(2, 16); editor.cropSample(); }, [&](size_t i) { return user[i + 2]; }, 14},
		{"conversion", [&] { editor.convertSampleResolution(true); }, [&](size_t i) { return user[i] * 256; }, 16},
	};
	for (const Case& c : cases)
	{
		// Loop kind 1 from 4 for 4 ends at 8, so position 8 is stored as user[4], which is -22,
		// instead of the user's 6.
		load(user, false, 1, 4, 4);
		ASSERT_EQ(SampleBlock::STATE_PREPARED, SampleBlock::state(sample(0).data));
		ASSERT_NE(user[8], rawValue(sample(0), 8)) << "the fixture must hide a value behind the loop";
		c.run();
		ASSERT_EQ(c.wantLength, sample(0).length) << c.name;
		for (size_t i = 0; i < c.wantLength; i++)
			EXPECT_EQ(c.want(i), sample(0).getSampleValue((qb_uint32)i)) << c.name << ", value " << i;
		// Read after the tool ran, since a tool such as crop can move the loop; the four values
		// after the loop end must again match the loop's first four.
		const qb_uint32 loopStart = sample(0).loopStart;
		const qb_uint32 loopEnd = sample(0).loopEnd();
		ASSERT_EQ(SampleBlock::STATE_PREPARED, SampleBlock::state(sample(0).data)) << c.name;
		for (qb_uint32 k = 0; k < 4; k++)
			EXPECT_EQ(rawValue(sample(0), loopStart + k), rawValue(sample(0), loopEnd + k)) << c.name << ": the mixer's copy " << k;
	}
}

TEST_F(SampleToolsRobustnessTest, AnOperationWithoutMemoryChangesNothing)
{
	const FilterParameters nearest = [] {
		FilterParameters p(3);
		p.setParameter(0, 12000.0f);
		return p;
	}();
	const FilterParameters silence = ints({5});
	const FilterParameters newSample = ints({300, 16});
	struct Operation
	{
		const char* name;
		std::function<void()> setUp;
		std::function<void()> run;
	};
	const Values values = ramp(200, 300);
	// Copies [10, 30) of a freshly loaded sample into the program-wide clipboard, then selects
	// [40, 45) as the range a paste will replace.
	const auto withClip = [&]
	{
		load(values, true, 1, 50, 60);
		select(10, 30);
		ASSERT_TRUE(editor.copy());
		select(40, 45);
	};
	const Operation operations[] = {
		{"resample", [] {}, [&] { editor.tool_resampleSample(&nearest); }},
		{"insert silence", [&] { select(20, 20); }, [&] { editor.tool_generateSilence(&silence); }},
		{"paste", withClip, [&] { editor.paste(); }},
		{"paste at a position", [&] { withClip(); select(7, 7); }, [&] { editor.paste(); }},
		{"new sample", [] {}, [&] { editor.tool_newSample(&newSample); }},
		{"conversion", [] {}, [&] { editor.convertSampleResolution(true); }},
		{"copy", [&] { withClip(); select(100, 150); }, [&] { editor.copy(); }},
		{"cut", [&] { withClip(); select(100, 150); }, [&] { editor.cut(); }},
		{"smoothing", [] {}, [&] { editor.tool_triangularSmoothSample(nullptr); }},
		{"cross-fade", [&] { select(40, 55); }, [&] { editor.tool_xFadeSample(nullptr); }},
	};
	for (const Operation& operation : operations)
	{
		bool keptOnce = false;
		// Fails allocation 1, then 2, and so on, reloading each time. The loop stops once the
		// operation made fewer than n allocations, so the last run had no fault at all.
		for (qb_uint64 n = 1;; n++)
		{
			load(values, true, 1, 50, 60);
			operation.setUp();
			const SampleState before = state();
			const ClipState clipBefore = clipState();
			// Taken after the set-up so that `made` counts only the operation's own allocations.
			const qb_uint64 start = AllocationFaults::count();
			{
				FaultScope fault(n);
				operation.run();
			}
			const qb_uint64 made = AllocationFaults::count() - start;
			listener->checkClosed();
			const SampleState after = state();
			const int steps = countSteps();
			const bool clipKept = clipBefore == clipState();
			// Sample unchanged but clipboard changed is allowed only for a copy. Sample and
			// clipboard both unchanged is a clean failure that must leave no undo step. Any other
			// outcome may leave at most one step.
			if (after == before && !clipKept)
			{
				EXPECT_STREQ("copy", operation.name) << "only a copy changes the clipboard alone, allocation " << n;
			}
			if (after == before && clipKept)
			{
				keptOnce = true;
				EXPECT_EQ(0, steps) << operation.name << ", allocation " << n;
			}
			else
				EXPECT_LE(steps, 1) << operation.name << ", allocation " << n;
			if (made < n)
				break;
		}
		// At least one fault position, for example the first allocation, must end in a clean
		// failure.
		EXPECT_TRUE(keptOnce) << operation.name << " never failed cleanly";
	}
}

TEST_F(SampleToolsRobustnessTest, WorkSamples)
{
	load(ramp(50), false, 1, 5, 10);
	{
		FaultScope fault(1);
		// 2^28 + 1 values of 16 bits need 2^29 + 2 bytes plus the block overhead; the first
		// allocation is made to fail, and the size requested must be that full number, not one
		// wrapped in 32 bits.
		EXPECT_EQ(nullptr, editor.createWorkSample((1u << 28) + 1, 16, 44100));
	}
	EXPECT_EQ((size_t)(1u << 29) + 2 + SampleBlock::OVERHEAD, AllocationFaults::lastRequest()) << "never the wrapped size";
	const qb_uint64 before = AllocationFaults::count();
	// 2^31 values of two bytes come to 2^32 bytes, so no allocation may be counted.
	EXPECT_EQ(nullptr, editor.createWorkSample(1u << 31, 16, 44100));
	EXPECT_EQ(before, AllocationFaults::count()) << "a block beyond 32 bits is not even asked for";

	// A rate of 16726 is 8363 one octave up, which is why a relative note of 12 and finetune 0 are
	// expected once adopted.
	std::unique_ptr<SampleEditor::WorkSample> work(editor.createWorkSample(100, 16, 16726));
	ASSERT_NE(nullptr, work);
	for (qb_uint32 i = 0; i < 100; i++)
	{
		// Values from -15000 in steps of 300; value 99 is 14700, the last value checked below.
		const qb_sword value = (qb_sword)(i * 300 - 15000);
		std::memcpy(work->data + i * 2, &value, sizeof(value));
	}
	qb_ubyte* const block = work->data;
	const SampleState old = state();
	// Adopting moves the block into sample 0: the work sample's pointer becomes null, the sample
	// holds the same pointer, and the loop is cleared.
	ASSERT_TRUE(editor.pasteOther(*work));
	listener->checkClosed();
	EXPECT_EQ(nullptr, work->data);
	EXPECT_EQ(block, sample(0).data) << "the block moves";
	EXPECT_EQ(TXMSample::TYPE_16BIT, sample(0).type);
	EXPECT_EQ(100u, sample(0).length);
	EXPECT_EQ(0u, sample(0).loopStart);
	EXPECT_EQ(0u, sample(0).loopLength);
	EXPECT_EQ(12, sample(0).relativeNote);
	EXPECT_EQ(0, sample(0).finetune);
	EXPECT_EQ(-15000 + 300 * 99, sample(0).getSampleValue(99));
	const SampleState adopted = state();
	checkUndoRedo(old, adopted, "adopting a work sample");
	EXPECT_FALSE(editor.pasteOther(*work)) << "an adopted work sample holds no block";
}

TEST(SampleToolsInADocument, TheDocumentPreparesTheLoopAgainAfterATool)
{
	ModuleEditor document;
	XModule& module = *document.getModule();
	// The document's first instrument's first sample, checked to be in range before it is indexed.
	const qb_sint32 index = document.getInstrumentInfo(0)->usedSamples[0];
	ASSERT_LT((qb_uint32)index, module.header.sampleCount);
	TXMSample& edited = module.samples[index];
	Values user;
	for (qb_sint32 i = 0; i < 16; i++)
		user.push_back(i * 7 - 50);
	fillSample(module, index, user, false);
	edited.type |= TXMSample::TYPE_LOOP_FORWARD;
	edited.loopStart = 4;
	edited.loopLength = 4;
	module.postProcessSamples();
	ASSERT_EQ(SampleBlock::STATE_PREPARED, SampleBlock::state(edited.data));
	// After the loop is prepared by hand, the document's editor must take over this sample,
	// prepare the loop again after the tool and after undo, and mark the document changed.
	document.reloadSample(0, 0);
	SampleEditor& editor = *document.getSampleEditor();
	ASSERT_EQ(&edited, editor.getSample());
	editor.tool_changeSignSample(nullptr);
	for (qb_uint32 i = 0; i < 16; i++)
		EXPECT_EQ(user[i] ^ 0x7F, edited.getSampleValue(i)) << i;
	for (qb_uint32 k = 0; k < 4; k++)
		EXPECT_EQ(rawValue(edited, 4 + k), rawValue(edited, 8 + k)) << "the mixer's copy " << k;
	EXPECT_TRUE(document.hasChanged());
	EXPECT_TRUE(editor.undo());
	EXPECT_EQ(user, valuesOf(edited));
	for (qb_uint32 k = 0; k < 4; k++)
		EXPECT_EQ(rawValue(edited, 4 + k), rawValue(edited, 8 + k)) << "after undo, the mixer's copy " << k;
}
