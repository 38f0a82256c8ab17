/*
 * Builds the XMBuilder songs that the fixture tests share, each by a plain function that sets song
 * fields, patterns and instruments, then returns the song by value. Anonymous helpers supply the
 * pieces: a linear ramp of sample values, a packed and an unpacked pattern, and two instruments.
 * The ADPCM table and indices serve two purposes. They are encoded into the sampleKinds song, and
 * adpcmValues decodes them separately so that tests can compare a reader's output. The functions
 * share no state, so they can be called in any order and as often as needed.
 */
#include "XMFixtures.h"

namespace
{
	// The operands each effect of allCommands is written with.
	const qb_ubyte commandOperands[] = {0x00, 0x01, 0x12, 0x45, 0x93, 0xF0};

	// Gives count values first, first+step, first+2*step and so on. For example, ramp(-32768,
	// 1637, 40) ends at -32768 + 1637*39 = 31075, which stays inside the 16-bit range.
	std::vector<qb_sint32> ramp(qb_sint32 first, qb_sint32 step, size_t count)
	{
		std::vector<qb_sint32> values;
		for (size_t i = 0; i < count; i++)
			values.push_back(first + step * (qb_sint32)i);
		return values;
	}

	XMBuilder::Pattern packedPattern()
	{
		// 64 rows whose cells sit on scattered rows and channels, so most cells stay empty and the
		// pattern keeps the builder's default packing.
		XMBuilder::Pattern pattern(64);
		pattern.set(0, 0, {49, 1, 0x40, 0x0C, 32});
		pattern.set(0, 1, {61, 2, 0, 0x0E, 0x93});
		pattern.set(1, 0, {97, 0, 0, 0, 0});
		pattern.set(2, 2, {0, 0, 0, 0x21, 0x12});
		pattern.set(3, 3, {0, 0, 0, 0x00, 0x37});
		pattern.set(4, 0, {50, 1, 0xC8, 0x0F, 0x06});
		pattern.set(5, 1, {0, 0, 0, 0x13, 5});
		pattern.set(6, 2, {0, 0, 0x75, 0x10, 70});
		pattern.set(7, 3, {0, 0, 0, 0x0D, 0x10});
		pattern.set(8, 0, {25, 1, 0x91, 0x1B, 0x31});
		pattern.set(9, 1, {0, 0, 0xF4, 0x03, 0x08});
		return pattern;
	}

	XMBuilder::Pattern unpackedPattern()
	{
		// The only fixture pattern written with PackingUnpacked. Its cells fill row 0, a middle
		// row and the last row (31) of its 32 rows.
		XMBuilder::Pattern pattern(32);
		pattern.packing = XMBuilder::PackingUnpacked;
		pattern.set(0, 0, {1, 2, 0x10, 0x01, 0x20});
		pattern.set(16, 2, {37, 2, 0x6F, 0x0A, 0x0F});
		pattern.set(31, 3, {96, 1, 0, 0x0B, 0x00});
		return pattern;
	}

	XMBuilder::Instrument lead()
	{
		XMBuilder::Instrument instrument;
		instrument.name = "Lead";
		XMBuilder::Sample sample;
		// 32 values, which cover the 8-bit extremes 127 and -128 and small steps either way; the
		// loop (start 8, length 16) lies inside them.
		sample.values = {0, 20, 40, 60, 80, 100, 120, 127, 100, 50, 0, -50, -100, -127, -128, -90,
			-40, 10, 33, -7, 64, 1, -1, 99, 12, 13, 14, 15, -16, -17, 18, 0};
		sample.loopKind = 1;
		sample.loopStart = 8;
		sample.loopLength = 16;
		sample.volume = 48;
		sample.finetune = -16;
		sample.panning = 100;
		sample.relativeNote = 12;
		sample.name = "lead sample";
		instrument.samples.push_back(sample);
		// Four points with sustain on point 1 and a loop over points 1 to 2; both indices lie
		// inside the four points.
		instrument.volumeEnvelope.points = {{0, 64}, {10, 32}, {20, 48}, {40, 0}};
		instrument.volumeEnvelope.sustain = 1;
		instrument.volumeEnvelope.loopStart = 1;
		instrument.volumeEnvelope.loopEnd = 2;
		instrument.volumeEnvelope.type = 7;
		instrument.panningEnvelope.points = {{0, 32}, {30, 0}};
		instrument.panningEnvelope.type = 1;
		instrument.vibratoType = 1;
		instrument.vibratoSweep = 2;
		instrument.vibratoDepth = 3;
		instrument.vibratoRate = 4;
		instrument.fadeout = 0x100;
		return instrument;
	}

