/*
 * Builds one small module image per format variant with the format builders, each returned as a
 * fixture holding its name, format label, bytes and size-field locations. The content comes from
 * loop counters and fixed tables rather than files. readerFixtures rebuilds every image on each
 * call, in a fixed order, and readerFixtureBytes searches that list by name.
 */
#include "support/ReaderFixtures.h"

#include "support/ITBuilder.h"
#include "support/ITSampleEncoder.h"
#include "support/MDLBuilder.h"
#include "support/DIGIBuilder.h"
#include "support/GMCBuilder.h"
#include "support/ModBuilder.h"
#include "support/OKTBuilder.h"
#include "support/S3MBuilder.h"
#include "support/SFXBuilder.h"
#include "support/XMBuilder.h"
#include "support/XMFixtures.h"

namespace
{
	std::vector<uint8_t> adpcmData(int values)
	{
		// A 16-byte table followed by one byte per pair of values, rounded up: 40 values give 20
		// bytes after the table.
		std::vector<uint8_t> data = {0, 1, 2, 3, 4, 5, 6, 7, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF};
		for (int i = 0; i < (values + 1) / 2; i++)
			data.push_back((uint8_t)(i * 37));
		return data;
	}

	// The Amiga period of a note (1 is C-0).
	uint16_t notePeriod(int note)
	{
		const int periods[12] = {1712, 1616, 1524, 1440, 1356, 1280, 1208, 1140, 1076, 1016, 960, 907};
		// Periods of the first octave are scaled by 16, halved per octave, then divided by 4: note
		// 37 gives 1712 × 16 >> 3 >> 2 = 856, the period used at row 63 below.
		return (uint16_t)(((periods[(note - 1) % 12] * 16) >> ((note - 1) / 12)) >> 2);
	}

	ReaderFixture modFixture(const std::string& id, int channels)
	{
		ModBuilder mod(id, channels);
		// An empty id makes the 15-instrument variant, named and labelled M15.
		mod.title = "fixture " + (id.empty() ? std::string("M15") : id);
		mod.songLength = 3;
		mod.orders[0] = 0;
		mod.orders[1] = 1;
		mod.orders[2] = 0;
		// The 15-instrument heuristic wants finetune 0.
		const uint8_t finetune = id.empty() ? 0 : 3;
		mod.samples[0] = modSample("loop", 32, finetune, 48, 8, 16);
		// ADPCM in the 31-instrument files; libxmp does not take the tag in
		// a 15-instrument file.
		if (!id.empty())
			mod.samples[1] = modSample("adpcm", 20, 0, 64, 0, 0, adpcmData(40), true);
		else
			mod.samples[1] = modSample("plain", 20);
		mod.samples[3] = modSample("whole", 16, id.empty() ? 0 : 0xF, 64, 0, 16);
		// Each pattern gets a note on every fourth row, its channel cycling through all channels;
		// with 32 channels only channels 0 to 15 are reached, plus the last channel at row 63.
		for (int p = 0; p < 2; p++)
		{
			mod.addPattern();
			for (int row = 0; row < 64; row += 4)
			{
				const int channel = (row / 4) % channels;
				// Soundtracker files know only a few effects.
				const uint8_t effect = (uint8_t)(id.empty() ? (row / 4) % 3 : (row / 4) % 16);
				// The note rises by one every two rows and by one more in the second pattern: row
				// 8 of pattern 1 gets note 37 + 4 + 1 = 42 and instrument 1 + 2 = 3.
				mod.cell(row, channel, notePeriod(37 + row / 2 + p), (uint8_t)(1 + (row / 4) % 4), effect, (uint8_t)(row + p));
			}
			mod.cell(63, channels - 1, 856, 2, 0xD, 0x00);
		}
		return {"MOD " + (id.empty() ? std::string("M15") : id), id.empty() ? "M15" : "MOD", mod.build(), mod.sizeFields()};
	}

