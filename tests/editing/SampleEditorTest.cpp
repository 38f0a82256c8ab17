/*
 * Tests the sample editor through the fixture, which attaches sample 0 (eight 8-bit values,
 * forward loop [2, 6)) on set-up and calls the listener's checkClosed on tear-down. Most tests act
 * through the editor's public calls or the test tools, then read the sample, the listener's record
 * of notifications, the undo state or a saved song. Undo stacks belong to samples, so tests attach
 * other samples and back to make, keep or drop a stack. AllocationFaults::failNth(1) before a call
 * and failNth(0) after it bracket the calls whose snapshot or restore must find no memory.
 */
#include "SampleEditorFixture.h"

#include "quibbplay/core/AllocationFaults.h"
#include "quibbplay/model/SampleBlock.h"

#include <cmath>
#include <limits>

typedef EditorBase::EditorNotifications N;

TEST(SampleEditorScaleTest, EveryValueSurvivesTheRoundTripThroughAFloat)
{
	for (bool wide : {false, true})
	{
		const qb_sint32 low = wide ? -32768 : -128;
		const qb_sint32 high = wide ? 32767 : 127;
		// Every integer of the 8-bit or 16-bit range must come back unchanged after valueToFloat
		// and then floatToValue, so neither direction shifts a value by rounding.
		for (qb_sint32 v = low; v <= high; v++)
			ASSERT_EQ(v, SampleEditor::floatToValue(SampleEditor::valueToFloat(v, wide), wide)) << v;
		// -1.0 and 1.0 reach the lowest and highest values, anything beyond is clamped (7.0 gives
		// 127 or 32767), and NaN maps to 0 rather than to either end.
		EXPECT_EQ(low, SampleEditor::floatToValue(-1.0f, wide));
		EXPECT_EQ(high, SampleEditor::floatToValue(1.0f, wide));
		EXPECT_EQ(0, SampleEditor::floatToValue(0.0f, wide));
		EXPECT_EQ(high, SampleEditor::floatToValue(7.0f, wide));
		EXPECT_EQ(0, SampleEditor::floatToValue(std::numeric_limits<float>::quiet_NaN(), wide));
	}
}

TEST_F(SampleEditorFixture, ValidateKeepsSelectionAndLoopInsideTheSample)
{
	struct Case
	{
		qb_sint32 start, end;
		qb_uint32 loopStart, loopLength;
		qb_sint32 wantStart, wantEnd;
		qb_uint32 wantLoopStart, wantLoopLength;
	};
	// Each row sets a selection and sample 0's loop, then gives what validate must leave on the
	// 8-value sample: a negative start with a valid end becomes 0 ({-1, 5} to [0, 5)), a reversed
	// pair is swapped, an end of 20 is cut to 8, a selection wholly past the end or wholly
	// negative becomes -1, -1, a loop start of 9 moves to 0, a loop [6, 11) is cut to [6, 8), and
	// lengths whose sum with the start overflows 32 bits are still cut, 4 plus 0xFFFFFFFF giving
	// length 4.
	const Case cases[] = {
		{-1, 5, 2, 4, 0, 5, 2, 4},
		{6, 2, 2, 4, 2, 6, 2, 4},
		{3, 20, 2, 4, 3, 8, 2, 4},
		{9, 12, 2, 4, -1, -1, 2, 4},
		{-5, -2, 9, 1, -1, -1, 0, 1},
		{-1, -1, 6, 5, -1, -1, 6, 2},
		{-1, -1, 0x80000000u, 0x80000000u, -1, -1, 0, 8},
		{-1, -1, 4, 0xFFFFFFFFu, -1, -1, 4, 4},
	};
	for (const Case& c : cases)
	{
		editor.selectionStart = c.start;
		editor.selectionEnd = c.end;
		sample(0).loopStart = c.loopStart;
		sample(0).loopLength = c.loopLength;
		// validate returns true for every row, including those it had to correct.
		EXPECT_TRUE(editor.validate());
		EXPECT_EQ(c.wantStart, editor.selectionStart) << c.start << " " << c.end;
		EXPECT_EQ(c.wantEnd, editor.selectionEnd) << c.start << " " << c.end;
		EXPECT_EQ(c.wantLoopStart, sample(0).loopStart) << c.loopStart << " " << c.loopLength;
		EXPECT_EQ(c.wantLoopLength, sample(0).loopLength) << c.loopStart << " " << c.loopLength;
	}
}

