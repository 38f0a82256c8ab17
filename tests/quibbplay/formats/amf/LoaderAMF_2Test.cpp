#include "quibbplay/formats/amf/LoaderAMF_2.h"
#include "support/formats/DMFBuilder.h"
#include "support/formats/ReaderFixtures.h"
#include "support/formats/ReaderTestSupport.h"
#include "support/formats/SongEquality.h"

#include <gtest/gtest.h>

using namespace DMFTrack;

namespace
{
	// One order of one channel playing track 1.
	DMFBuilder oneTrack(const std::vector<DMFEvent>& events, uint8_t version = 14)
	{
		DMFBuilder dmf;
		dmf.version = version;
		dmf.channels = 1;
		dmf.orders = {{64, {1}}};
		dmf.trackMap = {1};
		dmf.tracks = {events};
		return dmf;
	}

	std::vector<int> pannings(const XModule& module)
	{
		return std::vector<int>(module.header.panning, module.header.panning + module.header.channelCount);
	}

	std::vector<int> cellAfter(const std::vector<DMFEvent>& events, int row)
	{
		XModule module;
		EXPECT_EQ(loadBytes(module, oneTrack(events).build()), MODULE_LOAD_OK);
		return module.header.patternCount ? cellOf(module, 0, row, 0) : std::vector<int>();
	}
}

TEST(LoaderAMF_2, HeaderOfEachVersion)
{
	const struct
	{
		uint8_t version;
		int tempo;
		int speed;
		int rows;
	} cases[] = {{10, 125, 6, 64}, {12, 125, 6, 64}, {13, 150, 3, 64}, {14, 150, 3, 48}};
	for (const auto& c : cases)
	{
		DMFBuilder dmf = oneTrack({note(0, 60, 64)}, c.version);
		dmf.tempo = 150;
		dmf.speed = 3;
		dmf.orders[0].rows = 48;
		// Version 10: the first track number belongs to channel 0.
		dmf.remap = {0};
		XModule module;
		ASSERT_EQ(loadBytes(module, dmf.build()), MODULE_LOAD_OK) << (int)c.version;
		EXPECT_EQ(module.type, XModule::ModuleType_AMF);
		EXPECT_STREQ(module.header.signature, "DMF");
		EXPECT_STREQ(module.header.tracker, "..converted..");
		EXPECT_EQ(module.header.tempo, c.tempo) << (int)c.version;
		EXPECT_EQ(module.header.speed, c.speed) << (int)c.version;
		EXPECT_EQ(module.patterns[0].rows, c.rows) << (int)c.version;
		EXPECT_EQ(module.patterns[0].effectColumns, 3);
		EXPECT_EQ(cellOf(module, 0, 0, 0), (std::vector<int>{49, 0, 0x0C, 255, 0, 0, 0, 0})) << (int)c.version;
	}
}