	ReaderFixture s3mFixture()
	{
		S3MBuilder s3m;
		s3m.title = "fixture s3m";
		s3m.sampleFormat = 2;
		s3m.orders = {0, 1, 254, 0, 255};

		S3MInstrumentSpec eight;
		eight.dosName = "EIGHT.SMP";
		eight.name = "eight bit";
		eight.flags = 1;
		for (int i = 0; i < 64; i++)
			eight.data.push_back((uint8_t)(128 + (i % 16) * 8));
		eight.length = 64;
		eight.loopStart = 16;
		eight.loopEnd = 48;
		s3m.instruments.push_back(eight);

		S3MInstrumentSpec wide;
		wide.dosName = "WIDE.SMP";
		wide.name = "sixteen bit";
		wide.flags = 4;
		for (int i = 0; i < 32; i++)
		{
			// Each 16-bit value takes a low byte then a high byte, so length 32 counts values over
			// 64 bytes.
			wide.data.push_back((uint8_t)(i * 8));
			wide.data.push_back((uint8_t)(0x80 + i));
		}
		wide.length = 32;
		wide.c4spd = 22050;
		s3m.instruments.push_back(wide);

		S3MInstrumentSpec adlib;
		adlib.type = 2;
		adlib.name = "adlib";
		s3m.instruments.push_back(adlib);

		S3MInstrumentSpec packed;
		packed.dosName = "ADPCM.SMP";
		packed.name = "adpcm";
		packed.packing = 4;
		// 30 values pack into the 16-byte table plus 15 bytes.
		packed.data = adpcmData(30);
		packed.length = 30;
		s3m.instruments.push_back(packed);

		std::vector<S3MEvent> first;
		for (int row = 0; row < 64; row += 2)
		{
			// The note byte holds the octave in its high nibble and the semitone in its low one:
			// row 26 gives 0x22.
			const int note = ((row / 12) << 4) | (row % 12);
			first.push_back(s3mEvent(row, row % 4, note, 1 + (row / 2) % 4, row % 3 ? 40 : -1, 1 + (row / 2) % 26, row));
		}
		first.push_back(s3mEvent(63, 3, 254, 0, -1, 19, 0x8F));
		s3m.patterns.push_back({true, S3MBuilder::pack(first)});
		s3m.patterns.push_back({true, S3MBuilder::pack({s3mEvent(0, 1, 0x50, 2, 64, 20, 0x90), s3mEvent(10, 0, 0x32, 4, -1, -1, 0)})});
		s3m.patterns.push_back({false, {}});
		return {"S3M", "S3M", s3m.build(), s3m.sizeFields()};
	}

	std::vector<uint8_t> itPatternBytes(int rows, int channels, int seed)
	{
		std::vector<ITEventSpec> events;
		for (int row = 0; row < rows; row += 3)
		{
			const int k = row + seed;
			// Every third row gets an event whose fields come from k = row + seed; k % 5 == 4
			// gives 255 instead of 24 + k % 60, and k % 4 == 0 or k % 3 == 0 gives −1 for the
			// field that test guards. For row 3, seed 5 and 3 channels, k is 8, the channel 2 and
			// the note 32.
			events.push_back(itEvent(row, k % channels, k % 5 == 4 ? 255 : 24 + k % 60, 1 + k % 2, k % 4 ? k * 7 % 213 : -1,
				k % 3 ? 1 + k % 26 : -1, k * 11 % 256));
		}
		return ITBuilder::pack(events, rows);
	}

	ITSampleSpec itSample(const std::string& name, bool sixteenBit, bool compressed, bool it215, int length)
	{
		std::vector<qb_sint32> values;
		for (int i = 0; i < length; i++)
			values.push_back(sixteenBit ? (i * 997) % 20000 - 10000 : (i * 13) % 200 - 100);
		ITSampleSpec sample;
		sample.name = name;
		sample.length = (uint32_t)length;
		// Flag 0x02 is set exactly for 16-bit samples and 0x08 for compressed ones, and convert
		// gains 0x04 for it215.
		sample.flags = (uint8_t)(0x01 | (sixteenBit ? 0x02 : 0) | (compressed ? 0x08 : 0));
		sample.convert = (uint8_t)(0x01 | (it215 ? 0x04 : 0));
		if (compressed)
			sample.data = ITSampleEncoder::encode(values, sixteenBit, it215);
		else
		{
			// Uncompressed values are stored little-endian, one byte each at 8 bits.
			for (qb_sint32 value : values)
			{
				sample.data.push_back((uint8_t)value);
				if (sixteenBit)
					sample.data.push_back((uint8_t)(value >> 8));
			}
		}
		return sample;
	}