TEST_F(SampleEditorFixture, LoopTypesAndTheOneShotFlag)
{
	// Sample 2 is the fixture's one-shot sample: a forward loop from 0 with TYPE_ONCE_THEN_LOOP
	// set.
	attach(2);
	EXPECT_EQ(SampleEditor::LoopTypeOneShot, editor.getLoopType());
	editor.setRepeatStart(0);
	EXPECT_EQ(SampleEditor::LoopTypeOneShot, editor.getLoopType()) << "a start of 0 keeps it";
	editor.setRepeatStart(1);
	EXPECT_EQ(SampleEditor::LoopTypeForward, editor.getLoopType()) << "any other start clears it";

	attach(0);
	// Making sample 0's loop [2, 6) one-shot moves the start to 0 and keeps the end, so the length
	// grows from 4 to 6 and both the forward and the one-shot bits are set.
	ASSERT_TRUE(editor.setLoopType(SampleEditor::LoopTypeOneShot));
	EXPECT_EQ(0u, editor.getRepeatStart());
	EXPECT_EQ(6u, editor.getRepeatLength()) << "[2, 6) becomes [0, 6)";
	EXPECT_EQ(TXMSample::TYPE_LOOP_FORWARD | TXMSample::TYPE_ONCE_THEN_LOOP, sample(0).type);

	sample(0).loopStart = sample(0).loopLength = 0;
	// With the loop emptied, a forward loop takes the whole sample and the one-shot bit is
	// cleared.
	ASSERT_TRUE(editor.setLoopType(SampleEditor::LoopTypeForward));
	EXPECT_EQ(8u, editor.getRepeatLength()) << "an empty loop spans the sample";
	EXPECT_EQ(TXMSample::TYPE_LOOP_FORWARD, sample(0).type);
	ASSERT_TRUE(editor.setLoopType(SampleEditor::LoopTypeNone));
	EXPECT_EQ(SampleEditor::LoopTypeNone, editor.getLoopType());

	// An editor with no attached sample refuses loop changes and reports an empty sample with a
	// repeat end of 0.
	SampleEditor detached;
	EXPECT_FALSE(detached.setLoopType(1));
	EXPECT_FALSE(detached.increaseRepeatStart());
	EXPECT_TRUE(detached.isEmptySample());
	EXPECT_EQ(0u, detached.getRepeatEnd());
}

TEST_F(SampleEditorFixture, LoopOneStepsStayInsideTheSample)
{
	// Loop [2, 6) of 8 values.
	EXPECT_TRUE(editor.decreaseRepeatStart());
	// Moving the start down by one keeps the end at 6, so the length grows from 4 to 5.
	EXPECT_EQ(1u, editor.getRepeatStart());
	EXPECT_EQ(6u, editor.getRepeatEnd());
	// All three calls return true, though the loop [1, 6) in 8 values has room for only two steps
	// of the end.
	EXPECT_TRUE(editor.increaseRepeatLength());
	EXPECT_TRUE(editor.increaseRepeatLength());
	EXPECT_TRUE(editor.increaseRepeatLength());
	EXPECT_EQ(8u, editor.getRepeatEnd()) << "the end stops at the sample's end";
	// Ten decreases from length 7 run past the floor; the length must end at 1, not 0 or a wrapped
	// value.
	for (int i = 0; i < 10; i++)
		editor.decreaseRepeatLength();
	EXPECT_EQ(1u, editor.getRepeatLength()) << "the end stays above the start";
	// With the length already 1, ten increases of the start leave the loop at [1, 2), as the next
	// lines check.
	for (int i = 0; i < 10; i++)
		editor.increaseRepeatStart();
	EXPECT_EQ(1u, editor.getRepeatLength());
	EXPECT_EQ(2u, editor.getRepeatEnd());
	// The entry before the last recorded notification is NotificationChangesPending, unlike the
	// setters of the next test.
	EXPECT_EQ(N::NotificationChangesPending, listener->received[listener->received.size() - 2]);
}

