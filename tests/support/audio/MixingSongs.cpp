/*
 * Generates one XM, one DIGI and one MOD song, each through its format builder, and all() returns
 * them named as test parameters. The XM spreads its events over rows and channels with modular
 * arithmetic. The DIGI sets backward play on notes, and the MOD uses loops that begin at the
 * sample's start.
 */
#include "MixingSongs.h"

#include "support/formats/DIGIBuilder.h"
#include "support/formats/ModBuilder.h"
#include "support/formats/XMBuilder.h"

#include <cmath>

namespace
{
	const qb_ubyte LOOP_NONE = 0;
	const qb_ubyte LOOP_FORWARD = 1;
	const qb_ubyte LOOP_PINGPONG = 2;

	const qb_ubyte KEY_OFF = 97;
	const qb_ubyte EFFECT_SAMPLE_OFFSET = 0x9;
	const qb_ubyte EFFECT_EXTENDED = 0xE;
	// The low nibble of an ECx operand is the tick to cut at, so OR-ing in a tick number gives the
	// command.
	const qb_ubyte EXTENDED_NOTE_CUT = 0xC0;
	const qb_ubyte EXTENDED_PLAY_BACKWARD = 0x31;

	XMBuilder::Sample sample(qb_uint32 length, bool sixteenBit, qb_ubyte loopKind, qb_uint32 loopStart, qb_uint32 loopLength)
	{
		XMBuilder::Sample s;
		// The sine and cosine product stays within [-1, 1], so 16-bit values stay within ±30000
		// and 8-bit ones within ±120.
		const double scale = sixteenBit ? 30000 : 120;
		for (qb_uint32 i = 0; i < length; i++)
			s.values.push_back((qb_sint32)(scale * std::sin(i * 0.37) * std::cos(i * 0.011)));
		s.is16Bit = sixteenBit;
		s.loopKind = loopKind;
		s.loopStart = loopStart;
		s.loopLength = loopLength;
		return s;
	}

	// Eight voices over the loop kinds, played from four octaves below to
	// four above the sample's rate, with key offs, cuts, offsets beyond the
	// loop and sample changes on playing voices.
	std::vector<uint8_t> xmSong()
	{
		XMBuilder::Song song;
		song.channels = 8;
		song.speed = 3;
		XMBuilder::Instrument faded(sample(3000, true, LOOP_FORWARD, 1000, 2000));
		faded.volumeEnvelope.points = {{0, 64}, {6, 20}, {12, 50}, {30, 0}};
		faded.volumeEnvelope.type = 1;
		song.instruments = {
			faded,
			XMBuilder::Instrument(sample(600, false, LOOP_PINGPONG, 100, 400)),
			XMBuilder::Instrument(sample(64, false, LOOP_PINGPONG, 31, 1)),
			XMBuilder::Instrument(sample(2000, true, LOOP_NONE, 0, 0)),
			XMBuilder::Instrument(sample(40, false, LOOP_FORWARD, 37, 1)),
			XMBuilder::Instrument(sample(50, true, LOOP_PINGPONG, 20, 2)),
			XMBuilder::Instrument(sample(10, false, LOOP_NONE, 0, 0)),
			XMBuilder::Instrument(sample(300, true, LOOP_FORWARD, 0, 3)),
		};
		// New notes cycle through the instruments with this count as the modulus.
		const qb_ubyte instruments = (qb_ubyte)song.instruments.size();
		XMBuilder::Pattern pattern(64);
		for (qb_uint32 row = 0; row < 64; row++)
		{
			for (qb_uint32 channel = 0; channel < 8; channel++)
			{
				XMBuilder::Cell cell;
				// Event numbers 0–3 start a note (1 adds a sample offset), 5 is a key off and 7 a
				// note cut. For example, row 0 gives 0 on channel 0, which starts note 1 with
				// instrument 1, and 5 on channel 1, a key off.
				const qb_uint32 event = (row * 3 + channel * 5) % 11;
				if (event < 4)
				{
					// Notes cover all 96 XM notes, so pitches reach far below and far above each
					// sample's rate.
					cell.note = (qb_ubyte)(1 + (row * 13 + channel * 29) % 96);
					// The instrument a channel uses changes every four rows, so voices that are
					// still playing switch samples.
					cell.instrument = (qb_ubyte)(1 + (row / 4 + channel) % instruments);
				}
				if (event == 1)
				{
					cell.effect = EFFECT_SAMPLE_OFFSET;
					// An operand reaches at most 47, and XM counts sample offsets in units of 256
					// values. For example, 35 × 256 = 8960 lies past the end of every sample here.
					cell.operand = (qb_ubyte)(row * 7 % 48);
				}
				else if (event == 5)
					cell.note = KEY_OFF;
				else if (event == 7)
				{
					cell.effect = EFFECT_EXTENDED;
					// At speed 3, cut ticks 0 to 2 all fall inside the row.
					cell.operand = (qb_ubyte)(EXTENDED_NOTE_CUT | (row % 3));
				}
				if (!cell.isEmpty())
					pattern.set(row, channel, cell);
			}
		}
		song.patterns = {pattern};
		song.orders = {0};
		return XMBuilder::bytes(song);
	}

	// The periods span 113 to 1712, nearly four octaves, and both the DIGI and MOD songs use them.
	const uint16_t PERIODS[] = {856, 428, 214, 113, 1712, 320, 160, 1016};

	// Samples that play backwards, looped and not, from note to note.
	std::vector<uint8_t> digiSong()
	{
		DIGIBuilder builder;
		builder.channels = 4;
		builder.samples = {{"loop", 1200, 200, 800, 64, 0, {}}, {"once", 700, 0, 0, 50, 0, {}}, {"short", 9, 4, 1, 64, 0, {}}};
		builder.addPattern();
		for (int row = 0; row < 64; row += 2)
		{
			// One event every other row: the channel cycles 0–3, the instrument 1–3 and the period
			// through eight values. For example, row 2 gives channel 1, period 428 and instrument
			// 2.
			const int channel = row / 2 % 4;
			// Rows divisible by 6 get operand 0, and the rest play backwards (e.g. row 2 does, row
			// 6 does not).
			builder.event(row, channel, PERIODS[row / 2 % 8], (uint8_t)(1 + row / 2 % 3), EFFECT_EXTENDED, row % 6 ? EXTENDED_PLAY_BACKWARD : 0);
		}
		return builder.build();
	}

	// Samples whose loop begins at their start: they play through once,
	// then loop.
	std::vector<uint8_t> modSong()
	{
		ModBuilder builder;
		builder.samples[0] = modSample("once then loop", 600, 0, 64, 0, 100);
		builder.samples[1] = modSample("tiny", 4, 0, 48, 0, 2);
		builder.addPattern();
		// Every third row on channel row % 4, with instruments 1 and 2 in turn. For example, row 3
		// gives channel 3, period 113 and instrument 2.
		for (int row = 0; row < 64; row += 3)
			builder.cell(row, row % 4, PERIODS[row % 8], (uint8_t)(1 + row % 2), 0, 0);
		return builder.build();
	}
}

std::vector<MixingSong> MixingSongs::all()
{
	// These names are what PrintTo shows for each test parameter.
	return {{"mixing xm", xmSong()}, {"mixing digi backwards", digiSong()}, {"mixing mod once then loop", modSong()}};
}
