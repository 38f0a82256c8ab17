/*
 * Tests ModuleEditor's song-level editing: order-list length, restart and insertion limits,
 * patterns handed out or widened to 32 channels, trimming of unused trailing patterns, copying of
 * name text, and the changed flag set by sub-editors. ModuleEditorSong edits the editor's own
 * module directly through header references. InstrumentTable writes an XM built in memory into a
 * temp directory, opens it, and checks how the instrument table maps each instrument onto sixteen
 * absolute sample slots with doubled fadeout and vibrato.
 */
#include "DocumentFiles.h"

#include "editing/ModuleEditor.h"
#include "editing/PatternEditor.h"
#include "editing/SampleEditor.h"

#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
class ModuleEditorSong : public ::testing::Test
{
protected:
	ModuleEditor document;
	// Members are initialised in declaration order, so these references are valid only because
	// `document` is declared first.
	XModule& song = *document.getModule();
	TModuleHeader& header = song.header;

	// Writes the header directly, bypassing the editor, then clears the flag so that only later
	// editor calls can mark the document.
	void setOrders(const std::vector<qb_ubyte>& orders)
	{
		std::copy(orders.begin(), orders.end(), header.orders);
		header.orderCount = (qb_uword)orders.size();
		document.clearChanged();
	}
};

TEST_F(ModuleEditorSong, OrderCountAndRestartStayInRange)
{
	struct Case
	{
		int requested;
		int count;
	} cases[] = {{0, 1}, {-5, 1}, {5, 5}, {255, 255}, {256, 255}, {300, 255}};
	for (const Case& c : cases)
	{
		document.setNumOrders(c.requested);
		EXPECT_EQ(c.count, header.orderCount) << c.requested;
	}
	setOrders({0, 1, 2});
	header.restartPosition = 2;
	// With three orders the restart position is already on the last one (2), so it stays there and
	// nothing is marked changed.
	document.increaseRepeatPos();
	EXPECT_EQ(2, header.restartPosition);
	EXPECT_FALSE(document.hasChanged());
	// Deleting an order leaves the restart position where it was.
	document.deleteOrderPosition(0);
	EXPECT_EQ(2, header.orderCount);
	EXPECT_EQ(2, header.restartPosition);
	EXPECT_TRUE(document.hasChanged());
	// {0, 1, 2} becomes {1, 2}, then {2}; the third delete is refused because one order must
	// remain, so pattern 2 stays.
	document.deleteOrderPosition(0);
	document.deleteOrderPosition(0);
	EXPECT_EQ(1, header.orderCount);
	EXPECT_EQ(2, header.orders[0]);
}

TEST_F(ModuleEditorSong, InsertingOrdersRefusesAFullListAndPattern255)
{
	setOrders({3, 7});
	// Inserting at 0 duplicates that entry: {3, 7} becomes {3, 3, 7}.
	ASSERT_TRUE(document.insertNewOrderPosition(0));
	EXPECT_EQ((std::vector<qb_ubyte>{3, 3, 7}), std::vector<qb_ubyte>(header.orders, header.orders + 3));
	document.getPattern(3, false);
	document.getPattern(3, false)->cell(5, 1)[0] = 49;
	// The new entry after position 0 is pattern 8, with a separate block holding a copy of pattern
	// 3's cells.
	ASSERT_TRUE(document.seqCurrentOrderPosition(0, true));
	EXPECT_EQ((std::vector<qb_ubyte>{3, 8, 3, 7}), std::vector<qb_ubyte>(header.orders, header.orders + 4));
	ASSERT_NE(nullptr, song.patterns[8].data);
	EXPECT_NE(song.patterns[3].data, song.patterns[8].data);
	EXPECT_EQ(49, song.patterns[8].cell(5, 1)[0]);

	setOrders({255, 0});
	// With 255 in the list, sequencing is refused and the list keeps its two entries.
	EXPECT_FALSE(document.seqCurrentOrderPosition(1, false));
	EXPECT_EQ(2, header.orderCount);
	setOrders(std::vector<qb_ubyte>(255, 1));
	// A full list of 255 orders refuses both kinds of insert and leaves the changed flag clear.
	EXPECT_FALSE(document.insertNewOrderPosition(3));
	EXPECT_FALSE(document.seqCurrentOrderPosition(3, false));
	EXPECT_FALSE(document.hasChanged());
}