TEST_F(SampleEditorFixture, PropertySettersClampAndNotifyLazily)
{
	struct Case
	{
		qb_sint32 ft2Volume;
		qb_ubyte stored;
	};
	// Pairs of FT2 volume and stored byte: negatives store 0, 1 stores 4, and 64 or more store
	// 255.
	for (const Case& c : std::vector<Case>{{-3, 0}, {1, 4}, {0, 0}, {100, 255}, {64, 255}})
	{
		editor.setFT2Volume(c.ft2Volume);
		EXPECT_EQ(c.stored, sample(0).volume) << c.ft2Volume;
	}
	// The last stored 255 reads back as 64, the top of the FT2 scale.
	EXPECT_EQ(64, editor.getFT2Volume());
	// Panning clamps at 255, finetune at -128, and the relative note at 71 going up and -48 going
	// down, even for steps of 1000.
	editor.setPanning(300);
	EXPECT_EQ(255, editor.getPanning());
	editor.setFinetune(-200);
	EXPECT_EQ(-128, editor.getFinetune());
	editor.increaseRelNoteNum(1000);
	EXPECT_EQ(71, editor.getRelNoteNum());
	editor.increaseRelNoteNum(-1000);
	EXPECT_EQ(-48, editor.getRelNoteNum());
	EXPECT_FALSE(listener->hasReceived(N::NotificationChangesPending)) << "lazy changes send only 3";
	EXPECT_FALSE(editor.canUndo()) << "setters make no step";
}

TEST_F(SampleEditorFixture, MillisecondsFollowTheRate)
{
	const qb_sint32 rate = XModule::getc4spd(0, 0);
	// The expected value works out to 2000: a position of twice the rate at note 0 lasts two
	// seconds.
	EXPECT_EQ((qb_uint32)(rate * 2.0 / rate * 1000.0), editor.convertSmpPosToMillis((qb_uint32)rate * 2, 0));
	SampleEditor detached;
	EXPECT_EQ(0u, detached.convertSmpPosToMillis(1000, 0));
	// The longest position at the lowest note lasts beyond the count: it
	// stops at the largest.
	EXPECT_EQ(0xFFFFFFFFu, editor.convertSmpPosToMillis(0xFFFFFFFFu, -96));
}

namespace
{
	// 0 clear, 1 crop, 2 minimise.
	class WholeSampleStepTest : public SampleEditorFixture, public ::testing::WithParamInterface<int>
	{
	protected:
		bool run(bool onlyUndoable)
		{
			// Selection [2, 5) on sample 0: clear is expected to leave 0 values, crop the 3
			// selected, and minimise 6, the end of the loop [2, 6).
			editor.selectionStart = 2;
			editor.selectionEnd = 5;
			switch (GetParam())
			{
				case 0: return editor.clearSample(onlyUndoable);
				case 1: return editor.cropSample(onlyUndoable);
				default: return editor.minimizeSample(onlyUndoable);
			}
		}
		// Switched on, with a stack for sample 0.
		void undoWithStack()
		{
			// Switching undo on gives the attached sample no stack; attaching sample 1 and then
			// sample 0 again gives sample 0 its stack.
			editor.enableUndoStack(true);
			attach(1);
			attach(0);
		}
	};
}

