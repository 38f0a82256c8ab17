/*
 * Tests the S3M loader by building files with S3MBuilder, loading them and checking the resulting
 * XModule: header flags, the order list, channel counts, packed pattern parsing, cell conversion
 * and the decoding of plain, 16-bit and ADPCM sample data. The helpers build sample instruments,
 * packed patterns and a baseline song whose one pattern uses channels 0 and 3 and whose order list
 * ends in 255. Most tests change that baseline. ChannelCountRules starts from an empty builder,
 * and MalformedHeaders patches single bytes of an already built file.
 */
#include "quibbplay/formats/s3m/LoaderS3M.h"
#include "support/formats/ReaderTestSupport.h"
#include "support/formats/S3MBuilder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
	S3MInstrumentSpec sampleInstrument(const std::string& name, std::vector<uint8_t> data, uint8_t flags = 0)
	{
		S3MInstrumentSpec in;
		in.dosName = name + ".SMP";
		in.name = name;
		in.flags = flags;
		// length counts values rather than bytes: when flags has bit 4 set, as SampleDataFormats
		// uses for 16-bit data, the byte count is halved, so six bytes give length 3.
		in.length = (uint32_t)((flags & 4) ? data.size() / 2 : data.size());
		in.data = std::move(data);
		return in;
	}

	S3MPatternSpec pattern(const std::vector<S3MEvent>& events)
	{
		S3MPatternSpec spec;
		spec.packed = S3MBuilder::pack(events);
		return spec;
	}

	S3MBuilder simpleS3M()
	{
		S3MBuilder s3m;
		s3m.title = "s3m song";
		s3m.orders = {0, 255};
		// The two events on row 0 at channels 0 and 3 make a four-channel song, which HeaderFields
		// expects as channelCount 4.
		s3m.patterns.push_back(pattern({s3mEvent(0, 0, 0x40, 1), s3mEvent(0, 3, 0x41, 1)}));
		return s3m;
	}
}

TEST(LoaderS3M, HeaderFields)
{
	S3MBuilder s3m = simpleS3M();
	// Global volume 32 is expected back as mainVolume 128, four times the file value.
	s3m.globalVolume = 32;
	s3m.speed = 3;
	s3m.tempo = 150;
	XModule module;
	ASSERT_EQ(loadBytes(module, s3m.build()), 0);
	EXPECT_EQ(module.type, XModule::ModuleType_S3M);
	EXPECT_STREQ(module.header.title, "s3m song");
	EXPECT_EQ(module.header.titleTerminator, 0x1A);
	EXPECT_EQ(0, std::memcmp(module.header.signature, "SCRM", 4));
	EXPECT_STREQ(module.header.tracker, "Screamtracker 3");
	EXPECT_EQ(module.header.mainVolume, 128);
	EXPECT_EQ(module.header.speed, 3);
	EXPECT_EQ(module.header.tempo, 150);
	EXPECT_EQ(module.header.flags, TModuleHeader::FLAG_SCREAM_TRACKER3_RULES | TModuleHeader::FLAG_SCREAM_TRACKER_FAMILY | TModuleHeader::FLAG_NO_CUT_AT_FIRST_TICK);
	EXPECT_EQ(module.header.frequencyTable, 0);
	EXPECT_EQ(module.header.channelCount, 4);
	const qb_ubyte panning[] = {64, 192, 64, 192};
	EXPECT_EQ(0, std::memcmp(module.header.panning, panning, 4));
	EXPECT_TRUE(songKeepsInvariants(module));

	// Scream Tracker 3.00 volume slides: by version or by the flag.
	s3m.version = 0x1300;
	ASSERT_EQ(loadBytes(module, s3m.build()), 0);
	EXPECT_EQ(module.header.flags, TModuleHeader::FLAG_SCREAM_TRACKER3_RULES | TModuleHeader::FLAG_SCREAM_TRACKER_FAMILY | TModuleHeader::FLAG_NO_CUT_AT_FIRST_TICK | TModuleHeader::FLAG_SLIDES_ON_FIRST_TICK);
	// At this version the first-tick slides flag is reached through header flag 0x40, and the
	// resulting flags must match the 0x1300 case.
	s3m.version = 0x1320;
	s3m.flags = 0x40;
	ASSERT_EQ(loadBytes(module, s3m.build()), 0);
	EXPECT_EQ(module.header.flags, TModuleHeader::FLAG_SCREAM_TRACKER3_RULES | TModuleHeader::FLAG_SCREAM_TRACKER_FAMILY | TModuleHeader::FLAG_NO_CUT_AT_FIRST_TICK | TModuleHeader::FLAG_SLIDES_ON_FIRST_TICK);
}