	XMBuilder::Instrument bass()
	{
		XMBuilder::Instrument instrument;
		instrument.name = "Bass";
		instrument.type = 0;
		XMBuilder::Sample wide;
		wide.is16Bit = true;
		// 40 values rising by 1637 from -32768. Setting value 3 to 32767 then forces a jump of
		// almost the full 16-bit range between neighbours.
		wide.values = ramp(-32768, 1637, 40);
		wide.values[3] = 32767;
		wide.loopKind = 2;
		wide.loopStart = 4;
		wide.loopLength = 20;
		wide.volume = 64;
		wide.finetune = 5;
		wide.panning = 200;
		wide.relativeNote = -12;
		wide.name = "bass 16";
		XMBuilder::Sample click;
		click.values = {5, -5, 5, -5, 100, -100, 0, 1, 2, 3};
		click.volume = 32;
		// Two samples, so the note map below can name index 1 (click) and leave the other notes on
		// the default entry.
		instrument.samples = {wide, click};
		// Notes 48 to 95, the upper half of the 96-entry map, play the click sample.
		for (size_t note = 48; note < 96; note++)
			instrument.noteSamples[note] = 1;
		// Twelve points, x = 0, 8 … 88 and y = 64, 59 … 9, so the envelope holds more points than
		// the lead's.
		for (qb_uword i = 0; i < 12; i++)
			instrument.volumeEnvelope.points.push_back({(qb_uword)(i * 8), (qb_uword)(64 - i * 5)});
		instrument.volumeEnvelope.type = 1;
		instrument.fadeout = 0x8000;
		return instrument;
	}
}

// Entries 0 to 7 are zero and powers of two; entries 8 to 15 are their negatives, down to -128.
const std::array<qb_sbyte, 16> XMFixtures::adpcmTable = {0, 1, 2, 4, 8, 16, 32, 64, -1, -2, -4, -8, -16, -32, -64, -128};

std::vector<qb_ubyte> XMFixtures::adpcmIndices()
{
	return {6, 6, 5, 0, 9, 9, 14, 3, 1};
}

std::vector<qb_sint32> XMFixtures::adpcmValues()
{
	std::vector<qb_sint32> values;
	qb_sint32 value = 0;
	// Adds each index's table entry to a running value and wraps the sum to a signed byte. The
	// indices here give 32, 64, 80, 80, 78, 76, 12, 16, 17, and none of these sums reaches the
	// wrap.
	for (qb_ubyte index : adpcmIndices())
	{
		value = (qb_sbyte)(value + adpcmTable[index]);
		values.push_back(value);
	}
	return values;
}

XMBuilder::Song XMFixtures::twoInstruments(qb_uword version)
{
	XMBuilder::Song song;
	// Only the version differs between calls; all() builds this song at 0x104, 0x103 and 0x102.
	song.version = version;
	song.title = "Quibb fixture";
	song.orders = {0, 1, 0};
	song.restartPosition = 1;
	song.channels = 4;
	song.flags = 1;
	song.speed = 5;
	song.tempo = 130;
	song.patterns = {packedPattern(), unpackedPattern()};
	song.instruments = {lead(), bass()};
	// The text holds a carriage return between its two lines.
	song.text = std::string("Fixture message\rSecond line");
	return song;
}

XMBuilder::Song XMFixtures::sampleKinds()
{
	XMBuilder::Song song;
	song.title = "Sample kinds";
	song.orders = {0};
	song.channels = 2;
	song.patterns = {XMBuilder::Pattern(16)};
	song.patterns[0].set(0, 0, {49, 1, 0, 0, 0});

	XMBuilder::Instrument instrument;
	instrument.name = "Kinds";
	XMBuilder::Sample stereo8;
	stereo8.stereo = true;
	stereo8.values = {10, 10, 10, 10, 20, 20, 20, 20};
	stereo8.loopKind = 1;
	stereo8.loopStart = 1;
	stereo8.loopLength = 2;
	stereo8.name = "stereo 8";
	XMBuilder::Sample stereo16;
	stereo16.stereo = true;
	stereo16.is16Bit = true;
	stereo16.values = {-32768, 32767, 1000, -1000, 2000, 3000};
	XMBuilder::Sample adpcm;
	adpcm.reserved = 0xAD;
	// lengthField is set to the number of indices, which differs from the size of the encoded
	// rawData.
	adpcm.lengthField = (qb_uint32)adpcmIndices().size();
	adpcm.rawData = XMBuilder::encodeADPCM(adpcmTable, adpcmIndices());
	adpcm.name = "adpcm";
	XMBuilder::Sample marked16;
	marked16.is16Bit = true;
	marked16.reserved = 0xAD;
	marked16.values = {100, -200, 300};
	XMBuilder::Sample loop3;
	loop3.values = ramp(0, 3, 12);
	loop3.loopKind = 3;
	loop3.loopStart = 2;
	loop3.loopLength = 6;
	instrument.samples = {stereo8, stereo16, adpcm, marked16, loop3};
	// note % 5 cycles through the five samples, so each one is named by some note.
	for (size_t note = 0; note < 96; note++)
		instrument.noteSamples[note] = (qb_ubyte)(note % 5);
	song.instruments = {instrument};
	return song;
}

