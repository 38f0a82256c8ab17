/*
 * Tests the ProTracker MOD writer by saving songs built in memory, then checking the raw bytes
 * through offset helpers or loading the file back with the module loader. SongUnderTest builds the
 * song and fills pattern 0 and the samples. MODWriter::save writes it to a temporary directory and
 * returns a WrittenMod. WrittenMod reads fields at fixed offsets: a 20-byte title, 31 headers of
 * 30 bytes, the song length at 950, 128 orders, a 4-byte id at 1080 and 4-byte cells from 1084.
 */
#include "support/formats/ReaderTestSupport.h"
#include "support/formats/SampleTesting.h"
#include "support/formats/SongBuilder.h"
#include "support/files/TempDirectory.h"
#include "quibbplay/formats/LoaderToolkit.h"
#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
	// A new song with one empty 64-row pattern of two-column cells.
	struct SongUnderTest
	{
		XModule song;

		explicit SongUnderTest(int channels)
		{
			newSong(song, channels);
		}

		// Returns a pointer into the pattern's own storage, so writes through it change the song
		// directly.
		qb_ubyte* cell(int pattern, int row, int channel) { return song.patterns[pattern].cell((qb_uint32)row, (qb_uint32)channel); }

		void setCell(int row, int channel, qb_ubyte note, qb_ubyte instrument, qb_ubyte volumeEffect, qb_ubyte volumeOperand, qb_ubyte effect, qb_ubyte operand)
		{
			const qb_ubyte bytes[6] = {note, instrument, volumeEffect, volumeOperand, effect, operand};
			// Copies six bytes, so each cell of pattern 0 must be six bytes wide, as in the
			// two-column pattern newSong makes; only pattern 0 is ever written here.
			std::memcpy(cell(0, row, channel), bytes, 6);
		}

		// Instrument `instrument` (1-based) plays `sample` on every note.
		TXMSample& addSample(int instrument, int sample, const Values& values, bool sixteenBit = false)
		{
			// instrument is 1-based here, while sample is a 0-based index into song.samples.
			TModuleInstrument& entry = song.instruments[instrument - 1];
			entry.sampleCount = 1;
			// Every note slot points at the same sample, so the writer finds it whichever note it
			// looks up.
			for (qb_sword& mapped : entry.sampleMap)
				mapped = (qb_sword)sample;
			fillSample(song, sample, values, sixteenBit);
			return song.samples[sample];
		}
	};

	// The fields of a written file.
	struct WrittenMod
	{
		Bytes bytes;

		// Big-endian 16-bit read, the byte order of MOD length and loop fields; bytes 0x01, 0xF5
		// give 501.
		qb_uint32 word(size_t at) const { return (bytes[at] << 8) | bytes[at + 1]; }
		// Headers follow the 20-byte title at 30 bytes each; instrument 31 starts at 20 + 900 =
		// 920, and the block ends at 950, where songLength reads.
		size_t header(int instrument) const { return 20 + 30 * (size_t)(instrument - 1); }
		qb_uint32 lengthWords(int instrument) const { return word(header(instrument) + 22); }
		qb_ubyte finetune(int instrument) const { return bytes[header(instrument) + 24]; }
		qb_ubyte volume(int instrument) const { return bytes[header(instrument) + 25]; }
		qb_uint32 loopStart(int instrument) const { return word(header(instrument) + 26); }
		qb_uint32 loopLength(int instrument) const { return word(header(instrument) + 28); }
		qb_ubyte songLength() const { return bytes[950]; }
		// The 128-byte order table runs from 952 up to the id at 1080.
		Bytes orders() const { return Bytes(bytes.begin() + 952, bytes.begin() + 1080); }
		std::string id() const { return std::string(bytes.begin() + 1080, bytes.begin() + 1084); }
		Bytes cell(int channels, int pattern, int row, int channel) const
		{
			// Cells are 4 bytes each, row by row, with 64 rows per pattern; with 4 channels,
			// pattern 0 row 63 channel 3 is at 1084 + (63*4 + 3)*4 = 2104.
			const size_t at = 1084 + (((size_t)pattern * 64 + row) * channels + channel) * 4;
			return Bytes(bytes.begin() + at, bytes.begin() + at + 4);
		}
	};

	class MODWriter : public testing::Test
	{
	protected:
		TempDirectory dir;

		// expected is the writer's return value; EXPECT rather than ASSERT lets the file still be
		// read back when the code differs, so later checks show what was written.
		WrittenMod save(XModule& song, qb_sint32 expected = 0)
		{
			const std::string path = dir.file("song.mod");
			EXPECT_EQ(song.saveProtrackerModule(path.c_str()), expected);
			return WrittenMod{readFileBytes(path)};
		}
	};
}

