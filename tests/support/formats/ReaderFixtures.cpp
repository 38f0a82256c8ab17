/*
 * Builds byte images of module files in many formats, each from its format's builder, and wraps
 * each as a ReaderFixture holding a name, an expected format label (nullptr where no reader should
 * take the file), the bytes, the builder's size fields and, in one case, an extra flag. Small
 * helpers make the sample bodies and the event grids from row arithmetic, with no random input.
 * readerFixtures lists the files readers should take, refusedFixtures the one they should reject,
 * and titledAMFFixtures the titled AMF variants. everyFixture joins the three lists, and
 * readerFixtureBytes looks a readable one up by name. Each of these calls builds its fixtures
 * anew.
 */
#include "ReaderFixtures.h"

#include "AMSBuilder.h"
#include "AmigaPatterns.h"
#include "AsylumBuilder.h"
#include "CBABuilder.h"
#include "Composer669Builder.h"
#include "DBMBuilder.h"
#include "DIGIBuilder.h"
#include "DMFBuilder.h"
#include "DSMBuilder.h"
#include "DTMBuilder.h"
#include "FARBuilder.h"
#include "GDMBuilder.h"
#include "GMCBuilder.h"
#include "IMFBuilder.h"
#include "ITBuilder.h"
#include "ITSampleEncoder.h"
#include "MDLBuilder.h"
#include "MTMBuilder.h"
#include "MXMBuilder.h"
#include "ModBuilder.h"
#include "OKTBuilder.h"
#include "PLMBuilder.h"
#include "PSMBuilder.h"
#include "PTMBuilder.h"
#include "S3MBuilder.h"
#include "SFXBuilder.h"
#include "STMBuilder.h"
#include "ULTBuilder.h"
#include "UNIBuilder.h"
#include "XMBuilder.h"
#include "XMFixtures.h"

#include <algorithm>

namespace
{
	// Gives a 16-byte table followed by one packed byte per two values, rounded up. For example,
	// 40 values give 20 packed bytes (36 in all), 30 give 15 (31 in all), and an odd 5 would give
	// 3.
	std::vector<uint8_t> adpcmData(int values)
	{
		std::vector<uint8_t> data = {0, 1, 2, 3, 4, 5, 6, 7, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF};
		// Packed bytes are i * 37 cut to 8 bits, so they wrap: i = 7 gives 259, which is stored as
		// 3.
		for (int i = 0; i < (values + 1) / 2; i++)
			data.push_back((uint8_t)(i * 37));
		return data;
	}

	// 96 values of a sawtooth with a 24-value period, signed 8-bit; with
	// `offset` 128 the unsigned form.
	std::vector<uint8_t> sawtooth8(int offset = 0, int step = 8)
	{
		std::vector<uint8_t> data;
		// Without an offset, 96 is subtracted to centre each value: with the default step 8, i %
		// 24 = 0 gives -96 (0xA0) and 23 gives 88. Any nonzero offset skips that subtraction, so
		// sawtooth8(128, 4) runs 128, 132 … 220 and repeats every 24 values.
		for (int i = 0; i < 96; i++)
			data.push_back((uint8_t)(offset + (i % 24) * step - (offset ? 0 : 96)));
		return data;
	}

	// 64 rising 16-bit values, little-endian.
	std::vector<uint8_t> ramp16()
	{
		std::vector<uint8_t> data;
		for (int i = 0; i < 64; i++)
		{
			// The low byte i * 8 wraps at i = 32, while the high byte 0x80 + i rises by one per
			// value. So the words run 0x8000, 0x8108 … 0x9FF8, 0xA000 … 0xBFF8, each larger than
			// the one before.
			data.push_back((uint8_t)(i * 8));
			data.push_back((uint8_t)(0x80 + i));
		}
		return data;
	}

	// The Amiga period of a note (1 is C-0).
	uint16_t notePeriod(int note)
	{
		const int periods[12] = {1712, 1616, 1524, 1440, 1356, 1280, 1208, 1140, 1076, 1016, 960, 907};
		// note must be at least 1, since the table index is (note - 1) % 12 and the octave shift
		// is (note - 1) / 12. The period is scaled by 16, shifted down by the octave, then divided
		// by 4, so the result is four times the table entry halved once per octave. Worked values:
		// note 1 gives 6848, note 25 gives 1712, note 37 gives 856 and note 38 gives 25856 >> 3 >>
		// 2 = 808.
		return (uint16_t)(((periods[(note - 1) % 12] * 16) >> ((note - 1) / 12)) >> 2);
	}

	// Builds the MOD song that the MOD fixtures share. The order list plays patterns 0, 1, 0.
	// Sample slots 0, 1 and 3 are filled, and slot 2 keeps the builder's default. Each of the two
	// patterns gets one event every fourth row plus a fixed cell at row 63. An empty id stands for
	// the 15-instrument layout; it changes the title, the finetunes, the second sample and the
	// range of effects.
	ModBuilder modSong(const std::string& id, int channels)
	{
		ModBuilder mod(id, channels);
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
		for (int p = 0; p < 2; p++)
		{
			mod.addPattern();
			for (int row = 0; row < 64; row += 4)
			{
				// Events walk the channels in turn. With 4 channels, rows 0, 4, 8 and 12 go to
				// channels 0, 1, 2 and 3. With 32 channels only channels 0 to 15 are reached,
				// since a pattern holds 16 events.
				const int channel = (row / 4) % channels;
				// Soundtracker files know only a few effects.
				const uint8_t effect = (uint8_t)(id.empty() ? (row / 4) % 3 : (row / 4) % 16);
				// Row 0 of pattern 0 plays note 37 (period 856) and row 60 plays note 67 (period
				// 151); instruments cycle 1 to 4. With an id, the 16 events of a pattern take
				// effects 0 to 15 once each. The operand row + p makes the two patterns differ in
				// every event.
				mod.cell(row, channel, notePeriod(37 + row / 2 + p), (uint8_t)(1 + (row / 4) % 4), effect, (uint8_t)(row + p));
			}
			// This cell is set after the loop, whose rows are multiples of 4 and so never reach
			// row 63. It puts effect 0xD with operand 0 on the last channel's last row of each
			// pattern; the period 856 is notePeriod(37).
			mod.cell(63, channels - 1, 856, 2, 0xD, 0x00);
		}
		return mod;
	}

	ReaderFixture modFixture(const std::string& id, int channels)
	{
		// One builder gives both the bytes and the size fields. The 15-instrument song is named
		// "MOD M15" and labelled "M15"; any other id gives "MOD " + id and the label "MOD".
		const ModBuilder mod = modSong(id, channels);
		return {"MOD " + (id.empty() ? std::string("M15") : id), id.empty() ? "M15" : "MOD", mod.build(), mod.sizeFields()};
	}

	// Soundtracker files as they are found: junk in the title, a name
	// starting with 0xFF, another with 0x05, a CR after a name's 0.
	ReaderFixture m15WithOddTexts()
	{
		ModBuilder mod = modSong("", 4);
		mod.title = std::string("odd\x01texts\x1F");
		mod.samples[0].name = "\xFFloop";
		mod.samples[1].name = "\x05plain";
		// The string is built with an explicit length of 7 so that the NUL and the CR after it are
		// kept. Built from the bare literal, the string would end at the NUL.
		mod.samples[3].name = std::string("whole\0\r", 7);
		return {"MOD M15 odd texts", "M15", mod.build(), mod.sizeFields(), true};
	}

	// The sizes of an "M.K." file with 8-channel patterns: every sample at
	// finetune 0 and volume 64, restart byte 0. With wide false, a 4-channel
	// file of that size (1024 bytes follow its samples) whose restart byte
	// says it is not one.
	ReaderFixture mkSizedFor8Channels(bool wide)
	{
		// wide picks 8 or 4 channels. Slot 1 becomes a plain sample, and every sample gets
		// finetune 0 and volume 64, so both variants carry the same sample headers.
		ModBuilder mod = modSong("M.K.", wide ? 8 : 4);
		mod.samples[1] = modSample("plain", 20);
		for (ModSampleSpec& sample : mod.samples)
		{
			sample.finetune = 0;
			sample.volume = 64;
		}
		// Only the 4-channel variant gets restart byte 0x7F; the 8-channel one keeps the builder's
		// value.
		if (!wide)
			mod.restart = 0x7F;
		std::vector<uint8_t> bytes = mod.build();
		if (!wide)
			bytes.resize(bytes.size() + 2 * 1024, 0);
		return {wide ? "MOD M.K. 8 channels" : "MOD M.K. sized for 8 channels", "MOD", bytes, mod.sizeFields()};
	}

	// A 31-sample file of another tracker, without an ID at 1080 and with
	// "IT10" at 1464: no 15-instrument file, and no reader's.
	ReaderFixture it10WithoutId()
	{
		std::vector<uint8_t> bytes = modSong("M.K.", 4).build();
		// Zeroes the four bytes from offset 1080, where the "M.K." tag sits, then writes "IT10" at
		// offset 1464. copy_n takes only the four letters, not the literal's NUL.
		std::fill(bytes.begin() + 1080, bytes.begin() + 1084, 0);
		std::copy_n("IT10", 4, bytes.begin() + 1464);
		// The nullptr label means that no reader is expected to take this file.
		return {"MOD 31 samples, IT10 at 1464", nullptr, bytes, ModBuilder("M.K.").sizeFields()};
	}

	// Builds one S3M song. The order list is 0, 1, 254, 0, 255, with the marker values kept as
	// given. There are four instruments: an 8-bit looped sample, a 16-bit one at 22050, a type-2
	// instrument without data, and one with packing 4. There are three patterns, and the last is
	// stored with flag false and no bytes.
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
		// The bytes 128 + (i % 16) * 8 rise from 128 to 248 and repeat every 16 values. The loop
		// covers values 16 to 48.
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
			// These are 32 little-endian 16-bit values, the same as the first half of ramp16:
			// 0x8000, 0x8108 … 0x9FF8.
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
		// adpcmData(30) gives 16 + 15 = 31 bytes for the 30 values.
		packed.data = adpcmData(30);
		packed.length = 30;
		s3m.instruments.push_back(packed);