TEST_F(ModuleEditorSong, PatternsAreHandedOutThirtyTwoChannelsWide)
{
	TXMPattern* pattern = document.getPattern(5, false);
	ASSERT_NE(nullptr, pattern);
	// Asking for pattern 5 raises patternCount to 6 and allocates 64 rows by 32 channels.
	EXPECT_EQ(6, header.patternCount);
	EXPECT_EQ(64, pattern->rows);
	EXPECT_EQ(32, pattern->channels);
	EXPECT_EQ(nullptr, document.getPattern(256, false));

	// A narrow pattern is widened with its cells on the left.
	TXMPattern& narrow = song.patterns[6];
	// Three rows by four channels; row 2, channel 3 and row 1, channel 0 are marked to check that
	// they keep their places after widening.
	ASSERT_TRUE(narrow.allocate(3, 4, 2));
	narrow.cell(2, 3)[0] = 61;
	narrow.cell(1, 0)[4] = 0x0C;
	header.patternCount = 7;
	ASSERT_EQ(&narrow, document.getPattern(6, false));
	EXPECT_EQ(32, narrow.channels);
	EXPECT_EQ(3, narrow.rows);
	EXPECT_EQ(61, narrow.cell(2, 3)[0]);
	EXPECT_EQ(0x0C, narrow.cell(1, 0)[4]);
	// Channel 4 is new, so it is zero.
	EXPECT_EQ(0, narrow.cell(2, 4)[0]);
}

TEST_F(ModuleEditorSong, CleaningStopsAtTheFirstUsedPattern)
{
	setOrders({0, 2});
	for (int p = 0; p < 7; p++)
		document.getPattern(p, false);
	document.getPattern(4, false)->cell(0, 0)[0] = 1;
	// Patterns 5 and 6 are empty and not in the order list; 4 has a note.
	document.getPattern(0, true);
	// Emptying from the end stops at pattern 4 because it holds a note, leaving count 5.
	EXPECT_EQ(5, header.patternCount);
	EXPECT_EQ(nullptr, song.patterns[5].data);
	document.getPattern(4, false)->cell(0, 0)[0] = 0;
	// Now 4 and 3 are empty and go too; pattern 2 is in the order list, so the count stops at 3.
	document.getPattern(1, true);
	// Pattern 3 is empty, pattern 2 is in the order list.
	EXPECT_EQ(3, header.patternCount);
}

TEST_F(ModuleEditorSong, InsertTextCutsAndZeroFills)
{
	char field[40];
	std::memset(field, 'x', sizeof(field));
	ModuleEditor::insertText(field, "abc", 5);
	// The two bytes after "abc" are zeroed up to the limit of 5, and byte 5 keeps its 'x'.
	EXPECT_EQ(0, memcmp(field, "abc\0\0x", 6));
	ModuleEditor::insertText(field, "a text far longer than any name field holds", 40);
	EXPECT_EQ(0, memcmp(field, "a text far longer than any name field h", 33));
	// Even with a limit of 40, the write stops after 33 bytes, so field[33] keeps its 'x'.
	EXPECT_EQ('x', field[33]);
	document.setTitle("a title longer than twenty", 26);
	char title[32];
	// The first twenty characters end in a space, and the read-back drops it, leaving nineteen.
	document.getTitle(title, 31);
	// Read back as the song model trims it.
	EXPECT_STREQ("a title longer than", title);
}

TEST_F(ModuleEditorSong, EditorChangesMarkTheDocumentChanged)
{
	document.clearChanged();
	document.getPatternEditor()->notifyListener(EditorBase::NotificationChangesPending);
	// A pending-changes notice does not mark the document; a NotificationChanges from either the
	// sample or the pattern editor does.
	EXPECT_FALSE(document.hasChanged());
	document.getSampleEditor()->notifyListener(EditorBase::NotificationChanges);
	EXPECT_TRUE(document.hasChanged());
	// A sample change post-processes the samples for the mixer first.
	document.clearChanged();
	document.getPatternEditor()->notifyListener(EditorBase::NotificationChanges);
	EXPECT_TRUE(document.hasChanged());
}

class InstrumentTable : public ::testing::Test
{
protected:
	TempDirectory directory;
	ModuleEditor document;

	XModule& open(const XMBuilder::Song& song)
	{
		const std::string path = writeFileIn(directory, "t.xm", XMBuilder::bytes(song));
		// EXPECT rather than ASSERT, so a failed open is reported and the test goes on with the
		// editor's current module.
		EXPECT_TRUE(document.openSong(path.c_str()));
		return *document.getModule();
	}
};

TEST_F(InstrumentTable, EntriesOwnSixteenSlotsInInstrumentUnits)
{
	XMBuilder::Song source = smallXMSong();
	// Instrument 1 is a copy with a second sample, and note 10 mapped to slot 1.
	source.instruments.push_back(source.instruments[0]);
	source.instruments[1].samples.push_back(source.instruments[1].samples[0]);
	source.instruments[1].noteSamples[10] = 1;
	XModule& song = open(source);
	const ModuleEditor::TEditorInstrument& second = *document.getInstrumentInfo(1);
	// Every one of the sixteen slots is listed, as absolute indexes 16 to 31, whether or not it
	// holds data.
	EXPECT_EQ(16, second.numUsedSamples);
	EXPECT_EQ(16, second.usedSamples[0]);
	EXPECT_EQ(31, second.usedSamples[15]);
	EXPECT_EQ(1, document.getSampleTable(1)[10]);
	EXPECT_EQ(0, document.getSampleTable(1)[11]);
	// Only instruments 0 and 1 exist, so instrument 2 has no table.
	EXPECT_EQ(nullptr, document.getSampleTable(2));
	// Fadeout and vibrato depth: the samples hold twice the instrument's.
	EXPECT_EQ(0x100, second.fadeout);
	EXPECT_EQ(8, second.vibratoDepth);
	EXPECT_EQ(0x200, song.samples[16].fadeout);
	for (int s = 16; s < 32; s++)
		ASSERT_EQ(3, song.samples[s].flags) << s;
	EXPECT_EQ(16, song.instruments[1].sampleCount);
	// Slots without data: full volume, centred.
	EXPECT_EQ(255, song.samples[20].volume);
	EXPECT_EQ(128, song.samples[20].panning);
	// The first sample's envelope.
	EXPECT_EQ(song.samples[16].volumeEnvelope - 1, second.volumeEnvelope);
}