TEST(LoaderS3M, OrdersEndAtTheFirst255AndKeepSkipMarkers)
{
	S3MBuilder s3m = simpleS3M();
	// Order 254 is kept as a skip marker, and the list ends at the first 255, so the trailing 3 is
	// never read.
	s3m.orders = {0, 1, 254, 2, 255, 3};
	for (int i = 0; i < 3; i++)
		s3m.patterns.push_back(pattern({s3mEvent(0, 0, 0x40, 0)}));
	XModule module;
	ASSERT_EQ(readBytes<LoaderS3M>(module, s3m.build()), 0);
	EXPECT_EQ(module.header.orderCount, 4);
	// The slot after the four kept orders reads 0, which shows that nothing past the 255 was
	// copied.
	EXPECT_EQ(std::vector<int>(module.header.orders, module.header.orders + 5), (std::vector<int>{0, 1, 254, 2, 0}));
	module.setModuleLoaded(true);
	ASSERT_TRUE(module.validate());
	EXPECT_EQ(module.header.orderCount, 3) << "validation drops the skip marker";
}

TEST(LoaderS3M, ChannelCountRules)
{
	struct Case
	{
		std::vector<uint8_t> settings;
		std::vector<int> usedChannels;
		int songChannels;
		int patternChannels;
	};
	// Worked cases: with settings {0, 1, 2} and events on channels 0 and 7 the song keeps 3
	// channels and cuts channel 7. With no 255 at all the song starts at 32 channels and is
	// lowered to the highest used channel plus one, 20 + 1 = 21.
	const Case cases[] = {
		{{0, 8, 255, 1, 2}, {0, 1}, 2, 2},          // settings end at the first 255
		{{0, 1, 2, 3, 4, 5, 6, 7}, {0}, 2, 2},        // only channel 0 used: still 2
		{{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {0, 5}, 6, 6},
		{{0, 1, 2}, {0, 7}, 3, 3},                  // data beyond the song's channels is cut
		{{}, {0, 20}, 21, 21},                      // no 255 at all: 32 channels, lowered
	};
	for (const Case& c : cases)
	{
		S3MBuilder s3m;
		s3m.orders = {0};
		// Unlisted slots are filled with 255 so that the settings end right after the given
		// entries. An empty list zero-fills all 32 slots, so no slot holds 255.
		std::memset(s3m.channelSettings, c.settings.empty() ? 0 : 255, 32);
		std::copy(c.settings.begin(), c.settings.end(), s3m.channelSettings);
		std::vector<S3MEvent> events;
		for (int channel : c.usedChannels)
			events.push_back(s3mEvent(1, channel, 0x40, 0));
		s3m.patterns.push_back(pattern(events));
		XModule module;
		ASSERT_EQ(loadBytes(module, s3m.build()), 0);
		// The last used channel is streamed to name the failing case.
		EXPECT_EQ(module.header.channelCount, c.songChannels) << c.usedChannels.back();
		EXPECT_EQ(module.patterns[0].channels, c.patternChannels) << c.usedChannels.back();
	}
}

TEST(LoaderS3M, EmptyAndShortPatterns)
{
	S3MBuilder s3m = simpleS3M();
	s3m.orders = {0, 1, 2};
	S3MPatternSpec none;
	// An absent pattern is written with parapointer 0, and it still loads as 1 channel by 64 rows.
	none.present = false;
	s3m.patterns.push_back(none);
	S3MPatternSpec lengthOnly;
	// A default spec keeps packed empty, which the loader reads as a packed length of 2: the
	// pattern gets 2 channels and only empty cells.
	s3m.patterns.push_back(lengthOnly);
	XModule module;
	ASSERT_EQ(loadBytes(module, s3m.build()), 0);
	EXPECT_EQ(module.patterns[1].channels, 1) << "parapointer 0";
	EXPECT_EQ(module.patterns[1].rows, 64);
	EXPECT_EQ(module.patterns[2].channels, 2) << "packed length 2";
	EXPECT_EQ(cellOf(module, 2, 0, 0), (std::vector<int>{0, 0, 0, 0, 0, 0}));

	// More than 64 row ends: what follows is dropped.
	std::vector<uint8_t> packed(70, 0);
	// These event bytes follow 70 row ends, which is past row 64, so they are dropped and pattern
	// 0 keeps the 2 channels a pattern without events gets.
	packed.insert(packed.end(), {0x21, 0x40, 1});
	s3m.patterns[0].packed = packed;
	ASSERT_EQ(loadBytes(module, s3m.build()), 0);
	EXPECT_EQ(module.patterns[0].channels, 2);
	EXPECT_TRUE(songKeepsInvariants(module));
}

TEST(LoaderS3M, CellConversion)
{
	struct Case
	{
		S3MEvent in;
		std::vector<int> cell;
	};
	// Note bytes hold octave times 12 plus semitone plus 1, so 0x40 gives 49 and 0x9B gives 9 * 12
	// + 11 + 1 = 120. 0x9C would be 121 and becomes 0. A volume of 70 is capped at 255, and effect
	// 22 scales 32 to 128.
	const Case cases[] = {
		{s3mEvent(0, 0, 0x40, 1), {49, 1, 0, 0, 0, 0}},
		{s3mEvent(0, 0, 0x00, 2), {1, 2, 0, 0, 0, 0}},
		{s3mEvent(0, 0, 0x9B, 0), {120, 0, 0, 0, 0, 0}},
		{s3mEvent(0, 0, 0x9C, 0), {0, 0, 0, 0, 0, 0}},       // beyond note 120
		{s3mEvent(0, 0, 254, 0), {122, 0, 0, 0, 0, 0}},      // note off is a cut
		{s3mEvent(0, 0, 255, 3), {0, 3, 0, 0, 0, 0}},
		{s3mEvent(0, 0, -1, 0, 32), {0, 0, 0x0C, 128, 0, 0}},
		{s3mEvent(0, 0, -1, 0, 70), {0, 0, 0x0C, 255, 0, 0}},
		{s3mEvent(0, 0, -1, 0, -1, 1, 6), {0, 0, 0, 0, 0x1C, 6}},
		{s3mEvent(0, 0, -1, 0, -1, 2, 3), {0, 0, 0, 0, 0x0B, 3}},
		{s3mEvent(0, 0, -1, 0, -1, 3, 0x12), {0, 0, 0, 0, 0x0D, 0x12}},
		{s3mEvent(0, 0, -1, 0, -1, 4, 0x0F), {0, 0, 0, 0, 0x49, 0x0F}},
		{s3mEvent(0, 0, -1, 0, -1, 5, 0xF1), {0, 0, 0, 0, 0x48, 0xF1}},
		{s3mEvent(0, 0, -1, 0, -1, 6, 0xE2), {0, 0, 0, 0, 0x47, 0xE2}},
		{s3mEvent(0, 0, -1, 0, -1, 7, 0x20), {0, 0, 0, 0, 0x03, 0x20}},
		{s3mEvent(0, 0, -1, 0, -1, 8, 0x44), {0, 0, 0, 0, 0x04, 0x44}},
		{s3mEvent(0, 0, -1, 0, -1, 9, 0x31), {0, 0, 0, 0, 0x1D, 0x31}},
		{s3mEvent(0, 0, -1, 0, -1, 10, 0x37), {0, 0, 0, 0, 0x20, 0x37}},
		{s3mEvent(0, 0, -1, 0, -1, 11, 0x02), {0, 0, 0, 0, 0x06, 0x02}},
		{s3mEvent(0, 0, -1, 0, -1, 12, 0x20), {0, 0, 0, 0, 0x05, 0x20}},
		{s3mEvent(0, 0, -1, 0, -1, 13, 0x20), {0, 0, 0, 0, 0, 0}},
		{s3mEvent(0, 0, -1, 0, -1, 15, 0x10), {0, 0, 0, 0, 0x09, 0x10}},
		{s3mEvent(0, 0, -1, 0, -1, 17, 0x13), {0, 0, 0, 0, 0x1B, 0x13}},
		{s3mEvent(0, 0, -1, 0, -1, 18, 0x44), {0, 0, 0, 0, 0x07, 0x44}},
		{s3mEvent(0, 0, -1, 0, -1, 19, 0x8F), {0, 0, 0, 0, 0x08, 255}},
		{s3mEvent(0, 0, -1, 0, -1, 19, 0x84), {0, 0, 0, 0, 0x08, 64}},
		{s3mEvent(0, 0, -1, 0, -1, 19, 0xB3), {0, 0, 0, 0, 0x36, 3}},
		{s3mEvent(0, 0, -1, 0, -1, 19, 0xC2), {0, 0, 0, 0, 0x3C, 2}},
		{s3mEvent(0, 0, -1, 0, -1, 19, 0xD1), {0, 0, 0, 0, 0x3D, 1}},
		{s3mEvent(0, 0, -1, 0, -1, 19, 0xE4), {0, 0, 0, 0, 0x3E, 4}},
		{s3mEvent(0, 0, -1, 0, -1, 19, 0x12), {0, 0, 0, 0, 0, 0}},
		{s3mEvent(0, 0, -1, 0, -1, 19, 0xA1), {0, 0, 0, 0, 0, 0}},
		{s3mEvent(0, 0, -1, 0, -1, 20, 0x80), {0, 0, 0, 0, 0x16, 0x80}},
		{s3mEvent(0, 0, -1, 0, -1, 21, 0x11), {0, 0, 0, 0, 0x4A, 0x11}},
		{s3mEvent(0, 0, -1, 0, -1, 22, 32), {0, 0, 0, 0, 0x10, 128}},
		{s3mEvent(0, 0, -1, 0, -1, 22, 80), {0, 0, 0, 0, 0x10, 255}},
		{s3mEvent(0, 0, -1, 0, -1, 23, 0x0F), {0, 0, 0, 0, 0x59, 0x0F}},
		{s3mEvent(0, 0, -1, 0, -1, 24, 0x80), {0, 0, 0, 0, 0, 0}},
		{s3mEvent(0, 0, -1, 0, -1, 26, 0x01), {0, 0, 0, 0, 0, 0}},
	};
	S3MBuilder s3m = simpleS3M();
	std::vector<S3MEvent> events;
	int row = 0;
	for (const Case& c : cases)
	{
		S3MEvent e = c.in;
		// Cases fill rows 0 to 63 of channel 1 and then move on to channel 2, so one pattern holds
		// them all. The row and channel given in each case are overwritten.
		e.row = row++ % 64;
		e.channel = 1 + (int)(&c - cases) / 64;
		events.push_back(e);
	}
	s3m.patterns[0] = pattern(events);
	XModule module;
	ASSERT_EQ(loadBytes(module, s3m.build()), 0);
	row = 0;
	for (const Case& c : cases)
	{
		const int channel = 1 + (int)(&c - cases) / 64;
		EXPECT_EQ(cellOf(module, 0, row++ % 64, channel), c.cell) << "case " << (&c - cases);
	}
	// The new pattern 0 replaces the baseline's events and no case uses channel 0, so any
	// channel-0 cell must read empty.
	EXPECT_EQ(cellOf(module, 0, 63, 0), (std::vector<int>{0, 0, 0, 0, 0, 0})) << "the grid's empty cell";
}

TEST(LoaderS3M, SampleInstruments)
{
	S3MBuilder s3m = simpleS3M();
	// Flag 1 loops the sample: loop start 2 and end 6 give a loop length of 4. Volume 32 and c4spd
	// 8000 are expected back as 128 and as relativeNote -1 with finetune 30.
	S3MInstrumentSpec looped = sampleInstrument("looped", {1, 2, 3, 4, 5, 6, 7, 8}, 1);
	looped.loopStart = 2;
	looped.loopEnd = 6;
	looped.volume = 32;
	looped.c4spd = 8000;
	s3m.instruments.push_back(looped);
	S3MInstrumentSpec adlib;
	adlib.type = 2;
	adlib.name = "adlib";
	s3m.instruments.push_back(adlib);
	S3MInstrumentSpec emptyNamed;
	emptyNamed.type = 0;
	emptyNamed.name = "only a name";
	s3m.instruments.push_back(emptyNamed);
	// This entry carries data but has length 0, so it must produce no sample.
	S3MInstrumentSpec noLength = sampleInstrument("no length", {9, 9});
	noLength.length = 0;
	s3m.instruments.push_back(noLength);
	// The loop end lies before the loop start, so the sample loads with loop length 0 and type 0
	// yet still takes the next sample number, 1.
	S3MInstrumentSpec backwards = sampleInstrument("backwards", {1, 2, 3, 4});
	backwards.flags = 1;
	backwards.loopStart = 3;
	backwards.loopEnd = 1;
	s3m.instruments.push_back(backwards);
	S3MInstrumentSpec none;
	none.present = false;
	s3m.instruments.push_back(none);
	XModule module;
	ASSERT_EQ(loadBytes(module, s3m.build()), 0);
	// Only "looped" and "backwards" become samples, while all six slots, the absent one included,
	// count as instruments.
	EXPECT_EQ(module.header.sampleCount, 2);
	EXPECT_EQ(module.header.instrumentCount, 6);

	const TXMSample& first = module.samples[0];
	EXPECT_STREQ(first.name, "looped.SMP") << "the DOS name names the sample";
	EXPECT_STREQ(module.instruments[0].name, "looped");
	EXPECT_EQ(first.length, 8u);
	EXPECT_EQ(first.loopStart, 2u);
	EXPECT_EQ(first.loopLength, 4u);
	EXPECT_EQ(first.type, 1);
	EXPECT_EQ(first.volume, 128);
	EXPECT_EQ(first.flags, 1);
	EXPECT_EQ(first.panning, 128);
	EXPECT_EQ(first.relativeNote, -1);
	EXPECT_EQ(first.finetune, 30);
	EXPECT_EQ(module.instruments[0].sampleMap[60], 0);

	EXPECT_STREQ(module.instruments[1].name, "") << "AdLib slots stay nameless and silent";
	EXPECT_EQ(module.instruments[1].sampleCount, 0);
	EXPECT_STREQ(module.instruments[2].name, "only a name");
	EXPECT_EQ(module.instruments[3].sampleCount, 0) << "length 0 makes no sample";
	EXPECT_EQ(module.instruments[4].sampleMap[0], 1) << "the next sample instrument gets the next number";
	EXPECT_EQ(module.samples[1].loopLength, 0u);
	EXPECT_EQ(module.samples[1].type, 0);
	EXPECT_TRUE(songKeepsInvariants(module));
}

TEST(LoaderS3M, SampleDataFormats)
{
	// The format word says how plain data are stored: 2 unsigned, else signed.
	// 16-bit lengths count values already.
	for (uint16_t format : {1, 2})
	{
		S3MBuilder s3m = simpleS3M();
		s3m.sampleFormat = format;
		s3m.instruments.push_back(sampleInstrument("eight", {0x80, 0x81, 0x7F, 0x00}));
		s3m.instruments.push_back(sampleInstrument("sixteen", {0x00, 0x80, 0x34, 0x12, 0xFF, 0x7F}, 4));
		XModule module;
		ASSERT_EQ(loadBytes(module, s3m.build()), 0);
		const TXMSample& eight = module.samples[0];
		const TXMSample& sixteen = module.samples[1];
		EXPECT_EQ(sixteen.length, 3u);
		EXPECT_TRUE(sixteen.is16Bit());
		// Worked values: with format 2, 0x80 XOR 0x7F is 0xFF, read as -1, and the 16-bit 0x8000
		// XOR 0x7FFF is 0xFFFF, also -1. Format 1 reads the bytes as signed, so 0x80 is -128.
		if (format == 2)
		{
			EXPECT_EQ(valuesOf(eight), (std::vector<int>{-1, -2, 0, 127})) << "unsigned data are turned signed by XOR 0x7F";
			EXPECT_EQ(valuesOf(sixteen), (std::vector<int>{-1, 0x1234 ^ 0x7FFF, 0}));
		}
		else
		{
			EXPECT_EQ(valuesOf(eight), (std::vector<int>{-128, -127, 127, 0}));
			EXPECT_EQ(valuesOf(sixteen), (std::vector<int>{-32768, 0x1234, 32767}));
		}
	}
}

TEST(LoaderS3M, AdpcmSamples)
{
	S3MBuilder s3m = simpleS3M();
	// The 16-byte table is zero except entry 1, which is 3. The two data bytes after it give four
	// 4-bit indices, and the expected 3, 6, 9, 9 is a running sum of three steps of entry 1 and
	// then one of entry 0.
	std::vector<uint8_t> packed(16, 0);
	packed[1] = 3;
	packed.push_back(0x11);
	packed.push_back(0x01);
	S3MInstrumentSpec in = sampleInstrument("adpcm", packed);
	// length counts the four decoded values, not the 18 stored bytes.
	in.length = 4;
	in.packing = 4;
	s3m.instruments.push_back(in);
	XModule module;
	ASSERT_EQ(loadBytes(module, s3m.build()), 0);
	EXPECT_EQ(valuesOf(module.samples[0]), (std::vector<int>{3, 6, 9, 9}));
	EXPECT_EQ(module.samples[0].reserved, 0) << "the ADPCM mark is reset after loading";
}

TEST(LoaderS3M, MalformedHeaders)
{
	S3MBuilder s3m = simpleS3M();
	std::vector<uint8_t> bytes = s3m.build();
	bytes[29] = 17;
	XModule module;
	EXPECT_EQ(loadBytes(module, bytes), MODULE_LOAD_MALFORMED) << "file type other than 16";

	bytes = s3m.build();
	// Bytes 36 and 37 form the little-endian count 0x0101, which is 257.
	bytes[36] = 0x01;
	bytes[37] = 0x01;
	EXPECT_EQ(loadBytes(module, bytes), MODULE_LOAD_MALFORMED) << "257 patterns";

	bytes = s3m.build();
	bytes[32] = 0xFF;
	bytes[33] = 0x7F;
	EXPECT_EQ(loadBytes(module, bytes), MODULE_LOAD_MALFORMED) << "tables longer than the file";
}
