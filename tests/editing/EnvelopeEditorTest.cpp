/*
 * Tests EnvelopeEditor on envelopes that a SongBuilder song owns: adding, deleting and dragging
 * points, moving the sustain and loop indices, the scaling tools, the clipboard and paste limits,
 * and undo stacks that stay tied to their envelope. The fixture attaches volume envelope 1 and
 * registers a RecordingListener before each test. EnvelopeContainer is tested separately for its
 * hex-text encoding and its slot bounds. A seeded test then mixes all these edits across two
 * envelopes and checks that full undo and full redo restore the encoded texts.
 */
#include "RecordingListener.h"

#include "support/formats/SongBuilder.h"

#include "editing/EnvelopeContainer.h"
#include "editing/EnvelopeEditor.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

typedef EditorBase::EditorNotifications N;
// Points as (x, y) pairs, so whole envelopes compare in a single EXPECT_EQ.
typedef std::vector<std::pair<int, int>> Points;

namespace
{
	// Only the first pointCount points are copied; entries past the count are ignored.
	Points pointsOf(const TEnvelope& envelope)
	{
		Points result;
		for (int i = 0; i < envelope.pointCount; i++)
			result.push_back({envelope.points[i].x, envelope.points[i].y});
		return result;
	}

	// The scaling tools take their factor as parameter 0 of a one-parameter set.
	FilterParameters factor(float value)
	{
		FilterParameters parameters(1);
		parameters.setParameter(0, value);
		return parameters;
	}
}

class EnvelopeEditorFixture : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// As the tests below show, this envelope has its sustain at point 1 and its loop end at
		// point 2.
		song.addEnvelope(XModule::EnvelopeVolume, {{0, 0}, {10, 64}, {20, 0}}, TEnvelope::TYPE_ON, 1, 0, 2);
		editor.addNotificationListener(&listener);
		attach(XModule::EnvelopeVolume, 1);
	}

	void attach(XModule::EnvelopeKinds kind, qb_uint32 number)
	{
		editor.attachEnvelope(song.module().getEnvelope(kind, number), &song.module());
	}

	TEnvelope& envelope() { return *editor.getEnvelope(); }

	SongBuilder song;
	RecordingListener listener;
	EnvelopeEditor editor;
};

TEST_F(EnvelopeEditorFixture, AddingPoints)
{
	// With point 1 selected, addPoint inserts halfway between points 1 and 2: x (10+20)/2 = 15, y
	// (64+0)/2 = 32. The selection then moves to the new point.
	editor.selectedPoint = 1;
	editor.addPoint();
	EXPECT_EQ((Points{{0, 0}, {10, 64}, {15, 32}, {20, 0}}), pointsOf(envelope()));
	EXPECT_EQ(2, editor.selectedPoint);
	EXPECT_EQ(3, editor.getLoopEndPtIndex()) << "indices above the insert move up";
	EXPECT_EQ(1, editor.getSustainPtIndex());
	// A selection past the end appends a point at the last x plus 10: 20 + 10 = 30.
	editor.selectedPoint = 40;
	editor.addPoint();
	EXPECT_EQ(30, envelope().points[4].x) << "a stray selection appends";
	// The envelope is filled to 12 points; the extra add must leave the count at 12.
	while (envelope().pointCount < 12)
		editor.addPoint();
	editor.addPoint();
	EXPECT_EQ(12, envelope().pointCount);

	// Adding to an empty pasted envelope yields two points, (0,128) and (10,128).
	TEnvelope empty = SongBuilder::makeEnvelope({}, 0);
	editor.pasteOther(empty);
	editor.addPoint();
	EXPECT_EQ((Points{{0, 128}, {10, 128}}), pointsOf(envelope()));

	editor.pasteOther(SongBuilder::makeEnvelope({{0, 0}, {65530, 5}}, 0));
	// A selection of -1 also appends.
	editor.selectedPoint = -1;
	editor.addPoint();
	EXPECT_EQ(65535, envelope().points[2].x) << "x + 10 saturates";
}

