/*
 * Tests ModuleEditor's moves of instruments and samples within one document and between two: copy,
 * swap, XI instrument files and WAV sample files. It also checks that each moved sample is
 * restamped with its new owner's envelopes, vibrato depth and fadeout. The fixture gives
 * instrument 0 of `first` two samples and a note map, then clears the changed flag, so each test
 * can see which document an operation marked. FaultScope fails one allocation at a time, and the
 * byte snapshots taken before then show that a failed operation leaves both documents unchanged.
 */
#include "DocumentFixture.h"

#include "support/files/TempDirectory.h"

#include "quibbplay/core/AllocationFaults.h"
#include "quibbplay/formats/xm/XIInstrument.h"

#include <cstring>
#include <functional>
#include <memory>

namespace
{
	// Disarms the seam whatever the test does.
	struct FaultScope
	{
		// The failure test counts n from 1 up to an operation's block count, so each allocation in
		// turn is the one that fails.
		explicit FaultScope(qb_uint64 n) { AllocationFaults::failNth(n); }
		~FaultScope() { AllocationFaults::failNth(0); }
	};

	// Song samples sit in one flat array, so slot s of instrument i is samples[i * SLOTS + s];
	// with sixteen slots, slot 1 of instrument 2 is sample 33.
	const int SLOTS = ModuleEditor::SLOTS_PER_INSTRUMENT;
}

class DocumentInstruments : public DocumentFixture
{
protected:
	void SetUp() override
	{
		DocumentFixture::SetUp();
		// Instrument 1 of the first song: two samples, its own vibrato and
		// fadeout, a note map using both.
		giveSample(first, 0, 0, 8, 1);
		// Slot 1 holds four values counting up from 20, which the tests later read back as {20,
		// 21, 22, 23}; slot 0 holds eight.
		giveSample(first, 0, 1, 4, 20);
		ModuleEditor::TEditorInstrument& entry = *first.getInstrumentInfo(0);
		entry.vibratoDepth = 5;
		entry.fadeout = 0x100;
		// Writes the edited entry into the song's sample records; the stamp checks compare the
		// samples against these entry values.
		first.updateInstrumentData(0);
		qb_ubyte map[96] = {};
		// Note 60 plays slot 1 and every other note plays slot 0; the song map holds absolute
		// sample indexes, so a copy into instrument 2 shows 2 * SLOTS + 1 there.
		map[60] = 1;
		first.updateSampleTable(0, map);
		first.setInstrumentName(0, "lead", 4);
		// Reset last so that hasChanged in a test reflects only that test's own operation.
		first.clearChanged();
	}

	const TXMSample& sampleOf(ModuleEditor& document, int instrument, int slot)
	{
		return song(document).samples[instrument * SLOTS + slot];
	}

	// The samples' records except data and the stamped fields agree.
	void expectCopyOf(const TXMSample& copy, const TXMSample& original)
	{
		// Equal contents but different data pointers: the copy owns its own block.
		EXPECT_EQ(values(copy), values(original));
		EXPECT_NE(copy.data, original.data);
		EXPECT_EQ(copy.length, original.length);
		EXPECT_EQ(std::string(copy.name), std::string(original.name));
	}

	void expectStampedBy(ModuleEditor& document, int instrument, const TXMSample& sample)
	{
		// The samples store envelope indexes as the entry's index plus one, and store twice the
		// vibrato depth and fadeout. Doubled fadeout 0x7FFF gives 0xFFFE, which is stored as
		// 0xFFFF; 0x100 gives 0x200.
		const ModuleEditor::TEditorInstrument& entry = *document.getInstrumentInfo(instrument);
		EXPECT_EQ(sample.volumeEnvelope, entry.volumeEnvelope + 1);
		EXPECT_EQ(sample.panningEnvelope, entry.panningEnvelope + 1);
		EXPECT_EQ(sample.vibratoDepth, entry.vibratoDepth * 2);
		EXPECT_EQ(sample.fadeout, entry.fadeout * 2 == 0xFFFE ? 0xFFFF : entry.fadeout * 2);
		EXPECT_EQ(sample.flags, 3);
	}
};