// Events build track cells; the entries of a cell go to the columns the
// placement cursor chooses.
TEST(LoaderAMF_2, TrackEventsAndPlacement)
{
	const struct
	{
		const char* what;
		std::vector<DMFEvent> events;
		int row;
		std::vector<int> cell;
	} cases[] = {
		{"note with volume", {note(5, 60, 64)}, 5, {49, 0, 0x0C, 255, 0, 0, 0, 0}},
		{"note below 12 wraps to none", {note(5, 10, 32)}, 5, {0, 0, 0x0C, 128, 0, 0, 0, 0}},
		{"instrument 0 is the first", {instrument(5, 0)}, 5, {0, 1, 0, 0, 0, 0, 0, 0}},
		{"volume, effect", {entry(5, 3, 32), entry(5, 9, 0x44)}, 5, {0, 0, 0x0C, 128, 0x04, 0x44, 0, 0}},
		{"effect, effect", {entry(5, 9, 0x44), entry(5, 13, 2)}, 5, {0, 0, 0x0B, 2, 0x04, 0x44, 0, 0}},
		{"effect, volume, effect", {entry(5, 9, 0x44), entry(5, 3, 32), entry(5, 13, 2)}, 5, {0, 0, 0x0C, 128, 0x0B, 2, 0, 0}},
		{"volume, volume, volume", {entry(5, 3, 8), entry(5, 3, 16), entry(5, 3, 32)}, 5, {0, 0, 0x0C, 32, 0x0C, 64, 0x0C, 128}},
		{"an entry storing nothing moves the cursor", {entry(5, 5, 1), entry(5, 9, 0x44)}, 5, {0, 0, 0x04, 0x44, 0, 0, 0, 0}},
		{"a fourth entry of a note is dropped", {entry(5, 9, 1), entry(5, 6, 2), entry(5, 13, 3), note(5, 60, 64)}, 5,
			{49, 0, 0x03, 2, 0x0B, 3, 0, 0}},
		{"copy back 2 rows", {note(3, 60, 64), entry(3, 12, 25), copyBack(5, 2)}, 5, {49, 0, 0x0C, 255, 0x0D, 0x25, 0, 0}},
		{"copy back before row 0", {note(3, 60, 64), copyBack(5, 6)}, 5, {0, 0, 0, 0, 0, 0, 0, 0}},
		{"copy back replaces the row", {note(3, 60, 64), note(5, 61, 64), copyBack(5, 2)}, 5, {49, 0, 0x0C, 255, 0, 0, 0, 0}},
		{"255 ignored", {{5, 255, 7}, note(5, 60, 0)}, 5, {49, 0, 0x0C, 0, 0, 0, 0, 0}},
		{"closing 255s", {note(63, 60, 0), end()}, 63, {49, 0, 0x0C, 0, 0, 0, 0, 0}},
	};
	for (const auto& c : cases)
		EXPECT_EQ(cellAfter(c.events, c.row), c.cell) << c.what;
}

TEST(LoaderAMF_2, Entries)
{
	const struct
	{
		int code;
		int argument;
		int effect;
		int operand;
	} cases[] = {
		{1, 6, 0x1C, 6},
		{2, 0, 0x0A, 0}, {2, 0x13, 0x0A, 0x30}, {2, 0xFD, 0x0A, 3},
		{3, 0x40, 0x0C, 255}, {3, 0x50, 0x0C, 255}, {3, 0xFF, 0x0C, 253},
		{4, 0xFE, 0x01, 2}, {4, 0x13, 0x02, 3}, {4, 0, 0x02, 0},
		{5, 9, 0, 0},
		{6, 0x20, 0x03, 0x20}, {7, 0x21, 0x1D, 0x21}, {8, 0x37, 0x20, 0x37}, {9, 0x44, 0x04, 0x44},
		{10, 0x02, 0x05, 0x20}, {11, 0xFF, 0x06, 1},
		{12, 25, 0x0D, 0x25}, {12, 0xFB, 0x0D, 0xFB},
		{13, 3, 0x0B, 3}, {14, 3, 0, 0}, {15, 0x13, 0x1B, 0x13}, {16, 0x80, 0x09, 0x80},
		{17, 0, 0, 0}, {17, 0x12, 0x3A, 2}, {17, 0xFE, 0x3B, 2},
		{18, 0, 0, 0}, {18, 0x12, 0x32, 2}, {18, 0xFE, 0x31, 2},
		{19, 3, 0x3D, 3}, {20, 4, 0x3C, 4}, {21, 140, 0x16, 140}, {22, 1, 0, 0},
		{23, 64, 0, 0}, {23, 65, 0x08, 0xFF}, {23, 0x80, 0, 0},
	};
	for (const auto& c : cases)
	{
		qb_ubyte effect = 0xEE;
		qb_ubyte operand = 0xEE;
		const bool stored = LoaderAMF_2::convertEntry((qb_ubyte)c.code, (qb_ubyte)c.argument, effect, operand);
		EXPECT_EQ(stored, c.effect != 0) << c.code << " " << c.argument;
		EXPECT_EQ(effect, c.effect) << c.code << " " << c.argument;
		EXPECT_EQ(operand, c.operand) << c.code << " " << c.argument;
	}
}