		std::vector<S3MEvent> first;
		for (int row = 0; row < 64; row += 2)
		{
			// The octave goes in the high nibble and the semitone in the low one: row 14 gives
			// 0x12 and row 62 gives 0x52. Rows step by 2, so row % 4 places events only on
			// channels 0 and 2. The volume is -1 on rows divisible by 3 and 40 otherwise. Effects
			// run from 1 to 26, with the row as operand.
			const int note = ((row / 12) << 4) | (row % 12);
			first.push_back(s3mEvent(row, row % 4, note, 1 + (row / 2) % 4, row % 3 ? 40 : -1, 1 + (row / 2) % 26, row));
		}
		// Added after the loop's last event at row 62, on channel 3, which the loop never uses.
		first.push_back(s3mEvent(63, 3, 254, 0, -1, 19, 0x8F));
		s3m.patterns.push_back({true, S3MBuilder::pack(first)});
		// Pattern 1 holds two packed events, and pattern 2 is written with flag false and no
		// bytes.
		s3m.patterns.push_back({true, S3MBuilder::pack({s3mEvent(0, 1, 0x50, 2, 64, 20, 0x90), s3mEvent(10, 0, 0x32, 4, -1, -1, 0)})});
		s3m.patterns.push_back({false, {}});
		return {"S3M", "S3M", s3m.build(), s3m.sizeFields()};
	}

	// Puts an event on every third row, and k = row + seed decides every field. With seed 0, every
	// k is a multiple of 3, so no event gets an effect (-1), and k % 5 == 4 puts note 255 on rows
	// 9, 24, 39 and 54. With seed 5, k % 3 is always 2, so every event has an effect. Example with
	// seed 5, row 3 and 3 channels: k = 8 gives channel 2, note 32, instrument 1, volume -1 (8 % 4
	// is 0), effect 9 and operand 88.
	std::vector<uint8_t> itPatternBytes(int rows, int channels, int seed)
	{
		std::vector<ITEventSpec> events;
		for (int row = 0; row < rows; row += 3)
		{
			const int k = row + seed;
			events.push_back(itEvent(row, k % channels, k % 5 == 4 ? 255 : 24 + k % 60, 1 + k % 2, k % 4 ? k * 7 % 213 : -1,
				k % 3 ? 1 + k % 26 : -1, k * 11 % 256));
		}
		return ITBuilder::pack(events, rows);
	}

	// Values are (i * 997) % 20000 - 10000 at 16 bits, within -10000..9999, or (i * 13) % 200 -
	// 100 at 8 bits, within -100..99. Flags always take 0x01, plus 0x02 for 16 bits and 0x08 for
	// compression; convert takes 0x01, plus 0x04 for it215. Compressed data comes from
	// ITSampleEncoder. Otherwise each value is stored low byte first: at 16 bits, i = 1 gives
	// -9003, stored as the bytes 0xD5 0xDC.
	ITSampleSpec itSample(const std::string& name, bool sixteenBit, bool compressed, bool it215, int length)
	{
		std::vector<qb_sint32> values;
		for (int i = 0; i < length; i++)
			values.push_back(sixteenBit ? (i * 997) % 20000 - 10000 : (i * 13) % 200 - 100);
		ITSampleSpec sample;
		sample.name = name;
		sample.length = (uint32_t)length;
		sample.flags = (uint8_t)(0x01 | (sixteenBit ? 0x02 : 0) | (compressed ? 0x08 : 0));
		sample.convert = (uint8_t)(0x01 | (it215 ? 0x04 : 0));
		if (compressed)
			sample.data = ITSampleEncoder::encode(values, sixteenBit, it215);
		else
		{
			for (qb_sint32 value : values)
			{
				sample.data.push_back((uint8_t)value);
				if (sixteenBit)
					sample.data.push_back((uint8_t)(value >> 8));
			}
		}
		return sample;
	}

	// instruments adds instrument headers and sets flags 0x0D instead of 0x09. oldLayout sets
	// compatibleWith to 0x0100 instead of 0x0215. There are four samples: an 8-bit looped one, a
	// 16-bit one with 0x50 added to its flags, and compressed 8-bit and 16-bit ones, the last
	// using the it215 conversion. The title doubles as the fixture name.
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
			// Each of the 120 notes maps to itself and to sample 1 + n % 4, so the four samples
			// take turns: note 0 uses sample 1 and note 5 uses sample 2.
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

		// A 64-row pattern on 6 channels with seed 0, then a 48-row pattern on 3 channels with
		// seed 5. With seed 0 no event has an effect; with seed 5 every event has one.
		it.patterns.push_back({true, 64, itPatternBytes(64, 6, 0)});
		it.patterns.push_back({true, 48, itPatternBytes(48, 3, 5)});
		return {it.title, "IT", it.build(), it.sizeFields()};
	}
}

