// Songs written by the XM writer and read back by the XM reader, as the
// editor imports every song.
#include "support/formats/ReaderFixtures.h"
#include "support/formats/ReaderTestSupport.h"
#include "support/formats/SongBuilder.h"
#include "support/formats/SongEquality.h"
#include "support/files/TempDirectory.h"
#include "support/formats/XMFileLayout.h"
#include "support/formats/XMFixtures.h"
#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
	// Saves the song and loads the file into `reloaded`; the file's bytes.
	std::vector<qb_ubyte> saveAndReload(XModule& module, XModule& reloaded)
	{
		// The song is written into a fresh temporary directory, and its bytes are read back before
		// `directory` leaves this function.
		TempDirectory directory;
		const std::string path = directory.file("song.xm");
		// Both calls give 0 on success; EXPECT rather than ASSERT keeps the test running after a
		// failure, so the later checks still report.
		EXPECT_EQ(module.saveExtendedModule(path.c_str()), 0);
		EXPECT_EQ(reloaded.loadModule(path.c_str()), 0);
		// Whatever type the source song had, the reloaded song is an XM song.
		EXPECT_EQ(reloaded.type, XModule::ModuleType_XM);
		EXPECT_TRUE(songKeepsInvariants(reloaded));
		return readFileBytes(path);
	}

	// Fills sample `index` with `length` values (i * 7 + seed * 13) % 120 - 60, each in -60..59,
	// so different seeds give different data; with seed 1 the first values are -47, -40, -33.
	void giveSample(XModule& module, qb_uint32 index, qb_uint32 length, qb_sint32 seed, bool wide = false)
	{
		Values values(length);
		for (qb_uint32 i = 0; i < length; i++)
			values[i] = (qb_sint32)((i * 7 + seed * 13) % 120) - 60;
		fillSample(module, (qb_sint32)index, values, wide);
	}
}

TEST(XMWriterRoundTrip, EveryXMFixtureComesBackEqual)
{
	const std::vector<XMBuilder::Song> fixtures = XMFixtures::all();
	for (size_t f = 0; f < fixtures.size(); f++)
	{
		SCOPED_TRACE("fixture " + std::to_string(f));
		XModule original;
		// Each fixture is built as XM bytes, loaded, saved and reloaded, and
		// SongEquality::describe is expected to find no difference.
		ASSERT_EQ(loadBytes(original, XMBuilder::bytes(fixtures[f])), 0);
		XModule reloaded;
		const std::vector<qb_ubyte> written = saveAndReload(original, reloaded);
		EXPECT_EQ(SongEquality::describe(original, reloaded), "");

		// Writing the song read back gives the same bytes again.
		XModule again;
		// A second save of the reloaded song must match the first file byte for byte, so writing
		// is stable on its own output.
		EXPECT_EQ(saveAndReload(reloaded, again), written);
	}
}

TEST(XMWriterRoundTrip, ImportedSongsOfEveryReaderLoadBack)
{
	// Songs read from every reader's fixtures, whatever their format, must save as XM and reload;
	// only what XM can hold is compared.
	for (const ReaderFixture& fixture : readerFixtures())
	{
		SCOPED_TRACE(fixture.name);
		XModule imported;
		ASSERT_EQ(loadBytes(imported, fixture.bytes), 0);
		XModule reloaded;
		saveAndReload(imported, reloaded);
		EXPECT_EQ(reloaded.header.orderCount, imported.header.orderCount);
		// Orders are compared over the imported count only.
		EXPECT_EQ(0, std::memcmp(reloaded.header.orders, imported.header.orders, imported.header.orderCount));
		// XM channel counts are even: 5 channels reload as 6, while 4 stay 4.
		EXPECT_EQ(reloaded.header.channelCount, (imported.header.channelCount + 1) & ~1);
		// Empty patterns that no order plays are not written.
		EXPECT_EQ(reloaded.header.patternCount, std::max(imported.getNumUsedPatterns(), 1));
		for (qb_uint32 p = 0; p < reloaded.header.patternCount; p++)
		{
			const TXMPattern& before = imported.patterns[p];
			const TXMPattern& after = reloaded.patterns[p];
			// Patterns without data or rows are written as one empty row, so their row counts are
			// not compared.
			if (!before.data || before.rows == 0)
				continue;
			ASSERT_EQ(after.rows, before.rows) << p;
			// Notes inside XM's range and instruments stay where they were.
			for (qb_uint32 row = 0; row < before.rows; row++)
			{
				for (qb_uint32 channel = 0; channel < before.channels; channel++)
				{
					const qb_ubyte* cell = before.cell(row, channel);
					const qb_ubyte* back = after.cell(row, channel);
					// The instrument byte must survive in every cell, the note byte only when it
					// lies in 1..96, since other notes may change on writing, as 100 reads back as
					// 96 in the edge-case test below.
					EXPECT_EQ(back[1], cell[1]);
					if (cell[0] >= 1 && cell[0] <= 96)
					{
						EXPECT_EQ(back[0], cell[0]);
					}
				}
			}
		}
	}
}