// Orders whose tracks build the same pattern play one pattern; patterns
// no order plays then are dropped. Rows past a track's 64 stay empty.
TEST(LoaderAMF_2, PatternsMergedAndRowsKept)
{
	DMFBuilder dmf;
	dmf.channels = 2;
	dmf.orders = {{64, {1, 2}}, {64, {3, 0}}, {64, {1, 2}}, {100, {1, 2}}, {0, {3, 0}}, {64, {3, 0}}};
	dmf.trackMap = {1, 2, 3};
	dmf.tracks = {{note(0, 60, 64)}, {note(63, 40, 32)}, {instrument(10, 2)}};
	XModule module;
	ASSERT_EQ(loadBytes(module, dmf.build()), MODULE_LOAD_OK);
	ASSERT_EQ(module.header.patternCount, 4);
	ASSERT_EQ(module.header.orderCount, 6);
	EXPECT_EQ(std::vector<int>(module.header.orders, module.header.orders + 6), (std::vector<int>{0, 1, 0, 2, 3, 1}));
	EXPECT_EQ(module.patterns[2].rows, 100);
	EXPECT_EQ(cellOf(module, 2, 63, 1), (std::vector<int>{29, 0, 0x0C, 128, 0, 0, 0, 0}));
	EXPECT_EQ(cellOf(module, 2, 64, 0), (std::vector<int>(8, 0)));
	EXPECT_EQ(module.patterns[3].rows, 1);
	EXPECT_EQ(cellOf(module, 1, 10, 0), (std::vector<int>{0, 3, 0, 0, 0, 0, 0, 0}));
}

// Track numbers above the track count, map entries of 0 or above the
// tracks in the file and remap channels outside the song name nothing.
TEST(LoaderAMF_2, NumbersOutsideTheirTables)
{
	DMFBuilder dmf;
	dmf.version = 10;
	dmf.channels = 4;
	dmf.remap = {1, 9, 0, 2, 3};
	dmf.orders = {{64, {1, 1, 5, 2}}};
	dmf.trackMap = {1, 0};
	dmf.tracks = {{note(0, 60, 64)}};
	XModule module;
	ASSERT_EQ(loadBytes(module, dmf.build()), MODULE_LOAD_OK);
	EXPECT_EQ(cellOf(module, 0, 0, 1)[0], 49);
	for (int channel : {0, 2, 3})
		EXPECT_EQ(cellOf(module, 0, 0, channel)[0], 0) << channel;
}

// Samples of type 0 take no number; lengths and loops sit in the upper
// 24 bits of their fields.
TEST(LoaderAMF_2, Samples)
{
	DMFBuilder dmf = oneTrack({note(0, 60, 64)});
	DMFSampleSpec none;
	none.type = 0;
	DMFSampleSpec looped;
	looped.volume = 32;
	looped.rate = 16726;
	looped.loopStart = 4;
	looped.loopEnd = 30;
	for (int i = 0; i < 20; i++)
		looped.data.push_back((uint8_t)(i * 3));
	DMFSampleSpec shortLoop;
	shortLoop.loopStart = 4;
	shortLoop.loopEnd = 6;
	shortLoop.data.assign(10, 0x11);
	dmf.samples = {none, looped, shortLoop};
	XModule module;
	ASSERT_EQ(loadBytes(module, dmf.build()), MODULE_LOAD_OK);
	EXPECT_EQ(module.header.instrumentCount, 3);
	ASSERT_EQ(module.header.sampleCount, 2);
	EXPECT_EQ(module.instruments[0].sampleCount, 0);
	EXPECT_EQ(module.instruments[1].sampleMap[0], 0);
	EXPECT_EQ(module.instruments[2].sampleMap[119], 1);
	const TXMSample& sample = module.samples[0];
	EXPECT_EQ(sample.length, 20u);
	EXPECT_EQ(sample.volume, 128);
	EXPECT_EQ(sample.relativeNote, 12);
	EXPECT_EQ(sample.loopStart, 4u);
	EXPECT_EQ(sample.loopLength, 16u);
	EXPECT_EQ(sample.loopKind(), TXMSample::TYPE_LOOP_FORWARD);
	EXPECT_EQ(valuesOf(sample)[19], 57);
	EXPECT_EQ(module.samples[1].loopKind(), 0);
	EXPECT_EQ(valuesOf(module.samples[1])[9], 0x11);
}