TEST_F(EnvelopeEditorFixture, DraggingIsOneStepAndKeepsOrder)
{
	// Only the notifications from the drag onward are kept.
	listener.received.clear();
	editor.startSelectionDragging(2);
	// Point 2 asks for (3,300) and ends at (11,256): x is kept one above the previous point's 10,
	// and y is capped at 256. Point 0 asks for (50,-4) and stays at (0,0).
	editor.setEnvelopePoint(2, 3, 300);
	editor.setEnvelopePoint(0, 50, -4);
	editor.endSelectionDragging();
	EXPECT_EQ((Points{{0, 0}, {10, 64}, {11, 256}}), pointsOf(envelope()));
	// The whole drag undoes as one step, and the drag sends a change, the undo sends UndoRedo and
	// then another change.
	EXPECT_TRUE(editor.undo());
	EXPECT_EQ((Points{{0, 0}, {10, 64}, {20, 0}}), pointsOf(envelope()));
	EXPECT_EQ((std::vector<N>{N::NotificationChanges, N::NotificationUndoRedo, N::NotificationChanges}),
		listener.received);
	EXPECT_FALSE(editor.undo());
	EXPECT_TRUE(editor.redo());
	EXPECT_EQ(11, envelope().points[2].x);
}

TEST_F(EnvelopeEditorFixture, DeletingPoints)
{
	editor.selectedPoint = 2;
	// Deleting the last point moves the selection to point 1 and pulls the loop end down from 2 to
	// 1.
	editor.deletePoint();
	EXPECT_EQ((Points{{0, 0}, {10, 64}}), pointsOf(envelope()));
	EXPECT_EQ(1, editor.selectedPoint);
	EXPECT_EQ(1, editor.getLoopEndPtIndex());
	// Deleting again does nothing once only two points are left.
	editor.deletePoint();
	EXPECT_EQ(2, envelope().pointCount) << "two points stay";

	EXPECT_TRUE(editor.undo());
	editor.selectedPoint = 0;
	// Deleting point 0 does not shift the others to x 0, and the sustain index drops from 1 to 0.
	editor.deletePoint();
	EXPECT_EQ((Points{{10, 64}, {20, 0}}), pointsOf(envelope())) << "x is kept";
	EXPECT_EQ(0, editor.getSustainPtIndex());

	EXPECT_TRUE(editor.undo());
	editor.selectedPoint = 7;
	editor.deletePoint();
	EXPECT_EQ(3, envelope().pointCount) << "a stale selection deletes nothing";
}

TEST_F(EnvelopeEditorFixture, PointIndicesStayInOrder)
{
	struct Case
	{
		void (EnvelopeEditor::*select)();
		qb_ubyte loopStart, loopEnd;
		int wantStart, wantEnd;
	};
	// In each row the selection stops where it would pass the other loop index or leave the point
	// range. Next start with 1,1 stays; next end at point 2, the last, stays; previous end from 2
	// with start 0 goes to 1.
	const Case cases[] = {
		{&EnvelopeEditor::selectNextLoopStartPoint, 1, 1, 1, 1},
		{&EnvelopeEditor::selectNextLoopStartPoint, 0, 2, 1, 2},
		{&EnvelopeEditor::selectPreviousLoopStartPoint, 0, 2, 0, 2},
		{&EnvelopeEditor::selectPreviousLoopEndPoint, 2, 2, 2, 2},
		{&EnvelopeEditor::selectNextLoopEndPoint, 0, 2, 0, 2},
		{&EnvelopeEditor::selectPreviousLoopEndPoint, 0, 2, 0, 1},
	};
	for (const Case& c : cases)
	{
		// reset runs before each row, so hasUndoStep reflects only that row's move, which is made
		// only when an index changed.
		editor.reset();
		envelope().loopStart = c.loopStart;
		envelope().loopEnd = c.loopEnd;
		(editor.*c.select)();
		EXPECT_EQ(c.wantStart, editor.getLoopStartPtIndex());
		EXPECT_EQ(c.wantEnd, editor.getLoopEndPtIndex());
		EXPECT_EQ(c.wantStart != c.loopStart || c.wantEnd != c.loopEnd, editor.hasUndoStep());
	}
	// The sustain goes from 1 to 2 and then stays at 2, the last point.
	editor.selectNextSustainPoint();
	editor.selectNextSustainPoint();
	EXPECT_EQ(2, editor.getSustainPtIndex());
	editor.enableSustain(true);
	editor.enableEnvelope(false);
	EXPECT_TRUE(editor.isSustainEnabled());
	EXPECT_FALSE(editor.isEnvelopeEnabled());
}