TEST_F(DocumentInstruments, CopyingAnInstrumentToAnotherDocument)
{
	const std::vector<qb_ubyte> source = savedBytes(first);
	// Destination comes first: instrument 2 of `second` receives instrument 0 of `first`.
	ASSERT_TRUE(ModuleEditor::copyInstrument(second, 2, first, 0));
	// The source document's saved bytes and changed flag stay as they were; only the target is
	// marked.
	EXPECT_EQ(savedBytes(first), source);
	EXPECT_FALSE(first.hasChanged());
	EXPECT_TRUE(second.hasChanged());
	for (int slot : {0, 1})
	{
		expectCopyOf(sampleOf(second, 2, slot), sampleOf(first, 0, slot));
		expectStampedBy(second, 2, sampleOf(second, 2, slot));
	}
	// The editor table keeps slot numbers while the song map holds the absolute index, 2 * 16 + 1
	// = 33.
	EXPECT_EQ(second.getSampleTable(2)[60], 1);
	EXPECT_EQ(song(second).instruments[2].sampleMap[60], 2 * SLOTS + 1);
	EXPECT_EQ(second.getInstrumentInfo(2)->vibratoDepth, 5);
	char name[23];
	second.getInstrumentName(2, name, 22);
	EXPECT_STREQ(name, "lead");
}

TEST_F(DocumentInstruments, SwappingInstrumentsInOneDocumentAndBetweenTwo)
{
	giveSample(second, 1, 0, 3, 50);
	// `second` instrument 1 held one 3-value sample starting at 50, so after the swap `first`
	// instrument 0 has that sample in slot 0 and nothing in slot 1.
	ASSERT_TRUE(ModuleEditor::swapInstruments(second, 1, first, 0));
	EXPECT_EQ(values(sampleOf(second, 1, 1)), std::vector<int>({20, 21, 22, 23}));
	EXPECT_EQ(values(sampleOf(first, 0, 0)), std::vector<int>({50, 51, 52}));
	EXPECT_EQ(sampleOf(first, 0, 1).data, nullptr);
	EXPECT_TRUE(first.hasChanged());
	EXPECT_TRUE(second.hasChanged());

	// Swapping within one document moves the two-sample instrument into the empty instrument 3 and
	// leaves instrument 1 empty.
	ASSERT_TRUE(ModuleEditor::swapInstruments(second, 3, second, 1));
	EXPECT_EQ(values(sampleOf(second, 3, 1)), std::vector<int>({20, 21, 22, 23}));
	EXPECT_EQ(sampleOf(second, 1, 0).data, nullptr);
	expectStampedBy(second, 3, sampleOf(second, 3, 1));
}

TEST_F(DocumentInstruments, CopyingAndSwappingSamplesRestampsThem)
{
	ModuleEditor::TEditorInstrument& target = *second.getInstrumentInfo(4);
	target.vibratoDepth = 9;
	// Doubled, 0x7FFF becomes 0xFFFE, so the stamp stores 0xFFFF.
	target.fadeout = 0x7FFF;
	// Argument order is target document, instrument, slot, then source document, instrument, slot.
	ASSERT_TRUE(ModuleEditor::copySample(second, 4, 3, first, 0, 1));
	expectCopyOf(sampleOf(second, 4, 3), sampleOf(first, 0, 1));
	expectStampedBy(second, 4, sampleOf(second, 4, 3));
	EXPECT_EQ(sampleOf(second, 4, 3).fadeout, 0xFFFF);
	EXPECT_TRUE(second.hasChanged());
	EXPECT_FALSE(first.hasChanged());

	// Each side now holds the other's sample (eight values against four), and each is restamped by
	// the instrument that now owns it.
	ASSERT_TRUE(ModuleEditor::swapSamples(second, 4, 3, first, 0, 0));
	EXPECT_EQ(values(sampleOf(second, 4, 3)).size(), 8u);
	EXPECT_EQ(values(sampleOf(first, 0, 0)), std::vector<int>({20, 21, 22, 23}));
	expectStampedBy(second, 4, sampleOf(second, 4, 3));
	expectStampedBy(first, 0, sampleOf(first, 0, 0));
	EXPECT_TRUE(first.hasChanged());
	// Every block sits in its own song's pool: freeing the songs (ASan)
	// frees each once.
}