TEST(LoaderAMF_2, HostileFiles)
{
	const struct
	{
		const char* what;
		std::vector<DMFEvent> events;
		qb_sint32 result;
	} tracks[] = {
		{"a row past the track", {note(64, 60, 0)}, MODULE_LOAD_MALFORMED},
		{"closing 255s before the last event", {end(), note(3, 60, 0)}, MODULE_LOAD_MALFORMED},
		{"an unknown command", {{3, 152, 0}}, MODULE_LOAD_MALFORMED},
		{"command 254", {{3, 254, 0}}, MODULE_LOAD_MALFORMED},
		{"a fourth entry", {entry(3, 1, 1), entry(3, 2, 1), entry(3, 4, 1), entry(3, 6, 1)}, MODULE_LOAD_MALFORMED},
		{"entry 23 of 151", {entry(3, 23, 100)}, MODULE_LOAD_OK},
	};
	for (const auto& c : tracks)
	{
		const std::vector<uint8_t> bytes = oneTrack(c.events).build();
		XModule module;
		EXPECT_EQ(loadBytes(module, bytes), c.result) << c.what;
	}

	const DMFBuilder dmf = oneTrack({note(0, 60, 64), note(1, 61, 64)});
	const std::vector<uint8_t> good = dmf.build();
	const size_t map = dmf.trackMapAt();
	expectFieldChangeResults(good, {
		{"version 9", 3, 9, 1, MODULE_LOAD_UNKNOWN_FORMAT},
		{"no channels", 8, 0, 1, MODULE_LOAD_MALFORMED},
		{"33 channels", 8, 33, 1, MODULE_LOAD_MALFORMED},
		{"tracks beyond the file", map, 500, 2, MODULE_LOAD_MALFORMED},
		{"track map beyond the file", 6, 40000, 2, MODULE_LOAD_MALFORMED},
		{"events beyond the file", map + 2, 100, 2, MODULE_LOAD_MALFORMED},
		{"events beyond the file, high byte", map + 4, 1, 1, MODULE_LOAD_MALFORMED},
		{"orders beyond the file", 5, 200, 1, MODULE_LOAD_MALFORMED},
		{"map entry 0", map, 0, 2, MODULE_LOAD_OK},
		{"60000 rows", 43, 60000, 2, MODULE_LOAD_OK},
	});
}

// The files DSMI's programs wrote: "AMF", the title, a panning block of
// 16 (version 11) or 32 bytes (12 on) where version 10 has its channel
// table, and named sample headers with plain sizes, short ones in some
// version 10 files.
TEST(LoaderAMF_2, TitledFilesOfEachVersion)
{
	for (const ReaderFixture& fixture : titledAMFFixtures())
	{
		SCOPED_TRACE(fixture.name);
		const int version = fixture.bytes[3];
		// Left, surround, 21 and 90 (held at the right side); version 10's
		// table 0, 1, 2, 3 by its entries' sides.
		const std::vector<int> panning = version == 10 ? std::vector<int>{192, 64, 192, 64} : std::vector<int>{0, 128, 170, 255};
		XModule module;
		ASSERT_EQ(loadBytes(module, fixture.bytes), MODULE_LOAD_OK);
		EXPECT_EQ(module.type, XModule::ModuleType_AMF);
		EXPECT_STREQ(module.header.signature, "AMF");
		EXPECT_EQ(std::string(module.header.title), "fixture amf " + std::to_string(version));
		EXPECT_EQ(module.header.tempo, 125);
		EXPECT_EQ(module.header.speed, 6);
		EXPECT_EQ(module.header.orderCount, 3);
		EXPECT_EQ(module.header.patternCount, 2);
		EXPECT_EQ(module.patterns[1].rows, version == 14 ? 32 : 64);
		ASSERT_EQ(module.header.instrumentCount, 3);
		EXPECT_STREQ(module.instruments[0].name, "looped");
		EXPECT_STREQ(module.instruments[1].name, "no sample");
		EXPECT_EQ(module.instruments[1].sampleCount, 0);
		ASSERT_EQ(module.header.sampleCount, 2);
		EXPECT_STREQ(module.samples[1].name, "plain");
		EXPECT_EQ(module.samples[0].length, 96u);
		EXPECT_EQ(module.samples[0].loopStart, 24u);
		EXPECT_EQ(module.samples[0].loopLength, 72u);
		EXPECT_EQ(module.samples[1].length, 40u);
		EXPECT_EQ(module.samples[1].volume, 160);
		EXPECT_EQ(module.samples[1].relativeNote, 12);
		EXPECT_EQ(valuesOf(module.samples[1])[39], 0x20);
		EXPECT_EQ(pannings(module), panning);
	}
}