	ReaderFixture itFixture(bool instruments, bool oldLayout)
	{
		ITBuilder it;
		it.title = instruments ? (oldLayout ? "fixture it old" : "fixture it") : "fixture it samples";
		it.flags = (uint16_t)(instruments ? 0x0D : 0x09);
		it.compatibleWith = oldLayout ? 0x0100 : 0x0215;
		it.orders = {0, 1, 0, 255};
		it.message = "made by the tests\rsecond line";

		ITSampleSpec looped = itSample("looped", false, false, false, 100);
		looped.flags |= 0x10;
		looped.loopBegin = 20;
		looped.loopEnd = 80;
		looped.pan = 0x80 | 20;
		it.samples.push_back(looped);
		ITSampleSpec pingpong = itSample("pingpong16", true, false, false, 80);
		pingpong.flags |= 0x50;
		pingpong.loopBegin = 10;
		pingpong.loopEnd = 70;
		it.samples.push_back(pingpong);
		it.samples.push_back(itSample("packed214", false, true, false, 300));
		it.samples.push_back(itSample("packed215w", true, true, true, 200));

		if (instruments)
		{
			ITInstrumentSpec first;
			first.name = "keys";
			first.fadeout = 256;
			// Each of the 120 notes maps to itself, with samples 1 to 4 in turn.
			for (int n = 0; n < 120; n++)
				first.noteTable[n] = {(uint8_t)n, (uint8_t)(1 + n % 4)};
			first.volume.flags = 0x07;
			first.volume.points = {{0, 0}, {64, 4}, {40, 20}, {20, 40}};
			first.volume.sustainBegin = first.volume.sustainEnd = 2;
			first.volume.loopEnd = 3;
			first.panning.flags = 0x01;
			first.panning.points = {{-32, 0}, {32, 30}};
			first.pitch.flags = 0x81;
			first.pitch.points = {{0, 0}, {10, 10}};
			it.instruments.push_back(first);
			ITInstrumentSpec second;
			second.name = "drum";
			second.newNoteAction = 2;
			it.instruments.push_back(second);
		}

		// Two patterns of different shapes: 64 rows on 6 channels, and 48 rows on 3 with another
		// seed.
		it.patterns.push_back({true, 64, itPatternBytes(64, 6, 0)});
		it.patterns.push_back({true, 48, itPatternBytes(48, 3, 5)});
		return {it.title, "IT", it.build(), it.sizeFields()};
	}
}

namespace
{
	ReaderFixture oktFixture()
	{
		OKTBuilder okt;
		okt.channelFlags[1] = 1;
		okt.orders = {0, 1, 0};
		okt.samples.push_back({"looped", 64, 8, 16, 48, {}, true});
		for (int i = 0; i < 64; i++)
			okt.samples.back().body.push_back((uint8_t)(i * 4));
		okt.samples.push_back({"empty", 0, 0, 0, 64, {}, false});
		okt.samples.push_back({"short body", 40, 0, 0, 32, {1, 2, 3, 4, 5, 6, 7, 8}, true});
		// Oktalyzer always lists 36 samples; libxmp insists on it.
		okt.samples.resize(36);
		for (OKTSampleSpec& spare : okt.samples)
			spare.hasBody = spare.hasBody && spare.length > 0;
		for (int p = 0; p < 2; p++)
		{
			okt.addPattern((uint16_t)(p ? 32 : 64));
			// Cells fall on every third row over channels 0 to 4, with parameter row × 2 for
			// effect 31 and row % 16 for the rest; row 24 takes the ninth effect, 31, so its
			// parameter is 48.
			for (int row = 0; row < (p ? 32 : 64); row += 3)
			{
				const uint8_t effects[] = {1, 2, 10, 13, 17, 25, 27, 28, 31, 31, 31, 0};
				const uint8_t effect = effects[(row / 3) % 12];
				okt.cell(row, (row / 3) % 5, (uint8_t)(1 + (row + p) % 36), (uint8_t)((row / 3) % 2 * 2), effect,
					(uint8_t)(effect == 31 ? row * 2 : row % 16));
			}
		}
		return {"OKT", "OKT", okt.build(), okt.sizeFields()};
	}