TEST(XMWriterRoundTrip, WriterEdgeCasesAsTheReaderSeesThem)
{
	XModule module;
	newSong(module, 5);
	// The song counts as imported from IT, not as a native XM song.
	module.type = XModule::ModuleType_IT;
	// 24 bytes with three leading blanks, then '!' as the 25th letter: longer than 20, so the
	// blanks are skipped and the first 20 letters kept, "A title of 25 letter".
	std::memcpy(module.header.title, "   A title of 25 letters", 24);
	module.header.title[24] = '!';
	// Pattern 1 has no rows; an order plays it, so it is still written, as one row.
	module.patterns[1].allocate(0, 5, 2);
	module.header.orders[1] = 1;
	module.header.orderCount = 2;
	module.header.patternCount = 2;

	TModuleInstrument& instrument = module.instruments[0];
	instrument.sampleCount = 1;
	// Every note plays sample 3, which becomes the instrument's first written sample, samples[0]
	// after reloading.
	for (qb_uint32 note = 0; note < 120; note++)
		instrument.sampleMap[note] = 3;
	giveSample(module, 3, 64, 1, true);
	TXMSample& sample = module.samples[3];
	// All loop bits set at once read back as a ping-pong loop alone.
	sample.type |= TXMSample::TYPE_LOOP_MASK;
	sample.loopStart = 8;
	sample.loopLength = 40;
	sample.relativeNote = 2;
	TEnvelope envelope{};
	// 24 points are more than XM's 12; every second one is kept, so written point 11 is point 22:
	// x 88, y 256 - 176 = 80.
	envelope.pointCount = 24;
	for (qb_uword k = 0; k < 24; k++)
		envelope.points[k] = {(qb_uword)(k * 4), (qb_uword)(256 - k * 8)};
	envelope.type = TEnvelope::TYPE_ON;
	ASSERT_TRUE(module.addEnvelope(XModule::EnvelopeVolume, envelope));
	module.header.volumeEnvelopeCount = 1;
	// Envelope 1 is within both the header count and the list, so it is written.
	sample.volumeEnvelope = 1;
	// Loops are prepared before saving, yet the reloaded values must still equal the sample's own
	// values.
	module.postProcessSamples();
	qb_ubyte* cell = module.patterns[0].cell(0, 4);
	// Note 100 lies above the 96 XM notes: the instrument's notes move down by 4, so 100 reads
	// back as 96 and 20 as 16, and the sample's relative note rises by 4.
	cell[0] = 100;
	cell[1] = 1;
	module.patterns[0].cell(1, 4)[0] = 20;

	XModule reloaded;
	saveAndReload(module, reloaded);
	EXPECT_EQ(reloaded.header.channelCount, 6);
	EXPECT_EQ(std::string(reloaded.header.title), "A title of 25 letter");
	EXPECT_EQ(reloaded.patterns[1].rows, 1);
	EXPECT_EQ(reloaded.patterns[0].cell(0, 4)[0], 96);
	EXPECT_EQ(reloaded.patterns[0].cell(1, 4)[0], 16);
	// Channel 5 exists only after rounding up to six and stays empty.
	EXPECT_EQ(reloaded.patterns[0].cell(0, 5)[0], 0);
	const TXMSample& back = reloaded.samples[0];
	EXPECT_EQ(back.type, TXMSample::TYPE_16BIT | TXMSample::TYPE_LOOP_PINGPONG);
	EXPECT_EQ(back.relativeNote, 2 + 4);
	EXPECT_EQ(valuesOf(back), valuesOf(sample));
	const TEnvelope* written = reloaded.getEnvelope(XModule::EnvelopeVolume, back.volumeEnvelope);
	ASSERT_NE(written, nullptr);
	EXPECT_EQ(written->pointCount, 12);
	EXPECT_EQ(written->points[11].x, 88);
	EXPECT_EQ(written->points[11].y, 256 - 22 * 8);
}