// Clear, crop and minimise asked to change the sample only when undo can
// bring it back: with undo on and a stack they do (one step each);
// without a stack for the sample (undo just switched on), with undo off,
// or without memory for the snapshot they change nothing. Unasked they
// run in every case.
TEST_P(WholeSampleStepTest, OnlyAnUndoableStepChangesTheSampleWhenAsked)
{
	const std::vector<qb_sint32> before = values(0);
	const qb_uint32 lengths[] = {0, 3, 6};
	// Off then on leaves undo enabled but with no stack for sample 0, the first refused case.
	editor.enableUndoStack(false);
	editor.enableUndoStack(true);
	EXPECT_FALSE(run(true)) << "no stack yet";
	undoWithStack();
	// The run between failNth(1) and failNth(0) finds no memory for its snapshot.
	AllocationFaults::failNth(1);
	EXPECT_FALSE(run(true)) << "no memory for the snapshot";
	AllocationFaults::failNth(0);
	editor.enableUndoStack(false);
	EXPECT_FALSE(run(true)) << "undo off";
	// None of the three refused runs may have touched the values.
	EXPECT_EQ(before, values(0));

	undoWithStack();
	// Now allowed, the operation makes one step: a single undo brings the values back.
	EXPECT_TRUE(run(true));
	EXPECT_EQ(lengths[GetParam()], sample(0).length);
	ASSERT_TRUE(editor.undo());
	EXPECT_EQ(before, values(0));
	editor.enableUndoStack(false);
	// Not asked for an undoable step, the operation runs even with undo off.
	EXPECT_TRUE(run(false));
	EXPECT_EQ(lengths[GetParam()], sample(0).length);
}

// One instance per operation: 0 clear, 1 crop, 2 minimise.
INSTANTIATE_TEST_SUITE_P(ClearCropMinimize, WholeSampleStepTest, ::testing::Values(0, 1, 2));

TEST_F(SampleEditorFixture, AccessStaysInsideTheBlock)
{
	// A negative read position gives the first value, 10.
	EXPECT_EQ(10, SampleEditor::floatToValue(editor.getFloatSampleFromWaveform(-5), false));
	// Writes at 8 and at 1000, past the last of the 8 values, are dropped, as the unchanged values
	// show.
	editor.setFloatSampleInWaveform(8, 0.5f);
	editor.setFloatSampleInWaveform(1000, 0.5f);
	EXPECT_EQ((std::vector<qb_sint32>{10, -20, 30, -40, 50, -60, 70, -80}), values(0));
	// A negative write position lands on index 0, where 1.0 stores 127.
	editor.setFloatSampleInWaveform(-4, 1.0f);
	EXPECT_EQ(127, values(0)[0]);

	qb_sword buffer[3] = {100, 200, 300};
	attach(1);
	// With the 16-bit sample 1 attached, the buffer overloads read and write the given three
	// words: position 99 reads the last word, 300, and -1.0 written at 2 stores -32768.
	EXPECT_EQ(300, SampleEditor::floatToValue(editor.getFloatSampleFromWaveform(99, buffer, 3), true));
	editor.setFloatSampleInWaveform(3, 1.0f, buffer, 3);
	editor.setFloatSampleInWaveform(2, -1.0f, buffer, 3);
	EXPECT_EQ(-32768, buffer[2]);
}

TEST_F(SampleEditorFixture, AttachingTheSameUnchangedSampleSendsNothing)
{
	editor.selectionStart = 1;
	editor.selectionEnd = 3;
	listener->received.clear();
	// Reattaching the same unchanged sample sends nothing and keeps the selection [1, 3).
	attach(0);
	EXPECT_TRUE(listener->received.empty());
	EXPECT_EQ(1, editor.selectionStart);
	// Another sample sends exactly one NotificationReload and drops the selection to -1.
	attach(1);
	EXPECT_EQ((std::vector<N>{N::NotificationReload}), listener->received);
	EXPECT_EQ(-1, editor.selectionStart);
}