	ReaderFixture digiFixture(bool packed)
	{
		DIGIBuilder digi;
		digi.title = packed ? "fixture digi packed" : "fixture digi";
		digi.packed = packed;
		digi.channels = packed ? 8 : 6;
		digi.orders = {0, 1, 0};
		digi.samples = {{"looped", 64, 16, 32, 48, 3, {}}, {"empty", 0, 0, 0, 64, 0, {}}, {"plain", 40, 0, 0, 64, 0x0C, {}}};
		for (int p = 0; p < 2; p++)
		{
			digi.addPattern();
			for (int row = 0; row < 64; row += 3)
			{
				const uint8_t effect = (uint8_t)((row / 3) % 16);
				// The instrument expression yields 1, 3, 1 in turn: (row / 3) % 3 gives 0, 1, 2,
				// times 2 is 0, 2, 4, and % 4 makes 0, 2, 0. Effect 0xE falls on row 42, where
				// (row / 3) % 16 is 14, so its parameter is 0xE1.
				digi.event(row, (row / 3 + p) % digi.channels, notePeriod(25 + (row + p) % 36), (uint8_t)(1 + (row / 3) % 3 * 2 % 4),
					effect, (uint8_t)(effect == 0xE ? 0x10 * ((row / 3) % 16) + 1 : row));
			}
			// Rows 4 and 20 are not multiples of 3, so these extra 0xE events fall on rows the
			// loop above leaves empty.
			digi.event(4, 1, 0, 0, 0xE, 0x60).event(20, 2, 0, 0, 0xE, 0x62);
		}
		return {digi.title, "DIGI", digi.build(), digi.sizeFields()};
	}

	ReaderFixture sfxFixture()
	{
		SFXBuilder sfx;
		sfx.songLength = 3;
		sfx.orders[1] = 1;
		sfx.samples = {{"looped", 64, 2, 63, 8, 16, {}}, {"tiny", 2, 0, 63, 0, 0, {}}, {"plain", 40, 0, 40, 0, 0, {}}};
		for (int p = 0; p < 2; p++)
		{
			sfx.patterns.add();
			for (int row = 0; row < 64; row += 3)
			{
				// libopenmpt writes the steps 7 and 8 out as notes in the next
				// rows; the unit tests cover them.
				const uint8_t effect = (uint8_t)((row / 3) % 7);
				sfx.patterns.cell(row, (row / 3 + p) % 4, notePeriod(25 + (row + p) % 36), (uint8_t)(1 + (row / 3) % 3 * 2 % 4), effect,
					(uint8_t)(row * 3));
			}
			// Rows 1 and 2 lie between the generated cells, so these raw cells are the only ones
			// on those rows.
			sfx.patterns.raw(1, 0, {0xFF, 0xFE, 0, 0}).raw(2, 1, {0xFF, 0xFD, 0, 0});
		}
		return {"SFX", "SFX", sfx.build(), sfx.sizeFields()};
	}

	ReaderFixture gmcFixture()
	{
		GMCBuilder gmc;
		gmc.orders = {0, 1, 0};
		gmc.samples = {{32, 3, 48, 16, 0, {}}, {2, 0, 64, 0, 0, {}}, {20, 0, 40, 0, 0, {}}};
		for (int p = 0; p < 2; p++)
		{
			gmc.patterns.add();
			for (int row = 0; row < 64; row += 3)
			{
				// Game Music Creator knows no effects 6 and 7; libxmp rejects
				// a file that uses them.
				const uint8_t effects[] = {0, 1, 2, 3, 4, 5, 8};
				// With seven effects cycling every third row, effect 8 first falls on row 18.
				const uint8_t effect = effects[(row / 3) % 7];
				gmc.patterns.cell(row, (row / 3 + p) % 4, notePeriod(25 + (row + p) % 36), (uint8_t)(1 + (row / 3) % 3 * 2 % 4), effect,
					(uint8_t)(effect == 8 ? 6 : effect == 5 || effect == 4 ? 0 : row));
			}
		}
		return {"GMC", "GMC", gmc.build(), gmc.sizeFields()};
	}

	std::vector<uint8_t> mdlTrack(int seed)
	{
		std::vector<MDLCell> rows(64);
		for (int row = 0; row < 64; row += 2)
		{
			MDLCell& cell = rows[(size_t)row];
			const int k = row + seed;
			cell.note = (uint8_t)(k % 7 == 6 ? 200 : 13 + k % 80);
			cell.instrument = (uint8_t)(1 + k % 2);
			cell.volume = (uint8_t)(k % 3 ? k * 5 % 256 : 0);
			// Two effects share this byte, one per nibble; the checks below pair the low nibble
			// with operand1 and the high one with operand2.
			cell.effects = (uint8_t)(k * 0x13 % 256);
			cell.operand1 = (uint8_t)(k * 7 % 256);
			cell.operand2 = (uint8_t)(k * 11 % 256);
			// Pattern breaks name their row in decimal digits, as the
			// peers read them back from XM.
			if ((cell.effects & 0x0F) == 0xD)
				cell.operand1 = 0x16;
			if ((cell.effects >> 4) == 0xD)
				cell.operand2 = 0x16;
		}
		return MDLBuilder::packTrack(rows);
	}