TEST_F(MODWriter, HeaderOrdersAndPatterns)
{
	SongUnderTest s(4);
	// 27 bytes go in, but the header keeps only 20 of them.
	std::memcpy(s.song.header.title, "A title of more than twenty", 27);
	std::memcpy(s.song.instruments[0].name, "first instrument name!!", 23);
	// 0xFE is skipped and 0xFF ends the list, so only 0, 1 and 2 are written and pattern 5 never
	// is.
	const qb_ubyte orders[] = {0, 1, 0xFE, 2, 0xFF, 5};
	std::memcpy(s.song.header.orders, orders, sizeof(orders));
	s.song.header.orderCount = sizeof(orders);
	for (int p = 1; p < 6; p++)
		s.song.patterns[p].allocate(64, 4, 2);
	// Six patterns exist, but the file holds only those the written orders reach, 0 to 2, at 1024
	// bytes each (64 rows × 4 channels × 4 bytes).
	s.song.header.patternCount = 6;

	const WrittenMod mod = save(s.song);
	EXPECT_EQ(std::string(mod.bytes.begin(), mod.bytes.begin() + 20), "A title of more than");
	EXPECT_EQ(std::string(mod.bytes.begin() + 20, mod.bytes.begin() + 42), "first instrument name!");
	EXPECT_EQ(mod.lengthWords(31), 0u);
	EXPECT_EQ(mod.loopLength(31), 1u) << "an empty header has loop length 1";
	EXPECT_EQ(mod.songLength(), 3) << "the entries written, not the order count";
	EXPECT_EQ(mod.bytes[951], 127);
	Bytes expectedOrders(128, 0);
	expectedOrders[1] = 1;
	expectedOrders[2] = 2;
	EXPECT_EQ(mod.orders(), expectedOrders);
	EXPECT_EQ(mod.id(), "M.K.");
	EXPECT_EQ(mod.bytes.size(), 1084u + 3 * 1024) << "patterns 0 to 2, no sample data";
}

TEST_F(MODWriter, ChannelCountsGiveTheirIds)
{
	const struct
	{
		int channels;
		const char* id;
		int written;
	} cases[] = {{1, "2CHN", 2}, {3, "M.K.", 4}, {4, "M.K.", 4}, {6, "6CHN", 6}, {9, "10CH", 10}, {32, "32CH", 32}};
	for (const auto& c : cases)
	{
		SongUnderTest s(c.channels);
		// Note 49 gives period 428 (0x1AC): its high nibble 1 fills byte 0 and 0xAC fills byte 1.
		// Instrument 1's low nibble sits above effect F in byte 2, and operand 3 is byte 3.
		s.setCell(63, c.channels - 1, 49, 1, 0, 0, 0x0F, 3);
		const WrittenMod mod = save(s.song);
		EXPECT_EQ(mod.id(), c.id) << c.channels;
		ASSERT_EQ(mod.bytes.size(), 1084u + 64 * 4 * (size_t)c.written) << c.channels;
		EXPECT_EQ(mod.cell(c.written, 0, 63, c.channels - 1), Bytes({0x01, 0xAC, 0x1F, 0x03})) << c.channels;
		if (c.written > c.channels)
		{
			EXPECT_EQ(mod.cell(c.written, 0, 63, c.written - 1), Bytes({0, 0, 0, 0})) << "the added channel stays empty";
		}
	}
}

TEST_F(MODWriter, TooManyChannelsLeaveAnExistingFileAlone)
{
	// 34 channels is beyond the 32 that the previous test writes successfully.
	SongUnderTest s(34);
	const std::string path = writeFileIn(dir, "song.mod", {'o', 'l', 'd'});
	// The refused save must leave the earlier file's three bytes untouched.
	EXPECT_EQ(s.song.saveProtrackerModule(path.c_str()), MODULE_LOAD_MALFORMED);
	EXPECT_EQ(readFileBytes(path), Bytes({'o', 'l', 'd'}));
	// Zero channels is refused as well, and no file may be created.
	s.song.header.channelCount = 0;
	EXPECT_EQ(s.song.saveProtrackerModule(dir.file("none.mod").c_str()), MODULE_LOAD_MALFORMED);
	EXPECT_FALSE(fileExists(dir.file("none.mod")));

	SongUnderTest fits(4);
	{
		// The limit is below the 1084-byte header, so the write fails partway. The scope ends the
		// limit before the read-back, and that read-back must still find the old bytes.
		FileSizeLimit diskFull(1000);
		EXPECT_EQ(fits.song.saveProtrackerModule(path.c_str()), -1);
	}
	EXPECT_EQ(readFileBytes(path), Bytes({'o', 'l', 'd'}));
	// A path in a missing directory fails with -1, the same code as a failed write.
	EXPECT_EQ(fits.song.saveProtrackerModule(dir.file("no/such/dir.mod").c_str()), -1);
}