TEST_F(EnvelopeEditorFixture, ScalingSaturates)
{
	struct Case
	{
		qb_sint32 type;
		void (EnvelopeEditor::*tool)(const FilterParameters*);
		float factor;
		Points from, want;
	};
	const float infinity = std::numeric_limits<float>::infinity();
	// Type 1 scales y about 128: 0 becomes 128 + (0-128)*0.5 = 64, and 256 becomes 192. With -3, 0
	// becomes 512, capped to 256. Type 0 scales from 0, and 1e9 caps at 256. Type 2 is left
	// unchanged. The x scale doubles 1000 to 2000, caps 80000 to 65535, and an infinite factor
	// changes nothing.
	const std::vector<Case> cases = {
		{1, &EnvelopeEditor::tool_yScaleEnvelope, 0.5f, {{0, 0}, {5, 256}}, {{0, 64}, {5, 192}}},
		{0, &EnvelopeEditor::tool_yScaleEnvelope, 0.5f, {{0, 0}, {5, 256}}, {{0, 0}, {5, 128}}},
		{0, &EnvelopeEditor::tool_yScaleEnvelope, 1e9f, {{0, 1}, {5, 256}}, {{0, 256}, {5, 256}}},
		{1, &EnvelopeEditor::tool_yScaleEnvelope, -3.0f, {{0, 0}, {5, 128}}, {{0, 256}, {5, 128}}},
		{2, &EnvelopeEditor::tool_yScaleEnvelope, 0.5f, {{0, 10}, {5, 20}}, {{0, 10}, {5, 20}}},
		{0, &EnvelopeEditor::tool_xScaleEnvelope, 2.0f, {{0, 0}, {1000, 0}, {40000, 0}}, {{0, 0}, {2000, 0}, {65535, 0}}},
		{0, &EnvelopeEditor::tool_xScaleEnvelope, infinity, {{0, 0}, {7, 0}}, {{0, 0}, {7, 0}}},
	};
	for (const Case& c : cases)
	{
		std::vector<TEnvelopePoint> points;
		for (const auto& point : c.from)
			points.push_back({(qb_uword)point.first, (qb_uword)point.second});
		editor.pasteOther(SongBuilder::makeEnvelope(points, 0));
		editor.setEnvelopeType(c.type);
		const FilterParameters parameters = factor(c.factor);
		(editor.*c.tool)(&parameters);
		EXPECT_EQ(c.want, pointsOf(envelope())) << c.factor;
	}
}

TEST_F(EnvelopeEditorFixture, ClipboardAndPasteLimits)
{
	// The copy goes to a single shared clipboard, which pasteCopy reads later.
	editor.makeCopy();
	ASSERT_TRUE(EnvelopeEditor::ClipBoard::getInstance().holdsCopy());
	// The envelope claims 25 points. The paste keeps 12, and its out-of-range sustain and loop end
	// become 11, the last kept point.
	TEnvelope wide = SongBuilder::makeEnvelope({{0, 1}, {1, 2}}, 0, 200, 100, 50);
	wide.pointCount = 25;
	editor.pasteOther(wide);
	EXPECT_EQ(12, envelope().pointCount);
	EXPECT_EQ(11, editor.getSustainPtIndex());
	EXPECT_EQ(11, editor.getLoopEndPtIndex());
	// Pasting the clipboard brings back the three-point envelope, and one undo returns to the
	// 12-point paste.
	editor.pasteCopy();
	EXPECT_EQ((Points{{0, 0}, {10, 64}, {20, 0}}), pointsOf(envelope()));
	EXPECT_TRUE(editor.undo());
	EXPECT_EQ(12, envelope().pointCount);
}