// Short headers store a 16-bit loop start and no loop end; the file's
// consistency tells them from the long ones, which the file reads in the
// long layout otherwise.
TEST(LoaderAMF_2, ShortSampleHeadersOfVersion10)
{
	const std::vector<ReaderFixture> fixtures = titledAMFFixtures();
	XModule longHeaders;
	XModule shortHeaders;
	ASSERT_EQ(loadBytes(longHeaders, fixtures[0].bytes), MODULE_LOAD_OK);
	ASSERT_EQ(fixtures.back().name, "AMF version 10, short sample headers");
	ASSERT_EQ(loadBytes(shortHeaders, fixtures.back().bytes), MODULE_LOAD_OK);
	EXPECT_EQ(SongEquality::describe(longHeaders, shortHeaders), "");

	// One sample; track 1 plays row 1. Read in the long layout, a short
	// header takes 3 map entries and the map runs on into track 1, whose
	// first event (note 60, volume 64) names a track beyond the count of 4;
	// with `longMapFits` the map holds 3 entries and the first event is
	// note 2 of volume 0, which reads as the entries 2, 0, 2.
	const struct
	{
		const char* what;
		bool shortHeaders;
		bool longMapFits;
		uint32_t loopStart;
		uint32_t loopEnd;
		uint32_t length;
		uint32_t expectedStart;
		uint32_t expectedLength;
	} cases[] = {
		{"no loop", true, false, 0, 0, 40, 0, 0},
		{"a loop to the end", true, false, 10, 0, 40, 10, 30},
		{"a loop of 2 is none", true, false, 38, 0, 40, 0, 0},
		{"a loop start beyond the sample", true, false, 500, 0, 40, 0, 0},
		// Read long, the map fits, the loop points leave the sample.
		{"short headers whose map fits the long reading", true, true, 10, 0, 40, 10, 30},
		// Read long, the loop points lie within the sample, the map does
		// not fit.
		{"a long sample", true, false, 0, 0, 300000, 0, 0},
		// Read short, the map does not fit either: the long reading stays.
		{"a long header looping past its sample", false, false, 10, 90, 40, 10, 30},
	};
	for (const auto& c : cases)
	{
		DMFBuilder amf = oneTrack({c.longMapFits ? DMFEvent{0, 2, 0} : note(0, 60, 64), note(1, 61, 64)}, 10);
		amf.titled = true;
		amf.shortSampleHeaders = c.shortHeaders;
		amf.remap = {0};
		amf.trackMap = std::vector<uint16_t>(c.longMapFits ? 3 : 4, 1);
		DMFSampleSpec sample;
		sample.name = "sample";
		sample.loopStart = c.loopStart;
		sample.loopEnd = c.loopEnd;
		sample.data.assign(c.length, 0x11);
		sample.data.back() = 0x22;
		amf.samples = {sample};
		XModule module;
		ASSERT_EQ(loadBytes(module, amf.build()), MODULE_LOAD_OK) << c.what;
		EXPECT_STREQ(module.samples[0].name, "sample") << c.what;
		EXPECT_EQ(module.samples[0].length, c.length) << c.what;
		EXPECT_EQ(valuesOf(module.samples[0]).back(), 0x22) << c.what;
		EXPECT_EQ(module.samples[0].loopStart, c.expectedStart) << c.what;
		EXPECT_EQ(module.samples[0].loopLength, c.expectedLength) << c.what;
		EXPECT_EQ(cellOf(module, 0, 1, 0)[0], 50) << c.what;
	}
}