TEST_F(SampleEditorFixture, ToolFrameNotifiesAndRemembersADeepCopy)
{
	listener->received.clear();
	FilterParameters parameters(1);
	parameters.setParameter(0, 0.5f);
	editor.tool_scale(&parameters);
	// Changing the caller's parameters after the call must not reach the remembered tool; the
	// reapply below still scales by 0.5.
	parameters.setParameter(0, 4.0f);
	// The frame opens with the critical and then the lengthy preparation and closes in reverse
	// order; what comes between is not checked.
	EXPECT_EQ(N::NotificationPrepareCritical, listener->received.front());
	EXPECT_EQ(N::NotificationPrepareLengthy, listener->received[1]);
	EXPECT_EQ(N::NotificationUnprepareLengthy, listener->received[listener->received.size() - 2]);
	EXPECT_EQ(N::NotificationUnprepareCritical, listener->received.back());
	EXPECT_EQ((std::vector<qb_sint32>{5, -10, 15, -20, 25, -30, 35, -40}), values(0));

	// Start 6 and end 5 make the range [5, 6), so only -30 at index 5 becomes -15.
	editor.selectionStart = 6;
	editor.selectionEnd = 5;
	ASSERT_TRUE(editor.tool_canApplyLastFilter());
	editor.tool_applyLastFilter();
	EXPECT_EQ((std::vector<qb_sint32>{5, -10, 15, -20, 25, -15, 35, -40}), values(0)) << "0.5 again, on [5, 6)";
	EXPECT_EQ((std::pair<qb_sint32, qb_sint32>(5, 6)), editor.ranOver.back());

	// A frame opened with a null tool leaves the remembered scale in place: the apply still calls
	// tool_scale, whose ranOver then holds three entries.
	editor.preFilter(nullptr, nullptr);
	editor.postFilter();
	editor.tool_applyLastFilter();
	EXPECT_EQ(3u, editor.ranOver.size()) << "a null tool keeps the remembered one";
}

TEST_F(SampleEditorFixture, RawMemoryToolsSeeTheUsersValues)
{
	// The loop of sample 0 ends at 6; preparation wrote the loop's start
	// over the values behind it.
	ASSERT_EQ(SampleBlock::STATE_PREPARED, SampleBlock::state(sample(0).data));
	// The raw read must give 70 and -80 at indices 6 and 7, the user's values, not the loop-start
	// copies written there by preparation.
	editor.tool_readRaw(nullptr);
	const std::vector<qb_ubyte> expected = {10, (qb_ubyte)-20, 30, (qb_ubyte)-40, 50, (qb_ubyte)-60, 70, (qb_ubyte)-80};
	EXPECT_EQ(expected, editor.rawBytes);
	EXPECT_FALSE(editor.canUndo()) << "an unchanged sample leaves no step";
}

TEST_F(SampleEditorFixture, UndoAndRedoRestoreTheSavedSongByteForByte)
{
	const std::vector<qb_ubyte> start = saveSong("start.xm");
	for (int index = 0; index < SAMPLES; index++)
	{
		// Per sample, two steps: the whole sample times -1, then [1, 3) times 0.25.
		attach(index);
		scale(-1.0f);
		editor.selectionStart = 1;
		editor.selectionEnd = 3;
		scale(0.25f);
	}
	const std::vector<qb_ubyte> end = saveSong("end.xm");
	// Samples are undone in reverse; on each, the first undo reverts the 0.25 step and brings back
	// its selection start of 1, the second reverts the -1 step, and a third finds nothing.
	for (int index = SAMPLES - 1; index >= 0; index--)
	{
		attach(index);
		EXPECT_TRUE(editor.undo());
		EXPECT_EQ(1, editor.selectionStart) << "the selection comes back";
		EXPECT_TRUE(editor.undo());
		EXPECT_FALSE(editor.undo());
	}
	// With every step undone the saved song must equal the one saved before any edit, byte for
	// byte.
	EXPECT_EQ(start, saveSong("undone.xm"));
	// Redo in forward order replays both steps per sample, so the save must match the one taken
	// after the edits.
	for (int index = 0; index < SAMPLES; index++)
	{
		attach(index);
		EXPECT_TRUE(editor.redo());
		EXPECT_TRUE(editor.redo());
		EXPECT_FALSE(editor.redo());
	}
	EXPECT_EQ(end, saveSong("redone.xm"));
}