TEST_F(InstrumentTable, AForeignMapEntryBecomesSlotZeroAndIsRewritten)
{
	XModule& song = open(smallXMSong());
	song.instruments[0].sampleMap[40] = 17;
	song.instruments[0].sampleMap[41] = -1;
	song.instruments[0].sampleMap[42] = 3;
	// 17 is a slot of another instrument and -1 is no slot, so both become slot 0; 3 lies within
	// instrument 0 and stays.
	document.convertInstrument(0);
	EXPECT_EQ(0, document.getSampleTable(0)[40]);
	EXPECT_EQ(0, document.getSampleTable(0)[41]);
	EXPECT_EQ(3, document.getSampleTable(0)[42]);
	EXPECT_EQ(0, song.instruments[0].sampleMap[40]);
	EXPECT_EQ(0, song.instruments[0].sampleMap[41]);
	EXPECT_EQ(3, song.instruments[0].sampleMap[42]);
}

TEST_F(InstrumentTable, AnInstrumentWithoutSamplesGetsEnvelopesOfItsOwn)
{
	XModule& song = *document.getModule();
	song.createEmptySong(true, true, 4);
	for (int kind = 0; kind < XModule::EnvelopeKindCount; kind++)
		song.envelopeCount[kind] = 0;
	// Two instruments and no envelopes: instrument 0 takes envelope 0, and instrument 1 gets a new
	// envelope 1, so the volume count becomes 2.
	song.header.instrumentCount = 2;
	document.buildInstrumentTable();
	const ModuleEditor::TEditorInstrument& first = *document.getInstrumentInfo(0);
	const ModuleEditor::TEditorInstrument& second = *document.getInstrumentInfo(1);
	EXPECT_EQ(0, first.volumeEnvelope);
	EXPECT_EQ(0, first.panningEnvelope);
	EXPECT_EQ(1, second.volumeEnvelope);
	EXPECT_EQ(2u, song.envelopeCount[XModule::EnvelopeVolume]);
	EXPECT_EQ(2, song.header.volumeEnvelopeCount);
	EXPECT_EQ(2, song.header.panningEnvelopeCount);
	// Instrument 1's fadeout is 0x7FFF, so its samples get 0xFFFF and envelope index 1 + 1 = 2.
	EXPECT_EQ(0x7FFF, second.fadeout);
	for (int s = 16; s < 32; s++)
	{
		ASSERT_EQ(2, song.samples[s].volumeEnvelope) << s;
		ASSERT_EQ(2, song.samples[s].panningEnvelope) << s;
		ASSERT_EQ(0xFFFF, song.samples[s].fadeout) << s;
	}
	// Every note maps to 16, the absolute index of instrument 1's slot 0.
	for (int note = 0; note < 96; note++)
		ASSERT_EQ(16, song.instruments[1].sampleMap[note]);
}

TEST_F(InstrumentTable, GetEnvelopeStampsTheSlotsSample)
{
	XModule& song = open(smallXMSong());
	song.samples[3].volumeEnvelope = 0;
	song.samples[3].panningEnvelope = 0;
	const ModuleEditor::TEditorInstrument& entry = *document.getInstrumentInfo(0);
	// The zeroed envelope fields are filled in as a side effect of asking for the envelope.
	TEnvelope* volume = document.getEnvelope(0, 3, 0);
	EXPECT_EQ(entry.volumeEnvelope + 1, song.samples[3].volumeEnvelope);
	EXPECT_EQ(entry.panningEnvelope + 1, song.samples[3].panningEnvelope);
	EXPECT_EQ(&song.envelopes[XModule::EnvelopeVolume][entry.volumeEnvelope], volume);
	EXPECT_EQ(&song.envelopes[XModule::EnvelopePanning][entry.panningEnvelope], document.getEnvelope(0, 3, 1));
	// Kind 2 is neither volume nor panning; slot 16 is past one instrument's sixteen slots.
	EXPECT_EQ(nullptr, document.getEnvelope(0, 3, 2));
	EXPECT_EQ(nullptr, document.getEnvelope(0, 16, 0));
	EXPECT_EQ(nullptr, document.getEnvelope(1, 0, 0));
}
}