// Signed bytes from -64 (left) to 64 (right), held at the sides beyond,
// 100 surround (centred), 16 channels in version 11 and 32 from 12 on,
// channels beyond centred; version 10's channel table by its entries'
// sides; compact files keep the default.
TEST(LoaderAMF_2, ChannelPanning)
{
	const std::vector<int8_t> stored = {-128, -65, -64, -63, -1, 0, 1, 32, 63, 64, 65, 99, 100, 101, 127, 21, 7, -7};
	const std::vector<int> expected = {0, 0, 0, 2, 126, 128, 130, 192, 254, 255, 255, 255, 128, 255, 255, 170, 142, 114};
	std::vector<int> sixteen(expected.begin(), expected.begin() + 16);
	sixteen.insert(sixteen.end(), {128, 128});
	const struct
	{
		uint8_t version;
		bool titled;
		std::vector<int> panning;
	} cases[] = {
		{11, true, sixteen},
		{12, true, expected},
		{14, true, expected},
		{10, true, {192, 64, 64, 192, 64, 192, 64, 192, 64, 192, 64, 64, 192, 64, 64, 64, 128, 128}},
		{12, false, {64, 192, 64, 192, 64, 192, 64, 192, 64, 192, 64, 192, 64, 192, 64, 192, 64, 192}},
	};
	for (const auto& c : cases)
	{
		DMFBuilder amf = oneTrack({note(0, 60, 64)}, c.version);
		amf.titled = c.titled;
		amf.channels = (uint8_t)stored.size();
		amf.orders[0].tracks.assign(stored.size(), 1);
		amf.panning = stored;
		amf.remap = {0, 1, 3, 2, 5, 4, 7, 6, 9, 8, 11, 13, 14, 15, 1, 255};
		XModule module;
		ASSERT_EQ(loadBytes(module, amf.build()), MODULE_LOAD_OK) << (int)c.version;
		EXPECT_EQ(pannings(module), c.panning) << (int)c.version << (c.titled ? " AMF" : " DMF");
	}
}

TEST(LoaderAMF_2, TitledTimingAndChannels)
{
	DMFBuilder amf = oneTrack({note(0, 60, 64)}, 13);
	amf.titled = true;
	amf.tempo = 150;
	amf.speed = 3;
	amf.channels = 20;
	amf.orders[0].tracks.assign(20, 0);
	amf.orders[0].tracks[18] = 1;
	XModule module;
	ASSERT_EQ(loadBytes(module, amf.build()), MODULE_LOAD_OK);
	EXPECT_EQ(module.header.tempo, 150);
	EXPECT_EQ(module.header.speed, 3);
	EXPECT_EQ(module.header.channelCount, 20);
	EXPECT_EQ(cellOf(module, 0, 0, 18)[0], 49);

	// Version 10's table places nothing: channels beyond its 16 entries
	// keep their tracks.
	amf.version = 10;
	amf.remap = std::vector<uint8_t>(16, 0);
	ASSERT_EQ(loadBytes(module, amf.build()), MODULE_LOAD_OK);
	EXPECT_EQ(module.header.tempo, 125);
	EXPECT_EQ(cellOf(module, 0, 0, 18)[0], 49);
	EXPECT_EQ(cellOf(module, 0, 0, 0)[0], 0);
}

TEST(LoaderAMF_2, TitledVersionsOutsideTheRangeAreRefused)
{
	const std::vector<uint8_t> good = titledAMFFixtures()[0].bytes;
	expectFieldChangeResults(good, {
		{"version 9", 3, 9, 1, MODULE_LOAD_UNKNOWN_FORMAT},
		{"version 15", 3, 15, 1, MODULE_LOAD_UNKNOWN_FORMAT},
		{"no channels", 40, 0, 1, MODULE_LOAD_MALFORMED},
		{"33 channels", 40, 33, 1, MODULE_LOAD_MALFORMED},
	});
}