TEST_F(SampleEditorFixture, FiveSamplesKeepTheFourMostRecentStacks)
{
	for (int i = 0; i < 2; i++)
		song.addInstrument(spec({1, 2, 3}, false, 0, 0, 0));
	for (int index = 0; index < 5; index++)
	{
		attach(index);
		scale(-1.0f);
	}
	// Samples 1 to 4 keep their stacks; sample 0, the first to get one, has lost its stack once
	// the fifth was made.
	for (int index = 1; index < 5; index++)
	{
		attach(index);
		EXPECT_TRUE(editor.undo()) << index;
	}
	attach(0);
	EXPECT_FALSE(editor.undo()) << "the oldest stack was dropped";
}

TEST_F(SampleEditorFixture, UndoDisabledRecordsNothing)
{
	// With undo off a tool sends no NotificationChangesPending and leaves nothing to undo or redo.
	editor.enableUndoStack(false);
	listener->received.clear();
	scale(-1.0f);
	EXPECT_FALSE(listener->hasReceived(N::NotificationChangesPending));
	EXPECT_FALSE(editor.undo());
	EXPECT_FALSE(editor.redo());

	editor.enableUndoStack(true);
	// Undo switched on gives the attached sample no stack, so this scale is not recorded.
	scale(-1.0f);
	EXPECT_FALSE(editor.undo()) << "a stack appears only at the next attach";
	// Attaching away and back gives sample 0 its stack, so the next scale is recorded.
	attach(1);
	attach(0);
	scale(-1.0f);
	EXPECT_TRUE(editor.undo());
}

TEST_F(SampleEditorFixture, ADeactivatedPassLeavesEachStackWithItsSample)
{
	scale(-1.0f);
	editor.activateUndoStack(false);
	for (int index = 0; index < SAMPLES; index++)
	{
		attach(index);
		scale(0.5f);
	}
	// Sample 2 is attached here; the step recorded on sample 0 before deactivation does not move
	// to it.
	EXPECT_FALSE(editor.undo()) << "sample 2 has no steps, and sample 0's are not its";
	editor.activateUndoStack(true);
	attach(0);
	// One undo restores the values from before the -1 scale, so the 0.5 scale done while
	// deactivated added no step of its own.
	EXPECT_TRUE(editor.undo());
	EXPECT_EQ((std::vector<qb_sint32>{10, -20, 30, -40, 50, -60, 70, -80}), values(0));
}

TEST_F(SampleEditorFixture, AFailedSnapshotRecordsNoStep)
{
	// The frame by hand, in the order the tools use: preFilter, prepareUndo, a change, finishUndo,
	// postFilter.
	editor.preFilter(nullptr, nullptr);
	editor.prepareUndo();
	editor.setFloatSampleInWaveform(0, 1.0f);
	// With the snapshot's allocation failing, finishUndo returns false and no step is recorded.
	AllocationFaults::failNth(1);
	EXPECT_FALSE(editor.finishUndo());
	AllocationFaults::failNth(0);
	editor.postFilter();
	EXPECT_FALSE(editor.canUndo());
}

TEST_F(SampleEditorFixture, AFailedRestoreLeavesSampleSongAndStack)
{
	scale(-1.0f);
	const std::vector<qb_ubyte> image = saveSong("edited.xm");
	listener->received.clear();
	AllocationFaults::failNth(1);
	// An undo whose restore cannot allocate returns false, leaves the song as saved and sends only
	// the critical pair, no change notifications.
	EXPECT_FALSE(editor.undo());
	AllocationFaults::failNth(0);
	EXPECT_EQ(image, saveSong("after.xm"));
	EXPECT_EQ((std::vector<N>{N::NotificationPrepareCritical, N::NotificationUnprepareCritical}), listener->received);
	EXPECT_TRUE(editor.undo()) << "the step is still there";
}