TEST_F(EnvelopeEditorFixture, StacksFollowTheirEnvelopeThroughDetachAndGrowth)
{
	// With these 8, there are nine volume envelopes. Each one gets one added point and is then
	// detached, and a detached editor reports no undo step.
	for (int i = 0; i < 8; i++)
		song.addEnvelope(XModule::EnvelopeVolume, {{0, 0}, {10, 64}}, 0);
	for (qb_uint32 number = 1; number <= 9; number++)
	{
		attach(XModule::EnvelopeVolume, number);
		editor.selectedPoint = -1;
		editor.addPoint();
		editor.attachEnvelope(nullptr, &song.module());
		EXPECT_FALSE(editor.hasUndoStep());
	}
	// The envelope list grows by 40 so that the stacks must follow their envelopes through the
	// growth.
	for (int i = 0; i < 40; i++)
		song.addEnvelope(XModule::EnvelopeVolume, {{0, 0}}, 0);
	for (qb_uint32 number = 2; number <= 9; number++)
	{
		attach(XModule::EnvelopeVolume, number);
		EXPECT_TRUE(editor.undo()) << number;
	}
	attach(XModule::EnvelopeVolume, 1);
	// Envelope 1 can no longer be undone, so its added point stays: 3 + 1 = 4 points.
	EXPECT_FALSE(editor.undo()) << "the ninth envelope dropped the first one's steps";
	EXPECT_EQ(4, envelope().pointCount);
}

TEST(EnvelopeContainerTest, DefaultTextsRoundTrip)
{
	const std::string volume = "060203050700000000C000040100000800B0000E00200018005800200020";
	const std::string panning = "06020305000000000080000A00A0001E006000320080003C008000460080";
	// Decoding gives the points and indices asserted here, and encoding them again reproduces the
	// same text exactly.
	const TEnvelope decoded = EnvelopeContainer::decodeEnvelope(volume.c_str());
	EXPECT_EQ((Points{{0, 192}, {4, 256}, {8, 176}, {14, 32}, {24, 88}, {32, 32}}), pointsOf(decoded));
	EXPECT_EQ(2, decoded.sustainStart);
	EXPECT_EQ(3, decoded.loopStart);
	EXPECT_EQ(5, decoded.loopEnd);
	EXPECT_EQ(7, decoded.type);
	EXPECT_EQ(volume, std::string(EnvelopeContainer::encodeEnvelope(decoded)));
	const TEnvelope pan = EnvelopeContainer::decodeEnvelope(panning.c_str());
	EXPECT_EQ((Points{{0, 128}, {10, 160}, {30, 96}, {50, 128}, {60, 128}, {70, 128}}), pointsOf(pan));
	EXPECT_EQ(panning, std::string(EnvelopeContainer::encodeEnvelope(pan)));
	// Lowercase hex decodes the same way and encodes back in uppercase.
	EXPECT_EQ(volume, std::string(EnvelopeContainer::encodeEnvelope(EnvelopeContainer::decodeEnvelope(
		"060203050700000000c000040100000800b0000e00200018005800200020"))));
}

TEST(EnvelopeContainerTest, OddTextsDecodeInsideTheLimits)
{
	// An envelope with no points still encodes to a 12-character text, and its type survives the
	// round trip.
	TEnvelope none = SongBuilder::makeEnvelope({}, 0x10);
	none.sustainEnd = 0;
	EXPECT_EQ("000000001000", std::string(EnvelopeContainer::encodeEnvelope(none)));
	EXPECT_EQ(0x10, EnvelopeContainer::decodeEnvelope("000000001000").type);

	// A claimed point count above 12 is capped at 12, and the loop indices are capped at 11.
	const TEnvelope claimed = EnvelopeContainer::decodeEnvelope("FF00C8C8");
	EXPECT_EQ(12, claimed.pointCount);
	EXPECT_EQ(11, claimed.loopStart);
	EXPECT_EQ(11, claimed.loopEnd);
	EXPECT_EQ(0, claimed.points[0].x) << "missing characters read 0";

	// Text that is not hex still decodes to the result asserted here, and an empty string gives no
	// points.
	const TEnvelope junk = EnvelopeContainer::decodeEnvelope("01ZZ00000000G0010002");
	EXPECT_EQ((Points{{1, 2}}), pointsOf(junk));
	EXPECT_EQ(0, junk.sustainStart);
	EXPECT_EQ(0, EnvelopeContainer::decodeEnvelope("").pointCount);
}