TEST(XMWriterRoundTrip, SamplesLongerThanOneWriteChunkComeBackValueForValue)
{
	XModule module;
	newSong(module, 2);
	for (qb_uint32 i = 0; i < 2; i++)
	{
		TModuleInstrument& instrument = module.instruments[i];
		instrument.sampleCount = 1;
		// Instrument 0 plays slot 0 and instrument 1 slot 16 on every note.
		for (qb_sword& entry : instrument.sampleMap)
			entry = (qb_sword)(16 * i);
	}
	// 20000 8-bit values and 9000 16-bit ones, the latter 18000 bytes.
	giveSample(module, 0, 20000, 2);
	giveSample(module, 16, 9000, 3, true);

	XModule reloaded;
	saveAndReload(module, reloaded);
	// Native XM slots are kept, so both samples reload at their old numbers.
	for (qb_uint32 index : {0, 16})
		EXPECT_EQ(valuesOf(reloaded.samples[index]), valuesOf(module.samples[index])) << index;
}

TEST(XMWriterRoundTrip, InstrumentsWithMoreThanSixteenSamplesReloadWithTheirNotes)
{
	XModule module;
	newSong(module, 2);
	module.type = XModule::ModuleType_IT;
	TModuleInstrument& instrument = module.instruments[0];
	instrument.sampleCount = 24;
	// 24 samples over the 96 notes: samples 200..215 four notes each from
	// note 0, then 216..223 on single notes at the top, their other notes
	// going to sample 215.
	for (qb_uint32 note = 0; note < 120; note++)
		instrument.sampleMap[note] = (qb_sword)(note < 64 ? 200 + note / 4 : 215);
	// Notes 88..95 play the single-note samples 216..223.
	for (qb_uint32 k = 0; k < 8; k++)
		instrument.sampleMap[88 + k] = (qb_sword)(216 + k);
	// Lengths 20..43 and seeds 200..223 make each sample's values differ.
	for (qb_uint32 s = 200; s < 224; s++)
		giveSample(module, s, 20 + s - 200, (qb_sint32)s);
	module.patterns[0].cell(0, 0)[0] = 49;
	module.patterns[0].cell(0, 0)[1] = 1;

	XModule reloaded;
	saveAndReload(module, reloaded);
	// XM holds at most 16 samples per instrument; 200..215 cover four notes or more each, while
	// 216..223 cover one each.
	ASSERT_EQ(reloaded.instruments[0].sampleCount, 16);
	for (qb_uint32 note = 0; note < 96; note++)
	{
		const qb_sint32 original = instrument.sampleMap[note];
		// Dropped top notes play the sample of the nearest kept note, 87.
		const qb_sint32 expected = original >= 216 ? 215 : original;
		// Slots are renumbered on writing, so samples are matched by their values.
		const qb_sint32 slot = reloaded.instruments[0].sampleMap[note];
		ASSERT_GE(slot, 0);
		ASSERT_LT(slot, 16);
		EXPECT_EQ(valuesOf(reloaded.samples[slot]), valuesOf(module.samples[expected])) << "note " << note;
	}
}

TEST(XMWriterRoundTrip, MessageComesBackLineByLine)
{
	XModule module;
	newSong(module, 4);
	module.addSongMessageLine("made with");
	// The empty middle line must survive as a line of length 0.
	module.addSongMessageLine("");
	module.addSongMessageLine("QuibbTracker");
	XModule reloaded;
	saveAndReload(module, reloaded);
	ASSERT_NE(reloaded.message, nullptr);
	EXPECT_STREQ(reloaded.message, module.message);
	std::vector<qb_sint32> lengths;
	for (qb_sint32 length = reloaded.getFirstSongMessageLineLength(); length != -1; length = reloaded.getNextSongMessageLineLength())
		lengths.push_back(length);
	EXPECT_EQ(lengths, (std::vector<qb_sint32>{9, 0, 12}));
}