TEST_F(SampleEditorFixture, RestoringDataIntoAFullPoolFails)
{
	// Sample 0 loses its data in a recorded step; then every pool slot is
	// taken, so undo cannot give the data back a slot.
	editor.preFilter(nullptr, nullptr);
	// The step records sample 0 losing its data; finishUndo must succeed with the data now null.
	editor.prepareUndo();
	song.module().freeSampleMem(sample(0).data);
	sample(0).data = nullptr;
	ASSERT_TRUE(editor.finishUndo());
	editor.postFilter();
	std::vector<qb_ubyte*> fillers;
	// One-byte blocks are taken until allocSampleMem returns null, so the pool has no free slot.
	while (qb_ubyte* block = song.module().allocSampleMem(1))
		fillers.push_back(block);
	// The restore needs a slot for the data, finds none and fails, and sample 0 stays without
	// data.
	EXPECT_FALSE(editor.undo());
	EXPECT_EQ(nullptr, sample(0).data);
	// Freeing one filler gives the restore its slot; undo then brings back the first value, 10.
	song.module().freeSampleMem(fillers.back());
	EXPECT_TRUE(editor.undo());
	EXPECT_EQ(10, values(0)[0]);
}

// Run under ASan: every operation on every short sample, width and loop.
TEST(SampleEditorShortSampleTest, EveryShortSampleStaysInsideItsBlock)
{
	// Every length 1 to 5 in both widths, with loop kinds 0 to 2 plus a case 3, a forward loop
	// from 0 made one-shot, and every loop start below the length.
	for (qb_uint32 length = 1; length <= 5; length++)
		for (bool wide : {false, true})
			for (qb_ubyte loop = 0; loop <= 3; loop++)
				for (qb_uint32 loopStart = 0; loopStart < length; loopStart++)
				{
					SongBuilder song;
					// Kind 3 becomes kind 1 from 0, a looped sample loops from its start to its
					// end, and kind 0 gets length 0; length 5, kind 2, start 3 gives a loop [3,
					// 5).
					song.addInstrument(SampleEditorFixture::spec(std::vector<qb_sint32>(length, 7), wide,
						loop == 3 ? 1 : loop, loop == 3 ? 0 : loopStart, loop ? length - loopStart : 0));
					TXMSample& edited = song.module().samples[0];
					PreparingListener listener(song.module());
					ToolSampleEditor editor;
					editor.addNotificationListener(&listener);
					editor.attachSample(&edited, &song.module());
					if (loop == 3)
						editor.setLoopType(SampleEditor::LoopTypeOneShot);
					// The whole sample is scaled by -1, turning every 7 into -7, before the raw
					// read, the loop steps and the edge writes.
					editor.selectAll();
					FilterParameters parameters(1);
					parameters.setParameter(0, -1.0f);
					editor.tool_scale(&parameters);
					editor.tool_readRaw(nullptr);
					editor.increaseRepeatStart();
					editor.decreaseRepeatLength();
					// Positions from -1 to two past the end exercise the clamped reads and writes
					// on both sides.
					for (qb_sint32 position = -1; position <= (qb_sint32)length + 1; position++)
						editor.setFloatSampleInWaveform(position, editor.getFloatSampleFromWaveform(position) / 2);
					// One undo must bring back all the 7s, and a redo -7 at index 0.
					EXPECT_TRUE(editor.undo());
					for (qb_uint32 i = 0; i < length; i++)
						EXPECT_EQ(7, edited.getSampleValue(i)) << length << " " << wide << " " << (int)loop;
					EXPECT_TRUE(editor.redo());
					EXPECT_EQ(-7, edited.getSampleValue(0));
					editor.removeNotificationListener(&listener);
					listener.checkClosed();
				}
}