TEST_F(MODWriter, LengthsRoundUpToWordsAndStopAtTheFormatsLimit)
{
	SongUnderTest s(4);
	// odd[i] = i % 200 - 100, so odd[1000] is -100, and the stored byte is compared as signed.
	Values odd(1001);
	for (size_t i = 0; i < odd.size(); i++)
		odd[i] = (qb_sint32)(i % 200) - 100;
	// 1001 bytes round up to 501 words, and one zero byte pads the data.
	s.addSample(1, 0, odd);
	// 0x20005 bytes would need 0x10003 words, so the length stops at 0xFFFF words and only 0x1FFFE
	// bytes are written.
	s.addSample(2, 1, Values(0x20005, 7));
	const WrittenMod mod = save(s.song);
	EXPECT_EQ(mod.lengthWords(1), 501u);
	EXPECT_EQ(mod.lengthWords(2), 0xFFFFu);
	ASSERT_EQ(mod.bytes.size(), 1084u + 1024 + 1002 + 0x1FFFE);
	// Sample data starts after the header and the single 1024-byte pattern.
	const size_t data = 1084 + 1024;
	EXPECT_EQ((qb_sbyte)mod.bytes[data + 1000], odd[1000]);
	EXPECT_EQ(mod.bytes[data + 1001], 0) << "a zero byte completes the odd length";
	EXPECT_EQ(mod.bytes[data + 1002], 7) << "the next sample follows at once";
}

TEST_F(MODWriter, FinetuneVolumeAndLoops)
{
	SongUnderTest s(4);
	const Values values(4000, 1);
	struct Case
	{
		qb_sbyte finetune, relativeNote;
		qb_ubyte volume, type;
		qb_uint32 loopStart, loopLength;
		qb_uint32 nibble, writtenVolume, writtenStart, writtenLength;
	};
	// Finds the index into sfinetunes whose value is closest to getc4spd(0, 5); the strict
	// less-than keeps the lowest index on a tie. The third case expects that nibble.
	qb_sint32 nearest = 0;
	for (int i = 1; i < 16; i++)
	{
		if (std::abs(LoaderToolkit::sfinetunes[i] - XModule::getc4spd(0, 5)) < std::abs(LoaderToolkit::sfinetunes[nearest] - XModule::getc4spd(0, 5)))
			nearest = i;
	}
	// Volumes 255, 128, 100 and 0 become 64, 32, 25 and 0. Loop fields are written in words
	// rounded up: in the last case, start 101 gives 51 and length 51 gives 26. Samples without a
	// loop are written with a loop length of 1.
	const Case cases[] = {
		{-16, 0, 255, 0, 0, 0, 15, 64, 0, 1},
		{32, 0, 128, 0, 0, 0, 2, 32, 0, 1},
		{5, 0, 0, 0, 0, 0, (qb_uint32)nearest, 0, 0, 1},
		{0, -1, 100, 0, 0, 0, 8, 25, 0, 1},
		{0, 0, 255, TXMSample::TYPE_LOOP_FORWARD, 0, 1000, 0, 64, 1, 500},
		{0, 0, 255, TXMSample::TYPE_LOOP_FORWARD | TXMSample::TYPE_ONCE_THEN_LOOP, 0, 1000, 0, 64, 0, 500},
		{0, 0, 255, TXMSample::TYPE_LOOP_PINGPONG, 0, 4000, 0, 64, 0, 2000},
		{0, 0, 255, TXMSample::TYPE_LOOP_FORWARD, 101, 51, 0, 64, 51, 26},
	};
	int instrument = 1;
	for (const Case& c : cases)
	{
		// Each instrument gets its own sample, numbered one less than the instrument.
		TXMSample& sample = s.addSample(instrument, instrument - 1, values);
		sample.finetune = c.finetune;
		sample.relativeNote = c.relativeNote;
		sample.volume = c.volume;
		sample.type = c.type;
		sample.loopStart = c.loopStart;
		sample.loopLength = c.loopLength;
		instrument++;
	}
	const WrittenMod mod = save(s.song);
	for (int i = 1; i < instrument; i++)
	{
		const Case& c = cases[i - 1];
		EXPECT_EQ(mod.finetune(i), c.nibble) << i;
		EXPECT_EQ(mod.volume(i), c.writtenVolume) << i;
		EXPECT_EQ(mod.loopStart(i), c.writtenStart) << i;
		EXPECT_EQ(mod.loopLength(i), c.writtenLength) << i;
	}
}