XMBuilder::Song XMFixtures::allCommands()
{
	XMBuilder::Song song;
	song.title = "All commands";
	song.orders = {0, 1};
	song.channels = 4;
	XMBuilder::Pattern volumes(64);
	// 240 volume bytes from 0x10 to 0xFF, four per row, fill rows 0 to 59. For example, 0x15 is
	// the sixth value, index 5, so it goes to row 1, channel 1.
	for (qb_uint32 volume = 0x10; volume <= 0xFF; volume++)
		volumes.set((volume - 0x10) / 4, (volume - 0x10) % 4, {0, 0, (qb_ubyte)volume, 0, 0});
	XMBuilder::Pattern effects(64);
	qb_uint32 index = 0;
	// 36 effects times 6 operands make 216 cells, four per row, which fill rows 0 to 53 of 64. The
	// note 1 + index % 97 runs through 1 to 97 across the cells.
	for (qb_ubyte effect = 0; effect <= 0x23; effect++)
	{
		for (qb_ubyte operand : commandOperands)
		{
			effects.set(index / 4, index % 4, {(qb_ubyte)(1 + index % 97), 0, 0, effect, operand});
			index++;
		}
	}
	song.patterns = {volumes, effects};
	XMBuilder::Instrument instrument;
	instrument.name = "Commands";
	song.instruments = {instrument};
	return song;
}

XMBuilder::Song XMFixtures::manySampleHeaders()
{
	XMBuilder::Song song;
	song.title = "Many sample headers";
	song.orders = {0};
	song.channels = 2;
	XMBuilder::Pattern pattern(16);
	pattern.set(0, 0, {13, 1, 0, 0, 0});
	pattern.set(4, 0, {37, 1, 0, 0, 0});
	pattern.set(8, 0, {61, 1, 0, 0, 0});
	pattern.set(12, 0, {85, 1, 0, 0, 0});
	pattern.set(2, 1, {49, 2, 0, 0, 0});
	song.patterns = {pattern};

	XMBuilder::Instrument many;
	many.name = "Many";
	many.samples.resize(23);
	for (size_t k = 0; k < many.samples.size(); k++)
		many.samples[k].name = "header " + std::to_string(k);
	// Header i of the list gets 8 + 2i values starting at 10i with step i + 1. For example, header
	// 22 (i = 4) gets 16 values from 40 in steps of 5.
	for (size_t i = 0; i < 5; i++)
		many.samples[MANY_HEADERS_WITH_DATA[i]].values = ramp((qb_sint32)i * 10, (qb_sint32)i + 1, 8 + 2 * i);
	// Notes below 24 name header 18, notes 24 to 47 name header 4, notes 48 to 59 name header 3
	// (which holds no data), and the rest name header 22.
	for (size_t note = 0; note < 96; note++)
		many.noteSamples[note] = note < 24 ? 18 : note < 48 ? 4 : note < 60 ? 3 : 22;
	XMBuilder::Instrument after(loopedSquare(40));
	after.name = "After";
	song.instruments = {many, after};
	return song;
}

XMBuilder::Song XMFixtures::fastTrackerSong(qb_uword channels, qb_uword speed, qb_uword tempo)
{
	XMBuilder::Song song;
	song.tracker = "FastTracker v2.00";
	song.channels = channels;
	song.speed = speed;
	song.tempo = tempo;
	return song;
}

XMBuilder::Sample XMFixtures::loopedSquare(qb_ubyte volume)
{
	XMBuilder::Sample sample;
	// (i % 32) < 16 gives 16 values of 100 and then 16 of -100, twice over. The loop length of 64
	// covers the whole sample.
	for (int i = 0; i < 64; i++)
		sample.values.push_back((i % 32) < 16 ? 100 : -100);
	sample.loopKind = 1;
	sample.loopLength = 64;
	sample.volume = volume;
	return sample;
}

XMBuilder::Song XMFixtures::emptyPattern(qb_uword channels)
{
	XMBuilder::Song song;
	song.channels = channels;
	song.orders = {0};
	song.patterns = {XMBuilder::Pattern(64)};
	song.instruments = {XMBuilder::Instrument(loopedSquare(64))};
	return song;
}

std::vector<XMBuilder::Song> XMFixtures::all()
{
	return {twoInstruments(0x104), twoInstruments(0x103), twoInstruments(0x102), sampleKinds(), allCommands()};
}