namespace
{
	// An OKT song of two patterns, of 64 and 32 rows, and 36 sample slots, of which the first
	// three are set here.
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
		// A slot keeps its body only if it already had one and its length is above 0. This clears
		// the body of the zero-length "empty" slot and of any slot added by the resize that has
		// length 0.
		for (OKTSampleSpec& spare : okt.samples)
			spare.hasBody = spare.hasBody && spare.length > 0;
		for (int p = 0; p < 2; p++)
		{
			okt.addPattern((uint16_t)(p ? 32 : 64));
			for (int row = 0; row < (p ? 32 : 64); row += 3)
			{
				// The 12 effect numbers cycle, one per event, so the 22 events of pattern 0 (rows
				// 0 to 63 in steps of 3) go through the list almost twice. Effect 31 takes operand
				// row * 2 and the others take row % 16. Channels cycle over 5, and instruments
				// alternate between 0 and 2.
				const uint8_t effects[] = {1, 2, 10, 13, 17, 25, 27, 28, 31, 31, 31, 0};
				const uint8_t effect = effects[(row / 3) % 12];
				okt.cell(row, (row / 3) % 5, (uint8_t)(1 + (row + p) % 36), (uint8_t)((row / 3) % 2 * 2), effect,
					(uint8_t)(effect == 31 ? row * 2 : row % 16));
			}
		}
		return {"OKT", "OKT", okt.build(), okt.sizeFields()};
	}

	// packed picks the packed layout and 8 channels instead of 6. Both variants share the samples,
	// the orders and the event grid.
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
				// Instruments come from (row / 3) % 3 * 2 % 4, which gives 1, 3, 1 in turn.
				// Periods start at notePeriod(25) = 1712. Effect 0xE falls on row 42 only and
				// takes operand 0x10 * 14 + 1 = 0xE1; the other events take the row.
				digi.event(row, (row / 3 + p) % digi.channels, notePeriod(25 + (row + p) % 36), (uint8_t)(1 + (row / 3) % 3 * 2 % 4),
					effect, (uint8_t)(effect == 0xE ? 0x10 * ((row / 3) % 16) + 1 : row));
			}
			// Two more 0xE events go at rows 4 and 20. These rows are not multiples of 3, so the
			// loop never writes those cells.
			digi.event(4, 1, 0, 0, 0xE, 0x60).event(20, 2, 0, 0, 0xE, 0x62);
		}
		return {digi.title, "DIGI", digi.build(), digi.sizeFields()};
	}

	// An SFX song of three orders and two patterns. orders[1] is set to 1, and the other two
	// orders keep the builder's value.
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
				// Effects 0 to 6 cycle, one per event. The operand is row * 3 cut to 8 bits, so
				// row 63 gives 189. Instruments run 1, 3, 1, as in digiFixture.
				sfx.patterns.cell(row, (row / 3 + p) % 4, notePeriod(25 + (row + p) % 36), (uint8_t)(1 + (row / 3) % 3 * 2 % 4), effect,
					(uint8_t)(row * 3));
			}
			// Raw 4-byte cells go at rows 1 and 2, outside the loop's rows, which are multiples of
			// 3.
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
				// The 7-entry list skips 6 and 7 and is indexed once per event. Effect 8 always
				// takes operand 6, effects 4 and 5 take 0, and the rest take the row.
				const uint8_t effect = effects[(row / 3) % 7];
				gmc.patterns.cell(row, (row / 3 + p) % 4, notePeriod(25 + (row + p) % 36), (uint8_t)(1 + (row / 3) % 3 * 2 % 4), effect,
					(uint8_t)(effect == 8 ? 6 : effect == 5 || effect == 4 ? 0 : row));
			}
		}
		return {"GMC", "GMC", gmc.build(), gmc.sizeFields()};
	}

	// Fills the even rows of a 64-row track. Note 200 marks k % 7 == 6; other notes are 13 + k %
	// 80. The volume is 0 when k is divisible by 3. The low nibble of the effects byte pairs with
	// operand1 and the high nibble with operand2.
	std::vector<uint8_t> mdlTrack(int seed)
	{
		std::vector<MDLCell> rows(64);
		for (int row = 0; row < 64; row += 2)
		{
			MDLCell& cell = rows[(size_t)row];
			// Example with seed 5, row 10: k = 15, and 15 * 0x13 = 285 is kept as 0x1D, so the low
			// nibble is 0xD and operand1 becomes 0x16. With seed 0, every k is even and 3k mod 16
			// stays even, so the low nibble never reaches 0xD.
			const int k = row + seed;
			cell.note = (uint8_t)(k % 7 == 6 ? 200 : 13 + k % 80);
			cell.instrument = (uint8_t)(1 + k % 2);
			cell.volume = (uint8_t)(k % 3 ? k * 5 % 256 : 0);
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

	// version0 writes version byte 0x05, a plain 48-byte sample body of 3s, and no instruments,
	// envelopes or message. Otherwise it writes 0x11, a packed sample with flags 0x04, two
	// instruments of note ranges, two envelopes and a message.
	ReaderFixture mdlFixture(bool version0)
	{
		MDLBuilder mdl;
		mdl.version = version0 ? 0x05 : 0x11;
		mdl.title = version0 ? "fixture mdl 0" : "fixture mdl";
		mdl.orders = {0, 1, 0};
		mdl.channelSettings[1] = 127;
		mdl.tracks = {mdlTrack(0), mdlTrack(5), mdlTrack(9)};
		mdl.patterns = {{63, {1, 2, 0, 3}}, {31, {3, 1}}};
		std::vector<int> values;
		// The 48 values (i * 37) % 200 - 100 lie within -100..99 and are packed only outside
		// version 0.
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

	// Places events on every second row, with k = row + seed. The note is -1 when k % 5 == 4, 1 in
	// velvet songs when k % 9 == 8, and otherwise 25 + k % 60, within 25..84. A first effect comes
	// when k % 3 is nonzero, and a second one from the 21-entry list unless k % 4 == 1.
	std::vector<AMSEvent> amsEvents(int rows, int channels, bool velvet, int seed)
	{
		std::vector<AMSEvent> events;
		for (int row = 0; row < rows; row += 2)
		{
			const int k = row + seed;
			AMSEvent event;
			event.row = row;
			event.channel = k % channels;
			// Notes inside XM's range, so that XM files of the song keep them.
			event.note = k % 5 == 4 ? -1 : (velvet && k % 9 == 8 ? 1 : 25 + k % 60);
			event.instrument = 1 + k % 2;
			if (k % 3)
				event.effects.push_back({k % 4 ? 0x40 | (k * 3 % 64) : 0x0C, k % 4 ? -1 : k});
			if (k % 4 != 1)
			{
				const int effects[] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x08, 0x0A, 0x0C, 0x0E, 0x10, 0x11, 0x13, 0x18, 0x1A, 0x1C, 0x1E, 0x20,
					0x21, 0x2A, 0x2C, 0x15};
				// E5x (finetune) is read differently by libxmp from XM files.
				const int effect = effects[k % 21];
				event.effects.push_back({effect, effect == 0x0E ? 0xC0 | (k & 0x0F) : k * 7 % 256});
			}
			// A note of -1 with no effect happens only when k % 12 == 9 and k % 5 == 4, which
			// means k = 9 within these rows. With seed 3 (pattern 1) that is row 6; with seed 0, k
			// is always even. Such an event takes effect 0x40 | 20 instead.
			if (event.note < 0 && event.effects.empty())
				event.effects.push_back({0x40 | 20, -1});
			events.push_back(event);
		}
		return events;
	}

	// velvet builds the AMSv2 song: the first instrument gets a second sample, a note map,
	// envelopes, flags and a fadeout, and a third instrument is marked as a shadow. Otherwise the
	// AMSv1 song has an empty instrument between the two. Both share a packed 64-value sample
	// looped over 8..56 and a 20-value one named wide.
	ReaderFixture amsFixture(bool velvet)
	{
		AMSBuilder ams;
		ams.velvet = velvet;
		ams.title = velvet ? "fixture ams velvet" : "fixture ams extreme";
		ams.shape = 0x40 | 4;
		ams.orders = {0, 1, 0};
		ams.message = velvet ? "made by the tests,          with a run of blanks" : std::string("made by the tests,") + (char)0x8A + "blanks";
		std::vector<uint8_t> values;
		for (int i = 0; i < 64; i++)
			values.push_back((uint8_t)(i * 29 % 200));
		AMSSampleSpec packed;
		packed.name = "packed";
		packed.length = 64;
		packed.loopStart = 8;
		packed.loopEnd = 56;
		packed.flags = velvet ? 0x09 : 0x01;
		packed.finetuneAndPanning = 0x53;
		packed.data = AMSBuilder::pack(values);
		AMSSampleSpec wide;
		wide.name = "wide";
		wide.length = 20;
		wide.flags = velvet ? 0x04 : 0x80;
		wide.rate = 16000;
		AMSInstrumentSpec first;
		first.name = "first";
		first.samples = {packed};
		AMSInstrumentSpec second;
		second.name = "second";
		second.samples = {wide};
		if (velvet)
		{
			first.samples.push_back(wide);
			// Notes 60 to 119 are set to 1, the index of the wide sample pushed just above.
			for (int n = 60; n < 120; n++)
				first.noteMap[(size_t)n] = 1;
			first.envelopes[0].points = {{0, 127}, {16, 80}, {32, 0}};
			first.envelopes[1].points = {{0, 0}, {20, 127}};
			first.flags = (1 << 2) | (1 << 5) | (1 << 0);
			first.fadeout = 100;
			AMSInstrumentSpec shadow;
			shadow.name = "shadow";
			shadow.samples = {packed};
			shadow.shadow = 1;
			ams.instruments = {first, second, shadow};
		}
		else
			ams.instruments = {first, {"empty", {}, std::vector<uint8_t>(120, 0), {}, 0, 0, 0}, second};
		for (int p = 0; p < 2; p++)
		{
			AMSPatternSpec pattern;
			pattern.lastRow = (uint8_t)(p ? 31 : 63);
			pattern.shape = ams.shape;
			pattern.name = "pattern";
			// Velvet patterns get events for lastRow + 1 rows, so 64 or 32, on five channels, with
			// seed 0 or 3.
			pattern.events = amsEvents(velvet ? pattern.lastRow + 1 : 64, 5, velvet, p * 3);
			ams.patterns.push_back(pattern);
		}
		return {ams.title, velvet ? "AMSv2" : "AMSv1", ams.build(), ams.sizeFields()};
	}

	// An MTM song of five channels built from four 64-row tracks, with two patterns listing track
	// numbers and three samples: looped, empty and plain.
	ReaderFixture mtmFixture()
	{
		MTMBuilder mtm;
		mtm.title = "fixture mtm";
		mtm.channels = 5;
		mtm.orders = {0, 1, 0};
		// The '\0' is appended as a char, so the comment holds a NUL followed by more text. A
		// single C string would stop at that NUL.
		mtm.comment = std::string("a comment of more than forty characters, cut into lines") + '\0' + "after a NUL";
		MTMSampleSpec looped;
		looped.name = "looped";
		// sawtooth8(128, 4) gives the bytes 128..220 with a 24-value period, looped over 24..72.
		looped.data = sawtooth8(128, 4);
		looped.loopStart = 24;
		looped.loopEnd = 72;
		looped.finetune = 3;
		mtm.samples.push_back(looped);
		MTMSampleSpec empty;
		empty.name = "no data";
		mtm.samples.push_back(empty);
		MTMSampleSpec plain;
		plain.name = "plain";
		plain.volume = 40;
		plain.data.assign(40, 0x90);
		mtm.samples.push_back(plain);
		for (int t = 0; t < 4; t++)
		{
			std::vector<std::array<uint8_t, 3>> track(64, std::array<uint8_t, 3>{0, 0, 0});
			// Track t has events on rows t, t + 5 …, with note 1 + (row + 7t) % 60, instruments
			// cycling 1..3, effect (row / 5) % 16 and operand row * 3 cut to 8 bits.
			for (int row = t; row < 64; row += 5)
				track[row] = mtmCell(1 + (row + t * 7) % 60, 1 + (row / 5 + t) % 3, (row / 5) % 16, row * 3);
			mtm.tracks.push_back(track);
		}
		mtm.patterns = {{1, 2, 0, 3, 1}, {4, 1, 2, 9, 0, 3}};
		return {"MTM", "MTM", mtm.build(), mtm.sizeFields()};
	}

	// Version 2.21: files of version x.00 store 64 order bytes, which the
	// reader does not take.
	ReaderFixture stmFixture()
	{
		// An STM song of three patterns. Each pattern puts an event on every third row from row p,
		// on channel (row / 3) % 4.
		STMBuilder stm;
		stm.title = "fixture stm";
		stm.orders = {0, 1, 0, 2};
		STMSampleSpec looped;
		looped.fileName = "LOOPED.SMP";
		looped.data = sawtooth8();
		looped.loopStart = 24;
		looped.loopEnd = 72;
		looped.c3Rate = 16000;
		stm.samples.push_back(looped);
		STMSampleSpec tooShort;
		tooShort.fileName = "SHORT.SMP";
		tooShort.data.assign(20, 5);
		stm.samples.push_back(tooShort);
		STMSampleSpec plain;
		plain.fileName = "PLAIN.SMP";
		plain.volume = 40;
		plain.data.assign(48, 0x30);
		stm.samples.push_back(plain);
		for (int p = 0; p < 3; p++)
		{
			stm.addPattern();
			for (int row = p; row < 64; row += 3)
			{
				const int octave = (row / 12) % 5;
				// The octave (row / 12) % 5 goes in the high nibble and row % 12 in the low one,
				// so row 14 gives 0x12. The volume (row * 5) % 70 stays below 70, and effects
				// cycle 0 to 15.
				stm.cell(row, (row / 3) % 4, stmCell((octave << 4) | (row % 12), 1 + (row + p) % 3, (row * 5) % 70, (row / 3) % 16, row * 2));
			}
		}
		return {"STM", "STM", stm.build(), stm.sizeFields()};
	}

	// An instrument of an 8-bit looping and a 16-bit sample, one of an
	// 8-bit sample, and packed rows using every event field.
	ReaderFixture mxmFixture(bool withTable)
	{
		// withTable sets only the builder's flag and the fixture name; the song is otherwise the
		// same.
		MXMBuilder mxm;
		mxm.withTable = withTable;
		mxm.channels = 5;
		mxm.orders = {0, 1, 0};
		MXMInstrumentSpec first;
		MXMSampleSpec looped;
		looped.loopFlags = 0x08;
		looped.loopStart = 8;
		looped.loopEnd = 40;
		looped.pitch = 0x0142;
		for (int i = 0; i < 40; i++)
			looped.values.push_back((int16_t)(i * 5 - 100));
		MXMSampleSpec wide;
		wide.wide = true;
		wide.loopEnd = 24;
		for (int i = 0; i < 24; i++)
			wide.values.push_back((int16_t)(i * 1000 - 12000));
		first.samples = {looped, wide};
		first.map.assign(96, 0);
		// The 96-entry map sends notes 48..95 to sample 1, the 16-bit one, and the lower notes to
		// sample 0.
		for (size_t n = 48; n < 96; n++)
			first.map[n] = 1;
		first.volumeSettings[0] = 2;
		first.volumePoints = {{8, 64}, {8, 20}, {0, 40}};
		first.fadeout = 300;
		MXMInstrumentSpec second;
		MXMSampleSpec plain;
		plain.loopEnd = 16;
		plain.volume = 40;
		for (int i = 0; i < 16; i++)
			plain.values.push_back((int16_t)(i * 7));
		second.samples = {plain};
		mxm.instruments = {first, second};
		for (int p = 0; p < 2; p++)
		{
			std::vector<uint8_t> rows;
			for (int row = 0; row < 32; row++)
			{
				// Each row holds one 6-byte event whose lead byte is 0xE0 | row % 5, followed by a
				// 0 byte, so a 32-row pattern takes 224 bytes. Note 1 + (row * 7 + p) % 96 stays
				// within 1..96.
				rows.insert(rows.end(), {(uint8_t)(0xE0 | (row % 5)), (uint8_t)(1 + (row * 7 + p) % 96), (uint8_t)(1 + row % 2),
					(uint8_t)(0x10 + row % 0x40), (uint8_t)(row % 14), (uint8_t)(row * 3)});
				rows.push_back(0);
			}
			mxm.patterns.push_back({32, rows});
		}
		return {withTable ? "MXM with positions" : "MXM", "MXM", mxm.build(), mxm.sizeFields()};
	}


	// A looped sample, one too short to play (its bytes stored all the
	// same), a plain one; every slot of the 8 channels used somewhere.
	ReaderFixture asylumFixture()
	{
		// Three patterns, with orders 0, 1, 0, 2. Pattern p puts events on rows p, p + 3 … on
		// channel (row / 3 + p) % 8, so the 22 events of pattern 0 cycle through all 8 channels.
		AsylumBuilder asylum;
		asylum.orders = {0, 1, 0, 2};
		AsylumSampleSpec looped;
		looped.name = "looped";
		looped.data = sawtooth8();
		looped.loopStart = 24;
		looped.loopLength = 48;
		AsylumSampleSpec tiny;
		tiny.name = "tiny";
		tiny.data = {0x10, 0x20};
		AsylumSampleSpec plain;
		plain.name = "plain";
		plain.finetune = 3;
		plain.volume = 40;
		plain.data.assign(40, 0x20);
		asylum.samples = {looped, tiny, plain};
		const uint8_t effects[] = {0x00, 0x01, 0x03, 0x04, 0x0A, 0x0C, 0x0E, 0x0F};
		for (int p = 0; p < 3; p++)
		{
			AsylumPatternSpec pattern;
			for (int row = p; row < 64; row += 3)
			{
				const uint8_t effect = effects[(row / 3 + p) % 8];
				// Effect 0x0E takes 0x80 | (row % 16), 0x0C takes the row, and the others take row
				// * 3. That product stays below 256 because the row is at most 63, giving 189.
				const uint8_t operand = (uint8_t)(effect == 0x0E ? 0x80 | (row % 16) : effect == 0x0C ? row : row * 3);
				pattern.set(row, (row / 3 + p) % 8, {(uint8_t)(24 + (row * 5 + p) % 60), (uint8_t)(1 + (row / 3) % 3), effect, operand});
			}
			asylum.patterns.push_back(pattern);
		}
		return {"AMF ASYLUM", "AMF_1", asylum.build(), asylum.sizeFields()};
	}

	// Version 14: orders of 64 and 32 rows, two orders that build the same
	// pattern, copy-backs and every placement of entries. Version 10: the
	// same tracks placed through the channel table.
	DMFBuilder dmfSong(uint8_t version)
	{
		using namespace DMFTrack;
		// Four channels with remap 3, 2, 1, 0. Each order pairs a row count with four track
		// numbers, and the first and third orders are alike. Each of the three tracks ends with a
		// copy-back at row 63 and then end(). There are three samples, the second of type 0.
		DMFBuilder dmf;
		dmf.version = version;
		dmf.channels = 4;
		dmf.remap = {3, 2, 1, 0};
		dmf.orders = {{64, {1, 2, 3, 0}}, {32, {4, 2, 0, 1}}, {64, {1, 2, 3, 0}}};
		dmf.trackMap = {1, 2, 3, 2};
		for (int t = 0; t < 3; t++)
		{
			std::vector<DMFEvent> events;
			// Track t has events on rows t, t + 4 …: a note 36 + (row * 5 + t) % 48 with value 64
			// - row, an instrument (row / 4) % 3, and an entry whose code runs 1..23.
			for (int row = t; row < 64; row += 4)
			{
				events.push_back(note(row, 36 + (row * 5 + t) % 48, 64 - row));
				events.push_back(instrument(row, (row / 4) % 3));
				// Breaks to rows of the next pattern as decimal digits.
				const int code = 1 + (row / 4 + t) % 23;
				// Code 12 takes row % 30, which stays below 30; the other codes take row * 3, up
				// to 189.
				events.push_back(entry(row, code, code == 12 ? row % 30 : row * 3));
			}
			events.push_back(copyBack(63, 4));
			events.push_back(end());
			dmf.tracks.push_back(events);
		}
		DMFSampleSpec looped;
		looped.data = sawtooth8();
		looped.loopStart = 24;
		looped.loopEnd = 72;
		DMFSampleSpec none;
		none.type = 0;
		DMFSampleSpec plain;
		plain.volume = 40;
		plain.rate = 16726;
		plain.data.assign(40, 0x20);
		dmf.samples = {looped, none, plain};
		return dmf;
	}

	// The fixture song of the compact kind as DSMI's programs wrote it: a
	// title, names, the loop running to the sample's end (what short
	// sample headers can tell), and from version 11 on a panning of each
	// kind: left, surround, inside and beyond the right side (version 10's
	// table, which places no channel, pans by its entries' sides).
	DMFBuilder titledAMFSong(uint8_t version)
	{
		// Starts from dmfSong, so the tracks, orders and samples are shared, then sets the title
		// flag, the straight remap 0..3, four pannings and the sample names.
		DMFBuilder amf = dmfSong(version);
		amf.titled = true;
		amf.title = "fixture amf " + std::to_string(version);
		amf.remap = {0, 1, 2, 3};
		amf.panning = {-64, 100, 21, 90};
		// The players show one volume per cell, the last one set; ours keeps
		// each in a column of its own, played in order. One volume a cell
		// (the note's) compares alike.
		for (std::vector<DMFEvent>& track : amf.tracks)
		{
			for (DMFEvent& event : track)
			{
				// Each event's command is compared with the command that entry(0, 3, 0) builds,
				// and each match takes the command of entry code 9 instead, keeping its operand.
				if (event.command == DMFTrack::entry(0, 3, 0).command)
					event.command = DMFTrack::entry(0, 9, 0).command;
			}
		}
		const char* const names[] = {"looped", "no sample", "plain"};
		for (size_t i = 0; i < amf.samples.size(); i++)
			amf.samples[i].name = names[i];
		// The loop end becomes the data size, which is 96 for sawtooth8.
		amf.samples[0].loopEnd = (uint32_t)amf.samples[0].data.size();
		return amf;
	}

	ReaderFixture dmfFixture(uint8_t version)
	{
		const DMFBuilder dmf = dmfSong(version);
		return {"AMF DMF version " + std::to_string(version), "AMF_2", dmf.build(), dmf.sizeFields()};
	}

	// A 669 song with orders 0, 2, 1 and restart 1, three samples, and three patterns with tempos
	// 4, 9 and 14 and break rows 63, 30 and 40.
	ReaderFixture composer669Fixture()
	{
		Composer669Builder song;
		song.message = "fixture 669                          second line of the message           third";
		// libopenmpt takes no file with more orders than patterns, nor a
		// tempo of 0 or above 15.
		song.orders = {0, 2, 1};
		song.restart = 1;
		Composer669SampleSpec looped;
		looped.name = "looped.sam";
		looped.data = sawtooth8(128, 4);
		looped.loopStart = 24;
		looped.loopEnd = 72;
		song.samples.push_back(looped);
		Composer669SampleSpec empty;
		empty.name = "empty.sam";
		song.samples.push_back(empty);
		Composer669SampleSpec plain;
		plain.name = "plain.sam";
		plain.data.assign(40, 0x70);
		song.samples.push_back(plain);
		for (int p = 0; p < 3; p++)
		{
			Composer669Pattern pattern;
			pattern.tempo = (uint8_t)(4 + p * 5);
			pattern.breakRow = (uint8_t)(p == 0 ? 63 : 20 + p * 10);
			for (int row = p; row < 64; row += 3)
			{
				const int track = (row / 3) % 8;
				// Only pattern 1 reaches rows with row % 9 == 4 (4, 13, 22 …). Pattern 0 uses
				// multiples of 3 and pattern 2 uses rows that are 2 mod 3, and neither is ever 4
				// mod 9. Those rows get the raw cell 0xFE, row % 16, 0xFF instead of an event.
				if (row % 9 == 4)
					pattern.set(row, track, {0xFE, (uint8_t)(row % 16), 0xFF});
				else
					pattern.set(row, track, event669(5 + (row * 7 + p) % 50, (row / 3 + p) % 3, row % 16, (row / 3) % 7, row));
			}
			song.patterns.push_back(pattern);
		}
		return {"669", "669", song.build(), song.sizeFields()};
	}

	// A FAR song of four patterns, the second of 32 rows. Pattern 2 is marked absent, and the
	// orders 0, 1, 0, 3 never name it. The three samples sit in slots 0, 1 and 2.
	ReaderFixture farFixture()
	{
		FARBuilder far;
		far.title = "fixture far";
		far.message = "a message of two lines";
		far.orders = {0, 1, 0, 3};
		far.restart = 1;
		for (int p = 0; p < 4; p++)
		{
			FARPatternSpec pattern(p == 1 ? 32 : 64, (uint8_t)(p == 1 ? 20 : 40 + p * 5));
			// The loop bound divides the cell count by 16, the number of channel slots that set
			// cycles over. Rows run from p in steps of 3 to the end of the pattern.
			for (int row = p; row < (int)pattern.cells.size() / 16; row += 3)
				pattern.set(row, (row / 3 + p) % 16, {(uint8_t)(1 + (row * 5 + p) % 60), (uint8_t)((row / 3) % 3), (uint8_t)(row % 16),
					(uint8_t)(row * 7)});
			far.patterns.push_back(pattern);
		}
		far.absent = {false, false, true, false};
		FARSampleSpec looped;
		looped.slot = 0;
		looped.name = "looped";
		looped.data = sawtooth8();
		looped.loopStart = 24;
		looped.loopEnd = 72;
		looped.loopMode = 8;
		far.samples.push_back(looped);
		FARSampleSpec wide;
		wide.slot = 1;
		wide.name = "sixteen bit";
		wide.type = 1;
		for (int i = 0; i < 64; i++)
			wide.data.push_back((uint8_t)(i * 9));
		far.samples.push_back(wide);
		FARSampleSpec later;
		later.slot = 2;
		later.name = "plain";
		later.volume = 8;
		later.data.assign(40, 0x20);
		far.samples.push_back(later);
		return {"FAR", "FAR", far.build(), far.sizeFields()};
	}

	ReaderFixture gdmFixture()
	{
		// A GDM song of five channels, three patterns and three samples: looped, plain at 16726,
		// and a third.
		GDMBuilder gdm;
		gdm.title = "fixture gdm";
		gdm.channels = 5;
		gdm.orders = {0, 1, 0, 2};
		const uint8_t effects[] = {0x01, 0x04, 0x0A, 0x0C, 0x0E, 0x0F, 0x12, 0x13};
		for (int p = 0; p < 3; p++)
		{
			GDMPatternSpec pattern;
			for (int row = p; row < 64; row += 3)
			{
				GDMEventSpec event{row, (uint8_t)((row / 3 + p) % 5), -1, 0, {}};
				// Semitone 0 is left out: libopenmpt reads it apart from the others.
				event.note = ((1 + (row + p) % 6) << 4) | (1 + (row * 5 + p) % 11);
				event.instrument = (uint8_t)(1 + (row / 3) % 3);
				// Odd rows carry one effect from the 8-entry list with operand row % 48. The
				// middle field is 2 in pattern 1 and 0 otherwise.
				if (row % 2)
					event.effects.push_back({effects[(row / 2 + p) % 8], (uint8_t)(p % 2 ? 2 : 0), (uint8_t)(row % 48)});
				pattern.events.push_back(event);
			}
			gdm.patterns.push_back(pattern);
		}
		GDMSampleSpec looped;
		looped.name = "looped";
		looped.fileName = "LOOPED.SMP";
		looped.data = sawtooth8();
		looped.loopStart = 24;
		looped.loopEnd = 72;
		gdm.samples.push_back(looped);
		GDMSampleSpec plain;
		plain.name = "plain";
		plain.fileName = "PLAIN.SMP";
		plain.rate = 16726;
		plain.volume = 40;
		plain.data.assign(40, 0xA0);
		gdm.samples.push_back(plain);
		GDMSampleSpec third;
		third.name = "third";
		third.data.assign(30, 0x60);
		gdm.samples.push_back(third);
		return {"GDM", "GDM", gdm.build(), gdm.sizeFields()};
	}

	// Five channels (one muted) before off ones; an instrument of an 8-bit
	// looping and a 16-bit sample with a volume envelope, one of a plain
	// sample; rows with notes, key offs and both effect columns.
	ReaderFixture imfFixture()
	{
		// An IMF song with seven channel status bytes, two patterns of 64 and 48 rows, and two
		// instruments; the first maps notes 60..119 to its second sample.
		IMFBuilder imf;
		imf.title = "fixture imf";
		imf.channelStatus = {0, 1, 0, 0, 0, 2, 2};
		imf.orders = {0, 1, 0};
		const uint8_t effects[] = {0x01, 0x03, 0x05, 0x0C, 0x0D, 0x12, 0x13, 0x0A};
		for (int p = 0; p < 2; p++)
		{
			IMFPatternSpec pattern;
			pattern.rows = (uint16_t)(p ? 48 : 64);
			for (int row = p; row < pattern.rows; row += 2)
			{
				IMFEventSpec event{row, (uint8_t)((row / 2 + p) % 5)};
				// Note 0xA0 goes on rows with row % 11 == 5, which are rows 16, 38 and 60 of
				// pattern 0. Other rows take IMFBuilder::note of octave 2..6 and a semitone.
				event.note = row % 11 == 5 ? 0xA0 : IMFBuilder::note(2 + (row + p) % 5, (row * 5 + p) % 12);
				event.instrument = (uint8_t)(1 + (row / 2) % 2);
				// Rows not divisible by 3 get a first effect from the list with operand row % 48.
				// Rows with row % 4 == 1 get a second effect 0x0C with operand row % 64, so row 5
				// of pattern 1 carries both.
				if (row % 3)
				{
					event.effect1 = effects[(row / 3 + p) % 8];
					event.operand1 = (uint8_t)(row % 48);
				}
				if (row % 4 == 1)
				{
					event.effect2 = 0x0C;
					event.operand2 = (uint8_t)(row % 64);
				}
				pattern.events.push_back(event);
			}
			imf.patterns.push_back(pattern);
		}
		IMFInstrumentSpec first;
		first.name = "two samples";
		first.map.assign(120, 0);
		for (size_t n = 60; n < 120; n++)
			first.map[n] = 1;
		first.fadeout = 200;
		first.volume.flags = 1 | 2;
		first.volume.pointCount = 3;
		first.volume.sustain = 1;
		first.volume.points = {{0, 64}, {10, 32}, {30, 0}};
		IMFSampleSpec looped;
		looped.name = "looped";
		looped.data = sawtooth8();
		looped.loopStart = 24;
		looped.loopEnd = 72;
		looped.flags = 1;
		IMFSampleSpec wide;
		wide.name = "wide";
		wide.data = ramp16();
		wide.flags = 4 | 8;
		wide.panning = 200;
		wide.rate = 22050;
		first.samples = {looped, wide};
		IMFInstrumentSpec second;
		second.name = "plain";
		IMFSampleSpec plain;
		plain.name = "plain";
		plain.volume = 40;
		plain.data.assign(40, 0x30);
		second.samples = {plain};
		imf.instruments = {first, second};
		return {"IMF", "IMF", imf.build(), imf.sizeFields()};
	}

	// Placements of three patterns of different sizes, two of them
	// overlapping; an 8-bit looping, a 16-bit and a plain sample.
	ReaderFixture plmFixture()
	{
		// A PLM song of five channels with pannings. It has three patterns of 48×4, 20×3 and 64×5
		// rows by channels, four placements as listed, and three samples.
		PLMBuilder plm;
		plm.title = "fixture plm";
		plm.channels = 5;
		plm.pannings = {0, 15, 8, 4, 12};
		const uint8_t effects[] = {1, 2, 3, 4, 6, 9, 10, 13, 16, 17, 22};
		const uint8_t shapes[3][2] = {{48, 4}, {20, 3}, {64, 5}};
		for (int p = 0; p < 3; p++)
		{
			PLMPatternSpec pattern;
			pattern.rows = shapes[p][0];
			pattern.channels = shapes[p][1];
			for (int row = p; row < pattern.rows; row += 2)
			{
				// The volume is 255 except on rows divisible by 3, which take row % 65. Rows
				// divisible by 4 get effect 0 and operand 0; the other rows get an effect from the
				// 11-entry list with operand row % 32.
				const uint8_t volume = row % 3 ? (uint8_t)255 : (uint8_t)(row % 65);
				const uint8_t effect = row % 4 ? effects[(row / 4 + p) % 11] : 0;
				// The note byte holds octave 1..6 in the high nibble and (row * 5) % 12 in the low
				// one.
				pattern.set(row, (row / 2 + p) % pattern.channels, {(uint8_t)((1 + (row + p) % 6) << 4 | (row * 5) % 12),
					(uint8_t)(1 + (row / 2) % 3), volume, effect, (uint8_t)(effect ? row % 32 : 0)});
			}
			plm.patterns.push_back(pattern);
		}
		plm.placements = {{0, 0, 0}, {48, 1, 1}, {64, 0, 2}, {60, 2, 1}};
		PLMSampleSpec looped;
		looped.name = "looped";
		looped.fileName = "LOOPED.SMP";
		looped.data = sawtooth8(128, 4);
		looped.loopStart = 24;
		looped.loopEnd = 72;
		looped.panning = 3;
		PLMSampleSpec wide;
		wide.name = "wide";
		wide.fileName = "WIDE.SMP";
		wide.flags = 1;
		wide.rate = 16726;
		wide.data = ramp16();
		PLMSampleSpec plain;
		plain.name = "plain";
		plain.fileName = "PLAIN.SMP";
		plain.volume = 40;
		plain.data.assign(40, 0xA0);
		plm.samples = {looped, wide, plain};
		return {"PLM", "PLM", plm.build(), plm.sizeFields()};
	}

	// Tracks of notes, instruments, volumes and effects, a repeated entry
	// among them; an instrument of two samples with a volume envelope and
	// one of one sample. Version 4 keeps sample flags whose bits both
	// versions read alike (unsigned, no loop).
	ReaderFixture uniFixture(char version)
	{
		// A UNI song of version '4' or '5'. It has six tracks packed from rows of (opcode, value)
		// entries, two patterns of 64 and 32 rows, and two instruments.
		UNIBuilder uni;
		uni.version = version;
		uni.title = std::string("fixture uni ") + version;
		uni.channels = 5;
		uni.orders = {0, 1, 0};
		uni.flags = 0x02;
		const uint8_t opcodes[] = {4, 5, 7, 13, 17, 16, 19, 20, 22, 26};
		for (int t = 0; t < 6; t++)
		{
			std::vector<UNIRow> rows(64);
			for (int row = t % 3; row < 64; row += 3)
			{
				// Each event starts with opcode 1, value (row * 7 + t * 5) % 90, and opcode 2,
				// value (row / 3 + t) % 3. Rows with row % 4 == 1 add opcode 15, and odd rows add
				// one opcode from the list.
				rows[row] = {{1, (uint8_t)((row * 7 + t * 5) % 90)}, {2, (uint8_t)((row / 3 + t) % 3)}};
				if (row % 4 == 1)
					rows[row].push_back({15, (uint8_t)(row % 65)});
				if (row % 2)
					rows[row].push_back({opcodes[(row / 2 + t) % 10], (uint8_t)(row % 48)});
			}
			// Rows 56 to 60 are overwritten with one and the same entry, replacing whatever the
			// loop put there, so every track holds a run of five equal rows.
			for (int row = 56; row < 61; row++)
				rows[row] = {{1, 59}, {2, 0}};
			uni.tracks.push_back(UNIBuilder::packTrack(rows));
		}
		uni.rowCounts = {64, 32};
		// Ten entries, five channels for each of the two row counts; tracks 1 to 4 appear twice
		// and tracks 0 and 5 once.
		uni.trackNumbers = {0, 1, 2, 3, 4, 5, 4, 3, 2, 1};
		const bool v5 = version == '5';
		UNIInstrumentSpec first;
		first.name = "two samples";
		first.map.assign(96, 0);
		for (size_t n = 48; n < 96; n++)
			first.map[n] = 1;
		first.volume = {1 | 2, 3, 1, 0, 0, {{0, 64}, {10, 32}, {30, 0}}};
		first.fadeout = 256;
		UNISampleSpec looped;
		looped.name = "looped";
		// Version 5 gets the signed sawtooth with a loop over 24..72 and flags 0x12. Version 4
		// gets the offset-128 sawtooth with flags 0 and no loop.
		looped.data = sawtooth8(v5 ? 0 : 128);
		looped.length = (uint32_t)looped.data.size();
		looped.flags = v5 ? 0x12 : 0x00;
		looped.loopStart = v5 ? 24 : 0;
		looped.loopEnd = v5 ? 72 : 0;
		UNISampleSpec wide;
		wide.name = "wide";
		wide.data = ramp16();
		wide.length = 64;
		wide.rate = 8651;
		wide.flags = v5 ? 0x03 : 0x01;
		first.samples = {looped, wide};
		UNIInstrumentSpec second;
		second.name = "plain";
		UNISampleSpec plain;
		plain.name = "plain";
		plain.volume = 40;
		plain.rate = 16726;
		plain.data.assign(40, 0x30);
		plain.length = 40;
		plain.flags = v5 ? 0x02 : 0x00;
		second.samples = {plain};
		uni.instruments = {first, second};
		return {std::string("UNI version ") + version, "UNI", uni.build(), uni.sizeFields()};
	}

	ReaderFixture cbaFixture()
	{
		// A CBA song of five channels with pannings, orders 0, 1, 0, 2, three patterns, three
		// instruments and a trailing message.
		CBABuilder cba;
		cba.title = "fixture cba";
		cba.channels = 5;
		cba.pannings = {0, 255, 64, 192, 128};
		cba.orders = {0, 1, 0, 2};
		const uint8_t effects[] = {0x01, 0x04, 0x0B, 0x0C, 0x10, 0x17, 0x1A, 0x1F};
		for (int p = 0; p < 3; p++)
		{
			CBAPatternSpec pattern(cba.channels);
			// The five bytes of a cell are: 1 + (row / 3) % 3; 255 on rows with row % 13 == 5,
			// else a value in 13..92; 0 on rows divisible by 4, else 1 + row % 66; an effect from
			// the list; and row % 16.
			for (int row = p; row < 64; row += 3)
				pattern.set(row, (row / 3 + p) % 5, cba.channels, {(uint8_t)(1 + (row / 3) % 3), (uint8_t)(row % 13 == 5 ? 255 : 13 + (row * 5 + p) % 80),
					(uint8_t)(row % 4 ? 1 + row % 66 : 0), effects[(row / 2 + p) % 8], (uint8_t)(row % 16)});
			cba.patterns.push_back(pattern);
		}
		CBAInstrumentSpec looped;
		looped.name = "looped";
		looped.flags = 0x0A;
		looped.values = sawtooth8();
		looped.loopStart = 24;
		looped.loopEnd = 72;
		cba.instruments.push_back(looped);
		CBAInstrumentSpec absent;
		absent.name = "no sample";
		absent.flags = 0x08;
		absent.length = 1000;
		cba.instruments.push_back(absent);
		CBAInstrumentSpec plain;
		plain.name = "plain";
		plain.volume = 40;
		plain.rate = 16726;
		plain.values.assign(40, 0x30);
		cba.instruments.push_back(plain);
		cba.message = "a message at the end";
		return {"CBA", "CBA", cba.build(), cba.sizeFields()};
	}

	// The events of fixture pattern p on five channels: every third row
	// from row p, notes 13..72, instruments 1..3, a volume below
	// `volumeRange` on three rows of four, and on odd rows one of the eight
	// `effects` with an operand below `operandRange`.
	std::vector<PackedEventSpec> fixtureEvents(int p, const uint8_t* effects, int volumeRange, int operandRange)
	{
		std::vector<PackedEventSpec> events;
		for (int row = p; row < 64; row += 3)
		{
			// Example with p = 0, row 3: channel 1, note 28, instrument 2, volume 3 % volumeRange,
			// effect effects[1] and parameter 3 % operandRange. Row 0 has neither a volume nor an
			// effect.
			PackedEventSpec event{row, (uint8_t)((row / 3 + p) % 5)};
			event.note = 13 + (row * 5 + p) % 60;
			event.instrument = 1 + (row / 3) % 3;
			if (row % 4)
				event.volume = row % volumeRange;
			if (row % 2)
			{
				event.effect = effects[(row / 2 + p) % 8];
				event.parameters = {(uint8_t)(row % operandRange)};
			}
			events.push_back(event);
		}
		return events;
	}

	// Digisound Interface Kit songs of both layouts: notes, instruments,
	// volumes and effects on five channels, a looped, a plain and an
	// unsigned (RIFF) sample.
	ReaderFixture dsmFixture(bool riff)
	{
		// riff picks the RIFF layout. The third sample is then sawtooth8(128, 4), bytes 128..220;
		// otherwise it is sawtooth8(0, 4), signed values -96..-4.
		DSMBuilder dsm;
		dsm.riff = riff;
		dsm.title = riff ? "fixture dsm riff" : "fixture dsm flat";
		dsm.channels = 5;
		dsm.orders = {0, 1, 0, 2};
		const uint8_t effects[] = {0x01, 0x04, 0x0A, 0x0C, 0x0E, 0x0F, 0x03, 0x0B};
		for (int p = 0; p < 3; p++)
		{
			DSMPatternSpec pattern;
			pattern.events = fixtureEvents(p, effects, 65, 48);
			dsm.patterns.push_back(pattern);
		}
		DSMSampleSpec looped;
		looped.name = "looped";
		looped.fileName = "LOOPED.SMP";
		looped.data = sawtooth8();
		looped.looped = true;
		looped.loopStart = 24;
		looped.loopEnd = 72;
		dsm.samples.push_back(looped);
		DSMSampleSpec plain;
		plain.name = "plain";
		plain.fileName = "PLAIN.SMP";
		plain.rate = 16726;
		plain.volume = 40;
		plain.data.assign(40, 0x20);
		dsm.samples.push_back(plain);
		DSMSampleSpec third;
		third.name = "third";
		third.fileName = "THIRD.SMP";
		third.signedData = !riff;
		third.data = sawtooth8(riff ? 128 : 0, 4);
		dsm.samples.push_back(third);
		return {riff ? "DSMv2" : "DSMv1", riff ? "DSMv2" : "DSMv1", dsm.build(), dsm.sizeFields()};
	}

	ReaderFixture dsmDynamicFixture()
	{
		// A DSm song with five channels, pannings, main volume 80 and three patterns. Its three
		// instruments are a looped one, one of type 0 with 10 bytes, and a 16-bit one of type
		// 0x10.
		DSmBuilder dsm;
		dsm.title = "fixture dsm dynamic";
		dsm.channels = 5;
		dsm.mainVolume = 80;
		dsm.pannings = {0, 15, 4, 11, 7};
		dsm.orders = {0, 1, 0, 2};
		const uint8_t effects[] = {0x01, 0x05, 0x08, 0x0A, 0x0C, 0x0E, 0x11, 0x0F};
		for (int p = 0; p < 3; p++)
		{
			std::vector<DSmCellSpec> pattern;
			// Each cell pairs a row and a channel with four bytes. The second byte, 2 * (1 + (row
			// * 5 + p) % 70), is always even, within 2..140.
			for (int row = p; row < 64; row += 3)
				pattern.push_back({row, (uint8_t)((row / 3 + p) % 5), {(uint8_t)(1 + (row / 3) % 3), (uint8_t)(2 * (1 + (row * 5 + p) % 70)),
					effects[(row / 2 + p) % 8], (uint8_t)(row % 48)}});
			dsm.patterns.push_back(pattern);
		}
		DSmInstrumentSpec looped;
		looped.name = "looped";
		looped.data = sawtooth8();
		looped.loopStart = 24;
		looped.loopLength = 48;
		dsm.instruments.push_back(looped);
		DSmInstrumentSpec none;
		none.name = "no sample";
		none.type = 0;
		none.data.assign(10, 0x55);
		dsm.instruments.push_back(none);
		DSmInstrumentSpec wide;
		wide.name = "sixteen bit";
		wide.type = 0x10;
		wide.finetune = 3;
		wide.volume = 40;
		wide.data = ramp16();
		dsm.instruments.push_back(wide);
		return {"DSm", "DSm", dsm.build(), dsm.sizeFields()};
	}

	// An 8-bit looped, a 16-bit and a ping-pong sample, two instruments
	// naming one sample, one naming none; volume and panning envelopes; a
	// second song that is not played.
	ReaderFixture dbmFixture()
	{
		// A DBM song of five channels holding two songs, two samples, four instruments (the fourth
		// a copy of the first with its own name and panning), one volume and one panning envelope,
		// and two packed patterns.
		DBMBuilder dbm;
		dbm.title = "fixture dbm";
		dbm.channels = 5;
		dbm.songs = {{0, 1, 0}, {1}};
		DBMSampleSpec looped;
		for (uint8_t value : sawtooth8())
			looped.values.push_back((int8_t)value);
		DBMSampleSpec wide;
		wide.type = 2;
		for (int i = 0; i < 48; i++)
			wide.values.push_back(i * 900 - 20000);
		dbm.samples = {looped, wide};
		DBMInstrumentSpec first;
		first.name = "looped";
		first.sample = 1;
		first.loopStart = 24;
		first.loopLength = 48;
		first.flags = 1;
		first.panning = -64;
		DBMInstrumentSpec second;
		second.name = "sixteen bit";
		second.sample = 2;
		second.volume = 40;
		second.rate = 16726;
		second.loopStart = 8;
		second.loopLength = 32;
		second.flags = 2;
		DBMInstrumentSpec silent;
		silent.name = "no sample";
		DBMInstrumentSpec shared = first;
		shared.name = "shared";
		shared.panning = 100;
		dbm.instruments = {first, second, silent, shared};
		DBMEnvelopeSpec volume;
		volume.instrument = 1;
		volume.flags = 3;
		volume.lastPoint = 2;
		volume.sustain = 1;
		volume.points = {{0, 64}, {10, 32}, {30, 0}};
		dbm.volumeEnvelopes = {volume};
		// The panning envelope copies the volume envelope, then moves to instrument 2 with flags 5
		// and loop end 2.
		DBMEnvelopeSpec panning = volume;
		panning.instrument = 2;
		panning.flags = 5;
		panning.loopEnd = 2;
		dbm.panningEnvelopes = {panning};
		const uint8_t effects[] = {0x00, 0x01, 0x03, 0x04, 0x0A, 0x0E, 0x0F, 0x1C};
		for (int p = 0; p < 2; p++)
		{
			DBMPatternSpec pattern;
			pattern.rows = (uint16_t)(p ? 48 : 64);
			for (int row = 0; row < pattern.rows; row++)
			{
				// Rows with (row + p) % 3 == 0 get one event, and every row, with or without an
				// event, ends with a 0 byte. The note is 0x1F on rows with row % 11 == 5, else
				// octave and semitone nibbles. Odd rows add a second effect, 0x0F with operand 6.
				if ((row + p) % 3 == 0)
				{
					const int note = row % 11 == 5 ? 0x1F : ((1 + (row + p) % 6) << 4) | ((row * 5 + p) % 12);
					const std::vector<uint8_t> event = DBMBuilder::event(1 + (row / 3 + p) % 5, note, 1 + (row / 3) % 4,
						effects[(row / 3 + p) % 8], row * 3, row % 2 ? 0x0F : -1, row % 2 ? 6 : -1);
					pattern.packed.insert(pattern.packed.end(), event.begin(), event.end());
				}
				pattern.packed.push_back(0);
			}
			dbm.patterns.push_back(pattern);
		}
		return {"DBM", "DBM", dbm.build(), dbm.sizeFields()};
	}

	ReaderFixture dtm1Fixture()
	{
		// A DTM_1 song of four channels. It has six tracks of 6-byte rows (track 2 has only 32),
		// three patterns of four track numbers, a junk block spelling "notes", and two
		// instruments.
		DTM1Builder dtm;
		dtm.title = "fixture digitrekker";
		dtm.channels = 4;
		dtm.orders = {0, 1, 0, 2};
		for (int t = 0; t < 6; t++)
		{
			DTM1TrackSpec track;
			track.rows.assign(t == 2 ? 32 : 64, std::array<uint8_t, 6>{0, 0, 0, 0, 0, 0});
			const uint8_t effects[] = {0, 8, 10, 11, 17, 18};
			// Rows go from t % 3 in steps of 3. Byte 0 is 128 on rows with row % 17 == 4, else a
			// value in 13..82. The rest are an instrument 1..3, row % 66, an effect from the list,
			// row % 70 and row * 3 % 70.
			for (size_t row = t % 3; row < track.rows.size(); row += 3)
				track.rows[row] = {(uint8_t)(row % 17 == 4 ? 128 : 13 + (row * 5 + t) % 70), (uint8_t)(1 + (row / 3) % 3), (uint8_t)(row % 66),
					effects[(row + t) % 6], (uint8_t)(row % 70), (uint8_t)(row * 3 % 70)};
			dtm.tracks.push_back(track);
		}
		dtm.patterns = {{0, 1, 2, 3}, {4, 5, 9, 0}, {2, 2, 1, 5}};
		dtm.junk = {'n', 'o', 't', 'e', 's'};
		DTM1InstrumentSpec looped;
		looped.name = "looped";
		looped.fileName = "LOOPED.SMP";
		looped.data = sawtooth8();
		looped.loopStart = 24;
		looped.loopEnd = 72;
		dtm.instruments.push_back(looped);
		DTM1InstrumentSpec plain;
		plain.name = "plain";
		plain.volume = 40;
		plain.rate = 16726;
		plain.data.assign(40, 0x20);
		dtm.instruments.push_back(plain);
		return {"DTM_1", "DTM_1", dtm.build(), dtm.sizeFields()};
	}

	// "2.04" note cells, or period cells.
	ReaderFixture dtm2Fixture(bool noteCells)
	{
		// noteCells picks the "2.04" cell layout and a name with two leading blanks; otherwise the
		// cells carry periods written by putAmigaCell. There are three patterns, the second of 32
		// rows, and three instruments.
		DTM2Builder dtm;
		dtm.name = noteCells ? "  fixture dtm" : "fixture dtm periods";
		dtm.channels = 5;
		dtm.orders = {0, 1, 0, 2};
		dtm.restart = 1;
		dtm.cellFormat = noteCells ? "2.04" : "";
		for (int p = 0; p < 3; p++)
		{
			DTM2PatternSpec pattern = dtm.pattern(p, p == 1 ? 32 : 64);
			for (int row = p; row < pattern.rows; row += 3)
			{
				const uint8_t instrument = (uint8_t)(1 + (row / 3) % 3);
				// Effects 0..0x0C: a pattern break would name rows past the end.
				const uint8_t effect = (uint8_t)((row / 2 + p) % 13);
				const uint8_t operand = (uint8_t)(row * 7);
				std::array<uint8_t, 4> cell;
				// A note cell packs octave 2..6 and semitone 1..12 into byte 0. Byte 1 holds row %
				// 64 shifted left by 2, plus instrument >> 4. Byte 2 holds the instrument's low
				// nibble and the effect, and byte 3 the operand. Instruments are 1..3, so
				// instrument >> 4 is always 0.
				if (noteCells)
					cell = {(uint8_t)(((2 + (row + p) % 5) << 4) | (1 + (row * 5 + p) % 12)), (uint8_t)(((row % 64) << 2) | (instrument >> 4)),
						(uint8_t)((instrument << 4) | effect), operand};
				else
				{
					// Eighteen periods indexed by (row * 5 + p) % 18; the first, 856, equals
					// notePeriod(37).
					const uint16_t periods[] = {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453, 428, 404, 381, 360, 339, 320};
					putAmigaCell(cell.data(), periods[(row * 5 + p) % 18], instrument, effect, operand);
				}
				DTM2Builder::set(pattern, dtm.channels, row, (row / 3 + p) % 5, cell);
			}
			dtm.patterns.push_back(pattern);
		}
		DTM2InstrumentSpec looped;
		looped.name = "looped";
		looped.data = sawtooth8();
		looped.loopStart = 24;
		looped.loopLength = 48;
		dtm.instruments.push_back(looped);
		DTM2InstrumentSpec wide;
		wide.name = "sixteen bit";
		wide.sixteenBit = true;
		wide.finetune = 3;
		for (int i = 0; i < 64; i++)
			wide.data.push_back((uint8_t)(i * 9));
		dtm.instruments.push_back(wide);
		DTM2InstrumentSpec plain;
		plain.name = "plain";
		plain.volume = 40;
		plain.rate = 16726;
		plain.data.assign(40, 0x20);
		dtm.instruments.push_back(plain);
		return {noteCells ? "DTM_2 2.04" : "DTM_2 periods", "DTM_2", dtm.build(), dtm.sizeFields()};
	}

	// A chunked PSM song of four-character (the older sample layout) or
	// eight-character pattern names (the newer one), three patterns on five
	// channels, a looped and a plain sample and an instrument without one.
	ReaderFixture psmFixture(bool longNames)
	{
		// longNames picks the eight-character pattern names "PATT0000".."PATT0002" over the
		// four-character "P0  ".."P2  ". It also stores notes as plain numbers rather than
		// nibbles.
		PSMBuilder psm;
		psm.title = longNames ? "fixture psm long names" : "fixture psm";
		psm.longNames = longNames;
		const uint8_t effects[] = {1, 2, 12, 15, 16, 21, 41, 42};
		for (int p = 0; p < 3; p++)
		{
			PSMBodySpec body;
			body.name = longNames ? "PATT000" + std::to_string(p) : "P" + std::to_string(p) + "  ";
			// Notes 12..71 as stored (octave and semitone nibbles with short
			// names), instruments from 0; effect 41 takes three bytes.
			body.events = fixtureEvents(p, effects, 128, 48);
			for (PackedEventSpec& event : body.events)
			{
				const int note = event.note - 1;
				// The fixtureEvents notes 13..72 become 12..71. With short names they are split
				// into octave and semitone, so 12 gives 0x10 and 71 gives 0x5B. Instruments drop
				// by one, to 0..2.
				event.note = longNames ? note : ((note / 12) << 4) | (note % 12);
				event.instrument--;
				if (event.effect == 41)
					event.parameters = {0, (uint8_t)(event.row % 8), 0};
			}
			psm.bodies.push_back(body);
		}
		PSMSongSpec song;
		song.channels = 5;
		song.speed = 5;
		song.tempo = 130;
		// The orders name the bodies by their names, in the sequence 0, 1, 0, 2.
		for (int p : {0, 1, 0, 2})
			song.orders.push_back(psm.bodies[p].name);
		psm.songs.push_back(song);
		PSMSampleSpec looped;
		looped.name = "looped";
		looped.values = sawtooth8();
		looped.flags = 0x80;
		looped.loopStart = 24;
		looped.loopEnd = 71;
		looped.volume = 100;
		looped.finetune = 2;
		psm.samples.push_back(looped);
		PSMSampleSpec plain;
		plain.name = "plain";
		plain.rate = 16896;
		plain.values.assign(40, 20);
		psm.samples.push_back(plain);
		PSMSampleSpec named;
		named.name = "named only";
		psm.samples.push_back(named);
		return {longNames ? "PSMv2 long names" : "PSMv2", "PSMv2", psm.build(), psm.sizeFields()};
	}

	ReaderFixture psmOldFixture()
	{
		// An older PSM layout with speed 5, tempo 130, orders 0, 1, 0, 2, three five-channel
		// patterns from fixtureEvents with operands below 16, and three samples.
		PSMOldBuilder psm;
		psm.title = "fixture old psm";
		psm.speed = 5;
		psm.tempo = 130;
		psm.orders = {0, 1, 0, 2};
		const uint8_t effects[] = {2, 4, 11, 14, 20, 30, 60, 72};
		for (int p = 0; p < 3; p++)
		{
			PSMOldPatternSpec pattern;
			pattern.channels = 5;
			pattern.events = fixtureEvents(p, effects, 65, 16);
			psm.patterns.push_back(pattern);
		}
		PSMSampleSpec looped;
		looped.name = "looped";
		looped.values = sawtooth8();
		looped.flags = 0x80;
		looped.loopStart = 24;
		looped.loopEnd = 72;
		looped.rate = 8363;
		psm.samples.push_back(looped);
		PSMSampleSpec plain;
		plain.name = "plain";
		plain.rate = 16726;
		plain.volume = 40;
		plain.values.assign(40, 20);
		psm.samples.push_back(plain);
		PSMSampleSpec third;
		third.name = "third";
		third.rate = 8363;
		third.values.assign(30, 0xEC);
		psm.samples.push_back(third);
		return {"PSMv1", "PSMv1", psm.build(), psm.sizeFields()};
	}

	ReaderFixture ptmFixture()
	{
		// A PTM song of six channels with three samples, all stored as byte deltas: a looped 8-bit
		// one, an empty one and a 16-bit one. It has three patterns packed by PTMBuilder::pack.
		PTMBuilder ptm;
		ptm.title = "fixture ptm";
		ptm.channels = 6;
		ptm.orders = {0, 1, 0, 2};
		const std::vector<uint8_t> values = sawtooth8();
		PTMSampleSpec looped;
		looped.kind = 0x05;
		looped.fileName = "LOOPED.SMP";
		looped.name = "looped";
		looped.data = byteDeltas(values);
		looped.loopStart = 24;
		looped.loopEnd = 73;
		ptm.samples.push_back(looped);
		PTMSampleSpec none;
		none.kind = 0;
		none.name = "no sample";
		ptm.samples.push_back(none);
		PTMSampleSpec wide;
		wide.kind = 0x1D;
		wide.fileName = "WIDE.SMP";
		wide.name = "sixteen bit";
		wide.c4Rate = 22050;
		// 16-bit values are summed byte by byte before they are paired.
		wide.data = byteDeltas(ramp16());
		wide.loopStart = 16;
		wide.loopEnd = 98;
		ptm.samples.push_back(wide);
		for (int p = 0; p < 3; p++)
		{
			std::vector<S3MEvent> events;
			for (int row = p; row < 64; row += 2)
			{
				// Breaks to a row in decimal digits, panning of the extended
				// commands.
				const int effect = (row / 2) % 20;
				// The effect is (row / 2) % 20. Effect 13 takes 0x12, 14 takes 0x80 | (row % 16),
				// and the others take row * 3. The note is 254 on rows with row % 7 == 3, else a
				// value in 25..84. The volume is -1 on rows divisible by 3, else (row * 5) % 65.
				const int operand = effect == 13 ? 0x12 : effect == 14 ? 0x80 | (row % 16) : row * 3;
				events.push_back(s3mEvent(row, (row / 2) % 5, row % 7 == 3 ? 254 : 25 + (row * 3 + p) % 60, 1 + (row / 2) % 3,
					row % 3 ? (row * 5) % 65 : -1, effect, operand));
			}
			S3MPatternSpec pattern;
			pattern.packed = PTMBuilder::pack(events);
			ptm.patterns.push_back(pattern);
		}
		return {"PTM", "PTM", ptm.build(), ptm.sizeFields()};
	}

	ReaderFixture ultFixture(char version)
	{
		// version is a character such as '1' or '4', and song text is added only from '2' up. The
		// song has five channels with pannings, three patterns and three samples.
		ULTBuilder ult;
		ult.version = version;
		ult.title = std::string("fixture ult ") + version;
		// Both peers read song text in version 1 files too, which we do not.
		if (version >= '2')
			ult.text = {"a line of song text", "", "another line"};
		ult.orders = {0, 1, 0, 2};
		ult.channels = 5;
		ult.patterns = 3;
		ult.pannings = {0, 15, 7, 14, 3};
		ULTSampleSpec looped;
		looped.name = "looped";
		looped.fileName = "loop.wav";
		looped.data = sawtooth8();
		looped.loopStart = 24;
		looped.loopEnd = 72;
		looped.flags = 0x08;
		looped.volume = 180;
		ult.samples.push_back(looped);
		ULTSampleSpec none;
		none.name = "no sample";
		ult.samples.push_back(none);
		ULTSampleSpec wide;
		wide.name = "sixteen bit";
		wide.fileName = "wide.wav";
		wide.data = ramp16();
		wide.flags = 0x04 | 0x08 | 0x10;
		wide.loopStart = 32;
		wide.loopEnd = 96;
		wide.c4Rate = 22050;
		ult.samples.push_back(wide);
		for (int p = 0; p < 3; p++)
		{
			for (int c = 0; c < 5; c++)
			{
				for (int row = (p + c) % 3; row < 64; row += 3)
				{
					// The effect byte holds (row / 3) % 16 in its high nibble and, when (row + c)
					// % 5 == 0, 0x0C in its low nibble. The note is 0 on rows with row % 4 == 1,
					// else a value in 1..60.
					const int effects = ((row / 3) % 16) << 4 | ((row + c) % 5 == 0 ? 0x0C : 0);
					// libopenmpt takes notes up to 60.
					ult.event(c, p, row) = ultEvent(row % 4 == 1 ? 0 : 1 + (row * 5 + p + c) % 60, 1 + (row / 3) % 3, effects, 0x20, row % 48);
				}
				// A run of equal events that packs as a repeat.
				for (int row = 60; row < 64; row++)
					ult.event(c, p, row) = ultEvent(13, 1, 0, 0, 0);
			}
		}
		return {std::string("ULT version ") + version, "ULT", ult.build(), ult.sizeFields()};
	}

	// Builds an XM image from a song made by XMFixtures and labels it "XM". The bytes and the size
	// fields come from the same image.
	ReaderFixture xmFixture(const std::string& name, const XMBuilder::Song& song)
	{
		XMBuilder::Image image = XMBuilder::build(song);
		return {name, "XM", image.bytes, image.sizeFields};
	}
}

// Lists the fixtures that readers should accept, in a fixed order. Each call builds every one of
// them again.
std::vector<ReaderFixture> readerFixtures()
{
	return {
		modFixture("M.K.", 4),
		modFixture("8CHN", 8),
		modFixture("FLT8", 8),
		modFixture("32CH", 32),
		modFixture("", 4),
		m15WithOddTexts(),
		mkSizedFor8Channels(true),
		mkSizedFor8Channels(false),
		s3mFixture(),
		oktFixture(),
		amsFixture(false),
		amsFixture(true),
		digiFixture(false),
		digiFixture(true),
		sfxFixture(),
		gmcFixture(),
		mdlFixture(false),
		mdlFixture(true),
		itFixture(false, false),
		itFixture(true, false),
		itFixture(true, true),
		mtmFixture(),
		mxmFixture(false),
		mxmFixture(true),
		composer669Fixture(),
		asylumFixture(),
		dmfFixture(14),
		dmfFixture(10),
		cbaFixture(),
		dsmFixture(false),
		dsmFixture(true),
		dsmDynamicFixture(),
		dbmFixture(),
		dtm1Fixture(),
		dtm2Fixture(true),
		dtm2Fixture(false),
		farFixture(),
		gdmFixture(),
		imfFixture(),
		plmFixture(),
		psmOldFixture(),
		psmFixture(false),
		psmFixture(true),
		uniFixture('4'),
		uniFixture('5'),
		ptmFixture(),
		ultFixture('1'),
		ultFixture('4'),
		stmFixture(),
		xmFixture("XM 0x104", XMFixtures::twoInstruments(0x104)),
		xmFixture("XM 0x103", XMFixtures::twoInstruments(0x103)),
		xmFixture("XM 0x102", XMFixtures::twoInstruments(0x102)),
		xmFixture("XM sample kinds", XMFixtures::sampleKinds()),
		xmFixture("XM commands", XMFixtures::allCommands()),
		xmFixture("XM 23 sample headers", XMFixtures::manySampleHeaders()),
	};
}

std::vector<ReaderFixture> refusedFixtures()
{
	// Only it10WithoutId, the fixture labelled nullptr.
	return {it10WithoutId()};
}

std::vector<ReaderFixture> everyFixture()
{
	// Starts from readerFixtures, then appends the refused and titled AMF fixtures. Each element
	// is moved out of its temporary list, which lives until its loop ends.
	std::vector<ReaderFixture> all = readerFixtures();
	for (ReaderFixture& fixture : refusedFixtures())
		all.push_back(std::move(fixture));
	for (ReaderFixture& fixture : titledAMFFixtures())
		all.push_back(std::move(fixture));
	return all;
}

// Builds every fixture of readerFixtures and returns the bytes of the first whose name matches
// exactly, or an empty vector if none does. The refused and titled AMF fixtures are not searched.
std::vector<uint8_t> readerFixtureBytes(const std::string& name)
{
	for (const ReaderFixture& fixture : readerFixtures())
	{
		if (fixture.name == name)
			return fixture.bytes;
	}
	return {};
}

std::vector<ReaderFixture> titledAMFFixtures()
{
	std::vector<ReaderFixture> fixtures;
	// Versions 10 through 14 give five fixtures. The uint8_t reaches 15 and the loop stops, so it
	// does not wrap.
	for (uint8_t version = 10; version <= 14; version++)
	{
		const DMFBuilder amf = titledAMFSong(version);
		fixtures.push_back({"AMF version " + std::to_string(version), "AMF_2", amf.build(), amf.sizeFields()});
	}
	// A sixth fixture: the version 10 song written with short sample headers.
	DMFBuilder shortHeaders = titledAMFSong(10);
	shortHeaders.shortSampleHeaders = true;
	fixtures.push_back({"AMF version 10, short sample headers", "AMF_2", shortHeaders.build(), shortHeaders.sizeFields()});
	return fixtures;
}