TEST_F(MODWriter, CellsCarryPeriodsInstrumentsAndOneEffect)
{
	SongUnderTest s(4);
	s.setCell(0, 0, 49, 1, 0, 0, 0, 0);
	// Instrument 0x1F puts 1 in the high nibble of byte 0 and F in that of byte 2. The period 6848
	// is 0x1AC0, and its top bits are lost, leaving 0xAC0 split as 0x0A and 0xC0.
	s.setCell(1, 0, 1, 0x1F, 0, 0, 0, 0);
	s.setCell(2, 0, 24, 32, 0, 0, 0, 0);
	// The volume-column value 192 is written as effect C with 48, a quarter of it.
	s.setCell(3, 0, 0, 0, 0x0C, 192, 0, 0);
	s.setCell(4, 0, 0, 0, 0x0C, 192, 0x0A, 0x20);
	s.setCell(5, 0, 0, 0, 0, 0, 0x10, 0x80);
	s.setCell(6, 0, 121, 0, 0, 0, 0x3C, 2);
	s.setCell(7, 0, 0, 0, 0, 0, 0x20, 0x47);
	const WrittenMod mod = save(s.song);
	EXPECT_EQ(mod.cell(4, 0, 0, 0), Bytes({0x01, 0xAC, 0x10, 0x00})) << "C-4 is period 428";
	EXPECT_EQ(mod.cell(4, 0, 1, 0), Bytes({0x1A, 0xC0, 0xF0, 0x00})) << "note 1 is 6848, cut to 12 bits";
	EXPECT_EQ(mod.cell(4, 0, 2, 0), Bytes({0x07, 0x16, 0x00, 0x00})) << "instrument 32 is dropped; B-1 from the base octave's 907";
	EXPECT_EQ(mod.cell(4, 0, 3, 0), Bytes({0x00, 0x00, 0x0C, 48})) << "the volume column becomes C";
	EXPECT_EQ(mod.cell(4, 0, 4, 0), Bytes({0x00, 0x00, 0x0A, 0x20})) << "the effect wins over the volume column";
	EXPECT_EQ(mod.cell(4, 0, 5, 0), Bytes({0x00, 0x00, 0x00, 0x00})) << "G has no MOD form";
	EXPECT_EQ(mod.cell(4, 0, 6, 0), Bytes({0x00, 0x1A, 0x0E, 0xC2})) << "key off becomes a period of its own";
	EXPECT_EQ(mod.cell(4, 0, 7, 0), Bytes({0x00, 0x00, 0x00, 0x47}));
}

TEST_F(MODWriter, TwoHundredOrdersWriteTheFirst128)
{
	SongUnderTest s(4);
	// Orders cycle 0, 1, 2, so order 127 holds 127 % 3 = 1, and only patterns 0 to 2 are written.
	for (int i = 0; i < 200; i++)
		s.song.header.orders[i] = (qb_ubyte)(i % 3);
	s.song.header.orderCount = 200;
	for (int p = 1; p < 3; p++)
		s.song.patterns[p].allocate(64, 4, 2);
	s.song.header.patternCount = 3;
	const WrittenMod mod = save(s.song);
	EXPECT_EQ(mod.songLength(), 128);
	EXPECT_EQ(mod.orders()[127], 127 % 3);
	EXPECT_EQ(mod.bytes.size(), 1084u + 3 * 1024);
}