TEST(EnvelopeContainerTest, SlotsOutsideTheStoreAreIgnored)
{
	// Slots run from 0 to 9. Storing at -1 or 10 is ignored and restoring there gives nullptr,
	// while an unused valid slot gives an envelope with no points.
	EnvelopeContainer container(10);
	const TEnvelope envelope = SongBuilder::makeEnvelope({{0, 5}}, 1);
	container.store(-1, envelope);
	container.store(10, envelope);
	EXPECT_EQ(nullptr, container.restore(10));
	EXPECT_EQ(nullptr, container.restore(-1));
	EXPECT_EQ(0, container.restore(0)->pointCount);
	container.store(9, envelope);
	EXPECT_EQ(5, container.restore(9)->points[0].y);
}

// Seeded edits over two envelopes with detaches and a growing list in
// between: undoing everything gives both records of the start, redoing
// everything those of the end.
TEST_F(EnvelopeEditorFixture, UndoingAndRedoingEverythingGivesTheSavedEnvelopes)
{
	// A panning envelope is added so that the edits switch between two kinds.
	song.addEnvelope(XModule::EnvelopePanning, {{0, 128}, {30, 20}}, TEnvelope::TYPE_ON);
	const std::vector<std::pair<XModule::EnvelopeKinds, qb_uint32>> places = {
		{XModule::EnvelopeVolume, 1}, {XModule::EnvelopePanning, 1}};
	// Comparing encoded texts compares every field the encoding holds for both envelopes.
	auto texts = [this, &places]() {
		std::vector<std::string> result;
		for (const auto& place : places)
			result.push_back(std::string(EnvelopeContainer::encodeEnvelope(*song.module().getEnvelope(place.first, place.second))));
		return result;
	};
	// Each seed builds on the song the previous seed left behind; only its start texts are read
	// fresh.
	for (unsigned seed = 1; seed <= 20; seed++)
	{
		std::mt19937 random(seed);
		// pick(n) returns a value from 0 to n-1.
		auto pick = [&random](int count) { return (int)(random() % (unsigned)count); };
		const std::vector<std::string> start = texts();
		for (int operation = 0; operation < 20; operation++)
		{
			const int which = pick(2);
			attach(places[(size_t)which].first, places[(size_t)which].second);
			editor.setEnvelopeType(which);
			// The selection ranges from -1 to 12, so stray and out-of-range selections are
			// covered.
			editor.selectedPoint = pick(14) - 1;
			// The factor is one of 0, 0.5, 1, 1.5 or 2.
			const FilterParameters parameters = factor((float)pick(5) * 0.5f);
			switch (pick(7))
			{
			case 0: editor.addPoint(); break;
			case 1: editor.deletePoint(); break;
			case 2:
				editor.startSelectionDragging(editor.selectedPoint);
				editor.setEnvelopePoint(editor.selectedPoint, pick(300), pick(300));
				editor.endSelectionDragging();
				break;
			case 3: editor.tool_yScaleEnvelope(&parameters); break;
			case 4: editor.tool_xScaleEnvelope(&parameters); break;
			case 5: editor.selectNextLoopEndPoint(); break;
			default: editor.enableLoop(pick(2) == 0); break;
			}
			// Random detaches and list growth between edits test that the steps stay with their
			// envelope.
			if (pick(4) == 0)
				editor.attachEnvelope(nullptr, &song.module());
			if (pick(4) == 0)
				song.addEnvelope(XModule::EnvelopeVolume, {{0, 1}}, 0);
		}
		const std::vector<std::string> end = texts();
		for (const auto& place : places)
		{
			attach(place.first, place.second);
			// Each envelope is undone to the end of its own stack, and the two results together
			// must equal the start.
			while (editor.undo())
			{
			}
		}
		ASSERT_EQ(start, texts()) << "seed " << seed;
		for (const auto& place : places)
		{
			attach(place.first, place.second);
			while (editor.redo())
			{
			}
		}
		ASSERT_EQ(end, texts()) << "seed " << seed;
		// The editor is reset before the next seed begins its edits.
		editor.reset();
	}
}