TEST_F(DocumentInstruments, AFailedBlockLeavesBothDocumentsAsTheyWere)
{
	giveSample(second, 1, 0, 3, 50);
	// Snapshots taken before any failure; each failed run must reproduce them byte for byte.
	const std::vector<qb_ubyte> before[2] = {savedBytes(first), savedBytes(second)};
	struct Operation
	{
		const char* name;
		std::function<bool()> run;
		// How many blocks it makes; each is failed in turn.
		qb_uint64 blocks;
	};
	const Operation operations[] = {
		{"copy instrument", [&] { return ModuleEditor::copyInstrument(second, 1, first, 0); }, 2},
		{"swap instruments", [&] { return ModuleEditor::swapInstruments(second, 1, first, 0); }, 3},
		{"copy sample", [&] { return ModuleEditor::copySample(second, 1, 0, first, 0, 0); }, 1},
		{"insert", [&]
			{
				// The unique_ptr deletes the extracted instrument whether the insert succeeds or
				// fails.
				std::unique_ptr<XIInstrument> xi(first.extractXIInstrument(0));
				return second.insertXIInstrument(1, xi.get());
			}, 2},
	};
	for (const Operation& operation : operations)
	{
		for (qb_uint64 n = 1; n <= operation.blocks; n++)
		{
			{
				// The inner braces end the FaultScope before the comparisons, so savedBytes runs
				// with no fault armed.
				FaultScope fault(n);
				EXPECT_FALSE(operation.run()) << operation.name << " " << n;
			}
			// Streaming the operation name makes a failure report which operation changed a
			// document.
			EXPECT_EQ(savedBytes(first), before[0]) << operation.name;
			EXPECT_EQ(savedBytes(second), before[1]) << operation.name;
		}
	}
}

TEST_F(DocumentInstruments, InstrumentFilesRoundTrip)
{
	const std::string path = directory.file("lead.xi");
	ASSERT_TRUE(first.saveInstrument(path.c_str(), 0));
	ASSERT_TRUE(second.loadInstrument(path.c_str(), 5));
	EXPECT_EQ(values(sampleOf(second, 5, 1)), std::vector<int>({20, 21, 22, 23}));
	EXPECT_EQ(second.getSampleTable(5)[60], 1);
	expectStampedBy(second, 5, sampleOf(second, 5, 0));
	// Loading a missing file and saving into a directory that does not exist both report failure.
	EXPECT_FALSE(second.loadInstrument(directory.file("missing.xi").c_str(), 5));
	EXPECT_FALSE(first.saveInstrument(directory.file("no/such/directory.xi").c_str(), 0));
	{
		// While `full` is alive, the save cannot complete.
		FileSizeLimit full(16);
		EXPECT_FALSE(first.saveInstrument(path.c_str(), 0));
	}
	// The failed write kept the old file.
	ASSERT_TRUE(second.loadInstrument(path.c_str(), 6));
	// Eight values means slot 0 came from the first save, so the file on disk is still the one
	// written earlier.
	EXPECT_EQ(values(sampleOf(second, 6, 0)).size(), 8u);
}

TEST_F(DocumentInstruments, TableWriteBackAndCounts)
{
	qb_ubyte map[96] = {};
	map[0] = 255;
	map[1] = 16;
	map[2] = 254;
	map[3] = 15;
	// 255 passes through unchanged, 16 and 254 are out of slot range and become 0, and 15 becomes
	// 0 * 16 + 15 = 15.
	first.updateSampleTable(0, map);
	const qb_sword* songMap = song(first).instruments[0].sampleMap;
	EXPECT_EQ(songMap[0], 255);
	EXPECT_EQ(songMap[1], 0);
	EXPECT_EQ(songMap[2], 0);
	EXPECT_EQ(songMap[3], 15);
	// An instrument index past the table must be ignored without touching the song.
	first.updateSampleTable(200, map);

	first.getInstrumentInfo(0)->fadeout = 0x7FFF;
	first.updateInstrumentData(0);
	// Slot 15 holds no data, yet updateInstrumentData still stamps it: 0x7FFF doubled is stored as
	// 0xFFFF.
	EXPECT_EQ(sampleOf(first, 0, 15).fadeout, 0xFFFF);

	XModule& module = song(first);
	while (module.header.instrumentCount > 1)
		first.freeInstrument();
	// The extra call shows that freeing never takes the count below one instrument; 16 samples
	// remain, one instrument's worth.
	first.freeInstrument();
	EXPECT_EQ(module.header.instrumentCount, 1);
	EXPECT_EQ(module.header.sampleCount, 16);
	first.zapInstrument(0);
	// The freed records come back.
	EXPECT_EQ(first.allocateInstrument(), 0);
	// Success returns 0, and each new instrument adds sixteen sample records; at 255 instruments
	// the next call returns -1.
	EXPECT_EQ(module.header.instrumentCount, 2);
	EXPECT_EQ(module.header.sampleCount, 32);
	while (module.header.instrumentCount < 255)
		ASSERT_EQ(first.allocateInstrument(), 0);
	EXPECT_EQ(first.allocateInstrument(), -1);

	first.clearSample(0, 0);
	EXPECT_EQ(sampleOf(first, 0, 0).data, nullptr);
	// Clearing releases the data and resets the length, so the slot reads as empty.
	EXPECT_EQ(sampleOf(first, 0, 0).length, 0u);
}