TEST_F(MODWriter, EachHeaderIsFollowedByTheDataOfItsOwnSample)
{
	SongUnderTest s(4);
	// Instrument 1 plays sample 0 below C-4 and sample 1 above; only the
	// first is its header's sample. Instrument 2 plays sample 2.
	s.addSample(1, 0, Values(10, 11));
	fillSample(s.song, 1, Values(20, 22), false);
	// Instrument 1's header must still carry sample 0's ten bytes, and sample 2's data must follow
	// right after them.
	for (int note = 48; note < 120; note++)
		s.song.instruments[0].sampleMap[note] = 1;
	s.song.instruments[0].sampleCount = 2;
	// The 16-bit sample of 0x1234 values is written as its high byte 0x12, as the read-back
	// expects.
	s.addSample(2, 2, Values(6, 0x1234), true);
	s.setCell(0, 0, 49, 2, 0, 0, 0, 0);

	const std::string path = dir.file("two.mod");
	ASSERT_EQ(s.song.saveProtrackerModule(path.c_str()), 0);
	XModule loaded;
	ASSERT_EQ(loaded.loadModule(path.c_str()), 0);
	EXPECT_EQ(loaded.type, XModule::ModuleType_MOD);
	// After loading, note 48 of each instrument leads to the one sample its MOD header holds.
	const TXMSample& first = loaded.samples[loaded.instruments[0].sampleMap[48]];
	const TXMSample& second = loaded.samples[loaded.instruments[1].sampleMap[48]];
	EXPECT_EQ(valuesOf(first), Values(10, 11));
	EXPECT_EQ(valuesOf(second), Values(6, 0x12)) << "16-bit values keep their high byte";
	EXPECT_EQ(cellOf(loaded, 0, 0, 0), std::vector<int>({49, 2, 0, 0}));
}

TEST_F(MODWriter, WrittenSongsReadBackWithTheirContent)
{
	SongUnderTest s(6);
	std::memcpy(s.song.header.title, "round trip", 10);
	Values ramp(300);
	for (size_t i = 0; i < ramp.size(); i++)
		ramp[i] = (qb_sint32)(i % 256) - 128;
	TXMSample& looped = s.addSample(1, 0, ramp);
	looped.type = TXMSample::TYPE_LOOP_FORWARD;
	looped.loopStart = 100;
	looped.loopLength = 200;
	// Volume 128 is written as 32 and must read back as 128.
	looped.volume = 128;
	s.addSample(3, 2, Values(64, -5));
	std::memcpy(s.song.instruments[0].name, "ramp", 4);
	s.setCell(0, 0, 37, 1, 0, 0, 0x0F, 4);
	s.setCell(1, 5, 60, 3, 0x0C, 255, 0x04, 0x37);
	s.setCell(2, 2, 72, 3, 0, 0, 0x3A, 5);
	s.setCell(63, 1, 25, 1, 0, 0, 0x0D, 0);
	// Pattern 1 has 32 rows, and the writer pads it to 64.
	s.song.patterns[1].allocate(32, 6, 2);
	s.song.header.patternCount = 2;
	s.song.header.orders[1] = 1;
	s.song.header.orderCount = 2;

	const std::string path = dir.file("round.mod");
	ASSERT_EQ(s.song.saveProtrackerModule(path.c_str()), 0);
	XModule loaded;
	ASSERT_EQ(loaded.loadModule(path.c_str()), 0);
	EXPECT_STREQ(loaded.header.title, "round trip");
	EXPECT_EQ(loaded.header.channelCount, 6);
	EXPECT_EQ(loaded.header.orderCount, 2);
	EXPECT_EQ(loaded.patterns[1].rows, 64) << "short patterns are padded to 64 rows";
	EXPECT_EQ(cellOf(loaded, 0, 0, 0), std::vector<int>({37, 1, 0x0F, 4}));
	EXPECT_EQ(cellOf(loaded, 0, 1, 5), std::vector<int>({60, 3, 0x04, 0x37}));
	EXPECT_EQ(cellOf(loaded, 0, 2, 2), std::vector<int>({72, 3, 0x3A, 5}));
	EXPECT_EQ(cellOf(loaded, 0, 63, 1), std::vector<int>({25, 1, 0x0D, 0}));
	const TXMSample& sample = loaded.samples[loaded.instruments[0].sampleMap[0]];
	// The ramp spans -128 to 127, so every signed byte value must survive the round trip.
	EXPECT_EQ(valuesOf(sample), ramp);
	EXPECT_EQ(sample.loopStart, 100u);
	EXPECT_EQ(sample.loopLength, 200u);
	EXPECT_EQ(sample.volume, 128);
	EXPECT_EQ(std::string(loaded.instruments[0].name, 4), "ramp");
	EXPECT_EQ(valuesOf(loaded.samples[loaded.instruments[2].sampleMap[0]]), Values(64, -5));
}