	ReaderFixture mdlFixture(bool version0)
	{
		MDLBuilder mdl;
		// version0 writes version 0x05, stores the first sample as 48 raw bytes of 3, and gets no
		// instruments, envelopes or message.
		mdl.version = version0 ? 0x05 : 0x11;
		mdl.title = version0 ? "fixture mdl 0" : "fixture mdl";
		mdl.orders = {0, 1, 0};
		mdl.channelSettings[1] = 127;
		mdl.tracks = {mdlTrack(0), mdlTrack(5), mdlTrack(9)};
		mdl.patterns = {{63, {1, 2, 0, 3}}, {31, {3, 1}}};
		std::vector<int> values;
		for (int i = 0; i < 48; i++)
			values.push_back((i * 37) % 200 - 100);
		MDLSampleSpec packed;
		packed.number = 1;
		packed.name = "packed";
		packed.fileName = "pack.smp";
		packed.length = 48;
		packed.loopStart = 8;
		packed.loopLength = 32;
		packed.flags = version0 ? 0 : 0x04;
		packed.data = version0 ? std::vector<uint8_t>(48, 3) : MDLBuilder::packSample(values, false);
		MDLSampleSpec plain;
		plain.number = 2;
		plain.name = "plain16";
		plain.fileName = "plain.smp";
		plain.rate = 22050;
		plain.length = 40;
		plain.flags = 0x03;
		plain.loopLength = 20;
		for (int i = 0; i < 40; i++)
			plain.data.push_back((uint8_t)(i * 13));
		mdl.samples = {packed, plain};
		if (!version0)
		{
			MDLInstrumentSpec first;
			first.number = 1;
			first.name = "ranges";
			first.ranges = {mdlRange(1, 47, 200, 0x80 | 0x40 | 0, 100, 0x80), mdlRange(2, 119, 128, 0x40)};
			MDLInstrumentSpec second;
			second.number = 2;
			second.name = "shared";
			second.ranges = {mdlRange(1, 119)};
			mdl.instruments = {first, second};
			mdl.envelopes[0] = {MDLBuilder::envelope(0, {{1, 63}, {8, 40}, {8, 10}}, 0x31, 0x20)};
			mdl.envelopes[1] = {MDLBuilder::envelope(0, {{1, 32}, {16, 0}})};
			mdl.message = "made by the tests";
		}
		return {mdl.title, "MDL", mdl.build(), mdl.sizeFields()};
	}

	ReaderFixture xmFixture(const std::string& name, const XMBuilder::Song& song)
	{
		XMBuilder::Image image = XMBuilder::build(song);
		return {name, "XM", image.bytes, image.sizeFields};
	}
}

std::vector<ReaderFixture> readerFixtures()
{
	// The names here are what readerFixtureBytes searches; several come from the builders' titles,
	// such as "fixture it old".
	return {
		modFixture("M.K.", 4),
		modFixture("8CHN", 8),
		modFixture("FLT8", 8),
		modFixture("32CH", 32),
		modFixture("", 4),
		s3mFixture(),
		oktFixture(),
		digiFixture(false),
		digiFixture(true),
		sfxFixture(),
		gmcFixture(),
		mdlFixture(false),
		mdlFixture(true),
		itFixture(false, false),
		itFixture(true, false),
		itFixture(true, true),
		xmFixture("XM 0x104", XMFixtures::twoInstruments(0x104)),
		xmFixture("XM 0x103", XMFixtures::twoInstruments(0x103)),
		xmFixture("XM 0x102", XMFixtures::twoInstruments(0x102)),
		xmFixture("XM sample kinds", XMFixtures::sampleKinds()),
		xmFixture("XM commands", XMFixtures::allCommands()),
	};
}

std::vector<uint8_t> readerFixtureBytes(const std::string& name)
{
	// Every fixture is rebuilt on each call; the first with the name wins, and an unknown name
	// gives an empty vector.
	for (const ReaderFixture& fixture : readerFixtures())
	{
		if (fixture.name == name)
			return fixture.bytes;
	}
	return {};
}