TEST_F(DocumentInstruments, NamesAndFileNameProposals)
{
	struct Case
	{
		const char* instrument;
		const char* sample;
		const char* proposal;
	};
	// The proposal takes the sample name without its last extension and without '#' and spaces,
	// then falls back to the instrument name, then to "Untitled"; leading dots are dropped, so
	// "..xi" gives "xi" and "a b.c.raw" gives "ab.c".
	const Case cases[] = {
		{"piano", "kick.wav", "kick"},
		{"piano.xi", "###", "piano"},
		{"", "", "Untitled"},
		// A leading dot would hide the file: dots only are no name.
		{"piano", ".hidden", "hidden"},
		{"piano", "..kick.wav", "kick"},
		{"piano", "...", "piano"},
		{".", ".", "Untitled"},
		{"..xi", "", "xi"},
		{"##", "a b.c.raw", "ab.c"},
	};
	for (const Case& c : cases)
	{
		second.setInstrumentName(3, c.instrument, 32);
		second.setSampleName(3, 2, c.sample, 32);
		EXPECT_EQ(std::string(second.getSampleFileName(3, 2).getStrBuffer()), c.proposal) << c.sample;
	}
	second.setInstrumentName(3, "a name longer than twenty-two", 40);
	char name[33];
	second.getInstrumentName(3, name, 32);
	// The instrument name keeps 22 characters, which here ends at "twe".
	EXPECT_STREQ(name, "a name longer than twe");
	second.getSampleName(3, 2, name, 4);
	// The last sample name set was "a b.c.raw"; a limit of 4 returns its first four characters.
	EXPECT_STREQ(name, "a b.");
}

TEST_F(DocumentInstruments, SampleFilesRoundTripIntoASlot)
{
	const std::string path = directory.file("kick.wav");
	ASSERT_TRUE(first.saveSample(path.c_str(), 0, 1, ModuleEditor::SampleFormatTypeWAV));
	// Slot 16 is past the sixteen slots and format value 2 is not accepted, so both saves fail.
	EXPECT_FALSE(first.saveSample(path.c_str(), 0, 16, ModuleEditor::SampleFormatTypeWAV));
	EXPECT_FALSE(first.saveSample(path.c_str(), 0, 1, (ModuleEditor::SampleFormatTypes)2));
	EXPECT_EQ(ModuleEditor::getNumSampleChannels(path.c_str()), 1);

	// Set before the load so that the stamp check expects 3 * 2 = 6 in the loaded sample.
	second.getInstrumentInfo(2)->vibratoDepth = 3;
	ASSERT_TRUE(second.loadSample(path.c_str(), 2, 5, -1));
	const TXMSample& loaded = sampleOf(second, 2, 5);
	EXPECT_EQ(values(loaded), std::vector<int>({20, 21, 22, 23}));
	expectStampedBy(second, 2, loaded);
	char name[23];
	second.getSampleName(2, 5, name, 22);
	// The slot takes the loaded file's name.
	EXPECT_STREQ(name, "kick.wav");
	EXPECT_TRUE(second.hasChanged());
	// An out-of-range slot or instrument fails the load.
	EXPECT_FALSE(second.loadSample(path.c_str(), 2, 16, -1));
	EXPECT_FALSE(second.loadSample(path.c_str(), 200, 0, -1));
}