TEST_F(SampleEditorFixture, ARightToLeftStrokeIsOneStep)
{
	editor.startDrawing();
	editor.drawSample(6, 0.25f);
	editor.drawSample(2, -0.25f);
	editor.drawSample(2, 0.0f);
	editor.endDrawing();
	// From -0.5 at 2 to 0.5 at 6, then 0 at 2.
	EXPECT_EQ((std::vector<qb_sint32>{10, -20, 0, -32, 0, 32, 64, -80}), values(0));
	// The three draws make one step: a single undo restores every touched value and a second finds
	// nothing.
	EXPECT_TRUE(editor.undo());
	EXPECT_EQ((std::vector<qb_sint32>{10, -20, 30, -40, 50, -60, 70, -80}), values(0));
	EXPECT_FALSE(editor.undo());
}

TEST_F(SampleEditorFixture, ValuesDrawnBehindALoopSurviveItsPreparation)
{
	// The loop [2, 6) ends before the sample does; preparation puts copies
	// of the loop's start at 6..9.
	song.addInstrument(spec(std::vector<qb_sint32>(12, 3), false, 1, 2, 4));
	attach(3);
	ASSERT_EQ(SampleBlock::STATE_PREPARED, SampleBlock::state(sample(3).data));
	editor.startDrawing();
	// 0.25 stores 64 in 8 bits, as the stroke test shows; the draws at 6 and 9 fill indices 6 to
	// 9, where preparation writes its copies.
	editor.drawSample(6, 0.25f);
	editor.drawSample(9, 0.25f);
	editor.endDrawing();
	// Preparing again must leave the drawn values, as the check below shows.
	song.module().postProcessSamples();
	EXPECT_EQ((std::vector<qb_sint32>{3, 3, 3, 3, 3, 3, 64, 64, 64, 64, 3, 3}), values(3));
	const std::vector<qb_ubyte> image = saveSong("drawn.xm");
	EXPECT_TRUE(editor.undo());
	EXPECT_TRUE(editor.redo());
	EXPECT_EQ(image, saveSong("redrawn.xm"));
}

TEST_F(SampleEditorFixture, TheChecksumIsTheSumOfTheBlocksBytes)
{
	song.addInstrument(spec(std::vector<qb_sint32>(1000, -1), true, 0, 0, 0));
	for (int index : {0, 1, 3})
	{
		const TXMSample& snapshotted = sample(index);
		const std::unique_ptr<SampleUndoStackEntry> entry = SampleUndoStackEntry::take(snapshotted, -1, -1, {});
		// The sum covers the whole block: it starts HEADER_SIZE bytes before the data and runs
		// over the data length plus OVERHEAD bytes.
		const qb_ubyte* first = snapshotted.data - SampleBlock::HEADER_SIZE;
		qb_uint32 sum = 0;
		for (qb_uint32 i = 0; i < SampleBlock::length(snapshotted.data) + SampleBlock::OVERHEAD; i++)
			sum += first[i];
		EXPECT_EQ((qb_sint32)sum, entry->getCheckSum()) << index;
	}
	// A sample with no block has checksum 0.
	EXPECT_EQ(0, SampleUndoStackEntry::take(TXMSample(), -1, -1, {})->getCheckSum());
}

TEST_F(SampleEditorFixture, ToolsWorkOnTheSelectionOrTheWholeSample)
{
	struct Case
	{
		qb_sint32 start, end, from, to;
	};
	const qb_sint32 length = (qb_sint32)editor.getSample()->length;
	// On the 8-value sample 0: a reversed pair is ordered, a negative start or end or an empty
	// selection gives the whole sample, an end of 100 is cut to 8, and 100 to 20 clamps both ends
	// to 8, the empty range [8, 8).
	for (const Case& c : {Case{2, 5, 2, 5}, Case{5, 2, 2, 5}, Case{-1, 5, 0, length}, Case{3, -1, 0, length}, Case{4, 4, 0, length},
		Case{5, 100, 5, length}, Case{100, 20, length, length}})
	{
		editor.selectionStart = c.start;
		editor.selectionEnd = c.end;
		qb_sint32 from = -1, to = -1;
		editor.getToolRange(from, to);
		EXPECT_EQ(c.from, from) << c.start << ".." << c.end;
		EXPECT_EQ(c.to, to) << c.start << ".." << c.end;
	}
}
